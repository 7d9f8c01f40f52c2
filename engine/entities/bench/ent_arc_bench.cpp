// The arc command's mouse move and a grip drag of an arc or a circle: a new geometry (in a quiet
// block, as the previews run), the snapshot saved and restored, and the regeneration into the
// window's buffer at the finest resolution.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_register.h"
#include "engine/geometry/ge_regen.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

void ArcPreviewMove(benchmark::State& state)
{
    entRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ZvDbArc* arc = entNewArc(*model);
    arc->SetResolution(static_cast<int32_t>(state.range(0)));
    model->quiet = true;
    CRegenBuffer buffer;
    buffer.Alloc();
    CRegenBuffer* const regenTarget = &buffer;
    CYqList items;
    double t = 0.0;
    for (auto _ : state) {
        t += 0.001;
        arc->SetBy3Points({0, 0}, {5.0 + std::cos(t), 5.0 + std::sin(t)}, {10, 0});
        buffer.Reset();
        arc->Regen(items, nullptr, {.target = regenTarget});
        benchmark::DoNotOptimize(buffer.pointCount);
    }
    model->quiet = false;
}
BENCHMARK(ArcPreviewMove)->Arg(16)->Arg(512);

void CircleGripDrag(benchmark::State& state)
{
    entRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ZvDbCircle* circle = entNewCircle(*model);
    circle->SetResolution(static_cast<int32_t>(state.range(0)));
    model->quiet = true;
    CRegenBuffer buffer;
    buffer.Alloc();
    CRegenBuffer* const regenTarget = &buffer;
    CYqList items;
    std::array<uint8_t, kCircleSnapshotSize> snapshot{};
    double t = 0.0;
    for (auto _ : state) {
        t += 0.001;
        circle->SaveSnapshot(snapshot);
        circle->PutGrip(1, {2.0 + std::cos(t), std::sin(t)}, 0.0, 0);
        buffer.Reset();
        circle->Regen(items, nullptr, {.target = regenTarget});
        benchmark::DoNotOptimize(buffer.pointCount);
        circle->RestoreSnapshot(snapshot);
    }
    model->quiet = false;
}
BENCHMARK(CircleGripDrag)->Arg(16)->Arg(512);

} // namespace
