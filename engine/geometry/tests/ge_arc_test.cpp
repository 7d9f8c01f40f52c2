// The setters of the arc value: each combination of given values, the sweep rules, and that a
// refused setter leaves the arc as it was.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_values.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

::testing::AssertionResult ArcIs(const CGeArc& arc, const CGePoint& centre, double r, double start, double sweep,
                                 double tol = 1e-12)
{
    // The limits are inclusive, so a tolerance of 0 asks for equal numbers. Angles are compared as
    // plain numbers, not as directions: a start of -pi/2 does not match 1.5 pi. The sector flag is
    // not looked at here, so tests that care about it check it themselves.
    if (PointNear(arc.centre, centre, tol) && std::abs(arc.radius - r) <= tol &&
        std::abs(arc.startAngle - start) <= tol && std::abs(arc.sweep - sweep) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "centre " << arc.centre << " r " << arc.radius << " start "
                                         << arc.startAngle << " sweep " << arc.sweep;
}

// Compares radius and angles with == and takes in the sector flag, so that a refused setter is
// caught even if it only rounds or normalises a stored value.
bool SameArc(const CGeArc& a, const CGeArc& b)
{
    return a.centre == b.centre && a.radius == b.radius && a.startAngle == b.startAngle && a.sweep == b.sweep &&
           a.sector == b.sector;
}

// Both end points of the arc are the given ones.
::testing::AssertionResult RunsFromTo(const CGeArc& arc, const CGePoint& s, const CGePoint& e, double tol = 1e-9)
{
    ::testing::AssertionResult start = PointNear(arc.GetStartPoint(), s, tol);
    // A failed result is passed on with its own message, and the suffix says which end was off.
    // The start is tested first, so a wrong end goes unreported while the start is wrong too.
    if (!start)
        return start << " at the start";
    ::testing::AssertionResult end = PointNear(arc.GetEndPoint(), e, tol);
    if (!end)
        return end << " at the end";
    return ::testing::AssertionSuccess();
}

// Halving the signed sweep puts the point on the arc for both senses. With start pi and sweep pi
// the angle is 1.5 pi, the bottom of the circle; with sweep -pi it is pi/2, the top. The tests use
// it to tell apart arcs that share both end points.
CGePoint MidOf(const CGeArc& arc)
{
    return {arc.centre.x + arc.radius * std::cos(arc.startAngle + arc.sweep / 2),
            arc.centre.y + arc.radius * std::sin(arc.startAngle + arc.sweep / 2)};
}

TEST(GeArcSet, NeedsARadiusAndASweep)
{
    CGeArc arc;
    EXPECT_FALSE(arc.Set({0, 0}, 0, 0, 1));
    // The smallest sweep is an excluded limit: 0.0001 is refused with either sign, while 0.00011
    // below is taken.
    EXPECT_FALSE(arc.Set({0, 0}, 1, 0, 0.0001));
    EXPECT_FALSE(arc.Set({0, 0}, 1, 0, -0.0001));
    // Set beforehand so that the last check proves that Set clears the flag.
    arc.sector = 1;
    EXPECT_TRUE(arc.Set({1, 2}, 3, 7.5, 0.00011));
    // 7.5 is more than one turn (about 6.283), and the tolerance of 0 shows that it is not
    // reduced.
    EXPECT_TRUE(ArcIs(arc, {1, 2}, 3, 7.5, 0.00011, 0)) << "the start is stored as given";
    EXPECT_EQ(arc.sector, 0);
}

TEST(GeArcSet, SweepIsBroughtWithinOneTurnKeepingItsSign)
{
    // Whole turns are taken off towards zero: 5 pi less two turns leaves pi, and -3 pi plus one
    // turn leaves -pi. An exact multiple stays a full turn, so 4 pi gives 2 pi and not 0, which
    // would be no arc at all. The last pair takes off 500000 turns.
    const std::pair<double, double> cases[] = {
        {5 * kPi, kPi},       {4 * kPi, 2 * kPi}, {-3 * kPi, -kPi},        {-4 * kPi, -2 * kPi},
        {2 * kPi, 2 * kPi},   {7.0, 7.0 - 2 * kPi}, {-1.5, -1.5},           {1e6 * kPi + 0.5, 0.5},
    };
    for (const auto& [given, stored] : cases) {
        CGeArc arc;
        ASSERT_TRUE(arc.SetSweep(given)) << given;
        // Doubles near 1e6 pi lie about 5e-10 apart, so the 0.5 left over there cannot be expected
        // any closer than this.
        EXPECT_NEAR(arc.sweep, stored, 1e-9) << "given " << given;
    }
    // Infinities and NaN have no remainder within a turn, so they are refused like the sweeps that
    // are too small. The arc starts from a sweep of 1.0, which must still be there afterwards.
    for (const double refused : {0.0, 0.0001, -0.0001, std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), std::nan("")}) {
        CGeArc arc;
        arc.sweep = 1.0;
        EXPECT_FALSE(arc.SetSweep(refused)) << refused;
        EXPECT_EQ(arc.sweep, 1.0);
    }
}

TEST(GeArcSet, ThreePointsGiveTheirArcInTheirOrder)
{
    CGeArc arc;
    // The first and third points are the ends and the second decides the sense. Going from angle 0
    // to pi over (0, 1) is counter-clockwise; swapping the ends gives a start of pi and a negative
    // sweep.
    ASSERT_TRUE(arc.Set3P({1, 0}, {0, 1}, {-1, 0}));
    EXPECT_TRUE(ArcIs(arc, {0, 0}, 1, 0, kPi));
    ASSERT_TRUE(arc.Set3P({-1, 0}, {0, 1}, {1, 0}));
    EXPECT_TRUE(ArcIs(arc, {0, 0}, 1, kPi, -kPi));
    // Three quarters of a turn through a point behind the centre.
    ASSERT_TRUE(arc.Set3P({5, 3}, {3, 1}, {3, 5}));
    // Seen from the centre (3, 3), the points lie at 0, 1.5 pi and pi/2. Reaching the third
    // through the second means going clockwise, 0 to -pi/2 and on to -1.5 pi; the short way of
    // pi/2 would miss the second point.
    EXPECT_TRUE(ArcIs(arc, {3, 3}, 2, 0, -1.5 * kPi));
    EXPECT_TRUE(RunsFromTo(arc, {5, 3}, {3, 5}));
}

TEST(GeArcSet, ThreePointsOnALineOrTwiceTheSamePointFail)
{
    CGeArc arc;
    EXPECT_FALSE(arc.Set3P({0, 0}, {1, 1}, {3, 3}));
    EXPECT_FALSE(arc.Set3P({0, 0}, {0, 0}, {3, 3}));
    EXPECT_FALSE(arc.Set3P({2, 2}, {2, 2}, {2, 2}));
}

TEST(GeArcSet, StartDirectionEnd)
{
    CGeArc arc;
    // The centre lies on the normal to the start direction, and the sweep is twice the angle from
    // that direction to the chord. Here the chord runs at pi/4, so the sweep is pi/2 about (0, 1),
    // from which the start is seen at 1.5 pi.
    ASSERT_TRUE(arc.SetSDE({0, 0}, 0, {1, 1}));
    EXPECT_TRUE(ArcIs(arc, {0, 1}, 1, 1.5 * kPi, kPi / 2));
    ASSERT_TRUE(arc.SetSDE({0, 0}, 0, {1, -1}));
    EXPECT_TRUE(ArcIs(arc, {0, -1}, 1, kPi / 2, -kPi / 2));
    EXPECT_FALSE(arc.SetSDE({0, 0}, 0, {2, 0})) << "straight ahead";
    EXPECT_FALSE(arc.SetSDE({0, 0}, 0, {-2, 0})) << "straight behind";
    // The chord is off the direction by about 0.0019 / 2 = 0.00095 rad, just under the limit.
    EXPECT_FALSE(arc.SetSDE({0, 0}, 0, {2, 0.0019})) << "within 0.001 rad of ahead";
    EXPECT_FALSE(arc.SetSDE({1, 1}, 0, {1, 1}));
}

TEST(GeArcSet, StartDirectionSweepRadius)
{
    CGeArc arc;
    // The sign of the sweep picks the side of the centre: one radius to the left of the direction
    // when positive, to the right when negative.
    ASSERT_TRUE(arc.SetSDAR({0, 0}, 0, kPi / 2, 1));
    EXPECT_TRUE(ArcIs(arc, {0, 1}, 1, 1.5 * kPi, kPi / 2));
    ASSERT_TRUE(arc.SetSDAR({0, 0}, 0, -kPi / 2, 1));
    EXPECT_TRUE(ArcIs(arc, {0, -1}, 1, kPi / 2, -kPi / 2));
    ASSERT_TRUE(arc.SetSDAR({0, 0}, 0, 3 * kPi, 1));
    // SetSweep would have reduced 3 pi to pi; this setter does not.
    EXPECT_EQ(arc.sweep, 3 * kPi) << "the sweep is stored as given";
    EXPECT_FALSE(arc.SetSDAR({0, 0}, 0, 0, 1));
    EXPECT_FALSE(arc.SetSDAR({0, 0}, 0, 1, 0));
}

TEST(GeArcSet, BulgeArcsTurnBothWays)
{
    CGeArc arc;
    // The bulge is the tangent of a quarter of the sweep, so 1 stands for a half circle and its
    // sign for the sense.
    ASSERT_TRUE(arc.SetSEB({0, 0}, {2, 0}, 1));
    EXPECT_TRUE(ArcIs(arc, {1, 0}, 1, kPi, kPi)) << "the lower half, counter-clockwise";
    EXPECT_TRUE(PointNear(MidOf(arc), {1, -1}, 1e-12));
    ASSERT_TRUE(arc.SetSEB({0, 0}, {2, 0}, -1));
    EXPECT_TRUE(ArcIs(arc, {1, 0}, 1, kPi, -kPi)) << "the upper half, clockwise";
    EXPECT_TRUE(PointNear(MidOf(arc), {1, 1}, 1e-12));

    // Values below 1 in size give less than a half turn and -2.5 gives more. 0.0011 lies just
    // above the refused limit and is the hardest on rounding: over this chord of about 4.47 its
    // radius is about 1016.
    for (const double b : {0.25, -0.25, 0.9, -2.5, 0.0011}) {
        ASSERT_TRUE(arc.SetSEB({3, 4}, {-1, 6}, b)) << b;
        EXPECT_TRUE(RunsFromTo(arc, {3, 4}, {-1, 6})) << b;
        EXPECT_NEAR(arc.GetBulge(), b, 1e-9);
        EXPECT_EQ(arc.sweep > 0, b > 0);
    }
    EXPECT_FALSE(arc.SetSEB({0, 0}, {2, 0}, 0.001));
    EXPECT_FALSE(arc.SetSEB({0, 0}, {2, 0}, -0.001));
    EXPECT_FALSE(arc.SetSEB({1, 1}, {1, 1}, 1));
}

TEST(GeArcSet, StartEndRadius)
{
    CGeArc arc;
    // No circle through both ends can have a radius below half the chord, here 1.
    ASSERT_TRUE(arc.SetSER({0, 0}, {2, 0}, false, false, 0.5));
    EXPECT_TRUE(ArcIs(arc, {1, 0}, 1, kPi, kPi)) << "a short radius is raised to half the chord";
    ASSERT_TRUE(arc.SetSER({0, 0}, {2, 0}, true, false, 1));
    EXPECT_TRUE(ArcIs(arc, {1, 0}, 1, kPi, -kPi));

    const double r = 2;
    // With radius 2 over a chord of 2 there are two possible centres, and the two flags choose
    // among four arcs. Half the chord over the radius is 0.5, so the sweep is pi/3 or, for the
    // larger arc, 5 pi/3.
    for (const bool clockwise : {false, true}) {
        for (const bool larger : {false, true}) {
            ASSERT_TRUE(arc.SetSER({0, 0}, {2, 0}, clockwise, larger, r));
            EXPECT_TRUE(RunsFromTo(arc, {0, 0}, {2, 0}));
            EXPECT_DOUBLE_EQ(arc.radius, r);
            EXPECT_EQ(arc.sweep < 0, clockwise);
            EXPECT_EQ(std::abs(arc.sweep) > kPi, larger) << "clockwise " << clockwise << " larger " << larger;
        }
    }
    EXPECT_FALSE(arc.SetSER({1, 1}, {1, 1}, false, false, 3));
}

TEST(GeArcSet, StartEndLengthFindsTheArcOfThatLength)
{
    CGeArc arc;
    // The half circle over this chord is 5 pi long, about 15.708. So 15.7 lies just short of it
    // and 40 well beyond, which has the search work on both sides of the half turn.
    for (const double length : {10.5, 12.0, 15.7, 40.0}) {
        for (const bool clockwise : {false, true}) {
            ASSERT_TRUE(arc.SetSEL({0, 0}, {10, 0}, clockwise, length)) << length;
            EXPECT_TRUE(RunsFromTo(arc, {0, 0}, {10, 0}));
            // The tolerance is wide because the arc comes from a search on the length and not from
            // a closed formula.
            EXPECT_NEAR(std::abs(arc.sweep) * arc.radius, length, 1e-5) << length;
            EXPECT_EQ(arc.sweep < 0, clockwise);
        }
    }
    // An arc is longer than its chord, so a length equal to the chord is refused as well as a
    // shorter one.
    EXPECT_FALSE(arc.SetSEL({0, 0}, {10, 0}, false, 10));
    EXPECT_FALSE(arc.SetSEL({0, 0}, {10, 0}, false, 9));
    EXPECT_FALSE(arc.SetSEL({0, 0}, {0, 0}, false, 9));
}

TEST(GeArcSet, StartEndLengthGivesUpWhereTheSearchCannotEnd)
{
    CGeArc arc;
    ASSERT_TRUE(arc.Set({5, 5}, 2, 0.5, 1));
    const CGeArc before = arc;
    // Longer than any arc tangent to a direction short of straight behind.
    EXPECT_FALSE(arc.SetSEL({0, 0}, {10, 0}, false, 5e4));
    // A length of 5e4 over a chord of 10 would need a start direction only about 0.0006 rad off
    // straight behind.
    EXPECT_TRUE(SameArc(arc, before));
    // So long a chord that lengths differ by more than the tolerance from one double to the next.
    EXPECT_FALSE(arc.SetSEL({0, 0}, {1e12, 0}, false, 2e12));
    // Doubles near 2e12 lie about 0.00024 apart.
    EXPECT_TRUE(SameArc(arc, before));
}

TEST(GeArcSet, StartEndSweep)
{
    CGeArc arc;
    ASSERT_TRUE(arc.SetSEA({0, 0}, {2, 0}, kPi));
    EXPECT_TRUE(ArcIs(arc, {1, 0}, 1, kPi, kPi));
    ASSERT_TRUE(arc.SetSEA({0, 0}, {2, 0}, -kPi));
    // For a half turn the centre is the middle of the chord itself, and the tolerance of 0 holds
    // it to that.
    EXPECT_TRUE(PointNear(arc.centre, {1, 0}, 0));

    // The centre stands off the chord by half its length over tan(sweep / 2). For pi/2 that is 1
    // to the left; for 1.5 pi the tangent is -1, which puts it 1 to the right. A negative sweep
    // swaps the sides.
    ASSERT_TRUE(arc.SetSEA({0, 0}, {2, 0}, kPi / 2));
    EXPECT_TRUE(PointNear(arc.centre, {1, 1}, 1e-12)) << "left of the chord below a half turn";
    EXPECT_TRUE(RunsFromTo(arc, {0, 0}, {2, 0}));
    ASSERT_TRUE(arc.SetSEA({0, 0}, {2, 0}, 1.5 * kPi));
    EXPECT_TRUE(PointNear(arc.centre, {1, -1}, 1e-12)) << "right of the chord above a half turn";
    EXPECT_TRUE(RunsFromTo(arc, {0, 0}, {2, 0}));
    ASSERT_TRUE(arc.SetSEA({0, 0}, {2, 0}, -kPi / 2));
    EXPECT_TRUE(PointNear(arc.centre, {1, -1}, 1e-12));
    EXPECT_TRUE(RunsFromTo(arc, {0, 0}, {2, 0}));

    EXPECT_FALSE(arc.SetSEA({0, 0}, {2, 0}, 0));
    // A full turn ends where it starts and cannot span a chord. Larger sweeps are refused and not
    // reduced, unlike in SetSweep.
    EXPECT_FALSE(arc.SetSEA({0, 0}, {2, 0}, 2 * kPi));
    EXPECT_FALSE(arc.SetSEA({0, 0}, {2, 0}, -7));
    EXPECT_FALSE(arc.SetSEA({1, 1}, {1, 1}, 1));
}

TEST(GeArcSet, CentreStartEnd)
{
    CGeArc arc;
    // The start fixes the radius at 1. The end is 2 away from the centre, so the arc stops at (0,
    // 1) and not at the given point.
    ASSERT_TRUE(arc.SetCSE({0, 0}, {1, 0}, {0, 2}, false));
    EXPECT_TRUE(ArcIs(arc, {0, 0}, 1, 0, kPi / 2)) << "the end gives only the direction";
    ASSERT_TRUE(arc.SetCSE({0, 0}, {1, 0}, {0, 2}, true));
    EXPECT_TRUE(ArcIs(arc, {0, 0}, 1, 0, -1.5 * kPi));
    EXPECT_FALSE(arc.SetCSE({0, 0}, {1, 0}, {3, 0}, false)) << "no full circle";
    EXPECT_FALSE(arc.SetCSE({0, 0}, {0, 0}, {3, 0}, false));
}

TEST(GeArcSet, CentreStartSweepAndChord)
{
    CGeArc arc;
    ASSERT_TRUE(arc.SetCSA({0, 0}, {0, 2}, 9.0));
    EXPECT_TRUE(ArcIs(arc, {0, 0}, 2, kPi / 2, 9.0)) << "the sweep is stored as given";
    EXPECT_FALSE(arc.SetCSA({0, 0}, {0, 2}, 0));
    EXPECT_FALSE(arc.SetCSA({0, 0}, {0, 0}, 1));

    // A chord of 0 gives the half circle, just as one that is too long does.
    ASSERT_TRUE(arc.SetCSL({0, 0}, {1, 0}, false, 0));
    EXPECT_EQ(arc.sweep, kPi);
    ASSERT_TRUE(arc.SetCSL({0, 0}, {1, 0}, true, 5));
    EXPECT_EQ(arc.sweep, -kPi) << "a chord longer than the diameter gives the half circle";
    // The sweep is twice the arc sine of chord / (2 r): 2 asin(0.7071) = pi/2.
    ASSERT_TRUE(arc.SetCSL({0, 0}, {1, 0}, false, std::sqrt(2.0)));
    EXPECT_NEAR(arc.sweep, kPi / 2, 1e-7);
    // A negative chord asks for the larger arc. With the clockwise flag set, 2 pi - pi/2 comes out
    // positive, and it ends at the same point as a clockwise quarter.
    ASSERT_TRUE(arc.SetCSL({0, 0}, {1, 0}, true, -std::sqrt(2.0)));
    EXPECT_NEAR(arc.sweep, 1.5 * kPi, 1e-7) << "the long way round, still counter-clockwise";
    EXPECT_FALSE(arc.SetCSL({0, 0}, {0, 0}, false, 1));
}

TEST(GeArcSet, CentreRadiusAngles)
{
    CGeArc arc;
    arc.sector = 1;
    ASSERT_TRUE(arc.SetCRAA({1, 1}, 2, -kPi / 2, kPi / 2, false));
    // Here the start is brought within a turn, -pi/2 to 1.5 pi, whereas Set keeps it as given.
    EXPECT_TRUE(ArcIs(arc, {1, 1}, 2, 1.5 * kPi, kPi));
    EXPECT_EQ(arc.sector, 0);
    ASSERT_TRUE(arc.SetCRAA({1, 1}, 2, 0, kPi / 2, true));
    EXPECT_TRUE(ArcIs(arc, {1, 1}, 2, 0, -1.5 * kPi));
    EXPECT_FALSE(arc.SetCRAA({1, 1}, 2, 1, 1, false)) << "equal angles give no full circle";
    // The angles differ by one turn, so they are the same direction and count as equal.
    EXPECT_FALSE(arc.SetCRAA({1, 1}, 2, 1, 1 + 2 * kPi, true));
    EXPECT_FALSE(arc.SetCRAA({1, 1}, 0, 0, 1, false));
}

TEST(GeArcSet, ChordPointAndSagitta)
{
    CGeArc arc;
    // The point gives a signed distance from the chord's line, here 1 below it. Its place along
    // the line does not matter: the centre goes on the chord's perpendicular bisector at x = 1.
    ASSERT_TRUE(arc.SetByChordPoint({0, 0}, {2, 0}, {7, -1}, true));
    EXPECT_TRUE(PointNear(arc.centre, {1, -1}, 1e-12)) << "as far from the chord as the point, on its side";
    EXPECT_TRUE(RunsFromTo(arc, {0, 0}, {2, 0}));
    EXPECT_NEAR(arc.sweep, -kPi / 2, 1e-12);
    EXPECT_FALSE(arc.SetByChordPoint({0, 0}, {2, 0}, {5, 0}, true));

    // With half chord 2 and height 2 the radius is (2 * 2 + 2 * 2) / (2 * 2) = 2, a half circle.
    ASSERT_TRUE(arc.SetBySagitta({0, 0}, {4, 0}, 2));
    EXPECT_TRUE(ArcIs(arc, {2, 0}, 2, kPi, kPi));
    ASSERT_TRUE(arc.SetBySagitta({0, 0}, {4, 0}, -0.5));
    // The height is read back without the sign it was given with; the side shows in the middle
    // point, which lies above the chord.
    EXPECT_NEAR(arc.GetSagitta(), 0.5, 1e-12);
    EXPECT_TRUE(PointNear(MidOf(arc), {2, 0.5}, 1e-12));
    EXPECT_FALSE(arc.SetBySagitta({1, 1}, {1, 1}, 1));
}

TEST(GeArcSet, CircleFromThreePoints)
{
    CGePoint c;
    double r = 0;
    ASSERT_TRUE(geCircleFrom3Points({0, 0}, {2, 0}, {1, 1}, c, r));
    EXPECT_TRUE(PointNear(c, {1, 0}, 1e-12));
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_FALSE(geCircleFrom3Points({0, 0}, {1, 0}, {2, 0}, c, r));
}

TEST(GeArcSet, RefusedSetterLeavesTheArcAsItWas)
{
    // Nearly all inputs lie away from the arc under test, so a setter that wrote a field before
    // refusing would show. The two extensions fail on the sweep: at radius 3 and sweep 1.5, adding
    // 100 at both ends goes far beyond a turn, and -5 would take off 3.33 rad and turn the sign.
    const std::pair<const char*, std::function<bool(CGeArc&)>> refusals[] = {
        {"Set", [](CGeArc& a) { return a.Set({9, 9}, 1, 2, 0.00005); }},
        {"Set radius", [](CGeArc& a) { return a.Set({9, 9}, -1, 2, 1); }},
        {"SetSweep", [](CGeArc& a) { return a.SetSweep(0); }},
        {"Set3P", [](CGeArc& a) { return a.Set3P({9, 9}, {10, 10}, {11, 11}); }},
        {"SetSDE", [](CGeArc& a) { return a.SetSDE({9, 9}, 0, {12, 9}); }},
        {"SetSDAR", [](CGeArc& a) { return a.SetSDAR({9, 9}, 0, 1, -2); }},
        {"SetSEB", [](CGeArc& a) { return a.SetSEB({9, 9}, {10, 9}, 0.0005); }},
        {"SetSER", [](CGeArc& a) { return a.SetSER({9, 9}, {9, 9}, false, true, 3); }},
        {"SetSEL", [](CGeArc& a) { return a.SetSEL({9, 9}, {19, 9}, false, 5); }},
        {"SetSEA", [](CGeArc& a) { return a.SetSEA({9, 9}, {19, 9}, 7); }},
        {"SetCSE", [](CGeArc& a) { return a.SetCSE({9, 9}, {10, 9}, {12, 9}, true); }},
        {"SetCSA", [](CGeArc& a) { return a.SetCSA({9, 9}, {9, 9}, 1); }},
        {"SetCSL", [](CGeArc& a) { return a.SetCSL({9, 9}, {9, 9}, false, 1); }},
        {"SetCRAA", [](CGeArc& a) { return a.SetCRAA({9, 9}, 3, 1, 1, false); }},
        {"SetCRAA radius", [](CGeArc& a) { return a.SetCRAA({9, 9}, 0, 1, 2, false); }},
        {"SetByChordPoint", [](CGeArc& a) { return a.SetByChordPoint({9, 9}, {11, 9}, {15, 9}, false); }},
        {"SetBySagitta", [](CGeArc& a) { return a.SetBySagitta({9, 9}, {9, 9}, 1); }},
        {"ExtendBothEnds", [](CGeArc& a) { return a.ExtendBothEnds(100); }},
        {"ExtendBothEnds shrinking", [](CGeArc& a) { return a.ExtendBothEnds(-5); }},
    };
    for (const auto& [name, refuse] : refusals) {
        // A new arc for each case keeps one failure from spoiling the next. The sector flag is set
        // after Set, which would clear it.
        CGeArc arc;
        ASSERT_TRUE(arc.Set({1, 2}, 3, 0.25, 1.5));
        arc.sector = 1;
        const CGeArc before = arc;
        EXPECT_FALSE(refuse(arc)) << name;
        EXPECT_TRUE(SameArc(arc, before)) << name << " changed the arc";
    }
}

} // namespace
