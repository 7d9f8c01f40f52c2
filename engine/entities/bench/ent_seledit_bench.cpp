// The set edits of a large selection and the travel path of a large layer: copying 100,000
// selected lines by a move, with its one undo record, and its undo; the path through 10,000
// items, and one with the per-entity moves of the same selection for comparison.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

struct Lines {
    explicit Lines(int32_t n)
    {
        entRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        std::mt19937 random(7);
        std::uniform_real_distribution<double> at(0, 1000);
        for (int32_t i = 0; i < n; ++i) {
            const CGePoint p{at(random), at(random)};
            ZvDbLine* line = entAddLine(*model, p, {p.x + 1, p.y + 1});
            model->Selection().SetEntity(*line, true);
        }
    }
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

void SelMoveCopiesAndUndo(benchmark::State& state)
{
    Lines lines(static_cast<int32_t>(state.range(0)));
    CUndoManager& undo = lines.drw.UndoManager();
    for (auto _ : state) {
        undo.BeginGroup();
        benchmark::DoNotOptimize(lines.model->SelMove(1.0, 2.0, true, false));
        undo.EndGroup();
        undo.Undo(*lines.model);
        state.PauseTiming();
        undo.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The erased copies stay in the block (freeing them is another matter), so a few rounds only.
BENCHMARK(SelMoveCopiesAndUndo)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The same selection moved in place, for the cost of the copies against the move itself.
void SelMoveInPlaceAndUndo(benchmark::State& state)
{
    Lines lines(static_cast<int32_t>(state.range(0)));
    CUndoManager& undo = lines.drw.UndoManager();
    for (auto _ : state) {
        undo.BeginGroup();
        benchmark::DoNotOptimize(lines.model->SelMove(1.0, 2.0, false, false));
        undo.EndGroup();
        undo.Undo(*lines.model);
        state.PauseTiming();
        undo.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SelMoveInPlaceAndUndo)->Arg(100000)->Unit(benchmark::kMillisecond);

void SortTspOfALayer(benchmark::State& state)
{
    Lines lines(static_cast<int32_t>(state.range(0)));
    const ZvDbLayer* layer = lines.drw.Layers().FirstLayer();
    for (auto _ : state)
        benchmark::DoNotOptimize(lines.model->SortTSP(layer, nullptr, nullptr, nullptr, nullptr, nullptr, 0.0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SortTspOfALayer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
