// The rectangle's outline at each corner resolution, its inside test and the nodes of its largest
// grid: the outline needs no allocation and one cosine and sine, the grid grows with its cells.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_register.h"
#include "engine/geometry/ge_pointgrid.h"

#include <benchmark/benchmark.h>

namespace {

ZvDbRect* BenchRect(ZvDbDrawing& drw)
{
    entRegisterClasses();
    drw.InitNew();
    return entAddRect(*drw.Blocks().FirstBlock(), {3, 4}, 10, 6, 2, 0.4, false);
}

void RectOutline(benchmark::State& state)
{
    ZvDbDrawing drw;
    const ZvDbRect* rect = BenchRect(drw);
    ZvRectOutline points{};
    const auto resolution = static_cast<int32_t>(state.range(0));
    int32_t n = 0;
    for (auto _ : state) {
        n = rect->MakeOutline(points, false, resolution);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["points"] = n;
}

BENCHMARK(RectOutline)->Arg(0)->Arg(16)->Arg(64)->Arg(256);

void RectContainsPoint(benchmark::State& state)
{
    ZvDbDrawing drw;
    const ZvDbRect* rect = BenchRect(drw);
    for (auto _ : state)
        benchmark::DoNotOptimize(rect->ContainsPoint({4, 5}));
}

BENCHMARK(RectContainsPoint);

void RectGridNodes(benchmark::State& state)
{
    ZvDbDrawing drw;
    ZvDbRect* rect = BenchRect(drw);
    rect->StoreGrid(true);
    rect->StoreGridColumns(static_cast<int32_t>(state.range(0)));
    rect->StoreGridRows(static_cast<int32_t>(state.range(0)));
    CGePointGrid nodes;
    for (auto _ : state)
        benchmark::DoNotOptimize(rect->MakeGridLines(nodes));
    state.SetComplexityN(state.range(0) * state.range(0));
}

BENCHMARK(RectGridNodes)->Arg(10)->Arg(100)->Complexity(benchmark::oN);

} // namespace
