// Point symbols: half sizes for each kind of size, the order of the figures, the filled flag and
// the beam marks.
#include "engine/window/tests/wnd_draw_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr double kPointInf = std::numeric_limits<double>::infinity();

// One row for wndPointHalfSize. A positive size is in drawing units, zero or NaN asks for the
// default, and a negative size is in pixels when pixelSizes is set, otherwise a percentage of
// refHeight, or of clientHeight while refHeight is 0.
struct HalfSizeCase {
    const char* name;
    bool pixelSizes;
    int32_t refHeight;
    uint32_t clientHeight;
    double pixelSize;
    double size;
    int32_t half;
};

// Reduces the recording to its kinds in drawing order, so that comparing one vector catches a
// missing, an extra and a misplaced figure alike.
std::vector<WndCanvasOpKind> PointOpKinds(const WndRecordingCanvas& canvas)
{
    std::vector<WndCanvasOpKind> kinds;
    for (const WndCanvasOp& op : canvas.ops)
        kinds.push_back(op.kind);
    return kinds;
}

} // namespace

TEST_F(DrawFixture, PointHalfSizesFollowTheKindOfSize)
{
    // With -10 as a share, 10 per cent of 300 pixels is 30, half of it 15; a reference height of
    // 200 gives 20 and 10. As pixels it is 10 and 5. Two drawing units at 0.5 a pixel are 4
    // pixels, half 2. The minimum of 1 holds for defaults and negative sizes, while a positive
    // size may come down to 0.
    const HalfSizeCase cases[] = {
        {"default, share of an 800-pixel client", false, 0, 800, 0.5, 0.0, 3},
        {"default in pixels", true, 0, 800, 0.5, 0.0, 3},
        {"-5 in pixels", true, 0, 800, 0.5, -5.0, 2},
        {"-10 per cent of 300 pixels", false, 0, 300, 0.5, -10.0, 15},
        {"-10 per cent of the reference height", false, 200, 300, 0.5, -10.0, 10},
        {"reference height ignored with pixel sizes", true, 200, 300, 0.5, -10.0, 5},
        {"default of a tiny client is at least 1", false, 0, 50, 0.5, 0.0, 1},
        {"-1 pixel is at least 1", true, 0, 300, 0.5, -1.0, 1},
        {"2 units at 0.5 a pixel", false, 0, 300, 0.5, 2.0, 2},
        {"2 units at 4 a pixel: one pixel, half size 0", false, 0, 300, 4.0, 2.0, 0},
        {"drawing units ignore pixel sizes", true, 0, 300, 0.5, 2.0, 2},
        {"not a number is the default", true, 0, 300, 0.5, std::nan(""), 3},
        {"huge drawing size held", false, 0, 300, 0.5, 1e300, kWndPixelLimit / 2},
        {"infinite drawing size held", false, 0, 300, 0.5, kPointInf, kWndPixelLimit / 2},
        {"minus infinity in pixels held", true, 0, 300, 0.5, -kPointInf, kWndPixelLimit / 2},
        {"huge share held", false, 0, 300, 0.5, -1e300, kWndPixelLimit / 2},
    };
    for (const HalfSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetView(400, c.clientHeight, c.pixelSize, 0.0, 150.0);
        // SetView changes the view and the canvas but not these point settings, so each row sets
        // both of them itself before asking for the half size.
        wndState().draw.pointPixelSizes = c.pixelSizes;
        wndState().draw.pointRefHeight = c.refHeight;
        EXPECT_EQ(wndPointHalfSize(*window, c.size), c.half);
    }
}

TEST_F(DrawFixture, PointFiguresComeSquareCircleDiamondThenTheMark)
{
    using K = WndCanvasOpKind;
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<K> kinds;
    };
    // A mode is a mark value plus figure flags. Outlined squares and rhombs are recorded as
    // polylines and circles as arcs; the filled flag turns them into polygons and ellipses. The
    // two strokes of a plus or cross come last, on top of the figures.
    const Case cases[] = {
        {"pixel", kWndPointPixel, {K::Polyline}},
        {"none", kWndPointNone, {}},
        {"plus", kWndPointPlus, {K::Polyline, K::Polyline}},
        {"diagonal cross", kWndPointX, {K::Polyline, K::Polyline}},
        {"tick", kWndPointTick, {K::Polyline}},
        {"mark values without a mark", 17, {}},
        {"filled square under a plus", kWndPointPlus + kWndPointSquare + kWndPointFilled,
         {K::Polygon, K::Polyline, K::Polyline}},
        {"all outlined figures, then the cross",
         kWndPointX + kWndPointSquare + kWndPointCircle + kWndPointRhomb,
         {K::Polyline, K::Arc, K::Polyline, K::Polyline, K::Polyline}},
        {"all filled figures, no mark", kWndPointNone + kWndPointSquare + kWndPointCircle + kWndPointRhomb +
                                            kWndPointFilled,
         {K::Polygon, K::Ellipse, K::Polygon}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetView also makes a new canvas, so the kinds compared below come from this row alone.
        SetView(400, 300, 0.5, 0.0, 150.0);
        wndState().draw.pointPixelSizes = true;
        wndDrawPoint(*window, Canvas(), {50.0, 100.0}, c.mode, -9.0);
        EXPECT_EQ(PointOpKinds(Canvas()), c.kinds);
    }
}

TEST_F(DrawFixture, PointFiguresHaveTheHalfSize)
{
    // 9 pixels: half size 4 about the pixel (100, 100).
    wndState().draw.pointPixelSizes = true;
    wndDrawPoint(*window, Canvas(), {50.0, 100.0}, kWndPointPlus + kWndPointSquare + kWndPointCircle, -9.0);
    // The square is drawn before the mark, so it is the first polyline; its point 2 is the corner
    // opposite point 0.
    const auto square = Canvas().Of(WndCanvasOpKind::Polyline).front();
    EXPECT_EQ(square->points.front(), (WndPixel{96, 96}));
    EXPECT_EQ(square->points[2], (WndPixel{104, 104}));
    // The right and bottom edges lie one past the last pixel: 100 + 4 + 1 = 105.
    EXPECT_EQ(Canvas().Of(WndCanvasOpKind::Arc).front()->rect, (WndPixelRect{96, 96, 105, 105}));
    const auto plus = Canvas().Of(WndCanvasOpKind::Polyline);
    ASSERT_EQ(plus.size(), 3u);
    // A stroke's end point is itself not drawn, so it stands at 105 to cover pixels 96 to 104, the
    // same nine as the square.
    EXPECT_EQ(plus[1]->points, (std::vector<WndPixel>{{96, 100}, {105, 100}}));
    EXPECT_EQ(plus[2]->points, (std::vector<WndPixel>{{100, 96}, {100, 105}}));
}

TEST_F(DrawFixture, PointOfHalfSizeZeroIsACrossOfOnePixel)
{
    // At 4 units a pixel the point lands on 400 / 4 = 100 and (1200 - 800) / 4 = 100. Its size of
    // 2 units is half a pixel, which gives half size 0, yet each stroke must still cover the
    // centre pixel.
    SetView(400, 300, 4.0, 0.0, 1200.0);
    wndDrawPoint(*window, Canvas(), {400.0, 800.0}, kWndPointPlus, 2.0);
    const auto strokes = Canvas().Of(WndCanvasOpKind::Polyline);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0]->points, (std::vector<WndPixel>{{100, 100}, {101, 100}}));
    EXPECT_EQ(strokes[1]->points, (std::vector<WndPixel>{{100, 100}, {100, 101}}));
}

TEST_F(DrawFixture, HugePointSizesStayWithinTheDrawableRange)
{
    // Positive sizes go through the drawing-unit path and negative ones through the pixel or
    // percentage path; both have to be held.
    for (const double size : {1e300, kPointInf, -kPointInf, -1e300}) {
        SetView(400, 300, 0.5, 0.0, 150.0);
        wndDrawPoint(*window, Canvas(), {1e300, -1e300}, kWndPointX + kWndPointSquare + kWndPointCircle, size);
        for (const WndCanvasOp& op : Canvas().ops) {
            for (const WndPixel& p : op.points) {
                // A centre far off the view and a large half size add up, so the bound is twice
                // the limit. Widening to 64 bits keeps abs and the doubled limit from overflowing.
                EXPECT_LT(std::abs(int64_t{p.x}), int64_t{2} * kWndPixelLimit);
                EXPECT_LT(std::abs(int64_t{p.y}), int64_t{2} * kWndPixelLimit);
            }
            EXPECT_LT(std::abs(int64_t{op.rect.right}), int64_t{2} * kWndPixelLimit);
        }
    }
}

TEST_F(DrawFixture, BeamMarksSetTheirPatternInTheirColours)
{
    // The first three colours belong to kWndPointBeam1 and the last three to kWndPointBeam0. They
    // are consecutive so that the expected colour can be computed as the first plus the ring.
    wndState().draw.beamColours = {0x10, 0x11, 0x12, 0x20, 0x21, 0x22};
    struct Case {
        int32_t mode;
        double size;
        YqColour first;
        bool circle;
    };
    // Only kWndPointBeam1 gets a circle, and only from size 7 on: 6.9 and NaN leave it out, as
    // does kWndPointBeam0 even at 20.
    for (const Case& c : {Case{kWndPointBeam0, 20.0, 0x20, false}, Case{kWndPointBeam1, 7.0, 0x10, true},
                          Case{kWndPointBeam1, 6.9, 0x10, false}, Case{kWndPointBeam1, std::nan(""), 0x10, false}}) {
        SCOPED_TRACE(c.mode);
        SetView(400, 300, 0.5, 0.0, 150.0);
        wndDrawPoint(*window, Canvas(), {50.0, 100.0}, c.mode, c.size);
        const WndPixel centre{100, 100};
        std::set<std::pair<int32_t, int32_t>> seen;
        for (const auto* op : Canvas().Of(WndCanvasOpKind::Pixel)) {
            const int32_t dx = op->a.x - centre.x;
            const int32_t dy = op->a.y - centre.y;
            EXPECT_TRUE(seen.insert({dx, dy}).second) << "a pixel set twice";
            const int32_t ring = std::abs(dx) + std::abs(dy);
            ASSERT_LE(std::abs(dx), 2);
            ASSERT_LE(std::abs(dy), 2);
            EXPECT_FALSE(std::abs(dx) == 2 && std::abs(dy) == 2) << "a corner of the 5 x 5 square";
            // Ring 0 is the centre and ring 1 its four neighbours. A pixel such as (2, 1) sums to
            // 3, so the ring is capped at 2 to share the outer colour.
            EXPECT_EQ(op->colour, c.first + static_cast<YqColour>(std::min(ring, 2)));
        }
        // 25 pixels less 4 corners make 21. With no repeats, no corners and offsets of at most 2,
        // this count proves that the whole pattern was set.
        EXPECT_EQ(seen.size(), 21u);
        const auto ellipses = Canvas().Of(WndCanvasOpKind::Ellipse);
        ASSERT_EQ(ellipses.size(), c.circle ? 1u : 0u);
        if (c.circle) {
            // 7 pixels: trunc(3.5 + 0.5) = 4 each side, a diameter of 9, drawn before the pixels.
            EXPECT_EQ(ellipses.front()->rect, (WndPixelRect{96, 96, 105, 105}));
            EXPECT_EQ(Canvas().ops.front().kind, WndCanvasOpKind::Ellipse);
        }
    }
}
