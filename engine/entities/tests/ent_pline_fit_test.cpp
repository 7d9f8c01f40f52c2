// The fit kinds' curves: where each starts and ends, its point counts under the entity's
// resolution, the regeneration step and the size rules, the degenerate cases, piece lengths that
// add up to the curve, and curves of polylines far larger than one screen's worth.
#include "ent_test_support.h"

#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <numbers>
#include <random>

namespace {


struct FV {
    double x;
    double y;
    double value = 0.0;
};

class PlineFit : public EntDrawingTest {
protected:
    ZvDbPolyline* Make(int32_t fit, bool closed, const std::vector<FV>& points, int32_t resolution = -1)
    {
        ZvDbPolyline* p = entAddPolyline(*model, fit, false, nullptr);
        for (const FV& v : points)
            p->AddVertex({v.x, v.y}, v.value, 0.0, 0.0);
        p->SetClosed(closed);
        p->EndConstruction();
        p->StoreCurveResolution(resolution);
        return p;
    }
    static std::vector<CGePoint> Curve(const ZvDbPolyline& p, double step, std::vector<double>* lengths = nullptr)
    {
        std::vector<CGePoint> out;
        p.GenerateCurve(out, {.step = step, .lengths = lengths});
        return out;
    }
};

bool Near(const CGePoint& a, const CGePoint& b, double tol = 1e-9)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

double PathLength(const std::vector<CGePoint>& pts, bool closed)
{
    double sum = 0.0;
    for (size_t i = 1; i < pts.size(); ++i)
        sum += geDistance(pts[i - 1], pts[i]);
    if (closed && pts.size() > 1)
        sum += geDistance(pts.back(), pts.front());
    return sum;
}

TEST_F(PlineFit, EachKindStartsAndEndsWhereItShould)
{
    struct Row {
        const char* what;
        int32_t fit;
        bool closed;
        std::vector<FV> points;
        size_t count; // at resolution 4 (arc kinds: 16)
        CGePoint first;
        CGePoint last;
    };
    const Row rows[] = {
        {"quad of three", kPlineFitQuad, false, {{0, 0}, {5, 5}, {10, 0}}, 5, {0, 0}, {10, 0}},
        {"quad of two", kPlineFitQuad, false, {{0, 0}, {5, 5}}, 2, {0, 0}, {5, 5}},
        {"quad of one", kPlineFitQuad, false, {{3, 4}}, 1, {3, 4}, {3, 4}},
        {"cubic of two", kPlineFitCubic, false, {{0, 0}, {6, 0}}, 2, {0, 0}, {6, 0}},
        {"cubic of three", kPlineFitCubic, false, {{0, 0}, {6, 0}, {6, 6}}, 10, {0, 0}, {6, 6}},
        {"bezier of four", kPlineFitBezier, false, {{0, 0}, {0, 5}, {5, 5}, {5, 0}}, 5, {0, 0}, {5, 0}},
        {"bezier of six", kPlineFitBezier, false, {{0, 0}, {0, 5}, {5, 5}, {5, 0}, {8, -3}, {10, 0}}, 9, {0, 0}, {10, 0}},
        {"bezier of six closed", kPlineFitBezier, true, {{0, 0}, {0, 5}, {5, 5}, {5, 0}, {8, -3}, {10, 0}}, 8, {0, 0}, {0, 0}},
        {"spline", kPlineFitSpline, false, {{0, 0}, {5, 5}, {10, 0}}, 9, {0, 0}, {10, 0}},
        {"linquad marked middle", kPlineFitLinQuad, false, {{0, 0}, {5, 5, 1}, {10, 0}}, 5, {0, 0}, {10, 0}},
        {"linquad of corners", kPlineFitLinQuad, false, {{0, 0}, {5, 5}, {10, 0}}, 3, {0, 0}, {10, 0}},
        {"round sharp ends", kPlineFitRound, false, {{0, 0}, {10, 0, 2}, {10, 10}}, 2 + 5, {0, 0}, {10, 10}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const int32_t res = r.fit == kPlineFitRound ? 16 : 4;
        const ZvDbPolyline* p = Make(r.fit, r.closed, r.points, res);
        const std::vector<CGePoint> c = Curve(*p, 0.0);
        ASSERT_EQ(c.size(), r.count);
        EXPECT_TRUE(Near(c.front(), r.first));
        if (!r.closed) {
            EXPECT_TRUE(Near(c.back(), r.last));
        }
    }
}

TEST_F(PlineFit, TheOpenCubicBeginsWithAStraightPieceToItsFirstSpan)
{
    const ZvDbPolyline* p = Make(kPlineFitCubic, false, {{0, 0}, {6, 0}, {6, 6}}, 4);
    const std::vector<CGePoint> c = Curve(*p, 0.0);
    ASSERT_GE(c.size(), 2u);
    // P0 is P1 itself: (P1 + 4 P1 + P2) / 6.
    EXPECT_TRUE(Near(c[1], {(5 * 0 + 6) / 6.0, 0.0}));
}

TEST_F(PlineFit, DegenerateCases)
{
    // A spline of two vertices generates nothing; a record of a kind outside the table is
    // refused, and the polyline it was read into generates nothing either.
    EXPECT_TRUE(Curve(*Make(kPlineFitSpline, false, {{0, 0}, {5, 5}}), 0.0).empty());
    EntRecordWriter w;
    w.CommonHeader(kZvdVersion, 0.0);
    w.U32(0);
    w.U8(3);
    w.U32(2);
    for (const double v : {0.0, 0.0, 0.0, 4.0, 3.0, 0.0})
        w.F64(v);
    ZvDbPolyline* odd = Make(kPlineFitBulge, false, {});
    EXPECT_FALSE(EntLoad(*odd, w.bytes, kZvdVersion));
    EXPECT_TRUE(Curve(*odd, 0.0).empty());
    EXPECT_EQ(odd->Length(), 0.0);
    EXPECT_EQ(odd->Extents().right, 0.0);
    CYqList items;
    odd->MakeCurvePline(items);
    EXPECT_EQ(items.First(), nullptr);
    double d = 0.0;
    EXPECT_FALSE(odd->SignedDistance({1, 1}, d));

    // The spline with a start angle begins just before its first vertex, against the angle.
    ZvDbPolyline* tangent = Make(kPlineFitSpline, false, {{0, 0}, {5, 5}, {10, 0}}, 4);
    tangent->SetHasStartAngle(true);
    tangent->SetStartAngle(0.0);
    EXPECT_TRUE(Near(Curve(*tangent, 0.0).front(), {-0.0001, 0.0}, 1e-12));

    // A tiny bulge draws the chord and records its length.
    std::vector<double> lengths;
    const std::vector<CGePoint> flat = Curve(*Make(kPlineFitBulge, false, {{0, 0, 0.0005}, {3, 4}}), -1.0, &lengths);
    EXPECT_EQ(flat.size(), 2u);
    EXPECT_EQ(lengths, std::vector<double>{5.0});

    // A radius the legs cannot hold keeps the corner sharp; the chamfer cuts it straight.
    const std::vector<CGePoint> sharp = Curve(*Make(kPlineFitRound, false, {{0, 0}, {10, 0, 50}, {10, 10}}, 16), 0.0);
    EXPECT_EQ(sharp.size(), 3u);
    EXPECT_TRUE(Near(sharp[1], {10, 0}));
    ZvDbPolyline* bevel = Make(kPlineFitRound, false, {{0, 0}, {10, 0, 2}, {10, 10}}, 16);
    bevel->SetChamfer(true);
    const std::vector<CGePoint> cut = Curve(*bevel, 0.0);
    ASSERT_EQ(cut.size(), 4u);
    EXPECT_TRUE(Near(cut[1], {8, 0}));
    EXPECT_TRUE(Near(cut[2], {10, 2}));
}

TEST_F(PlineFit, TheClosedTwoVertexCircleAndItsPathItem)
{
    const ZvDbPolyline* p = Make(kPlineFitBulge, true, {{0, 0, 1}, {10, 0, 1}});
    CYqList items;
    p->MakeCurvePline(items);
    const auto* item = static_cast<const CItemPline*>(items.First());
    ASSERT_NE(item, nullptr);
    // Two half circles at 512 a turn: the two vertices, 255 inner points each, the first again.
    EXPECT_EQ(item->Count(), 2 + 2 * 255 + 1);
    EXPECT_TRUE(Near(item->FirstVertex()->point, item->LastVertex()->point));
    EXPECT_NEAR(item->Length(), 10 * kGePi, 1e-3);
    double d = 0.0;
    ASSERT_TRUE(p->SignedDistance({5, 0}, d));
    EXPECT_NEAR(std::fabs(d), 5.0, 1e-3);
    items.Clear();
}

TEST_F(PlineFit, APolylineMeetsALineOnItsCurve)
{
    const ZvDbPolyline* p = Make(kPlineFitBulge, true, {{0, 0, 1}, {10, 0, 1}});
    ZvDbLine* line = entAddLine(*model, {5, -10}, {5, 10});
    ASSERT_EQ(geEntIntersect(p, 0, line), 2);
    const ZvDbPolyline* open = Make(kPlineFitQuad, false, {{0, 0}, {5, 10}, {10, 0}});
    ASSERT_EQ(geEntIntersect(open, 0, line), 1);
}

TEST_F(PlineFit, PointCountsFollowTheResolutionTable)
{
    // A half circle of radius 5 by bulge, and an open quadratic piece from (0, 0) to (100, 0).
    struct Row {
        int32_t resolution;
        double step;
        size_t arcPoints;  // points of the half circle's curve
        size_t quadPoints; // points of the quadratic curve
    };
    drw.settings.arcResolution = 32;
    drw.settings.splineResolution = 7;
    const Row rows[] = {
        {16, 0.5, 2 + 7, 17},   // the entity's own resolution
        {0, 0.5, 2 + 15, 8},    // the drawing's
        {-1, 0.0, 2 + 15, 8},   // outside painting: the drawing's
        {-1, 10.0, 2, 4},        // 1 pixel: chord; 10 pixels: 3 steps
        {-1, 0.5, 2 + 7, 11},    // 10 pixels: 16 a turn; 200 pixels: 10 steps
        {-1, 0.05, 2 + 31, 51},  // 100 pixels: 64 a turn; 2000 pixels: 50 steps
        {-1, -1.0, 2 + 255, 51},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.resolution << " " << r.step);
        const ZvDbPolyline* arc = Make(kPlineFitBulge, false, {{0, 0, 1}, {10, 0}}, r.resolution);
        EXPECT_EQ(Curve(*arc, r.step).size(), r.arcPoints);
        const ZvDbPolyline* quad = Make(kPlineFitQuad, false, {{0, 0}, {50, 50}, {100, 0}}, r.resolution);
        EXPECT_EQ(Curve(*quad, r.step).size(), r.quadPoints);
    }
}

TEST_F(PlineFit, PiecesOfAFewPixelsFollowTheirKindsSmallestRule)
{
    struct Row {
        const char* what;
        int32_t fit;
        std::vector<FV> points;
        size_t count;
    };
    const Row rows[] = {
        {"bulge draws the chord", kPlineFitBulge, {{0, 0, 1}, {10, 0}}, 2},
        {"quadratic writes the piece's start", kPlineFitQuad, {{0, 0}, {5, 5}, {10, 0}}, 2},
        {"linear-quadratic writes nothing for the piece", kPlineFitLinQuad, {{0, 0}, {5, 5, 1}, {10, 0}}, 2},
        {"cubic takes 3 steps", kPlineFitCubic, {{0, 0}, {5, 5}, {10, 0}}, 1 + 2 * 3 + 1},
        {"Bezier takes 3 steps", kPlineFitBezier, {{0, 0}, {0, 5}, {5, 5}, {5, 0}}, 1 + 2 + 1},
        {"rounded keeps the corner", kPlineFitRound, {{0, 0}, {10, 0, 2}, {10, 10}}, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A thousand drawing units a pixel: every piece is below 6 pixels.
        EXPECT_EQ(Curve(*Make(r.fit, false, r.points), 1000.0).size(), r.count);
    }
    // The geometry curve of a Bezier polyline takes the count its last painting computed.
    const ZvDbPolyline* bezier = Make(kPlineFitBezier, false, {{0, 0}, {0, 50}, {50, 50}, {50, 0}});
    const size_t painted = Curve(*bezier, 0.5).size();
    EXPECT_EQ(painted, 1u + 19u + 1u); // a control polygon of 300 pixels: 20 steps
    EXPECT_EQ(Curve(*bezier, -1.0).size(), painted);
}

TEST_F(PlineFit, ABezierCurveTakesItsOwnLastCountNotThatOfAnotherPolyline)
{
    const ZvDbPolyline* first = Make(kPlineFitBezier, false, {{0, 0}, {0, 50}, {50, 50}, {50, 0}});
    const ZvDbPolyline* second = Make(kPlineFitBezier, false, {{0, 0}, {0, 5}, {5, 5}, {5, 0}});
    const size_t painted = Curve(*first, 0.5).size();
    ASSERT_EQ(painted, 1u + 19u + 1u);
    // The other one painted after it, at 3 steps, changes nothing of the first's finest curve.
    ASSERT_EQ(Curve(*second, 1000.0).size(), 1u + 2u + 1u);
    EXPECT_EQ(Curve(*first, -1.0).size(), painted);
    EXPECT_EQ(Curve(*second, -1.0).size(), 1u + 2u + 1u);
}

TEST_F(PlineFit, PieceLengthsAddUpToTheCurve)
{
    std::mt19937 rng(4120);
    std::uniform_real_distribution<double> coord(-50, 50);
    // The cubic kind records each span up to its third control point, not to where it ends.
    const int32_t fits[] = {kPlineFitBulge, kPlineFitQuad, kPlineFitBezier, kPlineFitSpline, kPlineFitRound,
                            kPlineFitLinQuad};
    for (int round = 0; round < 30; ++round)
        for (const int32_t fit : fits)
            for (const bool closed : {false, true}) {
                SCOPED_TRACE(testing::Message() << round << " fit " << fit << " closed " << closed);
                std::vector<FV> points;
                const int n = 3 + round % 7;
                for (int i = 0; i < n; ++i)
                    points.push_back({coord(rng), coord(rng), fit == kPlineFitRound ? 1.0 : (i % 2 ? 0.3 : 0.0)});
                const ZvDbPolyline* p = Make(fit, closed, points, 8);
                std::vector<double> lengths;
                const std::vector<CGePoint> c = Curve(*p, 0.0, &lengths);
                double sum = 0.0;
                for (const double l : lengths)
                    sum += l;
                const double drawn = PathLength(c, closed && p->IsPlineClosed());
                // Arcs count their true length, the curve their chords.
                const double tol = fit == kPlineFitBulge || fit == kPlineFitRound ? 0.02 * drawn : 1e-6 * (1 + drawn);
                EXPECT_NEAR(sum, drawn, tol);
            }
}

TEST_F(PlineFit, AVeryLargePolylineIsGeneratedWhole)
{
    for (const int32_t fit : {kPlineFitQuad, kPlineFitCubic, kPlineFitBezier, kPlineFitLinQuad, kPlineFitBulge}) {
        SCOPED_TRACE(fit);
        ZvDbPolyline* p = entAddPolyline(*model, fit, false, nullptr);
        const int n = 6001;
        for (int i = 0; i < n; ++i)
            p->AddVertex({double(i), (i % 2) ? 1.0 : 0.0}, (i % 2) ? 0.5 : 0.0, 0, 0);
        p->EndConstruction();
        p->StoreCurveResolution(10);
        const std::vector<CGePoint> c = Curve(*p, 0.0);
        EXPECT_GT(c.size(), 16000u);
        EXPECT_TRUE(Near(c.back(), p->LastVertex()->point));
        p->Update();
        EXPECT_GT(p->Length(), n - 1.0);
        EXPECT_NEAR(p->Extents().right, n - 1.0, 1e-9);
    }
}

TEST_F(PlineFit, WidthPairsPairTheEndOfTheLastSegmentWithTheStartOfTheNext)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, true, {{0, 0}, {5, 0}, {5, 5}});
    std::vector<std::pair<double, double>> none(3);
    EXPECT_FALSE(p->CollectWidths(none));
    p->SetVertexEndWidth(*p->LastVertex(), 2.0);
    p->SetVertexStartWidth(*p->FirstVertex(), 1.0);
    std::vector<std::pair<double, double>> pairs(3);
    ASSERT_TRUE(p->CollectWidths(pairs));
    EXPECT_EQ(pairs[0], (std::pair<double, double>{2.0, 1.0}));
    EXPECT_EQ(pairs[1], (std::pair<double, double>{0.0, 0.0}));
}

} // namespace
