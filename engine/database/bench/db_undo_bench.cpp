// Undo and redo of a move of 100 entities in blocks of growing size: the entities are found by
// identifier, so the time should not grow with the block.
#include "engine/database/tests/db_block_test_support.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

inline constexpr int64_t kMoved = 100;

void UndoMove(benchmark::State& state)
{
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock& model = *drw.Blocks().FirstBlock();
    CYqList moved;
    for (int64_t i = 0; i < state.range(0); ++i) {
        CTestEnt* e = AddTestEnt(model, static_cast<double>(i % 1000), static_cast<double>(i / 1000));
        // Spread over the whole block, the last one at its end.
        if ((i + 1) % (state.range(0) / kMoved) == 0)
            static_cast<void>(moved.Append(std::make_unique<CYqObject>(e->id, 0, 0)));
    }
    CUndoManager& undo = drw.UndoManager();
    undo.BeginGroup();
    undo.AddSelMove({1.0, 2.0}, moved);
    undo.EndGroup();
    for (auto _ : state) {
        if (!undo.Undo(model) || !undo.Redo(model))
            state.SkipWithError("nothing to undo");
    }
    state.counters["per entity"] = benchmark::Counter(2.0 * kMoved, benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
}
BENCHMARK(UndoMove)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);

} // namespace
