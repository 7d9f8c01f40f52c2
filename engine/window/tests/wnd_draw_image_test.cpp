// Bitmaps: missing widths and heights, frames, placeholder grids, outlines, panning, held sizes,
// stretched bitmaps, and the blend surface around the paint.
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_draw_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// A 40 x 20 bitmap of 24 bits.
std::unique_ptr<CYqDib> ImageDib()
{
    // Create takes the height before the width: 20 rows of 40 pixels give the aspect of 2 that the
    // size cases divide and multiply by.
    auto dib = std::make_unique<CYqDib>();
    // EXPECT rather than ASSERT, because a fatal assertion returns no value and cannot be used in
    // a function that returns the bitmap.
    EXPECT_TRUE(dib->Create(20, 40, 24, {}, false));
    return dib;
}

} // namespace

// wndDrawImage gets its size in drawing units and turns it into pixels; a width or height that is
// zero or negative counts as missing and is worked out from the other one through the bitmap's
// aspect. With neither usable, nothing at all is drawn.
TEST_F(DrawFixture, ImageSizesFollowTheBitmapsAspect)
{
    const auto dib = ImageDib();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double width;
        double height;
        bool drawn;
        int32_t wPix;
        int32_t hPix;
    };
    // 0.5 drawing units a pixel; the aspect is 2.
    const Case cases[] = {
        {"both given", 30.0, 10.0, true, 60, 20},
        {"width missing", 0.0, 10.0, true, 40, 20},
        {"height missing", 30.0, 0.0, true, 60, 30},
        {"negative width is missing", -4.0, 10.0, true, 40, 20},
        {"both missing", 0.0, -1.0, false, 0, 0},
        {"not numbers", std::nan(""), std::nan(""), false, 0, 0},
        {"huge width held", 1e300, 0.0, true, kWndPixelLimit, kWndPixelLimit},
        {"infinite height held", 0.0, inf, true, kWndPixelLimit, kWndPixelLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view is 400 by 300 pixels at 0.5 units a pixel with its upper-left corner at (0,
        // 150), so it shows x 0..200 and y 0..150. The counts below are per case and need the
        // recording to start empty here.
        SetView(400, 300, 0.5, 0.0, 150.0);
        wndDrawImage(*window, Canvas(), dib.get(), {10.0, 20.0}, {}, nullptr, c.width, c.height);
        const auto dibs = Canvas().Of(WndCanvasOpKind::Dib);
        if (!c.drawn) {
            // The whole recording has to be empty, not just free of bitmaps: a refused size must
            // not leave a frame or a clip behind either.
            EXPECT_TRUE(Canvas().ops.empty());
            continue;
        }
        ASSERT_EQ(dibs.size(), 1u);
        const YqDibPlace& place = dibs.front()->place;
        EXPECT_EQ(place.width, c.wPix);
        EXPECT_EQ(place.height, c.hPix);
        // The lower-left corner at the pixel of the corner point; the picture extends up and
        // right over the pixels a region of the same corners covers.
        EXPECT_EQ(place.x, 20);
        // The corner's y of 20 lies (150 - 20) / 0.5 = 260 pixels down. That is the exclusive
        // bottom edge of the rectangle, so the bottom row of the picture is 259.
        EXPECT_EQ(place.y, 259) << "placed by its bottom row";
        EXPECT_EQ(dibs.front()->rect, (WndPixelRect{20, 260 - c.hPix, 20 + c.wPix, 260}));
        EXPECT_GE(place.y, -kWndPixelLimit);
        // The placement carries the size of the view as its clip, which matters for the held sizes
        // that reach far beyond 400 by 300.
        EXPECT_EQ(place.clip, 1);
        EXPECT_EQ(place.clipRight, 400);
        EXPECT_EQ(place.clipBottom, 300);
        EXPECT_EQ(Canvas().Count(WndCanvasOpKind::Polyline), 0u) << "no frame unless selected";
    }
}

// Selection adds the frame and grid on top of the picture. Panning with panImages set replaces the
// picture by them, and with panImages clear the picture is drawn as usual.
TEST_F(DrawFixture, SelectedOrPannedImagesGetTheirFrameAndGrid)
{
    struct Case {
        const char* name;
        bool selected;
        bool panning;
        bool panImages;
        bool dib;
        bool frame;
    };
    const Case cases[] = {
        {"plain", false, false, true, true, false},
        {"selected", true, false, true, true, true},
        {"panning shows the frame only", false, true, true, false, true},
        {"panning with pictures kept", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetView(400, 300, 0.5, 0.0, 150.0);
        const auto dib = ImageDib();
        // A non-zero paintFlag on the bitmap itself is what marks the image as selected;
        // wndDrawImage has no argument for it.
        dib->paintFlag = c.selected ? 1 : 0;
        CBaseWndTestAccess::StorePanning(*window, c.panning);
        // Assigned in each pass, so no case depends on the value left by the one before.
        wndState().panImages = c.panImages;
        // 50 by 25 units: 100 by 50 pixels, grid lines at 20 and 40 pixels up, 20..80 across.
        wndDrawImage(*window, Canvas(), dib.get(), {10.0, 20.0}, {}, nullptr, 50.0, 25.0);
        EXPECT_EQ(Canvas().Count(WndCanvasOpKind::Dib), c.dib ? 1u : 0u);
        const auto lines = Canvas().Of(WndCanvasOpKind::Polyline);
        // Two lines across, four lines up and one closed frame. A line at 100 pixels across would
        // fall on the frame's own edge and is not drawn.
        ASSERT_EQ(lines.size(), c.frame ? 2u + 4u + 1u : 0u);
        if (!c.frame)
            continue;
        // The order is fixed: lines across first, from the bottom, then the upright ones from the
        // left, and the frame last. The first lies 20 pixels above the bottom, 260 - 20 = 240, and
        // lines[2] is the first upright one at 20 + 20 = 40.
        EXPECT_EQ(lines[0]->points, (std::vector<WndPixel>{{20, 240}, {120, 240}}));
        EXPECT_EQ(lines[2]->points, (std::vector<WndPixel>{{40, 260}, {40, 210}}));
        EXPECT_EQ(lines.back()->points,
                  (std::vector<WndPixel>{{20, 260}, {20, 210}, {120, 210}, {120, 260}, {20, 260}}));
    }
}

// The outline is converted to pixels and intersected with the clip before the bitmap is drawn,
// then the caller's region is selected back. Without that last step later drawing would stay cut
// to the picture's outline.
TEST_F(DrawFixture, ImageOutlineClipsAndIsSelectedBack)
{
    const auto dib = ImageDib();
    WndRegion restore;
    // A small triangle unlike the outline, so the check on the selected region cannot pass by
    // mistaking one for the other.
    restore.figures.push_back({{0, 0}, {5, 0}, {5, 5}});
    const std::vector<CGePoint> outline{{10.0, 20.0}, {40.0, 20.0}, {40.0, 30.0}, {10.0, 30.0}};
    // The height is missing here as well: 30 units across give 60 by 30 pixels, while the outline
    // is just 20 pixels high, so it really cuts the picture.
    wndDrawImage(*window, Canvas(), dib.get(), {10.0, 20.0}, outline, &restore, 30.0, 0.0);
    const auto clip = Canvas().Of(WndCanvasOpKind::IntersectClip);
    ASSERT_EQ(clip.size(), 1u);
    EXPECT_EQ(clip.front()->points, (std::vector<WndPixel>{{20, 260}, {80, 260}, {80, 240}, {20, 240}}));
    const auto dibs = Canvas().Of(WndCanvasOpKind::Dib);
    ASSERT_EQ(dibs.size(), 1u);
    EXPECT_TRUE(dibs.front()->clipped);
    const auto back = Canvas().Of(WndCanvasOpKind::SelectClip);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.front()->points, restore.figures.front());
    // Both pointers lead into the one list of recorded operations, so the greater address is the
    // later operation: the clip comes back after the bitmap.
    EXPECT_GT(back.front(), dibs.front());
}

// With a null bitmap there is no aspect to work out a missing side from. An outline is drawn
// closed, with diagonals when it has four points; failing that, one given side makes a square, and
// with neither nothing is drawn.
TEST_F(DrawFixture, FramesWithoutABitmap)
{
    struct Case {
        const char* name;
        std::vector<CGePoint> outline;
        double width;
        double height;
        std::vector<std::vector<WndPixel>> lines;
    };
    const Case cases[] = {
        {"four-point outline with its diagonals",
         {{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}},
         0.0,
         0.0,
         {{{0, 300}, {20, 300}, {20, 280}, {0, 280}, {0, 300}}, {{0, 300}, {20, 280}}, {{20, 300}, {0, 280}}}},
        {"three-point outline", {{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}}, 0.0, 0.0,
         {{{0, 300}, {20, 300}, {20, 280}, {0, 300}}}},
        {"height missing: a square", {}, 10.0, 0.0, {{{0, 300}, {0, 280}, {20, 280}, {20, 300}, {0, 300}}}},
        {"width missing: a square", {}, 0.0, 5.0, {{{0, 300}, {0, 290}, {10, 290}, {10, 300}, {0, 300}}}},
        {"no outline, no size", {}, 0.0, 0.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetView(400, 300, 0.5, 0.0, 150.0);
        wndDrawImage(*window, Canvas(), nullptr, {0.0, 0.0}, c.outline, nullptr, c.width, c.height);
        // The points are gathered into plain vectors so that one comparison covers the number of
        // lines, their order and their points.
        std::vector<std::vector<WndPixel>> lines;
        for (const auto* op : Canvas().Of(WndCanvasOpKind::Polyline))
            lines.push_back(op->points);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(Canvas().Count(WndCanvasOpKind::Dib), 0u);
    }
}

// The grid is laid out along the rectangle's own axes and then turned about its centre. The check
// undoes the turn for each end point and compares it with half the width and half the height.
TEST_F(DrawFixture, PlaceholderGridLinesLieInsideTheTurnedRectangle)
{
    for (const double angle : {0.0, 0.3, std::numbers::pi / 2, 2.5}) {
        SCOPED_TRACE(angle);
        SetView(400, 300, 0.5, 0.0, 150.0);
        const CGePoint centre{100.0, 75.0};
        const double w = 60.0;
        const double h = 35.0;
        wndDrawGridInRect(Canvas(), w, h, angle, centre, *window);
        // 70 pixels high: lines at 20, 40, 60; 120 wide: lines at 20 .. 100.
        const auto lines = Canvas().Of(WndCanvasOpKind::Polyline);
        ASSERT_EQ(lines.size(), 3u + 5u);
        for (const auto* op : lines)
            for (const WndPixel& p : op->points) {
                // Back to the rectangle's own axes, in pixels about its centre.
                const double dx = p.x - 200.0;
                // Pixel rows count downwards and drawing units upwards, so y is flipped before the
                // angle is applied.
                const double dy = 150.0 - p.y;
                const double u = dx * std::cos(angle) + dy * std::sin(angle);
                const double v = -dx * std::sin(angle) + dy * std::cos(angle);
                // Half of 120 pixels across and half of 70 up; the extra pixel allows for rounding
                // the turned ends to whole pixels.
                EXPECT_LE(std::fabs(u), 60.0 + 1.0);
                EXPECT_LE(std::fabs(v), 35.0 + 1.0);
            }
    }
    // Of a rectangle far larger than the view only the lines that can cross the view are drawn.
    SetView(400, 300, 0.5, 0.0, 150.0);
    // A loop over all the grid steps of such a width would not end in practical time, so the lines
    // have to be limited to the view before they are counted out.
    wndDrawGridInRect(Canvas(), 1e300, 1e300, 0.0, {0.0, 0.0}, *window);
    // At most the view's diagonal in grid steps (500 pixels: 25) and ends, for each direction.
    const size_t most = 2 * (500 / kWndImageGridStep + 3);
    EXPECT_LE(Canvas().Count(WndCanvasOpKind::Polyline), most);
    SetView(400, 300, 0.5, 0.0, 150.0);
    wndDrawGridInRect(Canvas(), 1e9, 1e9, 0.7, {0.0, 0.0}, *window);
    // The lower bound matters too: limiting the lines to the view must not throw away all of them
    // when the rectangle is turned and still covers the view.
    EXPECT_GT(Canvas().Count(WndCanvasOpKind::Polyline), 0u);
    EXPECT_LE(Canvas().Count(WndCanvasOpKind::Polyline), most);
}

// Unlike wndDrawImage this ignores the bitmap's aspect: 20 by 5 units become 40 by 10 pixels
// although the bitmap is twice as wide as high. The right and bottom edges are exclusive.
TEST_F(DrawFixture, StretchedBitmapCoversTheRectangleInPixels)
{
    const auto dib = ImageDib();
    wndDrawDibRect({10.0, 20.0, 30.0, 25.0}, *dib, *window, Canvas());
    const auto dibs = Canvas().Of(WndCanvasOpKind::Dib);
    ASSERT_EQ(dibs.size(), 1u);
    EXPECT_EQ(dibs.front()->rect, (WndPixelRect{20, 250, 60, 260}));
    // A rectangle without width, and one whose top lies below its bottom: both are refused, not
    // swapped into order.
    for (const CGeRect& rect : {CGeRect{10.0, 20.0, 10.0, 25.0}, CGeRect{10.0, 20.0, 30.0, 19.0}}) {
        SetView(400, 300, 0.5, 0.0, 150.0);
        wndDrawDibRect(rect, *dib, *window, Canvas());
        EXPECT_TRUE(Canvas().ops.empty());
    }
    // A bitmap on which Create was never called has no pixels to stretch, so nothing is recorded
    // even for a good rectangle.
    const CYqDib empty;
    wndDrawDibRect({10.0, 20.0, 30.0, 25.0}, empty, *window, Canvas());
    EXPECT_TRUE(Canvas().ops.empty());
}

namespace {

// A base window that notes whether a blend surface of its client size existed while it painted.
class ImageBlendWnd : public CBaseWnd {
public:
    ImageBlendWnd() : CBaseWnd(nullptr, 0, 0, 400, 300, 0, wndTestParent()) {}
    void PaintDrawing(WndCanvas& /*canvas*/, int32_t /*mode*/) override
    {
        ++paints;
        // The surface is looked at during the paint, since WmPaint has already released it by the
        // time the test gets control back.
        surfaceWidth = blendSurface ? blendSurface->Width() : 0;
        surfaceHeight = blendSurface ? blendSurface->Height() : 0;
    }
    int32_t paints = 0;
    // Starts at -1 so that a paint that never happened differs from a paint without a surface,
    // which stores 0.
    int32_t surfaceWidth = -1;
    int32_t surfaceHeight = -1;
};

} // namespace

// WmPaint makes the surface, calls PaintDrawing once and frees the surface again. The window's
// override of PaintDrawing is the one place where the test can see it alive.
TEST_F(WindowFixture, PaintMakesTheBlendSurfaceWhileBlendingIsOn)
{
    for (const bool blending : {true, false}) {
        SCOPED_TRACE(blending);
        ImageBlendWnd window;
        window.Freeze(false);
        ASSERT_TRUE(window.Resize(0, 0, 400, 300));
        window.alphaBlend = blending;
        window.WmPaint();
        ASSERT_EQ(window.paints, 1);
        // Compared with the view's size and not with 400 by 300, because the surface has to match
        // the area that is painted.
        EXPECT_EQ(window.surfaceWidth, blending ? int32_t(window.View().viewWidth) : 0);
        EXPECT_EQ(window.surfaceHeight, blending ? int32_t(window.View().viewHeight) : 0);
        EXPECT_EQ(window.blendSurface, nullptr) << "freed when the paint ends";
    }
}
