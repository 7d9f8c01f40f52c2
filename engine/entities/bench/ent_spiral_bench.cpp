// Regenerating spirals of 1 to 100 turns into a regen buffer at the finest resolution, the path
// a painter takes on every repaint: the cost grows with the points, and nothing is allocated.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_register.h"
#include "engine/entities/ent_spiral.h"
#include "engine/geometry/ge_regen.h"

#include <benchmark/benchmark.h>

namespace {

void SpiralRegenIntoBuffer(benchmark::State& state)
{
    entRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbSpiral* s =
        entAddSpiral(*drw.Blocks().FirstBlock(), {0, 0}, false, 100.0, static_cast<double>(state.range(0)), 0.3, 0.7);
    s->SetResolution(kSpiralMaxSteps);
    CRegenBuffer buffer;
    buffer.Alloc();
    CRegenBuffer* const regenTarget = &buffer;
    CYqList none;
    for (auto _ : state) {
        buffer.Reset();
        s->Regen(none, nullptr, {.target = regenTarget});
        benchmark::DoNotOptimize(buffer.pointCount);
    }
    state.counters["points"] = static_cast<double>(buffer.pointCount);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * buffer.pointCount);
}

BENCHMARK(SpiralRegenIntoBuffer)->Arg(1)->Arg(10)->Arg(50)->Arg(100);

} // namespace
