// Drawing regen buffers of 100,000 polygons in all, as many full buffers as it takes, through a
// canvas that only counts its polylines: the cost of converting, thinning and grouping.
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

constexpr int64_t kRegenBenchPolygons = 100000;
int gRegenBenchParent = 0;

class RegenCountingCanvas final : public WndCanvas {
public:
    void FillRect(const WndPixelRect&, YqColour) override {}
    void Line(const WndPixel&, const WndPixel&, YqColour, int32_t) override {}
    void FrameRect(const WndPixelRect&, YqColour, bool) override {}
    WndNativeHandle NativeDc() const override { return nullptr; }
    void Polyline(std::span<const WndPixel> points) override
    {
        ++polylines;
        pixels += static_cast<int64_t>(points.size());
    }
    int64_t polylines = 0;
    int64_t pixels = 0;
};

std::unique_ptr<ZvWindow> RegenBenchWindow()
{
    // One for the process: the windows handed out live on it.
    static const WndInstallScope<WndStandInPlatform> platformScope;
    auto window = std::make_unique<ZvWindow>(&gRegenBenchParent, nullptr, 0, 0, 1920, 1080, 0);
    window->UpdateTransform();
    return window;
}

// Fills the buffer with closed quadrilaterals over the view until it holds no more; every
// fourth is a fill group of its own. The number of polygons it holds.
int64_t RegenBenchFill(ZvWindow& window)
{
    CRegenBuffer& buffer = window.regen;
    buffer.Reset();
    const CGeRect& v = window.View().visible;
    const double w = v.right - v.left;
    const double h = v.top - v.bottom;
    for (uint32_t i = 0;; ++i) {
        const double x = v.left + w * static_cast<double>((i * 37) % 1000) / 1000.0;
        const double y = v.bottom + h * static_cast<double>((i * 53) % 1000) / 1000.0;
        const double s = w * static_cast<double>(1 + i % 7) / 500.0;
        const std::array<CGePoint, 4> quad{CGePoint{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
        const uint8_t flags = i % 4 == 0 ? kRegenFilledAlone : kRegenClosed;
        if (!buffer.AppendPolygon(quad, flags))
            break;
    }
    return buffer.polygonCount;
}

void RegenDrawBuffers(benchmark::State& state)
{
    auto window = RegenBenchWindow();
    const int64_t perBuffer = RegenBenchFill(*window);
    RegenCountingCanvas canvas;
    int64_t drawn = 0;
    for (auto _ : state) {
        drawn = 0;
        for (; drawn < kRegenBenchPolygons; drawn += perBuffer)
            window->DrawRegenBuffer(canvas, nullptr);
        benchmark::DoNotOptimize(canvas.polylines);
    }
    state.SetItemsProcessed(state.iterations() * drawn);
    state.counters["polylines"] = static_cast<double>(canvas.polylines) / static_cast<double>(state.iterations());
}
BENCHMARK(RegenDrawBuffers)->Unit(benchmark::kMillisecond);

void RegenDrawOutlines(benchmark::State& state)
{
    auto window = RegenBenchWindow();
    const int64_t perBuffer = RegenBenchFill(*window);
    RegenCountingCanvas canvas;
    int64_t drawn = 0;
    for (auto _ : state) {
        drawn = 0;
        for (; drawn < kRegenBenchPolygons; drawn += perBuffer)
            window->DrawRegenOutlines(canvas, nullptr);
        benchmark::DoNotOptimize(canvas.polylines);
    }
    state.SetItemsProcessed(state.iterations() * drawn);
}
BENCHMARK(RegenDrawOutlines)->Unit(benchmark::kMillisecond);

} // namespace
