// The Win32 main menu read back with GetMenuItemInfoW: each top-level menu lists its entries with
// their shortcuts, the IDE is there only in the developer mode, the Apps list their folders, and an
// action listed twice takes its state in both places.
#ifdef _WIN32
#include "app/shell/win32/ks_main_win32.h"

#include "app/shell/tests/ks_engine_fixture.h"
#include "app/shell/tests/ks_test_folder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// Reads by position, so separators and sub-menu entries can be addressed too. The text comes back
// as stored, with its "&" marks and the tab before the shortcut. A failed read gives "?", which
// then shows up as a mismatch in the compared lists.
std::wstring ItemText(HMENU menu, int index)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STRING;
    wchar_t text[260] = {};
    info.dwTypeData = text;
    // One less than the zeroed buffer holds, so the text stays terminated even when a long one is
    // cut.
    info.cch = 259;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &info))
        return L"?";
    return (info.fType & MFT_SEPARATOR) ? L"-" : std::wstring(text);
}

// A popup's items; a sub-menu as "Name>" ... "<".
void Read(HMENU menu, Texts& texts)
{
    // GetMenuItemCount gives -1 for an invalid menu, so the loop then adds nothing.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (const HMENU sub = GetSubMenu(menu, i)) {
            texts.push_back(ItemText(menu, i) + L">");
            Read(sub, texts);
            texts.push_back(L"<");
        } else {
            texts.push_back(ItemText(menu, i));
        }
    }
}

// The caption must match exactly, "&" included. An unknown caption gives an empty list, so callers
// that index into the result or take its last element rely on the menu being found.
Texts Popup(HMENU bar, const std::wstring& caption)
{
    Texts texts;
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        if (ItemText(bar, i) == caption)
            Read(GetSubMenu(bar, i), texts);
    return texts;
}

TEST(KsMainMenuWin32, TheMenusAsTheWindowShowsThem)
{
    const KsTestFolder folder;
    // The "&" in the second folder name checks the escaping: unless doubled in the menu text, it
    // would mark a mnemonic instead of being shown.
    for (const char* name : {"Alpha", "A&B"})
        std::filesystem::create_directories(folder.Path() / "data" / "Applications" / name);
    KelvaroMode = false;
    KsSheetsView view;
    TKsMainForm form(view);
    HMENU bar = KsMainMenu(form);

    Texts tops;
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        tops.push_back(ItemText(bar, i));
    EXPECT_EQ(tops, (Texts{L"&File", L"&Edit", L"&Draw", L"D&imensions", L"&Modify", L"Order", L"Align", L"&Format",
                           L"&Tools", L"&CAM", L"&Apps", L"&Settings", L"&Help"}));
    EXPECT_EQ(Popup(bar, L"&File"), (Texts{L"&New\tCtrl+N", L"&Open\tCtrl+O", L"Recent...", L"-", L"&Save\tCtrl+S",
                                            L"Save &As...", L"-", L"&Close", L"-", L"Print\tCtrl+P", L"Setup Printer",
                                            L"-", L"E&xit"}));
    EXPECT_EQ(Popup(bar, L"D&imensions"), (Texts{L"Linear", L"Aligned", L"Ordinate", L"Radius", L"Diameter",
                                                  L"Angular", L"Leader", L"-", L"Dimension Styles..."}));
    const Texts draw = Popup(bar, L"&Draw");
    // Seven texts stand for only two entries of the menu: Point, and the Line sub-menu with its
    // opening mark, four items and closing mark.
    EXPECT_EQ(Texts(draw.begin(), draw.begin() + 7),
              (Texts{L"Point", L"Line>", L"Simple Line", L"Ray", L"Construction Line", L"Tangential Line...", L"<"}));
    // Shown with its "&": written twice in the menu's text.
    EXPECT_NE(std::find(draw.begin(), draw.end(), L"ECW && JPEG2000 Image..."), draw.end());
    // With the IDE entry absent, the list ends in the separator that precedes it.
    EXPECT_EQ(Popup(bar, L"&Tools"), (Texts{L"Distance", L"Area", L"Make Raster...", L"Clipping rectangles...", L"-"}));
    EXPECT_EQ(Popup(bar, L"&CAM"), (Texts{L"Postprocessors", L"-", L"Drawing Browser", L"Macro Mananager", L"-",
                                           L"Show/Hide RapidMoves", L"-", L"Start/Stop Emulator",
                                           L"Emulator Parameter"}));
    EXPECT_EQ(Popup(bar, L"&Help"), (Texts{L"-", L"&About..."}));
    Texts apps = Popup(bar, L"&Apps");
    // Directory iteration has no specified order, so the names are sorted before comparing; "&"
    // sorts before "l", which puts "A&&B" first.
    std::sort(apps.begin(), apps.end());
    EXPECT_EQ(apps, (Texts{L"A&&B", L"Alpha"}));

    // Erase is on two menus: both go grey without a document.
    form.DisableDocumentActions();
    // The bar was built before the actions were disabled, so their new state has to be carried
    // over to its items.
    KsApplyActionStates(bar, form.Actions());
    int greyErase = 0;
    for (const std::wstring caption : {L"&Edit", L"&Modify"}) {
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            if (ItemText(bar, i) != caption)
                continue;
            const HMENU popup = GetSubMenu(bar, i);
            for (int j = 0; j < GetMenuItemCount(popup); ++j)
                if (ItemText(popup, j) == L"Erase" && (GetMenuState(popup, static_cast<UINT>(j), MF_BYPOSITION) & MF_GRAYED))
                    ++greyErase;
        }
    }
    EXPECT_EQ(greyErase, 2);
    // No window owns this bar, so it must be destroyed by hand; that frees its sub-menus too.
    DestroyMenu(bar);

    // In the developer mode the IDE is the last entry of Tools.
    form.Actions().SetVisible(u"acToolsTMSScripter", true);
    EXPECT_EQ(KsHiddenActions(form.Actions()), std::vector<int32_t>{});
    bar = KsMainMenu(form);
    EXPECT_EQ(Popup(bar, L"&Tools").back(), L"Integrated Development Environment");
    DestroyMenu(bar);
}

} // namespace
#endif
