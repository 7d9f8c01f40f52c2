// Speed of the host's scratch geometry: 1,000,000 arc points tabulated into one point buffer
// against a floor of the same points from sine and cosine into a plain array, and the hatch lines
// of a multipolygon of 10,000 polygons through the interface against the kernel's generator alone.
#include "engine/api/api_ptbuf.h"
#include "engine/geometry/ge_hatch.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "include/zorvik.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kArcPoints = 1000000;
// A half turn at 512 steps a turn: 257 points, the first of each following arc its start again.
constexpr int kArcSteps = 256;
constexpr int kHatchPolygons = 10000;
constexpr double kHatchSpacing = 0.05;

void PtbufArcPoints(benchmark::State& state)
{
    for (auto _ : state) {
        const ZVHANDLE h = zvPaint_CreatePtbuf();
        int32_t points = 0;
        // Each arc starts where the last ended, so only its first point is merged away.
        for (int i = 0; points < kArcPoints; ++i) {
            const double start = (i % 2 == 0) ? 0.0 : std::numbers::pi;
            zvPaint_PtbufAddArc(h, 2.0 * (i / 2), 0.0, 1.0, start, (i % 2 == 0) ? std::numbers::pi : -std::numbers::pi,
                                512);
            points = apiPtbuf(h)->Points().Count();
        }
        benchmark::DoNotOptimize(points);
        state.PauseTiming();
        zvPaint_DeletePtbuf(h);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kArcPoints);
}
BENCHMARK(PtbufArcPoints)->Unit(benchmark::kMillisecond);

void ArcPointsFloor(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<CGePoint> points;
        points.reserve(kArcPoints);
        for (int i = 0; i < kArcPoints; ++i) {
            const double a = (i % kArcSteps) * std::numbers::pi / kArcSteps;
            points.push_back({std::cos(a), std::sin(a)});
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * kArcPoints);
}
BENCHMARK(ArcPointsFloor)->Unit(benchmark::kMillisecond);

// A grid of 100 x 100 unit squares with gaps, as one multipolygon.
ZVHANDLE HatchArea()
{
    const ZVHANDLE area = zvPaint_CreateMpgon();
    const ZVHANDLE square = zvPaint_CreatePtbuf();
    for (int i = 0; i < kHatchPolygons; ++i) {
        zvPaint_PtbufClear(square);
        const double x = 1.5 * (i % 100);
        const double y = 1.5 * (i / 100);
        zvPaint_PtbufAddRect2(square, x, y, x + 1.0, y + 1.0, 0.0, 0);
        zvPaint_MpgonAddPgon(area, square);
    }
    zvPaint_DeletePtbuf(square);
    return area;
}

void MpgonHatchGen(benchmark::State& state)
{
    const ZVHANDLE area = HatchArea();
    for (auto _ : state) {
        const ZVHANDLE hatch = zvPaint_CreateMpgon();
        benchmark::DoNotOptimize(zvPaint_HatchGen(area, hatch, kHatchSpacing, 0.3, 0.0));
        state.PauseTiming();
        zvPaint_DeleteMpgon(hatch);
        state.ResumeTiming();
    }
    zvPaint_DeleteMpgon(area);
    state.SetItemsProcessed(state.iterations() * kHatchPolygons);
}
BENCHMARK(MpgonHatchGen)->Unit(benchmark::kMillisecond);

void HatchLinesKernelPeer(benchmark::State& state)
{
    const ZVHANDLE area = HatchArea();
    CGeHatchFamily family;
    family.spacing = kHatchSpacing;
    family.angle = 0.3;
    for (auto _ : state) {
        CYqList segments;
        benchmark::DoNotOptimize(geHatchPlines(family, apiMpgon(area)->Polygons(), segments, true));
    }
    zvPaint_DeleteMpgon(area);
    state.SetItemsProcessed(state.iterations() * kHatchPolygons);
}
BENCHMARK(HatchLinesKernelPeer)->Unit(benchmark::kMillisecond);

} // namespace
