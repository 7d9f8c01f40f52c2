// The arc value as points and measures: tabulation, extents, sweep tests, tangents, lengths and
// the changes in place.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/ge_values.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {


using ArcPoints = std::array<CGePoint, kGeArcBufferPoints>;

// EXPECT is used since the ASSERT macros return without a value and cannot stand in a function
// that returns one. The start angle is passed to Set, which does not reduce it; the tests below
// rely on that.
CGeArc MakeArc(const CGePoint& c, double r, double start, double sweep)
{
    CGeArc arc;
    EXPECT_TRUE(arc.Set(c, r, start, sweep));
    return arc;
}

TEST(GeArcPoints, QuarterArcGivesItsTableStepsAndTheExactEnd)
{
    const CGeArc arc = MakeArc({2, 3}, 2, 0, kGePi / 2);
    ArcPoints out;
    // The resolution counts steps per full turn, so a quarter takes 16 steps, and the end makes 17
    // points.
    ASSERT_EQ(arc.GetPoints(64, out, false), 17);
    EXPECT_TRUE(PointNear(out[0], arc.GetStartPoint(), 0));
    EXPECT_TRUE(PointNear(out[16], arc.GetEndPoint(), 1e-15));
    // Four steps of 2 pi / 64 are pi/8.
    EXPECT_TRUE(PointNear(out[4], {2 + 2 * std::cos(kGePi / 8), 3 + 2 * std::sin(kGePi / 8)}, 1e-13));
    EXPECT_EQ(arc.GetPoints(100, out, false), 17) << "other resolutions are taken as 64";
    EXPECT_EQ(arc.GetPoints(16, out, false), 5);
    EXPECT_EQ(arc.GetPoints(512, out, false), 129);
}

TEST(GeArcPoints, ClockwiseArcRunsClockwiseFromItsStart)
{
    const CGeArc arc = MakeArc({0, 0}, 1, 1.0, -1.0);
    ArcPoints out;
    const int n = arc.GetPoints(64, out, false);
    // A step is pi/32, about 0.098, so ten whole steps fit into a sweep of 1. With the start and
    // the exact end that makes 12 points, and the last step is shorter than the others.
    ASSERT_EQ(n, 12);
    EXPECT_TRUE(PointNear(out[0], arc.GetStartPoint(), 1e-15));
    EXPECT_NEAR(geAngle({0, 0}, out[1]), 1.0 - kGePi / 32, 1e-13);
    EXPECT_TRUE(PointNear(out[11], {1, 0}, 1e-15));
}

TEST(GeArcPoints, SmallArcRuleGivesFivePoints)
{
    const CGeArc arc = MakeArc({0, 0}, 10, 0.5, 0.2);
    ArcPoints out;
    // Two whole steps fit into 0.2, giving the start, two table points and the exact end. The
    // small arc rule splits the sweep into four equal parts instead, so that the third point is
    // the middle, at 0.6.
    EXPECT_EQ(arc.GetPoints(64, out, false), 4);
    ASSERT_EQ(arc.GetPoints(64, out, true), 5);
    EXPECT_TRUE(PointNear(out[2], {10 * std::cos(0.6), 10 * std::sin(0.6)}, 1e-13));
    EXPECT_TRUE(PointNear(out[4], arc.GetEndPoint(), 1e-13));
    const CGeArc wide = MakeArc({0, 0}, 10, 0.5, 0.3);
    EXPECT_EQ(wide.GetPoints(64, out, true), 5) << "a sweep of 0.3 is still small at 64";
    // At 512 the step is about 0.0123, and 24 of them fit into 0.3. The usual count applies again:
    // the start, 24 points and the end.
    EXPECT_EQ(wide.GetPoints(512, out, true), 26);
}

TEST(GeArcPoints, FullTurnAndSectorCentre)
{
    CGeArc arc = MakeArc({1, 1}, 1, 0.3, 2 * kGePi);
    ArcPoints out;
    // The small arc flag makes no difference to a full turn: 64 steps and the closing point.
    ASSERT_EQ(arc.GetPoints(64, out, true), 65);
    EXPECT_TRUE(PointNear(out[64], out[0], 1e-15));
    // The fields are written directly because Set would clear the sector flag again.
    arc.sector = 1;
    arc.sweep = kGePi / 2;
    // A sector adds its centre after the end point: 17 points on the arc and one more.
    ASSERT_EQ(arc.GetPoints(64, out, false), 18);
    EXPECT_TRUE(PointNear(out[17], {1, 1}, 0));
}

TEST(GeArcPoints, PolylineTakesTheClampedResolutionAndTheSectorAsClosed)
{
    CGeArc arc = MakeArc({0, 0}, 1, 0, kGePi);
    CGePolyline pline;
    // The half turn takes 8 of 16 steps, hence 9 vertices. Unlike GetPoints, which takes other
    // resolutions as 64, this one clamps them to the nearest limit.
    EXPECT_EQ(arc.ToPolyline(8, pline, false), 9) << "8 is raised to 16";
    EXPECT_EQ(pline.Count(), 9);
    EXPECT_FALSE(pline.IsClosed());
    EXPECT_EQ(arc.ToPolyline(4096, pline, false), 257) << "limited to 512";
    arc.sector = 1;
    // 32 steps give 33 vertices on the arc, and the centre is the 34th. Closing the polyline then
    // draws both straight sides.
    EXPECT_EQ(arc.ToPolyline(64, pline, false), 34);
    EXPECT_TRUE(pline.IsClosed());
    EXPECT_TRUE(PointNear(pline.LastVertex()->point, {0, 0}, 0)) << "the sector's centre";
}

TEST(GeArcPoints, PointsByCountAndDivision)
{
    CGeArc arc = MakeArc({0, 0}, 2, 0, kGePi);
    ArcPoints out;
    // A count of 1 is raised to 3: both ends and the middle.
    ASSERT_EQ(arc.GetPointsN(out, 1), 3);
    EXPECT_TRUE(PointNear(out[1], {0, 2}, 1e-15));
    EXPECT_TRUE(PointNear(out[2], {-2, 0}, 1e-15));
    arc.sector = 1;
    // For a sector the count includes the centre, so 4 leaves three points on the arc and the
    // second is again its middle.
    ASSERT_EQ(arc.GetPointsN(out, 4), 4);
    EXPECT_TRUE(PointNear(out[1], {0, 2}, 1e-15));
    EXPECT_TRUE(PointNear(out[3], {0, 0}, 0));
    // With too little room the result is 0, not a shortened list.
    EXPECT_EQ(arc.GetPointsN(std::span<CGePoint>(out).first(3), 4), 0);

    // The number is one of parts, so both ends make it 5 points. The sector flag is still set here
    // but adds no centre.
    ASSERT_EQ(arc.Divide(out, 4), 5);
    EXPECT_TRUE(PointNear(out[2], {0, 2}, 1e-15));
    EXPECT_TRUE(PointNear(out[4], arc.GetEndPoint(), 0));
    EXPECT_EQ(arc.Divide(out, 1), 0);
    EXPECT_EQ(arc.Divide(out, 1001), 0);
    // Four parts need five places.
    EXPECT_EQ(arc.Divide(std::span<CGePoint>(out).first(4), 4), 0);
}

TEST(GeArcPoints, ExtentsTakeTheAxisPointsInTheSweep)
{
    EXPECT_TRUE(RectNear([] {
        CGeRect r;
        MakeArc({1, 2}, 3, 0, 2 * kGePi).GetExtents(r);
        return r;
    }(), {-2, -1, 4, 5}));
    CGeRect r;
    // The quarter runs from (4, 2) to (1, 5), so the end points alone give the rectangle.
    MakeArc({1, 2}, 3, 0, kGePi / 2).GetExtents(r);
    EXPECT_TRUE(RectNear(r, {1, 2, 4, 5}, 1e-15));
    // Both ends lie at a height of about 0.707, but the sweep passes pi/2, so the top of the
    // circle raises the upper edge to 1.
    MakeArc({0, 0}, 1, kGePi / 4, kGePi / 2).GetExtents(r);
    EXPECT_TRUE(RectNear(r, {-std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5), 1}, 1e-15)) << "over the top";
    MakeArc({0, 0}, 1, kGePi / 4, -kGePi / 2).GetExtents(r);
    EXPECT_TRUE(RectNear(r, {std::sqrt(0.5), -std::sqrt(0.5), 1, std::sqrt(0.5)}, 1e-15)) << "clockwise past 0";
    // The same arc as a sector takes in its centre, which pulls the lower edge from about 0.707
    // down to 0.
    CGeArc sector = MakeArc({0, 0}, 1, kGePi / 4, kGePi / 2);
    sector.sector = 1;
    sector.GetExtents(r);
    EXPECT_TRUE(RectNear(r, {-std::sqrt(0.5), 0, std::sqrt(0.5), 1}, 1e-15));
}

TEST(GeArcPoints, InSweepIncludesTheStartAndExcludesTheEnd)
{
    const CGeArc ccw = MakeArc({0, 0}, 1, 0, kGePi / 2);
    // The test looks at the direction from the centre, not the distance: (5, 0) is far off the
    // circle and still counts.
    EXPECT_TRUE(ccw.InSweep({5, 0}));
    EXPECT_TRUE(ccw.InSweep({1, 1}));
    // Leaving out the end lets arcs that follow one another share a direction without both
    // claiming it.
    EXPECT_FALSE(ccw.InSweep({0, 5}));
    EXPECT_FALSE(ccw.InSweep({1, -0.01}));
    const CGeArc cw = MakeArc({0, 0}, 1, 0, -kGePi / 2);
    EXPECT_TRUE(cw.InSweep({1, -1}));
    EXPECT_FALSE(cw.InSweep({1, 1}));
    const CGeArc full = MakeArc({0, 0}, 1, 1, 2 * kGePi);
    // The last point lies at about 0.9995 rad, just before the start at 1, where a full turn must
    // still count it.
    for (const CGePoint& p : {CGePoint{1, 0}, CGePoint{-1, -1e-9}, CGePoint{0.54, 0.84}})
        EXPECT_TRUE(full.InSweep(p)) << p;
    // 7 pi points the same way as pi, so the sweep covers pi to 1.5 pi. The point lies at about pi
    // + 0.46.
    const CGeArc wound = MakeArc({0, 0}, 1, 7 * kGePi, kGePi / 2);
    EXPECT_TRUE(wound.InSweep({-1, -0.5})) << "a start beyond a turn counts from its direction";
}

TEST(GeArcPoints, TangentPointsLieInTheSweep)
{
    std::array<CGePoint, 2> out;
    const CGeArc full = MakeArc({0, 0}, 1, 0, 2 * kGePi);
    // Seen from the centre, the tangent points lie acos(1/2) = pi/3 to either side of the given
    // point.
    ASSERT_EQ(full.TangentPoints({2, 0}, out), 2);
    EXPECT_TRUE(PointNear(out[0], {0.5, -std::sqrt(0.75)}, 1e-3));
    EXPECT_TRUE(PointNear(out[1], {0.5, std::sqrt(0.75)}, 1e-3));
    const CGeArc upper = MakeArc({0, 0}, 1, 0, kGePi);
    // The lower tangent point is outside this sweep, and the one left over moves to the front of
    // the output.
    ASSERT_EQ(upper.TangentPoints({2, 0}, out), 1);
    EXPECT_GT(out[0].y, 0);
    // No tangent runs through a point inside the circle.
    EXPECT_EQ(upper.TangentPoints({0.5, 0}, out), 0);
}

TEST(GeArcPoints, LengthsAlongTheArc)
{
    const CGeArc cw = MakeArc({0, 0}, 2, 0, -kGePi);
    CGePoint p;
    double a = 0;
    // A length of pi at radius 2 is pi/2 rad. Clockwise from 0 this is -pi/2, handed back as 1.5
    // pi.
    cw.PointAtLength(kGePi, &a, &p);
    EXPECT_NEAR(a, 1.5 * kGePi, 1e-15);
    EXPECT_TRUE(PointNear(p, {0, -2}, 1e-15));
    // The point is first brought onto the circle along its direction, so (0, -5) measures to (0,
    // -2).
    EXPECT_NEAR(cw.LengthTo({0, -5}, &p), kGePi, 1e-15);
    EXPECT_TRUE(PointNear(p, {0, -2}, 1e-15));
    // The direction lies outside the sweep, yet it is measured on along the travel: 1.5 pi rad at
    // radius 2 is 3 pi, more than the arc's own 2 pi. The point output may be null.
    EXPECT_NEAR(cw.LengthTo({0, 5}, nullptr), 3 * kGePi, 1e-14) << "clockwise the long way";
}

TEST(GeArcPoints, MeasuresOfHalfAndQuarterArcs)
{
    const CGeArc half = MakeArc({0, 0}, 2, 0.3, kGePi);
    EXPECT_EQ(half.GetChord(), 4);
    EXPECT_NEAR(half.GetBulge(), 1, 1e-15);
    EXPECT_NEAR(half.GetSagitta(), 2, 1e-15);
    EXPECT_NEAR(half.GetSegmentArea(), 2 * kGePi, 1e-14);
    const CGeArc quarter = MakeArc({0, 0}, 2, 0.3, -kGePi / 2);
    EXPECT_NEAR(quarter.GetChord(), 2 * std::sqrt(2.0), 1e-14);
    // The bulge keeps the sign of the sweep, while chord and area are positive for either sense.
    EXPECT_NEAR(quarter.GetBulge(), -std::tan(kGePi / 8), 1e-15);
    EXPECT_NEAR(quarter.GetSegmentArea(), 4 * (kGePi / 4 - 0.5), 1e-14);
    const CGeArc major = MakeArc({0, 0}, 2, 0.3, 1.5 * kGePi);
    EXPECT_NEAR(major.GetChord(), 2 * std::sqrt(2.0), 1e-14);
    // The area is r * r / 2 * (sweep - sin(sweep)). The sine of 1.5 pi is -1, so the triangle is
    // added here, where the quarter arc took it off.
    EXPECT_NEAR(major.GetSegmentArea(), 4 * (0.75 * kGePi + 0.5), 1e-14);
    EXPECT_EQ(CGeArc{}.GetBulge(), 0.0) << "no arc, no bulge, and no division by zero";
    EXPECT_EQ(CGeArc{}.GetSagitta(), 0.0);
}

TEST(GeArcPoints, EndAngleAndTangentStayWithinATurn)
{
    const CGeArc cw = MakeArc({0, 0}, 1, 0.5, -1.0);
    // 0.5 - 1.0 is below zero and is brought up by one turn. The tangent is a quarter turn behind
    // the end angle for a clockwise arc and a quarter turn ahead for a counter-clockwise one.
    EXPECT_NEAR(cw.GetEndAngle(), 2 * kGePi - 0.5, 1e-15);
    EXPECT_NEAR(cw.GetEndTangent(), 2 * kGePi - 0.5 - kGePi / 2, 1e-15);
    const CGeArc ccw = MakeArc({0, 0}, 1, 6.0, 1.0);
    EXPECT_NEAR(ccw.GetEndAngle(), 7.0 - 2 * kGePi, 1e-15);
    EXPECT_NEAR(ccw.GetEndTangent(), 7.0 - 2 * kGePi + kGePi / 2, 1e-15);
}

TEST(GeArcPoints, SignedDistanceIsPositiveOnTheRightOfTravel)
{
    const CGeArc ccw = MakeArc({0, 0}, 2, 0, kGePi / 2);
    // Travelling counter-clockwise, the outside of the circle is on the right, so the sign is that
    // of distance less radius. Reversing the arc flips it.
    EXPECT_NEAR(ccw.SignedDistance({3, 0.1}), std::hypot(3, 0.1) - 2, 1e-15);
    EXPECT_NEAR(ccw.SignedDistance({1, 0.1}), std::hypot(1, 0.1) - 2, 1e-15);
    CGeArc cw = ccw;
    cw.Reverse();
    EXPECT_NEAR(cw.SignedDistance({3, 0.1}), 2 - std::hypot(3, 0.1), 1e-15);
    // The start is (2, 0) and the travel there runs upwards, so x = 3 is on the right and x = 1 on
    // the left. Both points are the square root of 2 away from it.
    EXPECT_NEAR(ccw.SignedDistance({3, -1}), std::hypot(1, 1), 1e-15) << "beyond the start: to the start point";
    EXPECT_NEAR(ccw.SignedDistance({1, -1}), -std::hypot(1, 1), 1e-15);
}

TEST(GeArcPoints, CrossesRectangles)
{
    CGeArc arc = MakeArc({0, 0}, 10, 0, kGePi / 2);
    // The near corner is about 8.5 from the centre and the far one about 11.3, so the circle of
    // radius 10 passes between them.
    EXPECT_TRUE(arc.CrossesRect({6, 6, 8, 8}, false));
    EXPECT_FALSE(arc.CrossesRect({1, 1, 2, 2}, false)) << "inside the circle, away from the arc";
    EXPECT_FALSE(arc.CrossesRect({-8, -8, -6, -6}, false)) << "on the circle outside the sweep";
    EXPECT_TRUE(arc.CrossesRect({6.9, 6.9, 7.3, 7.3}, true));
    EXPECT_FALSE(arc.CrossesRect({-7.3, -7.3, -6.9, -6.9}, true));
    arc.sector = 1;
    // This side is the straight line from the centre to (10, 0); the curve itself is nowhere near
    // the rectangle.
    EXPECT_TRUE(arc.CrossesRect({4, -1, 5, 1}, false)) << "the sector's side";
    EXPECT_TRUE(arc.CrossesRect({4.9, -0.1, 5.1, 0.1}, true));
}

TEST(GeArcPoints, ScaleAndMirrorKeepTheEnds)
{
    CGeArc arc = MakeArc({1, 1}, 1, 0, kGePi / 2);
    // The centre is scaled by both factors, but a circle has one radius, and it takes the x
    // factor.
    arc.Scale({0, 0}, 2, 3);
    EXPECT_TRUE(PointNear(arc.centre, {2, 3}, 0));
    EXPECT_EQ(arc.radius, 2);

    const CGePoint s{2, 1};
    const CGePoint e{1, 2};
    CGeArc mirrored = MakeArc({1, 1}, 1, 0, kGePi / 2);
    // One negative factor is a reflection: the ends keep their order, so the sweep has to change
    // its sign.
    mirrored.Scale({0, 0}, -1, 1);
    EXPECT_TRUE(PointNear(mirrored.GetStartPoint(), {-2, 1}, 1e-15));
    EXPECT_TRUE(PointNear(mirrored.GetEndPoint(), {-1, 2}, 1e-15));
    EXPECT_NEAR(mirrored.sweep, -kGePi / 2, 1e-15);

    CGeArc byLine = MakeArc({1, 1}, 1, 0, kGePi / 2);
    // The line is the y axis, so the ends must land where the scaling by -1 and 1 put them.
    byLine.Mirror({{0, 0}, {0, 5}});
    EXPECT_TRUE(PointNear(byLine.GetStartPoint(), {-s.x, s.y}, 1e-15));
    EXPECT_TRUE(PointNear(byLine.GetEndPoint(), {-e.x, e.y}, 1e-15));

    CGeArc turned = MakeArc({1, 1}, 1, 0, kGePi / 2);
    turned.Scale({0, 0}, -1, -1);
    EXPECT_TRUE(PointNear(turned.GetStartPoint(), {-2, -1}, 1e-15));
    EXPECT_TRUE(PointNear(turned.GetEndPoint(), {-1, -2}, 1e-15));
    EXPECT_NEAR(turned.sweep, kGePi / 2, 1e-15) << "turning both axes keeps the sense";

    CGeArc unchanged = MakeArc({1, 1}, 1, 0, kGePi / 2);
    // A factor of 0 would leave no radius, so the call does nothing.
    unchanged.Scale({0, 0}, 0, 2);
    EXPECT_EQ(unchanged.radius, 1);
}

TEST(GeArcPoints, ReverseAndComplement)
{
    CGeArc arc = MakeArc({0, 0}, 1, 0.5, 1.0);
    const CGePoint s = arc.GetStartPoint();
    const CGePoint e = arc.GetEndPoint();
    CGeArc reversed = arc;
    reversed.Reverse();
    EXPECT_TRUE(PointNear(reversed.GetStartPoint(), e, 1e-15));
    EXPECT_TRUE(PointNear(reversed.GetEndPoint(), s, 1e-15));
    CGeArc rest = arc;
    // The rest starts at the old end and goes on in the same sense back to the old start; the two
    // sweeps add up to a full turn.
    rest.Complement();
    EXPECT_NEAR(rest.sweep, 2 * kGePi - 1.0, 1e-15);
    EXPECT_TRUE(PointNear(rest.GetEndPoint(), s, 1e-15));
    CGeArc cwRest = reversed;
    cwRest.Complement();
    EXPECT_NEAR(cwRest.sweep, -(2 * kGePi - 1.0), 1e-15);
    EXPECT_TRUE(PointNear(cwRest.GetEndPoint(), e, 1e-15));
}

TEST(GeArcPoints, TransformNeedsEqualScales)
{
    CGeArc arc = MakeArc({1, 0}, 1, 0, kGePi / 2);
    // The centre (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (10, 2). The start
    // angle gains the rotation, while the sweep keeps its exact value.
    const CGeXform outer = CGeXform::Make({0, 0}, {10, 0}, 2, 2, kGePi / 2);
    ASSERT_TRUE(arc.Transform(&outer));
    EXPECT_TRUE(PointNear(arc.centre, {10, 2}, 1e-14));
    EXPECT_NEAR(arc.radius, 2, 1e-14);
    EXPECT_NEAR(arc.startAngle, kGePi / 2, 1e-14);
    EXPECT_EQ(arc.sweep, kGePi / 2);

    const CGeXform stretch = CGeXform::Make({0, 0}, {0, 0}, 1, 1, 0, &outer);
    // The three transforms form a chain from inner through stretch to outer. Inner alone has
    // unequal scales, which would make an ellipse of the arc, and that is enough to refuse it.
    // Once its x scale is 1 the whole chain passes.
    CGeXform inner = CGeXform::Make({0, 0}, {0, 0}, 2, 1, 0, &stretch);
    const CGeArc before = arc;
    EXPECT_FALSE(arc.Transform(&inner));
    EXPECT_TRUE(PointNear(arc.centre, before.centre, 0));
    EXPECT_EQ(arc.radius, before.radius);
    inner.xScale = 1;
    EXPECT_TRUE(arc.Transform(&inner));
}

TEST(GeArcPoints, ExtendBothEndsLengthensByArcLength)
{
    CGeArc arc = MakeArc({0, 0}, 2, 0.5, 1.0);
    // The amount is an arc length for each end: 0.2 at radius 2 is 0.1 rad, so the start moves
    // back by 0.1 and the sweep grows by 0.2.
    ASSERT_TRUE(arc.ExtendBothEnds(0.2));
    EXPECT_NEAR(arc.startAngle, 0.4, 1e-15);
    EXPECT_NEAR(arc.sweep, 1.2, 1e-15);
    // Moving the start back on a clockwise arc means raising its angle, from 0.05 to 0.15.
    CGeArc cw = MakeArc({0, 0}, 2, 0.05, -1.0);
    ASSERT_TRUE(cw.ExtendBothEnds(0.2));
    EXPECT_NEAR(cw.startAngle, 0.15, 1e-15);
    EXPECT_NEAR(cw.sweep, -1.2, 1e-15);
    // A negative amount shortens: 0.2 rad comes off at both ends, leaving -0.8 of -1.2.
    ASSERT_TRUE(cw.ExtendBothEnds(-0.4));
    EXPECT_NEAR(cw.sweep, -0.8, 1e-15);
    CGeArc nearlyFull = MakeArc({0, 0}, 1, 0, 6.0);
    // 6.0 + 0.4 would pass a full turn, and the arc must stay as it was.
    EXPECT_FALSE(nearlyFull.ExtendBothEnds(0.2));
    EXPECT_EQ(nearlyFull.sweep, 6.0);
}

TEST(GeArcPoints, StateRecordCopiesTheArc)
{
    // A negative sweep and a set sector flag show that the record takes the values as they are
    // stored.
    CGeArc arc = MakeArc({4, 5}, 6, 0.7, -0.8);
    arc.sector = 1;
    CGeArcState state;
    arc.GetState(state);
    EXPECT_TRUE(PointNear(state.centre, {4, 5}, 0));
    EXPECT_EQ(state.radius, 6);
    EXPECT_EQ(state.startAngle, 0.7);
    EXPECT_EQ(state.sweep, -0.8);
    EXPECT_EQ(state.sector, 1);
}

} // namespace
