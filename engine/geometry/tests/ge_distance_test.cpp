// Distances of points from segments and lines, and perpendicular feet.
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/tests/ge_test_support.h"

namespace {

TEST(GeSignedDistToLine, PositiveOnTheRightOfTravel)
{
    // Travel runs along +x, so the right-hand side is negative y: (3, -2) gives +2 and (3, 2)
    // gives -2. Swapping the two ends below reverses the travel and with it the sign.
    const CGeLine s{{0, 0}, {10, 0}};
    EXPECT_DOUBLE_EQ(geSignedDistToLine(s, {3, -2}), 2.0);
    EXPECT_DOUBLE_EQ(geSignedDistToLine(s, {3, 2}), -2.0);
    EXPECT_DOUBLE_EQ(geSignedDistToLine(s, {30, -2}), 2.0) << "the line is infinite";
    EXPECT_DOUBLE_EQ(geSignedDistToLine({{10, 0}, {0, 0}}, {3, -2}), -2.0);
    EXPECT_DOUBLE_EQ(geSignedDistToLine({{1, 1}, {1, 1}}, {4, 5}), 5.0) << "no length: distance to the point";
}

TEST(GeSignedDistAlong, NegativeWhenTheVectorPointsAgainstTheAngle)
{
    const struct {
        double angle;
        double expected;
    } cases[] = {{0.0, 5}, {kGePi, -5}, {kGePi / 2, 5}, {-kGePi / 2, -5}, {3 * kGePi / 4, 5}, {kGePi * 0.8, -5}};
    // The magnitude stays the full length 5 whatever the angle; the angle supplies just the sign,
    // that of the dot product with the vector from the second point to the first. At 3/4 pi the
    // product of (3, 4) is about +0.71, at 0.8 pi about -0.08, so the last two cases sit close on
    // either side of the change.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(geSignedDistAlong({3, 4}, {0, 0}, c.angle), c.expected) << c.angle;
}

struct FootCase {
    CGePoint p;
    int code;
    CGePoint foot;
};

TEST(GeFootOnSegmentLine, FootAndItsPositionAlongTheSegment)
{
    const CGeLine s{{0, 0}, {10, 0}};
    const FootCase cases[] = {
        {{5, 3}, kGePosBetween, {5, 0}}, {{-2, 1}, kGePosBehind, {-2, 0}}, {{12, 1}, kGePosBeyond, {12, 0}},
        {{0, 7}, kGePosAtStart, {0, 0}}, {{10, -1}, kGePosAtEnd, {10, 0}},
    };
    for (const FootCase& c : cases) {
        // The start value (9, 9) is not an expected foot in the table, so a call that leaves the
        // output unwritten fails.
        CGePoint foot{9, 9};
        EXPECT_EQ(geFootOnSegmentLine(c.p, s, &foot), c.code) << c.p;
        EXPECT_TRUE(PointNear(foot, c.foot, 0)) << c.p;
        EXPECT_EQ(geFootOnSegmentLine(c.p, s, nullptr), c.code) << c.p;
    }
}

TEST(GeFootOnSegmentLine, SegmentWithoutLengthGivesItsStartAsFoot)
{
    CGePoint foot{9, 9};
    // Start and end coincide here, so the position code has nothing to measure against; the
    // expected answer is the between code, not one of the end codes.
    EXPECT_EQ(geFootOnSegmentLine({5, 5}, {{2, 3}, {2, 3}}, &foot), kGePosBetween);
    EXPECT_TRUE(PointNear(foot, {2, 3}, 0));
    EXPECT_DOUBLE_EQ(geDistPointToLine({{2, 3}, {2, 3}}, {5, 7}), 5.0);
}

TEST(GeFootOnSegmentLine, FootIsPerpendicularOnTheLine)
{
    const CGeLine lines[] = {{{1, 2}, {4, -3}}, {{-7, -7}, {2, 11}}, {{1e4, 3}, {1e4 + 1, 3.5}}};
    const CGePoint points[] = {{0, 0}, {5, 5}, {-3, 8}, {1e4, 1e4}};
    for (const CGeLine& l : lines) {
        for (const CGePoint& p : points) {
            CGePoint f;
            geFootOnSegmentLine(p, l, &f);
            const CGePoint d = l.end - l.start;
            // Dividing the dot product by both lengths makes it a cosine-like value that one
            // tolerance fits for short and long lines alike. The added 1 keeps the divisor above
            // zero when the point is its own foot.
            const double scale = std::hypot(d.x, d.y) * std::hypot(p.x - f.x, p.y - f.y) + 1.0;
            EXPECT_NEAR(((p.x - f.x) * d.x + (p.y - f.y) * d.y) / scale, 0.0, 1e-12) << p;
            EXPECT_NEAR(geSignedDistToLine(l, f), 0.0, 1e-9) << p;
            EXPECT_NEAR(geDistPointToLine(l, p), std::abs(geSignedDistToLine(l, p)), 1e-9) << p;
        }
    }
}

struct NearestCase {
    CGePoint p;
    double distance;
    CGePoint nearest;
};

TEST(GeDistPointToSegment, NearestPointIsAnEndOutsideTheSpan)
{
    const CGeLine s{{0, 0}, {10, 0}};
    // The first two feet fall outside the span, so the end is nearest and the distance is a 3-4-5
    // hypotenuse; the perpendicular distance would be 4. The last case has its foot exactly on the
    // start.
    const NearestCase cases[] = {
        {{-3, 4}, 5, {0, 0}}, {{13, 4}, 5, {10, 0}}, {{5, 2}, 2, {5, 0}}, {{5, 0}, 0, {5, 0}}, {{0, -1}, 1, {0, 0}},
    };
    for (const NearestCase& c : cases) {
        CGePoint n{9, 9};
        EXPECT_DOUBLE_EQ(geDistPointToSegment(s, c.p, &n), c.distance) << c.p;
        EXPECT_TRUE(PointNear(n, c.nearest, 0)) << c.p;
        EXPECT_DOUBLE_EQ(geDistPointToSegment(s, c.p, nullptr), c.distance) << c.p;
    }
    CGePoint n;
    EXPECT_DOUBLE_EQ(geDistPointToSegment({{1, 1}, {1, 1}}, {4, 5}, &n), 5.0);
    EXPECT_TRUE(PointNear(n, {1, 1}, 0));
}

TEST(GeProjectPointOnLine, SignedAlongAndUnsignedOff)
{
    const CGeLine s{{1, 1}, {1, 5}};
    CGePoint foot;
    double along = 0;
    double off = 0;
    // The line runs up from (1, 1), so (3, 4) lies 3 along and 2 to the right. The next point, (0,
    // -1), lies 2 before the start and to the left: along turns negative while off stays positive.
    geProjectPointOnLine(&foot, s, {3, 4}, &along, &off);
    EXPECT_TRUE(PointNear(foot, {1, 4}, 0));
    EXPECT_DOUBLE_EQ(along, 3.0);
    EXPECT_DOUBLE_EQ(off, 2.0);
    geProjectPointOnLine(&foot, s, {0, -1}, &along, &off);
    EXPECT_TRUE(PointNear(foot, {1, -1}, 0));
    EXPECT_DOUBLE_EQ(along, -2.0);
    EXPECT_DOUBLE_EQ(off, 1.0);
    geProjectPointOnLine(nullptr, s, {0, -1}, nullptr, &off);
    EXPECT_DOUBLE_EQ(off, 1.0);
    // Without a direction there is no position along the line, so along is 0 and off becomes the
    // plain distance to the start, 5 for the offset (3, 4).
    geProjectPointOnLine(&foot, {{2, 2}, {2, 2}}, {5, 6}, &along, &off);
    EXPECT_TRUE(PointNear(foot, {2, 2}, 0));
    EXPECT_EQ(along, 0.0);
    EXPECT_DOUBLE_EQ(off, 5.0);
}

} // namespace
