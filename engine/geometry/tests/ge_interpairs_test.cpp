// The intersection pair functions: the buffer's bound and its cut flag, the array forms, points
// at vertices and tangency under the tolerance.
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/tests/ge_test_support.h"
#include "engine/geometry/ge_tolerances.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {


CGePoint BufferPoint(int n)
{
    CGePoint p;
    EXPECT_TRUE(geInterGetPoint(n, p));
    return p;
}

// An open zigzag of the given number of segments between x = -2 and x = 2, rising by 0.001 a
// segment from y = -0.5: every segment crosses the unit circle twice and the y axis once.
void Zigzag(int segments, CGePolyline& out)
{
    out.Clear();
    for (int i = 0; i <= segments; ++i)
        out.AddPoint(i % 2 == 0 ? -2.0 : 2.0, -0.5 + 0.001 * i, 0.0);
}

} // namespace

TEST(GeInterBuffer, PolylineCrossingACircleTwicePerSegmentStopsAtTheBoundAndSaysSo)
{
    CGePolyline zigzag;
    Zigzag(600, zigzag);
    const CGeCircle unit{1.0, {0, 0}};
    EXPECT_EQ(geIntersectPolyCircle(zigzag, unit, 0), kGeInterPointsMax);
    EXPECT_TRUE(geInterCut());
    // The points kept are the first ones: segment 499 gives points 998 and 999.
    std::array<CGePoint, 2> last;
    ASSERT_EQ(geIntersectLineCircle({{2, -0.5 + 0.499}, {-2, -0.5 + 0.5}}, unit, 0, last), 2);
    EXPECT_TRUE(PointNear(BufferPoint(999), last[1]));
    CGePoint p;
    EXPECT_FALSE(geInterGetPoint(kGeInterPointsMax, p));

    // The next intersection starts afresh.
    Zigzag(500, zigzag);
    EXPECT_EQ(geIntersectPolyCircle(zigzag, unit, 0), kGeInterPointsMax);
    EXPECT_FALSE(geInterCut());
    EXPECT_EQ(geIntersectCircles(unit, {1.0, {5, 0}}), 0);
    EXPECT_FALSE(geInterCut());
}

TEST(GeInterBuffer, EveryBufferFormReportsACutAndOnlyWhenPointsWereLost)
{
    const CGeLine axis{{0, -10}, {0, 10}};
    const CGeArc upper{1.0, 0.0, kGePi, {0, 0}};
    CGePolyline zigzag;
    struct Run {
        int segments;
        bool cut;
    };
    for (const Run run : {Run{1000, false}, Run{1001, true}}) {
        SCOPED_TRACE(run.segments);
        Zigzag(run.segments, zigzag);
        EXPECT_EQ(geIntersectLinePoly(axis, zigzag, 0), kGeInterPointsMax);
        EXPECT_EQ(geInterCut(), run.cut);
        CGePolyline line;
        line.SetPoints(std::array<CGePoint, 2>{axis.start, axis.end}, false);
        EXPECT_EQ(geIntersectPolys(zigzag, line, 0), kGeInterPointsMax);
        EXPECT_EQ(geInterCut(), run.cut);
        EXPECT_EQ(geIntersectXlinePoly({{0, 0}, kGePi / 2, 0}, zigzag, 0), kGeInterPointsMax);
        EXPECT_EQ(geInterCut(), run.cut);
    }
    // Segments rising through the upper half circle: 1002 segments, each meeting it once.
    zigzag.Clear();
    for (int i = 0; i <= 1002; ++i)
        zigzag.AddPoint(i % 2 == 0 ? -0.1 : 0.1, i % 2 == 0 ? 0.5 : 1.5, 0.0);
    EXPECT_EQ(geIntersectPolyArc(zigzag, upper, 0), kGeInterPointsMax);
    EXPECT_TRUE(geInterCut());
}

TEST(GeIntersectLinePoly, ArrayFormStopsAtItsSizeAndLeavesTheBufferAlone)
{
    const CGeCircle unit{1.0, {0, 0}};
    ASSERT_EQ(geIntersectCircles(unit, {1.0, {1, 0}}), 2);
    CGePolyline zigzag;
    Zigzag(10, zigzag);
    std::array<CGePoint, 3> out;
    EXPECT_EQ(geIntersectLinePoly({{0, -10}, {0, 10}}, zigzag, 0, out), 3);
    EXPECT_TRUE(PointNear(out[0], {0, -0.4995}, 1e-12));
    EXPECT_TRUE(PointNear(BufferPoint(0), {0.5, -std::sqrt(0.75)}, 1e-12));
    EXPECT_FALSE(geInterCut());
}

TEST(GeIntersectLinePoly, VerticesAndTheClosingSegment)
{
    CGePolyline square;
    square.SetRect({0, 0, 2, 2});
    // Through the corners (0,0) and (2,2): each met by two segments. The corner where the
    // first segment starts comes again with the closing segment, which is not just before it.
    ASSERT_EQ(geIntersectLinePoly({{-1, -1}, {3, 3}}, square, 0), 3);
    EXPECT_TRUE(PointNear(BufferPoint(0), {0, 0}));
    EXPECT_TRUE(PointNear(BufferPoint(1), {2, 2}));
    EXPECT_TRUE(PointNear(BufferPoint(2), {0, 0}));
    // Opened, the square loses its closing segment (the bottom edge) and a crossing with it.
    EXPECT_EQ(geIntersectLinePoly({{1, -1}, {1, 3}}, square, 0), 2);
    square.SetClosed(false);
    EXPECT_EQ(geIntersectLinePoly({{1, -1}, {1, 3}}, square, 0), 1);
    // A polyline of one vertex meets nothing.
    CGePolyline dot;
    dot.AddPoint(0, 0, 0.0);
    EXPECT_EQ(geIntersectLinePoly({{-1, 0}, {1, 0}}, dot, 3), 0);
}

TEST(GeIntersectCircles, TangentWithinTheToleranceAndCoincident)
{
    const CGeCircle unit{1.0, {0, 0}};
    struct Row {
        CGeCircle other;
        int count;
        CGePoint first;
    };
    const Row rows[] = {
        {{1.0, {2.0 + 5e-8, 0}}, 1, {1, 0}}, // outside, a hair apart
        {{1.0, {2.0 - 5e-8, 0}}, 1, {1, 0}}, // outside, a hair over
        {{1.0, {2.0 + 2e-7, 0}}, 0, {}},
        {{0.5, {0, 0.5}}, 1, {0, 1}},      // inside, touching
        {{3.0, {0, -2}}, 1, {0, 1}},       // around it, touching
        {{1.0, {0, 0}}, 1, {1, 0}},        // the same circle
        {{1.0 + 1e-8, {0, 0}}, 1, {1, 0}}, // all but the same
        {{0.5, {0, 0}}, 0, {}},            // concentric
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.other.radius);
        ASSERT_EQ(geIntersectCircles(row.other, unit), row.count);
        if (row.count > 0) {
            EXPECT_TRUE(PointNear(BufferPoint(0), row.first, 1e-7));
        }
    }
    // Arcs on one circle meet where the circles do, when that point lies in both sweeps.
    const CGeArc right{1.0, -kGePi / 2, kGePi, {0, 0}};
    const CGeArc left{1.0, kGePi / 2, kGePi, {0, 0}};
    EXPECT_EQ(geIntersectArcs(right, right, 0), 1);
    EXPECT_EQ(geIntersectArcs(left, left, 0), 0);
    EXPECT_EQ(geIntersectArcs(left, left, kGeInterFirst), 1);
}

TEST(GeIntersectLineCircle, TouchingLineUnderTheTolerance)
{
    const CGeCircle unit{1.0, {0, 0}};
    for (const double y : {1.0 - 5e-8, 1.0, 1.0 + 5e-8}) {
        SCOPED_TRACE(y);
        ASSERT_EQ(geIntersectLineCircle({{-2, y}, {2, y}}, unit, 0), 1);
        EXPECT_TRUE(PointNear(BufferPoint(0), {0, y}));
    }
    EXPECT_EQ(geIntersectLineCircle({{-2, 1.0 + 2e-7}, {2, 1.0 + 2e-7}}, unit, 0), 0);
    // The touching point of a segment that stops short of it is not on the segment.
    EXPECT_EQ(geIntersectLineCircle({{-2, 1}, {-1, 1}}, unit, 0), 0);
    EXPECT_EQ(geIntersectLineCircle({{-2, 1}, {-1, 1}}, unit, 1), 1);
}

TEST(GeIntersectCircleArc, PointsOutsideTheSweepAreDroppedInOrder)
{
    const CGeCircle unit{1.0, {0, 0}};
    // The crossings, in order, are (0.5, h) and (0.5, -h); each arc keeps the one in its sweep.
    const CGeArc upper{1.0, 0.0, kGePi, {1, 0}};
    ASSERT_EQ(geIntersectCircleArc(unit, upper, 0), 1);
    EXPECT_TRUE(PointNear(BufferPoint(0), {0.5, std::sqrt(0.75)}));
    CGePoint p;
    EXPECT_FALSE(geInterGetPoint(1, p));
    const CGeArc lower{1.0, kGePi, kGePi, {1, 0}};
    ASSERT_EQ(geIntersectCircleArc(unit, lower, 0), 1);
    EXPECT_TRUE(PointNear(BufferPoint(0), {0.5, -std::sqrt(0.75)}));
    // An arc of no radius is a point at its centre.
    const CGeArc none{-1.0, 0.0, kGePi, {3, 0}};
    EXPECT_EQ(geIntersectCircleArc(unit, none, kGeInterSecond), 0);
}
