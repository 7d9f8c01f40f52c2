// A canvas that only counts the shapes and points it is asked to draw, for the paint benchmarks.
#pragma once

#include "engine/window/wnd_canvas.h"

#include <cstdint>
#include <span>

// Calls leave no picture, only totals. Nothing resets the counters, so a canvas used for several
// paints holds their sum, and the caller divides by the number of paints.
class WndBenchCanvas final : public WndCanvas {
public:
    WndBenchCanvas(int32_t w, int32_t h) : width(w), height(h) {}
    void FillRect(const WndPixelRect&, YqColour) override { ++shapes; }
    void Line(const WndPixel&, const WndPixel&, YqColour, int32_t) override { ++shapes; }
    void FrameRect(const WndPixelRect&, YqColour, bool) override { ++shapes; }
    // There is no native surface behind this canvas, so code that asks for one gets null.
    WndNativeHandle NativeDc() const override { return nullptr; }
    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }
    void Polyline(std::span<const WndPixel> run) override
    {
        // A whole run counts as one shape, however many points it has; its length goes to the
        // points alone. A run of 20 points adds 1 and 20.
        ++shapes;
        points += static_cast<int64_t>(run.size());
    }
    void Polygon(std::span<const WndPixel> run) override
    {
        ++shapes;
        points += static_cast<int64_t>(run.size());
    }
    void SetPixel(int32_t, int32_t, YqColour) override { ++shapes; }
    int64_t shapes = 0;
    int64_t points = 0;

private:
    int32_t width;
    int32_t height;
};
