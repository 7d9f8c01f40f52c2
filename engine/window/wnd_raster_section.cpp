// Making the bitmap sections of the raster routines, and the section over memory pixels.
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_raster.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Records what is painted; filled rectangles, pixels, polylines outside paths, polygons and filled
// paths (even-odd, pixels whose centres lie inside) also reach the image.
class MemoryRasterCanvas final : public WndRecordingCanvas {
public:
    // Keeps a reference to the target, not a copy, so the image must outlive the canvas.
    MemoryRasterCanvas(CYqDib& target, int32_t width, int32_t height)
        : WndRecordingCanvas(width, height), image(target)
    {
    }

    void FillRect(const WndPixelRect& rect, YqColour colour) override
    {
        // The call is recorded with its rectangle as given; only the pixels are clipped.
        WndRecordingCanvas::FillRect(rect, colour);
        const int32_t w = static_cast<int32_t>(image.Width());
        const int32_t h = static_cast<int32_t>(image.Height());
        const int32_t x0 = std::max(rect.left, 0);
        const int32_t x1 = std::min(rect.right, w);
        const int32_t y0 = std::max(rect.top, 0);
        const int32_t y1 = std::min(rect.bottom, h);
        // Catches empty, reversed and wholly outside rectangles. PutRun and RowAt check no bounds,
        // so nothing may pass here unclipped.
        if (x0 >= x1 || y0 >= y1)
            return;
        // One row painted, the others copied from it.
        PutRun(y0, x0, x1, colour);
        const uint8_t* first = RowAt(y0) + size_t(x0) * 3;
        for (int32_t y = y0 + 1; y < y1; ++y)
            std::memcpy(RowAt(y) + size_t(x0) * 3, first, size_t(x1 - x0) * 3);
    }

    void SetPixel(int32_t x, int32_t y, YqColour colour) override
    {
        WndRecordingCanvas::SetPixel(x, y, colour);
        if (x >= 0 && y >= 0 && x < static_cast<int32_t>(image.Width()) && y < static_cast<int32_t>(image.Height()))
            Put(x, y, colour);
    }

    // Outside a path the runs reach the pixels one pixel wide in the pen's colour.
    void Polyline(std::span<const WndPixel> points) override
    {
        WndRecordingCanvas::Polyline(points);
        if (PathOpen() || CurrentPen().spec.style == kWndPsNull)
            return;
        const YqColour colour = CurrentPen().spec.colour;
        // Starts at the second point, so an empty list or a single point paints nothing.
        for (size_t i = 1; i < points.size(); ++i)
            Run(points[i - 1], points[i], colour);
    }

    void Polygon(std::span<const WndPixel> points) override
    {
        WndRecordingCanvas::Polygon(points);
        if (PathOpen()) {
            // Held back until the path is filled, because the figures of one path must be counted
            // together for holes to come out.
            figures.emplace_back(points.begin(), points.end());
            return;
        }
        // The inside goes first so that the outline painted below stays on top of it.
        if (CurrentBrush().spec.hatch != kWndBrushHollow) {
            const std::vector<std::vector<WndPixel>> one{std::vector<WndPixel>(points.begin(), points.end())};
            FillEvenOdd(one, CurrentBrush().spec.colour);
        }
        if (CurrentPen().spec.style != kWndPsNull && !points.empty()) {
            for (size_t i = 1; i < points.size(); ++i)
                Run(points[i - 1], points[i], CurrentPen().spec.colour);
            // Closes the outline from the last point to the first; a polygon of one point becomes
            // one pixel.
            Run(points.back(), points.front(), CurrentPen().spec.colour);
        }
    }

    void BeginPath() override
    {
        WndRecordingCanvas::BeginPath();
        // Drops figures left by an earlier path that was never filled.
        figures.clear();
    }

    void FillPath() override
    {
        WndRecordingCanvas::FillPath();
        FillEvenOdd(figures, CurrentBrush().spec.colour);
        figures.clear();
    }

    void StrokeAndFillPath() override
    {
        WndRecordingCanvas::StrokeAndFillPath();
        FillEvenOdd(figures, CurrentBrush().spec.colour);
        figures.clear();
    }

private:
    // Scan lines through the pixel centres; the crossings of every edge of every figure (each
    // closed) pair up into the runs that are filled.
    void FillEvenOdd(const std::vector<std::vector<WndPixel>>& shapes, YqColour colour)
    {
        const int32_t w = static_cast<int32_t>(image.Width());
        const int32_t h = static_cast<int32_t>(image.Height());
        // These starting values make an empty range, so shapes without points run no scan line.
        int32_t top = h;
        int32_t bottom = -1;
        for (const auto& figure : shapes)
            for (const WndPixel& p : figure) {
                top = std::min(top, std::max(p.y, 0));
                bottom = std::max(bottom, std::min(p.y, h - 1));
            }
        std::vector<double> crossings;
        for (int32_t y = top; y <= bottom; ++y) {
            // Corners have whole y values, so a scan line at the half never meets one. Horizontal
            // edges therefore never count as crossed, and the division below cannot be by zero.
            const double yc = y + 0.5;
            crossings.clear();
            for (const auto& figure : shapes)
                for (size_t i = 0; i < figure.size(); ++i) {
                    const WndPixel& a = figure[i];
                    const WndPixel& b = figure[(i + 1) % figure.size()];
                    if ((a.y <= yc) == (b.y <= yc))
                        continue;
                    crossings.push_back(a.x + (yc - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y));
                }
            // Crossings arrive in edge order and must be sorted before they are paired. A square
            // from 0 to 10 with another from 3 to 6 inside it gives 0, 3, 6, 10, which fills 0 to
            // 2 and 6 to 9 and leaves the hole.
            std::sort(crossings.begin(), crossings.end());
            for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
                // A centre on the left crossing is filled and one on the right is not, so shapes
                // sharing an edge do not overlap. Crossings at 1 and 4 fill pixels 1, 2 and 3.
                // Clamping happens in doubles, before the casts.
                const double from = std::max(std::ceil(crossings[k] - 0.5), 0.0);
                const double to = std::min(std::ceil(crossings[k + 1] - 0.5), double(w));
                if (from < to)
                    PutRun(y, static_cast<int32_t>(from), static_cast<int32_t>(to), colour);
            }
        }
    }

    // Walks from a to b in whole steps, both ends included, with an error term choosing when to
    // step in x, y or both. From (0,0) to (3,1), dx is 3, dy is -1 and the error starts at 2; the
    // pixels are (0,0), (1,0), (2,1) and (3,1).
    void Run(WndPixel a, const WndPixel& b, YqColour colour)
    {
        // Widened to 64 bits first, since the difference of two int32_t values can overflow.
        const int64_t dx = std::abs(int64_t{b.x} - a.x);
        const int64_t dy = -std::abs(int64_t{b.y} - a.y);
        // Runs far outside the image are left out rather than walked.
        if (dx > 4 * int64_t{kWndPixelLimit} || -dy > 4 * int64_t{kWndPixelLimit})
            return;
        const int32_t sx = a.x < b.x ? 1 : -1;
        const int32_t sy = a.y < b.y ? 1 : -1;
        int64_t error = dx + dy;
        for (;;) {
            // Clipped pixel by pixel, so a line that starts outside keeps its exact course inside
            // the image.
            if (a.x >= 0 && a.y >= 0 && a.x < static_cast<int32_t>(image.Width()) &&
                a.y < static_cast<int32_t>(image.Height()))
                Put(a.x, a.y, colour);
            // Tested after painting, so a run whose ends coincide still gives one pixel.
            if (a == b)
                return;
            // Taken once for both tests; the first branch changes error, and the second must not
            // see that change.
            const int64_t twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                a.x += sx;
            }
            if (twice <= dx) {
                error += dx;
                a.y += sy;
            }
        }
    }

    // Pixel rows run down; the image's rows run up.
    uint8_t* RowAt(int32_t y) { return image.Row(image.Height() - 1 - static_cast<uint32_t>(y)); }

    void Put(int32_t x, int32_t y, YqColour colour) { PutRun(y, x, x + 1, colour); }

    // Pixels x0 up to x1 of row y, all inside the image.
    void PutRun(int32_t y, int32_t x0, int32_t x1, YqColour colour)
    {
        // The colour holds red in its lowest byte, while the image stores blue first: 0x0000FF is
        // written as 0, 0, 255.
        const uint8_t blue = static_cast<uint8_t>(colour >> 16);
        const uint8_t green = static_cast<uint8_t>(colour >> 8);
        const uint8_t red = static_cast<uint8_t>(colour);
        uint8_t* p = RowAt(y) + size_t(x0) * 3;
        for (const uint8_t* end = p + size_t(x1 - x0) * 3; p < end; p += 3) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }

    CYqDib& image;
    // The polygons gathered since BeginPath, emptied again by each fill.
    std::vector<std::vector<WndPixel>> figures;
};

class MemoryRasterSection final : public WndRasterSection {
public:
    bool Make(int32_t width, int32_t height)
    {
        // Create takes the height before the width. On failure no canvas is made, so Canvas() may
        // be called only after Make has returned true.
        if (width < 1 || height < 1 || !image.Create(static_cast<uint32_t>(height), static_cast<uint32_t>(width), 24,
                                                     {}, false))
            return false;
        canvas = std::make_unique<MemoryRasterCanvas>(image, width, height);
        return true;
    }
    WndCanvas& Canvas() override { return *canvas; }
    bool CopyTo(CYqDib& out) override { return out.Copy(image); }

private:
    // Declared before the canvas, which refers to it, so that the canvas is destroyed first.
    CYqDib image;
    std::unique_ptr<MemoryRasterCanvas> canvas;
};

} // namespace

std::unique_ptr<WndRasterSection> wndMemoryRasterSection(int32_t width, int32_t height)
{
    auto section = std::make_unique<MemoryRasterSection>();
    // A section that could not be made is never handed out, so callers need only test for null.
    if (!section->Make(width, height))
        return nullptr;
    return section;
}

std::unique_ptr<WndRasterSection> wndMakeRasterSection(int32_t width, int32_t height, int32_t ppmX, int32_t ppmY)
{
    if (width < 1 || height < 1)
        return nullptr;
    // An empty maker counts as false and leaves the work to the platform; a maker that returns
    // null is not followed by a second try.
    const WndRasterSectionMaker& maker = wndState().rasterSectionMaker;
    return maker ? maker(width, height, ppmX, ppmY) : wndPlatformRasterSection(width, height, ppmX, ppmY);
}
