// Reading fitted polylines between edits: snapping to, regenerating and crossing-testing a drawing
// of spline and curve-fit polylines, the readers a window runs at every mouse move and paint.
#include "engine/base/yqlist.h"
#include "engine/database/db_aids.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_register.h"
#include "engine/geometry/ge_regen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// 200 polylines of 40 vertices each, a wavy row per polyline.
inline constexpr int kFitBenchPolylines = 200;
inline constexpr int kFitBenchVertices = 40;
// The window's step while it snaps and paints: a few pixels and one pixel in drawing units.
inline constexpr double kFitBenchSnapStep = 0.05;
inline constexpr double kFitBenchPaintStep = 0.01;

enum FitBenchReader { kFitBenchSnap = 0, kFitBenchRegen = 1, kFitBenchCrossing = 2 };

std::vector<ZvDbPolyline*> FitBenchDrawing(ZvDbDrawing& drw, int32_t fit, int32_t resolution)
{
    std::vector<ZvDbPolyline*> made;
    for (int k = 0; k < kFitBenchPolylines; ++k) {
        ZvDbPolyline* p = entAddPolyline(*drw.Blocks().FirstBlock(), fit, false, nullptr);
        for (int i = 0; i < kFitBenchVertices; ++i)
            p->AddVertex({double(i), 3.0 * k + std::sin(0.7 * i)}, 0.0, 0.0, 0.0);
        p->StoreCurveResolution(resolution);
        p->EndConstruction();
        made.push_back(p);
    }
    return made;
}

// Arguments: the reader, the fit kind and the polylines' curve resolution (-1 automatic).
void PlineFitRead(benchmark::State& state)
{
    entRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    const auto reader = static_cast<int>(state.range(0));
    const std::vector<ZvDbPolyline*> plines =
        FitBenchDrawing(drw, static_cast<int32_t>(state.range(1)), static_cast<int32_t>(state.range(2)));
    ZvSnapQuery query;
    query.modes = kOsnapEndpoint | kOsnapNearest | kOsnapPerpend;
    query.point = {kFitBenchVertices / 2.0, 0.4};
    query.hasBase = true;
    query.base = {kFitBenchVertices / 3.0, -5.0};
    query.aperture = 0.5;
    const double step = reader == kFitBenchRegen ? kFitBenchPaintStep : kFitBenchSnapStep;
    query.step = step;
    const CGeRect box{10.2, -1.0, 10.4, 3.0 * kFitBenchPolylines};
    CRegenBuffer buffer;
    buffer.Alloc();
    int64_t answers = 0;
    for (auto _ : state) {
        for (ZvDbPolyline* p : plines) {
            if (reader == kFitBenchSnap) {
                answers += p->Osnap(query) ? 1 : 0;
            } else if (reader == kFitBenchRegen) {
                buffer.Reset();
                CYqList items;
                p->Regen(items, nullptr, CRegenContext{&buffer, step});
                answers += buffer.pointCount;
            } else {
                answers += p->HitRect(box, true, false, step) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(answers);
    }
    state.counters["polylines"] = kFitBenchPolylines;
}

BENCHMARK(PlineFitRead)
    ->ArgsProduct({{kFitBenchSnap, kFitBenchRegen, kFitBenchCrossing},
                   {kPlineFitSpline, kPlineFitCubic, kPlineFitQuad},
                   {-1, 10}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
