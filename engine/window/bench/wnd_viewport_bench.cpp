// Painting 100,000 model-space lines through a layout's viewport that shows them all, against
// painting the same lines in model space, on a canvas that only counts what it is asked to draw.
#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_vport.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/window/bench/wnd_bench_canvas.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_util.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

namespace {

int gVportBenchParent = 0;
constexpr int32_t kVportBenchWidth = 1920;
constexpr int32_t kVportBenchHeight = 1080;

// Model space of random short lines over the view, and a layout whose one viewport shows all of
// model space filling the view.
struct VportBenchScene {
    // Laid in first, so that it outlives the scene's windows.
    const WndInstallScope<WndStandInPlatform> platformScope;
    explicit VportBenchScene(int64_t count)
    {
        annRegisterClasses();
        wndInstallViewportHooks(wndHooks());
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        std::mt19937 random(131);
        std::uniform_real_distribution<double> x(0.0, kVportBenchWidth);
        std::uniform_real_distribution<double> y(0.0, kVportBenchHeight);
        std::uniform_real_distribution<double> step(-40.0, 40.0);
        for (int64_t i = 0; i < count; ++i) {
            const CGePoint a{x(random), y(random)};
            entAddLine(*model, a, {a.x + step(random), a.y + step(random)});
        }
        model->Update();
        layout = drawing.Blocks().AddLayout(u"Bench");
        annAddViewport(*layout, {0.0, 0.0, kVportBenchWidth, kVportBenchHeight},
                       {kVportBenchWidth / 2.0, kVportBenchHeight / 2.0}, 1.0, 0.0);
        window = std::make_unique<ZvWindow>(&gVportBenchParent, nullptr, 0, 0, kVportBenchWidth, kVportBenchHeight, 0);
    }
    ~VportBenchScene() { window.reset(); }
    VportBenchScene(const VportBenchScene&) = delete;
    VportBenchScene& operator=(const VportBenchScene&) = delete;

    void Show(ZvDbBlock* shown)
    {
        window->SetBlock(shown, false);
        window->ZoomRect({0.0, 0.0, kVportBenchWidth, kVportBenchHeight}, true);
    }

    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    ZvDbBlock* layout = nullptr;
    std::unique_ptr<ZvWindow> window;
};

void VportBenchRun(benchmark::State& state, VportBenchScene& scene)
{
    WndBenchCanvas canvas(kVportBenchWidth, kVportBenchHeight);
    for (auto _ : state)
        scene.window->PaintDrawing(canvas, kWndPaintModeWindow);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["shapes per paint"] = static_cast<double>(canvas.shapes) / static_cast<double>(state.iterations());
}

// The floor: the lines painted in model space.
void PaintModelSpaceLines(benchmark::State& state)
{
    VportBenchScene scene(state.range(0));
    scene.Show(scene.model);
    VportBenchRun(state, scene);
}

void PaintLinesThroughAViewport(benchmark::State& state)
{
    VportBenchScene scene(state.range(0));
    scene.Show(scene.layout);
    VportBenchRun(state, scene);
}

} // namespace

BENCHMARK(PaintModelSpaceLines)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintLinesThroughAViewport)->Arg(100000)->Unit(benchmark::kMillisecond);
