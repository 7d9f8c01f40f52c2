// Where a window puts its view, frames and tab strip, and how the back buffer's bits are sized and
// read.
#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// Checks how wndLayoutOf splits an area into a view, three frames and an optional tab strip, and
// how wndBitsSize and wndBitsPixel measure and read a bitmap's bytes. The layout is held first
// against placements worked out by hand, then against rules that must hold for random areas,
// extreme ones included. The two edge helpers turn a place into its right and bottom edge for
// those rules. The bitmap tests build on each other's terms: the size gives the row stride, and
// the sign of the height decides which row of bytes a pixel is read from.
int64_t LayoutTestRight(const WndPlace& p)
{
    // Widening x before adding makes the sum 64 bits wide, so an edge past the int32_t range does
    // not overflow.
    return int64_t{p.x} + p.width;
}
int64_t LayoutTestBottom(const WndPlace& p)
{
    return int64_t{p.y} + p.height;
}

} // namespace

TEST(WndLayout, EachStylePlacesViewFramesAndStrip)
{
    struct Case {
        const char* what;
        bool rulers;
        bool tabs;
        WndPlace area;
        WndPlace view;
        WndPlace strip;
        WndPlace left;
        WndPlace top;
        WndPlace right;
    };
    // Rulers make the left and top frames 19 wide, the strip alone makes them 5, neither makes
    // them 0; the right frame is 5 wide only with a strip. In the last case the 28 high strip
    // exceeds the 20 high area, so view and side frames get height 0 and the strip stays at the
    // area's top.
    const Case cases[] = {
        // 300 - 28 - 19 high, 400 - 19 - 5 wide.
        {"rulers and tab strip", true, true, {0, 0, 400, 300}, {19, 19, 376, 253}, {0, 272, 400, 28},
         {0, 0, 19, 272}, {19, 0, 381, 19}, {395, 19, 5, 253}},
        {"rulers only", true, false, {10, 20, 400, 300}, {29, 39, 381, 281}, {}, {10, 20, 19, 300},
         {29, 20, 381, 19}, {410, 39, 0, 281}},
        {"tab strip only", false, true, {0, 0, 400, 300}, {5, 5, 390, 267}, {0, 272, 400, 28}, {0, 0, 5, 272},
         {5, 0, 395, 5}, {395, 5, 5, 267}},
        {"neither", false, false, {3, 4, 200, 100}, {3, 4, 200, 100}, {}, {3, 4, 0, 100}, {3, 4, 200, 0},
         {203, 4, 0, 100}},
        {"too small for the rulers", true, true, {0, 0, 10, 20}, {19, 19, 0, 0}, {0, 0, 10, 28}, {0, 0, 19, 0},
         {19, 0, 0, 19}, {5, 19, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WndLayout layout = wndLayoutOf(c.area.x, c.area.y, c.area.width, c.area.height, c.rulers, c.tabs);
        EXPECT_EQ(layout.view, c.view);
        EXPECT_EQ(layout.tabStrip, c.strip);
        EXPECT_EQ(layout.frames[kWndFrameLeft], c.left);
        EXPECT_EQ(layout.frames[kWndFrameTop], c.top);
        EXPECT_EQ(layout.frames[kWndFrameRight], c.right);
        // The outer placement is the area given, strip included.
        EXPECT_EQ(layout.outer.height, std::max(c.area.height, c.tabs ? kWndTabStripHeight : 0));
    }
}

TEST(WndLayout, AnyAreaGivesSizesOfZeroOrMoreAndRoomyOnesNest)
{
    std::mt19937 random(20261214);
    // A draw over the whole int32_t range practically never hits its ends or the values around 0,
    // so a quarter of the values come from this list.
    const int32_t extremes[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 0, 1};
    std::uniform_int_distribution<int32_t> any(std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
    std::uniform_int_distribution<int32_t> pick(0, 4);
    for (int i = 0; i < 20000; ++i) {
        const auto value = [&] { return random() % 4 == 0 ? extremes[pick(random)] : any(random); };
        const WndLayout layout = wndLayoutOf(value(), value(), value(), value(), random() % 2, random() % 2);
        for (const WndPlace& p : {layout.view, layout.tabStrip, layout.outer, layout.frames[0], layout.frames[1],
                                  layout.frames[2]}) {
            EXPECT_GE(p.width, 0);
            EXPECT_GE(p.height, 0);
        }
    }

    std::uniform_int_distribution<int32_t> position(-100000, 100000);
    // From 60 up there is room for everything: 60 - 28 - 19 leaves a view 13 high and 60 - 19 - 5
    // one 36 wide. Nothing is clamped, which the exact checks below depend on.
    std::uniform_int_distribution<int32_t> size(60, 5000);
    for (int i = 0; i < 20000; ++i) {
        const bool rulers = random() % 2;
        const bool tabs = random() % 2;
        const WndPlace area{position(random), position(random), size(random), size(random)};
        const WndLayout layout = wndLayoutOf(area.x, area.y, area.width, area.height, rulers, tabs);
        SCOPED_TRACE(testing::Message() << area.x << ", " << area.y << ", " << area.width << " x " << area.height);
        EXPECT_EQ(layout.outer, area);
        // The view lies in the area above the strip, and no frame covers it.
        EXPECT_GE(layout.view.x, area.x);
        EXPECT_GE(layout.view.y, area.y);
        EXPECT_LE(LayoutTestRight(layout.view), LayoutTestRight(area));
        EXPECT_LE(LayoutTestBottom(layout.view), LayoutTestBottom(area) - (tabs ? kWndTabStripHeight : 0));
        if (tabs) {
            EXPECT_EQ(LayoutTestBottom(layout.tabStrip), LayoutTestBottom(area));
        }
        // Right and bottom edges are exclusive, so a frame may end on the very coordinate where
        // the view starts.
        EXPECT_LE(LayoutTestRight(layout.frames[kWndFrameLeft]), layout.view.x);
        EXPECT_LE(LayoutTestBottom(layout.frames[kWndFrameTop]), layout.view.y);
        EXPECT_GE(layout.frames[kWndFrameRight].x, LayoutTestRight(layout.view));
    }
}

TEST(WndLayout, BitsAreSizedByRowsOfFourBytesAndRefusedBeyondTheLimit)
{
    struct Case {
        int32_t width;
        int32_t height;
        uint16_t bitCount;
        size_t size;
    };
    // Rows are rounded up to four bytes: 3 pixels of 24 bits are 9 bytes, stored as 12, and a
    // single 1-bit pixel takes 4. A negative height counts by its magnitude, a negative width
    // gives 0. Exactly 2^30 bytes still pass, one more row does not. The last case has a height
    // whose magnitude does not fit in int32_t.
    const Case cases[] = {
        {320, 240, 32, 320u * 240u * 4u}, {3, 2, 24, 2 * 12}, {5, -3, 24, 3 * 16}, {1, 1, 1, 4},
        {0, 10, 32, 0},                   {10, 0, 32, 0},     {10, 10, 0, 0},      {-4, 10, 32, 0},
        {16384, 16384, 32, 1u << 30},     {16384, 16385, 32, 0},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 32, 0},
    };
    for (const Case& c : cases) {
        WndBitmapInfo info;
        info.width = c.width;
        info.height = c.height;
        info.bitCount = c.bitCount;
        EXPECT_EQ(wndBitsSize(info), c.size) << c.width << " x " << c.height << " at " << c.bitCount;
    }
}

TEST(WndLayout, PixelsAreReadFromTheRowTheHeightsSignNames)
{
    WndBitmapInfo info;
    info.width = 3;
    info.height = 2;
    info.bitCount = 24;
    // Bottom-up: the first row of bytes is the lower row of the picture.
    std::vector<uint8_t> bits(wndBitsSize(info), 0);
    // Two rows of 12 bytes each, 9 of pixels and 3 of padding.
    const size_t stride = bits.size() / 2;
    bits[2 * 3 + 0] = 0x30; // blue of (2, 1)
    bits[2 * 3 + 1] = 0x20;
    bits[2 * 3 + 2] = 0x10;
    bits[stride + 0] = 0xFF; // blue of (0, 0)
    EXPECT_EQ(wndBitsPixel(info, bits, 2, 1), yqRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(wndBitsPixel(info, bits, 0, 0), yqRgb(0, 0, 0xFF));
    // The bytes stay the same, but a negative height makes the first row the upper one, so the
    // colour found at (2, 1) is now at (2, 0).
    info.height = -2;
    EXPECT_EQ(wndBitsPixel(info, bits, 2, 0), yqRgb(0x10, 0x20, 0x30));

    // Outside the picture, other depths and short bits give nothing.
    EXPECT_FALSE(wndBitsPixel(info, bits, 3, 0));
    EXPECT_FALSE(wndBitsPixel(info, bits, 0, 2));
    EXPECT_FALSE(wndBitsPixel(info, bits, -1, 0));
    // One byte short, 23 of 24, refuses even pixel (0, 0), whose own bytes are still there: the
    // length is judged for the whole picture.
    bits.pop_back();
    EXPECT_FALSE(wndBitsPixel(info, bits, 0, 0));
    // At 16 bits the picture needs 2 rows of 8 bytes, so 64 bytes are plenty and the refusal comes
    // from the depth.
    info.bitCount = 16;
    EXPECT_FALSE(wndBitsPixel(info, std::vector<uint8_t>(64), 0, 0));
}
