// Where a drawing window places its parts inside the area a host gives it: the view, the rulers
// or margin frames, and the layout tab strip at the bottom; and the size and pixels of the back
// buffer's bits as their header describes them.
#pragma once

#include "engine/base/yqpixel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct WndBitmapInfo;

// The rulers' width, and the tab strip's height (5 + 17 + 3 + 3) with the margin around the view
// that comes with it.
inline constexpr int32_t kWndRulerSize = 19;
inline constexpr int32_t kWndTabStripHeight = 28;
inline constexpr int32_t kWndTabMargin = 5;

// The back buffer when the view has no size yet.
inline constexpr int32_t kWndBackBufferWidthStart = 320;
inline constexpr int32_t kWndBackBufferHeightStart = 240;
// More bits than this are not kept: the copy would not fit any screen.
inline constexpr uint64_t kWndBitsCopyMax = uint64_t{1} << 30;

struct WndPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const WndPlace&) const = default;
};

struct WndLayout {
    WndPlace view;
    // Only with a tab strip.
    WndPlace tabStrip;
    // Left, top and right frame.
    std::array<WndPlace, 3> frames{};
    // The whole area, the tab strip included.
    WndPlace outer;
};

// The parts of a window with the area (x, y, width, height). Sizes never go below 0, and values
// that would leave the 32-bit range stop at its ends.
WndLayout wndLayoutOf(int32_t x, int32_t y, int32_t width, int32_t height, bool rulers, bool tabStrip);

// The bytes of the bits the header describes (rows padded to 4 bytes); 0 for a header without
// size or depth, or one whose bits would pass kWndBitsCopyMax.
size_t wndBitsSize(const WndBitmapInfo& info);
// The colour (red in the low byte) of a pixel of 24- or 32-bit bits; none outside them, for other
// depths, or when the bits are shorter than the header says.
std::optional<YqColour> wndBitsPixel(const WndBitmapInfo& info, const std::vector<uint8_t>& bits, int32_t x,
                                     int32_t y);
