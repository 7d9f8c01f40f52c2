// A drawing received from anywhere: 20,000 references to a block of 1,000 lines and one hatch of a
// dense pattern over a large square, made in memory, then loaded (the stage the references'
// extents and the hatch's dashes are worked out in) and painted whole through a canvas that
// only counts. The load is measured alone, and the paint of the loaded drawing.
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"
#include "engine/entities/ent_line.h"
#include "engine/window/bench/wnd_bench_canvas.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kWideBenchRefs = 20000;
constexpr int32_t kWideBenchBlockLines = 1000;
constexpr int32_t kWideBenchWidth = 1920;
constexpr int32_t kWideBenchHeight = 1080;
int gWideBenchParent = 0;

// The drawing's file bytes, made once per run.
const std::vector<uint8_t>& WideBenchBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        annRegisterClasses();
        ZvDbDrawing d;
        d.InitNew();
        ZvDbBlock* block = d.Blocks().AddBlock(u"Part");
        for (int32_t i = 0; i < kWideBenchBlockLines; ++i)
            entAddLine(*block, {i * 0.01, 0.0}, {i * 0.01 + 0.005, 1.0 + (i % 7) * 0.1});
        ZvDbBlock& model = *d.Blocks().FirstBlock();
        for (int32_t i = 0; i < kWideBenchRefs; ++i)
            model.AddBlockRef(block, {(i % 200) * 12.0, (i / 200) * 3.0}, 1.0, 1.0, (i % 4) * 0.3);
        ZvDbHatch* hatch = annNewHatch(model);
        hatch->SetPatternText(u"0, 0,0, 0,0.05, 0.001,-0.001");
        hatch->BoundStart();
        for (const CGePoint& p : {CGePoint{0, -400}, CGePoint{400, -400}, CGePoint{400, 0}, CGePoint{0, 0}})
            hatch->BoundPoint(p);
        hatch->BoundEndLoop();
        hatch->BoundEnd();
        hatch->Update();
        std::vector<uint8_t> out(d.MeasureStream(nullptr, 0));
        d.MeasureStream(out.data(), static_cast<uint32_t>(out.size()));
        out.resize(out.size() - kZvdSignatureBytes);
        return out;
    }();
    return bytes;
}

void WideDrawingLoad(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = WideBenchBytes();
    for (auto _ : state) {
        ZvDbDrawing back;
        const bool loaded = back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["file bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(WideDrawingLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

void WideDrawingPaint(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = WideBenchBytes();
    const WndInstallScope<WndStandInPlatform> platformScope;
    // The engine's own painters, as its start joins them: references, hatches and the rest.
    wndJoinEntityPainters();
    ZvDbDrawing drawing;
    drawing.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ZvDbBlock* model = drawing.Blocks().FirstBlock();
    auto window = std::make_unique<ZvWindow>(&gWideBenchParent, nullptr, 0, 0, kWideBenchWidth, kWideBenchHeight, 0);
    window->SetBlock(model, false);
    window->ZoomRect(model->GetExtents(), true);
    WndBenchCanvas canvas(kWideBenchWidth, kWideBenchHeight);
    for (auto _ : state)
        window->PaintDrawing(canvas, kWndPaintModeWindow);
    state.counters["shapes per paint"] = static_cast<double>(canvas.shapes) / static_cast<double>(state.iterations());
    window.reset();
}
BENCHMARK(WideDrawingPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
