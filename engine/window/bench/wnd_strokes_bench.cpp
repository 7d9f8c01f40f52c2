// Stroking a regenerated polyline far longer than the view, solid (thinned into the point
// buffer) and through a dashed linetype pattern, into a canvas that only counts.
#include "engine/database/db_drawing.h"
#include "engine/database/db_linetype.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Polyline is the only drawing call that leaves a trace here, and its two totals run on across
// iterations because nothing resets them.
class StrokesCountingCanvas final : public WndCanvas {
public:
    void FillRect(const WndPixelRect&, YqColour) override {}
    void Line(const WndPixel&, const WndPixel&, YqColour, int32_t) override {}
    void FrameRect(const WndPixelRect&, YqColour, bool) override {}
    WndNativeHandle NativeDc() const override { return nullptr; }
    void Polyline(std::span<const WndPixel> run) override
    {
        ++polylines;
        pixels += static_cast<int64_t>(run.size());
    }
    int64_t polylines = 0;
    int64_t pixels = 0;
};

// A wave of the given number of vertices running 100 times across a view of 1000 pixels.
void StrokesWave(CYqList& items, int64_t count)
{
    std::vector<CGePoint> points(static_cast<size_t>(count));
    for (size_t i = 0; i < points.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(points.size());
        // The step in x is 10000 / count: a million vertices lie 0.01 units apart, ten to a pixel
        // at the 0.1 pixel size set in StrokesRun. The height stays between 10 and 90, inside that
        // view's 0 to 100.
        points[i] = {t * 10000.0, 50.0 + 40.0 * std::sin(t * 2000.0)};
    }
    auto item = std::make_unique<CItemPline>();
    item->InitPoints(points, false, 0);
    (void)items.Append(std::move(item));
}

void StrokesRun(benchmark::State& state, bool dashed)
{
    ZvWindow window(nullptr, nullptr, 0, 0, 1000, 1000, 0);
    window.Freeze(false);
    WndViewState view = window.View();
    view.viewWidth = 1000;
    view.viewHeight = 1000;
    // 1000 pixels of 0.1 units make the view 100 units wide, a hundredth of the wave's length.
    view.pixelSize = 0.1;
    view.left = 0.0;
    view.top = 100.0;
    window.PutView(view);
    CYqList items;
    StrokesWave(items, state.range(0));
    ZvDbDrawing drawing;
    ZvDbLinetype linetype(drawing);
    ZvLtPattern pattern;
    // A dash of 1.0 and a gap of 0.5 give the total of 1.5, which has to be kept in step with the
    // elements.
    pattern.elements[0] = {kLtPatDash, 1.0, {}};
    pattern.elements[1] = {kLtPatGap, 0.5, {}};
    pattern.count = 2;
    pattern.total = 1.5;
    linetype.painterPattern = &pattern;
    StrokesCountingCanvas canvas;
    for (auto _ : state)
        window.StrokeItems(items, canvas, dashed ? &linetype : nullptr, 0, false);
    // The pattern is a local declared after the linetype, so it is destroyed first; clearing the
    // pointer keeps the linetype from outliving what it points to.
    linetype.painterPattern = nullptr;
    // Items are vertices, which makes the solid and dashed rates comparable despite their
    // different counts.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(canvas.pixels);
}

void StrokesSolid(benchmark::State& state)
{
    StrokesRun(state, false);
}

void StrokesDashed(benchmark::State& state)
{
    StrokesRun(state, true);
}

} // namespace

BENCHMARK(StrokesSolid)->Arg(1000000);
BENCHMARK(StrokesDashed)->Arg(100000);
