// The view transform: conversions, zooms, pans, scrolls, the magnifier view and the history.
#include "engine/window/wnd_coordspace.h"

#include "engine/base/yqkeep.h"
#include "engine/geometry/ge_rect.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <cmath>

namespace {

// Slack of the pixel-size bounds, so that a rectangle chosen from a bound is not clamped again.
constexpr double kCoordClampSlack = 1e-7;
// Extents and pages are shown with a margin of this share of the view on every side, so that a
// line on the extents' edge is never on the window's border: the rectangle is enlarged so that
// it fills 1 - 2 x the share of the view.
constexpr double kCoordExtentsMarginShare = 0.025;
constexpr double kCoordExtentsMargin = 1.0 / (1.0 - 2.0 * kCoordExtentsMarginShare);
constexpr uint32_t kCoordViewSizeMax = 1000000000;
constexpr uint32_t kCoordViewHeightMin = 10;
constexpr double kCoordMagnifierMin = 2.0;
constexpr double kCoordMagnifierMax = 100.0;

bool coordFinite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

// Finite corners whose sizes and centre stay finite too: everything the transform computes from
// the rectangle then stays finite.
bool coordRectFinite(const CGeRect& r)
{
    return coordFinite(r.left, r.right) && coordFinite(r.bottom, r.top) &&
           coordFinite(r.right - r.left, r.top - r.bottom) && coordFinite(r.left + r.right, r.bottom + r.top);
}

CGePoint coordRectCentre(const CGeRect& r)
{
    return {(r.left + r.right) / 2.0, (r.bottom + r.top) / 2.0};
}

bool coordSameRect(const CGeRect& a, const CGeRect& b)
{
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

// The pixel size that fits width x height into the view. A view side of no pixels shows nothing
// along that side and takes no part (its quotient would be infinite or NaN).
double coordFitPixelSize(double width, double height, uint32_t viewWidth, uint32_t viewHeight)
{
    double size = 0.0;
    bool any = false;
    if (viewWidth > 0) {
        size = width / viewWidth;
        any = true;
    }
    if (viewHeight > 0) {
        const double h = height / viewHeight;
        size = any ? std::max(size, h) : h;
    }
    return size;
}

// Along one axis: the shift that brings a view narrower than the limits back inside them, or
// makes a view at least as wide as the limits cover them.
double coordLimitShift(double viewMin, double viewMax, double limMin, double limMax)
{
    if (viewMax - viewMin < limMax - limMin) {
        if (viewMax > limMax)
            return limMax - viewMax;
        if (viewMin < limMin)
            return limMin - viewMin;
    } else {
        if (viewMin > limMin)
            return limMin - viewMin;
        if (viewMax < limMax)
            return limMax - viewMax;
    }
    return 0.0;
}

void coordMoveRect(CGeRect& r, double dx, double dy)
{
    r.left += dx;
    r.right += dx;
    r.bottom += dy;
    r.top += dy;
}

// One coordinate of a pixel: rounded by truncation toward zero of offset + 0.5, then held within
// the pixel limit. A NaN offset (a NaN point, or a degenerate view) maps to -kWndPixelLimit: far
// to the left of or above every view, never onto the origin where it would draw in sight.
int32_t coordPixel(double offset, int32_t origin)
{
    if (std::isnan(offset))
        return -kWndPixelLimit;
    return wndHeldTrunc(std::trunc(offset + 0.5) + origin);
}

} // namespace

int32_t wndHeldTrunc(double pixels)
{
    if (std::isnan(pixels))
        return 0;
    constexpr double limit = kWndPixelLimit;
    return static_cast<int32_t>(std::clamp(pixels, -limit, limit));
}

CCoordSpace::~CCoordSpace() = default;

bool CCoordSpace::SetWindowRect(int32_t x, int32_t y, int32_t width, int32_t height, bool recompute)
{
    // The sizes are used unsigned: a negative one is far above the maximum.
    const auto w = static_cast<uint32_t>(width);
    const auto h = static_cast<uint32_t>(height);
    if (w > kCoordViewSizeMax || h < kCoordViewHeightMin || h > kCoordViewSizeMax)
        return false;
    originX = x;
    originY = y;
    viewWidth = w;
    viewHeight = h;
    if (yqRectIsSet(limits))
        maxPixelSize = coordFitPixelSize(limits.right - limits.left, limits.top - limits.bottom, viewWidth, viewHeight);
    if (recompute)
        UpdateTransform();
    return true;
}

bool CCoordSpace::ZoomRect(const CGeRect& rect, bool recompute)
{
    if (viewFrozen)
        return false;
    const CGeRect& chosen = yqRectIsZero(rect) ? extents : rect;
    if (!yqRectIsSet(chosen) || !coordRectFinite(chosen))
        return false;
    // Corners in either order: a reversed rectangle would give a negative pixel size.
    geNormRect(chosen, requested);
    if (recompute)
        UpdateTransform();
    return true;
}

void CCoordSpace::SetLimits(const CGeRect* rect)
{
    // A rectangle with a non-finite value is treated like one without size.
    if (viewWidth == 0 || viewHeight == 0 || rect == nullptr || !coordRectFinite(*rect)) {
        limits = {};
        maxPixelSize = 0.0;
        return;
    }
    limits = *rect;
    const double w = limits.right - limits.left;
    const double h = limits.top - limits.bottom;
    if (w > 0.0 && h > 0.0) {
        maxPixelSize = std::max(w / viewWidth, h / viewHeight);
        UpdateTransform();
    } else {
        limits = {};
        maxPixelSize = 0.0;
    }
}

void CCoordSpace::UpdateTransform()
{
    const CGePoint centre = coordRectCentre(requested);
    double size =
        coordFitPixelSize(requested.right - requested.left, requested.top - requested.bottom, viewWidth, viewHeight);
    bool clamped = false;
    if (minPixelSize > size + kCoordClampSlack) {
        size = minPixelSize;
        clamped = true;
    } else if (maxPixelSize > 0.0 && maxPixelSize < size - kCoordClampSlack) {
        size = maxPixelSize;
        clamped = true;
    }
    pixelSize = size;
    const double width = viewWidth * size;
    const double height = viewHeight * size;
    if (clamped)
        requested = geRectFromCentre(centre, width, height);
    left = centre.x - width / 2.0;
    top = centre.y + height / 2.0;
    geNormRect({left, top - height, left + width, top}, visible);

    if (maxPixelSize > 0.0) {
        const double dx = coordLimitShift(visible.left, visible.right, limits.left, limits.right);
        const double dy = coordLimitShift(visible.bottom, visible.top, limits.bottom, limits.top);
        coordMoveRect(requested, dx, dy);
        coordMoveRect(visible, dx, dy);
        left += dx;
        top += dy;
    }
    OnViewChanged();
}

void CCoordSpace::ZoomScale(double factor, bool aroundPoint, double x, double y)
{
    if (!(factor > 0.0) || !std::isfinite(factor) || (aroundPoint && !coordFinite(x, y)))
        return;
    const double newSize = pixelSize / factor;
    if (newSize < minPixelSize)
        factor = pixelSize / minPixelSize;
    else if (maxPixelSize > 0.0 && newSize > maxPixelSize)
        factor = pixelSize / maxPixelSize;
    // A degenerate pixel size (0 with no minimum) leaves nothing to scale.
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;

    const CGePoint fixed = aroundPoint ? CGePoint{x, y} : coordRectCentre(requested);
    const CGeRect bounds = yqRectFromCorners(
        {fixed.x - (fixed.x - visible.left) / factor, fixed.y - (fixed.y - visible.bottom) / factor},
        {fixed.x - (fixed.x - visible.right) / factor, fixed.y - (fixed.y - visible.top) / factor});
    const double width = (requested.right - requested.left) / factor;
    const double height = (requested.top - requested.bottom) / factor;
    ZoomRect(geRectFromCentre(coordRectCentre(bounds), width, height), true);
}

void CCoordSpace::ZoomIn(bool aroundPoint, double x, double y)
{
    ZoomScale(wndState().zoomFactor, aroundPoint, x, y);
}

void CCoordSpace::ZoomOut(bool aroundPoint, double x, double y)
{
    ZoomScale(1.0 / kWndZoomFactorStart, aroundPoint, x, y);
}

void CCoordSpace::ZoomPos(double x, double y, double size)
{
    if (!coordFinite(x, y) || !std::isfinite(size))
        return;
    CGeRect rect = requested;
    if (minPixelSize > size) {
        const CGePoint centre = coordRectCentre(requested);
        coordMoveRect(rect, x - centre.x, y - centre.y);
    } else {
        rect = geRectFromCentre({x, y}, viewWidth * size, viewHeight * size);
    }
    ZoomRect(rect, true);
}

void CCoordSpace::Pan(double dx, double dy)
{
    if (!coordFinite(dx, dy))
        return;
    CGeRect rect = requested;
    coordMoveRect(rect, dx, dy);
    ZoomRect(rect, true);
}

void CCoordSpace::PanToCentre(const CGePoint& point)
{
    if (!coordFinite(point.x, point.y))
        return;
    const CGePoint centre = coordRectCentre(visible);
    Pan(point.x - centre.x, point.y - centre.y);
}

void CCoordSpace::ZoomExtents()
{
    if (yqRectIsZero(extents))
        return;
    CGeRect rect = extents;
    geRectScale(rect, kCoordExtentsMargin);
    // The extents may lie outside the limits: for this one view the limits do not hold.
    const YqKeep keptMax(maxPixelSize, 0.0);
    ZoomRect(rect, true);
}

void CCoordSpace::ZoomPage()
{
    if (!yqRectIsSet(pageRect))
        return;
    CGeRect rect = pageRect;
    geRectScale(rect, kCoordExtentsMargin);
    ZoomRect(rect, true);
}

void CCoordSpace::ZoomLimits()
{
    if (yqRectIsSet(limits))
        ZoomRect(limits, true);
}

bool CCoordSpace::SetViewWidth(double length)
{
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    ZoomScale((visible.right - visible.left) / length, false, 0.0, 0.0);
    return true;
}

bool CCoordSpace::SetViewHeight(double length)
{
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    ZoomScale((visible.top - visible.bottom) / length, false, 0.0, 0.0);
    return true;
}

bool CCoordSpace::SetPixelSize(double size)
{
    if (!(size > 0.0) || !std::isfinite(size))
        return false;
    ZoomScale(pixelSize / size, false, 0.0, 0.0);
    return true;
}

void CCoordSpace::Scroll(int32_t code, bool vertical, int32_t position)
{
    double step = 0.0;
    switch (code) {
    case 0:
        step = -kWndScrollLine * pixelSize;
        break;
    case 1:
        step = kWndScrollLine * pixelSize;
        break;
    case 2:
        step = -kWndScrollPage * pixelSize;
        break;
    case 3:
        step = kWndScrollPage * pixelSize;
        break;
    case 4:
    case 5:
        step = position * pixelSize;
        break;
    default:
        return;
    }
    // Steps run right and down the bar; down the bar is down the drawing, against its y axis.
    if (vertical)
        Pan(0.0, -step);
    else
        Pan(step, 0.0);
}

bool CCoordSpace::MagnifierOn(double factor, const CGePoint* point)
{
    // A frozen view would take the flag and the saved view without showing the part.
    if (!(factor >= kCoordMagnifierMin && factor <= kCoordMagnifierMax) || magnifierOn || viewFrozen)
        return false;
    if (point != nullptr && !coordFinite(point->x, point->y))
        return false;
    magnifierOn = true;
    magnifierSaved = visible;
    const CGePoint centre = point != nullptr ? *point : coordRectCentre(magnifierSaved);
    ZoomRect(geRectFromCentre(centre, (magnifierSaved.right - magnifierSaved.left) / factor,
                              (magnifierSaved.top - magnifierSaved.bottom) / factor),
             true);
    return true;
}

bool CCoordSpace::MagnifierOff()
{
    if (!magnifierOn)
        return false;
    ZoomRect(magnifierSaved, true);
    magnifierSaved = {};
    magnifierOn = false;
    return true;
}

void CCoordSpace::PushZoomHistory(int32_t tag)
{
    if (magnifierOn)
        return;
    // One remembered tag for every window: a run of steps of one kind makes one entry, and tag 0
    // ends the run.
    int32_t& remembered = wndState().zoomHistoryTag;
    const bool sameRun = tag != 0 && tag == remembered;
    remembered = tag;
    if (historyCount > 0 && (sameRun || coordSameRect(visible, history[historyCount - 1])))
        return;
    if (historyCount == kWndZoomHistoryMax) {
        std::copy(history.begin() + 1, history.end(), history.begin());
        history[kWndZoomHistoryMax - 1] = visible;
        return;
    }
    history[historyCount++] = visible;
}

bool CCoordSpace::ZoomPrevious()
{
    // A frozen view keeps its history as well.
    if (historyCount == 0 || viewFrozen)
        return false;
    --historyCount;
    ZoomRect(history[historyCount], true);
    return true;
}

void CCoordSpace::SaveView()
{
    saved = std::make_unique<WndViewState>(static_cast<const WndViewState&>(*this));
}

bool CCoordSpace::RestoreSaved()
{
    if (!saved)
        return false;
    static_cast<WndViewState&>(*this) = *saved;
    saved.reset();
    return true;
}

WndPixel CCoordSpace::DrwToPixel(const CGePoint& point) const
{
    return {coordPixel((point.x - left) / pixelSize, originX), coordPixel((top - point.y) / pixelSize, originY)};
}

CGePoint CCoordSpace::PixelToDrw(int32_t px, int32_t py) const
{
    return {static_cast<double>(px - static_cast<int64_t>(originX)) * pixelSize + left,
            top - static_cast<double>(py - static_cast<int64_t>(originY)) * pixelSize};
}

int32_t CCoordSpace::DrwToPixelLength(double length) const
{
    const double pixels = std::round(length / pixelSize);
    // A length that is not a number draws nothing.
    if (std::isnan(pixels))
        return 0;
    return wndHeldTrunc(pixels);
}

