// The property window's text of one row over a selection of 100,000 lines of one colour, merged
// entity by entity, beside its floor: the same entity's text asked 100,000 times. The ratio of the
// two times shows what the merging adds to the texts themselves.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

int gPropsBenchParent = 0;
constexpr int64_t kPropsBenchLines = 100000;

struct PropsBenchScene {
    // Laid in first, so that it outlives the scene's windows.
    const WndInstallScope<WndStandInPlatform> platformScope;
    PropsBenchScene()
    {
        annRegisterClasses();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        for (int64_t i = 0; i < kPropsBenchLines; ++i) {
            const double x = static_cast<double>(i % 1000);
            ZvDbLine* line = entAddLine(*model, {x, 0.0}, {x + 1.0, 1.0});
            line->StoreColor(3);
            model->SelectEnt(*line, true);
        }
        window = std::make_unique<ZvWindow>(&gPropsBenchParent, nullptr, 0, 0, 800, 600, 0);
        window->SetBlock(model, false);
    }
    ~PropsBenchScene() { window.reset(); }
    PropsBenchScene(const PropsBenchScene&) = delete;
    PropsBenchScene& operator=(const PropsBenchScene&) = delete;

    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

PropsBenchScene& PropsScene()
{
    static PropsBenchScene scene;
    return scene;
}

void MergedTextOverTheSelection(benchmark::State& state)
{
    PropsBenchScene& scene = PropsScene();
    const int32_t propId = static_cast<int32_t>(state.range(0));
    std::u16string text;
    for (auto _ : state) {
        text.clear();
        benchmark::DoNotOptimize(scene.window->PropRowGetText(propId, kEntTypeLine, text));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kPropsBenchLines);
}
BENCHMARK(MergedTextOverTheSelection)->Arg(kEntPropColor)->Arg(kEntPropLayer)->Unit(benchmark::kMillisecond);

// The floor: one entity's own text, as many times as the selection has entities.
void OneEntityTextTimesTheSelection(benchmark::State& state)
{
    PropsBenchScene& scene = PropsScene();
    const int32_t propId = static_cast<int32_t>(state.range(0));
    const ZvDbEntity& first = *scene.model->Selection().FirstNode()->entity;
    std::u16string text;
    for (auto _ : state) {
        for (int64_t i = 0; i < kPropsBenchLines; ++i) {
            text.clear();
            benchmark::DoNotOptimize(first.GetGeneralRowText(propId, text));
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPropsBenchLines);
}
BENCHMARK(OneEntityTextTimesTheSelection)->Arg(kEntPropColor)->Arg(kEntPropLayer)->Unit(benchmark::kMillisecond);

} // namespace
