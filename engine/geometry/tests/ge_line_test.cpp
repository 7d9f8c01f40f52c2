// Operations of the segment, arc and construction-line values.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_values.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <array>
#include <vector>

namespace {

// Checks queries and in-place edits of segments, arcs and construction lines against coordinates
// worked out by hand. The tests build a value, call one or more operations on it and compare
// points, mostly through LineNear, which checks the start before the end and names the one that
// differs. Some tests feed the changed value into the next call, so the order of calls within them
// matters. The tolerance is part of each check: 0 where a coordinate must come out exactly, a
// small one where rotation or division rounds.
double LengthOf(const CGeLine& l)
{
    return std::hypot(l.end.x - l.start.x, l.end.y - l.start.y);
}

::testing::AssertionResult LineNear(const CGeLine& a, const CGeLine& b, double tol = 1e-12)
{
    ::testing::AssertionResult s = PointNear(a.start, b.start, tol);
    if (!s)
        return s << " at the start";
    ::testing::AssertionResult e = PointNear(a.end, b.end, tol);
    if (!e)
        return e << " at the end";
    return ::testing::AssertionSuccess();
}

TEST(GeLine, PointAtLengthReturnsTheFraction)
{
    // The line is 4 long, so 1 along it is 1/4 = 0.25, and -2 lies before the start at -2/4 =
    // -0.5. The fraction is not clamped to the segment.
    const CGeLine l{{0, 0}, {4, 0}};
    CGePoint p;
    EXPECT_DOUBLE_EQ(l.PointAtLength(1, p), 0.25);
    EXPECT_TRUE(PointNear(p, {1, 0}, 0));
    EXPECT_DOUBLE_EQ(l.PointAtLength(-2, p), -0.5);
    EXPECT_TRUE(PointNear(p, {-2, 0}, 0));
    const CGeLine dot{{3, 3}, {3, 3}};
    EXPECT_EQ(dot.PointAtLength(1, p), 0.0);
    EXPECT_TRUE(PointNear(p, {3, 3}, 0)) << "a line without length keeps its start";
}

TEST(GeLine, SettersMoveOnlyTheEnd)
{
    // The vector (3, 4) has length 5, so length 10 doubles it to (6, 8) and the end becomes (7,
    // 9). SetAngle then keeps that 10, while SetPolar replaces angle and length together.
    CGeLine l{{1, 1}, {4, 5}};
    l.SetLength(10);
    EXPECT_TRUE(LineNear(l, {{1, 1}, {7, 9}}));
    l.SetAngle(kGePi / 2);
    EXPECT_TRUE(LineNear(l, {{1, 1}, {1, 11}}));
    l.SetPolar(kGePi, 2);
    EXPECT_TRUE(LineNear(l, {{1, 1}, {-1, 1}}));
}

TEST(GeLine, OffsetRightMovesToTheRightOfTravel)
{
    CGeLine l{{0, 0}, {2, 0}};
    l.OffsetRight(1);
    EXPECT_TRUE(LineNear(l, {{0, -1}, {2, -1}}));
    CGeLine up{{0, 0}, {0, 2}};
    // Travel is upwards, so right is +x and a distance of -1 moves the line left to x = -1.
    up.OffsetRight(-1);
    EXPECT_TRUE(LineNear(up, {{-1, 0}, {-1, 2}}));
}

TEST(GeLine, RotateAboutStartMidpointOrEnd)
{
    const CGeLine l{{0, 0}, {2, 0}};
    const struct {
        // 0 turns about the start, 1 about the midpoint and 2 about the end; other values are
        // refused and must leave the line as it was.
        int pivot;
        int result;
        CGeLine expected;
    } cases[] = {
        {0, 0, {{0, 0}, {0, 2}}},
        {1, 0, {{1, -1}, {1, 1}}},
        {2, 0, {{2, -2}, {2, 0}}},
        {3, 1, l},
        {-1, 1, l},
    };
    for (const auto& c : cases) {
        CGeLine m = l;
        // Only zero against nonzero is compared, so the exact code of a refusal is not fixed here.
        EXPECT_EQ(m.RotateAbout(c.pivot, kGePi / 2) != 0, c.result != 0) << c.pivot;
        EXPECT_TRUE(LineNear(m, c.expected)) << c.pivot;
    }
    CGeLine r = l;
    r.Rotate({0, 1}, kGePi);
    EXPECT_TRUE(LineNear(r, {{0, 2}, {-2, 2}}));
}

TEST(GeLine, ExtendEndsAbsoluteAndRelative)
{
    CGeLine l{{0, 0}, {3, 4}};
    // The unit vector is (0.6, 0.8): the start moves back by 1 and the end forward by 2. The
    // relative call below gives the same line, as 0.2 * 5 = 1 and 0.4 * 5 = 2.
    l.ExtendEnds(1, 2);
    EXPECT_TRUE(LineNear(l, {{-0.6, -0.8}, {4.2, 5.6}}));
    CGeLine r{{0, 0}, {3, 4}};
    r.ExtendEndsRel(0.2, 0.4);
    EXPECT_TRUE(LineNear(r, l));
    CGeLine keep{{0, 0}, {3, 4}};
    // A negative amount shortens: 5 - 1 = 4 gives (2.4, 3.2). The amount 0 must leave the start
    // exactly in place.
    keep.ExtendEnds(0, -1);
    EXPECT_TRUE(LineNear(keep, {{0, 0}, {2.4, 3.2}}, 1e-15));
    EXPECT_EQ(keep.start.x, 0.0);
}

TEST(GeLine, QuarterTurnsAboutTheMidpoint)
{
    CGeLine l{{0, 0}, {2, 0}};
    l.Turn90Ccw();
    EXPECT_TRUE(LineNear(l, {{1, -1}, {1, 1}}));
    l.Turn90Cw();
    EXPECT_TRUE(LineNear(l, {{0, 0}, {2, 0}}));
    l.Turn90Cw();
    EXPECT_TRUE(LineNear(l, {{1, 1}, {1, -1}}));
    EXPECT_DOUBLE_EQ(LengthOf(l), 2.0);
}

TEST(GeLine, EndToNearestTakesTheFirstOfEquallyNearCandidates)
{
    CGeLine l{{0, 0}, {9, 9}};
    // Nearness is measured from the start: the distances are 5, 3, 3 and about 5.66, and the tie
    // goes to index 1. Measured from the old end (9, 9), the last candidate would win.
    const std::array<CGePoint, 4> candidates{{{5, 0}, {0, 3}, {-3, 0}, {4, 4}}};
    int index = -5;
    l.EndToNearest(candidates, &index);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(PointNear(l.end, {0, 3}, 0));
    l.EndToNearest(std::span<const CGePoint>(candidates).first(1), nullptr);
    EXPECT_TRUE(PointNear(l.end, {5, 0}, 0));
}

TEST(GeLine, EndToNearestWithoutUsableCandidateLeavesTheEnd)
{
    CGeLine l{{0, 0}, {9, 9}};
    int index = 5;
    l.EndToNearest({}, &index);
    EXPECT_EQ(index, -1);
    // A candidate this far away does not count as usable, so the result is the same as for an
    // empty list.
    const std::array<CGePoint, 1> far{{{2e12, 0}}};
    l.EndToNearest(far, &index);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(PointNear(l.end, {9, 9}, 0));
}

TEST(GeLine, DivideGivesEqualStepsWithExactEnds)
{
    const CGeLine l{{0.1, 0.2}, {0.7, -0.3}};
    std::vector<CGePoint> out(1001, CGePoint{-9, -9});
    ASSERT_EQ(l.Divide(3, out), 4);
    EXPECT_TRUE(PointNear(out[0], l.start, 0));
    EXPECT_TRUE(PointNear(out[3], l.end, 0));
    // Each step is (0.6 / 3, -0.5 / 3), that is 0.2 in x and -1/6 in y.
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(PointNear(out[i], {0.1 + 0.2 * i, 0.2 - i / 6.0}, 1e-15)) << i;
    EXPECT_TRUE(PointNear(out[4], {-9, -9}, 0)) << "nothing written past the points";
    EXPECT_EQ(l.Divide(1000, out), 1001);
    EXPECT_TRUE(PointNear(out[1000], l.end, 0));
}

TEST(GeLine, DivideRefusesBadCountsAndShortArrays)
{
    const CGeLine l{{0, 0}, {1, 0}};
    std::vector<CGePoint> out(1002, CGePoint{-9, -9});
    // The array has room for 1002 points, so 1001 steps are refused for the count itself; 1000 is
    // accepted in the test above.
    for (const int n : {1, 0, -3, 1001})
        EXPECT_EQ(l.Divide(n, out), 0) << n;
    // Four steps need five points, one more than the span holds.
    EXPECT_EQ(l.Divide(4, std::span<CGePoint>(out).first(4)), 0);
    EXPECT_TRUE(PointNear(out[0], {-9, -9}, 0)) << "a refused division writes nothing";
}

TEST(GeArc, EndPointsAndDirection)
{
    CGeArc a;
    // Radius 2 at 90 degrees from (1, 1) starts at (1, 3); the sweep of -90 degrees ends at angle
    // 0, at (3, 1).
    a.radius = 2;
    a.startAngle = kGePi / 2;
    a.sweep = -kGePi / 2;
    a.centre = {1, 1};
    a.sector = 1;
    EXPECT_TRUE(PointNear(a.GetStartPoint(), {1, 3}, 1e-15));
    EXPECT_TRUE(PointNear(a.GetEndPoint(), {3, 1}, 1e-15));
    EXPECT_TRUE(a.IsClockwise());
    CGeArc b;
    b.Copy(a);
    EXPECT_EQ(b.radius, 2);
    EXPECT_EQ(b.sweep, -kGePi / 2);
    EXPECT_EQ(b.sector, 1);
    EXPECT_TRUE(PointNear(b.centre, {1, 1}, 0));
    b.sweep = 0;
    EXPECT_FALSE(b.IsClockwise());
}

TEST(GeXline, SegmentOfALineOrARay)
{
    CGeXline x;
    x.base = {1, 1};
    x.angle = 0;
    // A full line reaches 10 to both sides of the base and so is 20 long; a ray begins at the base
    // and is 10 long.
    EXPECT_TRUE(LineNear(x.ToSegment(10), {{-9, 1}, {11, 1}}));
    x.ray = 1;
    EXPECT_TRUE(LineNear(x.ToSegment(10), {{1, 1}, {11, 1}}));
    x.angle = kGePi / 2;
    const CGeLine far = x.ToSegment(kGeXlineLength);
    EXPECT_TRUE(PointNear(far.start, {1, 1}, 0));
    EXPECT_NEAR(far.end.y, 1 + kGeXlineLength, 1e-6);
    EXPECT_NEAR(geAngle(far.start, far.end), kGePi / 2, 1e-12);
}

} // namespace
