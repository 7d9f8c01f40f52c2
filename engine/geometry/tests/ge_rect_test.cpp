// Building, testing, intersecting, scaling and turning rectangles.
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <array>

namespace {

// The corners are the lower right and the upper left, so left 0 and bottom 1 come from different
// arguments; the tolerance of 0 demands exact values.
TEST(GeRect, CornersInAnyOrderGiveANormalisedRectangle)
{
    EXPECT_TRUE(RectNear(yqRectFromCorners({3, 1}, {0, 4}), {0, 1, 3, 4}, 0));
    EXPECT_TRUE(RectNear(yqRectFromCorners({0, 4}, {3, 1}), {0, 1, 3, 4}, 0));
    CGeRect out;
    geNormRect({5, 6, -1, 2}, out);
    EXPECT_TRUE(RectNear(out, {-1, 2, 5, 6}, 0));
}

TEST(GeRect, OnlyAllFourZeroIsTheUnsetRectangle)
{
    EXPECT_TRUE(yqRectIsZero({}));
    EXPECT_FALSE(yqRectIsSet({}));
    // A single coordinate of -1e-300 already makes a rectangle set: the comparison with zero is
    // exact and allows no tolerance.
    for (const CGeRect& r : {CGeRect{1, 0, 0, 0}, CGeRect{0, 0, 0, -1e-300}, CGeRect{0, 0, 2, 2}}) {
        EXPECT_FALSE(yqRectIsZero(r));
        EXPECT_TRUE(yqRectIsSet(r));
    }
    CGePoint p{3, 4};
    yqPointZero(p);
    EXPECT_TRUE(PointNear(p, {0, 0}, 0));
}

TEST(GeRect, PointOnTheBorderIsNotInside)
{
    const CGeRect r{0, 0, 10, 5};
    EXPECT_TRUE(yqPointInRect({5, 2}, r));
    // One point on each of the four sides, then one clear of the rectangle to the right.
    for (const CGePoint& p : {CGePoint{0, 2}, CGePoint{10, 2}, CGePoint{5, 0}, CGePoint{5, 5}, CGePoint{11, 2}})
        EXPECT_FALSE(yqPointInRect(p, r)) << p;
}

TEST(GeRect, CentreAroundPointDiagonalAndHandles)
{
    // Width 4 and height 6 give 1 -/+ 2 across and 2 -/+ 3 upwards.
    EXPECT_TRUE(RectNear(geRectFromCentre({1, 2}, 4, 6), {-1, -1, 3, 5}, 0));
    // The 0.5 is half a side, not a whole one: 1 - 0.5 to 1 + 0.5 makes a square of side 1.
    EXPECT_TRUE(RectNear(geRectAroundPoint({1, 2}, 0.5), {0.5, 1.5, 1.5, 2.5}, 0));
    EXPECT_EQ(geRectDiagonal({1, 1, 4, 5}), 5.0);
    std::array<CGePoint, 8> h{};
    geRectHandlePoints({0, 0, 4, 2}, h);
    // The handles start at the left bottom corner and run clockwise, up the left side first;
    // corners have even indices and side midpoints odd ones.
    const std::array<CGePoint, 8> expected{{{0, 0}, {0, 1}, {0, 2}, {2, 2}, {4, 2}, {4, 1}, {4, 0}, {2, 0}}};
    for (size_t i = 0; i < h.size(); ++i)
        EXPECT_TRUE(PointNear(h[i], expected[i], 0)) << i;
}

TEST(GeRect, ExtendTakesInAPointOneSideAtATime)
{
    struct ExtendCase {
        CGePoint p;
        CGeRect after;
    };
    const std::array<ExtendCase, 5> cases{{
        {{1, 1}, {0, 0, 2, 2}},
        {{-1, 1}, {-1, 0, 2, 2}},
        {{3, 1}, {0, 0, 3, 2}},
        {{1, -4}, {0, -4, 2, 2}},
        {{5, 6}, {0, 0, 5, 6}},
    }};
    for (const ExtendCase& c : cases) {
        CGeRect r{0, 0, 2, 2};
        geRectExtend(c.p, r);
        EXPECT_TRUE(RectNear(r, c.after, 0));
    }
    // An inverted rectangle takes each coordinate on its own: both tests of an axis can fire.
    CGeRect inverted{1, 1, -1, -1};
    // For x, 0 < left 1 moves left to 0 and 0 > right -1 moves right to 0. Joining the two tests
    // with an else would leave right at -1.
    geRectExtend({0, 0}, inverted);
    EXPECT_TRUE(RectNear(inverted, {0, 0, 0, 0}, 0));
}

struct IntersectCase {
    CGeRect a, b;
    bool meets;
    CGeRect common;
};

TEST(GeRectIntersect, TouchingRectanglesOverlapAndDisjointOnesDoNot)
{
    const IntersectCase cases[] = {
        {{0, 0, 4, 4}, {2, 1, 6, 3}, true, {2, 1, 4, 3}},
        {{0, 0, 4, 4}, {4, 0, 6, 4}, true, {4, 0, 4, 4}}, // sharing an edge
        {{0, 0, 4, 4}, {4, 4, 6, 6}, true, {4, 4, 4, 4}}, // sharing a corner
        {{0, 0, 4, 4}, {1, 1, 2, 2}, true, {1, 1, 2, 2}}, // nested
        {{0, 0, 4, 4}, {4.001, 0, 6, 4}, false, {}},
        {{0, 0, 4, 4}, {0, -3, 4, -0.5}, false, {}},
    };
    for (const IntersectCase& c : cases) {
        // The nines are not checked after a miss, so what the output then holds is left open.
        CGeRect out{9, 9, 9, 9};
        EXPECT_EQ(geRectIntersect(c.a, c.b, out), c.meets);
        if (c.meets) {
            EXPECT_TRUE(RectNear(out, c.common, 0));
            CGeRect back;
            ASSERT_TRUE(geRectIntersect(c.b, c.a, back));
            EXPECT_TRUE(RectNear(back, c.common, 0)) << "the order does not matter";
        }
    }
}

TEST(GeRectInsideRect, InnerMustLieStrictlyInside)
{
    const CGeRect outer{0, 0, 10, 10};
    EXPECT_TRUE(geRectInsideRect(outer, {1, 1, 9, 9}));
    EXPECT_FALSE(geRectInsideRect(outer, {0, 1, 9, 9})); // on the left edge
    EXPECT_FALSE(geRectInsideRect(outer, {1, 1, 9, 10}));
    EXPECT_FALSE(geRectInsideRect(outer, {1, 1, 11, 9}));
    EXPECT_FALSE(geRectInsideRect(outer, outer));
}

TEST(GeRectScale, ScalesAboutTheCentreForPositiveFactorsOnly)
{
    CGeRect r{0, 0, 4, 2};
    geRectScale(r, 2);
    // The centre is (2, 1); the half sizes 2 and 1 double to 4 and 2, giving 2 -/+ 4 and 1 -/+ 2.
    EXPECT_TRUE(RectNear(r, {-2, -1, 6, 3}, 0));
    // This works on the previous result: 8 by 4 becomes 2 by 1 about the unchanged centre.
    geRectScale(r, 0.25);
    EXPECT_TRUE(RectNear(r, {1, 0.5, 3, 1.5}, 0));
    // A factor of zero or below leaves the rectangle as it was, neither collapsed nor mirrored.
    for (const double f : {0.0, -1.0}) {
        CGeRect s{0, 0, 4, 2};
        geRectScale(s, f);
        EXPECT_TRUE(RectNear(s, {0, 0, 4, 2}, 0)) << f;
    }
    CGeRect reversed{4, 2, 0, 0};
    geRectScale(reversed, 2);
    EXPECT_TRUE(RectNear(reversed, {-2, -1, 6, 3}, 0)) << "the result is normalised";
}

TEST(GeRectRotate, BecomesTheExtentsOfTheTurnedCorners)
{
    CGeRect r{0, 0, 4, 2};
    // The turn is about the centre (2, 1), where the half sizes 2 and 1 swap, giving 2 -/+ 1 and 1
    // -/+ 2.
    geRectRotate(r, kGePi / 2);
    EXPECT_TRUE(RectNear(r, {1, -1, 3, 3}));
    CGeRect s{-1, -1, 1, 1};
    // The corners lie at distance sqrt(2) from the centre and land on the axes, so the side grows
    // from 2 to 2 * sqrt(2).
    geRectRotate(s, kGePi / 4);
    EXPECT_TRUE(RectNear(s, {-std::sqrt(2.0), -std::sqrt(2.0), std::sqrt(2.0), std::sqrt(2.0)}));
}

} // namespace
