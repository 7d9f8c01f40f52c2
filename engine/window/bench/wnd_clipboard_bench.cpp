// Copying a selection of 10,000 lines out of a drawing of 100,000 to the (stand-in) clipboard,
// against the floor of writing the same drawing stream into memory once: the copy writes it
// twice (counted, then into the block), sets and clears the marks and hands the block over.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_clipboard.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

int gClipBenchParent = 0;
constexpr int64_t kClipBenchSelectEvery = 10;

struct ClipBenchScene {
    // Laid in first, so that it outlives the scene's windows.
    const WndInstallScope<WndStandInPlatform> platformScope;
    const WndInstallScope<WndStandInClipboard> clipboardScope;
    explicit ClipBenchScene(int64_t count)
    {
        annRegisterClasses();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        std::mt19937 random(302);
        std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
        for (int64_t i = 0; i < count; ++i)
            entAddLine(*model, {coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)});
        model->Update();
        window = std::make_unique<ZvWindow>(&gClipBenchParent, nullptr, 0, 0, 800, 600, 0);
        window->SetBlock(model, false);
    }
    ~ClipBenchScene() { window.reset(); }
    ClipBenchScene(const ClipBenchScene&) = delete;
    ClipBenchScene& operator=(const ClipBenchScene&) = delete;

    void SelectEveryTenth()
    {
        int64_t i = 0;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity(), ++i)
            if (i % kClipBenchSelectEvery == 0)
                model->SelectEnt(*e, true);
    }

    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

// The floor: the drawing stream written into a block of its size once.
void WriteDrawingStreamToMemory(benchmark::State& state)
{
    ClipBenchScene scene(state.range(0));
    const uint32_t size = scene.drawing.MeasureStream(nullptr, 0);
    std::vector<uint8_t> block(size);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.drawing.MeasureStream(block.data(), size));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

void CopySelectionToClipboard(benchmark::State& state)
{
    ClipBenchScene scene(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        scene.SelectEveryTenth();
        state.ResumeTiming();
        if (!scene.window->CopySelection(false))
            state.SkipWithError("the copy failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.drawing.MeasureStream(nullptr, 0)));
}

} // namespace

BENCHMARK(WriteDrawingStreamToMemory)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(CopySelectionToClipboard)->Arg(100000)->Unit(benchmark::kMillisecond);
