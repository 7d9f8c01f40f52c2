// Position of a point against a segment, and the meeting of segments and lines with their
// modes and tolerances.
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/tests/ge_test_support.h"

namespace {

// A row for geClassifyPoint: expected holds one of the kGePos codes, and the side codes depend on
// the direction from segment.start to segment.end, so swapping the ends changes what a row means.
struct ClassifyCase {
    CGeLine segment;
    CGePoint p;
    int expected;
};

TEST(GeClassifyPoint, PositionCodesAgainstADirectedSegment)
{
    const CGeLine s{{0, 0}, {10, 0}};
    // The side comes from the cross product of the segment's direction with the vector from its
    // start to the point. For (3,3) to (1,1) and the point (0,2), that is (-2)(-1) - (-2)(-3) =
    // -4, negative, so right. The product isn't divided by the length, which is why the same
    // offset can be on a short segment and off a long one.
    const ClassifyCase cases[] = {
        {s, {5, 1}, kGePosLeft},
        {s, {5, -1}, kGePosRight},
        {s, {-1, 0}, kGePosBehind},
        {s, {0, 0}, kGePosAtStart},
        {s, {10, 0}, kGePosAtEnd},
        {s, {11, 0}, kGePosBeyond},
        {s, {5, 0}, kGePosBetween},
        {s, {1e-7, 1e-7 / 1e3}, kGePosAtStart},    // within the point tolerance of the start
        {s, {-1e-7, 0}, kGePosBehind},             // the behind test comes before coincidence
        {s, {1.1e-7, 0}, kGePosBetween},           // just outside the tolerance
        {s, {10 + 5e-8, 0}, kGePosAtEnd},
        {s, {5, 5e-9}, kGePosBetween},             // cross 5e-8: on the line
        {s, {5, 2e-8}, kGePosLeft},                // cross 2e-7: off the line of a long segment
        {{{0, 0}, {1, 0}}, {0.5, 2e-8}, kGePosBetween}, // the same offset on a short one is on it
        {{{0, 0}, {0, 4}}, {0, -2}, kGePosBehind},
        {{{3, 3}, {1, 1}}, {0, 0}, kGePosBeyond},  // travelling down-left
        {{{3, 3}, {1, 1}}, {2, 2}, kGePosBetween},
        {{{3, 3}, {1, 1}}, {0, 2}, kGePosRight},
    };
    for (const ClassifyCase& c : cases)
        EXPECT_EQ(geClassifyPoint(c.segment, c.p), c.expected) << c.p;
}

// Each coordinate is compared on its own: (1e-7, 1e-7) coincides with the origin although its
// distance is about 1.41e-7.
TEST(GeClassifyPoint, PointToleranceIsASquareBoxWithInclusiveBounds)
{
    // Has to stand before gePointTol is overwritten below: the value lives in geState(), outside
    // this test, and the other cases here rely on a tolerance of 1e-7.
    PointTolGuard guard;
    EXPECT_TRUE(geCoincide({1e-7, 1e-7}, {0, 0}));
    EXPECT_TRUE(geCoincide({-1e-7, 1e-7}, {0, 0}));
    EXPECT_FALSE(geCoincide({1.1e-7, 0}, {0, 0}));
    const CGeLine s{{0, 0}, {0, 10}};
    EXPECT_EQ(geClassifyPoint(s, {1e-8, 1e-7}), kGePosAtStart); // cross 1e-7 is on the line
    // With 0.5 the points at 9.5 and 0.5 lie exactly on the edge of the box, and these values have
    // exact binary forms, so the inclusive bound is tested without rounding.
    geState().gePointTol = 0.5;
    EXPECT_EQ(geClassifyPoint(s, {0, 9.5}), kGePosAtEnd);
    EXPECT_EQ(geClassifyPoint(s, {0, 0.5}), kGePosAtStart);
    EXPECT_EQ(geClassifyPoint(s, {0, 0.6}), kGePosBetween);
}

// Unlike geClassifyPoint, no tolerance applies to the side: an offset of 1e-12 over a length of 10
// gives a cross product of 1e-11 and still counts as left. Only a product of exactly zero leads on
// to the codes for the position along the segment. The point is the first argument here, not the
// last.
TEST(GeSideOfSegment, ExactCrossProductDecidesTheSide)
{
    EXPECT_EQ(geSideOfSegment({5, 1e-12}, {0, 0}, {10, 0}), kGePosLeft);
    EXPECT_EQ(geSideOfSegment({5, -1e-12}, {0, 0}, {10, 0}), kGePosRight);
    EXPECT_EQ(geSideOfSegment({5, 0}, {0, 0}, {10, 0}), kGePosBetween);
    EXPECT_EQ(geSideOfSegment({12, 0}, {0, 0}, {10, 0}), kGePosBeyond);
    EXPECT_EQ(geSideOfSegment({0, 0}, {0, 0}, {10, 0}), kGePosAtStart);
}

TEST(GeLineParam, ParameterAlongTheFirstLineOrParallelOrCollinear)
{
    double t = -1;
    EXPECT_EQ(geLineParam({{0, 0}, {2, 0}}, {{1, -1}, {1, 1}}, t), kGeLinesMeet);
    EXPECT_DOUBLE_EQ(t, 0.5);
    // The parameter is in lengths of the first line and isn't clamped: x = 5 on a line from 0 to 2
    // gives 5 / 2 = 2.5.
    EXPECT_EQ(geLineParam({{0, 0}, {2, 0}}, {{5, -1}, {5, 1}}, t), kGeLinesMeet);
    EXPECT_DOUBLE_EQ(t, 2.5) << "the lines are infinite";
    // Parallel and collinear differ by whether the second line lies on the first. The next pair is
    // collinear although a gap from 2 to 3 separates the two segments.
    EXPECT_EQ(geLineParam({{0, 0}, {2, 0}}, {{0, 1}, {1, 1}}, t), kGeLinesParallel);
    EXPECT_EQ(geLineParam({{0, 0}, {2, 0}}, {{3, 0}, {4, 0}}, t), kGeLinesCollinear);
    // The parallel test takes the raw cross product: b tilts by 5e-8 over a unit.
    EXPECT_EQ(geLineParam({{0, 0}, {1, 0}}, {{0, 1}, {1, 1 + 5e-8}}, t), kGeLinesParallel);
}

// Here point is compared in every row, whatever the code. The value (9, 9) stands for an output
// that must be left untouched, while a meeting outside the ranges still reports where the infinite
// lines cross.
struct SegmentsCase {
    const char* what;
    CGeLine a, b;
    int expected;
    CGePoint point;
};

TEST(GeIntersectSegments, ResultCodesWithRangesAndSharedEnds)
{
    // The end of b is a special case among collinear pairs: a segment that starts there and
    // continues onward meets b at that point, and one that folds back is collinear but still
    // writes the point. Starting from b's start gets no such treatment and leaves the output
    // alone.
    const SegmentsCase cases[] = {
        {"crossing", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, kGeMeetInside, {1, 1}},
        {"parallel apart", {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, kGeMeetParallel, {0, 0}},
        {"collinear overlap", {{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, kGeMeetCollinear, {9, 9}},
        {"collinear continuing from b's end", {{1, 0}, {2, 0}}, {{0, 0}, {1, 0}}, kGeMeetInside, {1, 0}},
        {"collinear folding back at b's end", {{1, 0}, {0.5, 0}}, {{0, 0}, {1, 0}}, kGeMeetCollinear, {1, 0}},
        {"ends meeting at b's end", {{0, 1}, {1, 0}}, {{0, 0}, {1, 0}}, kGeMeetInside, {1, 0}},
        {"a's start at b's end, turning", {{1, 0}, {1, 5}}, {{0, 0}, {1, 0}}, kGeMeetInside, {1, 0}},
        {"starts meeting", {{0, 0}, {1, 1}}, {{0, 0}, {1, -1}}, kGeMeetInside, {0, 0}},
        {"collinear from b's start", {{0, 0}, {-1, 0}}, {{0, 0}, {1, 0}}, kGeMeetCollinear, {9, 9}},
        {"beyond b", {{0, 0}, {0, 2}}, {{1, 1}, {2, 1}}, kGeMeetOutside, {0, 1}},
        {"beyond a", {{0, 0}, {1, 0}}, {{2, -1}, {2, 1}}, kGeMeetOutside, {2, 0}},
        {"touching b's start", {{-1, 0}, {1, 0}}, {{0, 0}, {0, 1}}, kGeMeetInside, {0, 0}},
    };
    for (const SegmentsCase& c : cases) {
        // Preset to a value that no crossing in the table produces, so a row expecting (9, 9)
        // proves that nothing was written.
        CGePoint out{9, 9};
        EXPECT_EQ(geIntersectSegments(c.a, c.b, 0, 1, 0, 1, out), c.expected) << c.what;
        EXPECT_TRUE(PointNear(out, c.point, 1e-12)) << c.what;
    }
}

// The first pair of bounds belongs to b and the second to a, the reverse of the order of the
// segments. Swapping them would go unnoticed in calls that pass 0, 1 for both.
TEST(GeIntersectSegments, RangesWidenOrNarrowEachSegment)
{
    const CGeLine a{{0, 0}, {0, 2}};
    const CGeLine b{{1, 1}, {2, 1}}; // meets a's line at t = -1 on b, s = 0.5 on a
    CGePoint out;
    EXPECT_EQ(geIntersectSegments(a, b, 0, 1, 0, 1, out), kGeMeetOutside);
    EXPECT_EQ(geIntersectSegments(a, b, -1, 1, 0, 1, out), kGeMeetInside) << "bounds are inclusive";
    EXPECT_EQ(geIntersectSegments(a, b, -1, 1, 0, 0.5, out), kGeMeetInside);
    EXPECT_EQ(geIntersectSegments(a, b, -1, 1, 0.6, 1, out), kGeMeetOutside);
    // The last call returned kGeMeetOutside, yet the crossing is still in the output.
    EXPECT_TRUE(PointNear(out, {0, 1}, 1e-15));
}

TEST(GeIntersectSegments, SharedEndIsFoundWithinThePointTolerance)
{
    CGePoint out;
    EXPECT_EQ(geIntersectSegments({{1 + 5e-8, 0}, {2, 0}}, {{0, 0}, {1, 0}}, 0, 1, 0, 1, out), kGeMeetInside);
    // A tolerance of zero tells b's end, x = 1, from a's start, x = 1 + 5e-8.
    EXPECT_TRUE(PointNear(out, {1, 0}, 0)) << "the point is b's end";
    EXPECT_EQ(geIntersectSegments({{1 + 5e-7, 0}, {2, 0}}, {{0, 0}, {1, 0}}, 0, 1, 0, 1, out), kGeMeetCollinear);
}

// Unlike in SegmentsCase, point is compared only when meets is true, so the empty points in the
// other rows carry no expectation.
struct LinesCase {
    const char* what;
    CGeLine a, b;
    int mode;
    bool meets;
    CGePoint point;
};

TEST(GeIntersectLines, ModesDecideWhichLinesAreInfinite)
{
    const CGeLine a{{0, 0}, {1, 0}};
    // The crossing has parameter 1.000005 on a, which a finite segment still accepts; the 1.0001
    // of the next line is refused. The slack therefore ends somewhere between these two.
    const CGeLine justPast{{1.000005, -1}, {1.000005, 1}};
    const CGeLine past{{1.0001, -1}, {1.0001, 1}};
    // Crosses a's line at (0.5, 0), which is parameter -1 on this segment, so only making b
    // infinite can bring the two together.
    const CGeLine above{{0.5, 1}, {0.5, 2}};
    const LinesCase cases[] = {
        {"inside the widened range", a, justPast, 0, true, {1.000005, 0}},
        {"past a, both segments", a, past, 0, false, {}},
        {"past a, b infinite", a, past, kGeLineBInfinite, false, {}},
        {"past a, a infinite", a, past, kGeLineAInfinite, true, {1.0001, 0}},
        {"past a, both infinite", a, past, kGeLineAInfinite | kGeLineBInfinite, true, {1.0001, 0}},
        {"beyond b, both segments", a, above, 0, false, {}},
        {"beyond b, b infinite", a, above, kGeLineBInfinite, true, {0.5, 0}},
        {"beyond b, a infinite", a, above, kGeLineAInfinite, false, {}},
        {"beyond b, both infinite", a, above, kGeLineAInfinite | kGeLineBInfinite, true, {0.5, 0}},
        {"crossing", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, 0, true, {1, 1}},
    };
    for (const LinesCase& c : cases) {
        CGePoint out{9, 9};
        EXPECT_EQ(geIntersectLines(c.a, c.b, c.mode, out), c.meets) << c.what;
        if (c.meets) {
            EXPECT_TRUE(PointNear(out, c.point, 1e-12)) << c.what;
        }
    }
}

// Sharing an end needs exact equality here: a gap of 5e-8 gives no meeting, whereas
// geIntersectSegments accepts the same gap at b's end. Segments that share both ends are the same
// segment and have no single meeting point, in either direction.
TEST(GeIntersectLines, ParallelLinesMeetOnlyAtAnExactlySharedEnd)
{
    const CGeLine a{{0, 0}, {1, 0}};
    const LinesCase cases[] = {
        {"continuing", a, {{1, 0}, {2, 0}}, 3, true, {1, 0}},
        {"continuing backwards", a, {{-1, 0}, {0, 0}}, 0, true, {0, 0}},
        {"same start, opposite ways", a, {{0, 0}, {-1, 0}}, 0, true, {0, 0}},
        {"same segment", a, a, 3, false, {}},
        {"same segment reversed", a, {{1, 0}, {0, 0}}, 0, false, {}},
        {"same segment within the tolerance", a, {{5e-8, 0}, {1, -5e-8}}, 0, false, {}},
        {"end only near, not equal", a, {{1 + 5e-8, 0}, {2, 0}}, 0, false, {}},
        {"overlapping", {{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, 0, false, {}},
        {"parallel apart", a, {{0, 1}, {1, 1}}, 3, false, {}},
        {"tilted within the parallel tolerance", a, {{0, 1}, {1, 1 + 5e-8}}, 3, false, {}},
    };
    for (const LinesCase& c : cases) {
        CGePoint out{9, 9};
        EXPECT_EQ(geIntersectLines(c.a, c.b, c.mode, out), c.meets) << c.what;
        if (c.meets) {
            EXPECT_TRUE(PointNear(out, c.point, 0)) << c.what;
        }
    }
}

TEST(GeIntersectLines, WithoutPointToleranceOnlyExactlyEqualSegmentsAreTheSame)
{
    PointTolGuard guard;
    // Under a tolerance of 1e-7, the starts 0 and 5e-8 would coincide and the pair below would
    // pass for one segment. At zero they differ, so the exactly shared end (1, 0) is reported
    // instead.
    geState().gePointTol = 0.0;
    const CGeLine a{{0, 0}, {1, 0}};
    CGePoint out;
    EXPECT_FALSE(geIntersectLines(a, a, 0, out));
    // ASSERT rather than EXPECT, since the output is read next and means something only after a
    // meeting.
    ASSERT_TRUE(geIntersectLines(a, {{5e-8, 0}, {1, 0}}, 0, out));
    EXPECT_TRUE(PointNear(out, {1, 0}, 0));
}

TEST(GeIntersectLines, MeetingPointLiesOnBothLines)
{
    // No expected points are listed, because the loop checks the property itself. The last pair
    // sits near (1000, 1000) to exercise larger coordinates.
    const CGeLine pairs[][2] = {
        {{{0, 0}, {3, 1}}, {{1, 4}, {2, -3}}},
        {{{-5, 2}, {7, 2.5}}, {{0, -10}, {0.3, 12}}},
        {{{1e3, 1e3}, {1e3 + 1, 1e3 + 2}}, {{1e3, 1e3 + 1}, {1e3 + 2, 1e3}}},
    };
    for (const auto& pair : pairs) {
        CGePoint out;
        ASSERT_TRUE(geIntersectLines(pair[0], pair[1], kGeLineAInfinite | kGeLineBInfinite, out));
        for (const CGeLine& l : pair) {
            const CGePoint d = l.end - l.start;
            const CGePoint w = out - l.start;
            // Dividing the cross product by the length gives the distance from the line, so one
            // bound suits segments of different lengths. For the first pair the meeting point is
            // (1.5, 0.5), and on the line along (3, 1) the product is 3 * 0.5 - 1 * 1.5 = 0.
            EXPECT_NEAR((d.x * w.y - d.y * w.x) / std::hypot(d.x, d.y), 0.0, 1e-9);
        }
    }
}

} // namespace
