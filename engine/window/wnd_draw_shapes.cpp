// Dotted pixel lines, arcs, pies, circles, arrow heads, crosses and pick marks.
#include "engine/geometry/ge_arctable.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_draw_marks.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A pixel rounds to the client area only from within this many pixels of it.
inline constexpr double kWndDotMargin = 2.0;

// Narrows [low, high] to the distances d along the ray from origin with direction step (per unit
// of d) at which origin + d step lies within [lo, hi] on one axis.
void wndDotNarrow(double origin, double step, double lo, double hi, double& low, double& high)
{
    if (step == 0.0) {
        if (origin < lo || origin > hi)
            high = low - 1.0;
        return;
    }
    double d1 = (lo - origin) / step;
    double d2 = (hi - origin) / step;
    if (d1 > d2)
        std::swap(d1, d2);
    low = std::max(low, d1);
    high = std::min(high, d2);
}

// Rounded to the nearest pixel: on the client area this is trunc(v + 0.5), and a dot just off its
// left or top edge stays off rather than landing on the edge a pixel and more beside the line.
void wndDotSet(CBaseWnd& window, WndCanvas& canvas, double x, double y, YqColour colour)
{
    const double px = std::floor(x + 0.5);
    const double py = std::floor(y + 0.5);
    if (px < 0.0 || py < 0.0 || px > static_cast<double>(window.View().viewWidth) ||
        py > static_cast<double>(window.View().viewHeight))
        return;
    canvas.SetPixel(static_cast<int32_t>(px), static_cast<int32_t>(py), colour);
}

// Arc points of the record with 2^e-th steps of the arc table into the canvas's arc table; their
// count.
int32_t wndArcPoints(WndCanvas& canvas, const CGeArc& arc, int e)
{
    if (!std::isfinite(arc.radius) || !std::isfinite(arc.startAngle) || !std::isfinite(arc.sweep))
        return 0;
    auto& table = canvas.Scratch().arcTable;
    return geArcTable(arc.centre, arc.radius, 0.0, arc.startAngle, std::fabs(arc.sweep), arc.sweep < 0.0, 0.0, e,
                      table);
}

} // namespace

void wndCachedCosSin(double angle, double& cosine, double& sine)
{
    WndDrawShared& draw = wndState().draw;
    if (angle != draw.cachedAngle) {
        draw.cachedAngle = angle;
        draw.cachedCos = std::cos(angle);
        draw.cachedSin = std::sin(angle);
    }
    cosine = draw.cachedCos;
    sine = draw.cachedSin;
}

void wndDotPixelLine(CBaseWnd& window, WndCanvas& canvas, const WndPixel& a, const WndPixel& b, YqColour colour)
{
    const double ax = a.x;
    const double ay = a.y;
    const double dx = static_cast<double>(b.x) - ax;
    const double dy = static_cast<double>(b.y) - ay;
    const double length = std::hypot(dx, dy);
    double c = 1.0;
    double s = 0.0;
    wndCachedCosSin(std::atan2(dy, dx), c, s);
    // Only the stretch of the line near the client area can set pixels: the dots are walked there.
    double low = 0.0;
    double high = length;
    wndDotNarrow(ax, c, -kWndDotMargin, static_cast<double>(window.View().viewWidth) + kWndDotMargin, low, high);
    wndDotNarrow(ay, s, -kWndDotMargin, static_cast<double>(window.View().viewHeight) + kWndDotMargin, low, high);
    if (low <= high) {
        const double step = kWndDotStep;
        for (double k = std::ceil(low / step); k * step <= high && k * step < length; ++k)
            wndDotSet(window, canvas, ax + k * step * c, ay + k * step * s, colour);
    }
    wndDotSet(window, canvas, b.x, b.y, colour);
}

void wndDrawDotLineXY(CBaseWnd& window, WndCanvas& canvas, double x1, double y1, double x2, double y2,
                      YqColour colour)
{
    wndDotPixelLine(window, canvas, window.DrwToPixel(x1, y1), window.DrwToPixel(x2, y2), colour);
}

void wndDrawDotRectXY(CBaseWnd& window, WndCanvas& canvas, const CGePoint& c1, const CGePoint& c2, YqColour colour)
{
    wndDrawDotLineXY(window, canvas, c1.x, c1.y, c2.x, c1.y, colour);
    wndDrawDotLineXY(window, canvas, c2.x, c1.y, c2.x, c2.y, colour);
    wndDrawDotLineXY(window, canvas, c2.x, c2.y, c1.x, c2.y, colour);
    wndDrawDotLineXY(window, canvas, c1.x, c2.y, c1.x, c1.y, colour);
}

void wndDrawArc(CBaseWnd& window, WndCanvas& canvas, const CGeArc& arc)
{
    const int32_t n = wndArcPoints(canvas, arc, geArcStepExponent(kWndArcSegments));
    auto& pixels = canvas.Scratch().circleTable;
    const auto& table = canvas.Scratch().arcTable;
    for (int32_t i = 0; i < n; ++i)
        pixels[static_cast<size_t>(i)] = window.DrwToPixel(table[static_cast<size_t>(i)]);
    if (n >= 2)
        canvas.Polyline(std::span<const WndPixel>(pixels.data(), static_cast<size_t>(n)));
}

void wndDrawPie(CBaseWnd& window, WndCanvas& canvas, const CGeArc& arc, int32_t segmentsPerCircle)
{
    const int32_t n = wndArcPoints(canvas, arc, geArcStepExponent(segmentsPerCircle));
    if (n < 1)
        return;
    auto& pixels = canvas.Scratch().pointBuffer;
    const auto& table = canvas.Scratch().arcTable;
    for (int32_t i = 0; i < n; ++i)
        pixels[static_cast<size_t>(i)] = window.DrwToPixel(table[static_cast<size_t>(i)]);
    pixels[static_cast<size_t>(n)] = window.DrwToPixel(arc.centre);
    canvas.BeginPath();
    canvas.Polygon(std::span<const WndPixel>(pixels.data(), static_cast<size_t>(n) + 1));
    canvas.EndPath();
    canvas.StrokeAndFillPath();
}

void wndDrawCircle(CBaseWnd& window, WndCanvas& canvas, const CGeCircle& circle, int32_t count)
{
    wndDrawCircleRec(window, canvas, circle, circle.radius, count);
}

void wndDrawCircleRec(CBaseWnd& window, WndCanvas& canvas, const CGeCircle& circle, double radius, int32_t count)
{
    if (count < 3 || !std::isfinite(radius))
        return;
    const int32_t n = std::min(count, kWndCircleSegmentsMax);
    auto& pixels = canvas.Scratch().circleTable;
    for (int32_t i = 0; i < n; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / n;
        pixels[static_cast<size_t>(i)] = window.DrwToPixel(circle.centre.x + radius * std::cos(angle),
                                                           circle.centre.y + radius * std::sin(angle));
    }
    pixels[static_cast<size_t>(n)] = pixels[0];
    canvas.Polyline(std::span<const WndPixel>(pixels.data(), static_cast<size_t>(n) + 1));
}

void wndDrawArrowHead(CBaseWnd& window, WndCanvas& canvas, double angle, double length, const CGePoint& point)
{
    double c = 1.0;
    double s = 0.0;
    wndCachedCosSin(angle, c, s);
    const double side = length / 4.0;
    // Along angle - 90 degrees is (s, -c), along angle + 90 degrees (-s, c).
    const std::array<WndPixel, 3> head{window.DrwToPixel(point.x + length * c, point.y + length * s),
                                       window.DrwToPixel(point.x + side * s, point.y - side * c),
                                       window.DrwToPixel(point.x - side * s, point.y + side * c)};
    canvas.Polygon(head);
}

void wndDrawCross(CBaseWnd& window, WndCanvas& canvas, const CGePoint& point, int32_t half)
{
    wndMarkCross(canvas, half, window.DrwToPixel(point));
}

void wndDrawCrossAt(CBaseWnd& window, WndCanvas& canvas, const CGePoint& point, int32_t half)
{
    wndDrawCross(window, canvas, point, half);
}

void wndDrawPickMark(CBaseWnd& window, WndCanvas& canvas, const CGePoint& point, int32_t mode)
{
    const int32_t box = std::clamp(wndState().pickBoxSize, 0, kWndMarkHalfMax - 2);
    const WndPixel p = window.DrwToPixel(point);
    if (mode == 1)
        wndMarkDiamond(canvas, box + 2, false, p);
    else
        wndMarkSquare(canvas, box, false, p);
}
