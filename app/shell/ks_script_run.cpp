// The runner of the program's script runs: bounds, poll and the shared Stop box.
#include "app/shell/ks_script_run.h"

#include "platform/scripter/scheld.h"

namespace {

// Keeps one process-wide record of the script runs in progress, chained from the innermost
// outwards. A run's constructor puts it on that chain and sets the bounds and a poll hook on its
// engine; the hook leads to Poll, which asks the run's own callback and the host whether to stop.
// The destructor takes all this back. Runs must end in the reverse order of their start, because
// each one restores its own outer run as the innermost.
struct KsScriptRuns {
    IKsScriptRunHost* host = nullptr;
    uint64_t stepBudget = kKsScriptStepBudget;
    int64_t memoryBound = kKsScriptMemoryBound;
    int depth = 0;            // runs in progress, nested
    bool boxShown = false;    // by the outermost run's scope
    bool stopAll = false;     // Stop pressed: every run in progress ends
    TKsScriptRun* innermost = nullptr;
};

KsScriptRuns& Runs()
{
    static KsScriptRuns runs;
    return runs;
}

} // namespace

void ksSetScriptRunHost(IKsScriptRunHost* host)
{
    Runs().host = host;
}

IKsScriptRunHost* ksScriptRunHost()
{
    return Runs().host;
}

uint64_t ksSetScriptStepBudget(uint64_t steps)
{
    const uint64_t before = Runs().stepBudget;
    Runs().stepBudget = steps;
    return before;
}

int64_t ksSetScriptMemoryBound(int64_t bytes)
{
    const int64_t before = Runs().memoryBound;
    Runs().memoryBound = bytes;
    return before;
}

bool ksScriptRunActive()
{
    return Runs().depth > 0;
}

void ksChargeScriptEntity()
{
    if (Runs().depth > 0)
        ScChargeHeld(kKsScriptEntityBytes);
}

bool ksScriptRunMayWait()
{
    KsScriptRuns& runs = Runs();
    TKsScriptRun* const run = runs.innermost;
    if (run == nullptr)
        return true;
    // A run already stopped is not polled again; the second look at both flags picks up what this
    // Poll has just set.
    if (!run->stopped && !runs.stopAll)
        run->Poll();
    return !run->stopped && !runs.stopAll;
}

KsScriptRunPause::~KsScriptRunPause()
{
    KsScriptRuns& runs = Runs();
    if (runs.host == nullptr)
        return;
    const auto now = runs.host->Now();
    for (TKsScriptRun* run = runs.innermost; run != nullptr; run = run->outer)
        run->started = now;
}

TKsScriptRun::TKsScriptRun(TatScripter& runEngine, std::u16string_view runTitle, std::function<bool()> poll)
    : engine(runEngine), title(runTitle), own(std::move(poll)), budgetBefore(runEngine.StepBudget()),
      boundBefore(runEngine.MemoryBound())
{
    KsScriptRuns& runs = Runs();
    // Only an outermost run clears the flag, so a run nested after Stop was pressed still ends at
    // its first poll.
    if (runs.depth++ == 0)
        runs.stopAll = false;
    outer = runs.innermost;
    runs.innermost = this;
    started = runs.host ? runs.host->Now() : std::chrono::steady_clock::time_point{};
    // An engine bound tighter than the program's keeps its own.
    const auto tighter = [](auto engines, auto program) { return engines != 0 && engines < program ? engines : program; };
    // Zero from the engine counts as no bound: 0 gives the program's 200'000'000 steps, while an
    // engine's own 5'000 stays 5'000.
    engine.SetStepBudget(tighter(budgetBefore, runs.stepBudget));
    engine.SetMemoryBound(tighter(boundBefore, runs.memoryBound));
    engine.SetPollHook([this] { Poll(); });
    engine.BeginRun();
}

TKsScriptRun::~TKsScriptRun()
{
    engine.EndRun();
    engine.SetPollHook({});
    engine.SetStepBudget(budgetBefore);
    engine.SetMemoryBound(boundBefore);
    KsScriptRuns& runs = Runs();
    runs.innermost = outer;
    // The box belongs to the whole chain, so a nested run that ends leaves it up for the runs
    // around it.
    if (--runs.depth == 0) {
        if (runs.boxShown && runs.host)
            runs.host->HideStopBox();
        runs.boxShown = false;
        runs.stopAll = false;
    }
}

void TKsScriptRun::Poll()
{
    KsScriptRuns& runs = Runs();
    // The run's own callback stops this run alone; the host's answers below set stopAll and so
    // reach every run.
    if (own && own())
        stopped = true;
    if (IKsScriptRunHost* host = runs.host) {
        if (!host->ProcessMessages())
            runs.stopAll = true;
        if (!runs.boxShown && host->Now() - started >= kKsStopBoxDelay) {
            host->ShowStopBox(title);
            runs.boxShown = true;
        }
        if (runs.boxShown && host->StopPressed())
            runs.stopAll = true;
    }
    if (runs.stopAll)
        stopped = true;
    if (stopped)
        engine.Stop();
}
