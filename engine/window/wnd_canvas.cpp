// The canvas's own state: what is selected and set; the objects it makes hold what they are given
// within what a device context takes.
#include "engine/window/wnd_canvas.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Supplies the behaviour every canvas inherits: the Make functions wrap a spec in a shared object,
// pens and brushes first being brought within range by wndHeldPen and wndHeldBrush. Selecting and
// setting swap one member and hand back the value it had, so a caller can restore it later. A null
// pen or brush is a valid selection, for which CurrentPen and CurrentBrush answer a stock object
// shared by all canvases.
const WndPen& StockPen()
{
    static const WndPen pen{WndPenSpec{}};
    return pen;
}

const WndBrush& StockBrush()
{
    // The colour is given because a brush spec's own default is 0, black.
    static const WndBrush brush{WndBrushSpec{kWndBrushSolid, 0xFFFFFF}};
    return brush;
}

} // namespace

WndPenSpec wndHeldPen(WndPenSpec spec)
{
    spec.width = std::clamp(spec.width, 1, kWndPenWidthMax);
    if (spec.style < kWndPsSolid || spec.style > kWndPsNull)
        spec.style = kWndPsSolid;
    return spec;
}

WndBrushSpec wndHeldBrush(WndBrushSpec spec)
{
    // Hollow (-2) and solid (-1) lie directly below the hatches 0 to 5, so one range test keeps
    // them all; -3 or 6 becomes solid.
    if (spec.hatch < kWndBrushHollow || spec.hatch > kWndHsDiagCross)
        spec.hatch = kWndBrushSolid;
    return spec;
}

int32_t wndHatchOfFillKind(int32_t kind)
{
    static constexpr std::array<int32_t, 6> hatches{kWndHsBDiagonal, kWndHsCross,      kWndHsDiagCross,
                                                    kWndHsFDiagonal, kWndHsHorizontal, kWndHsVertical};
    // Kinds count from 1 and the table from 0: kind 2 reads entry 1, the cross. The range is
    // tested before the table is read.
    return kind >= 1 && kind <= 6 ? hatches[static_cast<size_t>(kind - 1)] : kWndBrushSolid;
}

std::shared_ptr<WndPen> WndCanvas::MakePen(const WndPenSpec& spec)
{
    return std::make_shared<WndPen>(wndHeldPen(spec));
}

std::shared_ptr<WndBrush> WndCanvas::MakeBrush(const WndBrushSpec& spec)
{
    return std::make_shared<WndBrush>(wndHeldBrush(spec));
}

std::shared_ptr<WndFont> WndCanvas::MakeFont(const WndFontSpec& spec)
{
    return std::make_shared<WndFont>(spec);
}

std::shared_ptr<WndPen> WndCanvas::SelectPen(std::shared_ptr<WndPen> pen)
{
    return std::exchange(penSel, std::move(pen));
}

std::shared_ptr<WndBrush> WndCanvas::SelectBrush(std::shared_ptr<WndBrush> brush)
{
    return std::exchange(brushSel, std::move(brush));
}

std::shared_ptr<WndFont> WndCanvas::SelectFont(std::shared_ptr<WndFont> font)
{
    return std::exchange(fontSel, std::move(font));
}

const WndPen& WndCanvas::CurrentPen() const
{
    return penSel ? *penSel : StockPen();
}

const WndBrush& WndCanvas::CurrentBrush() const
{
    return brushSel ? *brushSel : StockBrush();
}

YqColour WndCanvas::SetTextColor(YqColour colour)
{
    return std::exchange(textColour, colour);
}

YqColour WndCanvas::SetBkColor(YqColour colour)
{
    return std::exchange(bkColour, colour);
}

bool WndCanvas::SetBkTransparent(bool transparent)
{
    return std::exchange(bkTransparent, transparent);
}

int32_t WndCanvas::SetTextAlign(int32_t align)
{
    return std::exchange(textAlign, align);
}

std::unique_ptr<WndRegion> WndCanvas::MakePolygonRegion(std::span<const WndPixel> points)
{
    auto region = std::make_unique<WndRegion>();
    // Empty input still adds one figure, without points.
    region->figures.emplace_back(points.begin(), points.end());
    return region;
}
