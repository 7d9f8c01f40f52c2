// Speed of a postprocessor job over 100,000 lines and arcs on the CAM layers: the set-up (copies of
// the entities into the job drawing) and the run (the contour walk and the script's events, the
// script printing one NC line per entity through the CAM library).
#include "app/scripting/tests/pp_test_fixture.h"

#include <benchmark/benchmark.h>

#include <numbers>

namespace {

constexpr int kFigures = 100000;

// Half lines, half arcs, chained into contours of ten figures each.
void Draw(PpJobWorld& world)
{
    const std::u16string_view layers[] = {kPpOR, kPpIR, kPpOL, kPpIL};
    for (int i = 0; i < kFigures; i += 2) {
        const double x = (i / 10) * 30.0, y = (i % 10) * 10.0;
        const std::u16string_view layer = layers[(i / 10) % 4];
        world.Line(x, y, x, y + 5, layer);
        world.Arc(x, y + 7.5, 2.5, -std::numbers::pi / 2, std::numbers::pi, layer);
        if (i % 10 == 8) world.Line(x, y + 10, x + 20, y + 10, kPpOff);
    }
}

// The script formats and prints one NC line for every entity event, as a machine's script does.
constexpr std::string_view kPrintingScript = R"(uses CAM;
procedure OnLine(spx, spy, epx, epy: Double; AEntity: Integer);
begin CAM_PrintLine('G01 X' + FormatFloat('0.000', epx) + ' Y' + FormatFloat('0.000', epy), ''); end;
procedure OnArcCCW(r, cpx, cpy, spx, spy, epx, epy: Double; AEntity: Integer);
begin
  CAM_PrintLine('G03 X' + FormatFloat('0.000', epx) + ' Y' + FormatFloat('0.000', epy) + ' I' +
    FormatFloat('0.000', cpx) + ' J' + FormatFloat('0.000', cpy), '');
end;
procedure OnToolUp; begin CAM_PrintLine('M08', ''); end;
procedure OnToolDown; begin CAM_PrintLine('M07', ''); end;
)";

void SetUpJob(benchmark::State& state)
{
    PpJobWorld world;
    Draw(world);
    TPostProcessor job(world.dm);
    for (auto _ : state) job.Reset(world.drawing, u"Plasma G-code");
    state.SetItemsProcessed(state.iterations() * job.CAMEntitysCount());
}
BENCHMARK(SetUpJob)->Unit(benchmark::kMillisecond)->Iterations(3);

void RunJob(benchmark::State& state, std::string_view script)
{
    PpJobWorld world;
    world.SetScript(script);
    Draw(world);
    TPostProcessor job(world.dm);
    job.Reset(world.drawing, u"Plasma G-code");
    for (auto _ : state) {
        state.PauseTiming();
        ClearCNCDataList();
        state.ResumeTiming();
        job.Execute();
    }
    state.SetItemsProcessed(state.iterations() * job.CAMEntitysCount());
    state.counters["lines"] = static_cast<double>(CAM_RecordCount());
}

// The walk and the events with every event printing its arguments (the recorder script).
void RunJobRecording(benchmark::State& state)
{
    RunJob(state, kPpRecorderScript);
}
BENCHMARK(RunJobRecording)->Unit(benchmark::kMillisecond)->Iterations(5);

void RunJobPrinting(benchmark::State& state)
{
    RunJob(state, kPrintingScript);
}
BENCHMARK(RunJobPrinting)->Unit(benchmark::kMillisecond)->Iterations(5);

// The walk alone: a script without events.
void RunJobWalkOnly(benchmark::State& state)
{
    RunJob(state, "begin end.");
}
BENCHMARK(RunJobWalkOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
