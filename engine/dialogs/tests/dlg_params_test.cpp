// The drawing-parameter dialogs without windows: what the polygon's and the spiral's boxes take at
// and beyond their bounds, a box that is no number named and never read as 0, and the marker's
// copy taken back cut to its lengths only on OK.
#include "engine/base/yqanswer.h"
#include "engine/database/db_marker.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_marker.h"
#include "engine/dialogs/dlg_params_layouts.h"
#include "engine/dialogs/dlg_polygon.h"
#include "engine/dialogs/dlg_spiral.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_window_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>

namespace {

// Feeds typed texts to the polygon and spiral readers and scripted edits to the marker dialog,
// then compares what reached the record. The readers take each box on its own: a number out of
// bounds silently keeps the value before, while a text that is no number keeps it too and returns
// that box's name. The marker dialog instead edits a copy, which is written back only after OK and
// only while the marker is still the window's current one.
TEST(DlgPolygonBoxes, SidesFrom3To60RadiusFrom0001AndTheRotationInDegreesStoredInRadians)
{
    // In the labels "kept" means that the value from before stays, so two sides leave 5 and not 2.
    // A bad box does not stop the others: with the radius "r" the 6 sides and the 30 degrees are
    // still taken, the latter as 30 times pi / 180.
    const struct {
        const char* what;
        std::u16string sides, radius, angle;
        int32_t takenSides;
        double takenRadius, takenAngle;
        std::optional<std::u16string_view> named;
    } cases[] = {
        {"two sides kept", u"2", u"1", u"0", 5, 1.0, 0.0, std::nullopt},
        {"61 sides kept", u"61", u"1", u"0", 5, 1.0, 0.0, std::nullopt},
        {"3 and 60 taken", u"3", u"1", u"0", 3, 1.0, 0.0, std::nullopt},
        {"60", u"60", u"1", u"0", 60, 1.0, 0.0, std::nullopt},
        {"radius 0 kept", u"6", u"0", u"0", 6, 2.5, 0.0, std::nullopt},
        {"radius 0.0001 taken", u"6", u"0.0001", u"0", 6, 0.0001, 0.0, std::nullopt},
        {"rotation 90 is pi/2", u"6", u"1", u"90", 6, 1.0, std::numbers::pi / 2, std::nullopt},
        {"sides that are no number", u"many", u"1", u"0", 5, 1.0, 0.0, u"DG_PGON_NVERS"},
        {"a radius that is no number", u"6", u"r", u"30", 6, 2.5, 30 * 0.017453292519943295, u"DG_PGON_RADIUS"},
        {"an empty rotation", u"6", u"1", u"", 6, 1.0, 0.25, u"DG_PGON_ANGLE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CmdPolygonParams params;
        // Radius and angle start at values that no case types, so a kept value cannot be mistaken
        // for one that was read.
        params.radius = 2.5;
        params.angle = 0.25;
        const std::map<int32_t, std::u16string> texts{{kDlgPolySidesId, c.sides}, {kDlgPolyCentreXId, u"1"},
                                                      {kDlgPolyCentreYId, u"-2"}, {kDlgPolyRadiusId, c.radius},
                                                      {kDlgPolyAngleId, c.angle}};
        // The lookup throws for a control that is not in the map, so the reader may ask for these
        // five boxes only.
        const auto named = dlgPolygonRead(params, [&texts](int32_t id) { return texts.at(id); });
        EXPECT_EQ(named, c.named);
        EXPECT_EQ(params.sides, c.takenSides);
        EXPECT_DOUBLE_EQ(params.radius, c.takenRadius);
        EXPECT_DOUBLE_EQ(params.angle, c.takenAngle);
        EXPECT_DOUBLE_EQ(params.centre.y, -2.0);
    }
    // The rotation shows again as it was typed.
    EXPECT_EQ(dlgNumberText(std::numbers::pi / 2 * kDlgPolygonToDegrees), u"90.0");
}

TEST(DlgSpiralBoxes, RadiusAboveZeroAndTurnsFrom0To100AreTakenAndANonNumberIsNamed)
{
    // A fresh record has radius 1 and 3 turns, which are the values seen when a box is refused.
    // The bounds differ: 0 turns are taken but a radius of 0 is not, and 100.5 turns are over the
    // limit and keep 3 without naming the box.
    const struct {
        std::u16string_view radius, turns;
        double takenRadius, takenTurns;
        std::optional<std::u16string_view> named;
    } cases[] = {
        {u"2", u"100", 2.0, 100.0, std::nullopt},   {u"0", u"100.5", 1.0, 3.0, std::nullopt},
        {u"-1", u"-1", 1.0, 3.0, std::nullopt},     {u"0.5", u"0", 0.5, 0.0, std::nullopt},
        {u"abc", u"4", 1.0, 4.0, u"DG_SPIR_R"},     {u"2", u"", 2.0, 3.0, u"DG_SPIR_TURNS"},
    };
    for (const auto& c : cases) {
        // Narrowing unit by unit is enough here because the radius texts are plain ASCII.
        SCOPED_TRACE(std::string(c.radius.begin(), c.radius.end()));
        CmdSpiralParams params;
        EXPECT_EQ(dlgSpiralRead(params, c.radius, c.turns), c.named);
        EXPECT_DOUBLE_EQ(params.radius, c.takenRadius);
        EXPECT_DOUBLE_EQ(params.turns, c.takenTurns);
    }
}

// The answers come before the scope that refers to them, so they are still there when the scope
// ends.
class DlgMarkerFixture : public WindowFixture {
protected:
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST_F(DlgMarkerFixture, OkTakesTheTypeCommentAndFieldsCutToTheirLengthsAndCancelLeavesTheMarker)
{
    dlgInstallWindowHooks();
    auto window = MakeWindow();
    ZvMarker marker;
    marker.SetType(3);
    marker.comment = u"old";
    // The dialog needs the marker in two places: the record says which one to edit, and the window
    // says that it is still current.
    window->curMarker = &marker;
    WndOneShotDialogRecord record{nullptr, nullptr, nullptr, 0, &marker};

    // The edit is made before the dialog reports 0, so the type staying 3 shows that the copy was
    // dropped.
    answers.ExpectDialog(0, [](void* data) { static_cast<DlgMarkerData*>(data)->type = 7; });
    EXPECT_EQ(wndDialogs().Open(kWndMarkerDialog, *window, record, 0), 0);
    EXPECT_EQ(marker.Type(), 3);

    answers.ExpectDialog(kIdOk, [](void* data) {
        auto* copy = static_cast<DlgMarkerData*>(data);
        copy->type = 7;
        // Both texts are longer than the marker keeps: 200 characters come back as 127, and the
        // field's 40 as 31.
        copy->comment = std::u16string(200, u'c');
        copy->fields[8] = std::u16string(40, u'f');
    });
    EXPECT_EQ(wndDialogs().Open(kWndMarkerDialog, *window, record, 0), kIdOk);
    EXPECT_EQ(marker.Type(), 7);
    EXPECT_EQ(marker.comment.size(), 127u);
    EXPECT_EQ(marker.fields[8].size(), 31u);

    // A marker that is no longer the window's is left alone.
    window->curMarker = nullptr;
    // The answer is OK with type 9, yet the marker must keep the 7 from the run before, although
    // the record still points to it.
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<DlgMarkerData*>(data)->type = 9; });
    wndDialogs().Open(kWndMarkerDialog, *window, record, 0);
    EXPECT_EQ(marker.Type(), 7);
}

} // namespace
