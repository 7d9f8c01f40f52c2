// The view transform: conversions, window size and limits, pixel-size bounds, zooms, pans,
// scrolls, the magnifier view, the saved view and the frozen view.
#include "engine/window/tests/wnd_coordspace_test_support.h"
#include "engine/window/tests/wnd_view_test_support.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// NaN compares false with every number, so a plain range check can let it through. It therefore
// gets cases of its own beside the infinities.
constexpr double kCoordTestNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kCoordTestInf = std::numeric_limits<double>::infinity();

} // namespace

using CoordSpaceConversion = CoordSpaceFixture;
using CoordSpaceBounds = CoordSpaceFixture;
using CoordSpaceZoom = CoordSpaceFixture;
using CoordSpaceScroll = CoordSpaceFixture;
using CoordSpaceMagnifier = CoordSpaceFixture;
using CoordSpaceSaved = CoordSpaceFixture;
using CoordSpaceRefusal = CoordSpaceFixture;

// The offset from the top-left corner is divided by the pixel size, half a pixel is added, the
// fraction is cut off toward zero, and the window origin is added last. The result is held within
// plus or minus the pixel limit.
TEST_F(CoordSpaceConversion, DrawingPointsRoundTowardZeroAndStayWithinThePixelLimit)
{
    // Pixel size 0.2, left 0, top 100, origin (10, 20).
    constexpr double ps = 0.2;
    constexpr int32_t L = kWndPixelLimit;
    struct Case {
        const char* what;
        CGePoint point;
        int32_t px;
        int32_t py;
    };
    // At 0.6 pixels right, 0.6 + 0.5 = 1.1 cuts to 1 and gives 10 + 1 = 11. At 1.6 pixels left,
    // -1.6 + 0.5 = -1.1 cuts to -1 and gives 9. At 0.7 pixels left, -0.2 cuts to 0, so rounding is
    // not symmetric about the corner. A NaN coordinate ends at the negative limit without
    // disturbing the other one.
    const Case cases[] = {
        {"top-left corner", {0.0, 100.0}, 10, 20},
        {"centre", {50.0, 50.0}, 260, 270},
        {"0.7 pixels left and above truncates -0.2 to the origin", {-0.7 * ps, 100.0 + 0.7 * ps}, 10, 20},
        {"1.6 pixels left and above", {-1.6 * ps, 100.0 + 1.6 * ps}, 9, 19},
        {"0.4 pixels right and below", {0.4 * ps, 100.0 - 0.4 * ps}, 10, 20},
        {"0.6 pixels right and below", {0.6 * ps, 100.0 - 0.6 * ps}, 11, 21},
        {"far right and below", {1e12, -1e12}, L, L},
        {"far left and above", {-1e12, 1e12}, -L, -L},
        {"largest doubles", {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}, L, L},
        {"infinities", {-kCoordTestInf, kCoordTestInf}, -L, -L},
        {"NaN x", {kCoordTestNaN, 50.0}, -L, 270},
        {"NaN y", {50.0, kCoordTestNaN}, 260, -L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WndPixel pixel = view.DrwToPixel(c.point);
        EXPECT_EQ(pixel.x, c.px);
        EXPECT_EQ(pixel.y, c.py);
    }
}

TEST_F(CoordSpaceConversion, APointFarOutsideAViewOfTinyPixelsIsHeldAtTheLimit)
{
    // The minimum has to be lowered first, or the zoom below would be held at a far larger pixel
    // size.
    view.StoreMinPixelSize(1e-9);
    ASSERT_TRUE(view.ZoomRect({0.0, 0.0, 500e-9, 500e-9}, true));
    ASSERT_NEAR(view.View().pixelSize, 1e-9, 1e-18);
    // 1000 units at 1e-9 per pixel are 1e12 pixels, too many for a 32-bit integer, so the value
    // must be held before it is converted. The next point, 3 units to the left, is 3e9 pixels away
    // and overflows as well.
    const WndPixel far = view.DrwToPixel(1000.0, -1000.0);
    EXPECT_EQ(far.x, kWndPixelLimit);
    EXPECT_EQ(far.y, kWndPixelLimit);
    const WndPixel farNegative = view.DrwToPixel(-3.0, 5.0);
    EXPECT_EQ(farNegative.x, -kWndPixelLimit);
    EXPECT_EQ(farNegative.y, -kWndPixelLimit);
    // The origin itself near the limit does not push a pixel past it.
    ASSERT_TRUE(view.SetWindowRect(kWndPixelLimit, -kWndPixelLimit, 500, 500, true));
    const WndPixel edge = view.DrwToPixel(400e-9, 600e-9);
    EXPECT_EQ(edge.x, kWndPixelLimit);
    EXPECT_EQ(edge.y, -kWndPixelLimit);
}

// The inverse adds no half pixel: a pixel stands for the exact drawing point at its offset, and
// the forward conversion rounds to the nearest such point.
TEST_F(CoordSpaceConversion, PixelsMapBackToDrawingPointsAndLengthsAreHeld)
{
    struct Case {
        int32_t px;
        int32_t py;
        CGePoint point;
    };
    // Pixel (0, 0) lies 10 left of and 20 above the origin (10, 20). At 0.2 units per pixel that
    // is x = -2 and y = 100 + 4 = 104, so pixels outside the window convert too.
    const Case cases[] = {
        {10, 20, {0.0, 100.0}},
        {260, 270, {50.0, 50.0}},
        {0, 0, {-2.0, 104.0}},
        {kWndPixelLimit, -kWndPixelLimit, {(kWndPixelLimit - 10.0) * 0.2, 100.0 + (kWndPixelLimit + 20.0) * 0.2}},
    };
    for (const Case& c : cases) {
        const CGePoint point = view.PixelToDrw(c.px, c.py);
        EXPECT_NEAR(point.x, c.point.x, 1e-6);
        EXPECT_NEAR(point.y, c.point.y, 1e-6);
    }
    // A length is divided by the pixel size without the origin and keeps its sign.
    struct LengthCase {
        double length;
        int32_t pixels;
    };
    // 1.0 / 0.2 gives 5 pixels, and 0.29 / 0.2 = 1.45 gives 1. A NaN length gives 0, unlike a NaN
    // coordinate, which goes to the negative limit.
    const LengthCase lengths[] = {
        {1.0, 5}, {0.29, 1}, {-1.0, -5}, {1e12, kWndPixelLimit}, {-kCoordTestInf, -kWndPixelLimit}, {kCoordTestNaN, 0},
    };
    for (const LengthCase& c : lengths)
        EXPECT_EQ(view.DrwToPixelLength(c.length), c.pixels) << c.length;
}

// Width may run from 0 to 1000000000 and height from 10 to the same maximum, ends included. One
// bad side refuses the whole call, origin included.
TEST_F(CoordSpaceBounds, WindowSizesOutOfRangeAreRefusedAndChangeNothing)
{
    struct Case {
        int32_t width;
        int32_t height;
        bool accepted;
    };
    const Case cases[] = {
        {1000000000, 1000000000, true}, {1000000001, 500, false}, {-1, 500, false},
        {500, 9, false},                {500, 10, true},          {500, 1000000001, false},
        {500, -10, false},              {0, 500, true},
    };
    for (const Case& c : cases) {
        CountingCoordSpace space;
        EXPECT_EQ(space.SetWindowRect(3, 4, c.width, c.height, true), c.accepted) << c.width << " x " << c.height;
        EXPECT_EQ(space.viewChanges, c.accepted ? 1 : 0);
        EXPECT_EQ(space.View().originX, c.accepted ? 3 : 0);
        // 500 is the height a new space has before any size is set, so a refused call must leave
        // exactly that.
        EXPECT_EQ(space.View().viewHeight, c.accepted ? static_cast<uint32_t>(c.height) : 500u);
    }
}

// Zero width is an accepted size, so nothing may divide by it. The pixel size then comes from the
// height alone, 100 / 500 = 0.2, and the visible rectangle shrinks to a line at the centre, x =
// 50.
TEST_F(CoordSpaceBounds, AViewWithoutWidthStillHasAFiniteTransform)
{
    ASSERT_TRUE(view.SetWindowRect(0, 0, 0, 500, true));
    EXPECT_NEAR(view.View().pixelSize, 0.2, 1e-12);
    EXPECT_TRUE(std::isfinite(view.View().left));
    expectRectNear(view.View().visible, {50.0, 0.0, 50.0, 100.0});
    const CGeRect limits{0.0, 0.0, 100.0, 100.0};
    view.SetLimits(&limits);
    EXPECT_EQ(view.View().maxPixelSize, 0.0) << "a view without width takes no limits";
    ASSERT_TRUE(view.SetWindowRect(0, 0, 500, 500, true));
    view.SetLimits(&limits);
    // Limits set earlier survive the loss of the width, and their maximum is worked out from the
    // height only: 100 / 250 = 0.4.
    ASSERT_TRUE(view.SetWindowRect(0, 0, 0, 250, true));
    EXPECT_NEAR(view.View().maxPixelSize, 0.4, 1e-12);
}

// When a bound takes effect, the requested rectangle is rewritten to what is really shown;
// otherwise it stays as asked, even where the visible rectangle is larger.
TEST_F(CoordSpaceBounds, PixelSizeIsClampedAtBothBoundsAroundTheRequestedCentre)
{
    const CGeRect limits{0.0, 0.0, 100.0, 100.0};
    struct Case {
        const char* what;
        bool withLimits;
        CGeRect rect;
        double pixelSize;
        CGeRect requested;
        CGeRect visible;
    };
    // In the first case 0.001 / 500 is far below the minimum of 0.001, so the view shows 500 *
    // 0.001 = 0.5 units about x = 50. In the third, 0.49999 / 500 falls only 2e-8 short and is
    // left alone. In the last, 1000 / 500 = 2 is cut to 0.2, which gives 450 to 550 about the
    // centre, and the limits then pull that back to 0 to 100.
    const Case cases[] = {
        {"a rectangle 0.001 wide shows 0.5 units", false, {49.9995, 50.0, 50.0005, 50.0}, 0.001,
         {49.75, 49.75, 50.25, 50.25}, {49.75, 49.75, 50.25, 50.25}},
        {"just above the minimum is kept", false, {0.0, 0.0, 0.5 + 2e-5, 0.1}, (0.5 + 2e-5) / 500.0,
         {0.0, 0.0, 0.5 + 2e-5, 0.1}, {0.0, 0.05 - (0.5 + 2e-5) / 2.0, 0.5 + 2e-5, 0.05 + (0.5 + 2e-5) / 2.0}},
        {"within the slack of the minimum is kept", false, {0.0, 0.0, 0.5 - 1e-5, 0.5 - 1e-5}, (0.5 - 1e-5) / 500.0,
         {0.0, 0.0, 0.5 - 1e-5, 0.5 - 1e-5}, {0.0, 0.0, 0.5 - 1e-5, 0.5 - 1e-5}},
        {"no maximum without limits", false, {0.0, 0.0, 1000.0, 1000.0}, 2.0, {0.0, 0.0, 1000.0, 1000.0},
         {0.0, 0.0, 1000.0, 1000.0}},
        {"above the maximum is clamped and shifted into the limits", true, {0.0, 0.0, 1000.0, 1000.0}, 0.2,
         {0.0, 0.0, 100.0, 100.0}, {0.0, 0.0, 100.0, 100.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingCoordSpace space;
        // The size comes before the limits, because the maximum pixel size is worked out from
        // both.
        ASSERT_TRUE(space.SetWindowRect(0, 0, 500, 500, false));
        if (c.withLimits)
            space.SetLimits(&limits);
        ASSERT_TRUE(space.ZoomRect(c.rect, true));
        EXPECT_NEAR(space.View().pixelSize, c.pixelSize, 1e-12);
        expectRectNear(space.View().requested, c.requested, 1e-9);
        expectRectNear(space.View().visible, c.visible, 1e-9);
    }
}

// The rule differs by axis and by size. Where the view is smaller than the limits it must stay
// inside them; where it is larger it must cover them.
TEST_F(CoordSpaceBounds, LimitsShiftTheViewBackInsideOrMakeItCoverThem)
{
    const CGeRect limits{0.0, 0.0, 100.0, 100.0};
    struct Case {
        const char* what;
        int32_t width;
        int32_t height;
        CGeRect start;
        double dx;
        double dy;
        CGeRect visible;
    };
    // A start of 0 to 50 panned by 80 would show 80 to 130 and is shifted back to 50 to 100. In
    // the 1000 pixel window the start shows -50 to 150; panned by 80 that is 30 to 230, which
    // uncovers the low side, so it stops at 0 to 200. Panned by 20 it shows -30 to 170, still
    // covers the limits and stays.
    const Case cases[] = {
        {"pan right past the high side", 500, 500, {0, 0, 50, 50}, 80, 0, {50, 0, 100, 50}},
        {"pan left past the low side", 500, 500, {50, 0, 100, 50}, -80, 0, {0, 0, 50, 50}},
        {"pan up past the high side", 500, 500, {0, 0, 50, 50}, 0, 80, {0, 50, 50, 100}},
        {"pan down past the low side", 500, 500, {0, 50, 50, 100}, 0, -80, {0, 0, 50, 50}},
        {"pan inside stays", 500, 500, {0, 0, 50, 50}, 30, 20, {30, 20, 80, 70}},
        {"a view as large as the limits covers them", 500, 500, {0, 0, 100, 100}, 10, -10, {0, 0, 100, 100}},
        {"a wide view covers the limits from the left", 1000, 500, {0, 0, 100, 100}, 80, 0, {0, 0, 200, 100}},
        {"a wide view covers the limits from the right", 1000, 500, {0, 0, 100, 100}, -80, 0, {-100, 0, 100, 100}},
        {"a wide view inside its freedom stays", 1000, 500, {0, 0, 100, 100}, 20, 0, {-30, 0, 170, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingCoordSpace space;
        ASSERT_TRUE(space.SetWindowRect(0, 0, c.width, c.height, false));
        space.SetLimits(&limits);
        ASSERT_TRUE(space.ZoomRect(c.start, true));
        space.Pan(c.dx, c.dy);
        expectRectNear(space.View().visible, c.visible, 1e-9);
        // Requested rectangle, top-left corner and visible rectangle move together.
        EXPECT_NEAR(space.View().left, space.View().visible.left, 1e-9);
        EXPECT_NEAR(space.View().top, space.View().visible.top, 1e-9);
        // Only the centres are compared, since the requested rectangle may be narrower than the
        // visible one.
        const double cx = (space.View().requested.left + space.View().requested.right) / 2.0;
        EXPECT_NEAR(cx, (space.View().visible.left + space.View().visible.right) / 2.0, 1e-9);
    }
}

// The maximum is the pixel size at which the whole limits rectangle just fits, so it follows the
// window size as well as the limits.
TEST_F(CoordSpaceBounds, LimitsAreClearedByNothingNoSizeOrNoView)
{
    const CGeRect limits{0.0, 0.0, 100.0, 100.0};
    view.SetLimits(&limits);
    EXPECT_NEAR(view.View().maxPixelSize, 0.2, 1e-12);
    EXPECT_EQ(view.viewChanges, 1);
    // The larger of 100 / 1000 and 100 / 250 counts, hence 0.4. It is updated even though no
    // recomputation of the view is asked for.
    ASSERT_TRUE(view.SetWindowRect(0, 0, 1000, 250, false));
    EXPECT_NEAR(view.View().maxPixelSize, 0.4, 1e-12);

    // Limits need a positive width and height. Reversed corners are not swapped here, whereas a
    // zoom rectangle accepts them in either order.
    const CGeRect flat{0.0, 5.0, 100.0, 5.0};
    const CGeRect reversed{100.0, 0.0, 0.0, 100.0};
    const CGeRect* const clearing[] = {nullptr, &flat, &reversed};
    for (const CGeRect* rect : clearing) {
        // Good limits are put back each round, so that each of the three inputs has something to
        // clear.
        view.SetLimits(&limits);
        view.SetLimits(rect);
        EXPECT_FALSE(yqRectIsSet(view.View().limits));
        EXPECT_EQ(view.View().maxPixelSize, 0.0);
    }
}

// The point's pixel offset from the top-left corner is taken before and after the zoom. Comparing
// offsets avoids the whole-pixel rounding of the conversion functions.
TEST_F(CoordSpaceZoom, ZoomingAboutAPointKeepsItUnderTheSamePixel)
{
    struct Case {
        double factor;
        CGePoint point;
    };
    // A point such as (-40, 130) lies outside the view and is held in place just the same.
    const Case cases[] = {
        {1.3, {10.0, 90.0}}, {2.0, {75.0, 20.0}}, {0.5, {-40.0, 130.0}}, {1.0 / 1.3, {99.0, 1.0}},
        {1e6, {33.0, 66.0}}, // clamped at the minimum pixel size; the point still stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        CountingCoordSpace space;
        ASSERT_TRUE(space.SetWindowRect(0, 0, 640, 480, false));
        ASSERT_TRUE(space.ZoomRect({0.0, 0.0, 100.0, 100.0}, true));
        const double before = space.View().pixelSize;
        const double ox = (c.point.x - space.View().left) / space.View().pixelSize;
        const double oy = (space.View().top - c.point.y) / space.View().pixelSize;
        space.ZoomScale(c.factor, true, c.point.x, c.point.y);
        EXPECT_EQ(space.viewChanges, 2);
        EXPECT_NEAR((c.point.x - space.View().left) / space.View().pixelSize, ox, 1e-6);
        EXPECT_NEAR((space.View().top - c.point.y) / space.View().pixelSize, oy, 1e-6);
        // A factor above 1 makes pixels smaller. The view starts at 100 / 480, about 0.208 units
        // per pixel, so the factor 1e6 runs into the minimum. No limits are set, so nothing stops
        // the pixel size from growing.
        EXPECT_NEAR(space.View().pixelSize, std::max(before / c.factor, space.View().minPixelSize), 1e-12);
    }
}

// The zoom factor is shared state, read by zooming in and not by zooming out. The two calls
// therefore cancel out only when it is 1.3.
TEST_F(CoordSpaceZoom, ZoomInUsesTheZoomFactorAndZoomOutAlwaysOnePointThree)
{
    const double factors[] = {1.3, 2.0, 5.0, 1.1};
    for (double factor : factors) {
        SCOPED_TRACE(factor);
        wndState().zoomFactor = factor;
        ASSERT_TRUE(view.ZoomRect({0.0, 0.0, 100.0, 100.0}, true));
        // With false the point is ignored and the zoom is about the view's centre. 0.2 * 1.3 =
        // 0.26 over 500 pixels shows 130 units, 65 on each side of 50.
        view.ZoomOut(false, 0.0, 0.0);
        EXPECT_NEAR(view.View().pixelSize, 0.2 * 1.3, 1e-12);
        expectRectNear(view.View().visible, {50.0 - 65.0, 50.0 - 65.0, 50.0 + 65.0, 50.0 + 65.0}, 1e-9);
        view.ZoomIn(false, 0.0, 0.0);
        // With a factor of 2 this is 0.26 / 2 = 0.13, not the 0.2 the round began with.
        EXPECT_NEAR(view.View().pixelSize, 0.2 * 1.3 / factor, 1e-12);
    }
}

TEST_F(CoordSpaceZoom, ScaledPixelSizesStopAtBothBounds)
{
    // Twice as wide as the starting view, so there is room to zoom out before the maximum of 200 /
    // 500 = 0.4 is reached.
    const CGeRect limits{0.0, 0.0, 200.0, 200.0};
    view.SetLimits(&limits);
    ASSERT_NEAR(view.View().maxPixelSize, 0.4, 1e-12);
    // The request is 0.2 / 0.1 = 2, held at 0.4. About the centre 50 that would show -50 to 150,
    // which the limits then shift to 0 to 200.
    view.ZoomScale(0.1, false, 0.0, 0.0);
    EXPECT_NEAR(view.View().pixelSize, 0.4, 1e-12);
    expectRectNear(view.View().visible, limits, 1e-9);
    view.ZoomScale(1e9, true, 100.0, 100.0);
    EXPECT_NEAR(view.View().pixelSize, view.View().minPixelSize, 1e-12);
    // The point (100, 100) is the centre of that view, so it stays at the window origin 10 plus
    // half of 500 pixels. The tolerance of 1 allows for rounding to a whole pixel.
    EXPECT_NEAR(view.DrwToPixel(100.0, 100.0).x, 10 + 250, 1);
}

TEST_F(CoordSpaceZoom, ZoomPosCentresOnThePointWithThePixelSize)
{
    // 500 pixels of 0.5 units show 250 units, 125 on each side of the point.
    view.ZoomPos(300.0, -40.0, 0.5);
    EXPECT_NEAR(view.View().pixelSize, 0.5, 1e-12);
    expectRectNear(view.View().visible, {300.0 - 125.0, -40.0 - 125.0, 300.0 + 125.0, -40.0 + 125.0}, 1e-9);
    // Below the minimum the view only moves.
    view.ZoomPos(0.0, 0.0, 1e-6);
    EXPECT_NEAR(view.View().pixelSize, 0.5, 1e-12);
    expectRectNear(view.View().visible, {-125.0, -125.0, 125.0, 125.0}, 1e-9);
    EXPECT_EQ(view.viewChanges, 2);
}

TEST_F(CoordSpaceZoom, PanAndPanToCentreMoveTheView)
{
    // Pan moves by a distance, while the centring call below takes a position, so its result does
    // not depend on the pan before it.
    view.Pan(15.0, -5.0);
    expectRectNear(view.View().visible, {15.0, -5.0, 115.0, 95.0});
    view.PanToCentre({0.0, 0.0});
    expectRectNear(view.View().visible, {-50.0, -50.0, 50.0, 50.0});
    EXPECT_EQ(view.viewChanges, 2);
}

namespace {

// Extents and pages fill 95 % of the view: a margin of 2.5 % of the view on every side.
constexpr double kFill = 0.95;

// Builds a square, because the view it is compared with is 500 x 500 pixels.
CGeRect Around(double cx, double cy, double half)
{
    return {cx - half, cy - half, cx + half, cy + half};
}

} // namespace

// Each of the three zooms runs once with its rectangle unset, where it must do nothing and report
// nothing, and once with it set.
TEST_F(CoordSpaceZoom, ExtentsPageAndLimitsZoomsShowTheirRectangleWhenSet)
{
    // Tells the loop which of the three rectangles to fill in before the zoom runs.
    enum class Shown { extents, page, limits };
    struct Case {
        const char* what;
        std::function<void(CCoordSpace&)> zoom;
        Shown shown;
        CGeRect rect;
        CGeRect visible;
    };
    // Extents 200 wide fill 95 % of the view, so the view is 200 / 0.95, about 210.5 units wide.
    // The page is 400 x 200, so its longer side decides and the half width is 200 / 0.95. The
    // limits get no margin.
    const Case cases[] = {
        {"extents with a margin", [](CCoordSpace& s) { s.ZoomExtents(); }, Shown::extents, {0, 0, 200, 200},
         Around(100, 100, 100 / kFill)},
        {"page with a margin", [](CCoordSpace& s) { s.ZoomPage(); }, Shown::page, {0, 0, 400, 200},
         Around(200, 100, 200 / kFill)},
        {"limits", [](CCoordSpace& s) { s.ZoomLimits(); }, Shown::limits, {0, 0, 300, 300}, {0, 0, 300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool set : {false, true}) {
            CountingCoordSpace space;
            ASSERT_TRUE(space.SetWindowRect(0, 0, 500, 500, true));
            // The extents are emptied so that the unset round finds none.
            space.StoreExtents({});
            space.viewChanges = 0;
            const CGeRect rect = set ? c.rect : CGeRect{};
            if (c.shown == Shown::extents)
                space.StoreExtents(rect);
            else if (c.shown == Shown::page)
                wndTestEditView(space, [&](WndViewState& v) {
                    v.pageRect = rect;
                });
            else
                space.SetLimits(&rect);
            // Counted after the rectangle is stored, because setting limits reports a view change
            // of its own.
            const int changes = space.viewChanges;
            const CGeRect before = space.View().visible;
            c.zoom(space);
            EXPECT_EQ(space.viewChanges, changes + (set ? 1 : 0));
            expectRectNear(space.View().visible, set ? c.visible : before, 1e-9);
        }
    }
}

TEST_F(CoordSpaceZoom, ZoomExtentsIgnoresTheLimitsForThatViewOnly)
{
    const CGeRect limits{0.0, 0.0, 100.0, 100.0};
    view.SetLimits(&limits);
    view.StoreExtents({0.0, 0.0, 1000.0, 1000.0});
    view.ZoomExtents();
    EXPECT_NEAR(view.View().pixelSize, 1000.0 / kFill / 500.0, 1e-12);
    expectRectNear(view.View().visible, Around(500, 500, 500 / kFill), 1e-9);
    EXPECT_NEAR(view.View().maxPixelSize, 0.2, 1e-12);
    // An all-zero rectangle asks for the extents too, but under the limits.
    ASSERT_TRUE(view.ZoomRect({}, true));
    EXPECT_NEAR(view.View().pixelSize, 0.2, 1e-12);
    expectRectNear(view.View().visible, limits, 1e-9);
}

// The three calls build on each other and keep the centre at 50: a width of 50 shows 25 to 75, a
// height of 200 shows -50 to 150, and 0.1 units over 500 pixels shows 25 to 75 again.
TEST_F(CoordSpaceZoom, ViewSizesAndPixelSizeAreSetByZoomingAboutTheCentre)
{
    EXPECT_TRUE(view.SetViewWidth(50.0));
    expectRectNear(view.View().visible, {25.0, 25.0, 75.0, 75.0});
    EXPECT_TRUE(view.SetViewHeight(200.0));
    expectRectNear(view.View().visible, {-50.0, -50.0, 150.0, 150.0});
    EXPECT_TRUE(view.SetPixelSize(0.1));
    EXPECT_NEAR(view.View().pixelSize, 0.1, 1e-12);
    expectRectNear(view.View().visible, {25.0, 25.0, 75.0, 75.0});
    EXPECT_EQ(view.viewChanges, 3);
}

// With false the zoom only stores the requested rectangle. The pixel size, the visible rectangle
// and the report wait for the next recomputation.
TEST_F(CoordSpaceZoom, RecomputingReportsTheViewChangeOnce)
{
    EXPECT_TRUE(view.ZoomRect({0.0, 0.0, 10.0, 10.0}, false));
    EXPECT_EQ(view.viewChanges, 0);
    EXPECT_NEAR(view.View().pixelSize, 0.2, 1e-12) << "no recomputation asked";
    // Applies the stored request: 10 units over 500 pixels give 0.02.
    view.UpdateTransform();
    EXPECT_EQ(view.viewChanges, 1);
    EXPECT_NEAR(view.View().pixelSize, 0.02, 1e-12);
    EXPECT_TRUE(view.ZoomRect({10.0, 10.0, 0.0, 0.0}, true)) << "corners in either order";
    EXPECT_NEAR(view.View().pixelSize, 0.02, 1e-12);
    expectRectNear(view.View().visible, {0.0, 0.0, 10.0, 10.0});
}

// The expected moves are in pixels and are multiplied by the pixel size, so a scroll covers the
// same distance on the screen at any zoom.
TEST_F(CoordSpaceScroll, ScrollCodesPanByLinesPagesAndThumbChanges)
{
    // Pixel size 0.2: a line is 3.2 units, a page 12.8.
    struct Case {
        int32_t code;
        bool vertical;
        int32_t position;
        double dxPixels;
        double dyPixels;
    };
    // Codes 0 and 1 move 16 pixels, 2 and 3 move 64, and 4 and 5 move by the position argument,
    // taken as a change and not as a place. The vertical sign is turned round because drawing y
    // grows upward: position 7 moves the view 7 * 0.2 = 1.4 units down, but 1.4 to the right when
    // horizontal.
    const Case cases[] = {
        {0, true, 0, 0, 16},   {1, true, 0, 0, -16},   {2, true, 0, 0, 64},   {3, true, 0, 0, -64},
        {4, true, 7, 0, -7},   {5, true, -3, 0, 3},    {0, false, 0, -16, 0}, {1, false, 0, 16, 0},
        {2, false, 0, -64, 0}, {3, false, 0, 64, 0},   {4, false, 7, 7, 0},   {5, false, -3, -3, 0},
        {6, true, 9, 0, 0},    {-1, false, 9, 0, 0},   {8, false, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.vertical ? " vertical" : " horizontal"));
        // Scrolls add up, so the view is put back before each code, and the count is cleared
        // because this zoom reports a change too.
        ASSERT_TRUE(view.ZoomRect({0.0, 0.0, 100.0, 100.0}, true));
        view.viewChanges = 0;
        view.Scroll(c.code, c.vertical, c.position);
        // Other codes, negative ones included, must neither move the view nor report a change.
        const bool moves = c.code >= 0 && c.code <= 5;
        EXPECT_EQ(view.viewChanges, moves ? 1 : 0);
        const double dx = c.dxPixels * 0.2;
        const double dy = c.dyPixels * 0.2;
        expectRectNear(view.View().visible, {dx, dy, 100.0 + dx, 100.0 + dy});
    }
}

// Switching on stores the visible rectangle and shows a part 1 / factor as wide; switching off
// zooms back to the stored rectangle and empties it.
TEST_F(CoordSpaceMagnifier, MagnifierShowsAPartAndGivesTheViewBack)
{
    EXPECT_FALSE(view.MagnifierOff());
    // Without a point the view's centre is used: 100 / 4 = 25 units about 50, so 37.5 to 62.5.
    ASSERT_TRUE(view.MagnifierOn(4.0, nullptr));
    EXPECT_TRUE(view.View().magnifierOn);
    expectRectNear(view.View().magnifierSaved, {0.0, 0.0, 100.0, 100.0});
    expectRectNear(view.View().visible, {37.5, 37.5, 62.5, 62.5});
    // A second call while it is on must fail, or the small part would overwrite the stored view
    // and the way back would be lost.
    EXPECT_FALSE(view.MagnifierOn(2.0, nullptr)) << "already on";
    ASSERT_TRUE(view.MagnifierOff());
    EXPECT_FALSE(view.View().magnifierOn);
    EXPECT_FALSE(yqRectIsSet(view.View().magnifierSaved));
    expectRectNear(view.View().visible, {0.0, 0.0, 100.0, 100.0});
    EXPECT_FALSE(view.MagnifierOff());

    const CGePoint at{10.0, 80.0};
    // The largest factor accepted: 100 / 100 = 1 unit, centred on the given point.
    ASSERT_TRUE(view.MagnifierOn(100.0, &at));
    expectRectNear(view.View().visible, {9.5, 79.5, 10.5, 80.5});
    ASSERT_TRUE(view.MagnifierOff());
}

// Factors from 2 to 100 are accepted, ends included. A refusal must come before anything is
// stored, since a stored rectangle without the magnifier on would leave the state inconsistent.
TEST_F(CoordSpaceMagnifier, MagnifierRefusesFactorsOutOfRangeAndBadPoints)
{
    const CGePoint nanPoint{kCoordTestNaN, 1.0};
    const CGePoint infPoint{1.0, -kCoordTestInf};
    struct Case {
        double factor;
        const CGePoint* point;
    };
    // The last two cases pair a good factor with a bad point, so it is the point that causes the
    // refusal.
    const Case cases[] = {
        {1.999, nullptr}, {100.001, nullptr}, {0.0, nullptr},       {-4.0, nullptr},
        {kCoordTestNaN, nullptr}, {kCoordTestInf, nullptr}, {4.0, &nanPoint}, {4.0, &infPoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_FALSE(view.MagnifierOn(c.factor, c.point));
        EXPECT_FALSE(view.View().magnifierOn);
        EXPECT_FALSE(yqRectIsSet(view.View().magnifierSaved));
        EXPECT_EQ(view.viewChanges, 0);
    }
}

// The saved view is a copy of the whole state, so size, history and the frozen flag come back
// together with the rectangles.
TEST_F(CoordSpaceSaved, RestoreSavedPutsTheWholeViewBackOnce)
{
    // Nothing has been saved yet, so there is nothing to restore.
    EXPECT_FALSE(view.RestoreSaved());
    view.PushZoomHistory(kWndZoomTagCommand);
    const WndViewState before = view.View();
    view.SaveView();
    // From here on the size, the zoom, the history and the frozen flag are all changed, so that a
    // field left out of the restore shows up below.
    ASSERT_TRUE(view.SetWindowRect(0, 0, 2000, 1000, true));
    view.ZoomPos(-500.0, 7.0, 3.0);
    view.PushZoomHistory(kWndZoomTagCommand);
    // Restoring must work on a frozen view, and it lifts the freeze because the saved copy was not
    // frozen.
    view.SetViewFrozen(true);
    ASSERT_TRUE(view.RestoreSaved());
    EXPECT_EQ(view.View().originX, before.originX);
    EXPECT_EQ(view.View().viewWidth, before.viewWidth);
    EXPECT_EQ(view.View().viewHeight, before.viewHeight);
    // Compared exactly, because the values are to be copied back and not recomputed from the
    // requested rectangle.
    EXPECT_EQ(view.View().pixelSize, before.pixelSize);
    EXPECT_EQ(view.View().left, before.left);
    EXPECT_EQ(view.View().top, before.top);
    EXPECT_TRUE(sameCoordRect(view.View().visible, before.visible));
    EXPECT_TRUE(sameCoordRect(view.View().requested, before.requested));
    EXPECT_EQ(view.View().historyCount, before.historyCount);
    EXPECT_FALSE(view.View().viewFrozen);
    EXPECT_FALSE(view.RestoreSaved()) << "the copy is freed";
}

// Freezing blocks changes to what is shown, not the window size, because the transform must go on
// matching the window.
TEST_F(CoordSpaceRefusal, AFrozenViewRefusesEveryZoomButKeepsItsWindowSize)
{
    const std::function<void(CCoordSpace&)> zooms[] = {
        [](CCoordSpace& s) { EXPECT_FALSE(s.ZoomRect({1, 1, 2, 2}, true)); },
        [](CCoordSpace& s) { EXPECT_FALSE(s.ZoomRect({}, true)); },
        [](CCoordSpace& s) { s.ZoomIn(true, 3.0, 4.0); },
        [](CCoordSpace& s) { s.ZoomOut(false, 0.0, 0.0); },
        [](CCoordSpace& s) { s.ZoomPos(1.0, 2.0, 0.5); },
        [](CCoordSpace& s) { s.Pan(5.0, 5.0); },
        [](CCoordSpace& s) { s.PanToCentre({-9.0, 9.0}); },
        [](CCoordSpace& s) { s.ZoomExtents(); },
        [](CCoordSpace& s) { s.Scroll(3, true, 0); },
        [](CCoordSpace& s) { s.SetPixelSize(0.01); },
        [](CCoordSpace& s) { EXPECT_FALSE(s.ZoomPrevious()); },
        [](CCoordSpace& s) { EXPECT_FALSE(s.MagnifierOn(2.0, nullptr)); },
    };
    // Stored before the freeze, so that going back has an entry it could take. The count checked
    // in the loop shows that a refusal does not use it up.
    view.PushZoomHistory(kWndZoomTagCommand);
    // With extents present, the extents zoom and the all-zero rectangle have something to show, so
    // only the freeze can stop them.
    view.StoreExtents({0.0, 0.0, 10.0, 10.0});
    view.SetViewFrozen(true);
    for (const auto& zoom : zooms) {
        zoom(view);
        EXPECT_TRUE(sameCoordRect(view.View().visible, {0.0, 0.0, 100.0, 100.0}));
        EXPECT_EQ(view.View().historyCount, 1u);
        EXPECT_EQ(view.viewChanges, 0);
        EXPECT_FALSE(view.View().magnifierOn);
    }
    // The same 100 units now spread over 250 pixels, hence 0.4.
    EXPECT_TRUE(view.SetWindowRect(0, 0, 250, 250, true));
    EXPECT_NEAR(view.View().pixelSize, 0.4, 1e-12);
}

// Each case makes one call on a new space and then compares the view with a copy taken before. A
// NaN that got into the pixel size or a corner would spread to each later conversion, so the check
// has to come before anything is stored.
TEST_F(CoordSpaceRefusal, NonFiniteInputIsRefusedEverywhere)
{
    const double nan = kCoordTestNaN;
    const double inf = kCoordTestInf;
    // Finite by itself, but big minus -big and big plus big both overflow to infinity. Checking
    // only the corners would miss that.
    const double big = std::numeric_limits<double>::max();
    struct Case {
        std::string what;
        std::function<void(CountingCoordSpace&)> act;
    };
    // Some inputs are finite and go wrong only in the arithmetic. Scaling by 1e-308 gives a pixel
    // size of 0.2 / 1e-308 = 2e307, which is still finite, but 500 such pixels are not.
    const Case cases[] = {
        {"ZoomRect NaN left", [=](auto& s) { EXPECT_FALSE(s.ZoomRect({nan, 0, 1, 1}, true)); }},
        {"ZoomRect NaN bottom", [=](auto& s) { EXPECT_FALSE(s.ZoomRect({0, nan, 1, 1}, true)); }},
        {"ZoomRect NaN right", [=](auto& s) { EXPECT_FALSE(s.ZoomRect({0, 0, nan, 1}, true)); }},
        {"ZoomRect NaN top", [=](auto& s) { EXPECT_FALSE(s.ZoomRect({0, 0, 1, nan}, true)); }},
        {"ZoomRect all NaN", [=](auto& s) { EXPECT_FALSE(s.ZoomRect({nan, nan, nan, nan}, true)); }},
        {"ZoomRect infinite", [=](auto& s) { EXPECT_FALSE(s.ZoomRect({-inf, 0, 1, 1}, true)); }},
        {"ZoomRect overflowing width", [=](auto& s) { EXPECT_FALSE(s.ZoomRect({-big, 0, big, 1}, true)); }},
        {"ZoomRect overflowing centre", [=](auto& s) { EXPECT_FALSE(s.ZoomRect({0, big, 1, big}, true)); }},
        {"ZoomRect of NaN extents", [=](auto& s) {
             // Storing takes the bad value, so the refusal has to come from the zoom that reads
             // it.
             s.StoreExtents({0, 0, nan, 1});
             EXPECT_FALSE(s.ZoomRect({}, true));
         }},
        {"ZoomExtents of NaN extents", [=](auto& s) {
             s.StoreExtents({nan, 0, 1, 1});
             s.ZoomExtents();
         }},
        {"ZoomPage of an infinite page", [=](auto& s) {
             // The page rectangle is written straight into the view state, and the zoom must check
             // it when it reads it.
             wndTestEditView(s, [&](WndViewState& v) {
                 v.pageRect = {0, 0, inf, 1};
             });
             s.ZoomPage();
         }},
        {"ZoomScale NaN factor", [=](auto& s) { s.ZoomScale(nan, false, 0, 0); }},
        {"ZoomScale infinite factor", [=](auto& s) { s.ZoomScale(inf, false, 0, 0); }},
        {"ZoomScale zero factor", [=](auto& s) { s.ZoomScale(0.0, false, 0, 0); }},
        {"ZoomScale NaN point", [=](auto& s) { s.ZoomScale(2.0, true, nan, 0); }},
        {"ZoomScale tiny factor overflows", [=](auto& s) { s.ZoomScale(1e-308, false, 0, 0); }},
        {"ZoomIn NaN zoom factor", [=](auto& s) {
             // Here the bad value comes from shared state and not from an argument, so checking
             // the arguments alone would not catch it.
             wndState().zoomFactor = nan;
             s.ZoomIn(false, 0, 0);
         }},
        {"ZoomIn infinite point", [=](auto& s) { s.ZoomIn(true, 0, inf); }},
        {"ZoomOut NaN point", [=](auto& s) { s.ZoomOut(true, nan, nan); }},
        {"ZoomPos NaN x", [=](auto& s) { s.ZoomPos(nan, 0, 0.5); }},
        {"ZoomPos NaN size", [=](auto& s) { s.ZoomPos(0, 0, nan); }},
        {"ZoomPos infinite size", [=](auto& s) { s.ZoomPos(0, 0, inf); }},
        {"Pan NaN", [=](auto& s) { s.Pan(nan, 0); }},
        {"Pan infinite", [=](auto& s) { s.Pan(0, -inf); }},
        {"Pan overflowing", [=](auto& s) { s.Pan(big, 0); }},
        {"PanToCentre NaN", [=](auto& s) { s.PanToCentre({0, nan}); }},
        {"SetViewWidth NaN", [=](auto& s) { EXPECT_FALSE(s.SetViewWidth(nan)); }},
        {"SetViewWidth infinite", [=](auto& s) { EXPECT_FALSE(s.SetViewWidth(inf)); }},
        {"SetViewWidth zero", [=](auto& s) { EXPECT_FALSE(s.SetViewWidth(0.0)); }},
        {"SetViewHeight NaN", [=](auto& s) { EXPECT_FALSE(s.SetViewHeight(nan)); }},
        {"SetViewHeight negative", [=](auto& s) { EXPECT_FALSE(s.SetViewHeight(-1.0)); }},
        {"SetPixelSize NaN", [=](auto& s) { EXPECT_FALSE(s.SetPixelSize(nan)); }},
        {"SetPixelSize infinite", [=](auto& s) { EXPECT_FALSE(s.SetPixelSize(inf)); }},
        {"SetPixelSize negative", [=](auto& s) { EXPECT_FALSE(s.SetPixelSize(-0.1)); }},
        {"MagnifierOn NaN factor", [=](auto& s) { EXPECT_FALSE(s.MagnifierOn(nan, nullptr)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are not part of the space, so a new space alone would not undo what an
        // earlier case did to them.
        wndSettings() = kept;
        CountingCoordSpace space;
        ASSERT_TRUE(space.SetWindowRect(0, 0, 500, 500, true));
        const WndViewState before = space.View();
        // Setting the window size has reported a change, which must not count against the call
        // under test.
        space.viewChanges = 0;
        c.act(space);
        EXPECT_EQ(space.viewChanges, 0);
        EXPECT_TRUE(sameCoordRect(space.View().requested, before.requested));
        EXPECT_TRUE(sameCoordRect(space.View().visible, before.visible));
        // Exact equality is intended: a refused call must not even recompute the view.
        EXPECT_EQ(space.View().pixelSize, before.pixelSize);
        EXPECT_EQ(space.View().left, before.left);
        EXPECT_EQ(space.View().top, before.top);
        EXPECT_FALSE(space.View().magnifierOn);
    }
}

// Bad limits are not refused in favour of the old ones; they clear them, just as a null or empty
// rectangle does.
TEST_F(CoordSpaceRefusal, NonFiniteLimitsClearTheLimits)
{
    const CGeRect limits{0.0, 0.0, 100.0, 100.0};
    // The sides of the third rectangle are finite, but its height, the maximum minus its negative,
    // overflows to infinity.
    const CGeRect bad[] = {
        {kCoordTestNaN, 0, 1, 1},
        {0, 0, kCoordTestInf, 1},
        {0, -std::numeric_limits<double>::max(), 1, std::numeric_limits<double>::max()},
    };
    for (const CGeRect& rect : bad) {
        view.SetLimits(&limits);
        // Makes sure there is a maximum to lose, or the zero expected below would prove nothing.
        ASSERT_GT(view.View().maxPixelSize, 0.0);
        view.viewChanges = 0;
        view.SetLimits(&rect);
        EXPECT_FALSE(yqRectIsSet(view.View().limits));
        EXPECT_EQ(view.View().maxPixelSize, 0.0);
        // Clearing lifts the bound without moving the view, so no change is reported. The count
        // was reset after the good limits were set, as those may report one.
        EXPECT_EQ(view.viewChanges, 0);
    }
}
