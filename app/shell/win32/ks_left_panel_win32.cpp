// The left panel of the main window: its pages, the file tree, the "GCode settings" and the memo.
#include "app/shell/win32/ks_left_panel_win32.h"
#include "app/shell/ks_nc_text.h"

#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_platform.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Builds a tabbed side panel from Win32 controls and keeps them in place. The constructor makes
// the tab control and two sheets as siblings, fills the second sheet with the tree, the settings
// and the memo, and ends by selecting the first page. Notices climb from sheet to panel to main
// window, so reacting to them is the main window's part, through calls such as ShowActivePage()
// and TreeFile(). Tree items carry indexes into treeFiles, so tree and vector have to be refilled
// together.
constexpr wchar_t kKsClassPanel[] = L"TPanel";
constexpr int kKsGroupHeight = 104;
constexpr int kKsGap = 4;
constexpr const wchar_t* kKsArcTypes[] = {L"Relative to start", L"Relative to end", L"Absolute arc center",
                                          L"Radius value", L"H33"};
// Index into the list above: entry 2, "Absolute arc center", is preselected.
constexpr int kKsArcTypeAtStart = 2;

// The panel and its pages pass their controls' notices on to the main window.
LRESULT CALLBACK KsPanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Each panel window sends the notice one parent up, so one from the tree passes through the
    // sheet and the panel before it reaches the main window. The answer travels back the same way.
    if (message == WM_NOTIFY)
        return SendMessageW(GetParent(hwnd), message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Children start at 10 by 10 and hidden unless the style says otherwise; Layout() gives them their
// places. For a child window the menu argument carries the control id.
HWND KsChild(HWND parent, DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int id)
{
    return CreateWindowExW(exStyle, className, text, WS_CHILD | style, 0, 0, 10, 10, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

} // namespace

KsLeftPanel::KsLeftPanel(HWND main, HFONT panelFont) : font(panelFont)
{
    ksRegisterClass(kKsClassPanel, ksGuardedProc<KsPanelProc>, GetSysColorBrush(COLOR_BTNFACE));
    panel = KsChild(main, 0, kKsClassPanel, L"", WS_CLIPCHILDREN, 0);
    // The sheets are siblings lying over the tab control, and WS_CLIPSIBLINGS keeps it from
    // painting across them.
    pages = KsChild(panel, 0, WC_TABCONTROLW, L"", WS_VISIBLE | WS_CLIPSIBLINGS, kKsIdLeftPages);
    inspector = KsChild(panel, 0, kKsClassPanel, L"Inspector", WS_CLIPCHILDREN, 0);
    // Not clipping its children: a group box paints only its frame and leaves the inside to the page.
    shell = KsChild(panel, 0, kKsClassPanel, L"Shell", 0, 0);
    tree = KsChild(shell, WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                   WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, kKsIdFileTree);
    group = KsChild(shell, 0, L"BUTTON", L"GCode settings", WS_VISIBLE | BS_GROUPBOX, 0);
    arcType = KsChild(shell, 0, WC_COMBOBOXW, L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                      kKsIdArcType);
    pgmType = KsChild(shell, 0, L"BUTTON", L"Program is incremental", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                      kKsIdPgmType);
    feedRate = KsChild(shell, WS_EX_CLIENTEDGE, L"EDIT", L"2000", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                       kKsIdFeedRate);
    memo = KsChild(shell, WS_EX_CLIENTEDGE, L"EDIT", L"",
                   WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
                       ES_NOHIDESEL,
                   kKsIdGCodeText);
    for (const HWND control : {pages, tree, group, arcType, pgmType, feedRate, memo})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // As large as the control allows: an NC program may be long.
    SendMessageW(memo, EM_SETLIMITTEXT, 0, 0);
    // The box is unsorted, so its selection index equals the array index, which NcSettings() hands
    // out as arcType.
    for (const wchar_t* item : kKsArcTypes)
        SendMessageW(arcType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageW(arcType, CB_SETCURSEL, kKsArcTypeAtStart, 0);
    // Each tab is appended at the current count, giving Inspector index 0 and Shell index 1;
    // ShowActivePage() relies on these numbers.
    for (const wchar_t* caption : {L"Inspector", L"Shell"}) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(caption);
        SendMessageW(pages, TCM_INSERTITEMW, SendMessageW(pages, TCM_GETITEMCOUNT, 0, 0),
                     reinterpret_cast<LPARAM>(&item));
    }
    FillTree();
    SelectPage(0);
}

void KsLeftPanel::FillTree()
{
    // Items and paths go together, since an item left over would point at the wrong entry of the
    // new list.
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    treeFiles.clear();
    // Depth 2 shows the drawings folder's entries and those of its direct subfolders. Folders one
    // level further down appear as items without contents.
    AddFolder(DrawingsPath(), TVI_ROOT, 2);
}

std::u16string KsLeftPanel::TreeFile(LPARAM item) const
{
    // A negative or too large index gives an empty string. Folder items have an entry too, so a
    // result is not necessarily a file.
    return item >= 0 && static_cast<size_t>(item) < treeFiles.size() ? treeFiles[static_cast<size_t>(item)]
                                                                      : std::u16string();
}

void KsLeftPanel::ShowNcText(std::u16string_view text) const
{
    SetWindowTextW(memo, ksW(ksTextWithCrLf(text)));
}

KsNcSettings KsLeftPanel::NcSettings() const
{
    KsNcSettings settings;
    settings.incremental = SendMessageW(pgmType, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const auto index = static_cast<int32_t>(SendMessageW(arcType, CB_GETCURSEL, 0, 0));
    // Without a selection the box reports CB_ERR, which is -1, and the default arcType stays.
    if (index >= 0)
        settings.arcType = index;
    return settings;
}

void KsLeftPanel::SelectPage(int index) const
{
    SendMessageW(pages, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    // Setting the tab by message sends no selection notice, so the sheets are switched here by
    // hand.
    ShowActivePage();
}

void KsLeftPanel::ShowActivePage() const
{
    const auto index = SendMessageW(pages, TCM_GETCURSEL, 0, 0);
    ShowWindow(inspector, index == 0 ? SW_SHOW : SW_HIDE);
    ShowWindow(shell, index == 1 ? SW_SHOW : SW_HIDE);
}

void KsLeftPanel::Layout(int left, int top, int width, int height, ZVHANDLE hZvProps) const
{
    MoveWindow(panel, left, top, width, height, TRUE);
    MoveWindow(pages, 0, 0, width, height, TRUE);
    RECT page{0, 0, width, height};
    // Turns the tab control's rectangle into the area inside its tabs. The control sits at 0, 0 of
    // the panel, so the result is valid as panel coordinates for the sheets.
    SendMessageW(pages, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    const int w = page.right - page.left;
    const int h = std::max(0, static_cast<int>(page.bottom - page.top));
    for (const HWND sheet : {inspector, shell}) {
        MoveWindow(sheet, page.left, page.top, w, h, TRUE);
        // Keeps both sheets above the tab control in the z-order, or it could cover them.
        SetWindowPos(sheet, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    if (hZvProps)
        zvPropsResize(hZvProps, 0, 0, w, h);
    // The tree above, the settings in the middle, the NC text below.
    const int treeHeight = std::max(60, (h - kKsGroupHeight - 2 * kKsGap) / 2);
    MoveWindow(tree, 0, 0, w, treeHeight, TRUE);
    const int groupTop = treeHeight + kKsGap;
    MoveWindow(group, kKsGap, groupTop, w - 2 * kKsGap, kKsGroupHeight, TRUE);
    const int inner = w - 6 * kKsGap;
    // The height of 120 includes the combo box's dropped-down list, so it may reach over the
    // controls below.
    MoveWindow(arcType, 3 * kKsGap, groupTop + 20, inner, 120, TRUE);
    MoveWindow(pgmType, 3 * kKsGap, groupTop + 48, inner, 20, TRUE);
    MoveWindow(feedRate, 3 * kKsGap, groupTop + 74, 80, 21, TRUE);
    const int memoTop = groupTop + kKsGroupHeight + kKsGap;
    MoveWindow(memo, 0, memoTop, w, std::max(0, h - memoTop), TRUE);
}

void KsLeftPanel::AddFolder(const std::u16string& folder, HTREEITEM parent, int depth)
{
    std::vector<std::u16string> folders;
    // Names are appended directly, so `folder` must end with a path separator; the recursive call
    // adds one.
    cuGetDirList(folder + u"*", folders);
    for (const std::u16string& name : folders) {
        // Following these two would lead back into the same folder or its parent.
        if (name == u"." || name == u"..")
            continue;
        const HTREEITEM item = AddItem(parent, name, folder + name);
        if (depth > 1)
            AddFolder(folder + name + kKsPathSep, item, depth - 1);
    }
    std::vector<std::u16string> files;
    cuListFileDir(folder, u".*", files);
    for (const std::u16string& name : files)
        AddItem(parent, name, folder + name);
}

HTREEITEM KsLeftPanel::AddItem(HTREEITEM parent, const std::u16string& name, const std::u16string& full)
{
    treeFiles.push_back(full);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(ksW(name));
    // The path was pushed just before, so its index is the size less one, and the first item gets
    // 0. An index stays valid when the vector grows, where a pointer to the string would not.
    insert.item.lParam = static_cast<LPARAM>(treeFiles.size() - 1);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}
