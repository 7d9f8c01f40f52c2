// The one runner of every script run of the program (machines window, batch, macros, the macro
// manager's start-up run, the Apps, Tangential Line, the IDE): the step budget, the memory bound,
// and a poll that lets the program's messages through and, after a second, shows a box with Stop.
#pragma once

#include "platform/scripter/scripter.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The most steps (loop turns and routine calls) one run of a script may take: far more than a
// real program needs, so a script caught in a loop ends with "Script stopped" even unattended.
inline constexpr uint64_t kKsScriptStepBudget = 200'000'000;
// The most bytes a run may come to hold: its lists, string lists and arrays, and the entities it
// adds (each counted as kKsScriptEntityBytes).
inline constexpr int64_t kKsScriptMemoryBound = int64_t{1024} * 1024 * 1024;
inline constexpr int64_t kKsScriptEntityBytes = 400;
// How long a run goes before its Stop box shows.
inline constexpr std::chrono::milliseconds kKsStopBoxDelay{1000};

// The window side of the runner: Win32 in win32/, a recording one in the tests.
class IKsScriptRunHost {
public:
    virtual ~IKsScriptRunHost() = default;
    virtual std::chrono::steady_clock::time_point Now() const { return std::chrono::steady_clock::now(); }
    // Lets the waiting messages through (input only to the Stop box and the run's own window);
    // false when the program was asked to end.
    virtual bool ProcessMessages() = 0;
    // The box with the run's title and Stop; StopPressed answers whether Stop was pressed since.
    virtual void ShowStopBox(std::u16string_view title) = 0;
    virtual bool StopPressed() const = 0;
    virtual void HideStopBox() = 0;
};

// The program's host; null (the default) runs without messages or box.
void ksSetScriptRunHost(IKsScriptRunHost* host);
IKsScriptRunHost* ksScriptRunHost();

// The bounds of the runs that start from now on; tests lower them. Each returns the one before.
uint64_t ksSetScriptStepBudget(uint64_t steps);
int64_t ksSetScriptMemoryBound(int64_t bytes);

// True while a script run is in progress.
bool ksScriptRunActive();

// Counts an entity added while a script runs against the run's memory bound.
void ksChargeScriptEntity();

// Asked before the program waits for the user (a message box, a dialog): while a script runs, the
// innermost run polls first, so that its Stop box shows and Stop is heard however many boxes the
// script shows; false once the run is stopped, and then no box shows.
bool ksScriptRunMayWait();

// The runs in progress wait for the user in the debugger: their time to the Stop box counts
// again from the end of the scope.
class KsScriptRunPause {
public:
    KsScriptRunPause() = default;
    ~KsScriptRunPause();
    KsScriptRunPause(const KsScriptRunPause&) = delete;
    KsScriptRunPause& operator=(const KsScriptRunPause&) = delete;
};

// One script run, for the scope of the calls into the engine: the budget, the bound and the poll
// are set on the engine and taken away again, and every call made in the scope (a job's events)
// counts against the one budget and bound. `poll`, when given, runs first at every poll (a
// window's own pump, a progress bar's Cancel: it returns true to stop the run). Runs may nest
// (a macro that runs a machine's job): they share one box, and Stop ends all of them.
class TKsScriptRun {
public:
    TKsScriptRun(TatScripter& engine, std::u16string_view title, std::function<bool()> poll = {});
    ~TKsScriptRun();
    TKsScriptRun(const TKsScriptRun&) = delete;
    TKsScriptRun& operator=(const TKsScriptRun&) = delete;

    // True once Stop was pressed or the program asked to end during this run.
    bool Stopped() const { return stopped; }

private:
    friend bool ksScriptRunMayWait();
    friend class KsScriptRunPause;
    void Poll();

    TatScripter& engine;
    std::u16string title;
    std::function<bool()> own;
    std::chrono::steady_clock::time_point started;
    uint64_t budgetBefore;
    int64_t boundBefore;
    bool stopped = false;
    TKsScriptRun* outer = nullptr;  // the run this one is nested in
};
