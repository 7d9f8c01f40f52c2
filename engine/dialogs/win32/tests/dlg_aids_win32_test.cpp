// The drawing aids' settings dialogs under Wine, driven by a timer: each opened through its main
// path with its texts, a box that does not read named while the dialog stays open, out-of-range
// values dropped, Cancel and Escape changing nothing, Help reaching the host, and a picture each.
#include "engine/database/db_event.h"
#include "engine/dialogs/dlg_aids.h"
#include "engine/dialogs/dlg_aids_layouts.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/window/wnd_state.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Plays a scripted user against modal settings dialogs and checks what is left in the caller's
// records. A test fills a Drive with a way to find the window and a list of steps, and RunDriven
// works through them while the lambda it is given is held inside the dialog call. A step returns
// false while the window or message box it depends on has not come yet, and true once it has
// acted. Answers to error boxes are queued in answers.script before the dialog opens, and the
// boxes that came up are read from Questions() afterwards. The constant turns degrees, as typed in
// the fields, into the radians the records keep.
constexpr double kAidsWin32Degree = std::numbers::pi / 180.0;

// The event procedure is handed just a record handle and has no way to reach the fixture, so what
// it saw goes through these two globals.
int gAidsHelpSeen = 0;
int32_t gAidsHelpId = 0;
// Counts the event and keeps the first integer of its payload, which the grid test compares with
// the dialog's help identifier.
void AidsHelpProc(ApiHandle record)
{
    ++gAidsHelpSeen;
    gAidsHelpId = dbEventRecordFromHandle(record)->payload.ints[0];
}

class AidsWin32 : public DlgWin32Test {
protected:
    // A new fixture is built for each test, so both help globals start from zero whatever an
    // earlier test raised.
    AidsWin32()
    {
        dbGetEventRecord(kEventHelp)->SetProc(AidsHelpProc, 0, 0);
        gAidsHelpSeen = 0;
        gAidsHelpId = 0;
    }
    // The event record outlives the fixture, so the procedure is taken out again; otherwise Help
    // raised by later tests would still land in these counters.
    ~AidsWin32() override { dbGetEventRecord(kEventHelp)->SetProc(nullptr, 0, 0); }
    const WndSettingsScope keptState;
};

// A box in the indeterminate state counts as not ticked, since the comparison is with BST_CHECKED
// alone.
bool AidsChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

TEST_F(AidsWin32, TheGridNamesAStepThatIsNoNumberDropsABoldStepOutOfRangeAndItsHelpReachesTheHost)
{
    ZvGrid grid;
    std::wstring caption, stepX, boldX;
    bool openAfterRefusal = false;
    // Queued before the dialog opens, because the refusal comes while RunDriven is still running
    // and needs its answer at once.
    answers.script.ExpectMessageBox(kIdOk);
    Drive drive;
    drive.find = ByTemplate(kDlgGridTemplate);
    drive.steps = {
        [&](HWND d) {
            // Texts are copied into locals while the window exists; by the time the expectations
            // run the dialog has gone.
            caption = Caption(d);
            stepX = Field(d, kDlgGridStepXId);
            boldX = Field(d, kDlgGridBoldXId);
            KeepDialogPicture(d, "grid");
            Press(d, kDlgIdHelp);
            return true;
        },
        [&](HWND d) {
            // Three kinds of input in one OK: "abc" does not read and holds the dialog open, 4
            // reads but is out of range for the bold step, and -7.25 is a valid negative base.
            SetField(d, kDlgGridStepXId, L"abc");
            SetField(d, kDlgGridBoldXId, L"4");
            SetField(d, kDlgGridBaseXId, L"-7.25");
            SetCheck(d, kDlgGridShowId, true);
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            // Waits for the error box to be recorded. Mending the step earlier would let the first
            // OK succeed and the refusal would not be tested.
            if (answers.script.Questions().empty())
                return false;
            openAfterRefusal = IsWindow(d) != FALSE;
            // Just the refused field is mended. The 4 and the -7.25 are still in their boxes, so
            // the second OK reads them too.
            SetField(d, kDlgGridStepXId, L"2.5");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    const int32_t result = RunDriven(drive, [&] { return static_cast<int32_t>(dlgGrid(*window, grid)); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(caption, L"Coordinate Grid");
    EXPECT_EQ(stepX, L"1.0");
    EXPECT_EQ(boldX, L"10");
    EXPECT_EQ(gAidsHelpSeen, 1);
    EXPECT_EQ(gAidsHelpId, kDlgHelpGrid);
    // An ASSERT, because the next line indexes the first question and must not run on an empty
    // list.
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"Not a valid value: Step");
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_DOUBLE_EQ(grid.stepX, 2.5);
    // The 4 typed was dropped without a box of its own: one question was recorded, and the bold
    // step is still the 10 shown at opening.
    EXPECT_EQ(grid.boldX, 10);
    EXPECT_DOUBLE_EQ(grid.baseX, -7.25);
    EXPECT_TRUE(grid.shown);

    // Escape changes nothing.
    Drive escape;
    escape.find = ByTemplate(kDlgGridTemplate);
    escape.steps = {[&](HWND d) {
        // 9 is a number, so the unchanged 2.5 is owed to Escape and not to a field that failed to
        // read.
        SetField(d, kDlgGridStepXId, L"9");
        PressEscape(d);
        return true;
    }};
    EXPECT_EQ(RunDriven(escape, [&] { return static_cast<int32_t>(dlgGrid(*window, grid)); }), 0);
    EXPECT_DOUBLE_EQ(grid.stepX, 2.5);
}

TEST_F(AidsWin32, ObjectSnapSelectAllTicksEveryModeCancelKeepsTheModesButTheMarkerSizeStays)
{
    ZvOsnap osnap;
    // One mode is set beforehand, so that both ticking every box and giving the old set back on
    // Cancel make a visible difference.
    osnap.modes = kOsnapEndpoint;
    bool allTicked = true;
    Drive drive;
    drive.find = ByTemplate(kDlgOsnapTemplate);
    drive.steps = {
        [&](HWND d) {
            KeepDialogPicture(d, "osnap");
            Press(d, kDlgOsnapSelAllId);
            return true;
        },
        [&](HWND d) {
            for (const DlgOsnapModeBox& box : dlgOsnapModeBoxes())
                allTicked = allTicked && AidsChecked(d, box.checkId);
            // TBM_SETPOS moves the slider without telling the parent, so the scroll message that
            // ends a drag is sent by hand, with the trackbar's handle in lParam as the dialog
            // would get it from a real drag.
            SendDlgItemMessageW(d, kDlgOsnapMarkSizeId, TBM_SETPOS, TRUE, 9);
            SendMessageW(d, WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(GetDlgItem(d, kDlgOsnapMarkSizeId)));
            Press(d, kDlgIdCancel);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgOsnap(*window, osnap)); }), 0);
    EXPECT_TRUE(allTicked);
    EXPECT_EQ(osnap.modes, kOsnapEndpoint);
    // The marker size lives in wndState() and not in the osnap record. It is written when the
    // slider moves, which is why Cancel brings back the modes but leaves the 9.
    EXPECT_EQ(wndState().osnapMarkSize, 9);

    Drive tick;
    tick.find = ByTemplate(kDlgOsnapTemplate);
    tick.steps = {[&](HWND d) {
        SetCheck(d, 114, true); // node
        SetCheck(d, kDlgOsnapOnId, true);
        return true;
    },
                  [&](HWND d) {
                      Press(d, kDlgIdOk);
                      return true;
                  }};
    EXPECT_EQ(RunDriven(tick, [&] { return static_cast<int32_t>(dlgOsnap(*window, osnap)); }), 1);
    // Endpoint is what Cancel left in the record, so OK adds node to that set instead of replacing
    // it.
    EXPECT_EQ(osnap.modes, kOsnapEndpoint | kOsnapNode);
    EXPECT_TRUE(osnap.running);
}

// The polar-tracking dialog, or the Input dialog its New button opens over it.
HWND PtrackOrInput()
{
    // The Input dialog is looked for first, because the tracking dialog still exists beneath it
    // and would otherwise be found every time.
    if (HWND input = ByTemplate(kDlgInputTemplate)())
        return input;
    return ByTemplate(kDlgPtrackTemplate)();
}

TEST_F(AidsWin32, PolarTrackingAddsAnAngleRefusesItTwiceAndDropsAStepOutOfRange)
{
    ZvPtrack ptrack;
    ptrack.extraOn = true;
    std::wstring shownStep;
    answers.script.ExpectMessageBox(kIdOk);
    Drive drive;
    drive.find = PtrackOrInput;
    // Used for both entries of 45, the one that is added and the one refused as a duplicate. It
    // returns false until the Input dialog has opened.
    const auto typeAngle = [](HWND d) {
        if (dlgTemplateOf(d) != kDlgInputTemplate)
            return false;
        SetField(d, kDlgInputEditId, L"45");
        Press(d, kDlgIdOk);
        return true;
    };
    const auto pressNew = [](HWND d) {
        if (dlgTemplateOf(d) != kDlgPtrackTemplate)
            return false;
        Press(d, kDlgPtrackNewId);
        return true;
    };
    drive.steps = {
        [&](HWND d) {
            if (dlgTemplateOf(d) != kDlgPtrackTemplate)
                return false;
            shownStep = Field(d, kDlgPtrackStepId);
            Press(d, kDlgPtrackNewId);
            return true;
        },
        typeAngle,
        [&](HWND d) {
            // A count of one tells that the Input dialog has closed and the angle is in the list;
            // New pressed sooner would not test a duplicate.
            if (dlgTemplateOf(d) != kDlgPtrackTemplate ||
                SendDlgItemMessageW(d, kDlgPtrackListId, LB_GETCOUNT, 0, 0) != 1)
                return false;
            KeepDialogPicture(d, "ptrack");
            return pressNew(d);
        },
        typeAngle,
        [&](HWND d) {
            // Two things must have happened before the fields are touched: the Input dialog has
            // gone and the duplicate box has been recorded.
            if (dlgTemplateOf(d) != kDlgPtrackTemplate || answers.script.Questions().empty())
                return false;
            // A step of 4 is out of range and is dropped on OK, so the record ends with the
            // default step; a distance of 0 must leave distOn off.
            SetField(d, kDlgPtrackStepId, L"4");
            SetField(d, kDlgPtrackDistId, L"0");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgPolarTracking(*window, ptrack)); }), 1);
    EXPECT_EQ(shownStep, L"45.0");
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"This angle is already present in the list");
    EXPECT_EQ(ptrack.extraCount, 1);
    // The angle is typed in degrees and kept in radians: 45 becomes about 0.7854.
    EXPECT_NEAR(ptrack.extra[0], 45 * kAidsWin32Degree, 1e-12);
    EXPECT_DOUBLE_EQ(ptrack.step, kPtrackStepDefault);
    EXPECT_FALSE(ptrack.distOn);
}

TEST_F(AidsWin32, SelectionOptionsDisableTheModesWithSelectionOffAndNameAGripLimitThatIsNoNumber)
{
    WndSelOptionsRecord record;
    record.pickBoxSize = 4;
    record.gripSize = 4;
    // The flags start as the opposite of what is expected, so a step that did not run fails the
    // test.
    bool autoEnabledBefore = false, autoEnabledAfter = true, gripsEnabledAfter = true;
    answers.script.ExpectMessageBox(kIdOk);
    Drive drive;
    drive.find = ByTemplate(kDlgSelTemplate);
    drive.steps = {
        [&](HWND d) {
            autoEnabledBefore = IsWindowEnabled(GetDlgItem(d, kDlgSelPickAutoId)) != FALSE;
            KeepDialogPicture(d, "selection");
            SetCheck(d, kDlgSelEnableId, false);
            return true;
        },
        [&](HWND d) {
            autoEnabledAfter = IsWindowEnabled(GetDlgItem(d, kDlgSelPickAutoId)) != FALSE;
            gripsEnabledAfter = IsWindowEnabled(GetDlgItem(d, kDlgSelGripsId)) != FALSE;
            // The limit field is read on OK even with selection switched off, so "x" still brings
            // the error box.
            SetField(d, kDlgSelGripLimitId, L"x");
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            if (answers.script.Questions().empty())
                return false;
            SetField(d, kDlgSelGripLimitId, L"20");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    // This dialog answers OK with kIdOk, where the grid, snap and tracking dialogs answer 1;
    // closing it gives 0.
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgSelectionOptions(*window, record)); }), kIdOk);
    EXPECT_TRUE(autoEnabledBefore);
    EXPECT_FALSE(autoEnabledAfter);
    EXPECT_FALSE(gripsEnabledAfter);
    EXPECT_FALSE(record.selectEnabled);
    EXPECT_EQ(record.settings.gripsLimit, 20);
    ASSERT_EQ(answers.script.Questions().size(), 1u);

    // Closed with the close box it changes nothing, and it reopens where it was left.
    RECT first{};
    RECT second{};
    Drive again;
    again.find = ByTemplate(kDlgSelTemplate);
    again.steps = {[&](HWND d) {
        GetWindowRect(d, &first);
        // The shift of 17 and 11 pixels sets the place apart from the one the dialog opened at.
        // The rectangle is read again afterwards, so the later comparison uses where the window
        // really landed.
        SetWindowPos(d, nullptr, first.left + 17, first.top + 11, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetWindowRect(d, &first);
        SetField(d, kDlgSelGripLimitId, L"3");
        PressCloseBox(d);
        return true;
    }};
    EXPECT_EQ(RunDriven(again, [&] { return static_cast<int32_t>(dlgSelectionOptions(*window, record)); }), 0);
    EXPECT_EQ(record.settings.gripsLimit, 20);
    Drive third;
    third.find = ByTemplate(kDlgSelTemplate);
    // The third opening serves to read the place, so its result is not checked.
    third.steps = {[&](HWND d) {
        GetWindowRect(d, &second);
        PressEscape(d);
        return true;
    }};
    RunDriven(third, [&] { return static_cast<int32_t>(dlgSelectionOptions(*window, record)); });
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.top, first.top);
}

TEST_F(AidsWin32, TheMagnifierNamesAWidthThatIsNoNumberAndLeavesAPicture)
{
    DlgMagnifierData data{false, 200, 150, 2, 1};
    answers.script.ExpectMessageBox(kIdOk);
    std::wstring zoomText;
    Drive drive;
    drive.find = ByTemplate(kDlgMagTemplate);
    drive.steps = {
        [&](HWND d) {
            zoomText = Field(d, kDlgMagZoomId);
            KeepDialogPicture(d, "magnifier");
            SetField(d, kDlgMagWidthId, L"abc");
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            // The width is mended after the box for "abc" has been recorded, so the 40 that
            // reaches the data comes from the second OK.
            if (answers.script.Questions().empty())
                return false;
            SetField(d, kDlgMagWidthId, L"40");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowMagnifier(*window, data)); }), 1);
    EXPECT_EQ(zoomText, L"x 8");
    EXPECT_EQ(data.width, 40);
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"Not a valid value: Width");
}

} // namespace
