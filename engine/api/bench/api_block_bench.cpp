// Speed of building a drawing through the block interface: 100,000 lines added with the add event
// off and with a host procedure listening, and a full walk of them.
#include "engine/api/api_frame.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/annotations/ann_register.h"
#include "include/zorvik.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 100000;

// Static, so the count runs on across all iterations and benchmarks of the process; the increment
// is all the work a heard event adds on the host's side.
int heard = 0;

void ZVCALL Listen(ZVHANDLE)
{
    ++heard;
}

ZVHANDLE ModelOf(ZVHANDLE hDrw)
{
    return apiFindDrawing(hDrw)->Blocks().FirstBlock()->Handle();
}

// Creating the drawing is timed along with the adds, while deleting it is kept out by the pause.
// The event procedure and the event switch belong to the engine, not to a drawing, so both are put
// back at the end; otherwise the next benchmark would run with this one's settings.
void AddLines(benchmark::State& state, bool events)
{
    annRegisterClasses();
    zvEventSetProc(CAD_EVENT_ADDENTITY, events ? Listen : nullptr, 0, 0);
    zvEventsEnable(events ? 1 : 0);
    for (auto _ : state) {
        const ZVHANDLE hDrw = zvCreateDrawing();
        const ZVHANDLE hModel = ModelOf(hDrw);
        for (int i = 0; i < kLines; ++i)
            benchmark::DoNotOptimize(zvBlockAddLine(hModel, i, 0, i, 1));
        state.PauseTiming();
        zvDeleteDrawing(hDrw);
        state.ResumeTiming();
    }
    zvEventSetProc(CAD_EVENT_ADDENTITY, nullptr, 0, 0);
    zvEventsEnable(1);
    // Counts lines, not drawings: 3 iterations report 300,000 items.
    state.SetItemsProcessed(state.iterations() * kLines);
}

void AddLinesEventsOff(benchmark::State& state)
{
    AddLines(state, false);
}
BENCHMARK(AddLinesEventsOff)->Unit(benchmark::kMillisecond);

void AddLinesEventsOn(benchmark::State& state)
{
    AddLines(state, true);
}
BENCHMARK(AddLinesEventsOn)->Unit(benchmark::kMillisecond);

void WalkLines(benchmark::State& state)
{
    annRegisterClasses();
    // The fill is only preparation, so it runs before the timed loop and without events.
    zvEventsEnable(0);
    const ZVHANDLE hDrw = zvCreateDrawing();
    const ZVHANDLE hModel = ModelOf(hDrw);
    for (int i = 0; i < kLines; ++i)
        zvBlockAddLine(hModel, i, 0, i, 1);
    zvEventsEnable(1);
    for (auto _ : state) {
        int walked = 0;
        // Each step hands back the entity just visited, and handle 0 ends the walk.
        for (ZVHANDLE h = zvBlockGetFirstEnt(hModel); h; h = zvBlockGetNextEnt(hModel, h))
            ++walked;
        benchmark::DoNotOptimize(walked);
    }
    zvDeleteDrawing(hDrw);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(WalkLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
