// Polar points, rotation, mirroring and the block-insertion transform chain.
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <cmath>

namespace {


// Checks polar points, rotation, mirroring and transform chains against coordinates worked out by
// hand or against geometric properties of the result. Several functions keep the last angle with
// its cosine and sine in geState(), which outlives a single test, so the cache tests make their
// own calls first and then read the entry those calls should have left. Angles are in radians and
// positive ones turn counter-clockwise.
TEST(GePolar, PolarPointAndMoveGoAlongTheAngle)
{
    CGePoint out;
    gePolarPoint({1, 2}, kGePi / 2, 3, out);
    EXPECT_TRUE(PointNear(out, {1, 5}, 1e-15));
    CGePoint p{1, 2};
    geMovePolar(p, kGePi, 2);
    EXPECT_TRUE(PointNear(p, {-1, 2}, 1e-15));
    // A negative distance goes against the angle: from (-1, 2), -sqrt(2) at 45 degrees is a step
    // of (-1, -1), which ends at (-2, 1).
    geMovePolar(p, kGePi / 4, -std::sqrt(2.0));
    EXPECT_TRUE(PointNear(p, {-2, 1}, 1e-15));
}

TEST(GePolar, CacheNeverServesTheCosineOfAnEarlierAngle)
{
    // The list repeats an angle at once, comes back to one after another has replaced it, and
    // includes 0, so reuse and refilling of the cache are both exercised.
    const double angles[] = {0.3, 0.3, -1.2, 0.3, 0.0, 0.0, 2.5, -1.2, 2.5};
    for (const double a : angles) {
        CGePoint out;
        gePolarPoint({0, 0}, a, 2, out);
        EXPECT_DOUBLE_EQ(out.x, 2 * std::cos(a)) << a;
        EXPECT_DOUBLE_EQ(out.y, 2 * std::sin(a)) << a;
        CGePoint r;
        // (3, 1) lies 2 to the right of the centre (1, 1), so its image is the centre plus 2 cos a
        // and 2 sin a.
        geRotatePointTo({3, 1}, {1, 1}, a, r);
        EXPECT_TRUE(PointNear(r, {1 + 2 * std::cos(a), 1 + 2 * std::sin(a)}, 1e-15)) << a;
        const GeTrigCache& cache = geState().polarCache;
        EXPECT_EQ(cache.angle, a);
        EXPECT_EQ(cache.cosine, std::cos(a));
        EXPECT_EQ(cache.sine, std::sin(a));
    }
}

TEST(GePolar, SignedDistanceAlongAndInverseTransformLeaveThePolarCacheAlone)
{
    CGePoint out;
    // Puts 0.7 into the polar cache. The next two calls work with other angles, 1.9 and -0.4, so a
    // write by either would show in the checks below.
    gePolarPoint({0, 0}, 0.7, 1, out);
    geSignedDistAlong({3, 4}, {0, 0}, 1.9);
    CGePoint p{1, 1};
    geXformPointInverse(p, CGeXform::Make({0, 0}, {0, 0}, 1, 1, -0.4));
    const GeTrigCache& cache = geState().polarCache;
    EXPECT_EQ(cache.angle, 0.7);
    EXPECT_EQ(cache.cosine, std::cos(0.7));
    EXPECT_EQ(cache.sine, std::sin(0.7));
}

TEST(GeRotate, ASegmentTurnsAboutItsStartMiddleOrEndAndKeepsItsLength)
{
    struct Case {
        int32_t pivot;
        double angle;
        CGePoint start;
        CGePoint end;
    };
    // The segment (0, 0) to (4, 0) turned; an unknown pivot leaves it.
    const Case cases[] = {
        {kGePivotStart, kGePi / 2, {0, 0}, {0, 4}},
        {kGePivotMiddle, kGePi / 2, {2, -2}, {2, 2}},
        {kGePivotEnd, kGePi / 2, {4, -4}, {4, 0}},
        {kGePivotMiddle, kGePi, {4, 0}, {0, 0}},
        {kGePivotStart, kGePi / 4, {0, 0}, {std::sqrt(8.0), std::sqrt(8.0)}},
        {kGePivotEnd, -kGePi / 2, {4, 4}, {4, 0}},
        {3, kGePi / 2, {0, 0}, {4, 0}},
        {-1, kGePi, {0, 0}, {4, 0}},
    };
    for (const Case& c : cases) {
        CGeLine segment{{0, 0}, {4, 0}};
        // With the middle pivot (2, 0), a quarter turn takes the start's offset (-2, 0) to (0,
        // -2), which gives (2, -2).
        geSegmentRotate(c.pivot, segment, c.angle);
        EXPECT_TRUE(PointNear(segment.start, c.start, 1e-12)) << c.pivot << " " << c.angle;
        EXPECT_TRUE(PointNear(segment.end, c.end, 1e-12)) << c.pivot << " " << c.angle;
        // This holds for the unknown pivots 3 and -1 too, because they leave the segment as it
        // was.
        EXPECT_NEAR(geDistance(segment.start, segment.end), 4.0, 1e-12);
    }
}

TEST(GeRotate, RotatesCounterClockwiseAboutTheCentre)
{
    CGePoint p{2, 1};
    // The offset (1, 0) from the centre becomes (0, 1), giving (1, 2). The half turn back then
    // starts from that point and ends at (1, 0).
    geRotatePoint(p, {1, 1}, kGePi / 2);
    EXPECT_TRUE(PointNear(p, {1, 2}, 1e-15));
    geRotatePoint(p, {1, 1}, -kGePi);
    EXPECT_TRUE(PointNear(p, {1, 0}, 1e-15));
    const CGePoint in{5, -3};
    CGePoint out;
    geRotatePointTo(in, {5, -3}, 1.234, out);
    EXPECT_TRUE(PointNear(out, in, 0.0)) << "the centre stays where it is";
}

struct MirrorCase {
    CGeLine mirror;
    CGePoint p;
};

TEST(GeMirrorPoint, ImageIsAcrossTheLineAtTheSameDistance)
{
    const MirrorCase cases[] = {
        {{{1, 0}, {1, 5}}, {3, 5}},     // vertical
        {{{0, 2}, {7, 2}}, {3, 5}},     // horizontal
        {{{0, 0}, {1, 1}}, {2, 0}},     // diagonal
        {{{0, 1}, {1, 3}}, {3, 2}},     // slanted
        {{{5, -1}, {-2, 4}}, {-7, 9}},  // slanted, travelling left
        {{{0, 1}, {1, 3}}, {0.5, 2}},   // on the line
    };
    for (const MirrorCase& c : cases) {
        CGePoint q = c.p;
        geMirrorPoint(q, c.mirror);
        // The midpoint lying on the line and the displacement being perpendicular to it together
        // define the mirror image, so no expected points need to be listed.
        const CGePoint mid{(q.x + c.p.x) / 2, (q.y + c.p.y) / 2};
        EXPECT_NEAR(geDistPointToLine(c.mirror, mid), 0.0, 1e-12) << c.p;
        const CGePoint d = c.mirror.end - c.mirror.start;
        EXPECT_NEAR((q.x - c.p.x) * d.x + (q.y - c.p.y) * d.y, 0.0, 1e-12) << c.p;
        // The signed distance must change sign, which shows that the image is on the other side.
        EXPECT_NEAR(geSignedDistToLine(c.mirror, q), -geSignedDistToLine(c.mirror, c.p), 1e-12);
        // Mirroring twice has to give back the first point.
        geMirrorPoint(q, c.mirror);
        EXPECT_TRUE(PointNear(q, c.p, 1e-12));
    }
    CGePoint v{3, 5};
    geMirrorPoint(v, {{1, 0}, {1, 5}});
    // Tolerance 0: an upright or level mirror has to give the exact image, here x = 2 * 1 - 3 =
    // -1.
    EXPECT_TRUE(PointNear(v, {-1, 5}, 0.0));
    CGePoint h{3, 5};
    geMirrorPoint(h, {{0, 2}, {7, 2}});
    EXPECT_TRUE(PointNear(h, {3, -1}, 0.0));
}

TEST(GeXform, ChainMapsThroughTheInnerLinkFirst)
{
    const CGeXform outer = CGeXform::Make({5, 0}, {100, 50}, -1, 1, kGePi);
    // Passing &outer links inner to it, so a walk that starts at inner continues with outer. Each
    // link subtracts its base point, scales, turns and then adds its insertion point.
    const CGeXform inner = CGeXform::Make({1, 1}, {10, 0}, 2, 3, kGePi / 2, &outer);
    CGePoint p{2, 2};
    geXformPoint(p, &inner);
    // inner: (1, 1) scaled to (2, 3), turned to (-3, 2), placed at (7, 2);
    // outer: (2, 2) scaled to (-2, 2), turned to (2, -2), placed at (102, 48).
    EXPECT_TRUE(PointNear(p, {102, 48}, 1e-12));
    CGePoint q{2, 2};
    geXformPoint(q, &outer);
    // Outer alone takes (2, 2) to (97, 48), 5 away in x and so well beyond the tolerance of 1.
    EXPECT_FALSE(PointNear(q, {102, 48}, 1.0)) << "the outer link alone maps elsewhere";
}

TEST(GeXform, MappingUsesTheStoredCosineAndSineNotTheAngle)
{
    CGeXform link = CGeXform::Make({0, 0}, {1, 1}, 1, 1, 0.0);
    link.angle = kGePi / 2; // a link may carry an angle its builder did not use
    CGePoint p{2, 0};
    geXformPoint(p, &link);
    // The stored cosine 1 and sine 0 give (2, 0) + (1, 1) = (3, 1). Using the changed angle would
    // give (1, 3).
    EXPECT_TRUE(PointNear(p, {3, 1}, 0.0));
}

TEST(GeXform, NoChainAndMapToLeaveTheInputAlone)
{
    CGePoint p{4, -2};
    // A null link is an empty chain and leaves the point as it is.
    geXformPoint(p, nullptr);
    EXPECT_TRUE(PointNear(p, {4, -2}, 0.0));
    const CGeXform link = CGeXform::Make({0, 0}, {10, 0}, 1, 1, 0);
    CGePoint out;
    geXformPointTo(p, &link, out);
    EXPECT_TRUE(PointNear(p, {4, -2}, 0.0));
    EXPECT_TRUE(PointNear(out, {14, -2}, 0.0));
}

TEST(GeXform, InverseUndoesOneLinkWhateverTheCacheHeld)
{
    // The first and third links are equal with another angle between them, so the cache has to be
    // refilled on the way back to 0.3.
    const CGeXform links[] = {
        CGeXform::Make({1, 2}, {-4, 7}, 2, 0.5, 0.3),
        CGeXform::Make({0, 0}, {3, 3}, -1, 1, -2.1),
        CGeXform::Make({1, 2}, {-4, 7}, 2, 0.5, 0.3),
        CGeXform::Make({9, 9}, {0, 0}, 4, 4, kGePi),
    };
    for (const CGeXform& link : links) {
        const CGePoint p{2.5, -1.25};
        CGePoint q;
        geXformPointTo(p, &link, q);
        geXformPointInverse(q, link);
        EXPECT_TRUE(PointNear(q, p, 1e-12)) << link.angle;
        const GeTrigCache& cache = geState().inverseCache;
        // The entry is keyed by the link's own angle but holds the cosine and sine of the negated
        // one, so it cannot stand in for a polar cache entry.
        EXPECT_EQ(cache.angle, link.angle);
        EXPECT_EQ(cache.cosine, std::cos(-link.angle));
        EXPECT_EQ(cache.sine, std::sin(-link.angle));
    }
}

TEST(GeXform, InverseTakesOnlyTheGivenLinkNotTheChain)
{
    const CGeXform outer = CGeXform::Make({0, 0}, {100, 0}, 1, 1, 0);
    const CGeXform inner = CGeXform::Make({0, 0}, {0, 10}, 1, 1, 0, &outer);
    CGePoint p{1, 1};
    geXformPointInverse(p, inner);
    // Undoing inner alone takes 10 from y. Following the chain would also take 100 from x and give
    // (-99, -9).
    EXPECT_TRUE(PointNear(p, {1, -9}, 0.0));
}

TEST(GeXform, NewLinkHasZeroTagAndClearedArea)
{
    const CGeXform link = CGeXform::Make({1, 1}, {2, 2}, 3, 4, 0.5);
    EXPECT_EQ(link.tag, 0);
    for (const uint8_t b : link.reserved)
        EXPECT_EQ(b, 0);
    // Make works out the cosine and sine itself, and mapping relies on these two fields.
    EXPECT_EQ(link.cosA, std::cos(0.5));
    EXPECT_EQ(link.sinA, std::sin(0.5));
    EXPECT_EQ(link.next, nullptr);
    EXPECT_EQ(link.blockRef, nullptr);
}

TEST(GeXform, RectangleExtentsAfterATurnedInsertion)
{
    const CGeXform turn = CGeXform::Make({0, 0}, {0, 0}, 1, 1, kGePi / 2);
    CGeRect out;
    // The quarter turn takes the corner (2, 1) to (-1, 2), so the extents run from -1 to 0 in x
    // and from 0 to 2 in y.
    geRectTransformExtents({0, 0, 2, 1}, &turn, out);
    EXPECT_NEAR(out.left, -1, 1e-15);
    EXPECT_NEAR(out.bottom, 0, 1e-15);
    EXPECT_NEAR(out.right, 0, 1e-15);
    EXPECT_NEAR(out.top, 2, 1e-15);
    const CGeXform mirror = CGeXform::Make({0, 0}, {10, 10}, -2, 1, 0);
    // The negative x scale swaps the sides: x = 1 maps to 8 and x = 3 to 4, so left and right have
    // to be sorted again.
    geRectTransformExtents({1, 1, 3, 2}, &mirror, out);
    EXPECT_NEAR(out.left, 4, 1e-15);
    EXPECT_NEAR(out.bottom, 11, 1e-15);
    EXPECT_NEAR(out.right, 8, 1e-15);
    EXPECT_NEAR(out.top, 12, 1e-15);
}

} // namespace
