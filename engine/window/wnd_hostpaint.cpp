// The host paint interface: the pens and brushes a host makes during a paint, and the
// line-weight display settings.
#include "engine/window/wnd_entpen.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A negative width is that many pixels when it lies within this range.
constexpr double kHostFixedWidthMin = 1.0;
constexpr double kHostFixedWidthMax = 10.0;
// Rounding of the line-weight scale's widths.
constexpr double kHostLwScaleRounding = 0.49;
// While printing, a colour whose components all lie above this prints black.
constexpr uint32_t kHostNearWhite = 249;
constexpr YqColour kHostWhite = 0xFFFFFF;
constexpr YqColour kHostBlack = 0;

// Truncated and held within the widths a canvas draws, so that a huge quotient (a line-weight scale
// just above 0, a tiny pixel size) never overflows 32 bits.
int32_t HostHeldWidth(double pixels)
{
    return std::max(1, wndHeldTrunc(pixels));
}

// The print's factor between a host width and the drawing: the print scale, 1 when it is unusable.
double HostPrintFactor(const ZvPrintParams& params)
{
    return std::isfinite(params.scale) && params.scale > 0.0 ? params.scale : 1.0;
}

int32_t HostPenWidth(const ZvWindow& window, double width)
{
    if (window.Panning() && wndState().panLineWeights)
        return 1;
    if (!std::isfinite(width))
        return 1;
    if (width < 0.0) {
        const double fixed = std::trunc(-width);
        return fixed >= kHostFixedWidthMin && fixed <= kHostFixedWidthMax ? static_cast<int32_t>(fixed) : 1;
    }
    if (width == 0.0 || window.LwMode() == kWndLwThin)
        return 1;
    const double perPixel = window.View().pixelSize;
    if (window.Printing()) {
        const ZvPrintParams& params = window.printParams.params;
        // Scaled line weights are drawing units; the others are millimetres of paper.
        const double units = params.scaleLineweights ? width : width / HostPrintFactor(params);
        return HostHeldWidth(units / perPixel + 0.5);
    }
    if (window.LwMode() == kWndLwReal)
        return HostHeldWidth(width / perPixel + 0.5);
    if (window.LwMode() == kWndLwPixel)
        return HostHeldWidth(width / window.LwScale() + kHostLwScaleRounding);
    return 1;
}

int32_t HostPenStyle(int32_t style, double width)
{
    if (width != 0.0)
        return kWndPsSolid;
    switch (style) {
    case kWndPsDash:
    case kWndPsDot:
    case kWndPsDashDot:
    case kWndPsDashDotDot:
        return style;
    default:
        return kWndPsSolid;
    }
}

bool HostNearWhite(YqColour colour)
{
    return (colour & 0xFF) > kHostNearWhite && ((colour >> 8) & 0xFF) > kHostNearWhite &&
           ((colour >> 16) & 0xFF) > kHostNearWhite;
}

// The first item of the list that is the object (compared by address, never followed).
template <class T> T* HostListed(const CYqList& list, const T* object)
{
    for (CYqObject* item = list.First(); item; item = item->Next()) {
        if (item == object)
            return static_cast<T*>(item);
    }
    return nullptr;
}

template <class T> T* HostListedId(const CYqList& list, int64_t id)
{
    for (CYqObject* item = list.First(); item; item = item->Next()) {
        if (item->id == wndPaintId(id))
            return static_cast<T*>(item);
    }
    return nullptr;
}

} // namespace

CPaintPen* ZvWindow::PenCreate(int64_t id, YqColour colour, double width, int32_t style)
{
    if (!paint.canvas)
        return nullptr;
    if (Printing() && HostNearWhite(colour))
        colour = kHostBlack;
    const WndPenSpec spec{HostPenStyle(style, width), HostPenWidth(*this, width), colour};
    return pens.Append(std::make_unique<CPaintPen>(id, paint.canvas->MakePen(spec)));
}

bool ZvWindow::PenSelect(const CPaintPen* hostPen)
{
    CPaintPen* found = HostListed(pens, hostPen);
    if (!found || !paint.canvas)
        return false;
    paint.canvas->SelectPen(found->pen);
    return true;
}

bool ZvWindow::PenSelectId(int64_t id)
{
    return PenSelect(HostListedId<CPaintPen>(pens, id));
}

CPaintBrush* ZvWindow::BrushCreate(YqColour colour, int32_t kind, int32_t alpha, int64_t id)
{
    if (!paint.canvas)
        return nullptr;
    if (Printing() && colour == kHostWhite)
        colour = kHostBlack;
    int32_t hatch = kWndBrushSolid;
    int32_t keptKind = kPaintFillSolid;
    int32_t keptAlpha = alpha >= 1 && alpha < kPaintAlphaOpaque ? alpha : kPaintAlphaOpaque;
    if (kind >= kPaintFillBDiagonal && kind <= kPaintFillVertical) {
        hatch = wndHatchOfFillKind(kind);
        keptKind = kind;
        keptAlpha = kPaintAlphaOpaque;
    }
    auto made = paint.canvas->MakeBrush(WndBrushSpec{hatch, colour});
    return brushes.Append(std::make_unique<CPaintBrush>(id, colour, keptKind, keptAlpha, std::move(made)));
}

bool ZvWindow::BrushSelect(const CPaintBrush* hostPaintBrush)
{
    CPaintBrush* found = HostListed(brushes, hostPaintBrush);
    if (!found || !paint.canvas)
        return false;
    paint.canvas->SelectBrush(found->brush);
    hostBrush.colour = found->colour;
    hostBrush.kind = found->kind;
    hostBrush.transparency = found->alpha;
    return true;
}

bool ZvWindow::BrushSelectId(int64_t id)
{
    return BrushSelect(HostListedId<CPaintBrush>(brushes, id));
}

bool ZvWindow::SetLwMode(int32_t mode)
{
    if (mode < kWndLwThin || mode > kWndLwPixel)
        return false;
    lwMode = mode;
    return true;
}

bool ZvWindow::SetLwScale(double scale)
{
    if (!(scale > 0.0))
        return false;
    lwScale = scale;
    return true;
}
