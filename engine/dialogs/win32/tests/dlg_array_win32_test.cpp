// The array dialogs' own windows, driven by a timer: the record shown in the fields, refused
// fields answered with the error box while the dialog stays open, the buttons that act at once,
// the method enabling its fields, the pick buttons, the close box, the place kept between
// openings, and a picture of each dialog.
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/dialogs/dlg_array.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Opens the rectangular and polar array dialogs over a real window on a fresh drawing and compares
// the ZvArrayParams record with what was typed. The fixture loads the default language texts,
// makes the drawing, then shows its first block in the window. Each test gives a Drive its steps
// and passes Run a lambda that opens the dialog; a step returning false waits for an error box to
// be recorded. One record is carried through successive openings within a test, so later dialogs
// start from what earlier ones stored.
class ArrayDialogsWin32 : public ::testing::Test {
protected:
    ArrayDialogsWin32()
    {
        yqLangAddDefaults();
        drw.InitNew();
        window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 300, 0);
        window->SetBlock(drw.Blocks().FirstBlock(), false);
    }
    ~ArrayDialogsWin32() override { yqLangInit(); }
    int32_t Run(Drive& drive, const std::function<int32_t()>& open) { return RunDriven(drive, open); }

    // Members are destroyed in reverse order: the window goes before the drawing whose block it
    // shows and before its parent, and the answers scope goes before the answers it refers to.
    TestOwnerWindow parent{60, 80, 500, 400};
    ZvDbDrawing drw;
    std::unique_ptr<ZvWindow> window;
    DialogsShow answers;
    YqAnswersScope scope{answers};
};

TEST_F(ArrayDialogsWin32, TheArrayDialogRefusesAnArrayPastTheBoundThenTakesTheMendedFields)
{
    ZvArrayParams p;
    answers.script.ExpectMessageBox(kIdOk);
    std::wstring shownColumns, shownSpacing;
    bool firstChecked = false;
    bool stayedOpen = false;
    Drive drive;
    // The drive is given one of the dialog's own controls, the angle field, in place of a find
    // function.
    drive.dialogControl = 113;
    drive.steps = {
        [&](HWND d) {
            shownColumns = Field(d, 103);
            shownSpacing = Field(d, 108);
            firstChecked = IsDlgButtonChecked(d, 121) == BST_CHECKED;
            KeepPicture(d, "dialog_array.bmp");
            // Both values read as numbers, so the refusal is about the size of the array, 1000 by
            // 1000 or 1,000,000 items, and not about the text.
            SetDlgItemTextW(d, 103, L"1000");
            SetDlgItemTextW(d, 105, L"1000");
            Press(d, IDOK);
            return true;
        },
        [&](HWND d) {
            // The error box was answered and the dialog is still there.
            if (answers.script.Questions().empty())
                return false;
            stayedOpen = IsWindow(d) != FALSE;
            SetDlgItemTextW(d, 103, L"3");
            SetDlgItemTextW(d, 105, L"2");
            // A negative row spacing is valid and is stored with its sign.
            SetDlgItemTextW(d, 110, L"-7.5");
            // BM_CLICK acts as a real click and notifies the dialog, which setting the check state
            // would not do. Button 125 chooses the serpentine column order, and 115 switches off
            // the turning of items.
            SendDlgItemMessageW(d, 125, BM_CLICK, 0, 0);
            SendDlgItemMessageW(d, 115, BM_CLICK, 0, 0);
            Press(d, IDOK);
            return true;
        },
    };
    EXPECT_EQ(Run(drive, [&] { return dlgArray(*window, p); }), kIdOk);
    EXPECT_EQ(shownColumns, L"2");
    EXPECT_EQ(shownSpacing, L"1.0");
    EXPECT_TRUE(firstChecked);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].style, kMbOk | kMbIconError);
    EXPECT_EQ(p.columns, 3);
    EXPECT_EQ(p.rows, 2);
    EXPECT_EQ(p.rowSpacing, -7.5);
    EXPECT_EQ(p.order, kArrayColumnsSerpentine);
    EXPECT_FALSE(p.rotateItems);

    // The angle's pick button reads the fields; the close box reads nothing.
    Drive pick;
    pick.dialogControl = 113;
    pick.steps = {[](HWND d) {
        SetDlgItemTextW(d, 113, L"45");
        // The pick button ends the dialog with its own code after reading the fields, so the 45
        // degrees typed are in the record as a quarter of pi.
        Press(d, 114);
        return true;
    }};
    EXPECT_EQ(Run(pick, [&] { return dlgArray(*window, p); }), kDlgArrayPickAngle);
    EXPECT_NEAR(p.angle, std::numbers::pi / 4, 1e-12);
    Drive close;
    close.dialogControl = 113;
    close.steps = {[](HWND d) {
        SetDlgItemTextW(d, 103, L"9");
        // Posted and not sent, so the step returns before the dialog handles the close. The 9
        // typed is discarded and the 3 columns of the first run stay.
        PostMessageW(d, WM_CLOSE, 0, 0);
        return true;
    }};
    EXPECT_EQ(Run(close, [&] { return dlgArray(*window, p); }), 0);
    EXPECT_EQ(p.columns, 3);
}

TEST_F(ArrayDialogsWin32, AFieldWhoseTextIsNoNumberIsNamedAndTheRecordKeepsItsValue)
{
    ZvArrayParams p;
    p.columnSpacing = 4.0;
    // One answer for the polar dialog's refusal and one for the rectangular dialog's; both are
    // queued ahead and used in that order.
    answers.script.ExpectMessageBox(kIdOk);
    answers.script.ExpectMessageBox(kIdOk);
    Drive drive;
    drive.dialogControl = 124;
    drive.steps = {
        [&](HWND d) {
            KeepDialogPicture(d, "circ-array", kDlgPolarArrayTemplate);
            SetDlgItemTextW(d, 124, L"several");
            Press(d, IDOK);
            return true;
        },
        [&](HWND d) {
            if (answers.script.Questions().empty())
                return false;
            SetDlgItemTextW(d, 124, L"6");
            Press(d, IDOK);
            return true;
        },
    };
    EXPECT_EQ(Run(drive, [&] { return dlgPolarArray(*window, p); }), kIdOk);
    EXPECT_EQ(p.items, 6);
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"Not a valid value: Total number of items");

    Drive rect;
    rect.dialogControl = 113;
    rect.steps = {
        [&](HWND d) {
            KeepDialogPicture(d, "array", kDlgArrayTemplate);
            SetDlgItemTextW(d, 108, L"wide");
            Press(d, IDOK);
            return true;
        },
        [&](HWND d) {
            // The list still holds the polar dialog's question, so waiting for a non-empty list
            // would pass at once; the second entry belongs to this dialog.
            if (answers.script.Questions().size() < 2)
                return false;
            // Cancelled with "wide" still in the field, so the spacing of 4.0 set at the top must
            // survive both the refused OK and the Cancel.
            Press(d, IDCANCEL);
            return true;
        },
    };
    EXPECT_EQ(Run(rect, [&] { return dlgArray(*window, p); }), kIdCancel);
    EXPECT_EQ(p.columnSpacing, 4.0);
    ASSERT_EQ(answers.script.Questions().size(), 2u);
    EXPECT_EQ(answers.script.Questions()[1].text, dlgBadFieldMessage(u"DG_ARR_DIST"));
}

TEST_F(ArrayDialogsWin32, TheCircArrayDialogEnablesByMethodPicksAndReopensWhereItWasLeft)
{
    ZvArrayParams p;
    p.objectPoint = {12.5, -3};
    // Each flag starts as the opposite of what is expected, so a step that did not run is noticed.
    bool itemsEnabled = false, stepEnabled = true, itemsAfter = true, stepAfter = false;
    std::wstring shownX, shownFill;
    RECT movedTo{};
    Drive drive;
    drive.dialogControl = 129;
    drive.steps = {[&](HWND d) {
        shownX = Field(d, 103);
        shownFill = Field(d, 126);
        itemsEnabled = IsWindowEnabled(GetDlgItem(d, 124)) != FALSE;
        stepEnabled = IsWindowEnabled(GetDlgItem(d, 129)) != FALSE;
        KeepPicture(d, "dialog_polar_array.bmp");
        // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand. As it is sent
        // and not posted, the dialog has handled it before the next lines read which fields are
        // enabled.
        SendDlgItemMessageW(d, 122, CB_SETCURSEL, 2, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(122, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, 122)));
        itemsAfter = IsWindowEnabled(GetDlgItem(d, 124)) != FALSE;
        stepAfter = IsWindowEnabled(GetDlgItem(d, 129)) != FALSE;
        SetDlgItemTextW(d, 109, L"4");
        SetDlgItemTextW(d, 129, L"30");
        SendDlgItemMessageW(d, 131, BM_CLICK, 0, 0);
        SetWindowPos(d, nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // Read back after the move, so the reopened dialog is compared with the place the window
        // actually took.
        GetWindowRect(d, &movedTo);
        // Picking the centre stores the fields first: the centre's x becomes 4.0, and the step of
        // 30 degrees becomes a sixth of pi.
        Press(d, 112);
        return true;
    }};
    EXPECT_EQ(Run(drive, [&] { return dlgPolarArray(*window, p); }), kDlgArrayPickCentre);
    EXPECT_EQ(shownX, L"12.5");
    EXPECT_EQ(shownFill, L"360.00");
    EXPECT_TRUE(itemsEnabled);
    EXPECT_FALSE(stepEnabled);
    EXPECT_FALSE(itemsAfter);
    EXPECT_TRUE(stepAfter);
    EXPECT_EQ(p.method, kPolarFillAndStep);
    EXPECT_TRUE(p.clockwise);
    EXPECT_EQ(p.centre.x, 4.0);
    EXPECT_NEAR(p.stepAngle, std::numbers::pi / 6, 1e-12);

    // Opened again after the pick: where it was left, showing the picked values; Cancel.
    RECT reopened{};
    std::wstring shownCentre;
    Drive again;
    again.dialogControl = 129;
    again.steps = {[&](HWND d) {
        GetWindowRect(d, &reopened);
        shownCentre = Field(d, 109);
        Press(d, IDCANCEL);
        return true;
    }};
    EXPECT_EQ(Run(again, [&] { return dlgPolarArray(*window, p); }), kIdCancel);
    EXPECT_EQ(reopened.left, movedTo.left);
    EXPECT_EQ(reopened.top, movedTo.top);
    EXPECT_EQ(shownCentre, L"4.0");
}

} // namespace
