// The raster export's arithmetic: sizes in pixels from dots per inch both ways, and resolutions
// that cannot be rendered with giving no size and no dot size.
#include "engine/window/wnd_raster_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks how a rectangle in millimetres and a resolution become an image size. Dots per inch are
// first turned into dots per millimetre, the unit that wndRasterPixels, wndRasterDotSize and
// wndRasterResolutionOk take. A resolution that is zero, negative, infinite or not a number has to
// end in an empty size and no dot size.
TEST(WndRasterParams, PixelSizesFollowTheResolutionInDotsPerInch)
{
    struct Case {
        const char* what;
        CGeRect rect;
        double dpi;
        int64_t width;
        int64_t height;
    };
    // At 300 dpi, 254 mm are 10 inches and give 3000 pixels. 38.1 dpi is 1.5 dots per millimetre,
    // so a side of 1 mm rounds up to 2. 25.4 dpi is one dot per millimetre; there only the
    // oversized width is cut and the height stays 1.
    const Case cases[] = {
        {"300 dpi over 254 x 127 mm", {0, 0, 254, 127}, 300.0, 3000, 1500},
        {"100 dpi over one inch", {10, 20, 35.4, 45.4}, 100.0, 100, 100},
        {"a side rounded to the nearest pixel", {0, 0, 1.0, 1.0}, 38.1, 2, 2},
        {"a reversed rectangle measures the same", {254, 127, 0, 0}, 300.0, 3000, 1500},
        {"an empty rectangle", {5, 5, 5, 5}, 300.0, 0, 0},
        {"a side past any image is cut to the maximum", {0, 0, 1e300, 1}, 25.4, kRasterSideMax, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ZvRasterSize size = wndRasterPixels(c.rect, wndRasterDotsPerMm(c.dpi));
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(WndRasterParams, DotsPerInchAndPerMillimetreConvertBothWays)
{
    for (const double dpi : {1.0, 72.0, 96.0, 100.0, 254.0, 300.0, 600.0, 2400.0}) {
        EXPECT_NEAR(wndRasterDpi(wndRasterDotsPerMm(dpi)), dpi, 1e-9 * dpi);
        // A window at 0.254 mm per pixel shows 100 dpi.
        EXPECT_NEAR(wndRasterDpi(1.0 / (kRasterMmPerInch / dpi)), dpi, 1e-9 * dpi);
    }
}

TEST(WndRasterParams, AResolutionThatIsNotAboveZeroGivesNoSizeAndNoDotSize)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {0.0, -1.0, -0.0, inf, -inf, std::nan("")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(wndRasterResolutionOk(bad));
        EXPECT_FALSE(wndRasterDotSize(bad).has_value());
        const ZvRasterSize size = wndRasterPixels({0, 0, 100, 100}, bad);
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
    }
    ASSERT_TRUE(wndRasterDotSize(4.0).has_value());
    // Four dots per millimetre make each dot 0.25 mm wide.
    EXPECT_DOUBLE_EQ(*wndRasterDotSize(4.0), 0.25);
}

} // namespace
