// Conversions, records, dots, lines, rectangles and polylines.
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <cmath>

// Converts drawing coordinates to pixels and strokes dots, lines, rectangles and polylines through
// the canvas's Polyline, next to small helpers that fill or measure geometry records. The fixed
// shapes build their pixels in local arrays. Polylines instead overwrite the canvas's shared
// scratch point buffer, so pixels left there by an earlier call are lost.
WndPixel wndToPixel(double x, double y, const CCoordSpace& view)
{
    return view.DrwToPixel(x, y);
}

void wndSegFromPoints(const CGePoint& p1, const CGePoint& p2, CGeLine& out)
{
    out.start = p1;
    out.end = p2;
}

// The corners may come in either order on each axis: (5, 1) and (2, 4) give 2, 1, 5, 4.
void wndRectFromCorners(const CGePoint& p1, const CGePoint& p2, CGeRect& out)
{
    out = {std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
}

void wndSetCircleRec(const CGePoint& centre, double radius, CGeCircle& out)
{
    out.centre = centre;
    // A zero, negative or NaN radius keeps the record's earlier radius, although the centre has
    // already been replaced.
    if (radius > 0.0)
        out.radius = radius;
}

double wndSegLength(const CGeLine& seg)
{
    return std::hypot(seg.end.x - seg.start.x, seg.end.y - seg.start.y);
}

void wndDrawDot(CBaseWnd& window, WndCanvas& canvas, double x, double y)
{
    const WndPixel p = window.DrwToPixel(x, y);
    // The second point lies one pixel on along both axes, so the line has a length: (10, 20) runs
    // to (11, 21).
    const std::array<WndPixel, 2> dot{p, WndPixel{p.x + 1, p.y + 1}};
    canvas.Polyline(dot);
}

void wndDrawLineXY(CBaseWnd& window, WndCanvas& canvas, double x1, double y1, double x2, double y2)
{
    const std::array<WndPixel, 2> line{window.DrwToPixel(x1, y1), window.DrwToPixel(x2, y2)};
    canvas.Polyline(line);
}

void wndDrawLine(CBaseWnd& window, WndCanvas& canvas, const CGePoint& p1, const CGePoint& p2)
{
    wndDrawLineXY(window, canvas, p1.x, p1.y, p2.x, p2.y);
}

void wndDrawRectXY(CBaseWnd& window, WndCanvas& canvas, double left, double bottom, double right, double top)
{
    const WndPixel lb = window.DrwToPixel(left, bottom);
    const WndPixel rt = window.DrwToPixel(right, top);
    const std::array<WndPixel, 5> outline{lb, WndPixel{lb.x, rt.y}, rt, WndPixel{rt.x, lb.y}, lb};
    canvas.Polyline(outline);
}

void wndDrawRect(const CGeRect& rect, WndCanvas& canvas, CBaseWnd& window)
{
    wndDrawRectXY(window, canvas, rect.left, rect.bottom, rect.right, rect.top);
}

void wndDrawPolyline(CBaseWnd& window, WndCanvas& canvas, std::span<const CGePoint> points, bool closed)
{
    if (points.empty())
        return;
    if (points.size() == 1) {
        wndDrawDot(window, canvas, points[0].x, points[0].y);
        return;
    }
    auto& buffer = canvas.Scratch().pointBuffer;
    // Points past the limit are dropped, so a closed run then joins its last kept point to the
    // first.
    const size_t n = std::min(points.size(), static_cast<size_t>(kWndPointBufferMax));
    for (size_t i = 0; i < n; ++i)
        buffer[i] = window.DrwToPixel(points[i]);
    size_t count = n;
    // With a full run this writes at index kWndPointBufferMax, so the buffer needs one element
    // beyond the limit.
    if (closed)
        buffer[count++] = buffer[0];
    canvas.Polyline(std::span<const WndPixel>(buffer.data(), count));
}
