// Clothoid points, the layout of transition curves and stations along them, checked against
// the curve integrated numerically from its heading.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_clothoid.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {


// The point reached from the origin after s along a path whose heading is given, by Simpson's
// rule.
CGePoint Integrate(const std::function<double(double)>& heading, double s)
{
    // Simpson's rule needs an even number of intervals; the weights then run 1, 4, 2, 4, and so on
    // to 4, 1.
    const int n = 2000;
    const double h = s / n;
    CGePoint sum;
    for (int i = 0; i <= n; ++i) {
        const double w = (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0);
        // The unit vector at the heading is the rate at which the position changes along the path,
        // so summing it gives the point reached.
        const double a = heading(i * h);
        sum = sum + CGePoint{w * std::cos(a), w * std::sin(a)};
    }
    return (h / 3.0) * sum;
}

// The clothoid point tests pass the length separately and set no other field than the radius.
CGeTransCurve WithRadius(double r)
{
    CGeTransCurve c;
    c.radius = r;
    return c;
}

TEST(GeClothoid, PointFollowsTheFresnelIntegrals)
{
    const double r = 100;
    const double l = 60;
    const CGeTransCurve curve = WithRadius(r);
    for (const double s : {5.0, 20.0, 45.0, 60.0}) {
        double x = 0;
        double y = 0;
        geClothoidPoint(curve, l, s, x, y);
        // Curvature grows evenly from 0 to 1 / r over the length l, so the heading after u is u *
        // u / (2 r l). At u = 60 that is 3600 / 12000 = 0.3.
        const CGePoint exact = Integrate([&](double u) { return u * u / (2 * r * l); }, s);
        // The series stops after three terms; the first term left out is s c^6 / 9360.
        const double c = s * s / (2 * r * l);
        // At s = 60 the omitted term is about 4.7e-6. At s = 5 it is negligible and the fixed
        // 1e-10 decides. The factor 1.1 leaves room for the later terms.
        EXPECT_TRUE(PointNear({x, y}, exact, 1.1 * s * std::pow(c, 6) / 9360 + 1e-10)) << "s = " << s;
    }
}

TEST(GeClothoid, DegenerateLengthsGiveTheOriginOrTheEnd)
{
    const CGeTransCurve curve = WithRadius(50);
    // Starting at 1 shows that the origin is really written and not left over.
    double x = 1;
    double y = 1;
    geClothoidPoint(curve, 0, 10, x, y);
    EXPECT_TRUE(PointNear({x, y}, {0, 0}, 0));
    geClothoidPoint(curve, 30, 0, x, y);
    EXPECT_TRUE(PointNear({x, y}, {0, 0}, 0));
    double ex = 0;
    double ey = 0;
    geClothoidPoint(curve, 30, 30, ex, ey);
    // A distance beyond the length, or a negative one, gives the end of the spiral, not the start.
    for (const double s : {31.0, -5.0}) {
        geClothoidPoint(curve, 30, s, x, y);
        EXPECT_TRUE(PointNear({x, y}, {ex, ey}, 0)) << "s = " << s;
    }
}

TEST(GeTransitionCurve, WithoutSpiralsIsTheSimpleCurve)
{
    CGeTransCurve c;
    const double d = 0.8;
    const double r = 250;
    ASSERT_TRUE(geTransitionCurveSolve(c, true, d, r, 0, 0));
    // For these values t is about 105.7 and the arc is 250 * 0.8 = 200 long, so the surplus of the
    // two tangents over the curve is about 11.4.
    const double t = r * std::tan(d / 2);
    EXPECT_NEAR(c.entryTangent, t, 1e-9);
    EXPECT_NEAR(c.exitTangent, t, 1e-9);
    EXPECT_NEAR(c.external, r * (1 / std::cos(d / 2) - 1), 1e-9);
    // A spiral of zero length begins and ends at the same point, so the main points fall together
    // in twos.
    EXPECT_TRUE(PointNear(c.sc, c.ts, 0));
    EXPECT_TRUE(PointNear(c.cs, c.st, 0));
    // The tangents meet at the origin and the entry tangent runs along the x axis, so the curve
    // starts at (-t, 0) and a left turn has its centre above it.
    EXPECT_TRUE(PointNear(c.ts, {-t, 0}, 1e-9));
    EXPECT_TRUE(PointNear(c.centre, {-t, r}, 1e-9));
    EXPECT_NEAR(c.totalLength, r * d, 1e-9);
    EXPECT_NEAR(c.surplus, 2 * t - r * d, 1e-9);
}

TEST(GeTransitionCurve, RightTurnMirrorsTheLeftTurn)
{
    CGeTransCurve left;
    CGeTransCurve right;
    // The spirals are unequal, so mixing up entry and exit in one of the two turns would break the
    // mirror image.
    ASSERT_TRUE(geTransitionCurveSolve(left, true, 0.9, 120, 30, 50));
    ASSERT_TRUE(geTransitionCurveSolve(right, false, 0.9, 120, 30, 50));
    for (const auto& [a, b] : {std::pair{left.ts, right.ts}, {left.sc, right.sc}, {left.cs, right.cs},
                               {left.st, right.st}, {left.centre, right.centre}})
        EXPECT_TRUE(PointNear(a, {b.x, -b.y}, 1e-9)) << a << " against " << b;
}

TEST(GeTransitionCurve, RefusesSpiralsLongerThanTheTurn)
{
    CGeTransCurve c;
    ASSERT_TRUE(geTransitionCurveSolve(c, true, 0.5, 100, 20, 20));
    const CGeTransCurve before = c;
    // Each spiral turns by 200 / (2 * 100) = 1 radian, together 2, which is more than the
    // deflection of about 1.57.
    EXPECT_FALSE(geTransitionCurveSolve(c, true, kGePi / 2, 100, 200, 200));
    EXPECT_EQ(c.totalLength, before.totalLength) << "computed fields keep their values";
    EXPECT_TRUE(PointNear(c.st, before.st, 0));
    // After a refusal the curve holds the new inputs beside the earlier results, so a caller must
    // check the return value before using it.
    EXPECT_EQ(c.deflection, kGePi / 2) << "the inputs are stored first";
}

TEST(GeTransitionCurve, NoDeflectionOrRadiusIsNoCurve)
{
    for (const auto& [d, r] : {std::pair{0.0, 100.0}, {-0.3, 100.0}, {0.5, 0.0}}) {
        CGeTransCurve c;
        // A valid curve is solved first, so the zeros below show that the fields were cleared.
        ASSERT_TRUE(geTransitionCurveSolve(c, true, 0.5, 100, 10, 10));
        // Nothing to lay out counts as success, unlike a turn that cannot be built; the result is
        // an empty curve.
        EXPECT_TRUE(geTransitionCurveSolve(c, true, d, r, 10, 10));
        EXPECT_EQ(c.left, 1);
        EXPECT_EQ(c.deflection, 0.0);
        EXPECT_EQ(c.entryLength, 0.0);
        EXPECT_EQ(c.totalLength, 0.0);
        EXPECT_TRUE(PointNear(c.st, {0, 0}, 0));
        CGePoint p;
        // No station exists on an empty curve, yet the point is still set, to the vertex that was
        // passed in.
        EXPECT_FALSE(geTransitionCurvePoint(c, 0, 0, {4, 5}, p, nullptr));
        EXPECT_TRUE(PointNear(p, {4, 5}, 0));
    }
}

TEST(GeTransitionCurve, TurnNearAReversalIsRefusedWithoutInfinities)
{
    // The tangent lengths depend on tan(d / 2), which grows without limit as d nears pi. The
    // values lie just below pi, at it and beyond it, nextafter giving the closest double below.
    for (const double d : {kGePi, kGePi - 1e-9, std::nextafter(kGePi, 0.0), kGePi + 0.2, 4.0}) {
        for (const auto& [l1, l2] : {std::pair{0.0, 0.0}, {10.0, 30.0}}) {
            CGeTransCurve c;
            EXPECT_FALSE(geTransitionCurveSolve(c, true, d, 100, l1, l2)) << "D = " << d;
            EXPECT_TRUE(std::isfinite(c.entryTangent) && std::isfinite(c.exitTangent) && std::isfinite(c.external));
            EXPECT_TRUE(std::isfinite(c.st.x) && std::isfinite(c.st.y));
        }
    }
    CGeTransCurve c;
    // A hundredth of a radian short of pi is still accepted: tan(d / 2) is then about 200, large
    // but finite.
    ASSERT_TRUE(geTransitionCurveSolve(c, true, kGePi - 0.01, 100, 10, 30));
    EXPECT_TRUE(std::isfinite(c.entryTangent) && std::isfinite(c.exitTangent) && std::isfinite(c.external));
}

TEST(GeTransitionCurve, SpiralsThatUseTheWholeTurnStillPlaceTheCentre)
{
    const double r = 100;
    // SC and CS meet up to rounding; the chord between them has no direction of its own.
    for (const auto& [d, l1] : {std::pair{0.5, 50.0}, {0.5, 30.0}, {0.5, 70.0}, {0.5 + 1e-13, 30.0}}) {
        CGeTransCurve c;
        // The spiral lengths add up to 100 and so turn by 100 / (2 * 100) = 0.5, the whole
        // deflection. No arc is left between them.
        ASSERT_TRUE(geTransitionCurveSolve(c, true, d, r, l1, 100 - l1));
        EXPECT_NEAR(c.arcAngle, 0.0, 1e-12);
        // The heading where the entry spiral ends. The centre lies r to the left of it, in the
        // direction (-sin, cos).
        const double t1 = l1 / (2 * r);
        // The circle touches the spirals' meeting point from the inside of the turn.
        EXPECT_TRUE(PointNear(c.centre, {c.sc.x - r * std::sin(t1), c.sc.y + r * std::cos(t1)}, 1e-9)) << l1;
        // The same centre found a second way, from the entry tangent, without using the point
        // where the spirals meet.
        EXPECT_TRUE(PointNear(c.centre, {-c.entryTangent + c.entryAbscissa, r + c.entryShift}, 1e-9)) << l1;
    }
}

TEST(GeTransitionCurve, CentreLiesOffTheEntryTangentByRadiusAndShift)
{
    for (const bool left : {true, false}) {
        CGeTransCurve c;
        ASSERT_TRUE(geTransitionCurveSolve(c, left, 1.2, 80, 30, 45));
        // The centre changes sides with the turn, while its position along the entry tangent does
        // not.
        const double side = left ? 1 : -1;
        EXPECT_TRUE(PointNear(c.centre, {-c.entryTangent + c.entryAbscissa, side * (80 + c.entryShift)}, 1e-9));
    }
}

// A left curve with unequal spirals, its stations integrated from its heading along the way.
class GeTransitionStations : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running on an unsolved curve.
    void SetUp() override { ASSERT_TRUE(geTransitionCurveSolve(curve, true, d, r, l1, l2)); }

    // The heading is put together from three parts that agree where they meet. The entry spiral
    // ends at 40 with 0.2, the arc adds 50 / 100 and reaches 0.7 at 90, and the exit spiral,
    // measured back from the end, starts at 1 - 0.3 = 0.7.
    double Heading(double s) const
    {
        const double total = curve.totalLength;
        if (s <= l1)
            return s * s / (2 * r * l1);
        if (s <= total - l2)
            return l1 / (2 * r) + (s - l1) / r;
        const double w = total - s;
        return d - w * w / (2 * r * l2);
    }

    const double d = 1.0;
    const double r = 100;
    const double l1 = 40;
    const double l2 = 60;
    CGeTransCurve curve;
};

TEST_F(GeTransitionStations, StationsLieOnTheIntegratedAlignment)
{
    const double total = curve.totalLength;
    // The spirals turn by 0.2 and 0.3, which leaves 0.5 for an arc of length 50, so the total is
    // 150.
    EXPECT_NEAR(total, l1 + l2 + r * (d - 0.2 - 0.3), 1e-12);
    // The stations cover both spirals and the arc, the joint at 40, and both sides of the middle
    // at 75.
    for (const double s : {0.0, 10.0, 40.0, 55.0, total / 2 - 0.01, total / 2 + 0.01, 100.0, total - 30, total}) {
        CGePoint p;
        double direction = -1;
        ASSERT_TRUE(geTransitionCurvePoint(curve, s, 0, {0, 0}, p, &direction)) << "s = " << s;
        // The integration starts at the origin, so its result is moved to the start of the curve.
        const CGePoint exact = curve.ts + Integrate([&](double u) { return Heading(u); }, s);
        EXPECT_TRUE(PointNear(p, exact, 1e-4)) << "s = " << s;
        EXPECT_NEAR(direction, Heading(s), 1e-5) << "s = " << s;
    }
}

TEST_F(GeTransitionStations, EndsAreTheMainPointsRotatedAndMoved)
{
    const CGePoint v{1000, 2000};
    const double rot = 0.3;
    CGePoint p;
    double direction = 0;
    CGePoint ts = curve.ts;
    // The expected points are turned about the origin first and moved by the vertex afterwards;
    // the other order would turn the vertex offset as well.
    geRotatePoint(ts, {0, 0}, rot);
    // The station -1 is accepted and gives the same point as 0, although other negative stations
    // such as -0.5 are refused.
    ASSERT_TRUE(geTransitionCurvePoint(curve, -1, rot, v, p, &direction));
    EXPECT_TRUE(PointNear(p, ts + v, 1e-9));
    EXPECT_NEAR(direction, rot, 1e-6);
    ASSERT_TRUE(geTransitionCurvePoint(curve, 0, rot, v, p, nullptr));
    EXPECT_TRUE(PointNear(p, ts + v, 1e-9));

    CGePoint st = curve.st;
    geRotatePoint(st, {0, 0}, rot);
    ASSERT_TRUE(geTransitionCurvePoint(curve, curve.totalLength, rot, v, p, &direction));
    EXPECT_TRUE(PointNear(p, st + v, 1e-9));
    // At the end the path has turned by the whole deflection, on top of the rotation.
    EXPECT_NEAR(direction, rot + d, 1e-6);

    CGePoint sc = curve.sc;
    geRotatePoint(sc, {0, 0}, rot);
    ASSERT_TRUE(geTransitionCurvePoint(curve, l1, rot, v, p, nullptr));
    EXPECT_TRUE(PointNear(p, sc + v, 1e-9));
}

TEST_F(GeTransitionStations, StationsOnTheArcKeepTheRadiusFromTheCentre)
{
    // The stations 41, 75 and 89 lie within the arc, which runs from 40 to 90.
    for (const double s : {l1 + 1, curve.totalLength / 2, curve.totalLength - l2 - 1}) {
        CGePoint p;
        ASSERT_TRUE(geTransitionCurvePoint(curve, s, 0, {0, 0}, p, nullptr));
        EXPECT_NEAR(std::hypot(p.x - curve.centre.x, p.y - curve.centre.y), r, 1e-9) << "s = " << s;
    }
}

TEST_F(GeTransitionStations, StationsOutsideTheCurveAreRefused)
{
    CGePoint p;
    EXPECT_FALSE(geTransitionCurvePoint(curve, -0.5, 0, {0, 0}, p, nullptr));
    EXPECT_FALSE(geTransitionCurvePoint(curve, curve.totalLength + 0.001, 0, {0, 0}, p, nullptr));
    // Five millionths past the end is accepted so that a rounded total length still works, while a
    // thousandth past it is refused.
    EXPECT_TRUE(geTransitionCurvePoint(curve, curve.totalLength + 0.000005, 0, {0, 0}, p, nullptr));
    // Comparisons with a NaN are false, so a check that only looked for too small or too large a
    // station would let it through.
    EXPECT_FALSE(geTransitionCurvePoint(curve, std::nan(""), 0, {0, 0}, p, nullptr));
}

} // namespace
