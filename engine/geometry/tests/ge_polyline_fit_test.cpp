// The fitting drivers of CGePolyline on small polylines: point counts, ends, long curves and an
// untouched source.
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/tests/ge_polyline_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

using FitDriver = bool (CGePolyline::*)(CGePolyline&, bool, int) const;

// Holds the vertex data that a fitting call must leave alone, as plain values that stay valid
// whatever the call does to the vertex list.
struct CVertexCopy {
    CGePoint point;
    int32_t value;
    double real1;
    double real2;
};

std::vector<CVertexCopy> Snapshot(const CGePolyline& pline)
{
    std::vector<CVertexCopy> copy;
    for (const CGeVertex* v = pline.FirstVertex(); v; v = v->NextVertex())
        copy.push_back({v->point, v->value, v->real1, v->real2});
    return copy;
}

// The size check comes first because the loop indexes both vectors by the length of a. The reals
// are compared exactly, since an untouched source has no rounding differences.
bool SameVertices(const std::vector<CVertexCopy>& a, const std::vector<CVertexCopy>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].point == b[i].point) || a[i].value != b[i].value || a[i].real1 != b[i].real1 ||
            a[i].real2 != b[i].real2)
            return false;
    return true;
}

// The open square hook (0,0), (10,0), (10,10), (0,10) with the first real (bulge, fillet radius
// or weight) at the inner vertices and all values 0.
std::unique_ptr<CGePolyline> Hook(double real1 = 2.0)
{
    auto pline = MakePline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Starting at the second vertex and stopping before the last leaves the end vertices with the
    // real1 they were built with. The loop needs at least two vertices to end.
    for (CGeVertex* v = pline->FirstVertex()->NextVertex(); v != pline->LastVertex(); v = v->NextVertex())
        v->real1 = real1;
    return pline;
}

// One row of the driver table: the arguments closed and k, then the expected vertex count and end
// points of the result.
struct CFitCase {
    const char* name;
    FitDriver driver;
    bool closed;
    int k;
    int count;
    CGePoint first;
    CGePoint last;
};

double FittedDistance(const CGePoint& a, const CGePoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

TEST(GePolylineFit, EachKindOnASmallPolyline)
{
    // With k = 4 steps a piece, two open quadratic pieces give 2 * 4 + 1 = 9 points and four
    // closed ones 4 * 4 = 16. The closed quadratic starts at (0, 5), the middle of the last side.
    // Its final point belongs to the piece at (0, 10) from (5, 10) to (0, 5), at t = 0.75: x =
    // 0.0625 * 5 = 0.3125 and y = 0.625 + 3.75 + 2.8125 = 7.1875.
    const CFitCase cases[] = {
        {"bulges, straight", &CGePolyline::FitBulges, false, 64, 4, {0, 0}, {0, 10}},
        {"quadratic corners, open", &CGePolyline::FitQuadCorners, false, 4, 9, {0, 0}, {0, 10}},
        {"quadratic corners, closed", &CGePolyline::FitQuadCorners, true, 4, 16, {0, 5}, {0.3125, 7.1875}},
        {"cubic B-spline, open", &CGePolyline::FitSpline4, false, 4, 14, {0, 0}, {0, 10}},
        {"cubic B-spline, closed", &CGePolyline::FitSpline4, true, 4, 16, {5.0 / 3.0, 5.0 / 3.0},
         {35.0 / 48.0, 305.0 / 96.0}},
        {"weighted Bezier, open", &CGePolyline::FitWeighted, false, 4, 5, {0, 0}, {0, 10}},
        {"weighted Bezier, closed", &CGePolyline::FitWeighted, true, 4, 6, {0, 0}, {0, 0}},
        {"natural spline", &CGePolyline::FitNatural, false, 4, 13, {0, 0}, {0, 10}},
        {"fillets as chamfers", &CGePolyline::FitFillets, false, 8, 6, {0, 0}, {0, 10}},
        {"quadratic with sharp ends", &CGePolyline::FitQuadSharp, false, 4, 9, {0, 0}, {0, 10}},
    };
    for (const CFitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // FitBulges reads real1 as a bulge, so 0 keeps the hook's segments straight and its count
        // at four; for FitFillets and FitWeighted the 2 is a radius or a weight.
        const auto source = Hook(c.driver == &CGePolyline::FitBulges ? 0.0 : 2.0);
        const std::vector<CVertexCopy> before = Snapshot(*source);
        CGePolyline out;
        out.AddPoint(99, 99, 0.0); // the output is cleared first
        EXPECT_TRUE(((*source).*c.driver)(out, c.closed, c.k));
        EXPECT_EQ(out.Count(), c.count);
        // A closed fit also comes back open: the quadratic and cubic rows stop one step short of
        // their start, while the weighted row repeats it.
        EXPECT_FALSE(out.IsClosed());
        // The closed cubic starts at ((0, 10) + 4 * (0, 0) + (10, 0)) / 6 = (5/3, 5/3), not on a
        // source vertex.
        EXPECT_TRUE(PointNear(out.FirstVertex()->point, c.first, 1e-12));
        EXPECT_TRUE(PointNear(out.LastVertex()->point, c.last, 1e-12));
        EXPECT_TRUE(SameVertices(Snapshot(*source), before));
    }
}

// A result of false means that no curve was made, yet the output then holds the source's points.
// For these five drivers two vertices, or a single step a piece, are enough to cause it.
TEST(GePolylineFit, SourcesThatGiveNoCurveAreCopied)
{
    const auto two = MakePline({{0, 0}, {5, 5}});
    const auto hook = Hook();
    const FitDriver stepped[] = {&CGePolyline::FitQuadCorners, &CGePolyline::FitSpline4, &CGePolyline::FitWeighted,
                                 &CGePolyline::FitNatural, &CGePolyline::FitQuadSharp};
    for (const FitDriver driver : stepped) {
        CGePolyline out;
        EXPECT_FALSE(((*two).*driver)(out, false, 8));
        EXPECT_TRUE(PointsNear(out, PointsOf(*two)));
        EXPECT_FALSE(((*hook).*driver)(out, true, 1));
        // out still holds the two points of the call before, so the match also shows that the
        // driver replaces old contents.
        EXPECT_TRUE(PointsNear(out, PointsOf(*hook)));
        EXPECT_FALSE(out.IsClosed());
    }
    CGePolyline out;
    EXPECT_FALSE(two->FitBulges(out, false, 64));
    EXPECT_FALSE(two->FitFillets(out, false, 64));
    EXPECT_TRUE(hook->FitFillets(out, false, 1)); // a low resolution only bevels the corners
}

// A bulge is the tangent of a quarter of the arc's angle, so 1 stands for 180 degrees; it sits on
// the vertex where the segment starts. Here the arc turns counter-clockwise from (0, 0) through
// (5, -5) to (10, 0), with centre (5, 0) and radius 5.
TEST(GePolylineFit, BulgeOfOneTabulatesAHalfCircle)
{
    const auto source = MakePline({{0, 0}, {10, 0}, {10, 10}});
    source->FirstVertex()->real1 = 1.0;
    CGePolyline out;
    ASSERT_TRUE(source->FitBulges(out, false, 16));
    const std::vector<CGePoint> points = PointsOf(out);
    ASSERT_GT(points.size(), 5u);
    EXPECT_TRUE(PointNear(points.front(), {0, 0}));
    EXPECT_TRUE(PointNear(points.back(), {10, 10}));
    // Every point between the first two vertices lies on the half circle below them.
    size_t i = 1;
    // The walk ends at the point equal to (10, 0), so the fit has to emit that vertex as a point
    // of its own.
    for (; !(points[i] == CGePoint{10, 0}); ++i) {
        EXPECT_NEAR(FittedDistance(points[i], {5, 0}), 5.0, 1e-9);
        EXPECT_LT(points[i].y, 0.0);
    }
    // i is now the index of (10, 0); the straight second segment adds just (10, 10), which makes
    // the size i + 2.
    EXPECT_EQ(i + 2, points.size());
    EXPECT_GE(i, 8u); // 16 steps a turn give 8 steps for the half
}

// At a right angle the arc touches the sides one radius from the corner: for (10, 0) and radius 2
// that is (8, 0) and (10, 2), with centre (8, 2). The arc at (10, 10) has its centre at (8, 8).
TEST(GePolylineFit, FilletsRoundTheCornersWithTheirRadius)
{
    const auto source = Hook();
    CGePolyline out;
    ASSERT_TRUE(source->FitFillets(out, false, 32));
    const std::vector<CGePoint> points = PointsOf(out);
    EXPECT_TRUE(PointNear(points.front(), {0, 0}));
    EXPECT_TRUE(PointNear(points[1], {8, 0}, 1e-12));
    EXPECT_TRUE(PointNear(points.back(), {0, 10}));
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const double toFirst = FittedDistance(points[i], {8, 2});
        const double toSecond = FittedDistance(points[i], {8, 8});
        EXPECT_TRUE(std::abs(toFirst - 2.0) < 1e-9 || std::abs(toSecond - 2.0) < 1e-9) << points[i];
    }
    // A radius that does not fit keeps the corner sharp.
    source->FirstVertex()->NextVertex()->real1 = 11.0;
    // On a right-angled corner a radius of 11 needs 11 units of each side, but the sides are 10
    // long.
    ASSERT_TRUE(source->FitFillets(out, false, 32));
    EXPECT_TRUE(PointNear(PointsOf(out)[1], {10, 0}));
}

TEST(GePolylineFit, SharpVerticesAreKeptAndTheSourceIsNotMarked)
{
    const auto source = Hook();
    source->FirstVertex()->NextVertex()->value = 1; // (10, 0) is sharp
    const std::vector<CVertexCopy> before = Snapshot(*source);
    CGePolyline out;
    ASSERT_TRUE(source->FitQuadSharp(out, false, 4));
    // (0,0) and (10,0) plain, the piece at (10,10) from (10,0) to (0,10), then (0,10).
    const std::vector<CGePoint> points = PointsOf(out);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_TRUE(PointNear(points[1], {10, 0}));
    // The middle of the piece, t = 0.5: 0.25 * (10, 0) + 0.5 * (10, 10) + 0.25 * (0, 10) = (7.5,
    // 7.5).
    EXPECT_TRUE(PointNear(points[3], {7.5, 7.5}, 1e-12));
    EXPECT_TRUE(PointNear(points[5], {0, 10}));
    // Fitting leaves the ends of the source unmarked, so a second run gives the same curve.
    EXPECT_TRUE(SameVertices(Snapshot(*source), before));
    CGePolyline again;
    ASSERT_TRUE(source->FitQuadSharp(again, false, 4));
    EXPECT_TRUE(PointsNear(again, points));
}

TEST(GePolylineFit, OutputMayBeTheSource)
{
    const FitDriver drivers[] = {&CGePolyline::FitBulges,   &CGePolyline::FitQuadCorners, &CGePolyline::FitSpline4,
                                 &CGePolyline::FitWeighted, &CGePolyline::FitNatural,     &CGePolyline::FitFillets,
                                 &CGePolyline::FitQuadSharp};
    for (const FitDriver driver : drivers) {
        const auto source = Hook();
        CGePolyline expected;
        // The expected curve is made first, into a separate polyline, because the next call
        // overwrites the source with its own result.
        ASSERT_TRUE(((*source).*driver)(expected, true, 20));
        ASSERT_TRUE(((*source).*driver)(*source, true, 20));
        EXPECT_TRUE(PointsNear(*source, PointsOf(expected)));
    }
}

TEST(GePolylineFit, LongPiecesAreNotCutShort)
{
    // Resolutions past the old per-piece buffers (100 and 128 points) give every step.
    const auto source = Hook();
    CGePolyline out;
    // The counts are 2k + 1 for two quadratic pieces and 3k + 2 for the open cubic, so k = 150
    // gives 301 and 452. The closed cubic has four pieces and 4k points.
    for (const auto& [k, quadCount, cubicCount] : {std::tuple{150, 301, 452}, std::tuple{1000, 2001, 3002}}) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(source->FitQuadCorners(out, false, k));
        EXPECT_EQ(out.Count(), quadCount);
        EXPECT_TRUE(PointNear(out.LastVertex()->point, {0, 10}));
        ASSERT_TRUE(source->FitQuadSharp(out, false, k));
        EXPECT_EQ(out.Count(), quadCount);
        ASSERT_TRUE(source->FitSpline4(out, false, k));
        EXPECT_EQ(out.Count(), cubicCount);
        ASSERT_TRUE(source->FitSpline4(out, true, k));
        EXPECT_EQ(out.Count(), 4 * k);
    }
}

TEST(GePolylineFit, ResolutionIsHeldToTheFitBufferSize)
{
    // No piece gets more steps than a fitted curve can hold, however large the caller's k.
    const auto source = Hook();
    CGePolyline out;
    ASSERT_TRUE(source->FitSpline4(out, false, INT_MAX));
    // The 3k + 2 rule of the open cubic holds here too, with kGeFitMaxSteps in place of k.
    EXPECT_EQ(out.Count(), 3 * kGeFitMaxSteps + 2);
}
