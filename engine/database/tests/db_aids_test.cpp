// Drawing aids: the object-snap modes and their tests with a one-shot mode, the polar-tracking
// step, extra angles and angle list, the grid's checked setters and the limits rectangle, and the
// host events their changes raise.
#include "db_event_test_support.h"

#include "engine/database/db_aids.h"
#include "engine/database/db_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
// An arbitrary non-zero handle. It lets a test tell an event that carries the focus window from
// one of a record without an owner, which carries 0.
constexpr ApiHandle kFocus = 0x4711;

// The tracking angles live in a fixed array of which angleCount entries count; what lies behind
// them is left out of comparisons.
std::vector<double> AngleList(const ZvPtrack& t)
{
    return {t.angles.begin(), t.angles.begin() + t.angleCount};
}

// The same cut for the extra angles: extraCount entries, in the order the record keeps them.
std::vector<double> Extra(const ZvPtrack& t)
{
    return {t.extra.begin(), t.extra.begin() + t.extraCount};
}

// Gives 0, step, 2 * step and so on, count values in all. For 45 degrees and 8 that is 0 to 315
// degrees, the full turn left out. The vectors are compared with ==, so the tracked angles must be
// exactly these doubles.
std::vector<double> Multiples(double step, int count)
{
    std::vector<double> v;
    for (int i = 0; i < count; ++i)
        v.push_back(step * i);
    return v;
}

// Names a focus window and listens to the three event kinds of the aids before a test body runs,
// so that a test can count the reports from zero. Other kinds are not subscribed here.
class DbAids : public EventFixture {
protected:
    DbAids()
    {
        dbEventState().focusWindow = kFocus;
        Listen(kEventGrid);
        Listen(kEventOsnap);
        Listen(kEventPtrack);
    }
    ~DbAids() override
    {
        // The dialog copies belong to the process-wide state and outlive the fixture's drawing.
        // Two tests write to them, and without this reset their values would reach later tests.
        dbState().gridWork = ZvGrid{};
        dbState().osnapWork = ZvOsnap{};
    }

    // The first integer of each event seen, with its kind.
    static std::vector<std::pair<int32_t, int32_t>> Reports()
    {
        std::vector<std::pair<int32_t, int32_t>> r;
        // What the first integer says depends on the kind: the number of the changed property for
        // the grid, 1 or 0 for whether snapping or tracking is on for the other two.
        for (const SeenEvent& e : Seen())
            r.emplace_back(e.kind, e.payload.ints[0]);
        return r;
    }
};

TEST_F(DbAids, DrawingHoldsItsRecordsInTheirInitialStates)
{
    ZvDbDrawing fresh;
    // The owner is how a record's setter finds the drawing to name in its event and to mark as
    // modified, so it must point at the drawing that holds the record.
    EXPECT_EQ(fresh.grid.owner, &fresh);
    EXPECT_EQ(fresh.osnap.owner, &fresh);
    EXPECT_EQ(fresh.ptrack.owner, &fresh);
    EXPECT_EQ(fresh.limits.owner, &fresh);
    EXPECT_EQ(fresh.grid.stepX, 1.0);
    EXPECT_EQ(fresh.grid.boldY, 10);
    EXPECT_EQ(fresh.grid.color, 0x402020u);
    EXPECT_EQ(fresh.grid.color2, 0x402084u);
    EXPECT_FALSE(fresh.grid.shown || fresh.grid.snap || fresh.grid.dotted || fresh.grid.dotted2);
    EXPECT_EQ(fresh.osnap.modes, 0);
    EXPECT_FALSE(fresh.osnap.running);
    EXPECT_EQ(fresh.ptrack.step, kPi / 4);
    EXPECT_EQ(fresh.ptrack.distStep, 1.0);
    EXPECT_EQ(fresh.limits.rect, (std::array<double, 4>{0, 0, 100, 100}));
    EXPECT_EQ(fresh.limits.colorModel, 0x202020u);
    EXPECT_EQ(fresh.limits.colorPaper, 0xDCDCDCu);
    // A window's own record has no owner.
    EXPECT_EQ(ZvPtrack{}.owner, nullptr);
    EXPECT_EQ(ZvGrid{}.owner, nullptr);
    // A new drawing keeps its aids: setting up as new touches only the tables and settings.
    fresh.grid.shown = true;
    fresh.InitNew();
    EXPECT_TRUE(fresh.grid.shown);
    // Nothing was reported although shown changed, because the field was written directly; reports
    // come from the setters.
    EXPECT_TRUE(Seen().empty());
}

TEST_F(DbAids, EachModeSetterSwitchesItsBitAndReportsOnlyChanges)
{
    // Pairs each mode bit with its setter and its query as member pointers, so that one loop puts
    // all ten through the same steps.
    struct Mode {
        int32_t bit;
        void (ZvOsnap::*set)(bool);
        bool (ZvOsnap::*uses)() const;
    };
    const Mode modes[] = {
        {1, &ZvOsnap::SetNode, &ZvOsnap::UsesNode},
        {2, &ZvOsnap::SetEndpoint, &ZvOsnap::UsesEndpoint},
        {4, &ZvOsnap::SetMidpoint, &ZvOsnap::UsesMidpoint},
        {8, &ZvOsnap::SetCenter, &ZvOsnap::UsesCenter},
        {16, &ZvOsnap::SetNearest, &ZvOsnap::UsesNearest},
        {32, &ZvOsnap::SetIntersection, &ZvOsnap::UsesIntersection},
        {64, &ZvOsnap::SetPerpendicular, &ZvOsnap::UsesPerpendicular},
        {128, &ZvOsnap::SetTangent, &ZvOsnap::UsesTangent},
        {256, &ZvOsnap::SetQuadrant, &ZvOsnap::UsesQuadrant},
        {512, &ZvOsnap::SetInsert, &ZvOsnap::UsesInsert},
    };
    ZvOsnap& o = drw.osnap;
    // The queries answer false while running snap is off and no one-shot mode is set, so the check
    // of uses below needs this.
    o.running = true;
    o.modes = 0x400000; // a bit no setter touches
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.bit);
        // The log is emptied per mode, so the counts of 1 and 2 below belong to this mode alone.
        eventLog().seen.clear();
        (o.*m.set)(true);
        // The bit is added to the others, not put in their place: for the centre, 8, the modes
        // become 0x400008, and return to 0x400000 once it is switched off.
        EXPECT_EQ(o.modes, 0x400000 | m.bit);
        EXPECT_TRUE((o.*m.uses)());
        (o.*m.set)(true);
        // Two calls with true gave one event, since the second found the bit already set.
        ASSERT_EQ(Seen().size(), 1u);
        const ZvEventPayload& p = Seen()[0].payload;
        EXPECT_EQ(Seen()[0].kind, kEventOsnap);
        EXPECT_EQ(p.ints[0], 1);
        // The second integer carries the whole mode word after the change, not just the bit that
        // changed.
        EXPECT_EQ(p.ints[1], 0x400000 | m.bit);
        EXPECT_EQ(p.drawing, drw.Handle());
        EXPECT_EQ(p.window, kFocus);
        EXPECT_EQ(p.block, 0u);
        (o.*m.set)(false);
        (o.*m.set)(false);
        EXPECT_EQ(o.modes, 0x400000);
        EXPECT_FALSE((o.*m.uses)());
        // Of the two calls with false one reported, which makes two events with the one for
        // switching on.
        EXPECT_EQ(Seen().size(), 2u);
    }
}

TEST_F(DbAids, OneShotModeReplacesTheRunningModesForTheNextPick)
{
    ZvOsnap o;
    o.running = true;
    o.SetEndpoint(true);
    o.SetMidpoint(true);
    EXPECT_TRUE(o.UsesEndpoint());
    EXPECT_FALSE(o.UsesCenter());
    EXPECT_TRUE(o.IsActive());

    // The one-shot mode hides the stored modes without clearing them: the endpoint stops answering
    // although its bit is still set.
    o.oneShot = kOsnapCenter;
    EXPECT_FALSE(o.UsesEndpoint());
    EXPECT_TRUE(o.UsesCenter());
    EXPECT_TRUE(o.IsActive());
    // Also with running snap off.
    o.running = false;
    EXPECT_TRUE(o.UsesCenter());
    EXPECT_TRUE(o.IsActive());

    // Running snap is still off here, so with this one-shot neither the centre of the pick before
    // nor the stored endpoint may answer.
    o.oneShot = kOsnapNone;
    EXPECT_FALSE(o.IsActive());
    EXPECT_FALSE(o.UsesCenter());
    EXPECT_FALSE(o.UsesEndpoint());

    // With no one-shot the running modes decide, and they need both the switch and at least one
    // bit. All modes with the switch off is inactive, and so is the switch on with no modes.
    o.oneShot = 0;
    o.modes = kOsnapAll;
    EXPECT_FALSE(o.IsActive());
    EXPECT_FALSE(o.UsesNode());
    o.running = true;
    o.modes = 0;
    EXPECT_FALSE(o.IsActive());
}

TEST_F(DbAids, ReportsOfARecordWithoutOwnerNameNoDrawingOrWindow)
{
    // Running snap is off in a new record, which is why its report starts with 0 below although a
    // mode was switched on.
    ZvOsnap own;
    own.SetQuadrant(true);
    ZvGrid grid;
    grid.SetBaseX(3.0);
    ZvPtrack track;
    track.SetOn(true);
    ASSERT_EQ(Seen().size(), 3u);
    for (const SeenEvent& e : Seen()) {
        EXPECT_EQ(e.payload.drawing, 0u);
        EXPECT_EQ(e.payload.window, 0u);
    }
    EXPECT_EQ(Reports(), (std::vector<std::pair<int32_t, int32_t>>{
                             {kEventOsnap, 0}, {kEventGrid, kWndPropGridX0}, {kEventPtrack, 1}}));
    // Switched off, nothing is delivered and the return code stays cleared.
    eventLog().seen.clear();
    // A code of 5 is passed first, so that the 0 expected below can tell a cleared code from one
    // left standing.
    dbEventReturnCode(5);
    dbEventsEnable(false);
    drw.grid.SetStepX(2.0);
    // This call asks for a report without any change and must stay silent too while events are
    // off.
    drw.osnap.FireChanged();
    drw.ptrack.SetOn(true);
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(dbEventState().returnCode, 0);
    // Switching events off silences the reports but not the setters: the values are stored all the
    // same.
    EXPECT_EQ(drw.grid.stepX, 2.0);
    EXPECT_TRUE(drw.ptrack.on);
}

TEST_F(DbAids, OsnapTakesTheDialogCopyAndReportsEvenWithoutChange)
{
    ZvOsnap& work = dbState().osnapWork;
    work.modes = kOsnapEndpoint | kOsnapInter;
    work.oneShot = kOsnapNearest;
    work.running = true;
    work.referenceGiven = true;
    work.reference = {4.0, 5.0};
    // These two integers differ from the drawing's zeros, so the check below shows that
    // LoadDefaults leaves them out of the copy.
    work.snapInts = {7, 8};
    drw.osnap.LoadDefaults();
    EXPECT_EQ(drw.osnap.modes, kOsnapEndpoint | kOsnapInter);
    EXPECT_EQ(drw.osnap.oneShot, kOsnapNearest);
    EXPECT_TRUE(drw.osnap.running);
    EXPECT_TRUE(drw.osnap.referenceGiven);
    EXPECT_EQ(drw.osnap.reference, (CGePoint{4.0, 5.0}));
    EXPECT_EQ(drw.osnap.snapInts, (std::array<int32_t, 2>{}));
    // The owner is not copied either. Taking it from the dialog's record would cut the drawing's
    // record off from its drawing.
    EXPECT_EQ(drw.osnap.owner, &drw);
    // A second load of equal values still reports, unlike the mode setters and unlike the grid's
    // LoadDefaults.
    drw.osnap.LoadDefaults();
    EXPECT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[1].payload.ints[1], kOsnapEndpoint | kOsnapInter);
}

TEST_F(DbAids, InitGivesTheEightMultiplesOfFortyFiveDegrees)
{
    ZvPtrack t;
    // Every switch is moved off its initial value first, so that Init has something to undo.
    t.on = t.extraOn = t.relative = t.distOn = true;
    t.step = 0.5;
    t.distStep = 4.0;
    ASSERT_TRUE(t.AddAngle(0.3));
    // Setting a line and then clearing it turns it into the held previous line, so Init must drop
    // that one as well.
    t.SetTrackLine({1, 2}, {3, 4});
    t.SetTrackLine();
    t.Init();
    EXPECT_FALSE(t.on || t.extraOn || t.relative || t.distOn || t.lineShown || t.previousHeld);
    EXPECT_EQ(t.extraCount, 0);
    EXPECT_EQ(t.distStep, 1.0);
    // The step of 0.5 written above would have given 13 angles, 0 to 6.0; the list shows that Init
    // builds from 45 degrees again.
    EXPECT_EQ(AngleList(t), Multiples(kPi / 4, 8));
    // Init switched tracking off without a report, where SetOn(false) on a record that is on
    // raises one.
    EXPECT_TRUE(Seen().empty());
}

TEST_F(DbAids, StepIsTakenOnlyBetweenFiveAndNinetyDegrees)
{
    // The multiples column is read for taken steps only; the zeros of the refused ones are not
    // compared. Both limit constants are themselves refused, so the range is open. It reaches
    // slightly past five degrees: 5 degrees less 0.0009 radians is taken and gives 73 angles, as
    // the turn holds about 72.75 such steps.
    const struct {
        double angle;
        bool taken;
        int32_t multiples;
    } cases[] = {
        {5 * kDegree, true, 72},       {90 * kDegree, true, 4},     {4.9 * kDegree, false, 0},
        {90.1 * kDegree, false, 0},    {kPtrackStepLow, false, 0},  {kPtrackStepHigh, false, 0},
        {5 * kDegree - 0.0009, true, 73}, {30 * kDegree, true, 12},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        ZvPtrack t;
        EXPECT_EQ(t.SetStep(c.angle), c.taken);
        // A refused step leaves the initial 45 degrees in place. That covers the undefined number,
        // which would otherwise reach the building of the list.
        EXPECT_EQ(t.step, c.taken ? c.angle : kPi / 4);
        // The list follows only when it is rebuilt.
        EXPECT_EQ(t.angleCount, 8);
        t.BuildAngleList();
        if (c.taken) {
            // 72 steps of 5 degrees may fall a hair below a full turn: the accumulated sum decides.
            EXPECT_GE(t.angleCount, c.multiples);
            EXPECT_LE(t.angleCount, c.multiples + 1);
            EXPECT_EQ(t.angles[1], c.angle);
        }
    }
}

TEST_F(DbAids, ExtraAnglesJoinTheListUnlessTheyAreMultiples)
{
    ZvPtrack t;
    int32_t reason = -1;
    // A right angle is already a multiple of 45 degrees and is still accepted as an extra angle;
    // the doubling is dealt with when the list is built. The reason is written on refusal only, so
    // it keeps its -1.
    ASSERT_TRUE(t.AddAngle(kPi / 2, &reason));
    EXPECT_EQ(reason, -1);
    ASSERT_TRUE(t.AddAngle(0.3));
    // The later 0.3 comes first: extra angles are kept in rising order, not in the order they were
    // added.
    EXPECT_EQ(Extra(t), (std::vector<double>{0.3, kPi / 2}));
    // While the extra angles are switched off, adding to them does not lengthen the tracking list.
    EXPECT_EQ(t.angleCount, 8);
    t.extraOn = true;
    t.BuildAngleList();
    std::vector<double> expected = Multiples(kPi / 4, 8);
    // 0.3 falls between 0 and 0.785. The extra right angle equals the third multiple and adds no
    // entry, so the list has 9 angles, not 10.
    expected.insert(expected.begin() + 1, 0.3);
    EXPECT_EQ(AngleList(t), expected);
    // An added angle rebuilds the list at once.
    ASSERT_TRUE(t.AddAngle(6.2));
    // 6.2 lies above the last multiple, about 5.498, and so goes to the end as the tenth angle.
    expected.push_back(6.2);
    EXPECT_EQ(AngleList(t), expected);

    EXPECT_FALSE(t.AddAngle(0.3, &reason));
    EXPECT_EQ(reason, kPtrackAngleExists);
    EXPECT_FALSE(t.AddAngle(0.3));
    EXPECT_EQ(t.extraCount, 3);

    // The index counts from 0, so with three extra angles 3 is the first one outside. A refused
    // index removes nothing.
    EXPECT_FALSE(t.RemoveAngle(3));
    EXPECT_FALSE(t.RemoveAngle(-1));
    // Index 0 means the smallest angle, 0.3, not the first one added, which was the right angle.
    ASSERT_TRUE(t.RemoveAngle(0));
    EXPECT_EQ(Extra(t), (std::vector<double>{kPi / 2, 6.2}));
    // Removing leaves the list until it is rebuilt.
    EXPECT_EQ(t.angleCount, 10);
    t.BuildAngleList();
    // Eight multiples and 6.2; the right angle is still an extra one and still merges with its
    // multiple.
    EXPECT_EQ(t.angleCount, 9);
    t.extraOn = false;
    t.BuildAngleList();
    EXPECT_EQ(AngleList(t), Multiples(kPi / 4, 8));
}

TEST_F(DbAids, FiftyExtraAnglesAtMostAndAHundredTrackingAngles)
{
    ZvPtrack t;
    t.extraOn = true;
    // The finest of the usual steps fills at least 72 of the hundred places, so fifty extra angles
    // cannot all fit.
    ASSERT_TRUE(t.SetStep(5 * kDegree));
    // Added in falling order, they are kept sorted.
    for (int i = 49; i >= 0; --i)
        ASSERT_TRUE(t.AddAngle(0.01 + 0.05 * i)) << i;
    int32_t reason = 0;
    // The extra angles run from 0.01 to 2.46, so 6.0 is no duplicate and is refused for want of
    // room alone.
    EXPECT_FALSE(t.AddAngle(6.0, &reason));
    EXPECT_EQ(reason, kPtrackAnglesFull);
    // The limit is tested before the duplicate.
    EXPECT_FALSE(t.AddAngle(0.01, &reason));
    EXPECT_EQ(reason, kPtrackAnglesFull);
    // The whole array can be tested here because the fifty angles fill it; in a partly filled one
    // the unused tail would have to be left out.
    EXPECT_TRUE(std::is_sorted(t.extra.begin(), t.extra.end()));
    EXPECT_EQ(t.extra[0], 0.01);

    t.extraOn = false;
    t.BuildAngleList();
    std::vector<double> expected = AngleList(t);
    const int32_t multiples = t.angleCount;
    EXPECT_GE(multiples, 72);
    // The extra angles fill the rest in their order; the others are left out.
    t.extraOn = true;
    t.BuildAngleList();
    EXPECT_EQ(t.angleCount, kPtrackAnglesMax);
    // The multiples take their places first. With 72 of them 28 are left, which go to the smallest
    // extra angles, 0.01 to 1.36.
    expected.insert(expected.end(), t.extra.begin(), t.extra.begin() + (kPtrackAnglesMax - multiples));
    // The list is sorted as a whole after filling, so the extra angles stand among the multiples
    // and not behind them.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(AngleList(t), expected);

    // A step stored around the check still gives at most a hundred angles.
    t.step = 0.0;
    // Multiples of a zero step do not get nearer to the full turn, so the limit on the count is
    // what ends the building.
    t.BuildAngleList();
    EXPECT_EQ(t.angleCount, kPtrackAnglesMax);
}

TEST_F(DbAids, TrackingSwitchDistanceStepAndLines)
{
    ZvPtrack& t = drw.ptrack;
    // Tracking is off in a new drawing, so this changes nothing and reports nothing.
    t.SetOn(false);
    EXPECT_TRUE(Seen().empty());
    t.SetOn(true);
    t.SetOn(true);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventPtrack);
    EXPECT_EQ(Seen()[0].payload.ints[0], 1);
    EXPECT_EQ(Seen()[0].payload.drawing, drw.Handle());
    EXPECT_EQ(Seen()[0].payload.window, kFocus);

    CGePoint a, b;
    EXPECT_FALSE(t.GetTrackLine(a, b));
    t.SetTrackLine({1, 2}, {3, 4});
    EXPECT_TRUE(t.GetTrackLine(a, b));
    EXPECT_EQ(a, (CGePoint{1, 2}));
    EXPECT_EQ(b, (CGePoint{3, 4}));
    t.SetTrackLine();
    EXPECT_FALSE(t.GetTrackLine(a, b));
    // The points are written even when the answer is false: a caller gets zeros and not the line
    // of the call before.
    EXPECT_EQ(a, (CGePoint{}));
    // Clearing the shown line keeps it as the previous one, with its end point, until tracking is
    // switched off or the record is set up anew.
    EXPECT_TRUE(t.previousHeld);
    EXPECT_EQ(t.previousEnd, (CGePoint{3, 4}));
    // Switching off drops the held line, also when the switch was off already.
    t.SetOn(false);
    EXPECT_FALSE(t.previousHeld);
    // One report for switching on and one for switching off; setting and clearing lines raised
    // none.
    EXPECT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[1].payload.ints[0], 0);
    t.SetTrackLine({1, 2}, {3, 4});
    t.SetTrackLine();
    t.SetOn(false);
    EXPECT_FALSE(t.previousHeld);
    EXPECT_EQ(Seen().size(), 2u);

    t.distOn = true;
    // A positive step is stored and leaves the distance switch as it was.
    t.SetDistStep(2.5);
    EXPECT_EQ(t.distStep, 2.5);
    EXPECT_TRUE(t.distOn);
    // A negative or undefined step is refused whole, so both the old step and the switch stay.
    t.SetDistStep(-1.0);
    t.SetDistStep(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(t.distStep, 2.5);
    EXPECT_TRUE(t.distOn);
    // Zero is a valid value with a meaning of its own: it is stored and switches distance tracking
    // off.
    t.SetDistStep(0.0);
    EXPECT_EQ(t.distStep, 0.0);
    EXPECT_FALSE(t.distOn);
}

TEST_F(DbAids, GridSettersCheckTheirValuesAndReportChanges)
{
    ZvGrid& g = drw.grid;
    EXPECT_FALSE(g.SetStepX(0.0));
    EXPECT_FALSE(g.SetStepX(-2.0));
    EXPECT_FALSE(g.SetStepX(1.0)); // unchanged
    // Each setter answers whether it stored the value.
    EXPECT_FALSE(g.SetStepY(0.0));
    EXPECT_FALSE(g.SetStepY(-2.0));
    EXPECT_FALSE(g.SetStepY(1.0)); // unchanged
    EXPECT_EQ(g.stepX, 1.0);
    EXPECT_EQ(g.stepY, 1.0);
    // 4 and 101 lie just outside the range of 5 to 100. 10 lies inside it but is the current
    // value, and the setter answers false for that too.
    for (const int32_t n : {4, 101, -5, 10}) {
        EXPECT_FALSE(g.SetBoldX(n)) << n;
        EXPECT_FALSE(g.SetBoldY(n)) << n;
    }
    EXPECT_EQ(g.boldX, 10);
    EXPECT_EQ(g.boldY, 10);
    g.SetBaseX(0.0);
    g.SetShown(false);
    g.SetColor(kGridColorDefault);
    EXPECT_TRUE(Seen().empty());

    EXPECT_TRUE(g.SetStepX(2.5));
    EXPECT_TRUE(g.SetStepY(0.5));
    // 5 and 100 are the ends of the range, and both are taken.
    EXPECT_TRUE(g.SetBoldX(5));
    EXPECT_TRUE(g.SetBoldY(100));
    g.SetBaseX(-1.0);
    g.SetBaseY(7.0);
    g.SetSnap(true);
    g.SetShown(true);
    g.SetColor(0x123456);
    g.SetDotted(true);
    g.SetColor2(0x654321);
    g.SetDotted2(true);
    EXPECT_EQ(g.stepX, 2.5);
    EXPECT_EQ(g.stepY, 0.5);
    EXPECT_EQ(g.boldX, 5);
    EXPECT_EQ(g.boldY, 100);
    EXPECT_EQ(g.baseX, -1.0);
    EXPECT_EQ(g.baseY, 7.0);
    // One report per call, in the order of the calls. The numbers jump because the steps and bold
    // counts were set before the base point and the switches.
    EXPECT_EQ(Reports(), (std::vector<std::pair<int32_t, int32_t>>{{kEventGrid, 372},
                                                                   {kEventGrid, 373},
                                                                   {kEventGrid, 376},
                                                                   {kEventGrid, 377},
                                                                   {kEventGrid, 374},
                                                                   {kEventGrid, 375},
                                                                   {kEventGrid, 370},
                                                                   {kEventGrid, 371},
                                                                   {kEventGrid, 378},
                                                                   {kEventGrid, 379},
                                                                   {kEventGrid, 380},
                                                                   {kEventGrid, 381}}));
    EXPECT_EQ(Seen()[0].payload.drawing, drw.Handle());
    EXPECT_EQ(Seen()[0].payload.window, kFocus);
}

TEST_F(DbAids, GridTakesTheDialogCopyFieldByFieldInItsOrder)
{
    ZvGrid& work = dbState().gridWork;
    work.shown = true;
    work.baseY = 3.0;
    work.stepX = 0.0; // refused
    work.stepY = 4.0;
    work.boldX = 200; // refused
    work.boldY = 20;
    work.color = 0xFF;
    work.dotted2 = true;
    // A copy of the whole record would bring this null along; the check of the owner below guards
    // against that.
    work.owner = nullptr;
    drw.grid.LoadDefaults();
    const ZvGrid& g = drw.grid;
    EXPECT_TRUE(g.shown);
    EXPECT_EQ(g.baseY, 3.0);
    EXPECT_EQ(g.stepX, 1.0);
    EXPECT_EQ(g.stepY, 4.0);
    EXPECT_EQ(g.boldX, 10);
    EXPECT_EQ(g.boldY, 20);
    EXPECT_EQ(g.color, 0xFFu);
    EXPECT_TRUE(g.dotted2);
    EXPECT_EQ(g.owner, &drw);
    // The reports follow the copying order, base before step before bold count, whatever order the
    // dialog's fields were written in. The two refused values and the fields that were equal are
    // missing.
    EXPECT_EQ(Reports(), (std::vector<std::pair<int32_t, int32_t>>{
                             {kEventGrid, 371}, {kEventGrid, 375}, {kEventGrid, 373}, {kEventGrid, 377},
                             {kEventGrid, 378}, {kEventGrid, 381}}));
    eventLog().seen.clear();
    // The fields taken before are now equal, and the step of 0 and the bold count of 200 are
    // refused again, so the second load is silent.
    drw.grid.LoadDefaults();
    EXPECT_TRUE(Seen().empty());
}

TEST_F(DbAids, LimitSidesKeepTheRectangleTheRightWayRound)
{
    using Rect = std::array<double, 4>;
    ZvLimits l;
    // 150 lies beyond the right side at 100, so the right side moves along and the width is kept:
    // 150 + 100 = 250.
    l.SetLeft(150.0);
    EXPECT_EQ(l.rect, (Rect{150, 0, 250, 100}));
    // 20 is below the right side, so the left side moves alone and the width grows to 230.
    l.SetLeft(20.0);
    EXPECT_EQ(l.rect, (Rect{20, 0, 250, 100}));
    // Meeting the top exactly counts as crossing it, as the height would be zero: the top moves to
    // 100 + 100 = 200.
    l.SetBottom(100.0);
    EXPECT_EQ(l.rect, (Rect{20, 100, 250, 200}));
    // The right and top sides do not push their opposites. A value at or below the left or bottom
    // side is refused, and the rectangle stays.
    EXPECT_FALSE(l.SetRight(-10.0));
    EXPECT_FALSE(l.SetRight(20.0));
    EXPECT_FALSE(l.SetTop(100.0));
    EXPECT_TRUE(l.SetRight(30.0));
    EXPECT_TRUE(l.SetTop(101.0));
    EXPECT_EQ(l.rect, (Rect{20, 100, 30, 101}));
    EXPECT_FALSE(l.SetWidth(0.0));
    EXPECT_FALSE(l.SetHeight(-1.0));
    // Width and height are measured from the left and bottom sides, which stay: 20 + 5 = 25 and
    // 100 + 7 = 107.
    EXPECT_TRUE(l.SetWidth(5.0));
    EXPECT_TRUE(l.SetHeight(7.0));
    EXPECT_EQ(l.rect, (Rect{20, 100, 25, 107}));

    // Values that would leave the sides equal or undefined are refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    l.SetLeft(nan);
    l.SetBottom(nan);
    EXPECT_FALSE(l.SetRight(nan));
    EXPECT_FALSE(l.SetTop(nan));
    EXPECT_FALSE(l.SetWidth(nan));
    // A width of 5 is lost beside 1e20, and the smallest height beside 100.
    l.SetLeft(1e20);
    EXPECT_FALSE(l.SetHeight(std::numeric_limits<double>::denorm_min()));
    // The sides are as they were before the undefined and the extreme values. For SetLeft and
    // SetBottom this is the check that they refused, as no answer of theirs is tested.
    EXPECT_EQ(l.rect, (Rect{20, 100, 25, 107}));
    EXPECT_FALSE(l.on);
    EXPECT_TRUE(Seen().empty());
}

} // namespace

TEST_F(DbAids, StepsThatDivideTheTurnGiveEachMultipleOnce)
{
    for (const double degrees : {5.0, 6.0, 10.0, 12.0, 15.0, 20.0, 30.0, 40.0, 45.0, 60.0, 72.0, 90.0}) {
        ZvPtrack t;
        ASSERT_TRUE(t.SetStep(degrees * kDegree)) << degrees;
        t.BuildAngleList();
        const std::vector<double> list = AngleList(t);
        // 360 / 5 gives 72 angles and 360 / 90 gives 4: zero is counted and the full turn is not.
        ASSERT_EQ(list.size(), static_cast<size_t>(std::lround(360.0 / degrees))) << degrees;
        EXPECT_EQ(list.front(), 0.0);
        // Rounding may leave a sum of steps a hair below the full turn, which would list direction
        // 0 twice. A last angle at least half a step below the turn rules that out.
        EXPECT_LT(list.back(), 2.0 * kPi - degrees * kDegree / 2.0) << degrees;
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    }
    // A step that does not divide the turn keeps its last multiple below the turn.
    ZvPtrack t;
    ASSERT_TRUE(t.SetStep(7.0 * kDegree));
    t.BuildAngleList();
    // 51 * 7 = 357 is the last multiple below 360, and with zero that makes 52 angles.
    EXPECT_EQ(t.angleCount, 52); // 0 to 357 degrees
}

TEST_F(DbAids, ChangingTheDrawingsOwnRecordsMarksItModified)
{
    // The lambdas capture nothing and so convert to plain function pointers; the text names the
    // change that failed.
    struct Change {
        const char* what;
        void (*apply)(ZvDbDrawing&);
    };
    const Change changes[] = {
        {"grid step", [](ZvDbDrawing& d) { d.grid.SetStepX(2.0); }},
        {"grid bold", [](ZvDbDrawing& d) { d.grid.SetBoldY(20); }},
        {"grid shown", [](ZvDbDrawing& d) { d.grid.SetShown(true); }},
        {"grid colour", [](ZvDbDrawing& d) { d.grid.SetColor2(1); }},
        {"osnap mode", [](ZvDbDrawing& d) { d.osnap.SetCenter(true); }},
        {"ptrack on", [](ZvDbDrawing& d) { d.ptrack.SetOn(true); }},
        {"ptrack step", [](ZvDbDrawing& d) { d.ptrack.SetStep(30.0 * kDegree); }},
        {"ptrack distance step", [](ZvDbDrawing& d) { d.ptrack.SetDistStep(2.5); }},
        {"ptrack extra angle", [](ZvDbDrawing& d) { d.ptrack.AddAngle(0.3); }},
        {"limits right", [](ZvDbDrawing& d) { d.limits.SetRight(500.0); }},
        {"limits left", [](ZvDbDrawing& d) { d.limits.SetLeft(-5.0); }},
        {"limits width", [](ZvDbDrawing& d) { d.limits.SetWidth(7.0); }},
        {"limits rectangle", [](ZvDbDrawing& d) { d.limits.SetRect({1.0, 2.0, 3.0, 4.0}); }},
    };
    for (const Change& c : changes) {
        ZvDbDrawing d;
        // The flag is cleared by hand, so that what is tested is the one change and not the state
        // the constructor leaves. A new drawing per change keeps an earlier one from hiding a
        // setter that does not mark.
        d.modified = false;
        c.apply(d);
        EXPECT_TRUE(d.modified) << c.what;
    }
    // Refused or unchanged values leave it alone, and a window's own records have no drawing.
    const Change kept[] = {
        {"grid step 0", [](ZvDbDrawing& d) { d.grid.SetStepX(0.0); }},
        {"same grid step", [](ZvDbDrawing& d) { d.grid.SetStepY(d.grid.stepY); }},
        {"bold 4", [](ZvDbDrawing& d) { d.grid.SetBoldX(4); }},
        {"ptrack step 4 degrees", [](ZvDbDrawing& d) { d.ptrack.SetStep(4.0 * kDegree); }},
        {"same ptrack step", [](ZvDbDrawing& d) { d.ptrack.SetStep(d.ptrack.step); }},
        {"limits right below left", [](ZvDbDrawing& d) { d.limits.SetRight(-10.0); }},
        {"limits width 0", [](ZvDbDrawing& d) { d.limits.SetWidth(0.0); }},
        {"osnap mode already off", [](ZvDbDrawing& d) { d.osnap.SetCenter(false); }},
    };
    for (const Change& c : kept) {
        // A new drawing here too: the unchanged cases rely on the initial values, such as the
        // centre mode being off.
        ZvDbDrawing d;
        d.modified = false;
        c.apply(d);
        EXPECT_FALSE(d.modified) << c.what;
    }
    ZvGrid windowGrid;
    // Without an owner there is no drawing to mark, and the value must still be stored and
    // answered with true.
    EXPECT_TRUE(windowGrid.SetStepX(3.0));
}
