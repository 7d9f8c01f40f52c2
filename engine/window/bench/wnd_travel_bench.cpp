// The travel-path overlay of 100,000 lines in view: built from the block's order, painted through
// a canvas that only counts, and a whole paint with the overlay beside the same paint without it.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/window/bench/wnd_bench_canvas.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

namespace {

// Times three costs over the same kind of scene of random short lines: building the jumps,
// painting jumps already built, and painting the whole window with the jumps off or on. Each
// benchmark makes its scene outside the timed loop and then calls the window repeatedly. The two
// painting benchmarks hand their canvas to a shared function afterwards, which turns its running
// totals into figures per iteration.
int gTravelBenchParent = 0;
constexpr int32_t kTravelBenchWidth = 1920;
constexpr int32_t kTravelBenchHeight = 1080;

struct TravelBenchScene {
    // Laid in first, so that it outlives the scene's windows.
    const WndInstallScope<WndStandInPlatform> platformScope;
    explicit TravelBenchScene(int64_t lines)
    {
        annRegisterClasses();
        wndInstallTravelPaths(wndHooks());
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        window = std::make_unique<ZvWindow>(&gTravelBenchParent, nullptr, 0, 0, kTravelBenchWidth, kTravelBenchHeight, 0);
        window->SetBlock(model, false);
        window->Freeze(false);
        // The rectangle has the window's own width and height, the ranges the start points are
        // drawn from, so each line starts in view.
        window->ZoomRect({0.0, 0.0, kTravelBenchWidth, kTravelBenchHeight}, true);
        window->travel.base = true;
        window->travel.basePoint = {1.0, 1.0};
        // A fixed seed repeats the same lines for each scene, so the benchmarks' times can be
        // compared.
        std::mt19937 random(135);
        std::uniform_real_distribution<double> x(0.0, kTravelBenchWidth);
        std::uniform_real_distribution<double> y(0.0, kTravelBenchHeight);
        std::uniform_real_distribution<double> step(-40.0, 40.0);
        for (int64_t i = 0; i < lines; ++i) {
            // Braced initialisers run left to right, so x is drawn before y and the sequence does
            // not depend on the compiler's order.
            const CGePoint a{x(random), y(random)};
            entAddLine(*model, a, {a.x + step(random), a.y + step(random)});
        }
    }
    // The window shows a block of the drawing, so it must go first. Being declared after the
    // drawing gives the same order; keep it there.
    ~TravelBenchScene() { window.reset(); }
    TravelBenchScene(const TravelBenchScene&) = delete;
    TravelBenchScene& operator=(const TravelBenchScene&) = delete;

    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

void TravelBenchCounters(benchmark::State& state, const WndBenchCanvas& canvas)
{
    // The canvas counts over the whole loop: 300 shapes after 3 iterations give 100 per run. Call
    // this after the loop, when the iteration count is final.
    const auto perRun = [&](int64_t n) { return static_cast<double>(n) / static_cast<double>(state.iterations()); };
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["shapes per run"] = perRun(canvas.shapes);
    state.counters["texts per run"] = perRun(canvas.texts);
}

void TravelPathsBuild(benchmark::State& state)
{
    TravelBenchScene scene(state.range(0));
    for (auto _ : state) {
        scene.window->BuildTravelPaths();
        benchmark::DoNotOptimize(scene.window->travel.jumps.First());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void TravelPathsPaint(benchmark::State& state)
{
    TravelBenchScene scene(state.range(0));
    // Built once, outside the timing, because the loop paints what this leaves in the window.
    scene.window->BuildTravelPaths();
    WndBenchCanvas canvas(kTravelBenchWidth, kTravelBenchHeight);
    for (auto _ : state)
        scene.window->PaintTravelPaths(canvas);
    TravelBenchCounters(state, canvas);
}

// The whole paint of the window: entities, then the overlay built and painted (state.range(1) on)
// or not.
void TravelPathsWholePaint(benchmark::State& state)
{
    TravelBenchScene scene(state.range(0));
    scene.window->travel.jumpLines = state.range(1) != 0;
    WndBenchCanvas canvas(kTravelBenchWidth, kTravelBenchHeight);
    for (auto _ : state)
        scene.window->PaintDrawing(canvas, kWndPaintModeWindow);
    TravelBenchCounters(state, canvas);
}

} // namespace

BENCHMARK(TravelPathsBuild)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(TravelPathsPaint)->Arg(100000)->Unit(benchmark::kMillisecond);
// The second number switches the overlay, so the difference between the two times is its cost.
BENCHMARK(TravelPathsWholePaint)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);
