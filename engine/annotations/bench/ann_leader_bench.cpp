// Updating and regenerating 1,000 leaders whose notes run over three lines (the layout of the
// text block, the landing, the extents by regeneration), as display items and into a
// regeneration buffer; the per-item figures compare with the lines of ann_dim_bench.cpp.
#include "engine/annotations/ann_leader.h"
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/geometry/ge_regen.h"

#include <benchmark/benchmark.h>

namespace {

// Times Update and the two forms of regeneration over one scene of leaders, built anew by each
// benchmark before its timed loop. The scene varies alignment and option flags so that a pass
// covers a mix of layouts. The regeneration loops never call Update, and so depend on the one made
// while the scene is built.
inline constexpr int kLeaderBenchCount = 1000;

struct LeaderBenchDrawing {
    LeaderBenchDrawing()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        for (int i = 0; i < kLeaderBenchCount; ++i) {
            const double y = 30.0 * i;
            // Two \P breaks make the three lines, and the braces keep the 0.7 height factor to the
            // last one. Leader 8 runs from (0, 240) to (41, 252).
            ZvDbLeader* l = annAddLeader(*model, {0, y}, {40.0 + i % 7, y + 12},
                                         u"Drill 4 holes\\Pcountersunk 90 degrees\\P{\\H0.7x;depth 12}", 5.0);
            // Cycles of 3 and 4 share no factor, so twelve leaders in a row meet every pairing of
            // alignment and flags; leader 7 gets alignment 1 and flags 3.
            l->SetAlign(i % 3);
            l->SetOptionFlags(i % 4);
            // Comes after both setters, so the regeneration benchmarks start from leaders updated
            // with their final alignment and flags.
            l->Update();
        }
    }
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

void BM_LeaderUpdate(benchmark::State& state)
{
    LeaderBenchDrawing d;
    for (auto _ : state)
        for (ZvDbEntity* e = d.model->FirstEntity(); e; e = e->NextEntity())
            e->Update();
    state.SetItemsProcessed(state.iterations() * kLeaderBenchCount);
}

void BM_LeaderRegenItems(benchmark::State& state)
{
    LeaderBenchDrawing d;
    for (auto _ : state) {
        CYqList items;
        for (ZvDbEntity* e = d.model->FirstEntity(); e; e = e->NextEntity())
            e->Regen(items, nullptr, {});
        benchmark::DoNotOptimize(items.First());
    }
    state.SetItemsProcessed(state.iterations() * kLeaderBenchCount);
}

void BM_LeaderRegenBuffer(benchmark::State& state)
{
    LeaderBenchDrawing d;
    CRegenBuffer buffer;
    buffer.Alloc();
    CRegenBuffer* const regenTarget = &buffer;
    for (auto _ : state) {
        // One buffer serves every leader and is reset before each, so the resets are timed along
        // with the regeneration.
        for (ZvDbEntity* e = d.model->FirstEntity(); e; e = e->NextEntity()) {
            buffer.Reset();
            CYqList none;
            e->Regen(none, nullptr, {.target = regenTarget});
        }
        benchmark::DoNotOptimize(buffer.pointCount);
    }
    state.SetItemsProcessed(state.iterations() * kLeaderBenchCount);
}

BENCHMARK(BM_LeaderUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderRegenItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderRegenBuffer)->Unit(benchmark::kMillisecond);

} // namespace
