// Random rectangles, view sizes and zooms: the view shows what was asked for, pixels and drawing
// points convert back and forth within half a pixel, and a zoom about a point keeps it in place.
#include "engine/window/tests/wnd_coordspace_test_support.h"

#include <cmath>
#include <random>

namespace {

// Origin and size are in window pixels, the rectangle in drawing units.
struct CoordRandomView {
    int32_t originX;
    int32_t originY;
    int32_t width;
    int32_t height;
    CGeRect rect;
};

// The sides are drawn by exponent, from 0.01 to 10 million units, and independently, so very flat
// and very tall rectangles occur as often as near squares of any one scale would allow. Centres up
// to a million units out put small rectangles where doubles are coarse.
CoordRandomView coordRandomView(std::mt19937& random)
{
    std::uniform_int_distribution<int32_t> origin(-2000, 2000);
    std::uniform_int_distribution<int32_t> size(10, 4000);
    std::uniform_real_distribution<double> exponent(-2.0, 7.0);
    std::uniform_real_distribution<double> centre(-1e6, 1e6);
    const double width = std::pow(10.0, exponent(random));
    const double height = std::pow(10.0, exponent(random));
    const double cx = centre(random);
    const double cy = centre(random);
    // A braced list is evaluated left to right, so the four draws come in a fixed order; as
    // function arguments they could be reordered.
    return {origin(random), origin(random), size(random), size(random),
            {cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2}};
}

} // namespace

TEST(CoordSpaceProperty, TheViewContainsTheRequestedRectangleAndConversionsRoundTrip)
{
    // The fixed seed makes a failing round number reproducible with the same standard library.
    std::mt19937 random(20261214);
    for (int round = 0; round < 2000; ++round) {
        const CoordRandomView v = coordRandomView(random);
        CountingCoordSpace space;
        // Passing false puts off the recomputation, so the zoom below accounts for the single view
        // change expected.
        ASSERT_TRUE(space.SetWindowRect(v.originX, v.originY, v.width, v.height, false));
        ASSERT_TRUE(space.ZoomRect(v.rect, true));
        ASSERT_EQ(space.viewChanges, 1);
        const double ps = space.View().pixelSize;
        ASSERT_GT(ps, 0.0);
        const CGeRect& r = v.rect;
        // Rounding error grows with the size of the coordinates, not of the view. Corners near one
        // million add up to about 4 million, which allows 0.004 units.
        const double slack = 1e-9 * (std::abs(r.left) + std::abs(r.right) + std::abs(r.bottom) + std::abs(r.top));
        // A pixel size held at the lower bound no longer follows from the rectangle, so
        // containment is not checked then. The checks of the view's own width and height apply
        // either way.
        const bool clamped = ps == space.View().minPixelSize;
        if (!clamped) {
            EXPECT_LE(space.View().visible.left, v.rect.left + slack) << round;
            EXPECT_LE(space.View().visible.bottom, v.rect.bottom + slack) << round;
            EXPECT_GE(space.View().visible.right, v.rect.right - slack) << round;
            EXPECT_GE(space.View().visible.top, v.rect.top - slack) << round;
        }
        EXPECT_NEAR(space.View().visible.right - space.View().visible.left, v.width * ps, slack + 1e-12);
        EXPECT_NEAR(space.View().visible.top - space.View().visible.bottom, v.height * ps, slack + 1e-12);

        // Every pixel of the view converts to a drawing point and back to itself.
        std::uniform_int_distribution<int32_t> px(0, v.width - 1);
        std::uniform_int_distribution<int32_t> py(0, v.height - 1);
        for (int i = 0; i < 8; ++i) {
            const int32_t x = v.originX + px(random);
            const int32_t y = v.originY + py(random);
            const WndPixel back = space.DrwToPixel(space.PixelToDrw(x, y));
            EXPECT_EQ(back.x, x) << round;
            EXPECT_EQ(back.y, y) << round;
        }
        // Every drawing point in sight lands on a pixel whose point lies within half a pixel.
        std::uniform_real_distribution<double> dx(space.View().visible.left, space.View().visible.right);
        std::uniform_real_distribution<double> dy(space.View().visible.bottom, space.View().visible.top);
        for (int i = 0; i < 8; ++i) {
            const CGePoint point{dx(random), dy(random)};
            const WndPixel pixel = space.DrwToPixel(point);
            const CGePoint back = space.PixelToDrw(pixel.x, pixel.y);
            EXPECT_LE(std::abs(back.x - point.x), ps * (0.5 + 1e-6) + slack) << round;
            EXPECT_LE(std::abs(back.y - point.y), ps * (0.5 + 1e-6) + slack) << round;
        }
    }
}

TEST(CoordSpaceProperty, AZoomAboutAPointKeepsItUnderItsPixel)
{
    std::mt19937 random(41);
    // Factors run from about 0.03 to 32, covering zooms both out and in.
    std::uniform_real_distribution<double> factorExponent(-1.5, 1.5);
    // Shares below 0 or above 1 put the point up to half a view outside the visible rectangle,
    // where it must keep its offset too.
    std::uniform_real_distribution<double> share(-0.5, 1.5);
    for (int round = 0; round < 2000; ++round) {
        const CoordRandomView v = coordRandomView(random);
        CountingCoordSpace space;
        ASSERT_TRUE(space.SetWindowRect(v.originX, v.originY, v.width, v.height, false));
        ASSERT_TRUE(space.ZoomRect(v.rect, true));
        const CGePoint point{
            space.View().visible.left + share(random) * (space.View().visible.right - space.View().visible.left),
            space.View().visible.bottom + share(random) * (space.View().visible.top - space.View().visible.bottom)};
        // Offsets are in pixels from the top-left corner. Drawing y grows upward and pixel y
        // downward, so y is measured from the top.
        const double ox = (point.x - space.View().left) / space.View().pixelSize;
        const double oy = (space.View().top - point.y) / space.View().pixelSize;
        const double scale = std::abs(point.x) + std::abs(point.y) + 1.0;
        space.ZoomScale(std::pow(10.0, factorExponent(random)), true, point.x, point.y);
        // One change from the first zoom and one from the scaling.
        ASSERT_EQ(space.viewChanges, 2);
        // The offsets agree to the precision the drawing coordinates carry.
        const double tolerance = 1e-6 + 1e-12 * scale / space.View().pixelSize;
        EXPECT_NEAR((point.x - space.View().left) / space.View().pixelSize, ox, tolerance) << round;
        EXPECT_NEAR((space.View().top - point.y) / space.View().pixelSize, oy, tolerance) << round;
    }
}
