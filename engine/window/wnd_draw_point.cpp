// Point symbols: the half-size rules, the added figures, the marks and the beam marks.
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_draw_marks.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

inline constexpr int32_t kWndPointMarkBits = 31;
// A beam mark with a size of at least this many pixels gets its circle.
inline constexpr double kWndBeamCircleSize = 7.0;

// The beam pattern: offsets from the centre and the colour each takes (0 the centre, 1 its four
// neighbours, 2 the ring of the 5 x 5 square without its corners and without the inner cross).
struct WndBeamPixel {
    int8_t dx;
    int8_t dy;
    uint8_t colour;
};

constexpr std::array<WndBeamPixel, 21> wndBeamPattern()
{
    std::array<WndBeamPixel, 21> out{};
    size_t n = 0;
    out[n++] = {0, 0, 0};
    out[n++] = {0, -1, 1};
    out[n++] = {0, 1, 1};
    out[n++] = {-1, 0, 1};
    out[n++] = {1, 0, 1};
    for (int8_t dy = -2; dy <= 2; ++dy)
        for (int8_t dx = -2; dx <= 2; ++dx) {
            const int ax = dx < 0 ? -dx : dx;
            const int ay = dy < 0 ? -dy : dy;
            const bool corner = ax == 2 && ay == 2;
            const bool cross = ax + ay <= 1;
            if (!corner && !cross)
                out[n++] = {dx, dy, 2};
        }
    return out;
}

inline constexpr std::array<WndBeamPixel, 21> kWndBeamPattern = wndBeamPattern();

void wndDrawBeam(CBaseWnd& window, WndCanvas& canvas, const CGePoint& point, int32_t mode, double size)
{
    const WndPixel p = window.DrwToPixel(point);
    const auto& colours = wndState().draw.beamColours;
    // Beam 1 takes the colours 0D, 1D, 2D; beam 0 the colours 0U, 1U, 2U.
    const size_t first = mode == kWndPointBeam1 ? 0 : 3;
    if (mode == kWndPointBeam1 && size >= kWndBeamCircleSize) {
        const int32_t h = std::min(wndHeldPixels(size * 0.5), kWndMarkHalfMax);
        canvas.Ellipse({p.x - h, p.y - h, p.x + h + 1, p.y + h + 1});
    }
    for (const WndBeamPixel& b : kWndBeamPattern)
        canvas.SetPixel(p.x + b.dx, p.y + b.dy, colours[first + b.colour]);
}

} // namespace

int32_t wndHeldPixels(double pixels)
{
    return pixels > 0.0 ? wndHeldTrunc(pixels + 0.5) : 0;
}

int32_t wndPointHalfSize(const CBaseWnd& window, double size)
{
    // A size that is not a number is taken as the default size.
    if (std::isnan(size))
        size = 0.0;
    if (size > 0.0)
        return wndHeldPixels(size / window.View().pixelSize) / 2;
    const WndDrawShared& draw = wndState().draw;
    const double reference = draw.pointRefHeight > 0 ? static_cast<double>(draw.pointRefHeight)
                                                     : static_cast<double>(window.View().viewHeight);
    double pixels = 0.0;
    if (draw.pointPixelSizes)
        pixels = size == 0.0 ? kWndPointDefaultPixels : -size;
    else
        pixels = (size == 0.0 ? kWndPointDefaultPercent : -size) * reference / 100.0;
    return std::max(1, wndHeldPixels(pixels) / 2);
}

void wndDrawPoint(CBaseWnd& window, WndCanvas& canvas, const CGePoint& point, int32_t mode, double size)
{
    if (mode == kWndPointBeam0 || mode == kWndPointBeam1) {
        wndDrawBeam(window, canvas, point, mode, size);
        return;
    }
    const WndPixel p = window.DrwToPixel(point);
    const int32_t r = wndPointHalfSize(window, size);
    const bool filled = (mode & kWndPointFilled) != 0;
    if (mode & kWndPointSquare)
        wndMarkSquare(canvas, r, filled, p);
    if (mode & kWndPointCircle)
        wndMarkCircle(canvas, r, filled, p);
    if (mode & kWndPointRhomb)
        wndMarkDiamond(canvas, r, filled, p);
    switch (mode & kWndPointMarkBits) {
    case kWndPointPixel:
        wndDrawDot(window, canvas, point.x, point.y);
        break;
    case kWndPointPlus:
        wndMarkCross(canvas, r, p);
        break;
    case kWndPointX:
        wndMarkXCross(canvas, r, p);
        break;
    case kWndPointTick: {
        const std::array<WndPixel, 2> tick{p, WndPixel{p.x, p.y - r}};
        canvas.Polyline(tick);
        break;
    }
    default:
        break;
    }
}
