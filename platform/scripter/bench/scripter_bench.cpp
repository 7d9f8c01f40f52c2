// Speed of raising a machine-script event: an OnLine-like subroutine that formats four reals and
// prints one line, called a million times through the engine; also with a debugger bound, with
// and without a breakpoint on a line that never runs.
#include "platform/scripter/scdebugger.h"
#include "platform/scripter/scripter.h"

#include <benchmark/benchmark.h>

namespace {

size_t gPrinted = 0;

class TBenchLibrary : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    static std::u16string_view LibraryName() { return u"BenchOut"; }
    void Init() override
    {
        DefineClass().DefineMethod(u"PrintLine", 2, tkNone, {}, [](TatVirtualMachine& vm) {
            gPrinted += vm.GetInputArg(0).ToText().size();
        });
    }
};

constexpr char16_t kScript[] = uR"(
uses BenchOut;
var LastX, LastY: Double;
function Fmt(V: Double): string;
begin
  Result := FormatFloat('0.000', V);
end;
procedure OnLine(spx, spy, epx, epy: Double; AEntity: Integer);
begin
  PrintLine('G01 X' + Fmt(epx) + ' Y' + Fmt(epy) + ' I' + Fmt(epx - spx) + ' J' + Fmt(epy - spy), '');
  LastX := epx;
  LastY := epy;
end;
procedure Unused;
begin
  LastX := 0;
end;
begin
end.
)";

void PrepareEngine(TatScripter& s)
{
    static const bool registered = [] {
        RegisterScripterLibrary<TBenchLibrary>(true);
        return true;
    }();
    (void)registered;
    s.SetSourceText(kScript);
    s.Compile();
    s.Execute();
}

std::vector<TScValue> OnLineArgs()
{
    return {TScValue::Real(1.25), TScValue::Real(2.5), TScValue::Real(10.125), TScValue::Real(-3.75),
            TScValue::Int(42)};
}

// Calls OnLine by its handle once an iteration.
void CallOnLine(benchmark::State& state, TatScripter& s)
{
    const TScRoutine* onLine = s.FindRoutine(u"OnLine");
    const std::vector<TScValue> args = OnLineArgs();
    for (auto _ : state) {
        const bool ok = s.CallRoutine(*onLine, args);
        benchmark::DoNotOptimize(ok);
    }
}

void BM_OnLineByHandle(benchmark::State& state)
{
    TatScripter s;
    PrepareEngine(s);
    CallOnLine(state, s);
    benchmark::DoNotOptimize(gPrinted);
}
BENCHMARK(BM_OnLineByHandle)->Iterations(1000000)->Unit(benchmark::kNanosecond);

void BM_OnLineByName(benchmark::State& state)
{
    TatScripter s;
    PrepareEngine(s);
    const std::vector<TScValue> args = OnLineArgs();
    for (auto _ : state) {
        const bool ok = s.ExecuteSubroutine(u"OnLine", args);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_OnLineByName)->Iterations(1000000)->Unit(benchmark::kNanosecond);

// The hooks cost only when a debugger is bound (the program is then compiled with them).
void OnLineWithDebugger(benchmark::State& state, bool breakpointElsewhere)
{
    TatScripter s;
    TScDebugger debugger(s);
    if (breakpointElsewhere)
        debugger.SetBreakpoint(u"", 16);  // inside Unused
    PrepareEngine(s);
    CallOnLine(state, s);
}

void BM_OnLineDebuggerBound(benchmark::State& state)
{
    OnLineWithDebugger(state, false);
}
BENCHMARK(BM_OnLineDebuggerBound)->Iterations(1000000)->Unit(benchmark::kNanosecond);

void BM_OnLineBreakpointElsewhere(benchmark::State& state)
{
    OnLineWithDebugger(state, true);
}
BENCHMARK(BM_OnLineBreakpointElsewhere)->Iterations(1000000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
