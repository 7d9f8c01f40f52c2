// Crossing selection over 100,000 entities whose extents all meet the box and none lies inside it,
// so that each one is hit-tested by its outline: rectangles with rounded corners, arrows, spirals
// and lines in turn.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_arrow.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_register.h"
#include "engine/entities/ent_spiral.h"
#include "engine/geometry/ge_regen.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A drawing of n entities, their kind chosen by the index in turns of four, placed about random
// centres. The fixed seed gives the same crowd on each run, so that timings can be compared. model
// points into drw and lives no longer than it.
struct Crowd {
    explicit Crowd(int32_t n)
    {
        entRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        std::mt19937 random(11);
        std::uniform_real_distribution<double> at(0, 10);
        for (int32_t i = 0; i < n; ++i) {
            const CGePoint c{at(random), at(random)};
            switch (i % 4) {
            case 0:
                entAddRect(*model, c, 24.0, 22.0, 3.0, 0.0, false);
                break;
            case 1: {
                ZvDbArrow* arrow = entNewArrow(*model);
                // c lies in [0, 10) on both axes, so the start falls at x -12 to -2 and the end at
                // 12 to 22, with y at -11 to -1 and 11 to 21: the extents span the box of 4 to 6
                // and reach past it on every side.
                arrow->SetStartPoint({c.x - 12.0, c.y - 11.0});
                arrow->SetEndPoint({c.x + 12.0, c.y + 11.0});
                arrow->SetWidth(2.0);
                arrow->Update();
                break;
            }
            case 2:
                entAddSpiral(*model, c, false, 12.0, 3.0, 0.0, 1.0);
                break;
            default:
                entAddLine(*model, {c.x - 12.0, c.y - 11.0}, {c.x + 12.0, c.y + 13.0});
                break;
            }
        }
    }
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

void CrossingSelection(benchmark::State& state)
{
    Crowd crowd(static_cast<int32_t>(state.range(0)));
    const CGeRect box{4.0, 4.0, 6.0, 6.0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(crowd.model->MarkEntitiesInBox(box, true, false, kRegenStepNone));
        // The marks go before the next round, so that none finds entities already marked; the
        // clearing is timed with the selection.
        crowd.model->ClearMarks();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CrossingSelection)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
