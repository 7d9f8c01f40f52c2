// Generating and measuring polylines of 10^4 to 10^6 vertices of each fit kind: the curve and
// Update's length, area and extents grow linearly with the vertex count.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_register.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BuildPolyline(ZvDbPolyline& p, int64_t n, int32_t fit)
{
    for (int64_t i = 0; i < n; ++i) {
        const double value = fit == kPlineFitRound ? 0.2 : ((i % 2) ? 0.3 : 0.0);
        p.AddVertex({double(i), (i % 2) ? 1.0 : 0.0}, value, 0.0, 0.0);
    }
}

void PlineGenerateAndMeasure(benchmark::State& state)
{
    entRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    const auto fit = static_cast<int32_t>(state.range(1));
    ZvDbPolyline* p = drw.Blocks().FirstBlock()->AddPolyline(fit, false, nullptr);
    BuildPolyline(*p, state.range(0), fit);
    p->EndConstruction();
    p->StoreCurveResolution(8);
    std::vector<CGePoint> curve;
    for (auto _ : state) {
        p->GenerateCurve(curve, {});
        p->Update();
        benchmark::DoNotOptimize(curve.data());
        benchmark::DoNotOptimize(p->Length());
    }
    state.SetComplexityN(state.range(0));
    state.counters["points"] = static_cast<double>(curve.size());
}

BENCHMARK(PlineGenerateAndMeasure)
    ->ArgsProduct({{10'000, 100'000, 1'000'000},
                   {kPlineFitBulge, kPlineFitQuad, kPlineFitCubic, kPlineFitBezier, kPlineFitSpline, kPlineFitRound,
                    kPlineFitLinQuad}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
