// Conversions, records, dots, lines, rectangles, polylines, the one-pixel thinning and the
// vertex marks.
#include "engine/geometry/ge_polyline.h"
#include "engine/window/tests/wnd_draw_test_support.h"
#include "engine/window/tests/wnd_view_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <string>
#include <vector>

TEST_F(DrawFixture, PixelsOfDrawingPointsRoundHalfUpFromTheViewCorner)
{
    struct Case {
        CGePoint point;
        WndPixel pixel;
    };
    for (const Case& c : {Case{{0.0, 150.0}, {0, 0}}, Case{{0.24, 149.76}, {0, 0}}, Case{{0.25, 149.75}, {1, 1}},
                          Case{{100.0, 75.0}, {200, 150}}, Case{{-0.3, 150.3}, {0, 0}}, Case{{-0.3, 150.3}, {0, 0}},
                          Case{{1e300, -1e300}, {kWndPixelLimit, kWndPixelLimit}}}) {
        EXPECT_EQ(wndToPixel(c.point.x, c.point.y, *window), c.pixel) << c.point.x << "," << c.point.y;
    }
    // The view's origin is added to the converted pixel: 200 + 7 and 150 - 3.
    wndTestEditView(*window, [&](WndViewState& v) {
        v.originX = 7;
        v.originY = -3;
    });
    EXPECT_EQ(wndToPixel(100.0, 75.0, *window), (WndPixel{207, 147}));
}

// A segment keeps the order of its two points, whereas a rectangle sorts its corners so that left
// <= right and bottom <= top, whichever corners are given.
TEST_F(DrawFixture, RecordsKeepOrderAndRadiusRules)
{
    CGeLine seg;
    wndSegFromPoints({3.0, 4.0}, {0.0, 0.0}, seg);
    EXPECT_EQ(seg.start.x, 3.0);
    EXPECT_EQ(seg.end.y, 0.0);
    EXPECT_DOUBLE_EQ(wndSegLength(seg), 5.0);
    CGeRect rect;
    wndRectFromCorners({5.0, -1.0}, {2.0, 7.0}, rect);
    EXPECT_EQ(rect.left, 2.0);
    EXPECT_EQ(rect.bottom, -1.0);
    EXPECT_EQ(rect.right, 5.0);
    EXPECT_EQ(rect.top, 7.0);
    CGeCircle circle{9.0, {0.0, 0.0}};
    // A radius of zero means "keep the old one": the centre moves and the 9 stays. A positive
    // radius replaces it.
    wndSetCircleRec({1.0, 2.0}, 0.0, circle);
    EXPECT_EQ(circle.radius, 9.0);
    EXPECT_EQ(circle.centre.y, 2.0);
    wndSetCircleRec({1.0, 2.0}, 3.0, circle);
    EXPECT_EQ(circle.radius, 3.0);
}

// Each of these helpers ends in exactly one polyline operation, so the cases can compare the whole
// recording. A dot is a two-point line to the next pixel diagonally, and rectangles start at the
// lower-left corner, go up first and repeat that corner at the end.
TEST_F(DrawFixture, DotsLinesRectanglesAndPolylines)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the window and
        // canvas are handed in for each case.
        void (*draw)(CBaseWnd&, WndCanvas&);
        std::vector<WndPixel> points;
    };
    const Case cases[] = {
        {"dot", [](CBaseWnd& w, WndCanvas& c) { wndDrawDot(w, c, 100.0, 75.0); }, {{200, 150}, {201, 151}}},
        {"line", [](CBaseWnd& w, WndCanvas& c) { wndDrawLine(w, c, {0.0, 150.0}, {100.0, 75.0}); },
         {{0, 0}, {200, 150}}},
        {"rectangle", [](CBaseWnd& w, WndCanvas& c) { wndDrawRectXY(w, c, 10.0, 20.0, 30.0, 40.0); },
         {{20, 260}, {20, 220}, {60, 220}, {60, 260}, {20, 260}}},
        {"rubber band", [](CBaseWnd& w, WndCanvas& c) { wndDrawRect({10.0, 20.0, 30.0, 40.0}, c, w); },
         {{20, 260}, {20, 220}, {60, 220}, {60, 260}, {20, 260}}},
        {"one-point polyline is a dot",
         [](CBaseWnd& w, WndCanvas& c) {
             const CGePoint p{100.0, 75.0};
             wndDrawPolyline(w, c, std::span<const CGePoint>(&p, 1), true);
         },
         {{200, 150}, {201, 151}}},
        {"closed polyline repeats its first point",
         [](CBaseWnd& w, WndCanvas& c) {
             const std::vector<CGePoint> p{{0.0, 150.0}, {10.0, 150.0}, {10.0, 140.0}};
             wndDrawPolyline(w, c, p, true);
         },
         {{0, 0}, {20, 0}, {20, 20}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetView(400, 300, 0.5, 0.0, 150.0);
        c.draw(*window, Canvas());
        ASSERT_EQ(Canvas().ops.size(), 1u);
        EXPECT_EQ(Canvas().ops.front().kind, WndCanvasOpKind::Polyline);
        EXPECT_EQ(Canvas().ops.front().points, c.points);
    }
    SetView(400, 300, 0.5, 0.0, 150.0);
    // Closing an empty polyline must not reach for a first point to repeat.
    wndDrawPolyline(*window, Canvas(), {}, true);
    EXPECT_TRUE(Canvas().ops.empty());
}

// A random walk is thinned and two properties are checked that pull against each other: kept
// points are not too close together, and no dropped point is far from a kept one.
TEST_F(DrawFixture, ThinningKeepsNoTwoNeighboursAndStopsWhenFull)
{
    // The fixed seed gives the same walk on each run, so a failure can be repeated.
    std::mt19937 random(5);
    // Up to 1.2 units is 2.4 pixels in each direction, so some neighbouring points fall within a
    // pixel of each other and others do not.
    std::uniform_real_distribution<double> step(-1.2, 1.2);
    std::vector<CGePoint> points{{50.0, 50.0}};
    for (int i = 0; i < 3000; ++i)
        points.push_back({points.back().x + step(random), points.back().y + step(random)});
    // Room for more than the 3001 points, so this first conversion cannot stop for lack of space.
    std::vector<WndPixel> out(4000);
    const int32_t thinned = wndConvertThin(*window, points, out);
    ASSERT_GT(thinned, 0);
    EXPECT_EQ(out[0], window->DrwToPixel(points[0]));
    for (int32_t i = 1; i < thinned; ++i) {
        const WndPixel& a = out[size_t(i) - 1];
        const WndPixel& b = out[size_t(i)];
        // More than one pixel apart in x or in y is enough; touching at a corner still counts as
        // neighbours.
        EXPECT_TRUE(std::abs(a.x - b.x) > 1 || std::abs(a.y - b.y) > 1) << "neighbours kept at " << i;
    }
    // Every point dropped lies within a pixel of one kept.
    std::set<std::pair<int32_t, int32_t>> keptPixels;
    for (int32_t i = 0; i < thinned; ++i)
        keptPixels.insert({out[size_t(i)].x, out[size_t(i)].y});
    for (const CGePoint& p : points) {
        const WndPixel pixel = window->DrwToPixel(p);
        bool near = false;
        for (int32_t dx = -1; dx <= 1 && !near; ++dx)
            for (int32_t dy = -1; dy <= 1 && !near; ++dy)
                near = keptPixels.count({pixel.x + dx, pixel.y + dy}) != 0;
        ASSERT_TRUE(near) << pixel.x << "," << pixel.y;
    }
    CGePolyline polyline;
    polyline.SetPoints(points, false);
    std::vector<WndPixel> fromPolyline(4000);
    // The overload for a polyline has to thin in the same way as the one for a plain run of
    // points.
    EXPECT_EQ(wndConvertThin(*window, polyline, fromPolyline), thinned);
    // A full output stops the conversion without writing past it.
    std::vector<WndPixel> small(3);
    // The vector has exactly three elements, so a write past the end would be a real overrun that
    // a memory checker reports.
    EXPECT_EQ(wndConvertThin(*window, points, small), std::min(thinned, 3));
    EXPECT_EQ(wndConvertThin(*window, points, std::span<WndPixel>()), 0);
}

// wndMarkPixels draws a square and, when numbers are on, a text for each pixel inside the view. It
// returns the next free number, which lets a caller carry on numbering over several runs.
TEST_F(DrawFixture, VertexMarksOnTheScreenWithNumbersAndThePenPutBack)
{
    const auto pen = Canvas().MakePen({kWndPsDash, 3, 0x777777});
    Canvas().SelectPen(pen);
    window->SetBreakPointNums(true);
    // The second and fourth pixels lie just outside the 400 by 300 view and the third is its last
    // pixel, so both limits are tested at the edge.
    const std::vector<WndPixel> pixels{{5, 5}, {-1, 5}, {399, 299}, {400, 10}};
    // The skipped pixels use up their numbers too: 10 + 4 = 14, and the two texts read 10 and 12.
    EXPECT_EQ(wndMarkPixels(*window, Canvas(), pixels, 10), 14);
    const auto squares = Canvas().Of(WndCanvasOpKind::Polygon);
    ASSERT_EQ(squares.size(), 2u);
    EXPECT_EQ(squares[0]->points.front(), (WndPixel{3, 3}));
    EXPECT_EQ(squares[0]->pen.colour, kWndVertexPenColour);
    EXPECT_EQ(squares[0]->brush.colour, kWndVertexBrushColour);
    const auto texts = Canvas().Of(WndCanvasOpKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, u"10");
    EXPECT_EQ(texts[1]->text, u"12");
    // The text starts 3 pixels right of and below its vertex, even where that is already outside
    // the view.
    EXPECT_EQ(texts[1]->a, (WndPixel{402, 302}));
    EXPECT_EQ(texts[0]->textColour, 0u);
    EXPECT_EQ(texts[0]->bkColour, 0xFFFFFFu);
    EXPECT_FALSE(texts[0]->bkTransparent);
    // The marks use a pen of their own, so the caller's dashed pen has to be selected again
    // afterwards or the next line would be drawn in the mark's colour.
    EXPECT_EQ(Canvas().CurrentPen().spec, pen->spec);
}
