// Direction angles, angles between directions and angle normalisation.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <cmath>
#include <limits>

namespace {


struct AngleCase {
    CGePoint to;
    double expected;
};

TEST(GeAngle, DirectionsFromOriginFollowTheAxesAndQuadrants)
{
    // {-3, 1e-12} lies 1e-12 / 3, about 3.3e-13, short of pi. That is some 300 times the tolerance
    // of 1e-15, so an answer rounded to pi fails.
    const AngleCase cases[] = {
        {{0, 0}, 0.0},        {{1, 0}, 0.0},           {{0, 1}, kGePi / 2},      {{-1, 0}, kGePi},
        {{0, -1}, 3 * kGePi / 2}, {{1, 1}, kGePi / 4},       {{-1, 1}, 3 * kGePi / 4}, {{-1, -1}, 5 * kGePi / 4},
        {{1, -1}, 7 * kGePi / 4}, {{-3, 1e-12}, kGePi - 1e-12 / 3},
    };
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(geAngle({0, 0}, c.to), c.expected, 1e-15) << c.to;
        EXPECT_NEAR(geVectorAngle(c.to), c.expected, 1e-15) << c.to;
    }
}

TEST(GeAngle, AngleIsMeasuredFromTheFirstPoint)
{
    EXPECT_NEAR(geAngle({5, 5}, {5, 7}), kGePi / 2, 1e-15);
    EXPECT_NEAR(geAngle({5, 7}, {5, 5}), 3 * kGePi / 2, 1e-15);
}

TEST(GeAngle, DirectionJustBelowPlusXStaysBelowAFullTurn)
{
    // atan of a tiny negative slope plus 2 kGePi rounds to 2 kGePi itself.
    for (const double dy : {-1e-300, -1e-17, -1e-16}) {
        // Doubles just below 2 pi are about 9e-16 apart, too coarse to hold these offsets, so the
        // strict upper bound below matters: a tolerance would let 2 pi through.
        const double a = geAngle({0, 0}, {1, dy});
        EXPECT_GE(a, 0.0) << dy;
        EXPECT_LT(a, kGeTwoPi) << dy;
    }
}

struct NormCase {
    double in;
    double expected;
};

TEST(GeNormAngle, SnapsNearZeroAndFullTurnAndRefusesHugeValues)
{
    const NormCase cases[] = {
        {0.0, 0.0},
        {kGeTwoPi, 0.0},
        {-kGeTwoPi, 0.0},
        {2 * kGeTwoPi, 0.0},
        {-1e-9, 0.0},            // 2 kGePi - 1e-9 lies within the snap of a full turn
        {9e-7, 0.0},             // below the snap
        {2e-6, 2e-6},            // just above it
        {kGeTwoPi - 9e-7, 0.0},  // within the snap below a full turn
        {kGeTwoPi - 2e-6, kGeTwoPi - 2e-6},
        {-3 * kGePi / 2, kGePi / 2},
        {5 * kGePi / 2, kGePi / 2},
        {-5 * kGePi / 2, 3 * kGePi / 2},
        {kGePi, kGePi},
        {2e6, 0.0},
        {-2e6, 0.0},
        {1.0000001e6, 0.0},
        {std::numeric_limits<double>::infinity(), 0.0},
        {-std::numeric_limits<double>::infinity(), 0.0},
    };
    // The tolerance is far finer than the snap, so 9e-7 returned unchanged would fail.
    for (const NormCase& c : cases)
        EXPECT_NEAR(geNormAngle(c.in), c.expected, 1e-12) << c.in;
}

TEST(GeNormAngle, LargeAnglesWithinTheLimitKeepTheirDirection)
{
    // Both signs of 1e6 sit on the limit itself and must still be reduced, while 1.0000001e6 above
    // gives 0. 1000 pi + 0.5 is 500 full turns and 0.5.
    for (const double a : {1e6, -1e6, 123456.789, -98765.4321, 7.0, -7.0, 1000 * kGePi + 0.5}) {
        const double n = geNormAngle(a);
        EXPECT_GE(n, 0.0) << a;
        EXPECT_LT(n, kGeTwoPi) << a;
        // Cosine and sine are both needed: the cosine alone would also accept the mirrored angle
        // -a.
        EXPECT_NEAR(std::cos(n), std::cos(a), 1e-9) << a;
        EXPECT_NEAR(std::sin(n), std::sin(a), 1e-9) << a;
    }
}

TEST(GeAngleBetween, IsTheCounterClockwiseTurnFromSecondToFirstDirection)
{
    const CGePoint c{1, 1};
    // Seen from c the first point lies at 0 and the last at pi / 2; 0 - pi / 2 is negative, so a
    // full turn is added.
    EXPECT_NEAR(geAngleBetween({2, 1}, c, {1, 2}), 3 * kGePi / 2, 1e-15);
    EXPECT_NEAR(geAngleBetween({1, 2}, c, {2, 1}), kGePi / 2, 1e-15);
    EXPECT_EQ(geAngleBetween({3, 1}, c, {2, 1}), 0.0);
}

// A path from a through the corner c to b.
struct DeflectionCase {
    CGePoint a, c, b;
    double expected;
};

TEST(GeDeflectionAngle, IsPositiveForLeftTurnsAndPiForAReversal)
{
    const DeflectionCase cases[] = {
        {{0, 0}, {1, 0}, {1, 1}, kGePi / 2},
        {{0, 0}, {1, 0}, {1, -1}, -kGePi / 2},
        {{0, 0}, {1, 0}, {2, 0}, 0.0},
        {{0, 0}, {1, 0}, {0, 0}, kGePi},
        {{0, 0}, {1, 0}, {0, 1e-9}, kGePi - 1e-9},
    };
    for (const DeflectionCase& c : cases) {
        const double d = geDeflectionAngle(c.a, c.c, c.b);
        EXPECT_NEAR(d, c.expected, 1e-12) << c.b;
        // The range is open at -pi and closed at pi, so a reversal has one answer, +pi.
        EXPECT_GT(d, -kGePi);
        EXPECT_LE(d, kGePi);
    }
}

struct BisectorCase {
    CGePoint a, b;
    double expected;
    int flag;
};

TEST(GeOuterBisector, BisectsTheLargerAngleAndTellsTheSide)
{
    // Directions 0 and pi / 2 have their inner bisector at pi / 4, so the outer one is 5 pi / 4.
    // Swapping the points keeps the angle and flips the flag, which is 1 when the
    // counter-clockwise turn from a to b is under pi.
    const BisectorCase cases[] = {
        {{1, 0}, {0, 1}, 5 * kGePi / 4, 1},
        {{0, 1}, {1, 0}, 5 * kGePi / 4, 0},
        {{1, 0}, {-1, 0}, kGePi / 2, 0}, // a tie takes the flag 0 side
        {{1, 1}, {1, -1}, kGePi, 0},
        {{1, -1}, {1, 1}, kGePi, 1},
    };
    const CGePoint c{0, 0};
    for (const BisectorCase& k : cases) {
        // Neither expected value is -1, so a flag left unwritten fails.
        int flag = -1;
        const double r = geOuterBisector(k.a, c, k.b, flag);
        EXPECT_NEAR(r, k.expected, 1e-12) << k.a << k.b;
        EXPECT_EQ(flag, k.flag) << k.a << k.b;
        // Equally far from both directions, on the far side of the smaller angle.
        const auto gap = [](double x, double y) { return std::abs(std::remainder(x - y, kGeTwoPi)); };
        EXPECT_NEAR(gap(r, geAngle(c, k.a)), gap(r, geAngle(c, k.b)), 1e-12);
        // The inner bisector is at most pi / 2 from either direction; only the tie reaches
        // equality, hence the slack.
        EXPECT_GE(gap(r, geAngle(c, k.a)), kGePi / 2 - 1e-12);
    }
}

} // namespace
