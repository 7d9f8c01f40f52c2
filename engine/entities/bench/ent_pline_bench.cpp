// Generating and measuring polylines of 10^4 to 10^6 vertices of each fit kind: the curve and
// Update's length, area and extents grow linearly with the vertex count. Regenerating a wide
// polyline into a window's buffer, and snapping to a long one, grow linearly too.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_register.h"
#include "engine/base/yqlist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"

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
    ZvDbPolyline* p = entAddPolyline(*drw.Blocks().FirstBlock(), fit, false, nullptr);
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

// A buffer holds about 32,000 points: the wide outline of 3,000 vertices (7,500 segments with
// their arcs) still fits; a larger one would be left out whole.
void PlineRegenWide(benchmark::State& state)
{
    entRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbPolyline* p = entAddPolyline(*drw.Blocks().FirstBlock(), kPlineFitBulge, false, nullptr);
    BuildPolyline(*p, state.range(0), kPlineFitBulge);
    p->EndConstruction();
    p->StoreCurveResolution(16);
    p->SetConstWidth(0.5);
    CRegenBuffer buffer;
    buffer.Alloc();
    for (auto _ : state) {
        buffer.Reset();
        CYqList items;
        p->Regen(items, nullptr, {.target = &buffer, .step = 0.01});
        benchmark::DoNotOptimize(buffer.polygonCount);
    }
    state.SetComplexityN(state.range(0));
    state.counters["polygons"] = static_cast<double>(buffer.polygonCount);
}

BENCHMARK(PlineRegenWide)->Arg(100)->Arg(1'000)->Arg(3'000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void PlineSnap(benchmark::State& state)
{
    entRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    const auto fit = static_cast<int32_t>(state.range(1));
    ZvDbPolyline* p = entAddPolyline(*drw.Blocks().FirstBlock(), fit, false, nullptr);
    BuildPolyline(*p, state.range(0), fit);
    p->EndConstruction();
    ZvSnapQuery query;
    query.modes = kOsnapEndpoint | kOsnapMidpoint | kOsnapNearest | kOsnapPerpend;
    query.point = {double(state.range(0)) / 2.0, 0.4};
    query.hasBase = true;
    query.base = {double(state.range(0)) / 3.0, 5.0};
    query.aperture = 0.5;
    for (auto _ : state)
        benchmark::DoNotOptimize(p->Osnap(query));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(PlineSnap)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {kPlineFitBulge, kPlineFitCubic}})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
