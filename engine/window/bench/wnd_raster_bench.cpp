// Rasterising 100,000 model-space lines into a 6000 x 4000 image, against the floor of making and
// clearing the same bitmap section and copying it out, through sections whose canvas fills real
// pixels and counts the shapes it is asked to draw.
#include "engine/annotations/ann_register.h"
#include "engine/base/yqdib.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/window/bench/wnd_bench_canvas.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_raster.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

namespace {

int gRasterBenchParent = 0;
constexpr int32_t kRasterBenchWidth = 6000;
constexpr int32_t kRasterBenchHeight = 4000;

// A 24-bit image whose background fill reaches the pixels; shapes are counted.
class RasterBenchSection final : public WndRasterSection {
public:
    RasterBenchSection(int32_t w, int32_t h) : canvas(w, h)
    {
        image.Create(static_cast<uint32_t>(h), static_cast<uint32_t>(w), 24, {}, false);
    }
    WndCanvas& Canvas() override { return canvas; }
    bool CopyTo(CYqDib& out) override
    {
        // The background fill, as the device does it, once the canvas asked for it.
        if (canvas.shapes > 0)
            std::memset(image.Pixels().data(), 0xFF, image.Pixels().size());
        return out.Copy(image);
    }
    WndBenchCanvas canvas;
    CYqDib image;
};

struct RasterBenchScene {
    // Laid in first, so that it outlives the scene's windows.
    const WndInstallScope<WndStandInPlatform> platformScope;
    explicit RasterBenchScene(int64_t count)
    {
        annRegisterClasses();
        wndState().rasterSectionMaker = [](int32_t w, int32_t h, int32_t, int32_t) {
            return std::make_unique<RasterBenchSection>(w, h);
        };
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        std::mt19937 random(74);
        std::uniform_real_distribution<double> x(0.0, kRasterBenchWidth);
        std::uniform_real_distribution<double> y(0.0, kRasterBenchHeight);
        std::uniform_real_distribution<double> step(-40.0, 40.0);
        for (int64_t i = 0; i < count; ++i) {
            const CGePoint a{x(random), y(random)};
            entAddLine(*model, a, {a.x + step(random), a.y + step(random)});
        }
        model->Update();
        window = std::make_unique<ZvWindow>(&gRasterBenchParent, nullptr, 0, 0, 1000, 700, 0);
        window->SetBlock(model, false);
    }
    ~RasterBenchScene()
    {
        window.reset();
        wndState().rasterSectionMaker = nullptr;
    }
    RasterBenchScene(const RasterBenchScene&) = delete;
    RasterBenchScene& operator=(const RasterBenchScene&) = delete;

    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

// The floor: the same section made, cleared and copied out, nothing painted.
void BM_RasterClearFloor(benchmark::State& state)
{
    for (auto _ : state) {
        RasterBenchSection section(kRasterBenchWidth, kRasterBenchHeight);
        section.Canvas().FillRect({0, 0, kRasterBenchWidth, kRasterBenchHeight}, 0);
        CYqDib out;
        benchmark::DoNotOptimize(section.CopyTo(out));
    }
}
BENCHMARK(BM_RasterClearFloor)->Unit(benchmark::kMillisecond);

void BM_RasterizeLines(benchmark::State& state)
{
    RasterBenchScene scene(state.range(0));
    for (auto _ : state) {
        CYqDib out;
        benchmark::DoNotOptimize(
            scene.window->RasterizeRect({0, 0, kRasterBenchWidth, kRasterBenchHeight}, out, false, 1.0));
    }
}
BENCHMARK(BM_RasterizeLines)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
