// The ellipse value: setters and the sweep rules, polar points, length and area, tabulation,
// tests against points and rectangles, transforms and the state record.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/ge_values.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {


using EllipsePoints = std::array<CGePoint, kGeEllipseBufferPoints>;

// A sweep of 0 asks for the full ellipse. The check is EXPECT rather than ASSERT because a fatal
// assertion cannot be used in a function that returns a value; a refused Set is reported and the
// test goes on.
CGeEllipse MakeEllipse(const CGePoint& c, double a, double b, double rot, double start, double sweep)
{
    CGeEllipse e;
    EXPECT_TRUE(e.Set(c, a, b, rot, start, sweep));
    return e;
}

// The point lies on the ellipse's outline.
::testing::AssertionResult OnEllipse(const CGeEllipse& e, const CGePoint& p, double tol = 1e-12)
{
    // Turning a copy of the point back by the rotation lines it up with the axes, where the
    // outline is x² + y² = 1 once each coordinate is divided by its radius. The tolerance
    // therefore applies to that ratio and is not a length.
    CGePoint q = p;
    geRotatePoint(q, e.centre, -e.rotation);
    const double x = (q.x - e.centre.x) / e.radius1;
    const double y = (q.y - e.centre.y) / e.radius2;
    if (std::abs(x * x + y * y - 1) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << p << " is off the outline by " << x * x + y * y - 1;
}

// Simpson's rule over [lo, hi].
double Integrate(const std::function<double(double)>& f, double lo, double hi)
{
    // Simpson's rule needs an even number of intervals, so that the weights run 1, 4, 2, ..., 4,
    // 1.
    const int n = 2000;
    const double h = (hi - lo) / n;
    double sum = 0;
    for (int i = 0; i <= n; ++i)
        sum += ((i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0)) * f(lo + i * h);
    return sum * h / 3;
}

// Compares exactly, without tolerance, so it can prove that a refused call left the value
// untouched. It leaves out radiusOrder, which the state record test checks separately.
bool SameEllipse(const CGeEllipse& a, const CGeEllipse& b)
{
    return a.centre == b.centre && a.radius1 == b.radius1 && a.radius2 == b.radius2 && a.rotation == b.rotation &&
           a.startAngle == b.startAngle && a.sweep == b.sweep && a.closed == b.closed;
}

TEST(GeEllipse, SweepNearNothingOrAFullTurnIsTheFullEllipse)
{
    // Whole turns are dropped with the sign kept: 5 pi becomes pi and -3 pi becomes -pi. What is
    // then within 0.0005 of nothing or of a full turn is stored as 0, while 0.002 short of a full
    // turn remains an arc.
    const std::pair<double, double> cases[] = {
        {0.5, 0.5},   {-0.5, -0.5},         {2 * kGePi - 0.0005, 0}, {0.0005, 0},
        {5 * kGePi, kGePi}, {-3 * kGePi, -kGePi},   {4 * kGePi, 0},          {2 * kGePi - 0.002, 2 * kGePi - 0.002},
    };
    for (const auto& [given, stored] : cases) {
        CGeEllipse e = MakeEllipse({0, 0}, 2, 1, 0, 0.7, 1.0);
        // The closed flag and the start angle 0.7 are set beforehand so that their reset shows:
        // becoming a full ellipse clears both, while an arc keeps its start.
        e.closed = 1;
        e.SetSweep(given);
        EXPECT_NEAR(e.sweep, stored, 1e-12) << "given " << given;
        if (stored == 0) {
            EXPECT_EQ(e.startAngle, 0.0);
            EXPECT_EQ(e.closed, 0);
        } else {
            EXPECT_EQ(e.startAngle, 0.7);
        }
    }
    CGeEllipse e = MakeEllipse({0, 0}, 2, 1, 0, 0.7, 1.0);
    e.SetSweep(std::numeric_limits<double>::infinity());
    EXPECT_EQ(e.sweep, 1.0) << "an endless sweep changes nothing";
}

TEST(GeEllipse, SetKeepsTheRadiiInOrderWhenAsked)
{
    CGeEllipse e;
    e.closed = 1;
    ASSERT_TRUE(e.Set({1, 2}, 3, 4, 0.5, 0.25, 1.0));
    EXPECT_EQ(e.radius2, 4) << "without the order flag the second radius may be larger";
    EXPECT_EQ(e.closed, 0);
    EXPECT_EQ(e.startAngle, 0.25);
    // The flag is set directly and takes effect at the next Set, where the same radii 3 and 4 now
    // leave 3 as the second one.
    e.radiusOrder = 1;
    ASSERT_TRUE(e.Set({1, 2}, 3, 4, 0.5, 0.25, 1.0));
    EXPECT_EQ(e.radius2, 3);
    EXPECT_FALSE(e.Set({1, 2}, 3, 0, 0.5, 0.25, 0));
    EXPECT_EQ(e.radius2, 3);

    const CGeEllipse before = e;
    EXPECT_FALSE(e.Set({9, 9}, 0, 1, 1, 1, 1));
    EXPECT_FALSE(e.Set({9, 9}, 5, -1, 1, 1, 1));
    EXPECT_FALSE(e.Set({9, 9}, 5, 1, 1, 1, std::nan("")));
    EXPECT_TRUE(SameEllipse(e, before)) << "a refused Set changes nothing";
}

TEST(GeEllipse, RatioSetsTheSecondRadius)
{
    CGeEllipse e = MakeEllipse({0, 0}, 4, 1, 0, 0, 0);
    // A ratio of 0 is accepted and gives a circle, the second radius equal to the first. Other
    // ratios multiply the first radius: 4 * 0.25 = 1 and 4 * 1.5 = 6. With the order flag on, 1.5
    // is refused because the second radius would exceed the first.
    ASSERT_TRUE(e.SetRatio(0));
    EXPECT_EQ(e.radius2, 4);
    ASSERT_TRUE(e.SetRatio(0.25));
    EXPECT_EQ(e.radius2, 1);
    ASSERT_TRUE(e.SetRatio(1.5));
    EXPECT_EQ(e.radius2, 6);
    EXPECT_FALSE(e.SetRatio(-1));
    e.radiusOrder = 1;
    EXPECT_FALSE(e.SetRatio(1.5));
    EXPECT_EQ(e.radius2, 6);
}

TEST(GeEllipse, PolarPointsLieOnTheOutlineInTheirDirection)
{
    const CGeEllipse e = MakeEllipse({3, -1}, 4, 2, 0.6, 0, 0);
    for (const double t : {0.0, 0.3, kGePi / 2, 2.0, kGePi, 4.5, 6.0}) {
        CGePoint p;
        e.PointAt(t, p);
        EXPECT_TRUE(OnEllipse(e, p)) << "t = " << t;
        // The parameter is the true direction seen from the centre, measured from the turned first
        // axis, and not the parametric angle of the cosine and sine form. remainder folds the
        // difference into -pi to pi, so angles that differ by a whole turn agree.
        EXPECT_NEAR(std::remainder(geAngle(e.centre, p) - 0.6 - t, 2 * kGePi), 0, 1e-12) << "t = " << t;
    }
    std::array<CGePoint, 4> axes;
    // The order is the two ends of the first axis, then the two of the second, each pair starting
    // with the positive end.
    e.GetAxisPoints(axes);
    EXPECT_TRUE(PointNear(axes[0], {3 + 4 * std::cos(0.6), -1 + 4 * std::sin(0.6)}, 1e-14));
    EXPECT_TRUE(PointNear(axes[1], {3 - 4 * std::cos(0.6), -1 - 4 * std::sin(0.6)}, 1e-14));
    EXPECT_TRUE(PointNear(axes[2], {3 - 2 * std::sin(0.6), -1 + 2 * std::cos(0.6)}, 1e-14));
    EXPECT_TRUE(PointNear(axes[3], {3 + 2 * std::sin(0.6), -1 - 2 * std::cos(0.6)}, 1e-14));
}

TEST(GeEllipse, LengthOfFullEllipsesAndArcs)
{
    EXPECT_NEAR(MakeEllipse({0, 0}, 1, 1, 0, 0, 0).GetLength(), 2 * kGePi, 1e-14);
    const double a = 3;
    const double b = 1;
    // An independent reference value: the speed of the point (a cos u, b sin u), integrated over a
    // quarter turn. By symmetry four of these make the whole outline.
    const double quarter = Integrate([&](double u) { return std::hypot(a * std::sin(u), b * std::cos(u)); }, 0, kGePi / 2);
    EXPECT_NEAR(MakeEllipse({0, 0}, a, b, 0, 0, 0).GetLength(), 4 * quarter, 1e-3);
    // From polar angle 0 to pi/2 is a quarter of the outline, summed over half-degree chords.
    EXPECT_NEAR(MakeEllipse({5, 5}, a, b, 1.0, 0, kGePi / 2).GetLength(), quarter, 1e-4);
    // The same quarter travelled clockwise: the length stays positive although the sweep is
    // negative.
    EXPECT_NEAR(MakeEllipse({5, 5}, a, b, 1.0, kGePi / 2, -kGePi / 2).GetLength(), quarter, 1e-4);
    // An arc and its mirror image in the first axis.
    EXPECT_NEAR(MakeEllipse({0, 0}, a, b, 0, 0.4, 1.1).GetLength(), MakeEllipse({0, 0}, a, b, 0, -0.4, -1.1).GetLength(),
                1e-12);
    // An open arc encloses nothing, so its area is exactly 0; the full ellipse has pi * 3 * 1.
    EXPECT_EQ(MakeEllipse({0, 0}, a, b, 0, 0.4, 1.1).GetArea(), 0.0);
    EXPECT_NEAR(MakeEllipse({0, 0}, a, b, 0, 0, 0).GetArea(), 3 * kGePi, 1e-14);
}

TEST(GeEllipse, FullEllipseTabulatesTheTurnAndItsFirstPointAgain)
{
    const CGeEllipse e = MakeEllipse({1, 2}, 4, 1.5, 0.3, 0, 0);
    EllipsePoints out;
    ASSERT_EQ(e.GetPoints(64, out), 65);
    EXPECT_TRUE(PointNear(out[64], out[0], 1e-14));
    for (int i = 0; i < 65; ++i)
        EXPECT_TRUE(OnEllipse(e, out[static_cast<size_t>(i)])) << i;
    CGePoint axis;
    e.PointAt(0, axis);
    EXPECT_TRUE(PointNear(out[0], axis, 1e-14));
    EXPECT_EQ(e.GetPoints(100, out), 65) << "other resolutions as 64";
    EXPECT_EQ(e.GetPoints(16, out), 17);
    EXPECT_EQ(e.GetPoints(512, out), 513);
}

TEST(GeEllipse, ArcTabulationRunsFromStartToEndInItsSense)
{
    // Both senses, each below and above half a turn, since a tabulation that took the shorter way
    // would pass with 1.2 alone.
    for (const double sweep : {1.2, -1.2, 4.0, -4.0}) {
        CGeEllipse e = MakeEllipse({1, 2}, 4, 1.5, 0.3, 0.5, sweep);
        EllipsePoints out;
        const int n = e.GetPoints(64, out);
        ASSERT_GT(n, 2);
        CGePoint s;
        CGePoint end;
        e.PointAt(0.5, s);
        e.PointAt(0.5 + sweep, end);
        EXPECT_TRUE(PointNear(out[0], s, 1e-13)) << sweep;
        EXPECT_TRUE(PointNear(out[static_cast<size_t>(n - 1)], end, 1e-13)) << sweep;
        // The ends would match even if the points ran the wrong way round the outline; the middle
        // point shows that they follow the sweep.
        EXPECT_TRUE(e.InSweep(out[static_cast<size_t>(n / 2)])) << sweep;
        e.closed = 1;
        // Closing an arc makes it a sector: the centre is appended as one more point after the end
        // of the arc.
        ASSERT_EQ(e.GetPoints(64, out), n + 1);
        EXPECT_TRUE(PointNear(out[static_cast<size_t>(n)], e.centre, 0));
    }
}

TEST(GeEllipse, PolylineOfTheFullEllipseRepeatsItsFirstPointAndIsClosed)
{
    CGeEllipse e = MakeEllipse({1, 2}, 4, 1.5, 0.3, 0, 0);
    CGePolyline pline;
    EXPECT_EQ(e.ToPolyline(pline, 64), 65);
    EXPECT_EQ(pline.Count(), 65);
    EXPECT_TRUE(pline.IsClosed());
    EXPECT_EQ(e.ToPolyline(pline, 2), 17) << "the resolution is raised to 16";
    CGeEllipse arc = MakeEllipse({1, 2}, 4, 1.5, 0.3, 0.5, 1.0);
    const int n = arc.ToPolyline(pline, 64);
    EXPECT_EQ(pline.Count(), n);
    EXPECT_FALSE(pline.IsClosed());
    arc.closed = 1;
    EXPECT_EQ(arc.ToPolyline(pline, 64), n + 1);
    EXPECT_TRUE(pline.IsClosed());
}

TEST(GeEllipse, ContainsOnlyPointsStrictlyInsideTheOutline)
{
    const CGeEllipse e = MakeEllipse({1, 2}, 4, 1.5, 0.3, 0, 0);
    EXPECT_TRUE(e.ContainsPoint({1, 2}));
    EllipsePoints out;
    ASSERT_EQ(e.GetPoints(64, out), 65);
    EXPECT_FALSE(e.ContainsPoint(out[5])) << "a tabulated vertex is on the outline";
    // The point is 2 straight above the centre. Turned back by 0.3 it is about (0.59, 1.91),
    // already past the second radius 1.5. The next point lies 3.5 along the turned first axis,
    // short of the radius 4, and is inside.
    EXPECT_FALSE(e.ContainsPoint({1, 4}));
    EXPECT_TRUE(e.ContainsPoint({1 + 3.5 * std::cos(0.3), 2 + 3.5 * std::sin(0.3)}));
}

TEST(GeEllipse, ExtentsOfTheTabulatedOutline)
{
    CGeRect r;
    MakeEllipse({1, 1}, 2, 1, 0, 0, 0).GetExtents(r);
    EXPECT_NEAR(r.left, -1, 1e-14);
    EXPECT_NEAR(r.right, 3, 1e-14);
    EXPECT_NEAR(r.bottom, 0, 1e-14);
    EXPECT_NEAR(r.top, 2, 1e-14);
    CGeEllipse upper = MakeEllipse({0, 0}, 2, 1, 0, 0, kGePi / 2);
    // Closing brings in the centre, but (0, 0) is already a corner of the box around this quarter
    // arc, so the extents are those of the arc alone.
    upper.closed = 1;
    upper.GetExtents(r);
    EXPECT_NEAR(r.left, 0, 1e-14);
    EXPECT_NEAR(r.bottom, 0, 1e-14);
    EXPECT_NEAR(r.right, 2, 1e-14);
    EXPECT_NEAR(r.top, 1, 1e-14);
}

TEST(GeEllipse, SweepAndLengthToAPoint)
{
    const CGeEllipse full = MakeEllipse({0, 0}, 2, 1, 0, 0, 0);
    EXPECT_TRUE(full.InSweep({-1, -0.1}));
    // The rotation counts: the sweep covers the world directions from pi/2 to pi, including the
    // start but not the end.
    const CGeEllipse arc = MakeEllipse({0, 0}, 2, 1, kGePi / 2, 0, kGePi / 2);
    EXPECT_TRUE(arc.InSweep({0, 1})) << "the start direction, along the turned first axis";
    EXPECT_TRUE(arc.InSweep({-1, 1}));
    EXPECT_FALSE(arc.InSweep({1, 1}));
    EXPECT_FALSE(arc.InSweep({-1, 0})) << "the end direction is outside";
    // The approximate length is the first radius times the angle swept up to the point's
    // direction, here 2 * pi/4. How far the point lies from the centre does not matter, as (0, -3)
    // shows below with 2 * pi/2.
    EXPECT_NEAR(arc.ApproxLengthTo({-1, 1}), 2 * kGePi / 4, 1e-14);
    const CGeEllipse cw = MakeEllipse({0, 0}, 2, 1, 0, 0, -kGePi / 2);
    EXPECT_TRUE(cw.InSweep({1, -1}));
    EXPECT_FALSE(cw.InSweep({1, 1}));
    EXPECT_NEAR(cw.ApproxLengthTo({0, -3}), kGePi, 1e-14);
}

TEST(GeEllipse, CrossesRectangles)
{
    CGeEllipse e = MakeEllipse({0, 0}, 4, 2, 0, 0, 0);
    EXPECT_TRUE(e.CrossesRect({3.5, -0.5, 4.5, 0.5}));
    // Crossing concerns the outline, so a rectangle wholly inside the ellipse does not count, just
    // like one wholly outside.
    EXPECT_FALSE(e.CrossesRect({-1, -1, 1, 1}));
    EXPECT_FALSE(e.CrossesRect({5, 5, 6, 6}));
    CGeEllipse arc = MakeEllipse({0, 0}, 4, 2, 0, 0, kGePi / 2);
    // The rectangle surrounds (-4, 0), which is on the full outline but outside the first-quadrant
    // sweep.
    EXPECT_FALSE(arc.CrossesRect({-4.5, -0.5, -3.5, 0.5}));
    EXPECT_FALSE(arc.CrossesRect({1.9, -0.1, 2.1, 0.1}));
    arc.closed = 1;
    EXPECT_TRUE(arc.CrossesRect({1.9, -0.1, 2.1, 0.1})) << "the side from the centre to the start";
}

TEST(GeEllipse, MirrorKeepsTheEndsMirrored)
{
    CGeEllipse e = MakeEllipse({1, 2}, 3, 1, 0.4, 0.5, 1.3);
    CGePoint s;
    CGePoint end;
    e.PointAt(e.startAngle, s);
    e.PointAt(e.startAngle + e.sweep, end);
    const CGeLine line{{0, 0}, {1, 2}};
    // The ends are mirrored as plain points first and serve as the expected values. Start must map
    // to start and end to end, which works only if the sweep changes sign, because a mirror
    // reverses the sense of travel.
    geMirrorPoint(s, line);
    geMirrorPoint(end, line);
    e.Mirror(line);
    CGePoint ms;
    CGePoint mend;
    e.PointAt(e.startAngle, ms);
    e.PointAt(e.startAngle + e.sweep, mend);
    EXPECT_TRUE(PointNear(ms, s, 1e-12));
    EXPECT_TRUE(PointNear(mend, end, 1e-12));
    EXPECT_NEAR(e.sweep, -1.3, 0);

    CGeEllipse full = MakeEllipse({1, 0}, 3, 1, 0.4, 0, 0);
    full.Mirror({{0, 0}, {0, 1}});
    EXPECT_TRUE(PointNear(full.centre, {-1, 0}, 1e-15));
    EXPECT_NEAR(full.rotation, kGePi - 0.4, 1e-14);
    EXPECT_EQ(full.sweep, 0.0);
}

TEST(GeEllipse, ScaleAndExtend)
{
    CGeEllipse e = MakeEllipse({1, 1}, 4, 2, 0.2, 0.5, 1.0);
    // The centre is scaled by both factors, (1, 1) to (-2, 3), but the radii follow the size of
    // the x factor alone: 4 and 2 become 8 and 4. The y factor 3 does not reach them.
    e.Scale({0, 0}, -2, 3);
    EXPECT_TRUE(PointNear(e.centre, {-2, 3}, 0));
    EXPECT_EQ(e.radius1, 8);
    EXPECT_EQ(e.radius2, 4);

    CGeEllipse arc = MakeEllipse({0, 0}, 3, 1, 0, 0.5, 1.0);
    // The amount is the total for both ends: the start moves back by 0.1 and the sweep grows by
    // 0.2.
    ASSERT_TRUE(arc.ExtendBothEnds(0.2));
    EXPECT_NEAR(arc.startAngle, 0.4, 1e-15);
    EXPECT_NEAR(arc.sweep, 1.2, 1e-15);
    const CGeEllipse before = arc;
    EXPECT_FALSE(arc.ExtendBothEnds(-2)) << "shrunk to nothing it would turn into the full ellipse";
    // Growing 1.2 by 20 would pass a full turn, so it is refused and the arc stays as it was. The
    // full ellipse below is refused as well, having no ends to move.
    EXPECT_FALSE(arc.ExtendBothEnds(20));
    EXPECT_TRUE(SameEllipse(arc, before));
    CGeEllipse full = MakeEllipse({0, 0}, 3, 1, 0, 0, 0);
    EXPECT_FALSE(full.ExtendBothEnds(0.2));
}

TEST(GeEllipse, StateRecordRoundTrips)
{
    // The values differ from one another and the sweep is negative, so swapped fields or a lost
    // sign would show in the copy.
    CGeEllipse e = MakeEllipse({1, 2}, 3, 1, 0.4, 0.5, -1.3);
    e.closed = 1;
    e.radiusOrder = 1;
    CGeEllipseState state;
    e.GetState(state);
    CGeEllipse copy;
    copy.SetState(state);
    EXPECT_TRUE(SameEllipse(copy, e));
    EXPECT_EQ(copy.radiusOrder, 0) << "the order flag is not part of the state";
}

} // namespace
