// The values of a drawing window's scroll bars: range, page and thumb position in whole pixels
// from the scroll area, the visible rectangle and the pixel size, halved together until the range
// fits the 16-bit thumb positions of the scroll messages.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>

// A range of this many units or more is halved, together with page and position.
inline constexpr int32_t kWndScrollRangeLimit = 65536;
// The bars' minimum.
inline constexpr int32_t kWndScrollMin = 1;

struct WndScrollValues {
    int32_t range = 0;
    int32_t page = 0;
    int32_t position = 0;
    // How many times the three were halved: a thumb moved by n units moved by n << halvings
    // pixels.
    int32_t halvings = 0;
    bool operator==(const WndScrollValues& other) const
    {
        return range == other.range && page == other.page && position == other.position;
    }
};

struct WndScrollBarsValues {
    WndScrollValues horizontal;
    WndScrollValues vertical;
    // False when the pixel size or a rectangle is not a finite, usable value: the bars are left
    // as they are.
    bool valid = false;
};

// One bar from whole pixels: a negative position becomes 0, one beyond range - page becomes the
// range, a page that covers the range puts the position at half the range; then all three are
// halved while the range is at or above the limit. Taken as reals, so any size fits.
WndScrollValues wndScrollFit(double range, double page, double position);

// Both bars for a view: the scroll area is the extents joined with the visible rectangle (the
// visible rectangle alone when the extents are all zero).
WndScrollBarsValues wndScrollBarsValues(const CGeRect& extents, const CGeRect& visible, double pixelSize);
