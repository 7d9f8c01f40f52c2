// CGePolyline building under the merge rule, and its measures: lengths, area, centroid, points
// along, nearest points, feet, offsets of points and containment.
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/tests/ge_polyline_support.h"
#include "engine/geometry/ge_tolerances.h"

#include <numbers>

namespace {


// The second point lies 5e-8 from the first. With merging on it is dropped and the vertex already
// there is handed back, so two vertices remain; with merging off the three stay. The first vertex
// keeps its value and reals either way.
TEST(GePolyline, MergeRuleDropsAPointOnTheLastVertex)
{
    for (const bool merge : {true, false}) {
        const MergeGuard guard(merge);
        CGePolyline pline;
        CGeVertex* first = pline.AddVertex({0, 0}, 7, 1.5, 2.5);
        CGeVertex* second = pline.AddPoint(5e-8, 0, 0.0);
        pline.AddPoint(1, 0, 0.0);
        EXPECT_EQ(pline.Count(), merge ? 2 : 3);
        EXPECT_EQ(PointsOf(pline).size(), merge ? 2u : 3u);
        EXPECT_EQ(second == first, merge) << "a dropped point returns the last vertex";
        EXPECT_EQ(first->value, 7);
        EXPECT_EQ(first->real1, 1.5);
        EXPECT_EQ(first->real2, 2.5);
    }
}

TEST(GePolyline, SetPointsTakesTheClosedFlagOnlyForThreeOrMorePoints)
{
    CGePolyline pline;
    const std::vector<CGePoint> one{{1, 1}};
    const std::vector<CGePoint> two{{0, 0}, {1, 0}};
    const std::vector<CGePoint> three{{0, 0}, {1, 0}, {1, 1}};
    // The longest list goes first, so the later calls also show that SetPoints drops old vertices
    // and clears an old closed flag.
    pline.SetPoints(three, true);
    EXPECT_TRUE(pline.IsClosed());
    EXPECT_EQ(pline.Count(), 3);
    pline.SetPoints(two, true);
    EXPECT_FALSE(pline.IsClosed());
    EXPECT_EQ(pline.Count(), 2);
    pline.SetPoints(one, true);
    EXPECT_EQ(pline.Count(), 0);
    EXPECT_EQ(pline.FirstVertex(), nullptr);
}

TEST(GePolyline, EditingKeepsTheCountAndTheClosedFlag)
{
    auto pline = MakePline({{0, 0}, {4, 0}, {4, 3}}, true);
    // Trades the flag for a real vertex: (0, 0) is added at the end and IsClosed turns false.
    pline->CloseByFirstPoint();
    EXPECT_FALSE(pline->IsClosed());
    EXPECT_TRUE(PointsNear(*pline, {{0, 0}, {4, 0}, {4, 3}, {0, 0}}));
    pline->CloseByFirstPoint();
    EXPECT_EQ(pline->Count(), 4) << "the first point is already repeated";

    pline->PrependVertex({-1, 0}, 0.5, 0.0);
    EXPECT_TRUE(PointsNear(*pline, {{-1, 0}, {0, 0}, {4, 0}, {4, 3}, {0, 0}}));
    EXPECT_EQ(pline->FirstVertex()->real1, 0.5);

    pline->SetClosed(true);
    // RemoveLast returns the vertex that is last afterwards, not the one removed: of five vertices
    // (0, 0) goes and (4, 3) comes back.
    EXPECT_EQ(pline->RemoveLast()->point, (CGePoint{4, 3}));
    EXPECT_TRUE(pline->IsClosed());
    pline->RemoveLast();
    pline->RemoveLast();
    // Takes the count from 2 to 1. The call after it returns null and keeps the vertex, so
    // RemoveLast does not empty a polyline.
    CGeVertex* last = pline->RemoveLast();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(pline->Count(), 1);
    EXPECT_FALSE(pline->IsClosed()) << "fewer than two vertices cannot close";
    EXPECT_EQ(pline->RemoveLast(), nullptr);
    EXPECT_EQ(pline->Count(), 1);

    pline->SetRect({1, 2, 3, 5});
    EXPECT_TRUE(pline->IsClosed());
    EXPECT_TRUE(PointsNear(*pline, {{1, 2}, {1, 5}, {3, 5}, {3, 2}}));
}

TEST(GePolyline, AssignCopiesVertexDataAndAppendPointsCopiesBarePoints)
{
    CGePolyline source;
    source.AddVertex({0, 0}, 3, 0.5, 0.25);
    source.AddVertex({3, 4}, 0, 0.0, 0.0);
    source.SetClosed(true);
    // Stores the running distance in the vertices, here sqrt(9 + 16) = 5 at (3, 4), so that a
    // copied distance can be told from a fresh 0.
    source.CalcLengths();
    CGePolyline copy;
    copy.AddPoint(9, 9, 0.0);
    copy.Assign(source);
    EXPECT_TRUE(copy.IsClosed());
    EXPECT_TRUE(PointsNear(copy, {{0, 0}, {3, 4}}));
    EXPECT_EQ(copy.FirstVertex()->value, 3);
    EXPECT_EQ(copy.FirstVertex()->real2, 0.25);
    EXPECT_EQ(copy.LastVertex()->distance, 5.0);

    // Appending a polyline to itself reads only the vertices it had; (0,0) after (3,4) stays.
    EXPECT_EQ(copy.AppendPoints(copy), 2);
    EXPECT_TRUE(PointsNear(copy, {{0, 0}, {3, 4}, {0, 0}, {3, 4}}));
    EXPECT_EQ(copy.LastVertex()->value, 0);
    // The vertex at (3, 4) that this one repeats has distance 5, so 0 shows that just the point
    // was taken over.
    EXPECT_EQ(copy.LastVertex()->distance, 0.0);
}

// area is the signed result, positive for clockwise outlines. The closing side counts in length
// only when closed is set, but in area either way.
struct LengthCase {
    const char* what;
    std::vector<CGePoint> points;
    bool closed;
    double length;
    double area;
};

TEST(GePolyline, LengthAndSignedAreaFollowOrientation)
{
    // The L is a 4 by 1 bar plus a 1 by 2 arm, 4 + 2 = 6, and its sides add up to 4 + 1 + 3 + 2 +
    // 1 + 3 = 14. The open triangle has length 4 + 5 = 9, without the closing side of 3.
    const LengthCase cases[] = {
        {"unit square clockwise, open", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false, 3, 1},
        {"unit square clockwise, closed", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true, 4, 1},
        {"unit square counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, 4, -1},
        {"concave L, counter-clockwise", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, true, 14, -6},
        {"triangle given open: area takes it closed", {{0, 0}, {4, 0}, {0, 3}}, false, 9, -6},
        {"two points", {{0, 0}, {3, 4}}, false, 5, 0},
        {"empty", {}, false, 0, 0},
    };
    for (const LengthCase& c : cases) {
        CGePolyline pline;
        pline.SetPoints(c.points, c.closed);
        EXPECT_DOUBLE_EQ(pline.Length(), c.length) << c.what;
        EXPECT_DOUBLE_EQ(pline.Area(false), c.area) << c.what;
        EXPECT_DOUBLE_EQ(pline.Area(true), std::abs(c.area)) << c.what;
    }
}

TEST(GePolyline, CentroidWeighsTheOutlineByLength)
{
    CGePoint out;
    MakePline({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, true)->Centroid(out);
    EXPECT_TRUE(PointNear(out, {2, 1}));
    // Sides 4, 5 and 3: the outline's centre, not the area's (4/3, 1); closed or not.
    MakePline({{0, 0}, {4, 0}, {0, 3}}, false)->Centroid(out);
    // The middle of each side is weighted with the side's length: (4 * (2, 0) + 5 * (2, 1.5) + 3 *
    // (0, 1.5)) / 12 = (18, 12) / 12 = (1.5, 1).
    EXPECT_TRUE(PointNear(out, {1.5, 1}));
    MakePline({{1, 1}, {5, 1}})->Centroid(out);
    EXPECT_TRUE(PointNear(out, {1, 1})) << "too few segments: the first vertex";
    CGePolyline empty;
    empty.Centroid(out);
    EXPECT_TRUE(PointNear(out, {0, 0}));
}

struct ContainCase {
    const char* what;
    CGePoint p;
    int square; // against the unit square
    int u;      // against the U shape
};

TEST(GePolyline, ContainmentAnswersInsideOutsideAndBorder)
{
    const auto square = MakePline({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true);
    // A U open at the top: the notch spans x 1..2 above y 1; slanted outer right side.
    const std::vector<CGePoint> uPoints{{0, 0}, {4, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    CGePolyline u;
    u.SetPoints(uPoints, true);
    // The tolerance at the square's right edge is one-sided: 5e-8 to the left of x = 1 counts as
    // border, 5e-8 to the right is outside. The slanted side runs from (4, 0) to (3, 3), so at y =
    // 1.5 it is at x = 4 - 0.5 = 3.5.
    const ContainCase cases[] = {
        {"centre", {0.5, 0.5}, kGeInside, kGeInside},
        {"right edge of the square", {1, 0.5}, kGeOnBorder, kGeInside},
        {"left edge", {0, 0.5}, kGeOnBorder, kGeOnBorder},
        {"within the point tolerance, left of the edge", {1 - 5e-8, 0.5}, kGeOnBorder, kGeInside},
        {"within the point tolerance, right of the edge", {1 + 5e-8, 0.5}, kGeOutside, kGeInside},
        {"right of both", {4, 0.5}, kGeOutside, kGeOutside},
        {"in the notch of the U", {1.5, 2}, kGeOutside, kGeOutside},
        {"left arm of the U", {0.5, 2}, kGeOutside, kGeInside},
        {"right arm of the U", {2.5, 2}, kGeOutside, kGeInside},
        {"on the slanted side", {3.5, 1.5}, kGeOutside, kGeOnBorder},
        {"just inside the slanted side", {3.49, 1.5}, kGeOutside, kGeInside},
        {"on the notch's side", {2, 2}, kGeOutside, kGeOnBorder},
        {"below both", {0.5, -1}, kGeOutside, kGeOutside},
        {"a vertex", {1, 1}, kGeOnBorder, kGeOnBorder},
    };
    for (const ContainCase& c : cases) {
        EXPECT_EQ(square->ContainsPoint(c.p), c.square) << c.what;
        EXPECT_EQ(u.ContainsPoint(c.p), c.u) << c.what;
        EXPECT_EQ(gePointInPolygon(c.p, uPoints), c.u) << c.what << ", as an array";
    }
    // Horizontal edges never count: a point on one is classified by the others.
    EXPECT_EQ(square->ContainsPoint({0.5, 1}), kGeInside);
    // With the horizontal sides left out, the vertical ones decide. The two answers fit sides that
    // hold their upper end but not their lower one: at y = 1 they enclose the point, at y = 0 they
    // do not take part.
    EXPECT_EQ(square->ContainsPoint({0.5, 0}), kGeOutside);
    const std::vector<CGePoint> two{{0, 0}, {1, 1}};
    EXPECT_EQ(gePointInPolygon({0.5, 0.5}, two), kGeOutside);
}

struct AlongCase {
    double s;
    bool found;
    CGePoint point;
    double direction;
};

TEST(GePolyline, PointAtDistanceWalksTheStoredDistances)
{
    auto pline = MakePline({{0, 0}, {10, 0}, {10, 5}}, true);
    // PointAtDistance relies on the distances stored in the vertices, so this call has to come
    // first.
    pline->CalcLengths();
    EXPECT_EQ(pline->LastVertex()->distance, 15.0) << "the closing segment is not counted";
    // s = 12 is 2 past the vertex at 10, hence (10, 2) and a quarter turn; s = 10 itself still
    // takes the first segment's direction 0. For -1 and 16 the call fails, but it gives the nearer
    // end point and direction 0.
    const AlongCase cases[] = {
        {0, true, {0, 0}, 0},       {5, true, {5, 0}, 0},         {10, true, {10, 0}, 0},
        {12, true, {10, 2}, kGePi / 2}, {15, true, {10, 5}, kGePi / 2}, {-1, false, {0, 0}, 0},
        {16, false, {10, 5}, 0},
    };
    for (const AlongCase& c : cases) {
        CGePoint out;
        double direction = -1;
        EXPECT_EQ(pline->PointAtDistance(c.s, out, &direction), c.found) << c.s;
        EXPECT_TRUE(PointNear(out, c.point)) << c.s;
        EXPECT_DOUBLE_EQ(direction, c.direction) << c.s;
    }
}

struct NearCase {
    CGePoint p;
    double distance;
    CGePoint nearest;
    double along;
};

TEST(GePolyline, NearestPointReportsTheDistanceAlong)
{
    const auto pline = MakePline({{0, 0}, {10, 0}, {10, 5}, {20, 5}});
    // (12, 3) is 2 away from both the second and the third segment; the second gives 10 + 3 = 13.
    // For (12, 4) the third is nearer, and along is 10 + 5 + 2 = 17. Beyond the ends, as at (-3,
    // -4), the end vertex is the nearest point.
    const NearCase cases[] = {
        {{5, 3}, 3, {5, 0}, 5},
        {{12, 3}, 2, {10, 3}, 13}, // as near the third segment: the first found wins
        {{12, 4}, 1, {12, 5}, 17},
        {{-3, -4}, 5, {0, 0}, 0},
        {{25, 5}, 5, {20, 5}, 25},
        {{10, 2.5}, 0, {10, 2.5}, 12.5},
    };
    for (const NearCase& c : cases) {
        CGePoint nearest;
        double along = -1;
        EXPECT_DOUBLE_EQ(pline->NearestPoint(c.p, &nearest, &along), c.distance) << c.p;
        EXPECT_TRUE(PointNear(nearest, c.nearest)) << c.p;
        EXPECT_DOUBLE_EQ(along, c.along) << c.p;
    }
    double along = -1;
    CGePolyline single;
    single.AddPoint(3, 3, 0);
    // Without a segment the distance is 0 although (0, 0) is not at (3, 3), and null is accepted
    // for the nearest point.
    EXPECT_EQ(single.NearestPoint({0, 0}, nullptr, &along), 0.0);
    EXPECT_EQ(along, 0.0);
}

TEST(GePolyline, PerpendicularFootTakesTheFootNearestTheReference)
{
    const auto pline = MakePline({{0, 0}, {10, 0}, {10, 10}});
    CGePoint foot;
    // (5, 5) has a foot on both segments, (5, 0) and (10, 5). The second argument picks between
    // them: (9, 9) is nearer to (10, 5), and (1, -1) to (5, 0).
    EXPECT_TRUE(pline->PerpendicularFoot({5, 5}, {9, 9}, foot, 0));
    EXPECT_TRUE(PointNear(foot, {10, 5}));
    EXPECT_TRUE(pline->PerpendicularFoot({5, 5}, {1, -1}, foot, 0));
    EXPECT_TRUE(PointNear(foot, {5, 0}));
    // Beyond the first segment's end: only with enough reach.
    EXPECT_TRUE(pline->PerpendicularFoot({12, 3}, {20, 0}, foot, 0));
    // (12, 3) also drops onto the first segment's line at (12, 0), 2 past its end. With a reach of
    // 0 that foot is out, even though it is nearer the reference (20, 0).
    EXPECT_TRUE(PointNear(foot, {10, 3}));
    EXPECT_FALSE(pline->PerpendicularFoot({12, -3}, {20, 0}, foot, 0));
    // The foot (12, 0) is 2 past the end, so a reach of 1 refuses it and 3 admits it.
    EXPECT_FALSE(MakePline({{0, 0}, {10, 0}})->PerpendicularFoot({12, 3}, {0, 0}, foot, 1));
    EXPECT_TRUE(MakePline({{0, 0}, {10, 0}})->PerpendicularFoot({12, 3}, {0, 0}, foot, 3));
    EXPECT_TRUE(PointNear(foot, {12, 0}));
    // A point on a segment's line is never its own foot.
    EXPECT_FALSE(MakePline({{0, 0}, {10, 0}})->PerpendicularFoot({5, 0}, {5, 0}, foot, 0));
}

TEST(GePolyline, SignedOffsetIsPositiveOnTheRightOfTravel)
{
    const auto open = MakePline({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_NEAR(open->SignedOffsetOf({5, -2}), 2, 1e-12);
    EXPECT_NEAR(open->SignedOffsetOf({5, 3}), -3, 1e-12);
    // The point is 5 to the left of the first segment and 1 to the left of the second; the smaller
    // distance wins and keeps its sign.
    EXPECT_NEAR(open->SignedOffsetOf({9, 5}), -1, 1e-12) << "the nearer of two candidates";
    EXPECT_EQ(open->SignedOffsetOf({-5, -5}), 0.0) << "no span holds the foot";
    EXPECT_NEAR(open->SignedOffsetOf({12, 5}), 2, 1e-12) << "only the second segment's span";
    const auto closed = MakePline({{0, 0}, {10, 0}, {10, 10}}, true);
    // The closing side runs from (10, 10) to (0, 0), and (5, 5.5) is 0.5 / sqrt(2) = sqrt(0.125)
    // to its right.
    EXPECT_NEAR(closed->SignedOffsetOf({5, 5.5}), std::sqrt(0.125), 1e-12) << "the closing segment counts";
}

TEST(GePolyline, SmallQueries)
{
    auto pline = MakePline({{0, 0}, {4, 0}, {4, 3}}, true);
    CGePoint last;
    EXPECT_TRUE(pline->GetLastPoint(last));
    EXPECT_EQ(last, (CGePoint{0, 0})) << "a closed polyline ends at its start";
    pline->SetClosed(false);
    EXPECT_TRUE(pline->GetLastPoint(last));
    EXPECT_EQ(last, (CGePoint{4, 3}));
    CGePolyline empty;
    EXPECT_FALSE(empty.GetLastPoint(last));

    // The array's size limits the copy: two of the three vertices are written and 2 is returned.
    CGePoint two[2];
    EXPECT_EQ(pline->GetPoints(two), 2);
    EXPECT_EQ(two[1], (CGePoint{4, 0}));

    EXPECT_EQ(pline->FindVertexNear({4.05, 2.95}, 0.1), pline->LastVertex());
    EXPECT_EQ(pline->FindVertexNear({4.2, 3}, 0.1), nullptr);

    // The rectangle lies clear of the sides y = 0 and x = 4. The closing side y = 0.75x passes
    // through it, at y = 0.375 for x = 0.5.
    EXPECT_FALSE(pline->CrossesRect({0.5, 0.1, 1.5, 0.9}));
    pline->SetClosed(true);
    EXPECT_TRUE(pline->CrossesRect({0.5, 0.1, 1.5, 0.9})) << "the closing segment counts when closed";

    auto wavy = MakePline({{0, 0}, {1, 0.05}, {2, -0.05}, {3, 1}});
    const CGeVertex* a = wavy->FirstVertex();
    const CGeVertex* c = a->NextVertex()->NextVertex();
    // The chord from (0, 0) to (2, -0.05) is at y = -0.025 for x = 1, about 0.075 below the middle
    // vertex: within 0.1, beyond 0.01.
    EXPECT_TRUE(wavy->ChordFits(a, c, 0.1));
    EXPECT_FALSE(wavy->ChordFits(a, c, 0.01));
    EXPECT_FALSE(wavy->ChordFits(a, wavy->LastVertex(), 0.1));
}

TEST(GeClipPolylineToRect, APolylineIsClippedThroughItsVertexList)
{
    // A closed square straddling the rectangle's left edge, starting inside: one run.
    const std::vector<CGePoint> points{{2, 2}, {2, 8}, {-5, 8}, {-5, 2}};
    CGePolyline pline;
    pline.SetPoints(points, true);
    const CGeRect rect{0, 0, 10, 10};
    EXPECT_EQ(geClipPolylineToRect(rect, pline), kGeClipPartlyInside);
    int n = 0;
    // true asks for the first run and false for the next; n receives the number of entries. The
    // run wraps over the start of the vertex list: it begins where the outline re-enters at (0,
    // 2), not at (2, 2).
    const CGeClipEntry* run = geClipNextRun(n, true);
    ASSERT_NE(run, nullptr);
    std::vector<CGePoint> runPoints;
    for (int i = 0; i < n; ++i)
        runPoints.push_back(run[i].point);
    EXPECT_EQ(runPoints, (std::vector<CGePoint>{{0, 2}, {2, 2}, {2, 8}, {0, 8}}));
    EXPECT_EQ(geClipNextRun(n, false), nullptr);

    pline.SetClosed(false);
    EXPECT_EQ(geClipPolylineToRect(rect, pline), geClipPolylineToRect(rect, points, false));
    CGePolyline empty;
    EXPECT_EQ(geClipPolylineToRect(rect, empty), kGeClipNoVertices);
}

TEST(GeLine, WidthOutlineIsTheBandAroundTheLine)
{
    CGePolyline band;
    band.AddPoint(7, 7, 0);
    // The width is measured to each side of the line: 1 gives a band from y = -1 to y = 1 with
    // area 10 * 2 = 20. The outline ends by repeating its first point and leaves the closed flag
    // off.
    CGeLine{{0, 0}, {10, 0}}.WidthOutline(1, band);
    EXPECT_TRUE(PointsNear(band, {{0, -1}, {0, 1}, {10, 1}, {10, -1}, {0, -1}}, 1e-12));
    EXPECT_FALSE(band.IsClosed());
    EXPECT_DOUBLE_EQ(band.Area(true), 20);
}

} // namespace
