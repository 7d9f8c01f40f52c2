// Meetings of lines and circles and of two circles, and the tangency tolerance that they share.
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

std::vector<CGePoint> InterPoints(int count)
{
    std::vector<CGePoint> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(geInterGetPoint(i, points[static_cast<size_t>(i)]));
    return points;
}

} // namespace

TEST(GeIntersectLineCircle, PointsInOrderFromTheLineStart)
{
    const CGeCircle circle{1.0, {5, 0}};
    ASSERT_EQ(geIntersectLineCircle({{10, 0}, {0, 0}}, circle, 0), 2);
    const std::vector<CGePoint> points = InterPoints(2);
    EXPECT_TRUE(PointNear(points[0], {6, 0}, 1e-12));
    EXPECT_TRUE(PointNear(points[1], {4, 0}, 1e-12));
    CGePoint p;
    EXPECT_FALSE(geInterGetPoint(2, p));
    EXPECT_FALSE(geInterGetPoint(-1, p));

    // A segment ending inside the circle meets it once; as an infinite line twice.
    std::array<CGePoint, 2> out;
    EXPECT_EQ(geIntersectLineCircle({{0, 0}, {5, 0}}, circle, 0, out), 1);
    EXPECT_TRUE(PointNear(out[0], {4, 0}, 1e-12));
    EXPECT_EQ(geIntersectLineCircle({{0, 0}, {5, 0}}, circle, 1, out), 2);
    // A line at the radius touches in one point.
    EXPECT_EQ(geIntersectLineCircle({{0, 1}, {10, 1}}, circle, 0, out), 1);
    EXPECT_TRUE(PointNear(out[0], {5, 1}, 1e-12));
}

TEST(GeIntersectCircles, CrossingTouchingAndApart)
{
    const CGeCircle unit{1.0, {0, 0}};
    EXPECT_EQ(geIntersectCircles(unit, {1.0, {2, 0}}), 1);
    EXPECT_TRUE(PointNear(InterPoints(1)[0], {1, 0}, 1e-12));
    EXPECT_EQ(geIntersectCircles(unit, {1.0, {3, 0}}), 0);
    EXPECT_EQ(geIntersectCircles(unit, {2.0, {0, 0}}), 0); // concentric
    EXPECT_EQ(geIntersectCircles(unit, unit), 1);
    EXPECT_TRUE(PointNear(InterPoints(1)[0], {1, 0}, 1e-12));
    ASSERT_EQ(geIntersectCircles({1.0, {1, 0}}, unit), 2);
    const std::vector<CGePoint> points = InterPoints(2);
    // Left of the direction from the second centre to the first, then right.
    EXPECT_TRUE(PointNear(points[0], {0.5, std::sqrt(0.75)}, 1e-12));
    EXPECT_TRUE(PointNear(points[1], {0.5, -std::sqrt(0.75)}, 1e-12));
}

TEST(GeInterTol, ScopeRestoresTheToleranceSoResultsDoNotDependOnHistory)
{
    const CGeCircle circle{1.0, {0, 0}};
    const CGeLine nearMiss{{-5, 1.00005}, {5, 1.00005}};
    std::array<CGePoint, 2> out;
    EXPECT_EQ(geState().geInterTol, kGeInterTolStart);
    EXPECT_EQ(geIntersectLineCircle(nearMiss, circle, 0, out), 0);
    {
        const CGeInterTolScope joining(kGeFitJoinInterTol);
        EXPECT_EQ(geIntersectLineCircle(nearMiss, circle, 0, out), 1);
        {
            const CGeInterTolScope inner(1e-9);
            EXPECT_EQ(geState().geInterTol, 1e-9);
        }
        EXPECT_EQ(geState().geInterTol, kGeFitJoinInterTol);
    }
    EXPECT_EQ(geState().geInterTol, kGeInterTolStart);
    EXPECT_EQ(geIntersectLineCircle(nearMiss, circle, 0, out), 0);
}
