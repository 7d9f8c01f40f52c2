// Select Color under Wine, driven by the timer: its texts, a palette cell picked by a click, by
// layer, a typed colour refused and one taken; by layer and by block disabled where not allowed;
// the palette menu restores the built-in palette only when confirmed.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_state.h"
#include "engine/dialogs/dlg_color.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The cast relies on wchar_t being 16 bits wide on Windows, the same as the units of the item's
// text. The result is a copy, so it stays valid after the dialog has changed or closed.
std::wstring ColourText(HWND dialog, int id)
{
    return reinterpret_cast<const wchar_t*>(dlgItemText(dialog, id).c_str());
}

// A click on the dialog at the middle of a palette cell of the grid control.
void ClickIndex(HWND dialog, int32_t index)
{
    HWND grid = GetDlgItem(dialog, kDlgColGridId);
    RECT r{};
    GetClientRect(grid, &r);
    // A client rectangle starts at 0, 0, so right and bottom are the grid's width and height, and
    // the cells are laid out for the size it has now. An index without a cell sends no click.
    for (const DlgColorCell& c : dlgColorGridCells(r.right, r.bottom)) {
        if (c.index != index)
            continue;
        POINT at{(c.rect.left + c.rect.right) / 2, (c.rect.top + c.rect.bottom) / 2};
        // The cell is in the grid's coordinates but the click goes to the dialog, so the point is
        // moved by the grid's offset; without this it would land beside the cell.
        MapWindowPoints(grid, dialog, &at, 1);
        // SendMessageW returns once the click has been handled, so a caller can read the changed
        // fields on its next line.
        SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    }
}

class ColorWin32 : public DlgWin32Test {};

TEST_F(ColorWin32, AClickedCellByLayerAndATypedColourAreTakenAndABadTextIsRefused)
{
    std::wstring caption, trueColour, indexColour, byLayer, clicked, rgbText, afterByLayer;
    bool stayedOpen = false;
    // Queued before the dialog runs, this answers the one box the test expects, the refusal of the
    // typed text.
    answers.script.ExpectMessageBox(kIdOk);
    Drive drive;
    drive.find = ByTemplate(kDlgColorTemplate);
    // The steps store what they see in locals captured by reference, and the checks run after
    // RunDriven has returned, when the dialog's controls are gone.
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            trueColour = ColourText(d, kDlgColRgbId);
            indexColour = ColourText(d, kDlgColIndexId);
            byLayer = ColourText(d, kDlgColByLayerId);
            ClickIndex(d, 30);
            clicked = ColourText(d, kDlgColNewId);
            rgbText = ColourText(d, kDlgColRgbTextId);
            KeepDialogPicture(d, "select-color");
            Press(d, kDlgColByLayerId);
            return true;
        },
        [&](HWND d) {
            afterByLayer = ColourText(d, kDlgColNewId);
            // No colour has this name, so OK must raise the message box and leave the dialog open
            // for the next step.
            SetField(d, kDlgColNewId, L"junk");
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            // Returning false leaves the step to be tried again, so nothing is typed until the
            // refusal has been recorded.
            if (answers.script.Questions().empty())
                return false;
            stayedOpen = IsWindow(d) != FALSE;
            SetField(d, kDlgColNewId, L"ltgray");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    // Starts as a true colour, so the index 9 checked at the end must come from the typed
    // "ltgray".
    uint32_t colour = dbRgb(10, 20, 30);
    bool confirmed = false;
    RunDriven(drive, [&] {
        confirmed = dlgSelectColor(*window, colour, true);
        return 0;
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(caption, L"Select Color");
    EXPECT_EQ(trueColour, L"True Color");
    EXPECT_EQ(indexColour, L"Index Color");
    EXPECT_EQ(byLayer, L"ByLayer");
    EXPECT_EQ(clicked, L"30");
    // Red is in the low byte, green in the next and blue in the third: an entry of 0x030201 would
    // be shown as "RGB: 1, 2, 3".
    const uint32_t rgb30 = dbState().palette[30];
    EXPECT_EQ(rgbText, L"RGB: " + std::to_wstring(rgb30 & 0xFF) + L", " + std::to_wstring((rgb30 >> 8) & 0xFF) + L", " +
                           std::to_wstring((rgb30 >> 16) & 0xFF));
    EXPECT_EQ(afterByLayer, L"ByLayer");
    // Exactly one question also shows that the cell click, the ByLayer button and the accepted
    // text raised none. The assertion stops the test before an empty list is indexed.
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"Invalid color value");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dbColorGetIndex(colour), 9);
}

TEST_F(ColorWin32, ByLayerIsNotOfferedWhereNotAllowedAndTheDefaultPaletteNeedsAYes)
{
    // The palette is shared state that outlives the dialog, so the whole of it is copied here and
    // put back on the last line.
    const DbPalette before = dbState().palette;
    // Changes one entry away from the built-in palette, to tell a palette that was kept from one
    // that was restored.
    dbState().palette[40] = dbRgb(1, 2, 3);
    bool byLayerOpen = true;
    bool byBlockOpen = true;
    // Two rounds are scripted: menu item 3 answered with No, then the same item answered with Yes.
    answers.script.ExpectPopupMenu(3);
    answers.script.ExpectMessageBox(kIdNo);
    answers.script.ExpectPopupMenu(3);
    answers.script.ExpectMessageBox(kIdYes);
    uint32_t afterNo = 0;
    Drive drive;
    drive.find = ByTemplate(kDlgColorTemplate);
    drive.steps = {
        [&](HWND d) {
            byLayerOpen = IsWindowEnabled(GetDlgItem(d, kDlgColByLayerId)) != FALSE;
            byBlockOpen = IsWindowEnabled(GetDlgItem(d, kDlgColByBlockId)) != FALSE;
            // The menu and its question are answered from the script while this call runs, so the
            // palette can be read straight after it.
            SendMessageW(d, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
            afterNo = dbState().palette[40];
            SendMessageW(d, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
            // Leaving by Escape does not undo the restore: entry 40 is compared with the default
            // after the dialog has returned.
            PressEscape(d);
            return true;
        },
    };
    uint32_t colour = 0;
    dbColorFromIndex(5, colour);
    // The last argument forbids by layer and by block, which must leave both buttons disabled.
    RunDriven(drive, [&] { return dlgSelectColor(*window, colour, false) ? 1 : 0; });
    EXPECT_FALSE(byLayerOpen);
    EXPECT_FALSE(byBlockOpen);
    EXPECT_EQ(afterNo, dbRgb(1, 2, 3)) << "No keeps the palette";
    EXPECT_EQ(dbState().palette[40], dbPaletteDefaults()[40]) << "Yes restores it";
    dbState().palette = before;
}

// Message boxes and menus from the script; the file dialogs answered with one file; Select Color
// shows itself.
class PaletteAnswers final : public IYqAnswers {
public:
    int32_t AskMessageBox(YqWindowRef owner, std::u16string_view text, std::u16string_view caption,
                          uint32_t style) override
    {
        return script.AskMessageBox(owner, text, caption, style);
    }
    int32_t AskPopupMenu(YqWindowRef owner, std::span<const YqMenuItem> items, int32_t x, int32_t y) override
    {
        return script.AskPopupMenu(owner, items, x, y);
    }
    std::optional<intptr_t> AskDialog(std::u16string_view name, void* data, intptr_t) override
    {
        // An empty answer leaves a dialog to show itself. The check also guards the cast below,
        // since the data is a YqFileDialogData for these two names.
        if (name != kDlgSaveFileName && name != kDlgOpenFileName)
            return std::nullopt;
        auto* d = static_cast<YqFileDialogData*>(data);
        // Kept in the order asked, so the test finds the save filter at 0 and the open filter at
        // 1.
        filters.push_back(d->filter);
        d->fileName = file;
        return 1;
    }

    CYqScriptedAnswers script;
    std::u16string file;
    std::vector<std::u16string> filters;
};

// A round trip through a file: entry 40 is saved as 1, 2, 3, overwritten in memory with 9, 9, 9
// and must read 1, 2, 3 again after the load.
TEST_F(ColorWin32, ThePaletteMenuSavesAFileAndLoadsItBack)
{
    const DbPalette before = dbState().palette;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "dlg_color_palette.zvp";
    std::error_code ignored;
    // Removes what an earlier run may have left. With the error code passed in, a failure to
    // remove the file does not throw.
    std::filesystem::remove(path, ignored);
    PaletteAnswers files;
    const std::string narrow = path.string();
    files.file = std::u16string(narrow.begin(), narrow.end());
    // From here questions go to this object instead of the fixture's answers. The scope is
    // declared after the object, so it ends first.
    YqAnswersScope asked{files};
    dbState().palette[40] = dbRgb(1, 2, 3);
    // Menu item 1 saves and item 2 loads, and each is followed by a message box that names the
    // file.
    files.script.ExpectPopupMenu(1);
    files.script.ExpectMessageBox(kIdOk);
    files.script.ExpectPopupMenu(2);
    files.script.ExpectMessageBox(kIdOk);
    uint32_t afterLoad = 0;
    Drive drive;
    drive.find = ByTemplate(kDlgColorTemplate);
    drive.steps = {[&](HWND d) {
        SendMessageW(d, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        // Without this change the later check would pass even if the load did nothing.
        dbState().palette[40] = dbRgb(9, 9, 9);
        SendMessageW(d, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        afterLoad = dbState().palette[40];
        PressEscape(d);
        return true;
    }};
    uint32_t colour = 0;
    RunDriven(drive, [&] { return dlgSelectColor(*window, colour, true) ? 1 : 0; });
    EXPECT_EQ(afterLoad, dbRgb(1, 2, 3));
    ASSERT_EQ(files.filters.size(), 2u);
    EXPECT_EQ(files.filters[0], u"Zorvik color palette  (*.zvp)|*.zvp|");
    EXPECT_EQ(files.filters[1], u"Zorvik color palette  (*.zvp*.xqp)|*.zvp;*.xqp|");
    // Menus are recorded along with message boxes: 0 and 2 are the menus, 1 and 3 the boxes after
    // the save and the load.
    ASSERT_EQ(files.script.Questions().size(), 4u);
    EXPECT_NE(files.script.Questions()[1].text.find(files.file), std::u16string::npos) << "the saved file named";
    EXPECT_NE(files.script.Questions()[3].text.find(files.file), std::u16string::npos) << "the loaded file named";
    // Binary mode keeps the carriage return, which the comparison of the first line expects at its
    // end.
    std::ifstream saved(path, std::ios::binary);
    std::string first;
    std::getline(saved, first);
    EXPECT_EQ(first, "  0   0   0   0 ByBlock\r");
    // Windows does not delete a file that this stream still holds open, so it is closed before the
    // removal.
    saved.close();
    std::filesystem::remove(path, ignored);
    dbState().palette = before;
}

} // namespace
