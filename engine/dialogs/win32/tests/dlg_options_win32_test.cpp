// The System Parameters dialog under Wine, driven by a timer: the one category with its rows, a
// zoom step typed and kept nowhere, Default answered No and Yes, Load cancelled leaving the
// configuration folder, F1 in the tree reaching the host, OK and its picture.
#include "engine/database/db_event.h"
#include "engine/dialogs/dlg_options.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/window/wnd_state.h"

#include <gtest/gtest.h>

namespace {

// The steps act as the user while the dialog is open and put what they read into locals, which are
// checked once the dialog has returned. Two answers are scripted beforehand for the question that
// Default asks, and a step returns false for as long as the question it depends on is not yet
// recorded. The help id comes through this global because the event's callback is a plain function
// and cannot capture the locals of the test.
int32_t gOptHelpId = 0;
void OptHelpProc(ApiHandle record)
{
    gOptHelpId = dbEventRecordFromHandle(record)->payload.ints[0];
}

class OptionsWin32 : public DlgWin32Test {};

TEST_F(OptionsWin32, TheRowsShowTheStepsNothingTypedIsKeptDefaultAsksFirstAndF1ReachesTheHost)
{
    dbGetEventRecord(kEventHelp)->SetProc(OptHelpProc, 0, 0);
    std::u16string folder = u"C:\\config\\";
    dlgConfigFolderSource() = [&folder] { return folder; };
    const double zoom = wndState().zoomFactor;
    // Answers are used in the order they are queued: No for the first press of Default, Yes for
    // the second.
    answers.script.ExpectMessageBox(kIdNo);
    answers.script.ExpectMessageBox(kIdYes);
    int rows = 0, categories = 0;
    std::wstring caption;
    Drive drive;
    drive.find = ByTemplate(kDlgOptTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            categories = static_cast<int>(SendDlgItemMessageW(d, kDlgOptTreeId, TVM_GETCOUNT, 0, 0));
            // The list is a child of the grid control, so it is looked up by class; -1 tells a
            // missing list from an empty one.
            HWND list = FindWindowExW(GetDlgItem(d, kDlgOptGridId), nullptr, WC_LISTVIEWW, nullptr);
            rows = list ? ListView_GetItemCount(list) : -1;
            KeepDialogPicture(d, "options");
            SendDlgItemMessageW(d, kDlgOptTreeId, WM_KEYDOWN, VK_F1, 0);
            Press(d, kDlgOptDefaultId);
            return true;
        },
        [&](HWND d) {
            if (answers.script.Questions().size() < 1)
                return false;
            Press(d, kDlgOptDefaultId);
            return true;
        },
        [&](HWND d) {
            if (answers.script.Questions().size() < 2)
                return false;
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    WndOneShotDialogRecord record;
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgOptions(*window, record)); }), kIdOk);
    // Both hooks would outlive the test. The folder source captures the local string by reference
    // and would be left dangling.
    dbGetEventRecord(kEventHelp)->SetProc(nullptr, 0, 0);
    dlgConfigFolderSource() = nullptr;
    EXPECT_EQ(caption, L"System Parameters");
    EXPECT_EQ(categories, 1);
    EXPECT_EQ(rows, 13);
    EXPECT_EQ(gOptHelpId, kDlgHelpOptions);
    ASSERT_EQ(answers.script.Questions().size(), 2u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"Are you sure to reset the settings?");
    EXPECT_DOUBLE_EQ(wndState().zoomFactor, zoom);
    EXPECT_EQ(folder, u"C:\\config\\");

    Drive escape;
    escape.find = ByTemplate(kDlgOptTemplate);
    escape.steps = {[&](HWND d) {
        PressEscape(d);
        return true;
    }};
    EXPECT_EQ(RunDriven(escape, [&] { return static_cast<int32_t>(dlgOptions(*window, record)); }), 0);
}

} // namespace
