// The drawing routines through a canvas that only counts: a dotted line thousands of views long,
// whose dots are walked only where they can fall on the view, and multipolygons that fill the
// whole point buffer, drawn without allocating point memory.
#include "engine/geometry/ge_itempline.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class DrawBenchCanvas : public WndCanvas {
public:
    void FillRect(const WndPixelRect& /*rect*/, YqColour /*colour*/) override {}
    void Line(const WndPixel& /*a*/, const WndPixel& /*b*/, YqColour /*colour*/, int32_t /*width*/) override {}
    void FrameRect(const WndPixelRect& /*rect*/, YqColour /*colour*/, bool /*invert*/) override {}
    WndNativeHandle NativeDc() const override { return nullptr; }
    void SetPixel(int32_t /*x*/, int32_t /*y*/, YqColour /*colour*/) override { ++pixels; }
    void Polyline(std::span<const WndPixel> figure) override { points += static_cast<int64_t>(figure.size()); }
    void Polygon(std::span<const WndPixel> figure) override { points += static_cast<int64_t>(figure.size()); }
    int64_t pixels = 0;
    int64_t points = 0;
};

std::unique_ptr<CBaseWnd> DrawBenchWindow()
{
    auto window = std::make_unique<CBaseWnd>(nullptr, 0, 0, 1920, 1080, 0, nullptr);
    WndViewState view = window->View();
    view.viewWidth = 1920;
    view.viewHeight = 1080;
    view.pixelSize = 0.01;
    view.left = 0.0;
    view.top = 10.8;
    view.visible = {0.0, 0.0, 19.2, 10.8};
    window->PutView(view);
    return window;
}

void DrawDottedLineFarBeyondTheView(benchmark::State& state)
{
    const auto window = DrawBenchWindow();
    DrawBenchCanvas canvas;
    for (auto _ : state)
        wndDotPixelLine(*window, canvas, {-kWndPixelLimit, -kWndPixelLimit / 2}, {kWndPixelLimit, kWndPixelLimit / 2},
                        0xFF);
    benchmark::DoNotOptimize(canvas.pixels);
    state.counters["dots"] = benchmark::Counter(static_cast<double>(canvas.pixels), benchmark::Counter::kAvgIterations);
}

void DrawFilledMultipolygonOfAFullBuffer(benchmark::State& state)
{
    const auto window = DrawBenchWindow();
    window->hostBrush = {0x00FF00, 0, 255};
    CYqList list;
    std::vector<CGePoint> points;
    for (int32_t i = 0; i < kWndPointBufferMax; ++i)
        points.push_back({static_cast<double>(i % 1900) * 0.01 + i * 1e-7, (i % 2) ? 1.0 : 9.0});
    auto pline = std::make_unique<CItemPline>();
    pline->InitPoints(points, true, 0);
    if (!list.Append(std::move(pline)))
        state.SkipWithError("the polyline was not taken");
    DrawBenchCanvas canvas;
    for (auto _ : state)
        wndDrawMpgon(*window, canvas, list, true, true);
    benchmark::DoNotOptimize(canvas.points);
    state.SetItemsProcessed(state.iterations() * kWndPointBufferMax);
}

} // namespace

BENCHMARK(DrawDottedLineFarBeyondTheView);
BENCHMARK(DrawFilledMultipolygonOfAFullBuffer);
