// The Spiral Parameters, Marker Parameters and Array of Lines dialogs under Wine, driven by a timer:
// the spiral opened at its screen point, a radius of 0 kept and turns that are no number named;
// the marker's type list with its labels changing at once and Cancel leaving the marker; the
// Array of Lines form with its Help; a picture of each.
#include "engine/database/db_event.h"
#include "engine/database/db_marker.h"
#include "engine/base/yqlist.h"
#include "engine/dialogs/dlg_marker.h"
#include "engine/dialogs/dlg_params_layouts.h"
#include "engine/dialogs/dlg_spiral.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test opens a dialog on known data, lets timed steps read and change its controls, and
// checks the data after the dialog has returned. The steps capture locals by reference, which
// works because RunDriven comes back before those locals go out of scope. OK writes the edits into
// the struct or marker that was passed in, while closing the marker dialog by its box leaves the
// marker as it was. The mark types sit in a shared table that the marker test fills at its start
// and empties at its end.
class ParamsWin32 : public DlgWin32Test {};

TEST_F(ParamsWin32, TheSpiralOpensAtItsPointKeepsARadiusOf0AndNamesTurnsThatAreNoNumber)
{
    CmdSpiralParams params;
    params.x = 230;
    params.y = 170;
    RECT placed{};
    // One box is expected, for the turns. The radius of 0 raises none and is not taken:
    // params.radius ends as 1.
    answers.script.ExpectMessageBox(kIdOk);
    Drive drive;
    drive.find = ByTemplate(kDlgSpiralTemplate);
    drive.steps = {
        [&](HWND d) {
            GetWindowRect(d, &placed);
            KeepDialogPicture(d, "spiral");
            SetField(d, kDlgSpiralRadiusId, L"0");
            SetField(d, kDlgSpiralTurnsId, L"turns");
            // Ticked before the refused OK and not again, so it must still be ticked when the
            // second OK reads the controls.
            SetCheck(d, kDlgSpiralClockwiseId, true);
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            // Waits for the complaint; the dialog is still open then, and 100 typed over the bad
            // text lets the next OK close it.
            if (answers.script.Questions().empty())
                return false;
            SetField(d, kDlgSpiralTurnsId, L"100");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return dlgSpiral(*window, params) ? 1 : 0; }), 1);
    EXPECT_EQ(placed.left, 230);
    EXPECT_EQ(placed.top, 170);
    EXPECT_DOUBLE_EQ(params.radius, 1.0);
    EXPECT_DOUBLE_EQ(params.turns, 100.0);
    EXPECT_TRUE(params.clockwise);
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"Not a valid value: Number of turns");
}

TEST_F(ParamsWin32, TheMarkersTypeChangesItsLabelsAtOnceAndOkTakesTypeCommentAndFields)
{
    // Cleared first so that the list holds these two entries alone: Weld, type 4, at index 0 and
    // Drill, type 6, at index 1. The steps choose by index, while the marker stores the type
    // number. Labels are split at the bar, so the first one for Weld is "Seam :".
    dbMarkTypes().Clear();
    dbAddMarkType(std::make_unique<ZvMarkType>(u"Weld", 4, u"", u"Seam|Depth", 0, 0));
    dbAddMarkType(std::make_unique<ZvMarkType>(u"Drill", 6, u"", u"Diameter|Angle|Tool", 0, 0));
    ZvMarker marker;
    marker.SetType(6);
    marker.fields[0] = u"8";
    window->curMarker = &marker;
    WndOneShotDialogRecord record{nullptr, nullptr, nullptr, 0, &marker};
    std::wstring typeShown, labelBefore, labelAfter, fieldShown;
    Drive drive;
    drive.find = ByTemplate(kDlgMarkerTemplate);
    drive.steps = {
        [&](HWND d) {
            typeShown = Field(d, kDlgMarkerTypeId);
            labelBefore = Field(d, kDlgMarkerFirstLabelId);
            fieldShown = Field(d, kDlgMarkerFirstFieldId);
            SendDlgItemMessageW(d, kDlgMarkerTypeId, CB_SETCURSEL, 0, 0);
            // CB_SETCURSEL does not notify the parent, so the change is reported by hand; without
            // it the labels would stay those of Drill.
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(kDlgMarkerTypeId, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, kDlgMarkerTypeId)));
            return true;
        },
        [&](HWND d) {
            labelAfter = Field(d, kDlgMarkerFirstLabelId);
            KeepDialogPicture(d, "marker");
            SetField(d, kDlgMarkerCommentId, L"checked");
            // The second field's id is the first one plus 1, and its text ends in fields[1].
            SetField(d, kDlgMarkerFirstFieldId + 1, L"3 mm");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgMarker(*window, record)); }), kIdOk);
    EXPECT_EQ(typeShown, L"Drill");
    EXPECT_EQ(labelBefore, L"Diameter :");
    EXPECT_EQ(labelAfter, L"Seam :");
    EXPECT_EQ(fieldShown, L"8");
    EXPECT_EQ(marker.Type(), 4);
    EXPECT_EQ(marker.comment, u"checked");
    EXPECT_EQ(marker.fields[1], u"3 mm");

    Drive cancel;
    cancel.find = ByTemplate(kDlgMarkerTemplate);
    cancel.steps = {[&](HWND d) {
        // Index 1 is Drill again. Closing by the box must drop that choice, so the type stays the
        // 4 taken by the first run.
        SendDlgItemMessageW(d, kDlgMarkerTypeId, CB_SETCURSEL, 1, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(kDlgMarkerTypeId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, kDlgMarkerTypeId)));
        PressCloseBox(d);
        return true;
    }};
    EXPECT_EQ(RunDriven(cancel, [&] { return static_cast<int32_t>(dlgMarker(*window, record)); }), 0);
    EXPECT_EQ(marker.Type(), 4);
    // The marker is a local, so the window has to let go of its address before the test returns.
    window->curMarker = nullptr;
    dbMarkTypes().Clear();
}

int32_t gMeshHelpId = 0;
void MeshHelpProc(ApiHandle record)
{
    gMeshHelpId = dbEventRecordFromHandle(record)->payload.ints[0];
}

TEST_F(ParamsWin32, TheArrayOfLinesFormEndsWithOkOrCancelAndItsHelpReachesTheHost)
{
    dbGetEventRecord(kEventHelp)->SetProc(MeshHelpProc, 0, 0);
    WndOneShotDialogRecord record;
    std::wstring caption;
    Drive drive;
    drive.find = ByTemplate(kDlgMeshTemplate);
    // Help does not end the dialog: the second step still finds it open and closes it with OK.
    drive.steps = {[&](HWND d) {
                       caption = Caption(d);
                       KeepDialogPicture(d, "array-of-lines");
                       Press(d, kDlgIdHelp);
                       return true;
                   },
                   [&](HWND d) {
                       Press(d, kDlgIdOk);
                       return true;
                   }};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgMesh(*window, record)); }), kIdOk);
    // The event record is shared beyond this test, so the callback is taken out as soon as the run
    // that needs it is over.
    dbGetEventRecord(kEventHelp)->SetProc(nullptr, 0, 0);
    EXPECT_EQ(caption, L"Array of Lines");
    EXPECT_EQ(gMeshHelpId, kDlgHelpMesh);
    Drive escape;
    escape.find = ByTemplate(kDlgMeshTemplate);
    escape.steps = {[&](HWND d) {
        PressEscape(d);
        return true;
    }};
    EXPECT_EQ(RunDriven(escape, [&] { return static_cast<int32_t>(dlgMesh(*window, record)); }), 0);
}

} // namespace
