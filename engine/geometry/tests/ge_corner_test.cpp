// Fillets of corners, fillet arcs between lines and circles, and offset corners with the miter
// cap.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_corner.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kSqrt2 = std::numbers::sqrt2;

double CornerDistance(const CGePoint& a, const CGePoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The arc's ends lie on the things it is tangent to, at its radius from its centre, and it
// takes the shorter way.
void ExpectFilletArc(const CGeArc& arc, double r)
{
    EXPECT_NEAR(arc.radius, r, 1e-9);
    EXPECT_GT(std::abs(arc.sweep), 0.0);
    EXPECT_LE(std::abs(arc.sweep), std::numbers::pi + 1e-12);
}

} // namespace

TEST(GeFilletCorner, RightAngleCorner)
{
    CGePoint in;
    CGePoint out;
    double bulge = 0.0;
    CGePoint middle;
    ASSERT_TRUE(geFilletCorner({-10, 0}, {0, 0}, {0, 10}, 2.0, in, out, &bulge, &middle));
    EXPECT_TRUE(PointNear(in, {-2, 0}, 1e-12));
    EXPECT_TRUE(PointNear(out, {0, 2}, 1e-12));
    EXPECT_NEAR(bulge, std::tan(std::numbers::pi / 8), 1e-12);
    EXPECT_TRUE(PointNear(middle, {kSqrt2 - 2, 2 - kSqrt2}, 1e-12));
    EXPECT_NEAR(CornerDistance(middle, {-2, 2}), 2.0, 1e-12);

    // The same corner travelled the other way turns right: the bulge changes sign, the middle
    // stays.
    ASSERT_TRUE(geFilletCorner({0, 10}, {0, 0}, {-10, 0}, 2.0, in, out, &bulge, &middle));
    EXPECT_TRUE(PointNear(in, {0, 2}, 1e-12));
    EXPECT_TRUE(PointNear(out, {-2, 0}, 1e-12));
    EXPECT_NEAR(bulge, -std::tan(std::numbers::pi / 8), 1e-12);
    EXPECT_TRUE(PointNear(middle, {kSqrt2 - 2, 2 - kSqrt2}, 1e-12));
}

TEST(GeFilletCorner, RadiusThatAlmostFitsIsLoweredByWholeSteps)
{
    CGePoint in;
    CGePoint out;
    double bulge = 0.0;
    ASSERT_TRUE(geFilletCorner({-1, 0}, {0, 0}, {0, 1}, 1.00005, in, out, &bulge, nullptr));
    // Lowered to 0.99995: the setback equals the radius at a right angle.
    EXPECT_NEAR(in.x, -0.99995, 1e-9);
    EXPECT_NEAR(out.y, 0.99995, 1e-9);
    EXPECT_FALSE(geFilletCorner({-1, 0}, {0, 0}, {0, 1}, 1.1, in, out, &bulge, nullptr));

    // A nearly straight corner with a huge radius: the lowering takes millions of steps and
    // still ends with a setback that fits the shorter leg.
    const double turn = 1e-9;
    const CGePoint next{std::cos(turn), std::sin(turn)};
    const double r = (1.0 + 0.00005) / std::tan(turn / 2);
    ASSERT_TRUE(geFilletCorner({-1, 0}, {0, 0}, next, r, in, out, nullptr, nullptr));
    EXPECT_LE(CornerDistance(in, {0, 0}), 1.0);
    EXPECT_GT(CornerDistance(in, {0, 0}), 0.9999);
}

TEST(GeFilletCorner, Refusals)
{
    CGePoint in{7, 7};
    CGePoint out{7, 7};
    EXPECT_FALSE(geFilletCorner({-10, 0}, {0, 0}, {10, 0}, 1.0, in, out, nullptr, nullptr)); // no turn
    EXPECT_FALSE(geFilletCorner({-10, 0}, {0, 0}, {0, 10}, 0.0, in, out, nullptr, nullptr));
    EXPECT_FALSE(geFilletCorner({-10, 0}, {0, 0}, {0, 10}, -1.0, in, out, nullptr, nullptr));
    EXPECT_FALSE(geFilletCorner({-0.00005, 0}, {0, 0}, {0, 10}, 0.00001, in, out, nullptr, nullptr)); // short leg
    // A sharp corner whose lowered radius would not be positive.
    EXPECT_FALSE(geFilletCorner({-0.0001, 0}, {0, 0}, {-0.0001, 0.0002}, 0.00009, in, out, nullptr, nullptr));
    EXPECT_TRUE(PointNear(in, {7, 7}));
    EXPECT_TRUE(PointNear(out, {7, 7}));
}

TEST(GeFilletArc, LargestRadiusUsesMostOfTheShorterLeg)
{
    CGeArc arc;
    ASSERT_TRUE(geFilletArc({-10, 0}, {0, 0}, {0, 20}, 0.0, arc));
    EXPECT_NEAR(arc.radius, 9.5, 1e-12);
    EXPECT_TRUE(PointNear(arc.GetStartPoint(), {-9.5, 0}, 1e-12));
    EXPECT_TRUE(PointNear(arc.GetEndPoint(), {0, 9.5}, 1e-12));
    EXPECT_NEAR(arc.sweep, std::numbers::pi / 2, 1e-12);

    ASSERT_TRUE(geFilletArc({0, 20}, {0, 0}, {-10, 0}, 3.0, arc)); // a right turn
    EXPECT_TRUE(PointNear(arc.centre, {-3, 3}, 1e-12));
    EXPECT_NEAR(arc.sweep, -std::numbers::pi / 2, 1e-12);
    EXPECT_FALSE(geFilletArc({0, 20}, {0, 0}, {-10, 0}, 9.6, arc)); // past 0.95 of the leg
}

TEST(GeFilletCorner, MeasuresAndRadiiFromThem)
{
    const CGePoint p0{-10, 0};
    const CGePoint p1{0, 0};
    const CGePoint p2{0, 10};
    double setback = 0.0;
    double distance = 0.0;
    ASSERT_TRUE(geFilletCornerMeasures(p0, p1, p2, 2.0, &setback, &distance));
    EXPECT_NEAR(setback, 2.0, 1e-12);
    EXPECT_NEAR(distance, 2.0 * kSqrt2 - 2.0, 1e-12);
    EXPECT_FALSE(geFilletCornerMeasures(p0, p1, p2, 0.0, &setback, nullptr));
    EXPECT_NEAR(geFilletRadiusFromSetback(p0, p1, p2, setback), 2.0, 1e-12);
    EXPECT_NEAR(geFilletRadiusFromDistance(p0, p1, p2, distance), 2.0, 1e-12);
    EXPECT_EQ(geFilletRadiusFromSetback(p0, p1, p2, 0.0), 0.0);
    EXPECT_EQ(geFilletRadiusFromDistance(p0, p1, p2, -1.0), 0.0);
    // A straight vertex has no radius for any setback.
    EXPECT_EQ(geFilletRadiusFromSetback(p0, p1, {10, 0}, 1.0), 0.0);
    EXPECT_EQ(geFilletRadiusFromDistance(p0, p1, {10, 0}, 1.0), 0.0);
}

TEST(GeFilletCircles, TwoCrossingLinesGiveFourArcs)
{
    const CGeLine first{{-10, 0}, {10, 0}};
    const CGeLine second{{0, -10}, {0, 10}};
    std::array<CGeArc, 4> arcs;
    ASSERT_EQ(geFilletCirclesLL(first, second, 2.0, arcs), 4);
    for (const CGeArc& arc : arcs) {
        ExpectFilletArc(arc, 2.0);
        EXPECT_NEAR(std::abs(arc.centre.x), 2.0, 1e-12);
        EXPECT_NEAR(std::abs(arc.centre.y), 2.0, 1e-12);
        // From the tangent point on the first line to the one on the second.
        EXPECT_NEAR(arc.GetStartPoint().y, 0.0, 1e-12);
        EXPECT_NEAR(arc.GetEndPoint().x, 0.0, 1e-12);
    }
    EXPECT_EQ(geFilletCirclesLL(first, second, 0.0, arcs), 0);
    EXPECT_EQ(geFilletCirclesLL(first, {{-10, 5}, {10, 5}}, 1.0, arcs), 0); // parallel
}

TEST(GeFilletCircles, LineAndCircle)
{
    // A circle of radius 3 about (0, 5) over the x axis: fillets of radius 2 lie between them,
    // centred 2 above the line and 5 from the circle's centre, one each side.
    const CGeLine line{{-20, 0}, {20, 0}};
    const CGeCircle circle{3.0, {0, 5}};
    std::array<CGeArc, 8> arcs;
    ASSERT_EQ(geFilletCirclesLineCircle(line, circle, 2.0, arcs), 2);
    for (int i = 0; i < 2; ++i) {
        const CGeArc& arc = arcs[static_cast<size_t>(i)];
        ExpectFilletArc(arc, 2.0);
        EXPECT_TRUE(PointNear(arc.centre, {i == 0 ? -4.0 : 4.0, 2.0}, 1e-9));
        EXPECT_TRUE(PointNear(arc.GetStartPoint(), {arc.centre.x, 0.0}, 1e-9));
        EXPECT_NEAR(CornerDistance(arc.GetEndPoint(), circle.centre), 3.0, 1e-9);
    }
    // A fillet that just fits the gap touches the line and the circle on the centre line.
    ASSERT_EQ(geFilletCirclesLineCircle(line, circle, 1.0, arcs), 1);
    EXPECT_TRUE(PointNear(arcs[0].centre, {0, 1}, 1e-9));
    EXPECT_EQ(geFilletCirclesLineCircle(line, circle, 0.0, arcs), 0);
}

TEST(GeFilletCircles, TwoCircles)
{
    const CGeCircle first{3.0, {0, 0}};
    const CGeCircle second{2.0, {6, 0}};
    std::array<CGeArc, 8> arcs;
    const int count = geFilletCirclesCC(first, second, 1.0, arcs);
    ASSERT_GE(count, 2);
    for (int i = 0; i < count; ++i) {
        const CGeArc& arc = arcs[static_cast<size_t>(i)];
        ExpectFilletArc(arc, 1.0);
        EXPECT_NEAR(CornerDistance(arc.GetStartPoint(), first.centre), 3.0, 1e-9);
        EXPECT_NEAR(CornerDistance(arc.GetEndPoint(), second.centre), 2.0, 1e-9);
    }

    // A radius larger than both circles' leaves only the outer offsets: every centre lies r plus
    // the radius from each circle's centre.
    const int large = geFilletCirclesCC(first, second, 5.0, arcs);
    ASSERT_GE(large, 1);
    for (int i = 0; i < large; ++i) {
        EXPECT_NEAR(CornerDistance(arcs[static_cast<size_t>(i)].centre, first.centre), 8.0, 1e-9);
        EXPECT_NEAR(CornerDistance(arcs[static_cast<size_t>(i)].centre, second.centre), 7.0, 1e-9);
    }
    EXPECT_EQ(geFilletCirclesCC(first, second, 0.0, arcs), 0);
}

TEST(GeOffsetCorner, MiterRule)
{
    const CGePoint west{-10, 0};
    const CGePoint vertex{0, 0};
    const CGePoint east{10, 0};
    CGePoint out;
    geOffsetCorner(&west, &east, vertex, 1.0, out); // straight, heading east
    EXPECT_TRUE(PointNear(out, {0, -1}, 1e-12));
    const CGePoint north{0, 10};
    geOffsetCorner(&west, &north, vertex, 1.0, out); // left turn by a right angle
    EXPECT_TRUE(PointNear(out, {1, -1}, 1e-12));
    EXPECT_NEAR(CornerDistance(out, vertex), kSqrt2, 1e-12);

    // A turn of 170 degrees: the miter factor 11.5 is capped at 10.
    const double back = 170.0 * std::numbers::pi / 180.0;
    const CGePoint sharp{10 * std::cos(back), 10 * std::sin(back)};
    geOffsetCorner(&west, &sharp, vertex, 1.0, out);
    EXPECT_NEAR(CornerDistance(out, vertex), 10.0, 1e-9);
    // A turn of 179 degrees passes the cut-off: the incoming segment's normal.
    const double hairpin = 179.0 * std::numbers::pi / 180.0;
    const CGePoint tight{10 * std::cos(hairpin), 10 * std::sin(hairpin)};
    geOffsetCorner(&west, &tight, vertex, 1.0, out);
    EXPECT_TRUE(PointNear(out, {0, -1}, 1e-12));

    geOffsetCorner(nullptr, &north, vertex, 1.0, out); // the outgoing normal
    EXPECT_TRUE(PointNear(out, {1, 0}, 1e-12));
    geOffsetCorner(&west, nullptr, vertex, 2.0, out); // the incoming normal
    EXPECT_TRUE(PointNear(out, {0, -2}, 1e-12));
}

TEST(GeOffsetCorner, BothSidesMirrorEachOther)
{
    const CGePoint west{-10, 0};
    const CGePoint vertex{0, 0};
    const CGePoint north{0, 10};
    CGePoint left;
    CGePoint right;
    geOffsetCornerBoth(&west, &north, vertex, 1.0, &left, &right);
    EXPECT_TRUE(PointNear(left, {-1, 1}, 1e-12));
    EXPECT_TRUE(PointNear(right, {1, -1}, 1e-12));
    CGePoint offset;
    geOffsetCorner(&west, &north, vertex, 1.0, offset);
    EXPECT_TRUE(PointNear(right, offset, 1e-12));

    geOffsetCornerBoth(nullptr, &north, vertex, 2.0, &left, &right);
    EXPECT_TRUE(PointNear(left, {-2, 0}, 1e-12));
    EXPECT_TRUE(PointNear(right, {2, 0}, 1e-12));
    CGePoint untouched{5, 5};
    geOffsetCornerBoth(&west, nullptr, vertex, 2.0, &untouched, nullptr);
    EXPECT_TRUE(PointNear(untouched, {0, 2}, 1e-12));
}
