// Speed of the polyline operations that walk long outlines: each is linear in the vertex count,
// so the time per vertex stays flat from 10,000 to 1,000,000 vertices.
#include "engine/geometry/ge_polyline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A closed, wavy, star-like outline of n vertices.
std::unique_ptr<CGePolyline> Outline(int64_t n)
{
    auto pline = std::make_unique<CGePolyline>();
    for (int64_t i = 0; i < n; ++i) {
        // The angle stops one step short of the full turn, as i = n would repeat the first vertex;
        // closing the polyline supplies the last edge.
        const double a = 2.0 * 3.141592653589793 * static_cast<double>(i) / static_cast<double>(n);
        // The radius swings between 90 and 110 in 64 waves, about 156 vertices a wave at 10,000
        // vertices.
        const double r = 100.0 + 10.0 * std::sin(64.0 * a);
        pline->AddPoint(r * std::cos(a), r * std::sin(a), 0.0);
    }
    pline->SetClosed(true);
    pline->CalcLengths();
    return pline;
}

void Measures(benchmark::State& state)
{
    // Built once before the loop, so construction is not timed.
    const auto pline = Outline(state.range(0));
    const double half = pline->LastVertex()->distance / 2.0;
    for (auto _ : state) {
        CGePoint p;
        benchmark::DoNotOptimize(pline->Length());
        benchmark::DoNotOptimize(pline->Area(true));
        // This point lies well inside the outline, while the one for NearestPoint, at 300, lies
        // outside its largest radius of 110.
        benchmark::DoNotOptimize(pline->ContainsPoint({1.0, 2.0}));
        benchmark::DoNotOptimize(pline->PointAtDistance(half, p, nullptr));
        benchmark::DoNotOptimize(pline->NearestPoint({300.0, 0.0}, &p, nullptr));
    }
    // Counting vertices as items makes the reported rate vertices per second, which stays level
    // when the work is linear.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Measures)->Range(10000, 1000000);

void OffsetAndSplit(benchmark::State& state)
{
    auto pline = Outline(state.range(0));
    for (auto _ : state) {
        // Every iteration offsets the same polyline object, without a fresh copy. The pieces list
        // is local, so destroying it is timed too.
        pline->Offset(0.01);
        CYqList pieces;
        benchmark::DoNotOptimize(pline->SplitEqual(1000, pieces));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OffsetAndSplit)->Range(10000, 1000000);

void InsertCutAndStartAt(benchmark::State& state)
{
    for (auto _ : state) {
        // The cuts below use up the outline, so each iteration needs a new one, built with the
        // clock stopped.
        state.PauseTiming();
        auto pline = Outline(state.range(0));
        const double total = pline->LastVertex()->distance;
        state.ResumeTiming();
        // The middle vertex must survive both cuts, because StartAt takes it at the end: with a
        // length of 600, the cuts fall at 540 and 60 and the vertex at 300.
        CGeVertex* middle = pline->InsertAtDistance(total / 2.0);
        CGePolyline part;
        part.CopyRange(*pline, total / 4.0, total * 3.0 / 4.0);
        // Cutting the end first leaves the start in place, from which the next cut is measured.
        pline->CutEnd(total * 0.9, {0.0, 0.0});
        pline->CutStart(total * 0.1, {0.0, 0.0});
        benchmark::DoNotOptimize(pline->StartAt(middle));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(InsertCutAndStartAt)->Range(10000, 1000000);

} // namespace

BENCHMARK_MAIN();
