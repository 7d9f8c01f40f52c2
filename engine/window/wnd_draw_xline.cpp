// Construction lines and rays clipped to the view, also in turned views.
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// How far the horizontal line starts and ends beyond the turned view's box, in drawing units.
inline constexpr double kWndXlineOvershoot = 100.0;

} // namespace

bool wndDrawXline(CBaseWnd& window, WndCanvas& canvas, const CGePoint& base, bool ray, double angle)
{
    if (!std::isfinite(base.x) || !std::isfinite(base.y) || !std::isfinite(angle))
        return false;
    // The view turned about the base point by -angle, so the line becomes horizontal.
    const CGeRect& v = window.View().visible;
    std::array<CGePoint, 4> corners{CGePoint{v.left, v.bottom}, CGePoint{v.right, v.bottom},
                                    CGePoint{v.right, v.top}, CGePoint{v.left, v.top}};
    for (CGePoint& c : corners)
        geRotatePoint(c, base, -angle);
    CGeRect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const CGePoint& c : corners)
        box = {std::min(box.left, c.x), std::min(box.bottom, c.y), std::max(box.right, c.x), std::max(box.top, c.y)};
    if (!(base.y > box.bottom && base.y < box.top))
        return false;

    const CGeLine line{ray ? base : CGePoint{box.left - kWndXlineOvershoot, base.y},
                       CGePoint{box.right + kWndXlineOvershoot, base.y}};
    double low = 0.0;
    double high = 0.0;
    int crossings = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const CGeLine side{corners[i], corners[(i + 1) % corners.size()]};
        CGePoint at;
        if (geIntersectSegments(line, side, 0.0, 1.0, 0.0, 1.0, at) != kGeMeetInside)
            continue;
        low = crossings == 0 ? at.x : std::min(low, at.x);
        high = crossings == 0 ? at.x : std::max(high, at.x);
        ++crossings;
    }
    CGeLine drawn{};
    if (crossings >= 2 && high > low)
        drawn = {CGePoint{low, base.y}, CGePoint{high, base.y}};
    else if (crossings >= 1 && ray)
        drawn = {base, CGePoint{high, base.y}};
    else
        return false;
    geRotatePoint(drawn.start, base, angle);
    geRotatePoint(drawn.end, base, angle);
    wndDrawLine(window, canvas, drawn.start, drawn.end);
    return true;
}
