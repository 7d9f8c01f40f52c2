// The polyline's offset: bulge polylines piece by piece with their joins and ends, rounded corner
// radii, moved control points, the spike clean-up, the one report and its undo.
#include "engine/database/db_layer.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_pline_offset.h"
#include "engine/entities/tests/ent_test_support.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_corner.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Checks what offsetting a polyline yields and what it leaves alone, on small shapes worked out by
// hand and on seeded random ones. Make builds a source in the model and drops the events of
// building it. OffsetOnce runs the call, checks the out values, the entity count and the single
// add event, then drops the events again, so one test can chain several offsets. The spike
// clean-up is also run directly on vertex lists and compared with a slow reference walk. A
// positive distance lies to the right of the direction of travel.
struct PlOffVertex {
    CGePoint p;
    // Passed to AddVertex as the vertex value, whose meaning depends on the fit kind: the bulge of
    // the segment that starts here, the corner radius of a rounded polyline, or a number that a
    // curve kind merely carries along.
    double value = 0.0;
};

class PlineOffset : public EntDrawingTest {
protected:
    // Vertices are added while the polyline is under construction, so EndConstruction must follow
    // the last one. Forget comes after it, so that the events a test sees later belong to the call
    // under test and not to the building.
    ZvDbPolyline* Make(int32_t fit, bool closed, const std::vector<PlOffVertex>& vertices)
    {
        ZvDbPolyline* p = entAddPolyline(*model, fit, closed, nullptr);
        EXPECT_NE(p, nullptr);
        for (const PlOffVertex& v : vertices)
            p->AddVertex(v.p, v.value, 0.0, 0.0);
        p->EndConstruction();
        Forget();
        return p;
    }

    // The offset that must succeed with one new polyline, reported once.
    ZvDbPolyline* OffsetOnce(ZvDbPolyline& source, double d)
    {
        const size_t before = model->Entities().Count();
        // Starts at a value no offset reports, so a call that leaves the count untouched fails the
        // check for 1.
        int32_t count = -1;
        ZvDbEntity* first = nullptr;
        EXPECT_TRUE(source.Offset(d, &count, &first));
        EXPECT_EQ(count, 1);
        // The cast gives null both for a null entity and for one of another type, so one check
        // covers both.
        auto* made = dynamic_cast<ZvDbPolyline*>(first);
        EXPECT_NE(made, nullptr);
        EXPECT_EQ(model->Entities().Count(), before + 1);
        // Counts the add events since the last Forget. Make has already dropped those of the
        // source, so a result reported twice, or not at all, shows here.
        const auto added = std::count_if(Seen().begin(), Seen().end(),
                                         [](const EntSeenEvent& e) { return e.kind == kEventAddEntity; });
        EXPECT_EQ(added, 1);
        EXPECT_TRUE(drw.modified);
        if (made) {
            EXPECT_FALSE(made->IsUnderConstruction());
            EXPECT_EQ(made->Fit(), source.Fit());
        }
        // Clears the events for the next offset in the same test. The returned pointer may be
        // null, since the expectations above do not stop the test; callers assert on it before
        // use.
        Forget();
        return made;
    }

    // The size is asserted first because the loop indexes the polyline by the expected points. A
    // failed assertion leaves just this helper, not the calling test.
    static void ExpectPoints(const ZvDbPolyline& p, const std::vector<CGePoint>& points)
    {
        ASSERT_EQ(p.VertexCount(), static_cast<int32_t>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(p.Vertex(static_cast<int32_t>(i))->point.x, points[i].x, 1e-9);
            EXPECT_NEAR(p.Vertex(static_cast<int32_t>(i))->point.y, points[i].y, 1e-9);
        }
    }
};

// Side 10, counter-clockwise from the origin, so the outside lies to the right of travel and a
// positive distance enlarges it.
const std::vector<PlOffVertex> kPlOffSquare = {{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}};

TEST_F(PlineOffset, ACounterClockwiseSquareGrowsToTheRightAndShrinksToTheLeft)
{
    struct Case {
        double d;
        std::vector<CGePoint> corners;
        double area;
    };
    // A distance of 1 moves each side out by 1, giving 12 by 12 = 144; -1 gives 8 by 8 = 64. The
    // expected list starts at the corner where the first segment ends, (10, 0) moved to (11, -1),
    // and the corner of source vertex 0 comes last.
    for (const Case& c : std::vector<Case>{{1.0, {{11, -1}, {11, 11}, {-1, 11}, {-1, -1}}, 144.0},
                                           {-1.0, {{9, 1}, {9, 9}, {1, 9}, {1, 1}}, 64.0}}) {
        SCOPED_TRACE(c.d);
        ZvDbPolyline* square = Make(kPlineFitBulge, true, kPlOffSquare);
        // Colour and selection are set to tell them apart in the result: the colour must be
        // carried over, the selected flag must not. Forget then drops whatever these changes
        // reported.
        square->SetColor(4);
        square->flags |= kEntFlagSelected;
        Forget();
        ZvDbPolyline* made = OffsetOnce(*square, c.d);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->IsPlineClosed());
        EXPECT_TRUE(made->IsClosed());
        ExpectPoints(*made, c.corners);
        EXPECT_NEAR(made->Area(), c.area, 1e-9);
        EXPECT_EQ(made->Color(), 4u);
        EXPECT_FALSE(made->IsSelected());
        EXPECT_EQ(made->Key(), 0);
        // The source must still have its own four points, since the offset makes a new entity and
        // does not move the old one.
        ExpectPoints(*square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    }
}

// The offset lines of two collinear segments are parallel and have no single crossing, so the
// joint cannot come from an intersection. Here both pass through (5, -1), while the real corner at
// (10, 0) is the crossing of y = -1 and x = 11. The open ends move square to their segments.
TEST_F(PlineOffset, CollinearSegmentsMeetAtTheirSharedOffsetPoint)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{{0, 0}}, {{5, 0}}, {{10, 0}}, {{10, 4}}});
    ZvDbPolyline* made = OffsetOnce(*p, 1.0);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsPlineClosed());
    ExpectPoints(*made, {{0, -1}, {5, -1}, {11, -1}, {11, 4}});
}

TEST_F(PlineOffset, AlmostStraightSegmentsAndRepeatedPointsLoseNothing)
{
    // A bulge too small to form an arc is a straight segment; a segment of no length has no side.
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{{0, 0}}, {{5, 0}, 0.0005}, {{10, 0}}, {{10, 0}}, {{10, 4}}});
    // Five source vertices give four: the repeated (10, 0) adds no point of its own, and the
    // nearly straight segment yields the same (5, -1) as an exact line would.
    ZvDbPolyline* made = OffsetOnce(*p, 1.0);
    ASSERT_NE(made, nullptr);
    ExpectPoints(*made, {{0, -1}, {5, -1}, {11, -1}, {11, 4}});
}

TEST_F(PlineOffset, ArcsGrowOrShrinkWithTheirTurnAndCollapseToNothing)
{
    // A half circle from (0, 0) to (4, 0) through (2, -2), turning counter-clockwise.
    const std::vector<PlOffVertex> half = {{{0, 0}, 1.0}, {{4, 0}}};
    struct Case {
        double d;
        CGePoint start;
        CGePoint end;
    };
    // The circle has centre (2, 0) and radius 2, and its outside lies to the right. A distance of
    // 1 gives radius 3, so the ends are at x = -1 and 5; -1.5 gives radius 0.5 and ends at 1.5 and
    // 2.5. The sweep does not change, so the bulge stays 1.
    for (const Case& c : std::vector<Case>{{1.0, {-1, 0}, {5, 0}}, {-1.5, {1.5, 0}, {2.5, 0}}}) {
        SCOPED_TRACE(c.d);
        ZvDbPolyline* p = Make(kPlineFitBulge, false, half);
        ZvDbPolyline* made = OffsetOnce(*p, c.d);
        ASSERT_NE(made, nullptr);
        ExpectPoints(*made, {c.start, c.end});
        EXPECT_NEAR(made->Vertex(0)->value, 1.0, 1e-9);
    }
    // At -2 the radius reaches zero and at -3 it would be negative, so nothing is left to draw.
    // That counts as success with no result: the call returns true, the count is 0, and neither an
    // entity nor an event appears.
    for (const double d : {-2.0, -3.0}) {
        ZvDbPolyline* p = Make(kPlineFitBulge, false, half);
        const size_t before = model->Entities().Count();
        int32_t count = -1;
        // Starts as a valid pointer, so that the later null check proves the call cleared it.
        ZvDbEntity* first = p;
        EXPECT_TRUE(p->Offset(d, &count, &first));
        EXPECT_EQ(count, 0);
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(model->Entities().Count(), before);
        EXPECT_TRUE(Seen().empty());
        // Both out parameters are optional, also on the path that makes nothing.
        EXPECT_TRUE(p->Offset(d, nullptr, nullptr));
    }
}

TEST_F(PlineOffset, ACircleOfTwoHalvesStaysACircle)
{
    for (const double bulge : {1.0, -1.0}) {
        for (const double d : {1.0, -1.0}) {
            SCOPED_TRACE(bulge * 10 + d);
            // Two half circles between (0, 0) and (4, 0) with the same bulge form a full circle of
            // radius 2 about (2, 0). The sign of the bulge gives the direction of travel and so
            // decides which side is the outside.
            ZvDbPolyline* p = Make(kPlineFitBulge, true, {{{0, 0}, bulge}, {{4, 0}, bulge}});
            ZvDbPolyline* made = OffsetOnce(*p, d);
            ASSERT_NE(made, nullptr);
            // Counter-clockwise halves grow to the right of travel.
            const double radius = 2.0 + (bulge > 0 ? d : -d);
            // With bulge 1 and distance 1 the radius is 3; with bulge -1 and distance 1 it is 1.
            // The check is on the distance from the centre, so it does not matter where on the
            // circle the two halves join.
            for (int32_t i = 0; i < made->VertexCount(); ++i)
                EXPECT_NEAR(geDistance(made->Vertex(i)->point, {2, 0}), radius, 1e-9);
            // Vertices on the right circle would not reveal a lost or reversed half; the full
            // circumference does.
            EXPECT_NEAR(made->Length(), 2 * std::numbers::pi * radius, 1e-6);
        }
    }
}

TEST_F(PlineOffset, TwoArcsOfAnSMeetWhereTheirCirclesTouch)
{
    // Clockwise over (2, 2), then counter-clockwise under (6, -2): to the right the first shrinks
    // to radius 1, the second grows to 3, and their circles touch at (3, 0).
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{{0, 0}, -1.0}, {{4, 0}, 1.0}, {{8, 0}}});
    ZvDbPolyline* made = OffsetOnce(*p, 1.0);
    ASSERT_NE(made, nullptr);
    // The first arc runs about (2, 0) with radius 1 from x = 1 to 3, the second about (6, 0) with
    // radius 3 from x = 3 to 9. They need no joining arc, so three vertices remain.
    ExpectPoints(*made, {{1, 0}, {3, 0}, {9, 0}});
    EXPECT_NEAR(made->Vertex(0)->value, -1.0, 1e-6);
    EXPECT_NEAR(made->Vertex(1)->value, 1.0, 1e-6);
    // Two half circles of radius 1 and 3 measure pi + 3 pi = 4 pi.
    EXPECT_NEAR(made->Length(), 4 * std::numbers::pi, 1e-6);
}

TEST_F(PlineOffset, ALineAndAnArcThatDoNotMeetAreJoinedByAnArcAboutTheCorner)
{
    // East to (10, 0), then a counter-clockwise half circle about (12, 0) to (14, 0). Offset to
    // the left by 1.5, the line and the arc's circle of radius 0.5 do not meet.
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{{0, 0}}, {{10, 0}, 1.0}, {{14, 0}}});
    ZvDbPolyline* made = OffsetOnce(*p, -1.5);
    ASSERT_NE(made, nullptr);
    // The line moves up to y = 1.5, which passes 1.5 from the centre (12, 0) while the shrunk
    // circle reaches just 0.5. The gap from (10, 1.5) to (11.5, 0) is closed by an arc of radius
    // 1.5 about the corner (10, 0), which adds one vertex to the source's three.
    ExpectPoints(*made, {{0, 1.5}, {10, 1.5}, {11.5, 0}, {12.5, 0}});
    // A clockwise quarter about the corner, then the shrunk arc.
    EXPECT_NEAR(made->Vertex(1)->value, std::tan(-std::numbers::pi / 8), 1e-9);
    EXPECT_NEAR(made->Vertex(2)->value, 1.0, 1e-9);
    // The straight piece must carry a bulge of exactly zero, so that it stays a line and does not
    // become a very flat arc.
    EXPECT_EQ(made->Vertex(0)->value, 0.0);
}

TEST_F(PlineOffset, ARoundedRectangleKeepsItsArcsUntilTheyCollapse)
{
    // 20 by 10, counter-clockwise, with corner arcs of radius 2 that touch their sides.
    const double t = std::tan(std::numbers::pi / 8);
    // A bulge is the tangent of a quarter of the sweep, so tan(pi / 8) makes a quarter circle. It
    // sits on the vertex where each corner arc starts; the vertices between start the straight
    // sides.
    const std::vector<PlOffVertex> shape = {{{2, 0}},  {{18, 0}, t}, {{20, 2}}, {{20, 8}, t},
                                            {{18, 10}}, {{2, 10}, t}, {{0, 8}},  {{0, 2}, t}};
    struct Case {
        double d;
        int32_t vertices;
        double area;
        double length;
    };
    // What four rounded corners take from a full rectangle at radius 1, the square of side 2 less
    // the unit circle. It scales with the radius squared: at radius 3 the area is 264 - 9 * 0.858,
    // about 256.27.
    const double corners = 4.0 - std::numbers::pi;
    const double pi = std::numbers::pi;
    // The straight sides keep 2 * (16 + 6) = 44 as long as the arcs exist, and the arcs add one
    // full circle. At -2 the arc radius is zero, leaving the four corners of a 16 by 6 rectangle;
    // at -3 the sides have to be joined across the vanished arcs, giving 14 by 4.
    for (const Case& c : std::vector<Case>{{1.0, 8, 22 * 12 - corners * 9, 44 + 6 * pi},
                                           {-1.0, 8, 18 * 8 - corners * 1, 44 + 2 * pi},
                                           {-2.0, 4, 16 * 6, 44},
                                           {-3.0, 4, 14 * 4, 36}}) {
        SCOPED_TRACE(c.d);
        ZvDbPolyline* p = Make(kPlineFitBulge, true, shape);
        ZvDbPolyline* made = OffsetOnce(*p, c.d);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->VertexCount(), c.vertices);
        EXPECT_NEAR(made->Area(), c.area, 1e-6);
        EXPECT_NEAR(made->Length(), c.length, 1e-6);
    }
}

TEST_F(PlineOffset, AConstantWidthGoesWithTheResult)
{
    // One kind for each way the result is built: segment by segment for bulges, by corner radii
    // for the rounded kind, by moved control points for a curve.
    for (const int32_t fit : {kPlineFitBulge, kPlineFitRound, kPlineFitCubic}) {
        SCOPED_TRACE(fit);
        ZvDbPolyline* p = Make(fit, true, kPlOffSquare);
        p->SetConstWidth(0.5);
        Forget();
        ZvDbPolyline* made = OffsetOnce(*p, 1.0);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ConstWidth(), 0.5);
        // The mask is compared with both bits rather than with zero, so the test fails if one of
        // the two flags is missing.
        EXPECT_EQ(made->PlineFlags() & (kPlineConstWidth | kPlineWidths), kPlineConstWidth | kPlineWidths);
        for (int32_t i = 0; i < made->VertexCount(); ++i) {
            EXPECT_EQ(made->Vertex(i)->startWidth, 0.5);
            EXPECT_EQ(made->Vertex(i)->endWidth, 0.5);
        }
    }
}

TEST_F(PlineOffset, ElevationsFollowTheirSourceVertices)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{{0, 0}}, {{10, 0}}, {{10, 10}}});
    // Three different elevations, so that a result whose vertices took them one place too early or
    // too late would fail.
    p->Vertex(0)->z = 1.0;
    p->Vertex(1)->z = 2.0;
    p->Vertex(2)->z = 3.0;
    ZvDbPolyline* made = OffsetOnce(*p, 1.0);
    ASSERT_NE(made, nullptr);
    ExpectPoints(*made, {{0, -1}, {11, -1}, {11, 10}});
    EXPECT_EQ(made->Vertex(0)->z, 1.0);
    EXPECT_EQ(made->Vertex(1)->z, 2.0);
    EXPECT_EQ(made->Vertex(2)->z, 3.0);
}

// Convex polygons, counter-clockwise, with the offset inside or outside: every side of the
// result runs at the distance from its source side, and none is lost.
TEST_F(PlineOffset, ConvexPolygonSidesRunAtTheDistance)
{
    // The fixed seed repeats the same number sequence in every run, so a failing round can be
    // found again by its trace number.
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int n = 3 + static_cast<int>(unit(random) * 10);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(unit(random) * 2 * std::numbers::pi);
        // Sorted angles on a circle of radius 100 give the points in counter-clockwise order,
        // which makes the polygon convex.
        std::sort(angles.begin(), angles.end());
        std::vector<PlOffVertex> vertices;
        for (const double a : angles) {
            const PlOffVertex v{{100 * std::cos(a), 100 * std::sin(a)}};
            // Points closer than 5 to the last one kept are dropped, and the round is skipped
            // below if the closing side is too short. The sides thus stay long beside the
            // distances used, which run from 0.1 to 1.1.
            if (vertices.empty() || geDistance(vertices.back().p, v.p) > 5.0)
                vertices.push_back(v);
        }
        if (vertices.size() < 3 || geDistance(vertices.back().p, vertices.front().p) < 5.0)
            continue;
        const double d = (unit(random) < 0.5 ? -1.0 : 1.0) * (0.1 + unit(random));
        ZvDbPolyline* p = Make(kPlineFitBulge, true, vertices);
        ZvDbPolyline* made = OffsetOnce(*p, d);
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->VertexCount(), p->VertexCount());
        for (int32_t i = 0; i < made->VertexCount(); ++i) {
            // The middle of a result side is measured back to the source. SignedDistance and
            // Offset must agree on sign as well as size, so a side that landed on the wrong side
            // of the source fails too.
            const CGePoint mid =
                geMidpoint(made->Vertex(i)->point, made->Vertex((i + 1) % made->VertexCount())->point);
            double along = 0.0;
            ASSERT_TRUE(p->SignedDistance(mid, along));
            EXPECT_NEAR(along, d, 1e-9);
        }
    }
}

// Random polylines of lines and arcs, repeated points among them: every offset succeeds, makes at
// most one polyline of finite vertices, and leaves no spike in it.
TEST_F(PlineOffset, RandomBulgePolylinesGiveSoundResults)
{
    std::mt19937 random(4321);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const int n = 2 + static_cast<int>(unit(random) * 12);
        std::vector<PlOffVertex> vertices;
        for (int i = 0; i < n; ++i) {
            // About one vertex in ten repeats the one before it, which gives segments of no
            // length. The first vertex has nothing to repeat, hence the index test before the
            // random one.
            const CGePoint p = (i > 0 && unit(random) < 0.1) ? vertices.back().p
                                                              : CGePoint{unit(random) * 20, unit(random) * 20};
            // Four in ten segments are arcs with a bulge between -1.5 and 1.5, so sweeps beyond a
            // half circle occur in both directions; the others are straight.
            vertices.push_back({p, unit(random) < 0.4 ? (unit(random) - 0.5) * 3 : 0.0});
        }
        ZvDbPolyline* p = Make(kPlineFitBulge, unit(random) < 0.5, vertices);
        int32_t count = -1;
        ZvDbEntity* first = nullptr;
        // Distances run from -3 to 3 on shapes within a 20 by 20 square, so arcs and whole pieces
        // may vanish. The call must still return true, with a count that agrees with the pointer.
        ASSERT_TRUE(p->Offset((unit(random) - 0.5) * 6, &count, &first));
        ASSERT_EQ(count, first ? 1 : 0);
        const auto* made = static_cast<const ZvDbPolyline*>(first);
        if (!made)
            continue;
        EXPECT_FALSE(made->IsUnderConstruction());
        std::vector<ZvOffsetVertex> check;
        for (int32_t i = 0; i < made->VertexCount(); ++i) {
            const ZvVertex* v = made->Vertex(i);
            EXPECT_TRUE(std::isfinite(v->point.x) && std::isfinite(v->point.y) && std::isfinite(v->value));
            check.push_back({v->point, v->value, v->z});
        }
        EXPECT_GE(check.size(), 2u);
        // The finished vertices go through the spike clean-up once more. If it still finds
        // something to delete, the offset stopped too early or closed the ring without checking
        // its seam.
        const size_t before = check.size();
        plineOffsetRemoveSpikes(check, made->IsPlineClosed());
        EXPECT_EQ(check.size(), before);
    }
}

TEST_F(PlineOffset, RoundedCornersGrowOnTheOutsideAndStopAtZero)
{
    struct Case {
        double d;
        double radius;
    };
    // The source radius is 2 and each corner turns left, so the distance is added: 3 and 1, while
    // 2 - 3 is held at 0 instead of going negative.
    for (const Case& c : std::vector<Case>{{1.0, 3.0}, {-1.0, 1.0}, {-3.0, 0.0}}) {
        SCOPED_TRACE(c.d);
        ZvDbPolyline* p = Make(kPlineFitRound, true, kPlOffSquare);
        p->SetHasDefaultRadius(true);
        p->SetDefaultRadius(2.0);
        Forget();
        ZvDbPolyline* made = OffsetOnce(*p, c.d);
        ASSERT_NE(made, nullptr);
        for (int32_t i = 0; i < made->VertexCount(); ++i)
            EXPECT_EQ(made->Vertex(i)->value, c.radius);
        // The result carries radii of its own; the source keeps its default radius.
        EXPECT_EQ(made->PlineFlags() & kPlineDefaultRadius, 0u);
        EXPECT_NE(p->PlineFlags() & kPlineDefaultRadius, 0u);
        // The default radius had been written into the source's vertices; they must still hold 2,
        // whatever radius the result has.
        EXPECT_EQ(p->Vertex(0)->value, 2.0);
        // Unlike the bulge kind, the vertices keep their order from source vertex 0. For the
        // distance -3 the corners are (3, 3), (7, 3), (7, 7) and (3, 7).
        const double s = c.d;
        ExpectPoints(*made, {{-s, -s}, {10 + s, -s}, {10 + s, 10 + s}, {-s, 10 + s}});
    }
    // A right turn (clockwise) shrinks by a positive distance; ends of an open polyline and
    // sharp corners keep their radius.
    ZvDbPolyline* p = Make(kPlineFitRound, false, {{{0, 0}, 2.0}, {{10, 0}, 2.0}, {{10, -10}, 0.0}, {{20, -10}, 2.0}});
    // The turn at (10, 0) is to the right, so its radius becomes 2 - 1.5 = 0.5. The left turn at
    // (10, -10) would grow by the same rule, but a sharp corner of radius 0 must stay sharp.
    ZvDbPolyline* made = OffsetOnce(*p, 1.5);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Vertex(0)->value, 2.0);
    EXPECT_EQ(made->Vertex(1)->value, 0.5);
    EXPECT_EQ(made->Vertex(2)->value, 0.0);
    EXPECT_EQ(made->Vertex(3)->value, 2.0);
}

TEST_F(PlineOffset, CurveKindsMoveTheirControlPoints)
{
    for (const int32_t fit : {kPlineFitQuad, kPlineFitCubic, kPlineFitBezier, kPlineFitSpline, kPlineFitLinQuad}) {
        SCOPED_TRACE(fit);
        ZvDbPolyline* p = Make(fit, false, {{{0, 0}, 0.5}, {{10, 0}, 0.7}, {{10, 10}, 0.9}});
        // Width, elevation and start angle are given to single vertices or to the spline alone, so
        // the checks below show that they travel with the right vertex and kind.
        p->SetVertexStartWidth(*p->Vertex(1), 0.25);
        p->Vertex(2)->z = 4.0;
        if (fit == kPlineFitSpline) {
            p->SetHasStartAngle(true);
            p->SetStartAngle(0.3);
        }
        Forget();
        ZvDbPolyline* made = OffsetOnce(*p, 1.0);
        ASSERT_NE(made, nullptr);
        // The corner along its bisector, the ends perpendicular to their legs.
        ExpectPoints(*made, {{0, -1}, {11, -1}, {11, 10}});
        EXPECT_EQ(made->Vertex(0)->value, 0.5);
        EXPECT_EQ(made->Vertex(2)->value, 0.9);
        EXPECT_EQ(made->Vertex(1)->startWidth, 0.25);
        EXPECT_EQ(made->Vertex(2)->z, 4.0);
        EXPECT_EQ(made->PlineFlags(), p->PlineFlags());
        EXPECT_EQ(made->StartAngle(), p->StartAngle());
    }
    // So sharp a corner that the miter passes its cut-off: the vertex moves off its incoming leg.
    ZvDbPolyline* p = Make(kPlineFitSpline, false, {{{0, 0}}, {{10, 0}}, {{0, 0.01}}});
    // The legs enclose about 0.001 radians, so the full miter would reach some 2000 units. Instead
    // the vertex moves square to the leg coming from the west, from (10, 0) to (10, -1).
    ZvDbPolyline* made = OffsetOnce(*p, 1.0);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->Vertex(1)->point.x, 10.0, 1e-12);
    EXPECT_NEAR(made->Vertex(1)->point.y, -1.0, 1e-12);
    // Up to the cut-off the miter is capped at ten times the distance.
    ZvDbPolyline* q = Make(kPlineFitSpline, false, {{{0, 0}}, {{10, 0}}, {{0, 1.5}}});
    ZvDbPolyline* capped = OffsetOnce(*q, 1.0);
    ASSERT_NE(capped, nullptr);
    // The legs enclose about 8.5 degrees, for which the full miter is 1 / sin(4.27 degrees), about
    // 13.4. That is cut to 10.
    EXPECT_NEAR(geDistance(capped->Vertex(1)->point, {10, 0}), 10.0, 1e-9);
}

TEST_F(PlineOffset, RepeatedVerticesMoveWithTheirCorner)
{
    // A closed spline repeats its first vertex at its end; a duplicate sits inside the list.
    ZvDbPolyline* p = Make(kPlineFitSpline, true, {{{0, 0}}, {{10, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}, {{0, 0}}});
    ZvDbPolyline* made = OffsetOnce(*p, 1.0);
    ASSERT_NE(made, nullptr);
    // A segment between equal points has no direction, so both copies must use the neighbours
    // beyond them. The two at (10, 0) land together on (11, -1), and first and last stay equal on
    // (-1, -1), which keeps the ring closed.
    ExpectPoints(*made, {{-1, -1}, {11, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}});
    ZvDbPolyline* round = Make(kPlineFitRound, true, {{{0, 0}, 1.0}, {{10, 0}, 1.0}, {{10, 10}, 1.0}, {{0, 10}, 1.0}, {{0, 0}, 1.0}});
    ZvDbPolyline* grown = OffsetOnce(*round, 1.0);
    ASSERT_NE(grown, nullptr);
    for (int32_t i = 0; i < grown->VertexCount(); ++i)
        EXPECT_EQ(grown->Vertex(i)->value, 2.0);
}

TEST_F(PlineOffset, IsRefusedOnALockedLayerInAReadOnlyDrawingForOneVertexAndNoDistance)
{
    for (const int32_t fit : {kPlineFitBulge, kPlineFitRound, kPlineFitSpline}) {
        ZvDbPolyline* p = Make(fit, true, kPlOffSquare);
        const size_t before = model->Entities().Count();
        ASSERT_NE(p->Layer(), nullptr);
        // Each obstacle is removed again before the next is set up, so that every refusal has a
        // single cause.
        p->Layer()->flags |= kLayerFlagLocked;
        EXPECT_FALSE(p->Offset(1.0, nullptr, nullptr));
        p->Layer()->flags &= ~kLayerFlagLocked;
        drw.readOnly = true;
        EXPECT_FALSE(p->Offset(1.0, nullptr, nullptr));
        drw.readOnly = false;
        for (const double d : {std::nan(""), HUGE_VAL, -HUGE_VAL})
            EXPECT_FALSE(p->Offset(d, nullptr, nullptr));
        // One vertex gives no segment and so no direction to offset from. This source is itself a
        // new entity, which is why the count below is one higher than before.
        ZvDbPolyline* single = Make(fit, false, {{{1, 1}}});
        int32_t count = 5;
        EXPECT_FALSE(single->Offset(1.0, &count, nullptr));
        EXPECT_EQ(model->Entities().Count(), before + 1);
        EXPECT_TRUE(Seen().empty());
        EXPECT_FALSE(drw.modified);
    }
}

TEST_F(PlineOffset, UndoRemovesTheResultAndTheToleranceIsLeftAsFound)
{
    for (const int32_t fit : {kPlineFitBulge, kPlineFitRound, kPlineFitCubic}) {
        SCOPED_TRACE(fit);
        ZvDbPolyline* p = Make(fit, true, {{{0, 0}, 0.5}, {{10, 0}}, {{10, 10}, -0.3}, {{0, 10}}});
        const std::vector<ZvUndoVertex> before = p->GetUndoVertices();
        const uint32_t flagsBefore = p->PlineFlags();
        // The intersection tolerance is global state, so it is asserted at its start value first;
        // otherwise the check after the offset would prove nothing.
        ASSERT_EQ(geState().geInterTol, kGeInterTolStart);
        // The group makes the offset a single step, which one Undo call takes back.
        drw.UndoManager().BeginGroup();
        ZvDbPolyline* made = OffsetOnce(*p, 0.5);
        drw.UndoManager().EndGroup();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(geState().geInterTol, kGeInterTolStart);
        EXPECT_FALSE(made->IsDeleted());
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        // Undo marks the result as deleted and keeps the object, so the pointer can still be read
        // here and Redo can bring the same entity back.
        EXPECT_TRUE(made->IsDeleted());
        EXPECT_FALSE(p->IsDeleted());
        EXPECT_EQ(p->PlineFlags(), flagsBefore);
        const std::vector<ZvUndoVertex> after = p->GetUndoVertices();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].point, before[i].point);
            EXPECT_EQ(after[i].bulge, before[i].bulge);
        }
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
        EXPECT_FALSE(made->IsDeleted());
    }
}

// The clean-up as its rule reads: walk from the first vertex, delete the first spike, start again.
void PlOffNaiveSpikes(std::vector<ZvOffsetVertex>& v, bool closed)
{
    for (;;) {
        bool deleted = false;
        const size_t n = v.size();
        for (size_t i = 0; i < n; ++i) {
            // The ends of an open list have one neighbour and cannot be spikes. In a closed list
            // the first and last vertices are neighbours of each other. Below three vertices
            // nothing is deleted, so a pair remains.
            const bool hasPrev = i > 0 || closed;
            const bool hasNext = i + 1 < n || closed;
            if (!hasPrev || !hasNext || n < 3)
                continue;
            const CGePoint& a = v[i > 0 ? i - 1 : n - 1].point;
            const CGePoint& b = v[i + 1 < n ? i + 1 : 0].point;
            // The angle between the directions to both neighbours, brought into the range from 0
            // to two pi because fmod keeps the sign of the difference.
            double between = std::fmod(geAngle(v[i].point, a) - geAngle(v[i].point, b), kGeTwoPi);
            if (between < 0.0)
                between += kGeTwoPi;
            // True when the two directions are less than 2 degrees apart, on either side of zero.
            // An angle of 1 degree gives 179 > 178 and is a spike; a straight run gives 0 and a
            // right angle 90, and both stay.
            if (std::abs(std::numbers::pi - between) > std::numbers::pi - 2.0 * std::numbers::pi / 180.0) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                deleted = true;
                break;
            }
        }
        if (!deleted)
            return;
    }
}

TEST_F(PlineOffset, SpikesGoOneAtATimeFromTheFirst)
{
    struct Case {
        const char* name;
        std::vector<CGePoint> points;
        bool closed;
        std::vector<CGePoint> kept;
    };
    // In the reversal both (10, 0) and (5, 0) are spikes at first. Deleting (10, 0) makes (5, 0)
    // part of a straight run, so it stays; taking them in the other order would keep (10, 0)
    // instead. The cases therefore fix the order as well as the rule.
    const std::vector<Case> cases = {
        {"a spike out of a straight run", {{0, 0}, {10, 0}, {12, 0.01}, {10, 0.02}, {20, 0}}, false,
         {{0, 0}, {10, 0}, {10, 0.02}, {20, 0}}},
        {"a reversal along one line", {{0, 0}, {10, 0}, {5, 0}, {20, 0}}, false, {{0, 0}, {5, 0}, {20, 0}}},
        {"the first vertex of a closed ring, by its wrapped neighbour", {{0, 0}, {10, 0.01}, {10, 10}, {0, 10}, {10, 0}},
         true, {{10, 0.01}, {10, 10}, {0, 10}, {10, 0}}},
        {"a right angle stays", {{0, 0}, {10, 0}, {10, 10}}, false, {{0, 0}, {10, 0}, {10, 10}}},
        {"a closed ring down to a pair", {{0, 0}, {10, 0}, {5, 0}}, true, {{10, 0}, {5, 0}}},
        {"a closed pair stays", {{0, 0}, {10, 0}}, true, {{0, 0}, {10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ZvOffsetVertex> v;
        for (const CGePoint& p : c.points)
            v.push_back({p, 0.0, 0.0});
        plineOffsetRemoveSpikes(v, c.closed);
        ASSERT_EQ(v.size(), c.kept.size());
        // Compared exactly, because the clean-up deletes vertices but must not move those it
        // keeps.
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_EQ(v[i].point, c.kept[i]);
    }
}

TEST_F(PlineOffset, SpikeRemovalAgreesWithTheWalkFromTheFirst)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const int n = 1 + static_cast<int>(unit(random) * 40);
        std::vector<ZvOffsetVertex> v;
        CGePoint at{0, 0};
        double heading = 0.0;
        for (int i = 0; i < n; ++i) {
            // Mostly forward, often doubling back, sometimes on the spot.
            const double r = unit(random);
            // Three steps in ten turn back by pi give or take 0.025 radians, about 1.4 degrees,
            // which is within the spike limit of 2 degrees. The others turn by up to half a
            // radian.
            heading += r < 0.3 ? std::numbers::pi + (unit(random) - 0.5) * 0.05 : (unit(random) - 0.5);
            const double step = r > 0.95 ? 0.0 : 1.0 + unit(random) * 5;
            at = {at.x + step * std::cos(heading), at.y + step * std::sin(heading)};
            // The bulge field holds the vertex's index here. It shows which vertices survived even
            // where several share one point.
            v.push_back({at, static_cast<double>(i), 0.0});
        }
        const bool closed = unit(random) < 0.5;
        std::vector<ZvOffsetVertex> expected = v;
        PlOffNaiveSpikes(expected, closed);
        plineOffsetRemoveSpikes(v, closed);
        ASSERT_EQ(v.size(), expected.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_EQ(v[i].bulge, expected[i].bulge);
    }
}

TEST_F(PlineOffset, TheFarMeetingOfAVerySharpCornerIsASpikeAndGoes)
{
    // The legs turn by less than 2 degrees: their offsets meet some 66 units beyond the corner,
    // from where the path doubles back.
    ZvDbPolyline* p = Make(kPlineFitBulge, false, {{{0, 0}}, {{10, 0}}, {{0, 0.3}}});
    ZvDbPolyline* made = OffsetOnce(*p, 1.0);
    ASSERT_NE(made, nullptr);
    // The direction square to the second leg on its right, about 88.3 degrees. The end (0, 0.3)
    // thus moves to roughly (0.03, 1.3), and the meeting point far to the east is gone.
    const double a = std::atan2(0.3, -10.0) - std::numbers::pi / 2;
    ExpectPoints(*made, {{0, -1}, {std::cos(a), 0.3 + std::sin(a)}});
    // The extents are those of what is left.
    EXPECT_LT(made->Extents().right, 1.0);
}

} // namespace
