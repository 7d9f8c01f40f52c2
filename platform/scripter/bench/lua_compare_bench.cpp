// The engine beside Lua 5.4 on the same workloads: a machine-script event raised by the host
// (four coordinates formatted and one G-code line printed), a loop of whole-number arithmetic
// that builds a text, and a loop of whole numbers only; also a loop mixing whole numbers and
// reals with a library call. Both languages' results are compared first; after the runs the
// ratios of the engine's processor times to Lua's are printed (the medians with
// --benchmark_repetitions).
#include "platform/scripter/scripter.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// PrintLine of either language adds its line's length here, so printing costs a length and an
// addition, with no output in the timings.
size_t gPrinted = 0;
// Also the count SameResults uses, so the results compared come from the same workload that is
// timed.
constexpr int kLoopCount = 100000;

class TBenchLibrary : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    // Must match the name in the script's uses clause.
    static std::u16string_view LibraryName() { return u"LuaBenchOut"; }
    void Init() override
    {
        DefineClass().DefineMethod(u"PrintLine", 2, tkNone, {}, [](TatVirtualMachine& vm) {
            gPrinted += vm.GetInputArg(0).RawText().size();
        });
    }
};

constexpr char16_t kScript[] = uR"(
uses LuaBenchOut;
function Fmt(V: Double): string;
begin
  Result := FormatFloat('0.000', V);
end;
procedure OnLine(spx, spy, epx, epy: Double; AEntity: Integer);
begin
  PrintLine('G01 X' + Fmt(epx) + ' Y' + Fmt(epy) + ' I' + Fmt(epx - spx) + ' J' + Fmt(epy - spy), '');
end;
function Mixed(N: Integer): Double;
var I: Integer; X, Y: Double;
begin
  X := 0; Y := 0;
  for I := 1 to N do begin
    X := X + I * 0.5;
    if I mod 3 = 0 then Y := Y + Sqrt(X) else Y := Y - 0.25;
  end;
  Result := X + Y;
end;
function Build(N: Integer): Integer;
var I, K: Integer; S: string;
begin
  S := ''; K := 0;
  for I := 1 to N do begin
    K := (K * 31 + I) mod 1000;
    S := S + IntToStr(K) + ' ';
    if Length(S) > 200 then S := '';
  end;
  Result := K + Length(S);
end;
function Whole(N: Integer): Integer;
var I, S: Integer;
begin
  S := 0;
  for I := 1 to N do begin
    S := S + I mod 7;
    if S > 1000000 then S := S - 1000000;
  end;
  Result := S;
end;
)";

// Each function mirrors its namesake in kScript step by step; change both together or SameResults
// fails. Lua's % rounds down where Pascal's mod truncates, but they agree here because no operand
// is negative. k starts as the integer 0, so it joins the text without a decimal point.
constexpr char kLua[] = R"(
local function fmt(v) return string.format('%.3f', v) end
function OnLine(spx, spy, epx, epy, ent)
  PrintLine('G01 X' .. fmt(epx) .. ' Y' .. fmt(epy) .. ' I' .. fmt(epx - spx) .. ' J' .. fmt(epy - spy), '')
end
function Mixed(n)
  local x, y = 0.0, 0.0
  for i = 1, n do
    x = x + i * 0.5
    if i % 3 == 0 then y = y + math.sqrt(x) else y = y - 0.25 end
  end
  return x + y
end
function Build(n)
  local s, k = '', 0
  for i = 1, n do
    k = (k * 31 + i) % 1000
    s = s .. k .. ' '
    if #s > 200 then s = '' end
  end
  return k + #s
end
function Whole(n)
  local s = 0
  for i = 1, n do
    s = s + i % 7
    if s > 1000000 then s = s - 1000000 end
  end
  return s
end
)";

TatScripter& Engine()
{
    // Built once, on the first call, and shared by all engine benchmarks. The library is
    // registered before compiling because the script names it in uses.
    static const std::unique_ptr<TatScripter> s = [] {
        RegisterScripterLibrary<TBenchLibrary>(true);
        auto e = std::make_unique<TatScripter>();
        e->SetSourceText(kScript);
        e->Compile();
        return e;
    }();
    return *s;
}

int LuaPrintLine(lua_State* L)
{
    size_t n = 0;
    luaL_checklstring(L, 1, &n);
    gPrinted += n;
    return 0;
}

lua_State* Lua()
{
    // The state lives until the program ends and is then closed by lua_close; callers borrow the
    // pointer. Running the chunk only defines the global functions that the benchmarks call by
    // name.
    static const std::unique_ptr<lua_State, void (*)(lua_State*)> L = [] {
        std::unique_ptr<lua_State, void (*)(lua_State*)> s(luaL_newstate(), lua_close);
        luaL_openlibs(s.get());
        lua_register(s.get(), "PrintLine", LuaPrintLine);
        luaL_dostring(s.get(), kLua);
        return s;
    }();
    return L.get();
}

void BM_EventEngine(benchmark::State& state)
{
    TatScripter& s = Engine();
    // Looked up once, outside the timed loop. The Lua side fetches its function on each iteration,
    // because lua_pcall takes it off the stack.
    const TScRoutine* onLine = s.FindRoutine(u"OnLine");
    // The offsets come to 10.125 - 1.25 = 8.875 and -3.75 - 2.5 = -6.25. BM_EventLua must push the
    // same five values in the same order.
    const std::vector<TScValue> args{TScValue::Real(1.25), TScValue::Real(2.5), TScValue::Real(10.125),
                                     TScValue::Real(-3.75), TScValue::Int(42)};
    for (auto _ : state)
        benchmark::DoNotOptimize(s.CallRoutine(*onLine, args));
}
BENCHMARK(BM_EventEngine);

void BM_EventLua(benchmark::State& state)
{
    lua_State* L = Lua();
    for (auto _ : state) {
        lua_getglobal(L, "OnLine");
        for (const double v : {1.25, 2.5, 10.125, -3.75})
            lua_pushnumber(L, v);
        lua_pushinteger(L, 42);
        benchmark::DoNotOptimize(lua_pcall(L, 5, 0, 0));
    }
}
BENCHMARK(BM_EventLua);

// One iteration is a whole call of kLoopCount steps, so the reported time is per call, not per
// step.
void RunEngineLoop(benchmark::State& state, const char16_t* name)
{
    TatScripter& s = Engine();
    const TScRoutine* r = s.FindRoutine(name);
    const std::vector<TScValue> args{TScValue::Int(kLoopCount)};
    TScValue result;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.CallRoutine(*r, args, &result));
}

void RunLuaLoop(benchmark::State& state, const char* name)
{
    lua_State* L = Lua();
    for (auto _ : state) {
        lua_getglobal(L, name);
        lua_pushinteger(L, kLoopCount);
        benchmark::DoNotOptimize(lua_pcall(L, 1, 1, 0));
        // Drops the one result, so the stack does not grow from iteration to iteration.
        lua_pop(L, 1);
    }
}

// PrintRatios builds these names from BM_, the workload and Engine or Lua; a function named
// otherwise gets no ratio.
void BM_MixedEngine(benchmark::State& state) { RunEngineLoop(state, u"Mixed"); }
void BM_MixedLua(benchmark::State& state) { RunLuaLoop(state, "Mixed"); }
void BM_TextEngine(benchmark::State& state) { RunEngineLoop(state, u"Build"); }
void BM_TextLua(benchmark::State& state) { RunLuaLoop(state, "Build"); }
void BM_WholeEngine(benchmark::State& state) { RunEngineLoop(state, u"Whole"); }
void BM_WholeLua(benchmark::State& state) { RunLuaLoop(state, "Whole"); }
BENCHMARK(BM_TextEngine);
BENCHMARK(BM_TextLua);
BENCHMARK(BM_WholeEngine);
BENCHMARK(BM_WholeLua);
BENCHMARK(BM_MixedEngine);
BENCHMARK(BM_MixedLua);

// Keeps each run's time per iteration, to print the ratios at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    // A later run with the same function name replaces the earlier time. With repetitions the
    // median is reported after the single runs, so it is what remains.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Processor time, which a busy machine disturbs less; with --benchmark_repetitions the
        // medians count.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        for (const char* w : {"Event", "Text", "Whole", "Mixed"}) {
            const auto e = times.find(std::string("BM_") + w + "Engine");
            const auto l = times.find(std::string("BM_") + w + "Lua");
            // A pair with one side filtered out prints nothing. An engine time of 300 against 200
            // for Lua prints 1.50, so above 1 the engine is the slower.
            if (e != times.end() && l != times.end() && l->second > 0)
                std::printf("%s: engine / Lua 5.4 = %.2f\n", w, e->second / l->second);
        }
    }

private:
    std::map<std::string, double> times;
};

}  // namespace

// Both languages give the same results on the loops (the mixed loop's real to a millionth).
bool SameResults()
{
    bool same = true;
    for (const char* name : {"Build", "Whole", "Mixed"}) {
        // Widens unit by unit, which is enough for these ASCII names.
        const std::u16string wide(name, name + std::char_traits<char>::length(name));
        TScValue mine;
        Engine().ExecuteSubroutine(wide, {TScValue::Int(kLoopCount)}, &mine);
        lua_State* L = Lua();
        lua_getglobal(L, name);
        lua_pushinteger(L, kLoopCount);
        lua_pcall(L, 1, 1, 0);
        const double theirs = lua_tonumber(L, -1);
        lua_pop(L, 1);
        const double diff = mine.ToReal() - theirs;
        // The tolerance is relative to Lua's result. Whole gives 300000, which allows 0.3, so
        // whole-number results that differ at all still fail.
        if (diff > 1e-6 * (theirs < 0 ? -theirs : theirs) || -diff > 1e-6 * (theirs < 0 ? -theirs : theirs)) {
            std::printf("%s: the engine gives %.17g, Lua %.17g\n", name, mine.ToReal(), theirs);
            same = false;
        }
    }
    return same;
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Runs before any timing, so differing results end the program with code 1 and no ratios.
    if (!SameResults())
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
