// The arc on screen and under the cursor: the adaptive point counts at their thresholds, the small
// arc's five points, the polygon flags of arcs and sectors, path items and contour tags, the curve
// export of the drawing's explode, snaps by mode, grips and their drags, and the transforms.
#include "ent_test_support.h"

#include "engine/database/db_factory.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_arc.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kArcDrawPi = std::numbers::pi;

// The coordinates come from sines and cosines, so they are compared with a tolerance and not
// exactly.
void ExpectArcNear(const CGePoint& p, const CGePoint& q)
{
    EXPECT_NEAR(p.x, q.x, 1e-9);
    EXPECT_NEAR(p.y, q.y, 1e-9);
}

class ArcDraw : public EntDrawingTest {
protected:
    // The test framework builds a new fixture for each test, so each starts with a buffer of its
    // own.
    ArcDraw() { buffer.Alloc(); }

    ZvDbArc* Arc(const CGePoint& c, double r, double start, double sweep)
    {
        // The add's own report is held back, and Forget then clears the log, so a case sees only
        // the reports of its own edits.
        model->skipNextReport = true;
        ZvDbArc* arc = entAddArc(*model, c, r, start, sweep);
        EXPECT_NE(arc, nullptr);
        Forget();
        return arc;
    }

    // The one polygon the arc regenerates into a fresh buffer: its points and flag byte.
    std::pair<std::vector<CGePoint>, uint8_t> Polygon(ZvDbArc& arc)
    {
        // Without the reset a second call in the same test would find the earlier polygon too, and
        // the count of one below would fail.
        buffer.Reset();
        CRegenBuffer* const regenTarget = &buffer;
        CYqList items;
        arc.Regen(items, nullptr, {.target = regenTarget, .step = regenStep});
        // With a target buffer the arc goes there alone and the item list stays empty.
        EXPECT_TRUE(items.Empty());
        EXPECT_EQ(buffer.polygonCount, 1u);
        const std::span<const CGePoint> points = buffer.PolygonPoints(0);
        EXPECT_EQ(points.size(), buffer.pointCount);
        // The points are copied out because the next call resets the buffer that the span looks
        // into.
        return {std::vector<CGePoint>(points.begin(), points.end()), buffer.polygonFlags[0]};
    }

    CRegenBuffer buffer;
    // The step the cases regenerate at.
    double regenStep = 0.0;
};

TEST_F(ArcDraw, TheAdaptiveCountFollowsTheRadiusOnScreen)
{
    struct Case {
        double radius;
        double step;
        int32_t expected;
    };
    // The rows stand in pairs on both sides of each threshold: 20, 60, 180, 500 and 1200 are the
    // last radii of their counts at step 1. Radius 21 at step 2 measures 10.5 steps and falls back
    // to 16 points. A step of -1 gives 512 and a step of 0 gives 128, though the radius is only 5.
    const Case cases[]{
        {20.0, 1.0, 16},   {21.0, 1.0, 32},    {60.0, 1.0, 32},     {61.0, 1.0, 64},
        {180.0, 1.0, 64},  {181.0, 1.0, 128},  {500.0, 1.0, 128},   {501.0, 1.0, 256},
        {1200.0, 1.0, 256}, {1201.0, 1.0, 512}, {21.0, 2.0, 16},    {5.0, -1.0, 512},
        {5.0, 0.0, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " at " << c.step);
        ZvDbArc* arc = Arc({0, 0}, c.radius, 0.0, 1.0);
        regenStep = c.step;
        EXPECT_EQ(arc->PointCount(nullptr, regenStep), c.expected);
    }
    // A fixed resolution, and 0 for the drawing's own.
    ZvDbArc* arc = Arc({0, 0}, 1.0, 0.0, 1.0);
    // regenStep is still 0 from the last row, where the adaptive count would be 128, so 32 can
    // only come from the fixed resolution.
    arc->SetResolution(32);
    EXPECT_EQ(arc->PointCount(nullptr, regenStep), 32);
    drw.settings.arcResolution = 256;
    arc->SetResolution(0);
    EXPECT_EQ(arc->PointCount(nullptr, regenStep), 256);
}

TEST_F(ArcDraw, ASmallArcTakesFivePointsAndALargeOneItsResolution)
{
    // At 128 points a turn a sweep of 0.1 covers only about two steps, yet five points are
    // expected.
    ZvDbArc* arc = Arc({0, 0}, 1.0, 0.0, 0.1);
    arc->SetResolution(128);
    const auto [small, smallFlags] = Polygon(*arc);
    ASSERT_EQ(small.size(), 5u);
    ExpectArcNear(small.front(), {1, 0});
    ExpectArcNear(small.back(), {std::cos(0.1), std::sin(0.1)});
    EXPECT_EQ(smallFlags, 0);
    // A half circle at 128 points a turn: 64 steps, both ends included.
    arc->SetArcAngle(kArcDrawPi);
    EXPECT_EQ(Polygon(*arc).first.size(), 65u);
    // Clockwise, it runs from the start point the other way.
    arc->SetArcAngle(-kArcDrawPi / 2);
    const auto [cw, cwFlags] = Polygon(*arc);
    ExpectArcNear(cw.front(), {1, 0});
    ExpectArcNear(cw.back(), {0, -1});
    // The end points alone would also fit a path the long way round; the second point below the x
    // axis shows the clockwise direction.
    EXPECT_LT(cw[1].y, 0.0);
}

TEST_F(ArcDraw, ASectorIsClosedThroughItsCentreAndFilledByItsFilling)
{
    ZvDbArc* arc = Arc({2, 3}, 1.0, 0.0, kArcDrawPi / 2);
    arc->SetResolution(64);
    EXPECT_EQ(Polygon(*arc).second, 0);
    arc->SetSector(true);
    // The lineweight is set to 0 here so that the flag byte shows the closing and the filling
    // alone; the last step sets it to 25.
    arc->StoreLineweight(0);
    const auto [open, openFlags] = Polygon(*arc);
    EXPECT_EQ(openFlags, kRegenClosed);
    ExpectArcNear(open.back(), {2, 3});
    // The filling used is the second record of the drawing's list.
    auto* solid = static_cast<ZvDbFilling*>(drw.Fillings().FirstRecord()->NextRecord());
    ASSERT_NE(solid, nullptr);
    arc->SetFilling(solid);
    EXPECT_EQ(Polygon(*arc).second, 7);
    arc->StoreLineweight(25);
    // With the same filling, going from lineweight 0 to 25 raises the byte from 7 to 15, so one
    // more bit, 8, is set.
    EXPECT_EQ(Polygon(*arc).second, 15);
}

TEST_F(ArcDraw, WithoutABufferTheArcBecomesOnePathItem)
{
    ZvDbArc* arc = Arc({0, 0}, 2.0, 0.0, kArcDrawPi);
    // At 16 points a turn the half circle has 8 steps, hence 9 vertices with both ends.
    arc->SetResolution(16);
    CYqList items;
    arc->Regen(items, nullptr, {.target = nullptr, .step = regenStep});
    const auto* item = static_cast<const CItemPline*>(items.First());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tag, 0);
    EXPECT_FALSE(item->IsClosed());
    EXPECT_EQ(item->Count(), 9);
    ExpectArcNear(item->LastVertex()->point, {-2, 0});
    // A sector's item is closed and ends at the centre.
    arc->SetSector(true);
    // A list of its own, so that First() finds the sector's item and not the open arc's.
    CYqList sector;
    arc->Regen(sector, nullptr, {.target = nullptr, .step = regenStep});
    const auto* closed = static_cast<const CItemPline*>(sector.First());
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->IsClosed());
    ExpectArcNear(closed->LastVertex()->point, {0, 0});
}

TEST_F(ArcDraw, TheDrawingsExplodeCarriesTheArcWhole)
{
    ZvDbArc* arc = Arc({1, 0}, 1.0, 0.5, -2.0);
    // This state is shared beyond the test, so it is switched back right after Regen and before
    // any ASSERT can leave the test early.
    dbState().explodeToArcs = true;
    CYqList items;
    arc->Regen(items, nullptr, {.target = nullptr, .step = regenStep});
    dbState().explodeToArcs = false;
    const auto* item = static_cast<const CItemPline*>(items.First());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tag, kDbItemTagArc);
    // The radius point (1, 0) equals the centre and still has a vertex of its own.
    ASSERT_EQ(item->Count(), 3);
    const CGeVertex* v = item->FirstVertex();
    EXPECT_EQ(v->point, (CGePoint{1, 0}));
    EXPECT_EQ(v->NextVertex()->point, (CGePoint{1, 0}));
    EXPECT_EQ(v->NextVertex()->NextVertex()->point, (CGePoint{0.5, -2.0}));
}

TEST_F(ArcDraw, TheContourRunsFromStartToEndWithItsDirectionAtTheMiddle)
{
    ZvDbArc* arc = Arc({0, 0}, 1.0, 0.0, kArcDrawPi / 2);
    for (const bool sector : {false, true}) {
        SCOPED_TRACE(sector);
        arc->SetSector(sector);
        CYqList path;
        CYqList points;
        EXPECT_EQ(arc->GetPath(path, &points, nullptr), 1);
        const auto* line = static_cast<const CItemLine*>(path.First());
        ASSERT_NE(line, nullptr);
        ExpectArcNear(line->start, {1, 0});
        // A sector's contour returns to where it began, so its end is the start point (1, 0) and
        // not the arc's end.
        ExpectArcNear(line->end, sector ? CGePoint{1, 0} : CGePoint{0, 1});
        const auto* p1 = static_cast<const CItemPoint*>(points.First());
        ASSERT_NE(p1, nullptr);
        const CItemPoint* p2 = p1->NextPoint();
        const CItemPoint* p3 = p2->NextPoint();
        EXPECT_EQ(p1->tag, 1);
        EXPECT_EQ(p2->tag, 2);
        EXPECT_EQ(p3->tag, 3);
        ExpectArcNear(*p2, {std::sqrt(0.5), std::sqrt(0.5)});
        // The parameter is the direction of travel. The middle of the quarter lies at pi/4, and
        // going counterclockwise the tangent is a quarter turn ahead: pi/4 + pi/2 = 3 pi/4.
        EXPECT_NEAR(p2->parameter, 3 * kArcDrawPi / 4, 1e-9);
        ExpectArcNear(*p3, sector ? CGePoint{1, 0} : CGePoint{0, 1});
    }
    // Clockwise, the middle is travelled the other way.
    arc->SetSector(false);
    // The same quarter run from its other end. At the middle the tangent is now pi/4 - pi/2 =
    // -pi/4, given as 7 pi/4.
    arc->SetStartAngle(kArcDrawPi / 2);
    arc->SetArcAngle(-kArcDrawPi / 2);
    CYqList path;
    CYqList points;
    arc->GetPath(path, &points, nullptr);
    EXPECT_NEAR(static_cast<const CItemPoint*>(points.First())->NextPoint()->parameter, 7 * kArcDrawPi / 4, 1e-9);
}

TEST_F(ArcDraw, ExtentsAndHitsFollowTheSweep)
{
    ZvDbArc* arc = Arc({0, 0}, 1.0, 0.0, kArcDrawPi / 2);
    // The extents are stored values, so Update must run before they are read.
    arc->Update();
    EXPECT_NEAR(arc->Extents().left, 0.0, 1e-12);
    EXPECT_NEAR(arc->Extents().top, 1.0, 1e-12);
    EXPECT_TRUE(arc->HitRect({-1, -1, 2, 2}, false, false, kRegenStepNone));
    // The arc passes through this rectangle but does not lie inside it: a window selection misses
    // it, a crossing one takes it.
    EXPECT_FALSE(arc->HitRect({0.6, 0.6, 0.8, 0.8}, false, false, kRegenStepNone));
    EXPECT_TRUE(arc->HitRect({0.6, 0.6, 0.8, 0.8}, true, false, kRegenStepNone));
    // A pick inside a sector does not select it.
    arc->SetSector(true);
    arc->Update();
    // The small rectangle lies about 0.42 from the centre, touching neither the curve nor the two
    // straight sides.
    EXPECT_FALSE(arc->HitRect({0.3, 0.3, 0.31, 0.31}, true, true, kRegenStepNone));
}

TEST_F(ArcDraw, SnapsOfEachMode)
{
    ZvDbArc* arc = Arc({0, 0}, 1.0, 0.0, kArcDrawPi / 2);
    // Each call builds a new query, so no result is carried over from the one before, and returns
    // it with Osnap's answer.
    const auto snap = [&](int32_t modes, const CGePoint& at, double aperture = 0.1) {
        ZvSnapQuery q;
        q.modes = modes;
        q.point = at;
        q.aperture = aperture;
        const bool found = arc->Osnap(q);
        return std::make_pair(found, q);
    };
    // Quadrants only within the sweep: (1, 0) at the start, not (0, 1) at the end.
    auto [found, q] = snap(kOsnapQuadrant, {0, 1});
    ASSERT_TRUE(found);
    ExpectArcNear(q.resultPoint, {1, 0});
    // The start quadrant is 2 away with an aperture of 0.1 and is answered all the same: the
    // aperture does not limit this mode.
    std::tie(found, q) = snap(kOsnapQuadrant, {-1, 0});
    ExpectArcNear(q.resultPoint, {1, 0});
    // The end (0, 1) is about 0.14 away, the midpoint about 0.64.
    std::tie(found, q) = snap(kOsnapEndpoint | kOsnapMidpoint, {0.1, 0.9});
    EXPECT_EQ(q.resultMode, kOsnapEndpoint);
    ExpectArcNear(q.resultPoint, {0, 1});
    // The centre is about 0.22 away, the midpoint about 0.79.
    std::tie(found, q) = snap(kOsnapMidpoint | kOsnapCenter, {0.1, 0.2});
    EXPECT_EQ(q.resultMode, kOsnapCenter);
    // Nearest: on the arc within the sweep; outside it the ends only within the aperture.
    std::tie(found, q) = snap(kOsnapNearest, {2, 2});
    ExpectArcNear(q.resultPoint, {std::sqrt(0.5), std::sqrt(0.5)});
    // Just below the start and so outside the sweep, about 0.07 from (1, 0) and within the
    // aperture of 0.1. The next point is about 1.12 away and finds nothing.
    std::tie(found, q) = snap(kOsnapNearest, {1.05, -0.05});
    ASSERT_TRUE(found);
    ExpectArcNear(q.resultPoint, {1, 0});
    std::tie(found, q) = snap(kOsnapNearest, {1.5, -1.0});
    EXPECT_FALSE(found);
    // Perpendicular and tangent wait for a base point, naming the arc.
    for (const int32_t mode : {kOsnapPerpend, kOsnapTangent}) {
        std::tie(found, q) = snap(mode, {3, 3});
        EXPECT_FALSE(found);
        EXPECT_EQ(q.resultMode, mode);
        EXPECT_EQ(q.pending, arc);
    }
    ZvSnapQuery based;
    based.modes = kOsnapPerpend;
    based.point = {0.5, 0.9};
    based.hasBase = true;
    // The line from (2, 2) through the centre meets the full circle at 45 and 225 degrees; only
    // the first lies on the quarter arc.
    based.base = {2, 2};
    ASSERT_TRUE(arc->Osnap(based));
    ExpectArcNear(based.resultPoint, {std::sqrt(0.5), std::sqrt(0.5)});
    // The far foot lies outside the sweep.
    based.point = {-0.7, -0.7};
    // The cursor sits at the 225 degree foot, yet the one on the arc is answered.
    ASSERT_TRUE(arc->Osnap(based));
    ExpectArcNear(based.resultPoint, {std::sqrt(0.5), std::sqrt(0.5)});
    based.modes = kOsnapTangent;
    // From distance 2 to a circle of radius 1 the tangent point lies at an angle whose cosine is
    // 1/2, 60 degrees: (0.5, sqrt(0.75)). Its twin at -60 degrees is outside the sweep.
    based.base = {2, 0};
    based.point = {0.5, 0.9};
    ASSERT_TRUE(arc->Osnap(based));
    EXPECT_EQ(based.resultMode, kOsnapTangent);
    EXPECT_NEAR(based.resultPoint.x, 0.5, 1e-3);
    EXPECT_NEAR(based.resultPoint.y, std::sqrt(0.75), 1e-3);
}

TEST_F(ArcDraw, EightGripsWithTheirKinds)
{
    ZvDbArc* arc = Arc({0, 0}, 2.0, 0.0, kArcDrawPi / 2);
    struct Expected {
        CGePoint at;
        uint8_t kind;
        double angle;
    };
    // In the order of the grip numbers: start, middle, end, centre, turn about the centre, start
    // angle, end angle, radius. The radius grip sits at 0.33 of the sweep, apart from the middle
    // grip at half of it.
    const Expected grips[]{
        {{2, 0}, kGripPoint, 0.0},
        {{std::sqrt(2.0), std::sqrt(2.0)}, kGripPoint, 0.0},
        {{0, 2}, kGripPoint, 0.0},
        {{0, 0}, kGripPoint, 0.0},
        {{0, 0}, kGripCenRot, 0.0},
        {{2, 0}, kGripAngle, 0.0},
        {{0, 2}, kGripAngle, kArcDrawPi / 2},
        {{2 * std::cos(0.33 * kArcDrawPi / 2), 2 * std::sin(0.33 * kArcDrawPi / 2)}, kGripArcRad, 0.33 * kArcDrawPi / 2},
    };
    for (int32_t n = 0; n < kArcGripCount; ++n) {
        SCOPED_TRACE(n);
        ZvGrip grip;
        ASSERT_TRUE(arc->GetGrip(n, grip));
        const Expected& e = grips[n];
        ExpectArcNear(grip.position, e.at);
        ExpectArcNear(grip.startPosition, e.at);
        EXPECT_EQ(grip.gripKind, e.kind);
        EXPECT_NEAR(grip.angle, e.angle, 1e-12);
    }
    ZvGrip radiusGrip;
    arc->GetGrip(kArcGripRadius, radiusGrip);
    // The radius grip also carries the radius itself, here 2.
    EXPECT_EQ(radiusGrip.further, 2.0);
    ZvGrip none;
    EXPECT_FALSE(arc->GetGrip(8, none));
    EXPECT_FALSE(arc->GetGrip(-1, none));
}

TEST_F(ArcDraw, DraggingTheGripsReshapesTheArc)
{
    // The end-angle grip keeps the start and the direction.
    ZvDbArc* ccw = Arc({0, 0}, 1.0, 0.0, kArcDrawPi / 2);
    // Only the direction from the centre counts, not the distance 3: the end goes to angle pi and
    // the sweep becomes pi.
    EXPECT_TRUE(ccw->PutGrip(kArcGripEndAngle, {-3, 0}, 0.0, 1));
    EXPECT_NEAR(ccw->sweep, kArcDrawPi, 1e-12);
    ZvDbArc* cw = Arc({0, 0}, 1.0, kArcDrawPi / 2, -kArcDrawPi / 2);
    EXPECT_TRUE(cw->PutGrip(kArcGripEndAngle, {-3, 0}, 0.0, 1));
    // Going clockwise from pi/2, angle pi is reached after three quarters of a turn, so the sweep
    // grows and does not change its sign.
    EXPECT_NEAR(cw->sweep, -3 * kArcDrawPi / 2, 1e-12);
    // The start-angle grip keeps the end point where it was.
    ZvDbArc* arc = Arc({0, 0}, 1.0, 0.0, kArcDrawPi / 2);
    // The new start lies at 3 pi/2. From there counterclockwise to the old end at pi/2 is half a
    // turn, which gives the sweep of pi.
    EXPECT_TRUE(arc->PutGrip(kArcGripStartAngle, {0, -5}, 0.0, 1));
    EXPECT_NEAR(arc->startAngle, 3 * kArcDrawPi / 2, 1e-12);
    EXPECT_NEAR(arc->sweep, kArcDrawPi, 1e-12);
    ExpectArcNear(arc->GetEndPoint(), {0, 1});
    // The middle grip passes the arc through the new point; three points on a line are refused.
    ZvDbArc* three = Arc({0, 0}, 1.0, 0.0, kArcDrawPi);
    EXPECT_TRUE(three->PutGrip(kArcGripMiddle, {0, 2}, 0.0, 1));
    ExpectArcNear(three->GetStartPoint(), {1, 0});
    ExpectArcNear(three->GetEndPoint(), {-1, 0});
    // The centre is equally far from (1, 0) and (0, 2): 1 + y * y = (2 - y) * (2 - y) gives y =
    // 0.75.
    EXPECT_NEAR(three->centre.y, 0.75, 1e-12);
    // The accepted drag above has reported its changes; they are cleared so that the refused one
    // can be shown to report nothing.
    Forget();
    EXPECT_FALSE(three->PutGrip(kArcGripMiddle, {0, 0}, 0.0, 1));
    EXPECT_TRUE(Seen().empty());
    // Centre, turn and radius grips.
    EXPECT_TRUE(three->PutGrip(kArcGripCentre, {5, 5}, 0.0, 1));
    EXPECT_EQ(three->centre, (CGePoint{5, 5}));
    // This grip takes its angle argument as the new start angle and ignores the point.
    EXPECT_TRUE(three->PutGrip(kArcGripTurn, {0, 0}, 1.25, 1));
    EXPECT_EQ(three->startAngle, 1.25);
    // The point (5, 8) is 3 away from the centre (5, 5), which becomes the radius.
    EXPECT_TRUE(three->PutGrip(kArcGripRadius, {5, 8}, 0.0, 1));
    EXPECT_EQ(three->radius, 3.0);
    EXPECT_FALSE(three->PutGrip(8, {0, 0}, 0.0, 1));
}

TEST_F(ArcDraw, TransformsKeepTheArcCircularAndMirroringReversesIt)
{
    ZvDbArc* arc = Arc({0, 0}, 1.0, 0.0, kArcDrawPi / 2);
    // Unequal factors would make an ellipse; the arc stays circular by taking the smaller one, 2.
    arc->Scale({0, 0}, 2.0, 3.0);
    EXPECT_EQ(arc->radius, 2.0);
    EXPECT_EQ(arc->startAngle, 0.0);
    EXPECT_NEAR(arc->sweep, kArcDrawPi / 2, 1e-12);

    ZvDbArc* flipped = Arc({0, 0}, 1.0, 0.0, kArcDrawPi / 2);
    Forget();
    flipped->Scale({0, 0}, -1.0, 1.0);
    ExpectArcNear(flipped->centre, {0, 0});
    EXPECT_NEAR(flipped->radius, 1.0, 1e-12);
    EXPECT_NEAR(flipped->startAngle, kArcDrawPi, 1e-12);
    EXPECT_NEAR(flipped->sweep, -kArcDrawPi / 2, 1e-12);
    // Centre and radius come out unchanged, so only the start angle and the reversed sweep are
    // reported.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kArcPropAng0, kArcPropAngArc}));

    ZvDbArc* mirrored = Arc({0, 0}, 1.0, 0.0, kArcDrawPi / 2);
    // A mirror in the y axis gives the same arc as the scale by -1 in x above.
    mirrored->Mirror({0, 0}, {0, 1});
    EXPECT_NEAR(mirrored->startAngle, kArcDrawPi, 1e-12);
    EXPECT_NEAR(mirrored->sweep, -kArcDrawPi / 2, 1e-12);

    ZvDbArc* turned = Arc({1, 0}, 1.0, 1.0, 1.0);
    Forget();
    turned->Rotate({0, 0}, kArcDrawPi / 2);
    ExpectArcNear(turned->centre, {0, 1});
    EXPECT_NEAR(turned->startAngle, 1.0 + kArcDrawPi / 2, 1e-12);
    // Radius and sweep do not change in a turn and are missing from the reports.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kArcPropX, kArcPropY, kArcPropAng0}));
    Forget();
    // A turn by 0 and a scale with a zero factor both leave the arc alone, so the log stays empty
    // after the two calls.
    turned->Rotate({0, 0}, 0.0);
    turned->Scale({0, 0}, 0.0, 2.0);
    EXPECT_TRUE(Seen().empty());

    turned->Move({2, 0});
    // The move has no y part, so only x is reported.
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kArcPropX});
    Forget();
    // The arc is never moved apart from its neighbours.
    turned->Displace({7, 7});
    // The centre is still where the move by (2, 0) put it, from (0, 1) to (2, 1).
    ExpectArcNear(turned->centre, {2, 1});
    EXPECT_TRUE(Seen().empty());
}

} // namespace
