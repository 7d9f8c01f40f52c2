// The small helpers of the corner callers: turn angles, angle tolerance, step counts, orthogonal
// snapping and moving or rotating point arrays.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <array>
#include <climits>

TEST(GeTurnAngle, MeasuresTheTurnAtTheMiddlePoint)
{
    EXPECT_NEAR(geTurnAngle(0, 0, 1, 0, 1, 1), kGeHalfPi, 1e-15);   // left
    EXPECT_NEAR(geTurnAngle(0, 0, 1, 0, 1, -1), -kGeHalfPi, 1e-15); // right
    EXPECT_EQ(geTurnAngle(0, 0, 1, 0, 2, 0), 0.0);
    EXPECT_NEAR(geTurnAngle(0, 0, 1, 0, 0, 0), kGePi, 1e-15);      // a reversal is +pi, never -pi
    EXPECT_NEAR(geTurnAngle(1, 1, 0, 0, 1, -1), kGeHalfPi, 1e-15); // across the zero direction
}

TEST(GeAnglesNear, ComparesEitherWayRound)
{
    EXPECT_TRUE(geAnglesNear(1.0, 1.0, 0.0));
    EXPECT_TRUE(geAnglesNear(0.001, kGeTwoPi - 0.001, 0.01));
    EXPECT_FALSE(geAnglesNear(0.1, 0.2, 0.05));
    EXPECT_FALSE(geAnglesNear(0.5, 1.0, 0.5)); // below the tolerance, not at it
}

TEST(GeStepCount, RoundsHalfUpUnderTheChain)
{
    EXPECT_EQ(geStepCount(10, 3, nullptr), 3);
    EXPECT_EQ(geStepCount(10, 4, nullptr), 3); // 2.5 rounds up
    EXPECT_EQ(geStepCount(10, 0, nullptr), 0);
    EXPECT_EQ(geStepCount(10, -1, nullptr), 0);
    EXPECT_EQ(geStepCount(-10, 3, nullptr), 0);
    EXPECT_EQ(geStepCount(1e300, 1e-300, nullptr), INT_MAX);

    const CGeXform twice = CGeXform::Make({0, 0}, {5, 5}, 2.0, 2.0, 0.7);
    EXPECT_EQ(geStepCount(10, 3, &twice), 7); // 20 / 3
    // An outer link scales too, but only the innermost decides whether y is measured.
    const CGeXform outer = CGeXform::Make({0, 0}, {0, 0}, 1.0, 3.0, 0.0);
    const CGeXform inner = CGeXform::Make({0, 0}, {0, 0}, 2.0, 2.0, 0.0, &outer);
    EXPECT_EQ(geStepCount(10, 1, &inner), 20);
    const CGeXform stretched = CGeXform::Make({0, 0}, {0, 0}, 1.0, 4.0, 0.0);
    EXPECT_EQ(geStepCount(10, 1, &stretched), 40);
}

TEST(GeOrthoSnap, SnapsToTheNearerAxisInWholeSteps)
{
    const CGePoint base{1, 1};
    CGePoint out;
    ASSERT_TRUE(geOrthoSnap({4, 4}, base, 0, out)); // a tie goes to the horizontal
    EXPECT_TRUE(PointNear(out, {4, 1}));
    ASSERT_TRUE(geOrthoSnap({2, 8.2}, base, 0, out));
    EXPECT_TRUE(PointNear(out, {1, 8.2}));
    ASSERT_TRUE(geOrthoSnap({2, 8.2}, base, 2, out)); // 7.2 up is nearest 4 steps
    EXPECT_TRUE(PointNear(out, {1, 9}));
    ASSERT_TRUE(geOrthoSnap({-3.1, 0}, base, 2, out));
    EXPECT_TRUE(PointNear(out, {-3, 1}));
    EXPECT_FALSE(geOrthoSnap(base, base, 1, out));
}

TEST(GePointArrays, RotateAndMoveEveryPoint)
{
    std::array<CGePoint, 2> points{{{2, 1}, {1, 3}}};
    gePointsRotate({1, 1}, points, kGeHalfPi);
    EXPECT_TRUE(PointNear(points[0], {1, 2}, 1e-15));
    EXPECT_TRUE(PointNear(points[1], {-1, 1}, 1e-15));
    gePointsMove(points, 1, -1);
    EXPECT_TRUE(PointNear(points[0], {2, 1}, 1e-15));
    EXPECT_TRUE(PointNear(points[1], {0, 0}, 1e-15));
}
