// The splitter bar's place, drag distance, feedback and the pane size a drag leaves.
#include "engine/base/splitterbar.h"

#include <algorithm>
#include <limits>

// Turns a splitter drag into numbers and keeps no state: the press and the present mouse position
// give one signed distance along the moving axis, which shifts the bar's rectangle for feedback
// and changes the caller's pane size in place.
YqPixelRect yqSplitterPlace(bool vertical, int32_t length, int32_t x, int32_t y)
{
    const int32_t width = vertical ? kSplitterThickness : length;
    const int32_t height = vertical ? length : kSplitterThickness;
    return YqPixelRect{x, y, x + width, y + height};
}

int32_t yqSplitterDistance(bool vertical, int32_t pressX, int32_t pressY, int32_t x, int32_t y)
{
    const int64_t moved = vertical ? int64_t{x} - pressX : int64_t{y} - pressY;
    // Only the low 16 bits count: a move from 65530 to 4 differs by -65526, which becomes 10.
    return static_cast<int16_t>(static_cast<uint16_t>(moved & 0xFFFF));
}

YqPixelRect yqSplitterFeedback(bool vertical, const YqPixelRect& place, int32_t distance)
{
    YqPixelRect moved = place;
    if (vertical) {
        moved.left += distance;
        moved.right += distance;
    } else {
        moved.top += distance;
        moved.bottom += distance;
    }
    return moved;
}

bool yqSplitterApplyDrag(int32_t& target, int32_t distance, bool grow)
{
    if (target <= 0)
        return false;
    // 64 bits keep this from overflowing; 20 shrunk by 30 gives -10, which is kept as 1.
    const int64_t changed = grow ? int64_t{target} + distance : int64_t{target} - distance;
    const int32_t kept = static_cast<int32_t>(
        std::clamp<int64_t>(changed, kSplitterMinTarget, std::numeric_limits<int32_t>::max()));
    if (kept == target)
        return false;
    target = kept;
    return true;
}
