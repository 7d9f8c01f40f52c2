// The placement of a window's parts and the reading of the back buffer's bits.
#include "engine/window/wnd_layout.h"

#include "engine/window/wnd_records.h"

#include <algorithm>
#include <limits>

namespace {

// Splits a window's area into rectangles and finds single pixels in a bitmap's bytes. wndLayoutOf
// calculates in 64 bits and passes each rectangle through LayoutPlace and LayoutClamp, so sums
// near the 32-bit ends saturate instead of wrapping. wndBitsPixel takes both its length check and
// its row stride from wndBitsSize, so the two must agree on row padding.
int32_t LayoutClamp(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

WndPlace LayoutPlace(int64_t x, int64_t y, int64_t width, int64_t height)
{
    return {LayoutClamp(x), LayoutClamp(y), LayoutClamp(std::max<int64_t>(width, 0)),
            LayoutClamp(std::max<int64_t>(height, 0))};
}

} // namespace

WndLayout wndLayoutOf(int32_t x, int32_t y, int32_t width, int32_t height, bool rulers, bool tabStrip)
{
    const int64_t r = rulers ? kWndRulerSize : 0;
    const int64_t t = tabStrip ? kWndTabStripHeight : 0;
    const int64_t m = tabStrip ? kWndTabMargin : 0;
    const int64_t x0 = x;
    const int64_t y0 = y;
    const int64_t w = std::max<int64_t>(width, 0);
    // The strip keeps its full height even in a smaller area: a height of 10 leaves h at 0, and
    // outer becomes 28 high.
    const int64_t h = std::max<int64_t>(int64_t{height} - t, 0);

    WndLayout layout;
    if (tabStrip) {
        layout.tabStrip = LayoutPlace(x0, y0 + h, w, t);
        // With rulers, an area of 200 by 100 at the origin has h 72: the view starts at (19, 19)
        // and measures 176 by 53, and the strip lies at y 72.
        layout.view = rulers ? LayoutPlace(x0 + r, y0 + r, w - r - m, h - r)
                             : LayoutPlace(x0 + m, y0 + m, w - 2 * m, h - m);
    } else {
        layout.view = LayoutPlace(x0 + r, y0 + r, w - r, h - r);
    }
    layout.outer = LayoutPlace(x0, y0, w, h + t);

    const int64_t ruler = kWndRulerSize;
    // Without a tab strip m is 0, so the right frame has no width; without rulers as well, none of
    // the three frames covers anything.
    layout.frames[kWndFrameLeft] = LayoutPlace(x0, y0, rulers ? ruler : m, h);
    layout.frames[kWndFrameTop] =
        rulers ? LayoutPlace(x0 + ruler, y0, w - ruler, ruler) : LayoutPlace(x0 + m, y0, w - m, m);
    layout.frames[kWndFrameRight] =
        rulers ? LayoutPlace(x0 + w - m, y0 + ruler, m, h - ruler) : LayoutPlace(x0 + w - m, y0 + m, m, h - m);
    return layout;
}

size_t wndBitsSize(const WndBitmapInfo& info)
{
    if (info.width <= 0 || info.height == 0 || info.bitCount == 0 || info.bitCount > 32)
        return 0;
    const uint64_t rowBits = static_cast<uint64_t>(info.width) * info.bitCount;
    // Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
    const uint64_t stride = (rowBits + 31) / 32 * 4;
    const int64_t height = info.height;
    const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
    // Dividing the limit avoids a product that could overflow; stride is at least 4 here, because
    // width and depth are above 0.
    if (rows > kWndBitsCopyMax / stride)
        return 0;
    return static_cast<size_t>(stride * rows);
}

std::optional<YqColour> wndBitsPixel(const WndBitmapInfo& info, const std::vector<uint8_t>& bits, int32_t x, int32_t y)
{
    if (info.bitCount != 24 && info.bitCount != 32)
        return std::nullopt;
    const size_t size = wndBitsSize(info);
    // A size above 0 also means the header has rows, which the division for the stride needs.
    if (size == 0 || bits.size() < size || x < 0 || y < 0 || x >= info.width)
        return std::nullopt;
    const int64_t height = info.height;
    const int64_t rows = height < 0 ? -height : height;
    if (y >= rows)
        return std::nullopt;
    const size_t stride = size / static_cast<size_t>(rows);
    // Positive heights keep the bottom row first.
    const size_t row = static_cast<size_t>(height > 0 ? rows - 1 - y : y);
    const size_t at = row * stride + static_cast<size_t>(x) * (info.bitCount / 8);
    // The bytes lie blue, green, red; the fourth byte of a 32-bit pixel is not read.
    return yqRgb(bits[at + 2], bits[at + 1], bits[at]);
}
