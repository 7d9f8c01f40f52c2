// Road plans: the corner of the worked example, left and right turns, curves that do not fit,
// moves rolled back, deletions, stations near a curve's ends, the vertex properties, reports and
// undo of every edit, snapshots taken before the vertices changed, and the record.
#include "engine/entities/tests/ent_test_support.h"
#include "engine/annotations/tests/ann_test_support.h"

#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/database/db_file.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_prop_desc.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Builds small road plans in a scratch drawing, edits them and checks the geometry, the reports
// and the undo history that result. Most tests start from a plan that is already laid out and has
// its reports forgotten, so whatever is seen afterwards comes from the edit under test. The corner
// with radius 100 recurs because its values can be worked out by hand. Edits that must be undone
// run inside one undo group, and drawn output is collected through a list that the test itself
// holds.
class RPlanTest : public EntDrawingTest {
protected:
    RPlanTest() { annRegisterClasses(); }

    // A plan of the points, laid out, unreported.
    ZvDbRPlan* Plan(std::initializer_list<CGePoint> points)
    {
        // The check below is EXPECT and not ASSERT because a fatal assertion returns without a
        // value, which does not compile in a function that returns a pointer.
        ZvDbRPlan* plan = annNewRPlan(*model);
        EXPECT_NE(plan, nullptr);
        for (const CGePoint& p : points)
            plan->AddVertex(p, 0, 0, 0);
        // Lengths and stations come from the layout, so it has to run after the last vertex is
        // added and before a test reads them.
        plan->Update();
        Forget();
        return plan;
    }

    // The worked example's corner: (0, 0), (100, 0), (200, 100) with R 100.
    ZvDbRPlan* Corner(double r = 100, double l1 = 0, double l2 = 0, double side = 1)
    {
        // A side of -1 puts the last vertex at (200, -100), which mirrors the corner in the x axis
        // and makes the left turn a right one.
        ZvDbRPlan* plan = Plan({{0, 0}, {100, 0}, {200, 100 * side}});
        EXPECT_TRUE(plan->SetCurve(plan->GetVertexAt(1), r, l1, l2));
        // Setting the curve is itself an edit with its own report, so the reports are forgotten a
        // second time after those of the bare plan.
        Forget();
        return plan;
    }

    // Runs an edit inside one undo group.
    template <class F>
    auto Step(F&& edit)
    {
        // The result is held in a variable so that the group is closed before returning. The edit
        // must therefore return a value: a lambda returning void does not compile here, which is
        // why the clear case further down returns true.
        drw.UndoManager().BeginGroup();
        auto result = edit();
        drw.UndoManager().EndGroup();
        return result;
    }

    // Regenerates the plan into the caller's list and returns its nodes in drawing order. The
    // pointers are the list's own nodes, so the list has to outlive the vector. The cast holds
    // only while everything a plan draws is a CItemPline.
    static std::vector<CItemPline*> Items(ZvDbRPlan& plan, CYqList& list)
    {
        plan.Regen(list, nullptr, {});
        std::vector<CItemPline*> out;
        for (CYqObject* o = list.First(); o; o = o->Next())
            out.push_back(static_cast<CItemPline*>(o));
        return out;
    }
};

TEST_F(RPlanTest, TheWorkedCornerHasItsTangentsLengthAndStations)
{
    ZvDbRPlan* plan = Corner();
    const ZvRPlanRec* v = plan->GetVertexAt(1);
    // The turn is 45 degrees, so the tangent is 100 * tan(22.5 degrees) = 41.42 and the curve is
    // 100 * pi / 4 = 78.54 long. The curve then runs from station 58.58 to 137.12.
    const double t = 100 * std::tan(std::numbers::pi / 8);
    EXPECT_NEAR(v->deflection, std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(v->T1(), t, 1e-9);
    EXPECT_NEAR(v->T2(), t, 1e-9);
    EXPECT_NEAR(v->curve.totalLength, 25 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(v->startStation, 100 - t, 1e-9);
    EXPECT_NEAR(v->endStation, 100 - t + 25 * std::numbers::pi, 1e-9);
    // Both tangents are cut off the straights and the curve put in their place: 100 + 141.42 -
    // 82.84 + 78.54 = 237.12.
    EXPECT_NEAR(plan->Length(), 100 + std::hypot(100, 100) - 2 * t + 25 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(plan->GetVertexAt(2)->startStation, plan->Length(), 1e-9);
    EXPECT_TRUE(plan->IsValid());
    EXPECT_EQ(plan->GetTypeName(), u"Road Plan");
}

// Left and right turns: the element kind inside the curve, the side of the markers and the curve
// points' mirror images.
TEST_F(RPlanTest, LeftAndRightTurnsMirrorEachOther)
{
    struct Case {
        double side;
        // The element kind expected inside the curve: 1 for a left turn, -1 for a right one.
        // Straights answer 0.
        int32_t kind;
    };
    for (const Case c : {Case{1, 1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.side);
        ZvDbRPlan* plan = Corner(100, 20, 30, c.side);
        const ZvRPlanRec* v = plan->GetVertexAt(1);
        EXPECT_EQ(v->curve.left, c.side > 0 ? 1 : 0);
        CGePoint p;
        double direction = 0;
        // 7 is none of the kinds checked here, so a call that leaves the kind unwritten fails the
        // test.
        int32_t kind = 7;
        // The first transition is 20 long, so 40 past the start is 20 into the arc, clear of both
        // transitions.
        ASSERT_TRUE(plan->GetPointAt(v->startStation + 40, p, direction, kind));
        EXPECT_EQ(kind, c.kind);
        EXPECT_GT(p.y * c.side, 0.0) << "the curve bends towards the turn";
        ASSERT_TRUE(plan->GetPointAt(v->startStation - 10, p, direction, kind));
        EXPECT_EQ(kind, 0);
        // Ten before the curve's start is still on the first straight, which runs along the x
        // axis; hence y is 0 and x is the vertex less the tangent and the ten.
        EXPECT_TRUE(annNear(p, {v->point.x - v->T1() - 10, 0}, 1e-9));

        // Every marker lies on the inside of the turn, or within a fifth of its size outside.
        CYqList list;
        const std::vector<CItemPline*> items = Items(*plan, list);
        ASSERT_GT(items.size(), 1u);
        // Item 0 is the centre line, so the markers start at 1. Multiplying y by the side folds
        // the right turn onto the left one, and one bound serves both: with a size of 15, a marker
        // may reach 3 outside.
        for (size_t i = 1; i < items.size(); ++i)
            for (const CGeVertex* q = items[i]->FirstVertex(); q; q = q->NextVertex())
                EXPECT_GT(q->point.y * c.side, -15.0 / 5 - 1e-9) << i;
        // A tick at the curve's start reaches 15 into the turn.
        bool reaches = false;
        // The first straight lies on the x axis, so a tick square to it at the curve's start ends
        // at y = 15 on the side of the turn.
        for (size_t i = 1; i < items.size(); ++i)
            for (const CGeVertex* q = items[i]->FirstVertex(); q; q = q->NextVertex())
                reaches = reaches || annNear(q->point, {v->point.x - v->T1(), 15 * c.side}, 1e-9);
        EXPECT_TRUE(reaches);
    }
}

// What a plan draws: nothing for one vertex; the centre line through every vertex without a
// curve; the markers only when shown.
TEST_F(RPlanTest, RegenerationDrawsTheCentreLineAndTheMarkersAsAsked)
{
    struct Case {
        std::vector<CGePoint> points;
        double r;
        bool markers;
        size_t items;
    };
    const std::vector<Case> cases{
        {{{5, 5}}, 0, true, 0},
        {{{0, 0}, {100, 0}, {200, 100}}, 0, true, 1},
        {{{0, 0}, {100, 0}, {200, 100}}, 100, false, 1},
        // Start and end ticks of two lines each, no arc markers without transitions.
        {{{0, 0}, {100, 0}, {200, 100}}, 100, true, 5},
    };
    for (const Case& c : cases) {
        // Built by hand because Plan takes an initializer list, which cannot be made from the
        // vector held in the case.
        ZvDbRPlan* plan = annNewRPlan(*model);
        for (const CGePoint& p : c.points)
            plan->AddVertex(p, 0, 0, 0);
        plan->Update();
        if (c.r > 0) {
            ASSERT_TRUE(plan->SetCurve(plan->GetVertexAt(1), c.r, 0, 0));
        }
        plan->SetShowMarkers(c.markers);
        CYqList list;
        const std::vector<CItemPline*> items = Items(*plan, list);
        EXPECT_EQ(items.size(), c.items) << c.points.size() << " " << c.r << " " << c.markers;
        if (c.points.size() == 1) {
            EXPECT_EQ(plan->Length(), 0.0);
        }
        // The centre line comes first and keeps the plan's end points whether or not there is a
        // curve between them; a curve only replaces the corner.
        if (!items.empty()) {
            EXPECT_TRUE(annNear(items[0]->FirstVertex()->point, c.points.front()));
            EXPECT_TRUE(annNear(static_cast<CGeVertex*>(items[0]->LastVertex())->point, c.points.back()));
        }
    }
    // With transitions the arc's two ends are marked too: a line of half the size each.
    ZvDbRPlan* plan = Corner(100, 20, 30);
    CYqList list;
    // One centre line, two ticks of two lines each, and one line at each end of the arc: 1 + 4 + 2
    // = 7.
    EXPECT_EQ(Items(*plan, list).size(), 7u);
}

TEST_F(RPlanTest, CurvesThatDoNotFitAreRefusedAndChangeNothing)
{
    ZvDbRPlan* plan = Plan({{-200, 0}, {100, 0}, {200, 100}, {300, 100}});
    ZvRPlanRec* second = plan->GetVertexAt(1);
    ZvRPlanRec* third = plan->GetVertexAt(2);
    // This curve takes a tangent of 50 * tan(22.5 degrees) = 20.71 from the 141.42 long straight
    // it shares with the second vertex, leaving 120.71 for the curve tried there.
    ASSERT_TRUE(plan->SetCurve(third, 50, 0, 0));
    ZvRPlanRec* stranger = annNewRPlan(*model)->AddVertex({0, 0}, 0, 0, 0);
    Forget();
    const std::u16string before = plan->VertexText();
    struct Case {
        const char* name;
        ZvRPlanRec* vertex;
        double r, l1, l2;
    };
    // The end vertices have no turn to round. For the second vertex, radius 1000 needs a tangent
    // of 414.2 on a straight of 300, and radius 400 needs 165.7 where 120.71 is left. Transitions
    // of 80 at radius 100 turn 80 / 200 = 0.4 each, together 0.8, more than the turn of 0.785.
    const std::vector<Case> cases{
        {"first vertex", plan->GetVertexAt(0), 10, 0, 0},
        {"last vertex", plan->GetVertexAt(3), 10, 0, 0},
        {"tangent reaches the previous vertex", second, 1000, 0, 0},
        {"tangent reaches the next curve", second, 400, 0, 0},
        {"transitions longer than the turn", second, 100, 80, 80},
        {"negative radius", second, -10, 0, 0},
        {"length not a number", second, 10, NAN, 0},
        {"another plan's vertex", stranger, 10, 0, 0},
    };
    for (const Case& c : cases) {
        // The vertex text is compared after each refusal, so a curve that was written first and
        // refused later would show even though the call returned false.
        EXPECT_FALSE(plan->SetCurve(c.vertex, c.r, c.l1, c.l2)) << c.name;
        EXPECT_EQ(plan->VertexText(), before) << c.name;
    }
    EXPECT_TRUE(Seen().empty());
    // The curve on the third vertex was an edit too; the flag can be clear here only because
    // Forget ran after it.
    EXPECT_FALSE(drw.modified);
    // Radius 20 needs a tangent of only 8.28, which shows that the vertex was not refused for its
    // own sake and that the failed tries left it usable.
    EXPECT_TRUE(plan->SetCurve(second, 20, 0, 0));
    EXPECT_TRUE(plan->IsValid());
}

TEST_F(RPlanTest, MovesThatWouldOverlapCurvesAreRolledBack)
{
    ZvDbRPlan* plan = Plan({{0, 0}, {100, 0}, {200, 100}, {300, 100}});
    ASSERT_TRUE(plan->SetCurve(plan->GetVertexAt(1), 100, 0, 0));
    ASSERT_TRUE(plan->SetCurve(plan->GetVertexAt(2), 100, 0, 0));
    Forget();
    // Taken once, before the loop, so it is valid only while no move has been accepted. The
    // refused cases therefore have to stay ahead of the accepted ones in the table.
    const double length = plan->Length();
    struct Case {
        int32_t index;
        CGePoint to;
        bool taken;
    };
    // In the first case the middle straight shrinks to 42.4 while its two curves need about 41.4 +
    // 20.0. In the second the first straight is 20 long, but the flatter turn still needs a
    // tangent of about 25.9.
    const std::vector<Case> cases{
        {2, {130, 30}, false}, // the two curves' tangents overlap on the shortened straight
        {1, {20, 0}, false},   // the first straight is shorter than the tangent
        {3, {400, 100}, true},
        {0, {-50, 0}, true},
    };
    for (const Case& c : cases) {
        ZvRPlanRec* v = plan->GetVertexAt(c.index);
        const CGePoint was = v->point;
        const std::u16string before = plan->VertexText();
        Forget();
        // A refused move must put back the point, the vertex text and the layout, and report
        // nothing; an accepted one reports once, under the vertex count's id although the count
        // stays the same.
        EXPECT_EQ(plan->SetVertexPos(v, c.to), c.taken) << c.index;
        EXPECT_TRUE(plan->IsValid());
        if (!c.taken) {
            EXPECT_EQ(v->point, was);
            EXPECT_EQ(plan->VertexText(), before);
            EXPECT_NEAR(plan->Length(), length, 1e-9);
            EXPECT_TRUE(Seen().empty());
        } else {
            EXPECT_EQ(v->point, c.to);
            EXPECT_EQ(SeenProps(), std::vector<int32_t>{kRPlanPropNVers});
        }
    }
    // A grip drag is the same move.
    EXPECT_FALSE(plan->PutGrip(2, {130, 30}, 0, 1));
    // Grip numbers are vertex indices, so grip 2 moves the third vertex, and this small move
    // leaves room for both curves.
    EXPECT_TRUE(plan->PutGrip(2, {210, 100}, 0, 1));
    EXPECT_EQ(plan->GetVertexAt(2)->point, (CGePoint{210, 100}));
}

TEST_F(RPlanTest, DeletionsDropTheCurvesThatNoLongerFit)
{
    // Without the middle vertex its two neighbours turn so much more that their curves overlap.
    ZvDbRPlan* plan = Plan({{0, 0}, {100, 0}, {150, 50}, {150, 100}, {250, 100}});
    // Its tangent is 62.1 on a straight of 70.7, so it fits for now. With the middle vertex gone
    // the turn grows to 63.4 degrees and the tangent to 92.7; the other curve needs 24.7, and
    // 117.4 does not fit on the new straight of 111.8.
    ASSERT_TRUE(plan->SetCurve(plan->GetVertexAt(1), 150, 0, 0));
    ASSERT_TRUE(plan->SetCurve(plan->GetVertexAt(3), 40, 0, 0));
    // The last vertex is made current so that the index 1 expected after the deletion must have
    // been set by the deletion itself.
    ASSERT_TRUE(plan->SetCurrentVertex(4));
    ZvRPlanRec* middle = plan->GetVertexAt(2);
    Forget();
    EXPECT_TRUE(plan->DeleteVertex(middle));
    EXPECT_EQ(plan->VertexCount(), 4);
    EXPECT_EQ(plan->GetCurrentIndex(), 1) << "the deleted vertex's predecessor becomes current";
    // Radius 0 means no curve. Both curves that meet on the new straight are dropped, not just one
    // of them.
    EXPECT_EQ(plan->GetVertexAt(1)->radius, 0.0);
    EXPECT_EQ(plan->GetVertexAt(2)->radius, 0.0);
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kRPlanPropNVers}) << "one report for the whole edit";

    ZvDbRPlan* other = Plan({{0, 0}, {1, 1}});
    EXPECT_FALSE(plan->DeleteVertex(other->FirstVertex()));
    EXPECT_FALSE(plan->DeleteVertex(nullptr));
    ZvDbRPlan* single = Plan({{5, 5}});
    // The only vertex cannot be deleted; a plan is emptied through ClearVertices, which leaves the
    // current index at -1.
    EXPECT_FALSE(single->DeleteVertex(single->FirstVertex()));
    EXPECT_EQ(single->VertexCount(), 1);
    single->ClearVertices();
    EXPECT_EQ(single->VertexCount(), 0);
    EXPECT_EQ(single->GetCurrentIndex(), -1);
}

// Each edit is reported once, marks the drawing modified, and undo and redo give the plan back as
// it was and as the edit made it.
TEST_F(RPlanTest, EveryEditIsUndoneAndRedone)
{
    struct Case {
        const char* name;
        std::function<bool(ZvDbRPlan&)> edit;
        // The one property id the edit must report. Every change to vertices or curves uses the
        // count's id; the marker settings have ids of their own.
        int32_t prop;
    };
    const std::vector<Case> cases{
        {"add", [](ZvDbRPlan& p) { return p.AddVertex({400, 0}, 0, 0, 0) != nullptr; }, kRPlanPropNVers},
        {"insert", [](ZvDbRPlan& p) { return p.InsertVertex({50, -5}, 0, 0, 0, p.GetVertexAt(1)) != nullptr; },
         kRPlanPropNVers},
        {"insert at the front", [](ZvDbRPlan& p) { return p.InsertVertex({-50, 0}, 0, 0, 0, p.FirstVertex()) != nullptr; },
         kRPlanPropNVers},
        {"delete", [](ZvDbRPlan& p) { return p.DeleteVertex(p.GetVertexAt(2)); }, kRPlanPropNVers},
        {"clear", [](ZvDbRPlan& p) { p.ClearVertices(); return true; }, kRPlanPropNVers},
        {"curve", [](ZvDbRPlan& p) { return p.SetCurve(p.GetVertexAt(1), 60, 10, 15); }, kRPlanPropNVers},
        {"curve removed", [](ZvDbRPlan& p) { return p.SetCurve(p.GetVertexAt(2), 0, 0, 0); }, kRPlanPropNVers},
        {"move", [](ZvDbRPlan& p) { return p.SetVertexPos(p.GetVertexAt(3), {310, 90}); }, kRPlanPropNVers},
        {"markers off", [](ZvDbRPlan& p) { return p.SetShowMarkers(false); }, kRPlanPropMarkArc},
        {"marker size", [](ZvDbRPlan& p) { return p.SetMarkerSize(4.5); }, kRPlanPropMarkSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh plan, so no edit builds on the one before it.
        ZvDbRPlan* plan = Plan({{0, 0}, {100, 0}, {200, 100}, {300, 100}});
        // Made outside Step, so it is not part of the undone group: the text taken below includes
        // this curve, and a single Undo has to come back to exactly that.
        ASSERT_TRUE(plan->SetCurve(plan->GetVertexAt(2), 40, 0, 0));
        Forget();
        const std::u16string before = plan->VertexText();
        const bool markers = plan->ShowMarkers();
        const double size = plan->MarkerSize();
        const double length = plan->Length();
        ASSERT_TRUE(Step([&] { return c.edit(*plan); }));
        EXPECT_EQ(SeenProps(), std::vector<int32_t>{c.prop});
        EXPECT_TRUE(drw.modified);
        // The edit's layout must be current before its length is noted for the redo check. After
        // Undo and Redo no Update is called, so those have to lay the plan out themselves.
        plan->Update();
        const std::u16string after = plan->VertexText();
        const double lengthAfter = plan->Length();
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(plan->VertexText(), before);
        EXPECT_EQ(plan->ShowMarkers(), markers);
        EXPECT_EQ(plan->MarkerSize(), size);
        EXPECT_NEAR(plan->Length(), length, 1e-9) << "undo lays the curves out again";
        EXPECT_TRUE(plan->GetCurrentIndex() >= 0 || plan->VertexCount() == 0);
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
        EXPECT_EQ(plan->VertexText(), after);
        EXPECT_NEAR(plan->Length(), lengthAfter, 1e-9);
    }
}

TEST_F(RPlanTest, ASnapshotIsRestoredOnlyIntoAsManyVertices)
{
    ZvDbRPlan* plan = Corner(100, 20, 30);
    // The snapshot size is asked of the plan while it has three vertices; the checks further down
    // rely on such a snapshot not suiting another number.
    std::vector<uint8_t> shot(static_cast<size_t>(plan->GetSnapshotSize()));
    ASSERT_TRUE(plan->SaveSnapshot(shot));
    ASSERT_TRUE(plan->SetVertexPos(plan->GetVertexAt(2), {250, 120}));
    const std::u16string moved = plan->VertexText();
    // The grip preview's round: restored exactly, stations and all.
    std::vector<uint8_t> again(shot.size());
    ASSERT_TRUE(plan->RestoreSnapshot(shot));
    ASSERT_TRUE(plan->SaveSnapshot(again));
    // Comparing whole buffers also covers values the vertex text might not show.
    EXPECT_EQ(again, shot);
    EXPECT_EQ(plan->GetVertexAt(2)->point, (CGePoint{200, 100}));

    for (const bool grow : {true, false}) {
        if (grow) {
            plan->AddVertex({300, 100}, 0, 0, 0);
        } else {
            // The first pass left four vertices. One deletion would bring back three, the number
            // the snapshot was taken with, so two are needed to test a plan that is too short.
            ASSERT_TRUE(plan->DeleteVertex(plan->LastVertex()) && plan->DeleteVertex(plan->LastVertex()));
        }
        const std::u16string now = plan->VertexText();
        EXPECT_FALSE(plan->RestoreSnapshot(shot)) << grow;
        EXPECT_EQ(plan->VertexText(), now) << grow;
    }
    EXPECT_NE(moved, plan->VertexText());
}

TEST_F(RPlanTest, StationsNearACurvesEndsAnswerItsMainPoints)
{
    ZvDbRPlan* plan = Corner(100, 20, 30);
    const ZvRPlanRec* v = plan->GetVertexAt(1);
    CGePoint start;
    CGePoint end;
    double startDirection = 0;
    double endDirection = 0;
    // CurvePoint measures from the start of the curve and not from the start of the plan, so 0 and
    // the total length give the two end points the cases expect.
    ASSERT_TRUE(v->CurvePoint(0, start, &startDirection));
    ASSERT_TRUE(v->CurvePoint(v->curve.totalLength, end, &endDirection));
    struct Case {
        double station;
        CGePoint point;
        int32_t kind;
    };
    // A station less than a thousandth from a curve's end answers that end point, and on either
    // side of it: 0.0005 before the start already has the curve's kind 1 and not the straight's 0.
    const std::vector<Case> cases{
        {v->startStation + 0.0005, start, 1},
        {v->startStation - 0.0005, start, 1},
        {v->endStation - 0.0009, end, 1},
        {v->endStation + 0.0009, end, 1},
        {0, {0, 0}, 0},
        {plan->Length(), {200, 100}, 0},
    };
    for (const Case& c : cases) {
        CGePoint p;
        double direction = 0;
        int32_t kind = 9;
        ASSERT_TRUE(plan->GetPointAt(c.station, p, direction, kind)) << c.station;
        EXPECT_EQ(p, c.point) << c.station;
        EXPECT_EQ(kind, c.kind) << c.station;
    }
    CGePoint p;
    double direction = 0;
    int32_t kind = 0;
    // NaN compares false with everything, so a range test that only looks for too small or too
    // large would let it through; it has to be refused like the stations off either end.
    for (const double outside : {-0.5, plan->Length() + 0.5, double(NAN)})
        EXPECT_FALSE(plan->GetPointAt(outside, p, direction, kind)) << outside;
    // A single vertex has no direction, so even station 0 has no answer.
    EXPECT_FALSE(Plan({{1, 1}})->GetPointAt(0, p, direction, kind));
}

TEST_F(RPlanTest, VerticesAndStraightsAreFoundNearAPoint)
{
    ZvDbRPlan* plan = Corner();
    const double t = plan->GetVertexAt(1)->T1();
    EXPECT_EQ(plan->FindVertexAt({100.5, 0.5}, 1), plan->GetVertexAt(1));
    EXPECT_EQ(plan->FindVertexAt({101, 0}, 1), nullptr) << "strictly inside the square";
    // A start point that none of the searches returns, so each result must have been written by
    // the call.
    CGePoint start{9, 9};
    // A straight is named by the vertex it leaves from, and the start handed back is where the
    // straight begins after any curve there.
    EXPECT_EQ(plan->FindStraightAt({50, 0.5}, 1, start), plan->GetVertexAt(0));
    EXPECT_EQ(start, (CGePoint{0, 0}));
    // The second straight passes through (180, 80), so the point is 0.71 off it. It starts at the
    // curve's end, 41.42 / sqrt(2) = 29.29 past the vertex in both x and y.
    EXPECT_EQ(plan->FindStraightAt({180, 81}, 2, start), plan->GetVertexAt(1));
    EXPECT_TRUE(annNear(start, {100 + t / std::sqrt(2.0), t / std::sqrt(2.0)}, 1e-9));
    // Inside the curve, off every straight.
    EXPECT_EQ(plan->FindStraightAt({100, 10}, 1, start), nullptr);
    // A failed search sets the start to the origin; it does not keep the point from the search
    // before.
    EXPECT_EQ(start, (CGePoint{0, 0}));
    EXPECT_EQ(plan->FindStraightAt({-5, 0}, 1, start), nullptr) << "beyond the straight's start";
}

TEST_F(RPlanTest, VertexPropertiesNeedACurrentVertex)
{
    ZvDbRPlan* plan = Corner(100, 20, 30);
    EXPECT_EQ(plan->GetPropRowCount(), 26);
    EXPECT_TRUE(plan->SetCurrentVertex(1));
    // Valid indices are 0 to 2. The refusal must leave vertex 1 current, as the values below are
    // read from it through the plan.
    EXPECT_FALSE(plan->SetCurrentVertex(3));
    const ZvRPlanRec* v = plan->GetVertexAt(1);
    struct Case {
        int32_t id;
        double value;
    };
    // A transition turns by its length over twice the radius: 20 / 200 = 0.1 and 30 / 200 = 0.15.
    // The arc keeps 0.785 - 0.25 = 0.535, so the whole curve is 50 + 53.5 = 103.5 long.
    const std::vector<Case> cases{
        {kRPVerPropX, 100},
        {kRPVerPropAngle, std::numbers::pi / 4},
        {kRPVerPropDirAng, std::numbers::pi / 4},
        {kRPVerPropR, 100},
        {kRPVerPropL1, 20},
        {kRPVerPropL2, 30},
        {kRPVerPropAngL1, 0.1},
        {kRPVerPropAngL2, 0.15},
        {kRPVerPropAngArc, std::numbers::pi / 4 - 0.25},
        {kRPVerPropT1, v->T1()},
        {kRPVerPropLine1, v->startStation},
        {kRPVerPropLine2, plan->Length() - v->endStation},
        {kRPVerPropDist2, v->endStation},
        {kRPVerPropCurLen, 50 + 100 * (std::numbers::pi / 4 - 0.25)},
    };
    for (const Case& c : cases) {
        // GetProp answers through the shared registers. They are set to -1 before both calls, or
        // the vertex's check could pass on the value the plan left behind.
        apiRegisters().real = -1;
        ASSERT_TRUE(plan->GetProp(c.id)) << c.id;
        EXPECT_NEAR(apiRegisters().real, c.value, 1e-9) << c.id;
        apiRegisters().real = -1;
        ASSERT_TRUE(v->GetProp(c.id)) << c.id;
        EXPECT_NEAR(apiRegisters().real, c.value, 1e-9) << c.id;
    }
    EXPECT_TRUE(v->GetProp(kRPVerPropDomer));
    EXPECT_NEAR(apiRegisters().real, v->T1() + v->T2() - v->curve.totalLength, 1e-9);
    EXPECT_FALSE(plan->GetProp(kRPVerPropDomer)) << "only through the vertex";
    std::u16string text;
    EXPECT_TRUE(plan->GetPropText(kRPVerPropAngle, text));

    ASSERT_TRUE(plan->PutPropText(kRPlanPropIVer, u"0"));
    EXPECT_EQ(plan->GetCurrentIndex(), 0);
    EXPECT_FALSE(plan->PutPropText(kRPlanPropIVer, u"7"));
    EXPECT_EQ(plan->GetCurrentIndex(), 0) << "an index past the vertices is not taken";
    plan->ClearVertices();
    // With no vertex there is no current one, so vertex properties fail, while the plan's own
    // count still answers, with 0.
    EXPECT_FALSE(plan->GetProp(kRPVerPropX));
    EXPECT_FALSE(plan->GetPropText(kRPVerPropX, text));
    EXPECT_TRUE(plan->GetProp(kRPlanPropNVers));
    EXPECT_EQ(apiRegisters().integer, 0);
}

TEST_F(RPlanTest, GripsAreTheVertices)
{
    ZvDbRPlan* plan = Corner();
    for (int32_t i = 0; i < 3; ++i) {
        ZvGrip g;
        ASSERT_TRUE(plan->GetGrip(i, g));
        EXPECT_EQ(g.position, plan->GetVertexAt(i)->point);
        EXPECT_EQ(g.gripKind, kGripPoint);
    }
    ZvGrip g;
    // Both ends of the range are refused: 3 is one past the last vertex and -1 is before the
    // first.
    EXPECT_FALSE(plan->GetGrip(3, g));
    EXPECT_FALSE(plan->GetGrip(-1, g));
}

TEST_F(RPlanTest, TheRecordKeepsTheCurvesAndRefusesWhatDoesNotFit)
{
    ZvDbRPlan* plan = Corner(100, 20, 30);
    // Different from the 15 a new plan starts with, so the size read back must come from the
    // record.
    plan->SetMarkerSize(7);
    const EntBytes bytes = EntSave(*plan);
    ZvDbRPlan* read = annNewRPlan(*model);
    ASSERT_TRUE(EntLoad(*read, bytes, kZvdVersion));
    EXPECT_EQ(read->VertexText(), plan->VertexText());
    EXPECT_EQ(read->MarkerSize(), 7.0);
    EXPECT_EQ(read->GetCurrentIndex(), 2) << "the last vertex read is current";
    // Loading is followed by a layout before the length is compared.
    read->Update();
    EXPECT_NEAR(read->Length(), plan->Length(), 1e-12);

    // A stored count that the bytes that follow cannot hold; fewer vertices than stored read.
    const size_t countAt = bytes.size() - 3 * kRPlanVertexRecordBytes - 4;
    struct Case {
        int32_t count;
        bool read;
    };
    // A count of 2 loads and leaves bytes unread. 0x7FFFFFFF times the record size exceeds 32
    // bits, so the check against the remaining bytes must not wrap round. The true count of 3
    // shows that patching alone does no harm.
    for (const Case c : {Case{2, true}, Case{4, false}, Case{-1, false}, Case{0x7FFFFFFF, false}, Case{3, true}}) {
        EntBytes lying = bytes;
        std::memcpy(lying.data() + countAt, &c.count, 4);
        ZvDbRPlan* into = annNewRPlan(*model);
        EXPECT_EQ(EntLoad(*into, lying, kZvdVersion), c.read) << c.count;
    }
    // A transition stored negative makes no plan.
    EntBytes negative = bytes;
    const double minus = -1;
    // Past the count and the whole of vertex 0, the transition lies 24 bytes into the record of
    // vertex 1.
    std::memcpy(negative.data() + countAt + 4 + kRPlanVertexRecordBytes + 24, &minus, 8);
    EXPECT_FALSE(EntLoad(*annNewRPlan(*model), negative, kZvdVersion));

    // Transitions longer than the turn, as a file may hold them: the vertex is invalid.
    ZvDbRPlan* bad = Plan({});
    bad->AddVertex({0, 0}, 0, 0, 0);
    // AddVertex takes this curve although SetCurve would refuse it: the transitions turn 0.8 where
    // the corner has 0.785. The next Update finds it out and marks the vertex.
    bad->AddVertex({100, 0}, 100, 80, 80);
    bad->AddVertex({200, 100}, 0, 0, 0);
    bad->Update();
    EXPECT_FALSE(bad->IsValid());
    EXPECT_TRUE(bad->GetVertexAt(1)->invalid);
    bad->ClearInvalidCurves();
    EXPECT_EQ(bad->GetVertexAt(1)->radius, 0.0);
    // Clearing only removes the curve; the plan is laid out again before its validity is asked.
    bad->Update();
    EXPECT_TRUE(bad->IsValid());
}

TEST_F(RPlanTest, AnAddedPlanIsReportedAndACopyKeepsTheVertices)
{
    Forget();
    ZvDbRPlan* added = Step([&] { return annAddRPlan(*model); });
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(drw.modified);
    EXPECT_FALSE(Seen().empty());
    ZvDbRPlan* plan = Corner(100, 20, 30);
    plan->SetShowMarkers(false);
    auto* copy = annAsRPlan(plan->CloneTo(model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->VertexText(), plan->VertexText());
    EXPECT_FALSE(copy->ShowMarkers());
    EXPECT_EQ(copy->GetCurrentIndex(), 2);
    // The copied vertices must point to the copy; if they still named the source, anything they
    // ask of their plan would be answered by the wrong one.
    EXPECT_EQ(copy->GetVertexAt(1)->Plan(), copy);
    // No Update is called on the copy, so its stations must be in place once CloneTo returns.
    EXPECT_DOUBLE_EQ(copy->GetVertexAt(1)->endStation, plan->GetVertexAt(1)->endStation);
}

} // namespace
