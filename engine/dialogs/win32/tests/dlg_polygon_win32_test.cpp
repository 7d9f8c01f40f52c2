// The Draw Polygon dialog's own window on the frame, driven by a timer: it shows the record, keeps
// the sides when 2 are typed, names sides that are no number and stays open, disables the edits
// whose values are picked on screen, returns nothing on Cancel and reopens where it was left; a
// picture of it is kept.
#include "engine/dialogs/dlg_params_layouts.h"
#include "engine/dialogs/dlg_polygon.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

// A table of cases opens the polygon dialog on a fresh record each time, with steps put together
// to suit the case. The first step reads what is shown and switches the choices, a middle one is
// added only where a bad number is typed, and the last types the edits and presses the case's
// button. After OK the record holds the values that were acceptable and keeps its old ones for the
// rest; after Cancel it is unchanged. The cases share one answer script, so it is cleared at the
// start of each.
class PolygonWin32 : public DlgWin32Test {};

TEST_F(PolygonWin32, TheDialogShowsTheRecordKeepsSidesOutOfRangeNamesANonNumberAndReturnsItsEditsOnOkOnly)
{
    // The two kinds of bad input differ: 61 is dropped without a box and the sides stay 5 with a
    // result of 1, while text that is no number brings up a box and needs a second try.
    const struct {
        const char* name;
        const wchar_t* badSides; // typed first; OK names it and the dialog stays open
        const wchar_t* sides;
        int button;
        intptr_t result;
        int32_t sidesAfter;
    } cases[] = {
        {"61 sides kept, the rest taken", nullptr, L"61", kDlgIdOk, 1, 5},
        {"not a number, then 7", L"many", L"7", kDlgIdOk, 1, 7},
        {"cancelled", nullptr, L"9", kDlgIdCancel, 0, 5},
    };
    bool pictureTaken = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.script.Clear();
        if (c.badSides)
            answers.script.ExpectMessageBox(kIdOk);
        std::wstring shownSides, shownRadius, shownAngle;
        bool shownInscribed = false, centreEditEnabled = true, radiusEditEnabledAfter = false;
        Drive drive;
        drive.find = ByTemplate(kDlgPolygonTemplate);
        drive.steps.push_back([&](HWND d) {
            shownSides = Field(d, kDlgPolySidesId);
            shownRadius = Field(d, kDlgPolyRadiusId);
            shownAngle = Field(d, kDlgPolyAngleId);
            shownInscribed = IsDlgButtonChecked(d, kDlgPolyInscribedId) == BST_CHECKED;
            centreEditEnabled = IsWindowEnabled(GetDlgItem(d, kDlgPolyCentreXId)) != FALSE;
            if (!pictureTaken) {
                KeepDialogPicture(d, "polygon");
                pictureTaken = true;
            }
            // Unticking the pick on screen lets the radius be typed; the last step reads whether
            // its edit has become enabled.
            SetCheck(d, kDlgPolyPickRadiusId, false);
            Press(d, kDlgPolyCircumscribedId);
            return true;
        });
        // The step holds a reference to the case, which stays valid because RunDriven returns
        // within the same pass of the loop.
        if (c.badSides)
            drive.steps.push_back([&](HWND d) {
                SetField(d, kDlgPolySidesId, c.badSides);
                Press(d, kDlgIdOk);
                return true;
            });
        drive.steps.push_back([&](HWND d) {
            if (c.badSides && answers.script.Questions().empty())
                return false;
            radiusEditEnabledAfter = IsWindowEnabled(GetDlgItem(d, kDlgPolyRadiusId)) != FALSE;
            SetField(d, kDlgPolySidesId, c.sides);
            SetField(d, kDlgPolyRadiusId, L"0");
            SetField(d, kDlgPolyAngleId, L"90");
            Press(d, c.button);
            return true;
        });
        CmdPolygonParams params;
        params.radius = 2.5;
        // The record keeps radians and the dialog shows degrees: pi / 6 appears as 30.0, and 90
        // typed comes back as pi / 2.
        params.angle = std::numbers::pi / 6;
        const intptr_t result =
            RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowPolygon(*window, params)); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(shownSides, L"5");
        EXPECT_EQ(shownRadius, L"2.5");
        EXPECT_EQ(shownAngle, L"30.0");
        EXPECT_TRUE(shownInscribed);
        EXPECT_FALSE(centreEditEnabled) << "the centre is picked on screen";
        EXPECT_TRUE(radiusEditEnabledAfter);
        EXPECT_EQ(answers.script.Questions().size(), c.badSides ? 1u : 0u);
        EXPECT_EQ(params.sides, c.sidesAfter);
        EXPECT_DOUBLE_EQ(params.radius, 2.5) << "a radius of 0 is never taken";
        EXPECT_NEAR(params.angle, c.result ? std::numbers::pi / 2 : std::numbers::pi / 6, 1e-12);
        // The record starts inscribed with the radius picked on screen, and the first step
        // switches both, so they are still true only after Cancel.
        EXPECT_EQ(params.inscribed, c.result == 0);
        EXPECT_EQ(params.onScreen[kPolygonPickRadius], c.result == 0);
    }
}

} // namespace
