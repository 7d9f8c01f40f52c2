// The scroll bars' arithmetic. Every step runs on reals and is cut to whole pixels as it goes, so
// an area of many billions of pixels (large extents at a tiny pixel size) halves down to the
// 16-bit rule instead of overflowing a 32-bit pixel count first.
#include "engine/window/wnd_scrollbars.h"

#include "engine/geometry/ge_rect.h"
#include "engine/window/wnd_coordspace.h"

#include <cmath>

namespace {

// Whole pixels of a non-negative real, as the bars count them.
double scrollWhole(double pixels)
{
    return std::floor(pixels + 0.5);
}

bool scrollRectFinite(const CGeRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.bottom) && std::isfinite(r.right) && std::isfinite(r.top);
}

} // namespace

WndScrollValues wndScrollFit(double range, double page, double position)
{
    if (!(range >= 0.0))
        range = 0.0;
    if (!(page >= 0.0))
        page = 0.0;
    if (!(position >= 0.0))
        position = 0.0;
    if (position > range - page)
        position = range;
    if (page >= range)
        position = std::floor(range / 2.0);
    int32_t halvings = 0;
    while (range >= kWndScrollRangeLimit) {
        range = std::floor(range / 2.0);
        page = std::floor(page / 2.0);
        position = std::floor(position / 2.0);
        ++halvings;
    }
    // The page and the position may still exceed the halved range; the bar holds them within it.
    WndScrollValues v;
    v.range = static_cast<int32_t>(range);
    v.page = static_cast<int32_t>(std::fmin(page, range));
    v.position = static_cast<int32_t>(std::fmin(position, range));
    v.halvings = halvings;
    return v;
}

WndScrollBarsValues wndScrollBarsValues(const CGeRect& extents, const CGeRect& visible, double pixelSize)
{
    WndScrollBarsValues out;
    if (!(pixelSize > 0.0) || !std::isfinite(pixelSize) || !scrollRectFinite(extents) || !scrollRectFinite(visible))
        return out;
    CGeRect area = visible;
    const bool noExtents = extents.left == 0.0 && extents.bottom == 0.0 && extents.right == 0.0 && extents.top == 0.0;
    if (!noExtents)
        geRectUnion(extents, area);

    const double width = scrollWhole((area.right - area.left) / pixelSize);
    const double height = scrollWhole((area.top - area.bottom) / pixelSize);
    const double pageX = scrollWhole((visible.right - visible.left) / pixelSize);
    const double pageY = scrollWhole((visible.top - visible.bottom) / pixelSize);
    const double posX = scrollWhole((visible.left - area.left) / pixelSize);
    const double posY = scrollWhole((area.top - visible.top) / pixelSize);
    // A quotient may overflow to infinity for a pixel size near the smallest real; such a bar is
    // left alone.
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(pageX) || !std::isfinite(pageY) ||
        !std::isfinite(posX) || !std::isfinite(posY))
        return out;
    out.horizontal = wndScrollFit(width, pageX, posX);
    out.vertical = wndScrollFit(height, pageY, posY);
    out.valid = true;
    return out;
}
