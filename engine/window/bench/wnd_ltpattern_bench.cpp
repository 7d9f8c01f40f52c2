// A dashed polyline far longer than the view laid through a canvas that only counts what it is
// given: the walk's time follows what shows in the view, not the polyline's length.
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_ltpattern.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int gLtBenchParent = 0;

class LtBenchCountingCanvas : public WndCanvas {
public:
    void FillRect(const WndPixelRect& /*rect*/, YqColour /*colour*/) override {}
    void Line(const WndPixel& /*a*/, const WndPixel& /*b*/, YqColour /*colour*/, int32_t /*width*/) override {}
    void FrameRect(const WndPixelRect& /*rect*/, YqColour /*colour*/, bool /*invert*/) override {}
    WndNativeHandle NativeDc() const override { return nullptr; }
    void Polyline(std::span<const WndPixel> points) override
    {
        ++polylines;
        pointsSeen += static_cast<int64_t>(points.size());
    }
    int64_t polylines = 0;
    int64_t pointsSeen = 0;
};

// range(0): how many times the polyline is longer than the view is wide.
void LtPatternLongDashedPolyline(benchmark::State& state)
{
    const WndInstallScope<WndStandInPlatform> platformScope;
    auto window = std::make_unique<ZvWindow>(&gLtBenchParent, nullptr, 0, 0, 1920, 1080, 0);
    window->UpdateTransform();
    window->ZoomRect({0.0, 0.0, 1920.0, 1080.0}, true);
    ZvLtPattern pattern;
    pattern.count = 4;
    pattern.elements[0] = {kLtPatDash, 12.0, {}};
    pattern.elements[1] = {kLtPatGap, 4.0, {}};
    pattern.elements[2] = {kLtPatDot, 0.0, {}};
    pattern.elements[3] = {kLtPatGap, 4.0, {}};
    pattern.Finish();
    const double reach = 1920.0 * static_cast<double>(state.range(0));
    // A zigzag crossing the view: long legs far out to either side.
    const CGePoint points[] = {{-reach, 500.0}, {reach, 540.0}, {-reach, 580.0}, {reach, 620.0}};
    LtBenchCountingCanvas canvas;
    for (auto _ : state) {
        pattern.Start(points[0], 1.0);
        for (size_t i = 1; i < std::size(points); ++i)
            pattern.LaySegment(&canvas, *window, points[i], false);
        benchmark::DoNotOptimize(canvas.polylines);
    }
    state.counters["polylines"] =
        benchmark::Counter(static_cast<double>(canvas.polylines), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(LtPatternLongDashedPolyline)->Arg(1)->Arg(1000)->Arg(1000000);
