// The scroll bars' values: the halving to the 16-bit rule, the clamping of the position, and
// areas far larger than 32-bit pixel counts.
#include "engine/window/wnd_scrollbars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

// The expected values are written in the order range, page, position, all in pixels after halving.
struct ScrollBarsCase {
    const char* name;
    CGeRect extents;
    CGeRect visible;
    double pixelSize;
    WndScrollValues horizontal;
    WndScrollValues vertical;
};

} // namespace

TEST(WndScrollBars, ValuesFollowTheAreaTheViewAndThePixelSize)
{
    // Range, page and position are halved together until the range is below the limit. In the
    // first case 70000, 400 and 10000 become 35000, 200 and 5000. The vertical position is
    // measured from the top: 70000 - 50300 = 19700, halved to 9850. The last case has 1e15 pixels,
    // and 34 halvings leave 58207; the page of 400000 pixels shrinks to 0. In the rounding case
    // 800.5 becomes 801, more than 1000 - 200, so the position is set to 1000.
    const ScrollBarsCase cases[] = {
        {"an area of 70,000 pixels halves range, page and position together",
         {0, 0, 70000, 70000}, {10000, 50000, 10400, 50300}, 1.0, {35000, 200, 5000}, {35000, 150, 9850}},
        {"the same area at a pixel size of a thousandth",
         {0, 0, 70, 70}, {10, 50, 10.4, 50.3}, 0.001, {35000, 200, 5000}, {35000, 150, 9850}},
        {"below the limit nothing is halved", {0, 0, 1000, 500}, {100, 100, 300, 300}, 1.0,
         {1000, 200, 100}, {500, 200, 200}},
        {"extents all zero: the visible rectangle alone, the page covering it", {0, 0, 0, 0}, {5, 5, 405, 305},
         1.0, {400, 400, 200}, {300, 300, 150}},
        {"a view larger than the extents puts the thumb at half the range", {0, 0, 10, 10}, {-50, -50, 50, 50},
         1.0, {100, 100, 50}, {100, 100, 50}},
        {"a position rounded beyond range minus page becomes the range", {0, 0, 1000, 1000},
         {800.5, 0, 1000.4, 100}, 1.0, {1000, 200, 1000}, {1000, 100, 900}},
        {"the area of a million kilometres at a micrometre pixel stays within the 16-bit rule",
         {0, 0, 1e12, 1e12}, {5e11, 5e11, 5e11 + 400, 5e11 + 300}, 1e-3, {58207, 0, 29103}, {58207, 0, 29103}},
    };
    for (const ScrollBarsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WndScrollBarsValues v = wndScrollBarsValues(c.extents, c.visible, c.pixelSize);
        ASSERT_TRUE(v.valid);
        EXPECT_EQ(v.horizontal, c.horizontal);
        EXPECT_EQ(v.vertical, c.vertical);
    }
}

// The valid flag is the only result examined, because without it the two sets of values have no
// meaning. In the last case the width is already too much for a double: 1e308 less -1e308 is
// 2e308, which becomes infinite before any division.
TEST(WndScrollBars, UnusableValuesLeaveTheBarsAlone)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    const struct {
        const char* name;
        CGeRect extents;
        CGeRect visible;
        double pixelSize;
    } cases[] = {
        {"pixel size zero", {0, 0, 10, 10}, {0, 0, 10, 10}, 0.0},
        {"negative pixel size", {0, 0, 10, 10}, {0, 0, 10, 10}, -1.0},
        {"pixel size not a number", {0, 0, 10, 10}, {0, 0, 10, 10}, nan},
        {"infinite extents", {0, 0, inf, 10}, {0, 0, 10, 10}, 1.0},
        {"visible rectangle not a number", {0, 0, 10, 10}, {nan, 0, 10, 10}, 1.0},
        {"a quotient beyond every real", {-1e308, 0, 1e308, 10}, {0, 0, 10, 10}, 1e-300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(wndScrollBarsValues(c.extents, c.visible, c.pixelSize).valid);
    }
}

// Whatever the area, the values fit the bar, and they are the exact pixel counts divided by the
// same power of two.
TEST(WndScrollBars, ValuesAreTheExactCountsHalvedAlikeUntilTheyFit)
{
    // A fixed seed repeats the same 20000 cases, and the index printed on failure names the one
    // that broke.
    std::mt19937_64 random(20261214);
    // Pixel size and scale are drawn independently across 18 powers of ten, so the counts run from
    // far below one pixel to about 1e18, well past 32 bits.
    std::uniform_real_distribution<double> exponent(-9.0, 9.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 20000; ++i) {
        const double pixelSize = std::pow(10.0, exponent(random));
        const double scale = std::pow(10.0, exponent(random));
        // These extents surround the origin, while the view may start up to one scale away on
        // either side, so it can lie partly or wholly outside them.
        const CGeRect extents{-unit(random) * scale, -unit(random) * scale, unit(random) * scale,
                              unit(random) * scale};
        const double viewScale = std::pow(10.0, exponent(random));
        const double left = (unit(random) - 0.5) * scale * 2.0;
        const double bottom = (unit(random) - 0.5) * scale * 2.0;
        const CGeRect visible{left, bottom, left + unit(random) * viewScale, bottom + unit(random) * viewScale};
        const WndScrollBarsValues v = wndScrollBarsValues(extents, visible, pixelSize);
        ASSERT_TRUE(v.valid);

        // The range covers the extents and the view together, so a view scrolled past the drawing
        // still has a place on the bar.
        CGeRect area = visible;
        area.left = std::fmin(area.left, extents.left);
        area.bottom = std::fmin(area.bottom, extents.bottom);
        area.right = std::fmax(area.right, extents.right);
        area.top = std::fmax(area.top, extents.top);
        // Rounding to whole pixels comes before halving. Dividing by a power of two is exact, so
        // one division here equals repeated halving with the remainder dropped.
        const double range = std::floor((area.right - area.left) / pixelSize + 0.5);
        const double page = std::floor((visible.right - visible.left) / pixelSize + 0.5);
        double halving = 1.0;
        while (std::floor(range / halving) >= kWndScrollRangeLimit)
            halving *= 2.0;

        const WndScrollValues& h = v.horizontal;
        ASSERT_GE(h.range, 0);
        ASSERT_LT(h.range, kWndScrollRangeLimit);
        ASSERT_GE(h.page, 0);
        ASSERT_LE(h.page, h.range);
        ASSERT_GE(h.position, 0);
        ASSERT_LE(h.position, h.range);
        EXPECT_EQ(h.range, std::floor(range / halving)) << i;
        EXPECT_EQ(h.page, std::fmin(std::floor(page / halving), h.range)) << i;
        // The number of halvings is the exponent of the divisor: three halvings mean a division by
        // 8. Whoever reads a thumb position back needs it to recover pixels.
        EXPECT_EQ(std::ldexp(1.0, h.halvings), halving) << i;
        // The vertical bar is checked for its bounds only; the exact counts above are those of the
        // horizontal one.
        ASSERT_LT(v.vertical.range, kWndScrollRangeLimit);
        ASSERT_LE(v.vertical.position, v.vertical.range);
    }
}
