// Bezier pieces, B-spline segments, the natural spline, the quadratic outline spline and the fit
// buffer's capacity.
#include "engine/geometry/ge_fit.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/tests/ge_polyline_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Curve points are produced by three kinds of call: into a caller's array at a running index, into
// a CGePolyline, and into the fit buffer that geState() shares with the whole program. The tests
// compare these points with values worked by hand from the curve formulas, or one form with
// another. Arrays start out filled with kSentinel, so a slot that still holds it was not written.
// A call that doesn't fit must return false and leave both the points and the caller's index as
// they were. Whether a curve's start and end are written differs from one function to another, and
// the expected counts depend on it.
const CGePoint kSentinel{-999.0, -999.0};

std::vector<CGePoint> Filled(size_t n)
{
    return std::vector<CGePoint>(n, kSentinel);
}

// Clears the fit buffer's cut flag before and after a test.
class FitBufferTest : public ::testing::Test {
protected:
    // The flag lives in global state and stays set after a refusal, so without this an earlier
    // test could fail a later check that nothing was cut.
    void SetUp() override { geState().geFitBuffer.cut = false; }
    void TearDown() override { geState().geFitBuffer.cut = false; }
};

double FitDistance(const CGePoint& a, const CGePoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

TEST(GeBezier, QuadPointsWriteTheStartAndTheInnerPoints)
{
    std::vector<CGePoint> out = Filled(8);
    int index = 0;
    // Two steps write t = 0 and t = 1/2. The second is (P0 + 2 P1 + P2) / 4 = ((0 + 2 + 2) / 4, (0
    // + 2 + 0) / 4) = (1, 0.5), and the index grows by the number of steps.
    ASSERT_TRUE(geQuadBezierPoints({0, 0}, {1, 1}, {2, 0}, 2, out, index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(PointNear(out[0], {0, 0}));
    EXPECT_TRUE(PointNear(out[1], {1, 0.5}));
    EXPECT_TRUE(PointNear(out[2], kSentinel)); // the end is left to the next piece

    // A single step has no inner point, so just the start is written, into slot 2 which the first
    // piece left for it.
    ASSERT_TRUE(geQuadBezierPoints({5, 5}, {6, 6}, {7, 5}, 1, out, index));
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(PointNear(out[2], {5, 5}));
}

TEST(GeBezier, QuadPointsRefuseAPieceThatReachesTheCapacity)
{
    std::vector<CGePoint> out = Filled(6);
    int index = 2;
    // Slots 2 to 5 could hold the four points, yet the piece is refused: index plus steps has to
    // stay below the size, which keeps a slot for the end point that this function leaves
    // unwritten.
    EXPECT_FALSE(geQuadBezierPoints({0, 0}, {1, 1}, {2, 0}, 4, out, index)); // 2 + 4 = capacity
    EXPECT_EQ(index, 2);
    index = -1;
    EXPECT_FALSE(geQuadBezierPoints({0, 0}, {1, 1}, {2, 0}, 2, out, index));
    // Here index plus steps is 6 - 3 = 3, which looks as if it fits, so checking the sum alone
    // would not catch this call.
    index = 6;
    EXPECT_FALSE(geQuadBezierPoints({0, 0}, {1, 1}, {2, 0}, -3, out, index));
    for (const CGePoint& p : out)
        EXPECT_TRUE(PointNear(p, kSentinel));
}

TEST(GeBezier, AddQuadBezierDoesNotRepeatAStartThatIsTheLastVertex)
{
    const MergeGuard merge(false);
    CGePolyline pline;
    pline.AddPoint(0, 0, 0.0);
    pline.AddQuadBezier({0, 0}, {1, 1}, {2, 0}, 4);
    EXPECT_TRUE(PointsNear(pline, {{0, 0}, {0.5, 0.375}, {1, 0.5}, {1.5, 0.375}}));
    // The first piece stopped at (1.5, 0.375) without its end (2, 0). This one therefore adds its
    // own start and one inner point, 4 + 2 = 6.
    pline.AddQuadBezier({2, 0}, {3, 1}, {4, 0}, 2); // the last vertex is not this start
    EXPECT_EQ(pline.Count(), 6);
}

TEST(GeBezier, RationalCubicWithZeroWeightsIsTheOrdinaryCubic)
{
    const CGePoint p0{0, 0};
    const CGePoint p1{1, 3};
    const CGePoint p2{4, 3};
    const CGePoint p3{5, 0};
    CGePolyline rational;
    rational.AddRationalCubicBezier(p0, p1, p2, p3, 8, 0, 0, 0, 0);
    CGePolyline plain;
    plain.AddPoint(0, 0, 0.0);
    // This form adds neither the start nor the end, so the start is put in by hand to match the
    // rational form, which writes it itself.
    plain.AddCubicBezierInner(p0, p1, p2, p3, 8);
    EXPECT_TRUE(PointsNear(rational, PointsOf(plain), 1e-12));
    // Point 4 of 8 steps is t = 1/2: x = (0 + 3 + 12 + 5) / 8 = 2.5 and y = (0 + 9 + 9 + 0) / 8 =
    // 2.25.
    EXPECT_TRUE(PointNear(PointsOf(plain)[4], {2.5, 2.25})); // (P0 + 3 P1 + 3 P2 + P3) / 8

    // A heavier inner pair pulls the middle of the curve towards the control points.
    CGePolyline heavy;
    // At t = 1/2 the height becomes (12 * 3 + 12 * 3) / (1 + 12 + 12 + 1) = 72 / 26, about 2.77,
    // against 2.25 for equal weights.
    heavy.AddRationalCubicBezier(p0, p1, p2, p3, 8, 1, 4, 4, 1);
    EXPECT_EQ(heavy.Count(), 8);
    EXPECT_GT(PointsOf(heavy)[4].y, 2.25);

    // Weights of mixed sign cancel half way; that parameter gives no point rather than one at
    // infinity.
    CGePolyline cancelled;
    // With two steps the one inner parameter is t = 1/2, where the weights sum to (1 - 3 + 3 - 1)
    // / 8 = 0. Dividing by that must be avoided, so just the start remains.
    cancelled.AddRationalCubicBezier(p0, p1, p2, p3, 2, 1, -1, 1, -1);
    EXPECT_TRUE(PointsNear(cancelled, {p0}));
}

TEST_F(FitBufferTest, FitBufferFormsRefuseWholePiecesThatPassTheCapacity)
{
    int count = kGeFitBufferPoints - 4;
    ASSERT_TRUE(geQuadBezierToFitBuffer({0, 0}, {1, 1}, {2, 0}, 4, count));
    // The buffer form writes inner points alone: four steps give t = 1/4, 1/2 and 3/4 in three
    // slots, so the count grows by 3 and t = 1/2 lands one slot after the first.
    EXPECT_EQ(count, kGeFitBufferPoints - 1);
    EXPECT_TRUE(PointNear(geState().geFitBuffer.points[kGeFitBufferPoints - 3], {1, 0.5}));
    EXPECT_FALSE(geState().geFitBuffer.cut);

    count = kGeFitBufferPoints - 4;
    // The successful call above wrote this slot, so it is marked again before checking that the
    // refused call leaves it alone.
    geState().geFitBuffer.points[kGeFitBufferPoints - 4] = kSentinel;
    // Five steps make four inner points, which would fill the last four slots and leave none for
    // the end of the piece. That is already too many.
    EXPECT_FALSE(geQuadBezierToFitBuffer({0, 0}, {1, 1}, {2, 0}, 5, count));
    EXPECT_EQ(count, kGeFitBufferPoints - 4);
    EXPECT_TRUE(PointNear(geState().geFitBuffer.points[kGeFitBufferPoints - 4], kSentinel));
    EXPECT_TRUE(geState().geFitBuffer.cut); // the builder learns that its curve came out short

    geState().geFitBuffer.cut = false;
    count = 10;
    ASSERT_TRUE(geCubicBezierToFitBuffer({0, 0}, {1, 3}, {4, 3}, {5, 0}, 2, count));
    EXPECT_EQ(count, 11);
    EXPECT_TRUE(PointNear(geState().geFitBuffer.points[10], {2.5, 2.25}));
    count = kGeFitBufferPoints;
    EXPECT_FALSE(geCubicBezierToFitBuffer({0, 0}, {1, 3}, {4, 3}, {5, 0}, 2, count));
    count = -1;
    EXPECT_FALSE(geCubicBezierToFitBuffer({0, 0}, {1, 3}, {4, 3}, {5, 0}, 2, count));
}

TEST(GeBSpline, SegmentStartsAtTheWeightedMeanNotAtTheControlPoint)
{
    const std::array<CGePoint, 5> controls{{{0, 0}, {1, 2}, {3, 2}, {4, 0}, {6, 1}}};
    std::vector<CGePoint> out = Filled(10);
    int count = 0;
    ASSERT_TRUE(geBSplineSegmentPoints(controls[0], controls[1], controls[2], controls[3], 4, out, 1, count));
    // The four points are t = 0, 1/4, 1/2 and 3/4 in slots 1 to 4. The count is the next free slot
    // rather than the number of points written, and the segment's end is left to the next segment.
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(PointNear(out[0], kSentinel));
    EXPECT_TRUE(PointNear(out[1], {7.0 / 6.0, 10.0 / 6.0}, 1e-12)); // (P0 + 4 P1 + P2) / 6
    // Half way: (P0 + 23 P1 + 23 P2 + P3) / 48.
    EXPECT_TRUE(PointNear(out[3], {(0 + 23 + 69 + 4) / 48.0, (0 + 46 + 46 + 0) / 48.0}, 1e-12));
    // The next segment starts where this one ends, at (P1 + 4 P2 + P3) / 6.
    ASSERT_TRUE(geBSplineSegmentPoints(controls[1], controls[2], controls[3], controls[4], 4, out, count, count));
    EXPECT_EQ(count, 9);
    EXPECT_TRUE(PointNear(out[5], {17.0 / 6.0, 10.0 / 6.0}, 1e-12));

    CGePolyline pline;
    // The polyline form returns how many points it added, not a position, and no steps add
    // nothing.
    EXPECT_EQ(pline.AddBSplineSegment(controls[0], controls[1], controls[2], controls[3], 4), 4);
    EXPECT_TRUE(PointsNear(pline, {out[1], out[2], out[3], out[4]}, 1e-12));
    EXPECT_EQ(pline.AddBSplineSegment(controls[0], controls[1], controls[2], controls[3], 0), 0);
}

TEST(GeBSpline, SegmentThatDoesNotFitWritesNothing)
{
    std::vector<CGePoint> out = Filled(5);
    // No call here could produce 77, so finding it afterwards shows that a refusal leaves the
    // count unset.
    int count = 77;
    // Start 2 plus 4 points needs 6 slots and there are 5. Unlike the quadratic array form, this
    // one may fill the array completely, as the call with start 1 shows.
    EXPECT_FALSE(geBSplineSegmentPoints({0, 0}, {1, 2}, {3, 2}, {4, 0}, 4, out, 2, count));
    EXPECT_FALSE(geBSplineSegmentPoints({0, 0}, {1, 2}, {3, 2}, {4, 0}, 4, out, -1, count));
    EXPECT_EQ(count, 77);
    for (const CGePoint& p : out)
        EXPECT_TRUE(PointNear(p, kSentinel));
    EXPECT_TRUE(geBSplineSegmentPoints({0, 0}, {1, 2}, {3, 2}, {4, 0}, 4, out, 1, count)); // exactly fills
    EXPECT_EQ(count, 5);
}

TEST(GeNaturalSpline, PassesThroughEveryVertexWithStepsPointsASpan)
{
    const auto source = MakePline({{0, 0}, {3, 4}, {7, 1}, {9, 6}, {14, 5}});
    CGePolyline spline;
    ASSERT_TRUE(geNaturalSplinePline(spline, *source, 8));
    const std::vector<CGePoint> points = PointsOf(spline);
    // Four spans of 8 steps, plus the last vertex, give 33 points. Vertex i therefore sits at
    // point i * 8.
    ASSERT_EQ(points.size(), 4u * 8u + 1u);
    const std::vector<CGePoint> vertices = PointsOf(*source);
    for (size_t i = 0; i < vertices.size(); ++i)
        EXPECT_TRUE(PointNear(points[i * 8], vertices[i], 1e-9)) << "vertex " << i;
}

TEST(GeNaturalSpline, IsSmoothThroughItsInnerVertices)
{
    const auto source = MakePline({{0, 0}, {3, 4}, {7, 1}, {9, 6}});
    CGePolyline spline;
    ASSERT_TRUE(geNaturalSplinePline(spline, *source, 2000));
    const std::vector<CGePoint> points = PointsOf(spline);
    // With 2000 steps a span the two inner vertices are points 2000 and 4000. The chords on either
    // side are so short that their directions stand in for the tangents, and a corner would show
    // as a clear jump in angle.
    for (size_t i : {2000u, 4000u}) {
        const double before = std::atan2(points[i].y - points[i - 1].y, points[i].x - points[i - 1].x);
        const double after = std::atan2(points[i + 1].y - points[i].y, points[i + 1].x - points[i].x);
        EXPECT_NEAR(before, after, 0.01) << "at point " << i;
    }
}

TEST(GeNaturalSpline, CollinearEquallySpacedVerticesGiveTheLine)
{
    const auto source = MakePline({{0, 0}, {2, 1}, {4, 2}});
    CGePolyline spline;
    // The spline has no bend to spread here, so its parameter runs evenly: 2 spans of 4 steps give
    // 9 points, each (0.5, 0.25) further on.
    ASSERT_TRUE(geNaturalSplinePline(spline, *source, 4));
    const std::vector<CGePoint> points = PointsOf(spline);
    ASSERT_EQ(points.size(), 9u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(PointNear(points[i], {0.5 * static_cast<double>(i), 0.25 * static_cast<double>(i)}, 1e-12));
}

TEST(GeNaturalSpline, DegenerateSourcesAndSmallSteps)
{
    const MergeGuard merge(false);
    // A repeated vertex has a chord of no length; the curve stays finite.
    const auto doubled = MakePline({{0, 0}, {2, 2}, {2, 2}, {4, 0}});
    CGePolyline spline;
    ASSERT_TRUE(geNaturalSplinePline(spline, *doubled, 4));
    // Three spans of 4 steps plus the end make 13, so the span between the two equal vertices
    // still yields its points instead of being dropped.
    EXPECT_EQ(spline.Count(), 13);
    for (const CGePoint& p : PointsOf(spline))
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    // Steps of 1 or less give the vertices.
    ASSERT_TRUE(geNaturalSplinePline(spline, *doubled, 1));
    EXPECT_TRUE(PointsNear(spline, PointsOf(*doubled)));

    // Two vertices give their segment; fewer give nothing.
    const auto two = MakePline({{0, 0}, {4, 0}});
    ASSERT_TRUE(geNaturalSplinePline(spline, *two, 4));
    EXPECT_TRUE(PointsNear(spline, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    CGePolyline single;
    single.AddPoint(1, 1, 0.0);
    // A failed call also empties the target: the five points of the previous curve are gone, so a
    // caller can't count on keeping its old line.
    EXPECT_FALSE(geNaturalSplinePline(spline, single, 4));
    EXPECT_EQ(spline.Count(), 0);
}

TEST(GeNaturalSpline, TargetMayBeTheSource)
{
    const auto source = MakePline({{0, 0}, {3, 4}, {7, 1}});
    CGePolyline expected;
    ASSERT_TRUE(geNaturalSplinePline(expected, *source, 5));
    // The vertices must be read out before the target is emptied or written, otherwise the curve
    // would be built from its own output. The expected points are computed first because this call
    // replaces the source.
    ASSERT_TRUE(geNaturalSplinePline(*source, *source, 5));
    EXPECT_TRUE(PointsNear(*source, PointsOf(expected)));
}

TEST_F(FitBufferTest, NaturalSplineFitBufferFormWritesTheSamePointsOrNone)
{
    const MergeGuard merge(false);
    const auto source = MakePline({{0, 0}, {3, 4}, {7, 1}, {9, 6}});
    CGePolyline spline;
    ASSERT_TRUE(geNaturalSplinePline(spline, *source, 6));
    const std::vector<CGePoint> expected = PointsOf(spline);
    int count = 100;
    ASSERT_TRUE(geNaturalSplineToFitBuffer(*source, 6, count));
    // Three spans of 6 steps plus the end give 19 points. This form does write the last vertex,
    // unlike the Bezier pieces.
    ASSERT_EQ(count, 100 + 19);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(PointNear(geState().geFitBuffer.points[100 + i], expected[i]));

    // Eighteen free slots are one short of the 19 needed. With exactly 19 free the curve fits, and
    // the count may then equal the capacity.
    count = kGeFitBufferPoints - 18;
    EXPECT_FALSE(geNaturalSplineToFitBuffer(*source, 6, count));
    EXPECT_EQ(count, kGeFitBufferPoints - 18);
    EXPECT_TRUE(geState().geFitBuffer.cut);
    count = kGeFitBufferPoints - 19;
    EXPECT_TRUE(geNaturalSplineToFitBuffer(*source, 6, count));
    EXPECT_EQ(count, kGeFitBufferPoints);
}

TEST(GeQuadSpline, ThreeControlPointsGiveOnePiece)
{
    const std::array<CGePoint, 3> controls{{{0, 0}, {2, 2}, {4, 0}}};
    std::vector<CGePoint> out = Filled(8);
    int position = 1;
    ASSERT_TRUE(geQuadSplinePoints(controls, 4, out, position));
    // Four steps write five points, slots 1 to 5, since the last control point is included. Slot 3
    // is t = 1/2: ((0 + 4 + 4) / 4, (0 + 4 + 0) / 4) = (2, 1).
    EXPECT_EQ(position, 6);
    EXPECT_TRUE(PointNear(out[1], {0, 0}));
    EXPECT_TRUE(PointNear(out[3], {2, 1}));
    EXPECT_TRUE(PointNear(out[5], {4, 0}));
    EXPECT_TRUE(PointNear(out[6], kSentinel));
}

TEST(GeQuadSpline, LongOutlineIsWrittenWhole)
{
    // 60 control points at 10 steps a piece: 580 inner and joint points, far more than one
    // call once gave.
    std::vector<CGePoint> controls;
    // Heights alternate between 0 and 3, so the midpoint of any two neighbours lies at 1.5, which
    // the joint check uses.
    for (int i = 0; i < 60; ++i)
        controls.push_back({static_cast<double>(i), i % 2 == 0 ? 0.0 : 3.0});
    // Sixty control points make 58 pieces, as the first and last are ends and not middles: 58 * 10
    // + 1 = 581.
    const int total = geQuadSplinePointCount(60, 10);
    ASSERT_EQ(total, 581);
    std::vector<CGePoint> out = Filled(static_cast<size_t>(total) + 3);
    int position = 3;
    ASSERT_TRUE(geQuadSplinePoints(controls, 10, out, position));
    EXPECT_EQ(position, 3 + total);
    EXPECT_TRUE(PointNear(out[3], controls.front()));
    // The curve runs from the first control point to the last. Joint k lies k * 10 points after
    // the start, so the first is point 10, midway between controls 1 and 2.
    EXPECT_TRUE(PointNear(out[static_cast<size_t>(position) - 1], controls.back()));
    // The joints between pieces lie at the midpoints of consecutive control points.
    for (size_t j = 2; j + 1 < controls.size() - 1; ++j)
        EXPECT_TRUE(PointNear(out[3 + (j - 1) * 10], {(controls[j - 1].x + controls[j].x) / 2, 1.5})) << j;
}

TEST(GeQuadSpline, CopiesAndRefusals)
{
    std::vector<CGePoint> controls;
    for (int i = 0; i < 200; ++i)
        controls.push_back({static_cast<double>(i), 1.0});
    std::vector<CGePoint> out = Filled(300);
    int position = 0;
    // Fewer than two steps copy every control point.
    ASSERT_TRUE(geQuadSplinePoints(controls, 1, out, position));
    EXPECT_EQ(position, 200);
    EXPECT_TRUE(PointNear(out[199], {199, 1}));
    // Two control points are copied and the position moves past them.
    ASSERT_TRUE(geQuadSplinePoints(std::span<const CGePoint>(controls).first(2), 8, out, position));
    EXPECT_EQ(position, 202);
    EXPECT_TRUE(PointNear(out[201], {1, 1}));
    // One gives nothing.
    ASSERT_TRUE(geQuadSplinePoints(std::span<const CGePoint>(controls).first(1), 8, out, position));
    // The call reports success although nothing was written, so only the unchanged position tells.
    EXPECT_EQ(position, 202);
    // A curve that does not fit is not begun.
    out[202] = kSentinel;
    // Twenty control points at 8 steps need 18 * 8 + 1 = 145 slots, and 300 - 202 = 98 are left.
    EXPECT_FALSE(geQuadSplinePoints(std::span<const CGePoint>(controls).first(20), 8, out, position));
    EXPECT_EQ(position, 202);
    EXPECT_TRUE(PointNear(out[202], kSentinel));
    position = -1;
    EXPECT_FALSE(geQuadSplinePoints(std::span<const CGePoint>(controls).first(3), 2, out, position));
}

TEST(GeQuadSpline, PiecesFollowTheControlPolygon)
{
    // Every point of a piece lies within the triangle of its start, control and end point, so
    // near the control polygon: no point strays beyond the polygon's extents.
    const std::array<CGePoint, 5> controls{{{0, 0}, {4, 6}, {8, -2}, {12, 6}, {16, 0}}};
    // Sized from the point count, 3 * 16 + 1 = 49, so the curve fills the array exactly and the
    // loop below meets no slot that was not written.
    std::vector<CGePoint> out(static_cast<size_t>(geQuadSplinePointCount(5, 16)));
    int position = 0;
    ASSERT_TRUE(geQuadSplinePoints(controls, 16, out, position));
    for (size_t i = 1; i < out.size(); ++i) {
        // A step covers at most 2 * hypot(4, 6) / 16, about 0.9, on the outer pieces, so a longer
        // gap would mean a missing or misplaced point.
        EXPECT_LE(FitDistance(out[i - 1], out[i]), 1.0);
        EXPECT_GE(out[i].y, -2.0);
        EXPECT_LE(out[i].y, 6.0);
    }
}
