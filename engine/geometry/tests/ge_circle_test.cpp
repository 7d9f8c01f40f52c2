// The circle value: constructions, containment, rectangle tests, tangents, tabulation and
// transforms.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_values.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {


using CirclePoints = std::array<CGePoint, 1024>;

double Dist(const CGePoint& a, const CGePoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(GeCircle, ThroughThreePoints)
{
    CGeCircle c;
    // The three points lie at distance 1 from (1, 0), which is the centre expected below.
    ASSERT_TRUE(c.Set3P({0, 0}, {2, 0}, {1, 1}));
    EXPECT_TRUE(PointNear(c.centre, {1, 0}, 1e-15));
    EXPECT_NEAR(c.radius, 1, 1e-15);
    // Here (5, 1), (1, 5) and (-3, 1) lie 4 away from (1, 1). The call reuses the same object, so
    // a successful construction must replace both centre and radius.
    ASSERT_TRUE(c.Set3P({5, 1}, {1, 5}, {-3, 1}));
    EXPECT_TRUE(PointNear(c.centre, {1, 1}, 1e-14));
    EXPECT_NEAR(c.radius, 4, 1e-14);

    // The copy is taken after the last successful call, so the refusals that follow can be shown
    // to leave centre and radius untouched.
    const CGeCircle before = c;
    EXPECT_FALSE(c.Set3P({0, 0}, {0, 0}, {1, 1}));
    // The first and third points are 5e-8 apart. The three are not collinear, so only the point
    // tolerance can refuse them.
    EXPECT_FALSE(c.Set3P({0, 0}, {1, 1}, {5e-8, 0})) << "coincident under the point tolerance";
    EXPECT_FALSE(c.Set3P({0, 0}, {1, 1}, {2, 2})) << "collinear";
    EXPECT_EQ(c.radius, before.radius);
    EXPECT_TRUE(PointNear(c.centre, before.centre, 0));
}

TEST(GeCircle, OnADiameter)
{
    CGeCircle c;
    ASSERT_TRUE(c.Set2P({0, 0}, {0, 4}));
    // The midpoint (0, 2) and radius 2 are exact in binary, which lets the test ask for equality
    // instead of a tolerance.
    EXPECT_TRUE(PointNear(c.centre, {0, 2}, 0));
    EXPECT_EQ(c.radius, 2);
    // The points are 1e-8 apart, too close to give a diameter; the radius must still be 2
    // afterwards.
    EXPECT_FALSE(c.Set2P({1, 1}, {1, 1 + 1e-8}));
    EXPECT_EQ(c.radius, 2);
}

TEST(GeCircle, ContainsOnlyStrictlyInside)
{
    // The radius comes first in the initialiser: this is radius 2 about (1, 1).
    const CGeCircle c{2, {1, 1}};
    // (2, 2) is about 1.414 from the centre. The next point is exactly 2 away, on the circle
    // itself, and does not count as contained.
    EXPECT_TRUE(c.ContainsPoint({2, 2}));
    EXPECT_FALSE(c.ContainsPoint({3, 1}));
    EXPECT_FALSE(c.ContainsPoint({4, 1}));
}

TEST(GeCircle, TabulationStartsAtTheStartInBothForms)
{
    const CGeCircle c{2, {1, 1}};
    for (const bool clockwise : {false, true}) {
        CirclePoints table;
        CirclePoints plain;
        // A request for 64 yields 65 points because that form repeats the start at the end; a
        // request for 100 yields exactly 100 without a repeat.
        ASSERT_EQ(c.GetPoints(0.4, 64, table, clockwise), 65);
        ASSERT_EQ(c.GetPoints(0.4, 100, plain, clockwise), 100);
        const CGePoint start{1 + 2 * std::cos(0.4), 1 + 2 * std::sin(0.4)};
        EXPECT_TRUE(PointNear(table[0], start, 1e-14));
        EXPECT_TRUE(PointNear(plain[0], start, 1e-14));
        EXPECT_TRUE(PointNear(table[64], table[0], 1e-14));
        const double sense = clockwise ? -1 : 1;
        // One step is 2 pi / 64 = pi / 32 here and 2 pi / 100 = pi / 50 below. Both are smaller
        // than 0.4, so the clockwise angle stays above zero and needs no wrapping before the
        // comparison.
        EXPECT_NEAR(geAngle(c.centre, table[1]), 0.4 + sense * kGePi / 32, 1e-13);
        EXPECT_NEAR(geAngle(c.centre, plain[1]), 0.4 + sense * kGePi / 50, 1e-13);
    }
    CirclePoints out;
    // Asking for 3 gives 8 points while asking for 8 gives 9, so a raised count does not get the
    // repeated start point.
    EXPECT_EQ(c.GetPoints(0, 3, out, false), 8) << "fewer than 8 points are raised to 8";
    EXPECT_EQ(c.GetPoints(0, 8, out, false), 9);
    // 512 is a form that repeats the start and so needs 513 places. With one place too few the
    // result is 0, not a shortened table.
    EXPECT_EQ(c.GetPoints(0, 512, std::span<CGePoint>(out).first(512), false), 0) << "no room for 513";
}

TEST(GeCircle, PolylineIsClosedWithoutTheRepeatedPoint)
{
    const CGeCircle c{2, {1, 1}};
    CGePolyline pline;
    // The same polyline is filled three times; the counts show that a call replaces the earlier
    // vertices and does not append to them.
    EXPECT_EQ(c.ToPolyline(4, pline, false, 0), 8);
    EXPECT_EQ(pline.Count(), 8);
    EXPECT_TRUE(pline.IsClosed());
    // The request for 1000 is held to 512 vertices.
    EXPECT_EQ(c.ToPolyline(1000, pline, true, 0.5), 512);
    EXPECT_EQ(pline.Count(), 512);
    // The circumference is 2 pi * 2, and 512 chords fall short of it by only about 8e-5. One chord
    // is about 0.025 long, so the check would fail if the closing segment were not counted.
    EXPECT_NEAR(pline.Length(), 4 * kGePi, 1e-3);
    EXPECT_EQ(c.ToPolyline(100, pline, false, 0), 100);
    EXPECT_EQ(pline.Count(), 100);
}

TEST(GeCircle, DivideIntoEqualParts)
{
    const CGeCircle c{1, {0, 0}};
    CirclePoints out;
    // Starting from pi / 2 at (0, 1), a clockwise quarter turn leads to (1, 0).
    ASSERT_EQ(c.Divide(true, kGePi / 2, 4, out), 4);
    EXPECT_TRUE(PointNear(out[0], {0, 1}, 1e-15));
    EXPECT_TRUE(PointNear(out[1], {1, 0}, 1e-15));
    // One part and 1001 parts are both refused with 0. The array has 1024 places, so the second
    // refusal comes from the count and not from lack of room.
    EXPECT_EQ(c.Divide(false, 0, 1, out), 0);
    EXPECT_EQ(c.Divide(false, 0, 1001, out), 0);
}

TEST(GeCircle, CrossesRectangles)
{
    const CGeCircle c{10, {0, 0}};
    EXPECT_FALSE(c.CrossesRect({-2, -2, 2, 2}, false)) << "wholly inside the circle";
    // (5, 5) is about 7.07 from the centre and (9, 9) about 12.7, so the corners lie on both sides
    // of the circle.
    EXPECT_TRUE(c.CrossesRect({5, 5, 9, 9}, false)) << "some corners inside";
    // The corners are outside the circle here and in the band case below, so corners alone cannot
    // tell the two apart; the edges have to be tested against the circle.
    EXPECT_FALSE(c.CrossesRect({-20, -20, 20, 20}, false)) << "the circle inside the rectangle";
    EXPECT_TRUE(c.CrossesRect({-20, -1, 20, 1}, false)) << "a band through the circle";
    EXPECT_FALSE(c.CrossesRect({20, 20, 30, 30}, false));
    // This small rectangle sits around (10, 0), a point of the circle. The next one sits around
    // (5, 0), and its farthest corner is only about 5.2 from the centre.
    EXPECT_TRUE(c.CrossesRect({9.8, -0.2, 10.2, 0.2}, true));
    EXPECT_FALSE(c.CrossesRect({4.8, -0.2, 5.2, 0.2}, true));
}

TEST(GeCircle, TangentsFromAPoint)
{
    const CGeCircle c{1, {0, 0}};
    CGePoint a;
    CGePoint b;
    // The touching points have x = r * r / distance = 1 / 2 and y = plus or minus sqrt(1 - 1 / 4).
    // The order is checked too: the lower point comes first.
    ASSERT_TRUE(c.TangentPoints({2, 0}, a, b));
    EXPECT_TRUE(PointNear(a, {0.5, -std::sqrt(0.75)}, 1e-15));
    EXPECT_TRUE(PointNear(b, {0.5, std::sqrt(0.75)}, 1e-15));
    // A point on the circle is refused just like one inside it.
    EXPECT_FALSE(c.TangentPoints({1, 0}, a, b));
    EXPECT_FALSE(c.TangentPoints({0.2, 0}, a, b));
}

// Each pair of points is a line that touches both circles: each point lies on its circle and
// the line is perpendicular to the radius there.
void ExpectTangentLines(const CGeCircle& c1, const CGeCircle& c2, const std::array<CGePoint, 8>& p, int count)
{
    // Points come in twos, the even index on the second circle and the odd index on the first, so
    // count must be even.
    for (int i = 0; i < count; i += 2) {
        const CGePoint& on2 = p[static_cast<size_t>(i)];
        const CGePoint& on1 = p[static_cast<size_t>(i + 1)];
        EXPECT_NEAR(Dist(on2, c2.centre), c2.radius, 1e-12) << "line " << i / 2;
        EXPECT_NEAR(Dist(on1, c1.centre), c1.radius, 1e-12) << "line " << i / 2;
        const CGePoint d = on1 - on2;
        const CGePoint r1 = on1 - c1.centre;
        const CGePoint r2 = on2 - c2.centre;
        // A zero dot product means a right angle. It is a product of two lengths, hence the wider
        // tolerance than for the distances.
        EXPECT_NEAR(d.x * r1.x + d.y * r1.y, 0, 1e-11) << "line " << i / 2;
        EXPECT_NEAR(d.x * r2.x + d.y * r2.y, 0, 1e-11) << "line " << i / 2;
    }
}

TEST(GeCircle, CommonTangentsByHowTheCirclesLie)
{
    std::array<CGePoint, 8> p;
    int count = -1;
    const CGeCircle a{2, {0, 0}};
    // The centres are about 6.7 apart, more than the radii's sum of 3, so there are two outer and
    // two inner tangents: four lines, eight points.
    const CGeCircle apart{1, {6, 3}};
    ASSERT_TRUE(a.CommonTangents(apart, p, count));
    EXPECT_EQ(count, 8);
    ExpectTangentLines(a, apart, p, count);
    ASSERT_TRUE(apart.CommonTangents(a, p, count));
    // The circles are swapped here as well, because the even points belong to the circle passed as
    // argument.
    ExpectTangentLines(apart, a, p, count);

    // The distance 2.5 lies between the radii's difference 0.5 and their sum 3.5. Only the two
    // outer tangents remain, which makes four points.
    const CGeCircle overlapping{1.5, {2.5, 0}};
    ASSERT_TRUE(a.CommonTangents(overlapping, p, count));
    EXPECT_EQ(count, 4);
    ExpectTangentLines(a, overlapping, p, count);
    // Equal radii make the outer tangents parallel, so a method that looks for their meeting point
    // would have nothing to divide by.
    const CGeCircle twin{2, {0, 3}};
    ASSERT_TRUE(a.CommonTangents(twin, p, count));
    ExpectTangentLines(a, twin, p, count);

    // The centres are 0.5 apart, less than the radii's difference of 1.5, so no line touches both
    // circles and the count must be reset to 0.
    const CGeCircle nested{0.5, {0.5, 0}};
    EXPECT_FALSE(a.CommonTangents(nested, p, count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(a.CommonTangents(a, p, count)) << "the same circle";
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_FALSE((CGeCircle{-5, {0, 0}}.CommonTangents(CGeCircle{-5, {1, 0}}, p, count)));
}

TEST(GeCircle, ScaleTransformAndExtents)
{
    CGeCircle c{2, {1, 1}};
    // The centre is scaled per axis, from (1, 1) to (-3, 2), while the radius grows by 2 and not
    // by 3.
    c.Scale({0, 0}, -3, 2);
    EXPECT_TRUE(PointNear(c.centre, {-3, 2}, 0));
    EXPECT_EQ(c.radius, 4);
    // A zero factor leaves the circle as it was; the transform below still starts from centre (-3,
    // 2) and radius 4.
    c.Scale({0, 0}, 0, 2);
    EXPECT_EQ(c.radius, 4);

    // Traced for the centre: (-3, 2) less the base (1, 0) is (-4, 2), halved (-2, 1), turned by pi
    // (2, -1), and moved by (0, 10) it is (2, 9).
    const CGeXform link = CGeXform::Make({1, 0}, {0, 10}, 0.5, 0.5, kGePi);
    ASSERT_TRUE(c.Transform(&link));
    EXPECT_TRUE(PointNear(c.centre, {2, 9}, 1e-14));
    EXPECT_NEAR(c.radius, 2, 1e-14);
    // Unequal factors would turn the circle into an ellipse, so the transform is refused and the
    // radius stays 2.
    const CGeXform uneven = CGeXform::Make({0, 0}, {0, 0}, 1, 2, 0);
    EXPECT_FALSE(c.Transform(&uneven));
    EXPECT_NEAR(c.radius, 2, 1e-14);

    CGeRect r;
    // The extents use the size of the radius without its sign, so left stays below right and
    // bottom below top.
    CGeCircle{-1, {5, 5}}.GetExtents(r);
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.right, 6);
    EXPECT_EQ(r.bottom, 4);
    EXPECT_EQ(r.top, 6);
}

} // namespace
