// Regenerating 10,000 rotated dimensions as display items and into a regeneration buffer, beside
// 10,000 lines for a yardstick, and updating them (the extents pass through the scratch buffer).
#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_regen.h"

#include <benchmark/benchmark.h>

namespace {

// Each benchmark builds a drawing of its own before the timed loop, walks the entities of its
// first block on every pass, and reports a rate per entity. The RegenItems and RegenBuffer bodies
// are shared between dimensions and lines, so the two differ only in the entity that is
// regenerated. The update benchmark runs on dimensions alone.
inline constexpr int kBenchCount = 10000;

struct DimBenchDrawing {
    explicit DimBenchDrawing(bool dimensions)
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        for (int i = 0; i < kBenchCount; ++i) {
            // Rows lie 20 apart and lengths cycle from 10 to 99, so entity 95 runs from (0, 1900)
            // to (15, 1900).
            const double y = 20.0 * i;
            if (dimensions)
                annAddDimLin(*model, {0, y}, {10.0 + i % 90, y}, {5, y + 8}, 0.0);
            else
                entAddLine(*model, {0, y}, {10.0 + i % 90, y});
        }
    }
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

void RegenItems(benchmark::State& state, bool dimensions)
{
    DimBenchDrawing d(dimensions);
    for (auto _ : state) {
        // A new list for each pass keeps items from piling up across passes; its destruction falls
        // inside the timed loop and counts in the figure.
        CYqList items;
        for (ZvDbEntity* e = d.model->FirstEntity(); e; e = e->NextEntity())
            e->Regen(items, nullptr, {});
        benchmark::DoNotOptimize(items.First());
    }
    // Counts entities, not passes: 50 iterations report 500,000 items.
    state.SetItemsProcessed(state.iterations() * kBenchCount);
}

void RegenBuffer(benchmark::State& state, bool dimensions)
{
    DimBenchDrawing d(dimensions);
    CRegenBuffer buffer;
    buffer.Alloc();
    CRegenBuffer* const regenTarget = &buffer;
    for (auto _ : state) {
        for (ZvDbEntity* e = d.model->FirstEntity(); e; e = e->NextEntity()) {
            // Reset runs before each entity, not once a pass, so its cost is part of the figure,
            // while Alloc stays outside the timing.
            buffer.Reset();
            CYqList none;
            e->Regen(none, nullptr, {.target = regenTarget});
        }
        benchmark::DoNotOptimize(buffer.pointCount);
    }
    state.SetItemsProcessed(state.iterations() * kBenchCount);
}

void BM_DimLinRegenItems(benchmark::State& state)
{
    RegenItems(state, true);
}
void BM_LineRegenItems(benchmark::State& state)
{
    RegenItems(state, false);
}
void BM_DimLinRegenBuffer(benchmark::State& state)
{
    RegenBuffer(state, true);
}
void BM_LineRegenBuffer(benchmark::State& state)
{
    RegenBuffer(state, false);
}

void BM_DimLinUpdate(benchmark::State& state)
{
    DimBenchDrawing d(true);
    // Nothing is rebuilt between passes, so a later pass updates the entities as the pass before
    // left them.
    for (auto _ : state)
        for (ZvDbEntity* e = d.model->FirstEntity(); e; e = e->NextEntity())
            e->Update();
    state.SetItemsProcessed(state.iterations() * kBenchCount);
}

BENCHMARK(BM_DimLinRegenItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineRegenItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DimLinRegenBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineRegenBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DimLinUpdate)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
