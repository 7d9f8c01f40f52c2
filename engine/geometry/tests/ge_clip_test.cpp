// Segments and polylines against a rectangle: crossing, segment clipping and polyline clipping
// into runs of the clip buffer.
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <cstdint>
#include <vector>

namespace {

// The expected points in the tests that use this box are worked out by hand for sides at 0 and 10,
// so changing it invalidates them.
const CGeRect box{0, 0, 10, 10};

// The border counts as inside, and tol widens the box on each side. Passing 0 gives the exact
// test.
bool InClosedBox(const CGePoint& p, const CGeRect& r, double tol = 1e-12)
{
    return r.left - tol <= p.x && p.x <= r.right + tol && r.bottom - tol <= p.y && p.y <= r.top + tol;
}

// The point must first be in the box. Otherwise a point such as (0, 50), which is on the extension
// of the left side, would pass.
bool OnBorder(const CGePoint& p, const CGeRect& r, double tol = 1e-12)
{
    return InClosedBox(p, r, tol) && (std::abs(p.x - r.left) <= tol || std::abs(p.x - r.right) <= tol ||
                                      std::abs(p.y - r.bottom) <= tol || std::abs(p.y - r.top) <= tol);
}

// The point lies on the segment (between its ends, both included).
bool OnSegment(const CGePoint& p, const CGeLine& s, double tol = 1e-9)
{
    // The distance is to the segment and not to its infinite line, so a point beyond an end fails.
    return geDistPointToSegment(s, p, nullptr) <= tol;
}

struct CrossCase {
    const char* what;
    CGeLine segment;
    bool crosses;
};

// Horizontal and vertical segments count as crossing even when they lie wholly inside, while a
// slanted one has to meet an edge. Callers that want "touches the rectangle at all" must test
// slanted segments inside it separately.
TEST(GeSegmentCrossesRect, EdgesCountAndSlantedSegmentsInsideDoNot)
{
    // The slanted miss runs along y = x + 13 and reaches x = 0 at height 13, above the box. The
    // corner case runs along y = 10 - x and enters exactly at (0, 10).
    const CrossCase cases[] = {
        {"horizontal inside", {{2, 5}, {8, 5}}, true},
        {"horizontal on the top edge", {{2, 10}, {8, 10}}, true},
        {"horizontal above", {{2, 10.1}, {8, 10.1}}, false},
        {"horizontal left of it", {{-5, 5}, {-1, 5}}, false},
        {"horizontal ending on the left edge", {{-5, 5}, {0, 5}}, true},
        {"vertical inside", {{5, 2}, {5, 8}}, true},
        {"vertical right of it", {{10.5, -5}, {10.5, 15}}, false},
        {"vertical through it", {{5, -5}, {5, 15}}, true},
        {"a point inside", {{5, 5}, {5, 5}}, true},
        {"slanted inside", {{2, 2}, {8, 7}}, false},
        {"slanted crossing", {{-1, -1}, {5, 5}}, true},
        {"slanted missing", {{-5, 8}, {1, 14}}, false},
        {"slanted through the corner", {{-1, 11}, {1, 9}}, true},
        {"slanted ending on the bottom edge", {{3, -3}, {5, 0}}, true},
    };
    for (const CrossCase& c : cases) {
        EXPECT_EQ(geSegmentCrossesRect(c.segment, box), c.crosses) << c.what;
        // The answer must not depend on which end comes first.
        EXPECT_EQ(geSegmentCrossesRect({c.segment.end, c.segment.start}, box), c.crosses) << c.what << ", reversed";
    }
}

// For a segment outside the box the clipped field is a mere filler and is not compared.
struct ClipCase {
    const char* what;
    CGeLine segment;
    int result;
    CGeLine clipped;
};

// The codes name the end that was cut, counted along the direction of the segment: at the end when
// it leaves, at the start when it enters, at both when it passes through.
TEST(GeClipSegmentToRect, ResultCodesAndClippedEnds)
{
    // Some expected ends traced: from (5, 5) with slope 2 the top is reached at x = 7.5, with
    // slope 1/2 the right side at y = 7.5. From (3, 20) to (7, -20) x grows by 1 for every 10
    // down, giving (4, 10) and (5, 0). The segment past the corner has x + y = 21, just beyond
    // (10, 10). A segment that only touches the border with one end gives a piece of zero length
    // and still counts as cut.
    const ClipCase cases[] = {
        {"inside", {{1, 1}, {9, 9}}, kGeClipInside, {{1, 1}, {9, 9}}},
        {"on the border", {{0, 0}, {10, 0}}, kGeClipInside, {{0, 0}, {10, 0}}},
        {"outside", {{11, 1}, {12, 5}}, kGeClipOutside, {}},
        {"past the corner", {{9, 12}, {12, 9}}, kGeClipOutside, {}},
        {"leaving through the top", {{5, 5}, {5, 15}}, kGeClipAtEnd, {{5, 5}, {5, 10}}},
        {"leaving through the top, steep", {{5, 5}, {15, 25}}, kGeClipAtEnd, {{5, 5}, {7.5, 10}}},
        {"leaving through the right, flat", {{5, 5}, {25, 15}}, kGeClipAtEnd, {{5, 5}, {10, 7.5}}},
        {"leaving through the bottom-left", {{2, 1}, {-2, -1}}, kGeClipAtEnd, {{2, 1}, {0, 0}}},
        {"entering from the left", {{-5, 5}, {5, 5}}, kGeClipAtStart, {{0, 5}, {5, 5}}},
        {"entering from below", {{4, -4}, {6, 4}}, kGeClipAtStart, {{5, 0}, {6, 4}}},
        {"crossing", {{-5, 5}, {15, 5}}, kGeClipAtBoth, {{0, 5}, {10, 5}}},
        {"crossing diagonally", {{-5, -5}, {15, 15}}, kGeClipAtBoth, {{0, 0}, {10, 10}}},
        {"crossing top to bottom", {{3, 20}, {7, -20}}, kGeClipAtBoth, {{4, 10}, {5, 0}}},
        {"crossing left and top", {{-2, 6}, {6, 14}}, kGeClipAtBoth, {{0, 8}, {2, 10}}},
        {"along the bottom edge", {{-5, 0}, {15, 0}}, kGeClipAtBoth, {{0, 0}, {10, 0}}},
        {"starting on the border, leaving", {{10, 5}, {15, 5}}, kGeClipAtEnd, {{10, 5}, {10, 5}}},
        {"arriving at the border", {{15, 5}, {10, 5}}, kGeClipAtStart, {{10, 5}, {10, 5}}},
    };
    for (const ClipCase& c : cases) {
        // Both outputs start far from any expected point, so a call that failed to write them
        // would be noticed.
        CGePoint s{99, 99};
        CGePoint e{99, 99};
        EXPECT_EQ(geClipSegmentToRect(c.segment.start, c.segment.end, s, e, box), c.result) << c.what;
        // Nothing is asked of the output points when no part of the segment is left.
        if (c.result == kGeClipOutside)
            continue;
        EXPECT_TRUE(PointNear(s, c.clipped.start, 1e-12)) << c.what;
        EXPECT_TRUE(PointNear(e, c.clipped.end, 1e-12)) << c.what;
    }
}

// A small generator of the same numbers in every build.
class Lcg {
public:
    // The state advances modulo 2^64, which unsigned arithmetic gives by itself. The shift keeps
    // the top 53 bits, as many as a double holds exactly, and the divisor is 2^53, so the fraction
    // is at least 0 and below 1.
    double Next(double lo, double hi)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * static_cast<double>(state >> 11) / 9007199254740992.0;
    }

private:
    // The fixed start value gives a new object the same sequence each time, so a failing segment
    // turns up again on the next run.
    uint64_t state = 12345;
};

TEST(GeClipSegmentToRect, PiecesLieInsideTheRectangleAndOnTheSegment)
{
    // The sides differ in length and position, so mixing up the axes or two opposite sides changes
    // the results.
    const CGeRect r{-3, 2, 7, 5};
    Lcg rng;
    // One counter per result code; the codes run from 0 to 4, which the assertions below check
    // before the index is used.
    int counts[5] = {};
    for (int i = 0; i < 4000; ++i) {
        // The ends reach 7 beyond the rectangle left and right and 6 below and above, so inside
        // and outside ends both occur. Braces evaluate their parts from left to right, which fixes
        // the coordinate each number goes to; the order of function arguments would not be fixed.
        const CGeLine seg{{rng.Next(-10, 14), rng.Next(-4, 11)}, {rng.Next(-10, 14), rng.Next(-4, 11)}};
        CGePoint s;
        CGePoint e;
        const int result = geClipSegmentToRect(seg.start, seg.end, s, e, r);
        ASSERT_GE(result, 0);
        ASSERT_LE(result, 4);
        ++counts[result];
        // The tolerance is 0 because the expected code depends on which side of the border the end
        // really is.
        const bool startInside = InClosedBox(seg.start, r, 0);
        const bool endInside = InClosedBox(seg.end, r, 0);
        // The two ends settle the code unless both are outside; then the segment may either pass
        // through or miss.
        int expected = kGeClipInside;
        if (!startInside || !endInside)
            expected = startInside ? kGeClipAtEnd : endInside ? kGeClipAtStart : kGeClipAtBoth;
        if (expected == kGeClipAtBoth) {
            // With both ends outside, a segment that meets the rectangle must meet an edge, so the
            // crossing test's exception for slanted segments inside does not matter and the two
            // functions have to agree.
            EXPECT_EQ(result == kGeClipAtBoth, geSegmentCrossesRect(seg, r)) << seg.start << seg.end;
        } else {
            EXPECT_EQ(result, expected) << seg.start << seg.end;
        }
        if (result == kGeClipOutside)
            continue;
        EXPECT_TRUE(InClosedBox(s, r, 1e-9) && InClosedBox(e, r, 1e-9)) << seg.start << seg.end;
        EXPECT_TRUE(OnSegment(s, seg) && OnSegment(e, seg)) << seg.start << seg.end;
        // An end that was cut must lie on the border; an uncut end may be anywhere inside.
        if (result == kGeClipAtStart || result == kGeClipAtBoth) {
            EXPECT_TRUE(OnBorder(s, r, 1e-9)) << seg.start << seg.end;
        }
        if (result == kGeClipAtEnd || result == kGeClipAtBoth) {
            EXPECT_TRUE(OnBorder(e, r, 1e-9)) << seg.start << seg.end;
        }
        // The piece keeps the segment's direction.
        EXPECT_GE((e.x - s.x) * (seg.end.x - seg.start.x) + (e.y - s.y) * (seg.end.y - seg.start.y), -1e-12);
    }
    // Without this the checks above could pass while some kind of segment was not being tested at
    // all.
    for (int k = 0; k < 5; ++k)
        EXPECT_GT(counts[k], 0) << "result " << k << " never came up";
}

// Walks the shared clip buffer from the first run to the null that ends it. The points are copied
// out, because the next clip reuses the buffer. Asking for a restart first allows repeated calls
// after one clip.
std::vector<std::vector<CGePoint>> Runs()
{
    std::vector<std::vector<CGePoint>> runs;
    int n = 0;
    for (const CGeClipEntry* run = geClipNextRun(n, true); run; run = geClipNextRun(n, false)) {
        std::vector<CGePoint>& points = runs.emplace_back();
        for (int i = 0; i < n; ++i)
            points.push_back(run[i].point);
    }
    // The call that returns null also sets the length to 0.
    EXPECT_EQ(n, 0);
    return runs;
}

// Every run point lies inside the rectangle and on the polyline.
void ExpectRunsOnPolylineInside(const std::vector<CGePoint>& pline, bool closed, const CGeRect& r)
{
    for (const std::vector<CGePoint>& run : Runs()) {
        for (const CGePoint& p : run) {
            EXPECT_TRUE(InClosedBox(p, r, 1e-9)) << p;
            double best = 1e300;
            // A closed polyline has one segment more than an open one; the modulo below joins the
            // last vertex to the first.
            const size_t segments = closed ? pline.size() : pline.size() - 1;
            // A point passes when its nearest segment is close enough. The work grows with points
            // times segments, so this suits short polylines.
            for (size_t i = 0; i < segments; ++i)
                best = std::min(best, geDistPointToSegment({pline[i], pline[(i + 1) % pline.size()]}, p, nullptr));
            EXPECT_LE(best, 1e-9) << p;
        }
    }
}

TEST(GeClipPolylineToRect, EmptyAndSingleVertexPolylines)
{
    // The flag starts as true to show that the call clears it even when there is nothing to clip.
    bool cut = true;
    EXPECT_EQ(geClipPolylineToRect(box, std::span<const CGePoint>(), false, &cut), kGeClipNoVertices);
    EXPECT_FALSE(cut);
    EXPECT_TRUE(Runs().empty());
    const CGePoint inside[] = {{5, 5}};
    // A single vertex inside gives a run of one point, without any segment.
    EXPECT_EQ(geClipPolylineToRect(box, inside, true), kGeClipWhollyInside);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_TRUE(PointNear(Runs()[0][0], {5, 5}, 0));
    // A single vertex on the border counts as outside, unlike a segment along the border, which
    // the segment clip reports as inside.
    const CGePoint onBorder[] = {{0, 5}};
    EXPECT_EQ(geClipPolylineToRect(box, onBorder, false), kGeClipWhollyOutside);
    EXPECT_TRUE(Runs().empty());
}

TEST(GeClipPolylineToRect, OpenPolylineInsideIsOneRunOfItsVertices)
{
    const std::vector<CGePoint> pline{{1, 1}, {9, 1}, {9, 9}, {2, 8}};
    EXPECT_EQ(geClipPolylineToRect(box, pline, false), kGeClipWhollyInside);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), pline.size());
    // Vertices that were not cut must come through unchanged, so the tolerance is 0.
    for (size_t i = 0; i < pline.size(); ++i)
        EXPECT_TRUE(PointNear(runs[0][i], pline[i], 0)) << i;
}

TEST(GeClipPolylineToRect, ClosedPolylineInsideRunsBackToItsFirstVertex)
{
    const std::vector<CGePoint> pline{{1, 1}, {9, 1}, {9, 9}};
    EXPECT_EQ(geClipPolylineToRect(box, pline, true), kGeClipWhollyInside);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    // Three vertices give four points: the closing segment ends the run with a second copy of the
    // first vertex.
    ASSERT_EQ(runs[0].size(), 4u);
    EXPECT_TRUE(PointNear(runs[0][3], {1, 1}, 0));
}

TEST(GeClipPolylineToRect, PolylineOutsideGivesNoRuns)
{
    // The path goes up on the left, with x at most -1, and then along y = 20. Its extents cover
    // the box although no segment touches it, so extents alone cannot decide this case.
    const std::vector<CGePoint> pline{{-5, -5}, {-1, 20}, {20, 20}};
    EXPECT_EQ(geClipPolylineToRect(box, pline, false), kGeClipWhollyOutside);
    EXPECT_TRUE(Runs().empty());
}

TEST(GeClipPolylineToRect, ZigzagAcrossTheTopGivesOneRunPerVisit)
{
    // In, out above, back in, out again, and a last stretch that crosses the box.
    const std::vector<CGePoint> pline{{1, 5}, {2, 15}, {3, 5}, {4, 5}, {5, 15}, {6, 15}, {7, -5}};
    // On the way up from (1, 5) to (2, 15) the top is met at x = 1.5, and on the way down at x =
    // 2.5. The stretch along y = 15 adds nothing.
    EXPECT_EQ(geClipPolylineToRect(box, pline, false), kGeClipPartlyInside);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(PointNear(runs[0][0], {1, 5}, 0));
    EXPECT_TRUE(PointNear(runs[0].back(), {1.5, 10}, 1e-12));
    // The entry point, the vertices (3, 5) and (4, 5), and the exit point.
    ASSERT_EQ(runs[1].size(), 4u);
    EXPECT_TRUE(PointNear(runs[1][0], {2.5, 10}, 1e-12));
    EXPECT_TRUE(PointNear(runs[1][3], {4.5, 10}, 1e-12));
    // The last segment drops 20 while x grows by 1, so it meets y = 10 at x = 6.25 and y = 0 at x
    // = 6.75. Both points are cuts, with no vertex between them.
    ASSERT_EQ(runs[2].size(), 2u);
    EXPECT_TRUE(PointNear(runs[2][0], {6.25, 10}, 1e-12));
    EXPECT_TRUE(PointNear(runs[2][1], {6.75, 0}, 1e-12));
    ExpectRunsOnPolylineInside(pline, false, box);
}

TEST(GeClipPolylineToRect, ClosedShapeStartingInsideGivesOneRunThroughItsFirstVertex)
{
    // A square over the box's left edge, starting inside.
    const std::vector<CGePoint> pline{{2, 2}, {2, 8}, {-4, 8}, {-4, 2}};
    // The walk starts in the middle of the visible piece: it leaves at (0, 8) and comes back at
    // (0, 2) to end at (2, 2). The two stretches must be joined into one run that starts at the
    // re-entry and holds (2, 2) once.
    EXPECT_EQ(geClipPolylineToRect(box, pline, true), kGeClipPartlyInside);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<CGePoint> expected{{0, 2}, {2, 2}, {2, 8}, {0, 8}};
    ASSERT_EQ(runs[0].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(PointNear(runs[0][i], expected[i], 1e-12)) << i;
    ExpectRunsOnPolylineInside(pline, true, box);
}

TEST(GeClipPolylineToRect, ClosedShapeStartingOutsideNeedsNoJoin)
{
    // The same square listed from an outside vertex. The visible piece is met in one stretch, and
    // the result must equal that of the joined case.
    const std::vector<CGePoint> pline{{-4, 2}, {2, 2}, {2, 8}, {-4, 8}};
    EXPECT_EQ(geClipPolylineToRect(box, pline, true), kGeClipPartlyInside);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<CGePoint> expected{{0, 2}, {2, 2}, {2, 8}, {0, 8}};
    ASSERT_EQ(runs[0].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(PointNear(runs[0][i], expected[i], 1e-12)) << i;
}

// A closed shape in a 100 x 100 box: from its first vertex a stretch of `first` vertices runs
// inside, leaves through the top, comes back through the right edge and runs `second` vertices
// inside back towards the first vertex.
std::vector<CGePoint> LeavingAndReturning(int first, int second)
{
    std::vector<CGePoint> p;
    // Spreads x evenly from 1 to 99. The division needs at least two vertices in the stretch, and
    // the same holds for the second one.
    for (int i = 0; i < first; ++i)
        p.push_back({1 + 98.0 * i / (first - 1), 50});
    // From (99, 50) to (50, 150) the top is crossed halfway, at (74.5, 100). The way back along y
    // = 20 enters at (100, 20).
    p.push_back({50, 150});
    p.push_back({150, 150});
    p.push_back({150, 20});
    for (int i = 0; i < second; ++i)
        p.push_back({99 - 98.0 * i / (second - 1), 20});
    return p;
}

TEST(GeClipPolylineToRect, FirstRunTooLongToMoveStaysAsItsOwnRun)
{
    const CGeRect big{0, 0, 100, 100};
    // Five vertices are few enough for the first run to be joined to the last one; 7000 are too
    // many.
    for (const int n : {5, 7000}) {
        const std::vector<CGePoint> pline = LeavingAndReturning(n, n);
        bool cut = true;
        EXPECT_EQ(geClipPolylineToRect(big, pline, true, &cut), kGeClipPartlyInside) << n;
        EXPECT_FALSE(cut) << n;
        const auto runs = Runs();
        size_t points = 0;
        for (const auto& run : runs)
            points += run.size();
        const CGePoint leaving{74.5, 100};
        if (n == 5) {
            // Short: one run from the return through the first vertex to where it leaves.
            ASSERT_EQ(runs.size(), 1u);
            // The 2n inside vertices plus the two border points, 12 for n = 5.
            EXPECT_EQ(points, static_cast<size_t>(2 * n + 2));
            EXPECT_TRUE(PointNear(runs[0].front(), {100, 20}, 1e-12));
            EXPECT_TRUE(PointNear(runs[0].back(), leaving, 1e-12));
        } else {
            // Long: two runs that meet at the first vertex, which both carry.
            ASSERT_EQ(runs.size(), 2u);
            // One more than in the joined form, because the first vertex appears in both runs.
            EXPECT_EQ(points, static_cast<size_t>(2 * n + 3));
            EXPECT_TRUE(PointNear(runs[0].front(), pline[0], 0));
            EXPECT_TRUE(PointNear(runs[0].back(), leaving, 1e-12));
            EXPECT_TRUE(PointNear(runs[1].front(), {100, 20}, 1e-12));
            EXPECT_TRUE(PointNear(runs[1].back(), pline[0], 0));
        }
        // For 7000 the check would compare about 14000 points with as many segments, nearly 200
        // million distances, so only the short case runs it.
        if (n == 5)
            ExpectRunsOnPolylineInside(pline, true, big);
    }
}

// Vertices on a zigzag inside the box, one entry per segment.
std::vector<CGePoint> InsideZigzag(int n)
{
    std::vector<CGePoint> p;
    // x climbs from 1 and stays below 9 while y alternates between 8 and 2. No vertex repeats, so
    // the end of a run tells how far the clip got.
    for (int i = 0; i < n; ++i)
        p.push_back({1 + 8.0 * i / n, i % 2 ? 2.0 : 8.0});
    return p;
}

TEST(GeClipPolylineToRect, LongPolylineIsCutAtTheBoundAndSaysSo)
{
    // The limit is the same number of segments in both forms. Open, kGeClipBound + 2 vertices make
    // kGeClipBound + 1 segments and fit; closed, kGeClipBound + 1 vertices make as many segments
    // and fit. One more vertex in either form is cut.
    const struct {
        int vertices;
        bool closed;
        bool cut;
    } cases[] = {
        {kGeClipBound + 1, false, false}, // the last segment takes the count past the bound
        {kGeClipBound + 2, false, false},
        {kGeClipBound + 3, false, true},
        {kGeClipBound + 1, true, false},
        {kGeClipBound + 2, true, true}, // the closing segment is left out
        {30000, false, true},
    };
    for (const auto& c : cases) {
        const std::vector<CGePoint> pline = InsideZigzag(c.vertices);
        // Starts as the opposite of the expected value, so the call has to write it.
        bool cut = !c.cut;
        // The code still says wholly inside when the result is cut, so a caller learns of missing
        // points only from the flag.
        EXPECT_EQ(geClipPolylineToRect(box, pline, c.closed, &cut), kGeClipWhollyInside) << c.vertices;
        EXPECT_EQ(cut, c.cut) << c.vertices;
        EXPECT_EQ(geState().clipBuffer.cut, c.cut) << c.vertices;
        EXPECT_LE(geState().clipBuffer.count, kGeClipCapacity);
        const auto runs = Runs();
        ASSERT_EQ(runs.size(), 1u);
        const CGePoint last = c.closed ? pline.front() : pline.back();
        // The end point must match exactly when nothing was cut, and must differ when something
        // was.
        EXPECT_EQ(PointNear(runs[0].back(), last, 0) == ::testing::AssertionSuccess(), !c.cut)
            << c.vertices << ": a complete result ends at the polyline's end, a cut one does not";
    }
}

TEST(GeClipPolylineToRect, CutFlagIsClearedByTheNextClip)
{
    const std::vector<CGePoint> longOne = InsideZigzag(20000);
    bool cut = false;
    // Leaves the flag set in the shared state, so the short clip that follows has something to
    // clear.
    geClipPolylineToRect(box, longOne, false, &cut);
    EXPECT_TRUE(cut);
    const std::vector<CGePoint> shortOne{{1, 1}, {2, 2}};
    geClipPolylineToRect(box, shortOne, false, &cut);
    EXPECT_FALSE(cut);
    EXPECT_FALSE(geState().clipBuffer.cut);
}

TEST(GeClipNextRun, RestartBeginsAgainAtTheFirstRun)
{
    // Gives two runs of two points: from (5, 5) up to the top, and from the top down to (6, 5).
    const std::vector<CGePoint> pline{{5, 5}, {5, 15}, {6, 15}, {6, 5}};
    ASSERT_EQ(geClipPolylineToRect(box, pline, false), kGeClipPartlyInside);
    int n = -1;
    const CGeClipEntry* first = geClipNextRun(n, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(n, 2);
    EXPECT_NE(geClipNextRun(n, false), nullptr);
    EXPECT_EQ(geClipNextRun(n, false), nullptr);
    EXPECT_EQ(n, 0);
    // Asking again after the end keeps returning null; only a restart begins anew.
    EXPECT_EQ(geClipNextRun(n, false), nullptr);
    // The same address comes back because the runs are read in place from the clip buffer and no
    // clip ran in between.
    EXPECT_EQ(geClipNextRun(n, true), first);
    EXPECT_EQ(n, 2);
}

} // namespace
