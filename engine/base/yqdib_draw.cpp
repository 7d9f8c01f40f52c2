// The plan of CYqDib::Draw: destination rectangle, clipping and the visible part of the image.
#include "engine/base/yqdib_draw.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Works out where a CYqDib lands on the device and which of its columns and rows are needed there.
// yqDibPlanDraw settles the blend mode, then the destination rectangle with inclusive edges, and
// compares that with the clip rectangle. A destination fully inside gives a whole-image plan; one
// partly covered is mapped back to image columns and rows through the scales gx and gy. Edges are
// computed in 64 bits, and FitsInt guards their narrowing into the plan.
bool FitsInt(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

} // namespace

bool yqDibPlanDraw(const CYqDib& dib, const YqDibPlace& place, YqDibDrawPlan& plan)
{
    if (dib.Empty())
        return false;
    // From here on the plan is overwritten even when the result is false, so it may be used only
    // after true.
    plan = {};
    plan.mode = dib.drawMode;
    // Opaque drawing of a 32-bit image becomes a blend so that its alpha bytes count. An image
    // already in blend mode uses the constant alpha alone.
    if (dib.Bits() == 32 && plan.mode == kDibDrawOpaque) {
        plan.mode = kDibDrawBlend;
        plan.constantAlpha = 255;
        plan.pixelAlpha = true;
    } else if (plan.mode == kDibDrawBlend) {
        plan.constantAlpha = uint8_t(dib.alpha & 0xFF);
    }
    const int64_t w = dib.Width();
    const int64_t h = dib.Height();
    int64_t left = 0, right = 0, top = 0, bottom = 0;
    double gx = 1.0, gy = 1.0;
    // Both sizes are needed for stretching; if either is 0, the image keeps its own size.
    const bool sized = place.width != 0 && place.height != 0;
    if (sized) {
        if (place.width < 2 || place.height < 2)
            return false;
        left = place.x;
        right = int64_t{place.x} + place.width - 1;
        bottom = place.y;
        // place.y is the bottom row and y grows downwards: y 199 with height 100 covers the rows
        // 100 to 199.
        top = int64_t{place.y} - place.height + 1;
        gx = double(place.width) / double(w);
        gy = double(place.height) / double(h);
    } else if (place.corner) {
        left = place.x;
        right = place.x + w - 1;
        top = place.y - h;
        bottom = int64_t{place.y} - 1;
    } else {
        left = place.x - w / 2;
        right = left + w - 1;
        bottom = place.y + h / 2;
        top = bottom - h + 1;
    }
    const int64_t outW = sized ? place.width : w;
    const int64_t outH = sized ? place.height : h;
    // Without a clip rectangle the destination serves as its own, so the whole-image case below
    // applies.
    const int64_t clipLeft = place.clip ? place.clipLeft : left;
    const int64_t clipRight = place.clip ? place.clipRight : right;
    const int64_t clipTop = place.clip ? place.clipTop : top;
    const int64_t clipBottom = place.clip ? place.clipBottom : bottom;
    if (left >= clipLeft && right <= clipRight && top >= clipTop && bottom <= clipBottom) {
        if (!FitsInt(left) || !FitsInt(top) || !FitsInt(outW) || !FitsInt(outH))
            return false;
        plan.whole = true;
        plan.columns = uint32_t(w);
        plan.rows = uint32_t(h);
        plan.x = int32_t(left);
        plan.y = int32_t(top);
        plan.width = int32_t(outW);
        plan.height = int32_t(outH);
        return true;
    }
    if (!(clipLeft < right && left < clipRight && clipTop < bottom && top < clipBottom))
        return false;
    int64_t c0 = 0, c1 = w - 1, r0 = 0, r1 = h - 1;
    int64_t x0 = left, x1 = right, y0 = top, y1 = bottom;
    if (left < clipLeft) {
        // With left 0, scale 2 and clipLeft 5 this gives column 2, and x0 becomes 4: the part
        // starts with the column that the clip edge cuts, so it can begin a little outside the
        // clip rectangle.
        c0 = int64_t(double(clipLeft - left) / gx);
        x0 = int64_t(gx * double(c0)) + left;
    }
    if (clipRight < right) {
        c1 = std::min<int64_t>(w - 1, int64_t(double(clipRight - left) / gx));
        x1 = int64_t(gx * double(c1 + 1)) + left;
    }
    if (top < clipTop) {
        r0 = int64_t(double(clipTop - top) / gy);
        y0 = top + int64_t(gy * double(r0));
    }
    if (clipBottom < bottom) {
        r1 = std::min<int64_t>(h - 1, int64_t(double(clipBottom - top) / gy));
        y1 = top + int64_t(gy * double(r1 + 1));
    }
    c0 = std::clamp<int64_t>(c0, 0, w - 1);
    r0 = std::clamp<int64_t>(r0, 0, h - 1);
    if (c1 < c0 || r1 < r0)
        return false;
    int64_t m = c1 - c0 + 1;
    int64_t deviceW = x1 - x0 + 1;
    // Sub-byte depths start at a whole byte and end at the byte's end.
    if (dib.Bits() == 1 || dib.Bits() == 4) {
        // Column 13 moves back to 8 at 1 bit and to 12 at 4 bits.
        c0 = dib.Bits() == 1 ? c0 / 8 * 8 : c0 / 2 * 2;
        c1 = dib.Bits() == 1 ? std::min(w - 1, c1 / 8 * 8 + 7) : std::min(w - 1, c1 / 2 * 2 + 3);
        m = c1 - c0 + 1;
        x0 = int64_t(gx * double(c0) + 0.5) + left;
        deviceW = int64_t(gx * double(m) + 0.5);
    }
    if (!FitsInt(x0) || !FitsInt(y0) || !FitsInt(deviceW) || !FitsInt(y1 - y0 + 1))
        return false;
    plan.column = uint32_t(c0);
    plan.row = uint32_t(r0);
    plan.columns = uint32_t(m);
    plan.rows = uint32_t(r1 - r0 + 1);
    plan.x = int32_t(x0);
    plan.y = int32_t(y0);
    plan.width = int32_t(deviceW);
    plan.height = int32_t(y1 - y0 + 1);
    return true;
}
