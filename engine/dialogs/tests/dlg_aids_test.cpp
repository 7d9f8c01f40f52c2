// The drawing aids' settings dialogs without windows: what OK reads from each box and keeps at and
// beyond the bounds, the grid applied field by field with one report per changed field, object
// snap's Select All and Cancel, polar angles in every angle unit, the selection options taken back
// into the drawing, and the magnifier's sizes.
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_format.h"
#include "engine/dialogs/dlg_aids.h"
#include "engine/dialogs/dlg_aids_layouts.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/tests/dlg_test_angles.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The tests write angles in degrees and multiply by this, because the settings hold radians: 45
// becomes about 0.785.
constexpr double kAidsTestDegree = std::numbers::pi / 180.0;

// Runs the real commands while a script stands in for the person at the dialog: a test queues an
// answer with ExpectDialog, then starts the command, which hands its record to the queued callback
// and takes the queued result as the way the dialog was closed. The language table is shared by
// the whole program, so it is filled with the defaults before each test and emptied after it.
class AidDialogsFixture : public PaintDrawingFixture {
protected:
    AidDialogsFixture()
    {
        yqLangClear();
        yqLangAddDefaults();
        wndInstallOneShotCommands();
        dlgInstallAidDialogs();
    }
    ~AidDialogsFixture() override { yqLangClear(); }
    // Must stay declared before the scope: members are built in the order of declaration and the
    // scope is built from this object.
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

// Stands for the dialog's boxes. An id missing from the map reads as an empty box, which the grid
// reader names as a bad number, so a test has to list each box that it wants accepted.
std::u16string AidsTextOf(const std::map<int32_t, std::u16string>& texts, int32_t id)
{
    const auto found = texts.find(id);
    return found != texts.end() ? found->second : std::u16string();
}

TEST(DlgGridBoxes, StepsAboveZeroAndBoldStepsFrom5To100AreTakenAndANonNumberIsNamedNeverZero)
{
    // A value out of range is dropped silently and the old one stays, while a text that is no
    // number also has its label's key returned. A bad box does not stop the others: with step
    // "abc" the bold step 20 and the origin 1 are still taken.
    const struct {
        const char* what;
        std::u16string stepX, boldX, baseX;
        double takenStep;
        int32_t takenBold;
        double takenBase;
        std::optional<std::u16string_view> named;
    } cases[] = {
        {"all in range", u"2.5", u"5", u"-3.5", 2.5, 5, -3.5, std::nullopt},
        {"step 0 and bold 4 kept", u"0", u"4", u"0", 1.0, 10, 0.0, std::nullopt},
        {"negative step, bold 101 kept", u"-1", u"101", u"7", 1.0, 10, 7.0, std::nullopt},
        {"bold 100 taken", u"0.001", u"100", u"1e3", 0.001, 100, 1000.0, std::nullopt},
        {"a step that is no number", u"abc", u"20", u"1", 1.0, 20, 1.0, u"DG_GRID_STEP"},
        {"a bold step that is no number", u"3", u"x", u"1", 3.0, 10, 1.0, u"DG_GRID_STEPBOLD"},
        {"an empty origin", u"3", u"20", u"", 3.0, 20, 0.0, u"DG_GRID_ORIGIN"},
    };
    // Gives each case's seed its own number, so that the seven cases are told apart.
    int seed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The number boxes' fuzz target starts from these texts.
        yqWriteFuzzSeed("dlgaids", std::string(1, '\0') + yqSeedBytes(c.stepX + u'\0' + c.boldX + u'\0' + c.baseX),
                        seed++);
        // A new grid for each case, so a kept value shows as the default: step 1, bold step 10,
        // origin 0.
        ZvGrid grid;
        // The Y boxes hold valid texts throughout, so a returned name can only come from an X box.
        const std::map<int32_t, std::u16string> texts{
            {kDlgGridStepXId, c.stepX}, {kDlgGridStepYId, u"1"},  {kDlgGridBoldXId, c.boldX},
            {kDlgGridBoldYId, u"10"},   {kDlgGridBaseXId, c.baseX}, {kDlgGridBaseYId, u"0"}};
        const auto named = dlgGridRead(grid, [&texts](int32_t id) { return AidsTextOf(texts, id); });
        EXPECT_EQ(named, c.named);
        EXPECT_DOUBLE_EQ(grid.stepX, c.takenStep);
        EXPECT_EQ(grid.boldX, c.takenBold);
        EXPECT_DOUBLE_EQ(grid.baseX, c.takenBase);
    }
}

TEST_F(AidDialogsFixture, TheGridIsAppliedAfterClosingFieldByFieldReportingOnlyTheFieldsThatChanged)
{
    Listen(kEventGrid);
    // The rows share one window and build on each other: the first leaves the origin at 5 and -2,
    // so the third moves it to 6 and -1. Reordering them changes the values that later rows start
    // from.
    const struct {
        const char* what;
        std::function<void(ZvGrid&)> edit;
        intptr_t result;
        std::vector<int32_t> reported;
    } cases[] = {
        {"only the base point", [](ZvGrid& g) { g.baseX = 5.0; g.baseY = -2.0; }, kIdOk,
         {kWndPropGridX0, kWndPropGridY0}},
        {"a step of 0 raises nothing", [](ZvGrid& g) { g.stepX = 0.0; }, kIdOk, {}},
        {"every field, in the grid's order", [](ZvGrid& g) {
             g.shown = !g.shown; g.snap = !g.snap; g.baseX += 1; g.baseY += 1; g.stepX = 3; g.stepY = 4;
             g.boldX = 6; g.boldY = 7; g.color = 1; g.color2 = 2; g.dotted = !g.dotted; g.dotted2 = !g.dotted2;
         }, kIdOk,
         {kWndPropGridShow, kWndPropGridSnap, kWndPropGridX0, kWndPropGridY0, kWndPropGridDx, kWndPropGridDy,
          kWndPropGridBoldX, kWndPropGridBoldY, kWndPropGridColor, kWndPropGridColor2, kWndPropGridDotted,
          kWndPropGridDotted2}},
        {"cancelled", [](ZvGrid& g) { g.baseX = 99.0; g.stepX = 9.0; }, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZvGrid& live = window->Grid();
        // A copy, not a reference, since the command writes to the live grid.
        const ZvGrid before = live;
        // Drops the reports of the row before, so that the list below belongs to this row alone.
        eventLog().seen.clear();
        // Starts false, so the check below also fails if the callback never ran.
        bool eventsOffWhileOpen = false;
        answers.ExpectDialog(c.result, [&](void* data) {
            // The callback gets an untyped pointer, so the cast has to name exactly the record
            // that the command passes. For the grid that is a working copy, not the window's own
            // grid.
            auto* copy = static_cast<ZvGrid*>(data);
            c.edit(*copy);
            // The dialog's own reports reach no handler while it is open.
            copy->FireChanged(kWndPropGridDx);
            // Has to be sampled inside the callback, because events are on again once the command
            // returns.
            eventsOffWhileOpen = !dbEventState().enabled;
        });
        // The command reports success for OK even when the entered value is dropped, as with the
        // step of 0.
        EXPECT_EQ(window->ExeBuiltinCmd(CAD_CMD_GRID, 0), c.result == kIdOk);
        EXPECT_TRUE(eventsOffWhileOpen);
        EXPECT_TRUE(dbEventState().enabled);
        std::vector<int32_t> reported;
        // Keeps only the grid's events; their first integer is the property that changed. The
        // order counts as well, since the vectors are compared element by element.
        for (const SeenEvent& e : Seen())
            if (e.kind == kEventGrid)
                reported.push_back(e.payload.ints[0]);
        EXPECT_EQ(reported, c.reported);
        // The cancelled row wrote 99 into the copy, while the live origin must still be the one
        // from before the dialog.
        if (c.result != kIdOk) {
            EXPECT_DOUBLE_EQ(live.baseX, before.baseX);
        }
        // Matters most for the row that enters a step of 0: the old positive step has to survive
        // OK.
        EXPECT_GT(live.stepX, 0.0);
    }
}

TEST_F(AidDialogsFixture, ObjectSnapSelectAllThenCancelLeavesTheModesAndOkReportsOnce)
{
    Listen(kEventOsnap);
    ZvOsnap& live = window->Osnap();
    // Two different modes, so that a Cancel which lost or mixed up either field would show.
    live.modes = kOsnapEndpoint;
    live.oneShot = kOsnapMidpoint;
    // Select All changes the copy only; the result 0 then discards it.
    answers.ExpectDialog(0, [](void* data) { dlgOsnapSetAll(*static_cast<ZvOsnap*>(data), true); });
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_OSNAP, 0));
    EXPECT_EQ(live.modes, kOsnapEndpoint);
    EXPECT_EQ(live.oneShot, kOsnapMidpoint);
    EXPECT_TRUE(Seen().empty());

    answers.ExpectDialog(kIdOk, [](void* data) {
        auto* copy = static_cast<ZvOsnap*>(data);
        dlgOsnapSetAll(*copy, true);
        // Clearing also empties the one-shot mode, so the midpoint set above is gone after OK even
        // though the callback never touches that field itself.
        dlgOsnapSetAll(*copy, false);
        copy->modes = kOsnapNode | kOsnapInsert;
        copy->running = true;
    });
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_OSNAP, 0));
    EXPECT_EQ(live.modes, kOsnapNode | kOsnapInsert);
    EXPECT_EQ(live.oneShot, 0) << "Clear drops the one-shot mode";
    EXPECT_TRUE(live.running);
    // Object snap sends one event for the whole change, unlike the grid, which sends one for each
    // changed field.
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.ints[1], kOsnapNode | kOsnapInsert);

    // The ten boxes cover the ten modes once each.
    int32_t all = 0;
    // A mode shared by two boxes would meet its own bit already set in the sum, and a mode without
    // a box would leave the sum short of the full mask.
    for (const DlgOsnapModeBox& box : dlgOsnapModeBoxes()) {
        EXPECT_EQ(all & box.mode, 0);
        all |= box.mode;
    }
    EXPECT_EQ(all, kOsnapAll);
}

TEST(DlgOsnapSizes, TheMarkerAndApertureSizesAreHeldFrom1To15)
{
    // The sizes go into the shared window state, so the scope has to stand before the first store.
    const WndSettingsScope kept;
    // Sizes are pulled to the nearest bound instead of being refused: 0 and -5 become 1, 16 and
    // 100 become 15.
    const struct {
        int32_t mark, aper, keptMark, keptAper;
    } cases[] = {{0, 16, 1, 15}, {1, 15, 1, 15}, {7, 3, 7, 3}, {-5, 100, 1, 15}};
    for (const auto& c : cases) {
        dlgOsnapStoreSizes(c.mark, c.aper);
        EXPECT_EQ(wndState().osnapMarkSize, c.keptMark);
        EXPECT_EQ(wndState().osnapAperSize, c.keptAper);
    }
}

TEST(DlgPtrackAngles, NewAnglesAreRefusedWhenTwiceBeyondTheFiftiethOrOutOfRangeWithTheirMessage)
{
    // This test has no fixture, so it loads the default texts itself; the expected messages are
    // looked up by key in the same table.
    yqLangClear();
    yqLangAddDefaults();
    const ZvDrwSettings plain = DlgTestAngles(0, 2);
    ZvPtrack ptrack;
    // An empty message means that the angle was added.
    EXPECT_EQ(dlgPtrackAddAngle(ptrack, u"45", plain), u"");
    EXPECT_EQ(dlgPtrackAddAngle(ptrack, u"45", plain), yqLangText(u"DG_PSNAP_AEXIST"));
    EXPECT_EQ(dlgPtrackAddAngle(ptrack, u"400", plain), yqLangText(u"DG_PSNAP_ARANGE"));
    EXPECT_EQ(dlgPtrackAddAngle(ptrack, u"-10", plain), yqLangText(u"DG_PSNAP_ARANGE"));
    EXPECT_EQ(dlgPtrackAddAngle(ptrack, u"abc", plain), dlgBadFieldMessage(u"DG_PSNAP_ENTER"));
    // The upper bound belongs to the range: 360 is taken where 400 was refused. With 45 it makes
    // the two angles counted next.
    EXPECT_EQ(dlgPtrackAddAngle(ptrack, u"360", plain), u"");
    ASSERT_EQ(ptrack.extraCount, 2) << "no angle 0 from a text that is no number";
    // Fills the list with 0.5, 1.0, 1.5 and so on. Each has to be new, and the 45 already stored
    // would only come up again at i = 90.
    for (int i = 1; ptrack.extraCount < kPtrackExtraMax; ++i)
        EXPECT_EQ(dlgPtrackAddAngle(ptrack, yqFormatRealTrim(i * 0.5, 1), plain), u"");
    // This angle is in range and not yet in the list, so a full list is the only ground left for
    // refusing it.
    EXPECT_EQ(dlgPtrackAddAngle(ptrack, u"300.25", plain), yqLangText(u"DG_PSNAP_AFULL"));
    EXPECT_EQ(ptrack.extraCount, kPtrackExtraMax);

    // Degrees typed are a direction from the drawing's base angle, in its sense.
    const struct {
        ZvDrwSettings settings;
        std::u16string_view typed;
        double stored;
    } directions[] = {
        {DlgTestAngles(0, 2, 90 * kAidsTestDegree, 1), u"45", 45 * kAidsTestDegree},
        {DlgTestAngles(0, 2, 90 * kAidsTestDegree, 0), u"45", 135 * kAidsTestDegree},
        {DlgTestAngles(2, 2), u"45", 45 * kAidsTestDegree},
    };
    for (const auto& d : directions) {
        ZvPtrack fresh;
        EXPECT_EQ(dlgPtrackAddAngle(fresh, d.typed, d.settings), u"");
        ASSERT_EQ(fresh.extraCount, 1);
        EXPECT_NEAR(fresh.extra[0], d.stored, 1e-12);
    }
    yqLangClear();
}

TEST(DlgPtrackAngles, TheStepIsReadInTheUnitItIsShownInAndAnUnchangedTextKeepsItExactly)
{
    for (const int32_t unit : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(unit);
        // The drawing's base angle and sense do not turn a step.
        const ZvDrwSettings drawing = DlgTestAngles(unit, 4, 30 * kAidsTestDegree, 1);
        // A step is a size, not a direction. Shown with the drawing's own settings, a step of 45
        // would be turned by the base of 30 and the sense.
        const ZvDrwSettings shownIn = dlgStepAngleSettings(drawing);
        // Both ends are allowed: 5 and 90 are taken, 4 and 95 leave the old step.
        const struct {
            double typed;
            bool taken;
        } cases[] = {{4.0, false}, {5.0, true}, {45.0, true}, {90.0, true}, {95.0, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            ZvPtrack ptrack;
            // Differs from each typed value, so a kept step cannot be mistaken for a taken one.
            ptrack.step = 33.3 * kAidsTestDegree;
            // The reader gets the text first shown beside the text now in the box, and so can tell
            // an edited box from an untouched one.
            const std::u16string shown = dlgFieldText(DlgFieldKind::Angle, ptrack.step, shownIn);
            const std::u16string typed = dlgFieldText(DlgFieldKind::Angle, c.typed * kAidsTestDegree, shownIn);
            // A step out of range is dropped without being named, as in the grid's boxes.
            EXPECT_EQ(dlgPtrackRead(ptrack, typed, shown, u"1", drawing), std::nullopt);
            // A taken step has been through rounded text, so it is compared within 0.001 radian,
            // about 0.06 of a degree. A kept step must not have been through text at all and is
            // compared closely.
            if (c.taken)
                EXPECT_NEAR(ptrack.step, c.typed * kAidsTestDegree, 1e-3);
            else
                EXPECT_DOUBLE_EQ(ptrack.step, 33.3 * kAidsTestDegree);
        }
        // OK with the text as shown keeps the step to the last bit, in grads too ("50g" is 45).
        ZvPtrack ptrack;
        // The extra 1e-9 is too small to appear in the text. Reading the unchanged text back would
        // lose it, so the exact comparison below proves that the step was left alone.
        ptrack.step = 45.0 * kAidsTestDegree + 1e-9;
        const std::u16string shown = dlgFieldText(DlgFieldKind::Angle, ptrack.step, DlgTestAngles(unit, 0));
        EXPECT_EQ(dlgPtrackRead(ptrack, shown, shown, u"1", DlgTestAngles(unit, 0)), std::nullopt);
        EXPECT_EQ(ptrack.step, 45.0 * kAidsTestDegree + 1e-9);
    }
    // Grads shown and read back as grads, not as degrees.
    ZvPtrack grads;
    const ZvDrwSettings inGrads = DlgTestAngles(2, 2);
    // The shown text is empty, so "50g" counts as edited. 50 grads are 50 * 0.9 = 45 degrees.
    EXPECT_EQ(dlgPtrackRead(grads, u"50g", u"", u"1", inGrads), std::nullopt);
    EXPECT_NEAR(grads.step, 45 * kAidsTestDegree, 1e-12);
}

TEST(DlgPtrackAngles, TheDistanceStepTakesZeroOrMoreZeroSwitchingItOffAndANonNumberIsNamed)
{
    // The two boxes are read independently: a bad distance still lets the angle 45 through, and a
    // bad angle still lets the distance 1 through. Zero is stored and switches the distance step
    // off, while -1 keeps both the old 7 and the switch.
    const struct {
        std::u16string_view text, step;
        double kept;
        bool on;
        std::optional<std::u16string_view> named;
    } cases[] = {
        {u"2.5", u"45", 2.5, true, std::nullopt},
        {u"0", u"45", 0.0, false, std::nullopt},
        {u"-1", u"45", 7.0, true, std::nullopt},
        {u"abc", u"45", 7.0, true, u"DG_PSNAP_DIST"},
        {u"1", u"abc", 1.0, true, u"DG_PSNAP_ANGLE"},
    };
    for (const auto& c : cases) {
        // Copying character by character is enough for the trace, because these texts are plain
        // ASCII.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        ZvPtrack ptrack;
        ptrack.distStep = 7.0;
        ptrack.distOn = true;
        ptrack.step = 30 * kAidsTestDegree;
        // The shown text "30" matches the starting step, so "45" and "abc" both count as edits.
        EXPECT_EQ(dlgPtrackRead(ptrack, c.step, u"30", c.text, DlgTestAngles(0, 2)), c.named);
        EXPECT_DOUBLE_EQ(ptrack.distStep, c.kept);
        EXPECT_EQ(ptrack.distOn, c.on);
        EXPECT_NEAR(ptrack.step, (c.step == u"45" ? 45 : 30) * kAidsTestDegree, 1e-12);
    }
}

TEST_F(AidDialogsFixture, PolarTrackingTakesTheWholeCopyOnOkWithItsAnglesRebuiltAndNothingOnCancel)
{
    ZvPtrack& live = window->Ptrack();
    answers.ExpectDialog(0, [](void* data) { static_cast<ZvPtrack*>(data)->step = 10 * kAidsTestDegree; });
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_PTRACK, 0));
    EXPECT_DOUBLE_EQ(live.step, kPtrackStepDefault);
    answers.ExpectDialog(kIdOk, [](void* data) {
        auto* copy = static_cast<ZvPtrack*>(data);
        // Written straight into the field, past the setter, so the list of tracked angles has to
        // be rebuilt when OK takes the copy.
        copy->step = 30 * kAidsTestDegree;
        copy->extraOn = true;
        copy->AddAngle(10 * kAidsTestDegree);
    });
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_PTRACK, 0));
    EXPECT_DOUBLE_EQ(live.step, 30 * kAidsTestDegree);
    // 360 / 30 gives twelve directions, and 10 is not a multiple of 30, so it adds a thirteenth.
    EXPECT_EQ(live.angleCount, 13) << "twelve steps of 30 and the extra 10";
}

TEST_F(AidDialogsFixture, PolarTrackingEditedThenCancelledLeavesTheDrawingAsItWasAndOkMarksIt)
{
    // The window works on the drawing's own settings, so the checks below can read them from the
    // drawing.
    ASSERT_EQ(&window->Ptrack(), &drw.ptrack);
    Listen(kEventPtrack);
    drw.modified = false;
    const size_t undoBefore = drw.UndoManager().Records().Count();
    const ZvPtrack before = drw.ptrack;
    // Both runs use the same edit, so only the way the dialog is closed can make the difference.
    // It goes through the setters, which must not reach the drawing while they act on the copy.
    const auto edit = [](void* data) {
        auto* copy = static_cast<ZvPtrack*>(data);
        copy->SetOn(true);
        copy->SetStep(15 * kAidsTestDegree);
        copy->SetDistStep(2.5);
        copy->extraOn = true;
        copy->AddAngle(10 * kAidsTestDegree);
        copy->AddAngle(20 * kAidsTestDegree);
        // Removes the 10 added first, so the 20 is the one extra angle left after OK.
        copy->RemoveAngle(0);
    };
    answers.ExpectDialog(0, edit);
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_PTRACK, 0));
    EXPECT_FALSE(drw.modified);
    EXPECT_EQ(drw.UndoManager().Records().Count(), undoBefore);
    EXPECT_TRUE(dbPtrackSameSettings(drw.ptrack, before));
    // The settings point back to their drawing. The link has to hold after Cancel, and again after
    // OK has taken the whole copy.
    EXPECT_EQ(drw.ptrack.owner, &drw);
    // Events may be seen here, as long as none of them names this drawing.
    for (const auto& seen : Seen())
        EXPECT_NE(seen.payload.drawing, drw.Handle()) << "the drawing was told of a change it never got";

    eventLog().seen.clear();
    answers.ExpectDialog(kIdOk, edit);
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_PTRACK, 0));
    EXPECT_TRUE(drw.modified);
    EXPECT_EQ(drw.ptrack.owner, &drw);
    EXPECT_TRUE(drw.ptrack.on);
    EXPECT_DOUBLE_EQ(drw.ptrack.step, 15 * kAidsTestDegree);
    ASSERT_EQ(drw.ptrack.extraCount, 1);
    EXPECT_DOUBLE_EQ(drw.ptrack.extra[0], 20 * kAidsTestDegree);
    ASSERT_FALSE(Seen().empty());
    EXPECT_EQ(Seen().back().payload.drawing, drw.Handle());
    EXPECT_EQ(Seen().back().payload.ints[0], 1);

    // A setting changed outside the setters, with nothing else, still marks the drawing.
    drw.modified = false;
    // No setter runs here, so the change can only be found by comparing the copy with the
    // drawing's settings on OK.
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<ZvPtrack*>(data)->relative = true; });
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_PTRACK, 0));
    EXPECT_TRUE(drw.modified);
    EXPECT_TRUE(drw.ptrack.relative);
}

TEST(DlgSelOptions, TheGripLimitTakes1To50AndANonNumberIsNamedAndTheBoxesFollowTheirSwitches)
{
    // Numbers outside 1 to 50 keep the old 10 silently; only a text that is no number, the empty
    // one included, is named.
    const struct {
        std::u16string_view text;
        int32_t kept;
        bool named;
    } limits[] = {{u"0", 10, false}, {u"1", 1, false}, {u"50", 50, false}, {u"51", 10, false},
                  {u"-3", 10, false}, {u"x", 10, true}, {u"", 10, true}};
    for (const auto& c : limits) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        WndSelOptionsRecord record;
        record.settings.gripsLimit = 10;
        EXPECT_EQ(dlgSelOptionsRead(record, c.text).has_value(), c.named);
        EXPECT_EQ(record.settings.gripsLimit, c.kept);
    }

    // With selection switched off as a whole, each box that depends on it is disabled.
    WndSelOptionsRecord off;
    off.selectEnabled = false;
    for (const int32_t id : {kDlgSelPickAutoId, kDlgSelPickDragId, kDlgSelPickAddId, kDlgSelInnerId,
                             kDlgSelInnerFilledId, kDlgSelImageInnerId, kDlgSelCurLayerId, kDlgSelGripsId})
        EXPECT_FALSE(dlgSelOptionsEnabled(off, id)) << id;
    // Here selection stays on, and each inner switch disables only its own dependents: without
    // picking by rectangle the drag box is off, but the automatic pick stays available.
    WndSelOptionsRecord on;
    on.pickByRect = false;
    on.settings.selectInsidePolygons = false;
    EXPECT_TRUE(dlgSelOptionsEnabled(on, kDlgSelPickAutoId));
    EXPECT_FALSE(dlgSelOptionsEnabled(on, kDlgSelPickDragId));
    EXPECT_FALSE(dlgSelOptionsEnabled(on, kDlgSelInnerFilledId));
    EXPECT_TRUE(dlgSelOptionsEnabled(on, kDlgSelColorButtonId));
    // The colour button and its label follow the pen mode together.
    on.settings.selectionPenMode = 1;
    EXPECT_FALSE(dlgSelOptionsEnabled(on, kDlgSelColorButtonId));
    EXPECT_FALSE(dlgSelOptionsEnabled(on, kDlgSelColorLabelId));
}

TEST_F(AidDialogsFixture, SelectionOptionsOnOkWriteTheDrawingsValuesAndTheEngineWideOnesAndMarkTheDrawing)
{
    const WndSettingsScope keptState;
    // This flag lives in the database state, not the window state, so the test saves it by hand
    // and puts it back at its end.
    const bool pickAddBefore = dbState().pickAdd;
    drw.modified = false;
    answers.ExpectDialog(0, [](void* data) { static_cast<WndSelOptionsRecord*>(data)->settings.gripsLimit = 3; });
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_SELOPTS, 0));
    EXPECT_EQ(drw.settings.gripsLimit, ZvDrwSettings{}.gripsLimit);
    EXPECT_FALSE(drw.modified);

    // OK spreads one record over three places: the selection settings go to the drawing, the pick
    // flags and sizes to the shared states, and the selection switch to the window.
    answers.ExpectDialog(kIdOk, [](void* data) {
        auto* copy = static_cast<WndSelOptionsRecord*>(data);
        copy->settings.gripsLimit = 3;
        copy->settings.selectByLayer = true;
        copy->settings.gripFillColor = 0x123456;
        copy->settings.linearPrecision = 7; // not a selection setting: not taken
        copy->pickAdd = !copy->pickAdd;
        copy->pickBoxSize = 40;
        copy->selectEnabled = false;
    });
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_SELOPTS, 0));
    EXPECT_EQ(drw.settings.gripsLimit, 3);
    EXPECT_TRUE(drw.settings.selectByLayer);
    EXPECT_EQ(drw.settings.gripFillColor, 0x123456u);
    EXPECT_EQ(drw.settings.linearPrecision, ZvDrwSettings{}.linearPrecision);
    EXPECT_TRUE(drw.modified);
    EXPECT_EQ(dbState().pickAdd, !pickAddBefore);
    // The 40 entered is beyond the limit and is held to the maximum, not refused.
    EXPECT_EQ(wndState().pickBoxSize, kDlgSelSizeMax);
    EXPECT_FALSE(window->SelectEnabled());
    dbState().pickAdd = pickAddBefore;
}

TEST(DlgMagnifierBoxes, SizesAreReadAsWholeNumbersAndANonNumberIsNamed)
{
    // Fractions are cut, not rounded: 99.7 gives 99. A number too large for 32 bits, such as 9e99,
    // keeps the old 100 without being named, while 1e9 still fits. The width 40 passes here,
    // because the lower limit is applied only when the size is taken over.
    const struct {
        std::u16string_view width, height;
        int32_t w, h;
        std::optional<std::u16string_view> named;
    } cases[] = {
        {u"120", u"80", 120, 80, std::nullopt},
        {u"40", u"600", 40, 600, std::nullopt},
        {u"99.7", u"50", 99, 50, std::nullopt},
        {u"abc", u"80", 100, 80, u"DG_MAG_W"},
        {u"120", u"", 120, 100, u"DG_MAG_H"},
        {u"9e99", u"1e9", 100, 1000000000, std::nullopt},
    };
    for (const auto& c : cases) {
        // Starts at 100 by 100, so a kept size shows as 100.
        DlgMagnifierData data{true, 100, 100, 0, 0};
        EXPECT_EQ(dlgMagnifierRead(data, c.width, c.height), c.named);
        EXPECT_EQ(data.width, c.w);
        EXPECT_EQ(data.height, c.h);
    }
}

TEST_F(AidDialogsFixture, AMagnifierWidthBelow50LeavesTheSizeWhileTheZoomAndSwitchesAreApplied)
{
    const int32_t width = window->magnifier.width;
    const int32_t height = window->magnifier.height;
    answers.ExpectDialog(kIdOk, [](void* data) {
        auto* copy = static_cast<DlgMagnifierData*>(data);
        // Only the width is too small, yet the valid height 200 is not taken either: the size is
        // applied as a pair or not at all.
        copy->width = 40;
        copy->height = 200;
        copy->zoomIndex = 3;
        copy->shown = true;
        copy->flags |= 1;
    });
    // Called directly rather than through a command number. It still returns true, since OK was
    // given and the remaining settings were applied.
    EXPECT_TRUE(dlgMagnifier(*window));
    EXPECT_EQ(window->magnifier.width, width);
    EXPECT_EQ(window->magnifier.height, height);
    EXPECT_EQ(window->magnifier.zoomIndex, 3);
    EXPECT_TRUE(window->magnifier.shown);
    EXPECT_EQ(window->magnifier.flags & 1, 1);
}

} // namespace
