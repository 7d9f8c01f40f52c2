// Offsetting bulge polylines of 10^3 to 10^5 vertices whose offsets are full of spikes, the spike
// clean-up on its own, and the chord thinning of an offset's curve: each grows as n log n or
// better, never with the product of the vertex and the spike counts.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_pline_offset.h"
#include "engine/entities/ent_register.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A saw of narrow teeth, 40 high and 1 wide, every other tooth of shallow arcs: the flanks' offsets
// meet far beyond each outer tip, and the path doubles back there.
void BuildSawPolyline(ZvDbPolyline& p, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        p.AddVertex({0.5 * double(i), (i % 2) ? 40.0 : 0.0}, (i % 4 < 2) ? 0.02 : 0.0, 0.0, 0.0);
}

void PlineOffsetSaw(benchmark::State& state)
{
    entRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
    BuildSawPolyline(*p, state.range(0));
    p->EndConstruction();
    int32_t made = 0;
    for (auto _ : state) {
        int32_t count = 0;
        ZvDbEntity* first = nullptr;
        p->Offset(0.1, &count, &first);
        made = first ? static_cast<ZvDbPolyline*>(first)->VertexCount() : 0;
        state.PauseTiming();
        model->RemoveLastEntity();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["vertices"] = static_cast<double>(made);
}

// The first offset of the largest polyline pays for fresh memory: it runs for a while.
BENCHMARK(PlineOffsetSaw)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Forward 1, back 0.5: every other vertex is a spike, and each deletion makes its neighbour the
// next one.
void PlineOffsetSpikeCleanUp(benchmark::State& state)
{
    std::vector<ZvOffsetVertex> comb;
    double x = 0.0;
    for (int64_t i = 0; i < state.range(0); ++i) {
        x += (i % 2) ? -0.5 : 1.0;
        comb.push_back({{x, 0.0}, 0.0, 0.0});
    }
    size_t left = 0;
    for (auto _ : state) {
        std::vector<ZvOffsetVertex> work = comb;
        plineOffsetRemoveSpikes(work, false);
        left = work.size();
        benchmark::DoNotOptimize(work.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["left"] = static_cast<double>(left);
}

BENCHMARK(PlineOffsetSpikeCleanUp)->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMillisecond)->Complexity();

// The offset's curve, its arcs tabulated, thinned by chords within 0.01.
void PlineOffsetThin(benchmark::State& state)
{
    entRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
    BuildSawPolyline(*p, state.range(0));
    p->EndConstruction();
    ZvDbEntity* first = nullptr;
    p->Offset(0.1, nullptr, &first);
    const auto* offset = static_cast<const ZvDbPolyline*>(first);
    CGePolyline curve;
    offset->GetCurve(curve, kRegenStepNone);
    int kept = 0;
    for (auto _ : state) {
        CGePolyline thin;
        kept = curve.Reduce(thin, 0.01);
        benchmark::DoNotOptimize(kept);
    }
    state.SetComplexityN(state.range(0));
    state.counters["curve"] = static_cast<double>(curve.Count());
    state.counters["kept"] = static_cast<double>(kept);
}

BENCHMARK(PlineOffsetThin)->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
