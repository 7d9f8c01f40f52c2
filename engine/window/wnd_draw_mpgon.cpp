// Point runs and multipolygons with their marks and fills, and the translucent fill.
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Converts up to kWndPointBufferMax points into the canvas's point buffer, without thinning; the
// count.
int32_t wndMpgonConvert(const CBaseWnd& window, WndCanvas& canvas, std::span<const CGePoint> points)
{
    auto& buffer = canvas.Scratch().pointBuffer;
    const size_t n = std::min(points.size(), static_cast<size_t>(kWndPointBufferMax));
    for (size_t i = 0; i < n; ++i)
        buffer[i] = window.DrwToPixel(points[i]);
    return static_cast<int32_t>(n);
}

int32_t wndMpgonConvert(const CBaseWnd& window, WndCanvas& canvas, const CGePolyline& polyline)
{
    auto& buffer = canvas.Scratch().pointBuffer;
    size_t n = 0;
    for (const CGeVertex* v = polyline.FirstVertex(); v && n < static_cast<size_t>(kWndPointBufferMax);
         v = v->NextVertex())
        buffer[n++] = window.DrwToPixel(v->point);
    return static_cast<int32_t>(n);
}

bool wndMpgonMarksOn(const CBaseWnd& window)
{
    return window.BreakPoints() && !window.Panning();
}

// The vertex marks of one figure; a closed figure's last point gets no number. The next index.
int32_t wndMpgonMarks(CBaseWnd& window, WndCanvas& canvas, std::span<const WndPixel> pixels, bool closed,
                      int32_t index)
{
    if (!closed || pixels.empty())
        return wndMarkPixels(window, canvas, pixels, index);
    index = wndMarkPixels(window, canvas, pixels.first(pixels.size() - 1), index);
    WndPaintModeScope unnumbered(window);
    unnumbered.SetBreakPointNums(false);
    wndMarkPixels(window, canvas, pixels.last(1), index);
    return index;
}

struct WndMpgonRun {
    CBaseWnd& window;
    WndCanvas& canvas;
    // The figures go into an open path.
    bool path = false;
    // Outside a path every figure is closed.
    bool closeAll = false;
    // This pass draws the figures, or their vertex marks, or both.
    bool figures = true;
    bool marks = false;
    int32_t index = 0;
};

// Draws the n pixels in the canvas's point buffer as one figure of the multipolygon.
void wndMpgonStroke(WndMpgonRun& run, size_t n, bool closed)
{
    auto& buffer = run.canvas.Scratch().pointBuffer;
    if (n == 1) {
        // A one-point figure is the two-pixel line to its right.
        const std::array<WndPixel, 2> dot{buffer[0], WndPixel{buffer[0].x + 1, buffer[0].y}};
        run.canvas.Polyline(dot);
    } else if (run.path) {
        run.canvas.Polygon(std::span<const WndPixel>(buffer.data(), n));
    } else if (closed || run.closeAll) {
        buffer[n] = buffer[0];
        run.canvas.Polyline(std::span<const WndPixel>(buffer.data(), n + 1));
    } else {
        run.canvas.Polyline(std::span<const WndPixel>(buffer.data(), n));
    }
}

// One converted figure of n pixels: drawn, marked, or both, as the pass asks.
void wndMpgonFigure(WndMpgonRun& run, int32_t n, bool closed, int32_t tag)
{
    if (n <= 0)
        return;
    const auto count = static_cast<size_t>(n);
    if (run.figures)
        wndMpgonStroke(run, count, closed);
    if (run.marks && tag < kWndVertexMarkTagLimit)
        run.index = wndMpgonMarks(run.window, run.canvas,
                                  std::span<const WndPixel>(run.canvas.Scratch().pointBuffer.data(), count), closed,
                                  run.index);
}

// The viewport clip of the paint in progress, which a translucent fill selects back.
const WndRegion* wndMpgonRestoreClip(CBaseWnd& window)
{
    const auto* drawing = dynamic_cast<const ZvWindow*>(&window);
    return drawing ? drawing->paint.vportClip : nullptr;
}

// Fills the closed path with the host brush: opaque for a hatch, for full alpha and while there
// is no blend surface to blend through; translucent otherwise.
void wndMpgonFillPath(CBaseWnd& window, WndCanvas& canvas, bool border)
{
    const WndHostBrush& brush = window.hostBrush;
    const bool hatch = brush.kind >= kWndHostHatchFirst && brush.kind <= kWndHostHatchLast;
    if (hatch || brush.transparency > 254 || !window.blendSurface) {
        if (border)
            canvas.StrokeAndFillPath();
        else
            canvas.FillPath();
        return;
    }
    const auto alpha = static_cast<uint8_t>(std::clamp(brush.transparency, 0, 255));
    wndFillPathTranslucent(brush.colour, window, canvas, wndMpgonRestoreClip(window), alpha, border);
}

// A multipolygon whose figures the source converts and hands to wndMpgonFigure. Within a path
// the marks follow the fill in a second pass, so that they are neither part of the path nor
// covered by the fill.
template <typename Figures>
void wndMpgonDraw(CBaseWnd& window, WndCanvas& canvas, bool fill, bool border, const Figures& figures)
{
    const bool path = fill && !(window.Panning() && wndState().panFills);
    const bool marks = wndMpgonMarksOn(window);
    WndMpgonRun run{window, canvas, path, fill || border, true, marks && !path, 0};
    if (path)
        canvas.BeginPath();
    figures(run);
    if (!path)
        return;
    canvas.EndPath();
    wndMpgonFillPath(window, canvas, border);
    if (!marks)
        return;
    run.figures = false;
    run.marks = true;
    figures(run);
}

} // namespace

void wndDrawPtbuf(CBaseWnd& window, WndCanvas& canvas, std::span<const CGePoint> points, bool closed)
{
    const int32_t n = wndMpgonConvert(window, canvas, points);
    if (n == 0)
        return;
    auto& buffer = canvas.Scratch().pointBuffer;
    const auto count = static_cast<size_t>(n);
    if (closed)
        buffer[count] = buffer[0];
    canvas.Polyline(std::span<const WndPixel>(buffer.data(), count + (closed ? 1 : 0)));
    if (wndMpgonMarksOn(window))
        wndMarkPixels(window, canvas, std::span<const WndPixel>(buffer.data(), count), 0);
}

void wndDrawPtbuf(CBaseWnd& window, WndCanvas& canvas, const CGePolyline& polyline, bool closed)
{
    const bool closing = closed || polyline.IsClosed();
    const int32_t n = wndMpgonConvert(window, canvas, polyline);
    if (n == 0)
        return;
    auto& buffer = canvas.Scratch().pointBuffer;
    const auto count = static_cast<size_t>(n);
    if (closing)
        buffer[count] = buffer[0];
    canvas.Polyline(std::span<const WndPixel>(buffer.data(), count + (closing ? 1 : 0)));
    if (wndMpgonMarksOn(window))
        wndMarkPixels(window, canvas, std::span<const WndPixel>(buffer.data(), count), 0);
}

void wndDrawMpgonLines(CBaseWnd& window, WndCanvas& canvas, const CYqList& plines)
{
    WndMpgonRun run{window, canvas, false, false, true, wndMpgonMarksOn(window), 0};
    for (const CYqObject* o = plines.First(); o; o = o->Next()) {
        const auto& pline = static_cast<const CItemPline&>(*o);
        wndMpgonFigure(run, wndMpgonConvert(window, canvas, pline), pline.IsClosed(), pline.tag);
    }
}

void wndDrawMpgon(CBaseWnd& window, WndCanvas& canvas, const CYqList& plines, bool fill, bool border)
{
    wndMpgonDraw(window, canvas, fill, border, [&plines](WndMpgonRun& run) {
        for (const CYqObject* o = plines.First(); o; o = o->Next()) {
            const auto& pline = static_cast<const CItemPline&>(*o);
            wndMpgonFigure(run, wndMpgonConvert(run.window, run.canvas, pline), pline.IsClosed(), pline.tag);
        }
    });
}

void wndDrawPtbufFilled(CBaseWnd& window, WndCanvas& canvas, std::span<const CGePoint> points)
{
    wndMpgonDraw(window, canvas, true, true, [points](WndMpgonRun& run) {
        wndMpgonFigure(run, wndMpgonConvert(run.window, run.canvas, points), false, 0);
    });
}

void wndFillPathTranslucent(YqColour colour, CBaseWnd& window, WndCanvas& canvas, const WndRegion* restore,
                            uint8_t alpha, bool border)
{
    if (!window.blendSurface)
        return;
    WndDrawScratch& scratch = canvas.Scratch();
    const int32_t saved = border ? canvas.GetPath(scratch.pathPoints, scratch.pathKinds) : -1;
    const std::unique_ptr<WndRegion> region = canvas.PathToRegion();
    if (region) {
        canvas.IntersectClip(*region);
        // The surface keeps blue in its lowest byte.
        const uint32_t pixel = ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
        const std::span<uint32_t> pixels = window.blendSurface->Pixels();
        std::fill(pixels.begin(), pixels.end(), pixel);
        // The surface covers the view, which need not start at the canvas's corner.
        canvas.AlphaBlend(*window.blendSurface, window.View().originX, window.View().originY, alpha);
        canvas.SelectClip(restore);
    }
    // The border: the saved path's figures, each closed with its first point.
    auto& buffer = scratch.pointBuffer;
    size_t n = 0;
    const auto flush = [&canvas, &buffer, &n] {
        if (n > 2) {
            buffer[n] = buffer[0];
            canvas.Polyline(std::span<const WndPixel>(buffer.data(), n + 1));
        }
        n = 0;
    };
    for (int32_t i = 0; i < saved; ++i) {
        const auto k = static_cast<size_t>(i);
        if ((scratch.pathKinds[k] & kWndPtMoveTo) == kWndPtMoveTo)
            flush();
        buffer[n++] = scratch.pathPoints[k];
    }
    flush();
}
