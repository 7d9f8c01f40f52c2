// Thinning bulge polylines of 10^3 to 10^5 vertices: a zigzag of many spikes, whose runs are
// short, and a dense straight run with small noise, which stays one run; both should grow
// linearly with the vertex count.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_register.h"
#include "engine/runtime/api_state.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void PlineEditBuild(ZvDbPolyline& p, int64_t n, bool spikes)
{
    for (int64_t i = 0; i < n; ++i) {
        const double x = 0.01 * static_cast<double>(i);
        const double y = spikes ? ((i % 7 == 3) ? 2.0 : 0.0) : 0.001 * std::sin(static_cast<double>(i));
        p.AddVertex({x, y}, (spikes && i % 11 == 5) ? 0.4 : 0.0, 0.0, 0.0);
    }
}

void PlineThin(benchmark::State& state)
{
    entRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    const bool spikes = state.range(1) != 0;
    apiState().wndReduceTol = 0.01;
    int32_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
        PlineEditBuild(*p, state.range(0), spikes);
        p->EndConstruction();
        p->StoreCurveResolution(16);
        state.ResumeTiming();
        made = p->Reduce();
        benchmark::DoNotOptimize(made);
    }
    state.SetComplexityN(state.range(0));
    state.counters["vertices"] = static_cast<double>(made);
}

BENCHMARK(PlineThin)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
