// The script engine object: holds one script's source, compiles it once to a bound tree, runs
// its main block and calls its subroutines by name. Errors never leave as C++ exceptions; every
// public call reports them through LastError.
#pragma once

#include "platform/scripter/scast.h"
#include "platform/scripter/scdebughooks.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/scheld.h"
#include "platform/scripter/sclibrary.h"
#include "platform/scripter/sclimits.h"
#include "platform/scripter/scunits.h"
#include "platform/scripter/scvalue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TScLibScope;

class TatScripter {
public:
    TatScripter();
    ~TatScripter();
    TatScripter(const TatScripter&) = delete;
    TatScripter& operator=(const TatScripter&) = delete;

    // Replaces the source text; the compiled program is dropped. Refused (false) while the
    // script runs.
    bool SetSourceText(std::u16string_view source);
    const std::u16string& SourceText() const { return source; }
    // The dialect of the source (Pascal unless set) and the file name that errors show; both
    // drop the compiled program like a new source.
    bool SetLanguage(TScDialect dialect);
    TScDialect Language() const { return language; }
    bool SetSourceFileName(std::u16string_view fileName);
    const std::u16string& SourceFileName() const { return fileName; }
    // Where the units named in `uses` that are no library come from; null (the default): none.
    // The loader must outlive the compiled program.
    void SetUnitLoader(TScUnitLoader* unitLoader) { loader = unitLoader; }
    // The units of the compiled program (the source first), with their shared line numbers.
    const std::vector<TScUnitLines>& Units() const { return units; }

    // A debugger's hooks, put into the program at its next compile (the compiled program is
    // dropped); null takes them out again. Refused while the script runs.
    bool SetDebugHooks(TScDebugHooks* hooks);
    TScDebugHooks* DebugHooks() const { return debugHooks; }
    // The compiled program and what its libraries offer; null before a successful compile.
    const TScProgram* Program() const { return program.get(); }
    const TScLibScope* LibraryScope() const { return libScope.get(); }
    // Counts the successful compiles, so that a debugger sees a new program.
    uint64_t CompileCount() const { return compileCount; }

    // Compiles the source; on a compile error nothing runs until the source compiles.
    bool Compile();
    bool Compiled() const { return program != nullptr; }
    // Runs the main block (compiling first when needed).
    bool Execute();
    // Calls a subroutine of the script by name with arguments. A name that the script does not
    // define is skipped: true, with an empty result.
    bool ExecuteSubroutine(std::u16string_view name, const std::vector<TScValue>& args,
                           TScValue* result = nullptr);
    // A subroutine found once, for callers that raise the same event many times.
    const TScRoutine* FindRoutine(std::u16string_view name) const;
    bool CallRoutine(const TScRoutine& routine, const std::vector<TScValue>& args,
                     TScValue* result = nullptr);

    const TScErrorInfo& LastError() const { return lastError; }
    // Asks a running script to stop: it ends with the run-time error "Script stopped".
    void Stop()
    {
        stopRequested = true;
        stepCountdown.store(0, std::memory_order_relaxed);
    }
    bool Running() const { return runDepth > 0; }

    // Makes the calls from BeginRun to its EndRun one run (a host raising many events of one job):
    // the step budget and the memory bound count from BeginRun, and a Stop holds until EndRun.
    // Pairs nest; without them each outermost call is a run of its own.
    void BeginRun();
    void EndRun();

    // The most steps (loop turns and routine calls) one run may take; past it the script ends
    // with "Script stopped: ..." as if Stop had been called. 0, the default, is none.
    void SetStepBudget(uint64_t budget)
    {
        stepBudget = budget;
        EndStepBlock();
    }
    uint64_t StepBudget() const { return stepBudget; }
    // The most bytes a run's objects (texts of lists, string lists, arrays) and a host's charges
    // for it (ScChargeHeld) may grow by from its start; past it the script ends with
    // "Script stopped: ..." as if Stop had been called. 0, the default, is none.
    void SetMemoryBound(int64_t bytes);
    int64_t MemoryBound() const { return memoryBound; }
    // Called while a script runs, on the running thread, at most kScPollSteps steps and, as long as
    // single steps are shorter, about kScPollInterval apart: the host lets its window messages
    // through there, and a Cancel it shows calls Stop.
    void SetPollHook(std::function<void()> hook) { pollHook = std::move(hook); }
    // Called by a library routine before it waits for the user (a message box, an input box, a
    // dialog): polls the host now and throws the stop when the script was stopped, so that a loop
    // of boxes can be stopped and no box shows after Stop.
    void PollBeforeWait();

    // The engine's instance of a registered library, created and initialised on first use;
    // null when no library has that name.
    TatScripterLibrary* LoadLibrary(std::u16string_view name);
    // Objects that scripts create through this engine are freed with it.
    int32_t AdoptObject(std::unique_ptr<class TScObject> object);
    const TatClass* FindClass(std::u16string_view name) const;

    // Run-time internals used by the interpreter.
    std::vector<TScValue>& Globals() { return globals; }
    bool StopRequested() const { return stopRequested; }
    // Why the running script was stopped: Stop, or the reason the engine gave.
    std::u16string StopMessage() const { return stopMessage.empty() ? std::u16string(u"Script stopped") : stopMessage; }
    // Counts one step. Steps are counted down in blocks that end at the next poll and at the
    // budget; the block's end polls the host, ends a run past its budget or its memory bound, and
    // honours Stop. Stop and a charge past the memory bound end the block at once.
    void CountStep()
    {
        const int64_t left = stepCountdown.load(std::memory_order_relaxed) - 1;
        stepCountdown.store(left, std::memory_order_relaxed);
        if (left <= 0) [[unlikely]]
            StepBlockDone();
    }
    int32_t& CallDepth() { return callDepth; }

private:
    template <class F>
    bool Guarded(TScErrorKind kind, F&& body);
    bool EnsureCompiled();
    void StartRun();
    void RunInits();

    void DropProgram();
    // Ends the block of steps now, keeping the count exact: the next step runs the checks.
    void EndStepBlock();
    void StepBlockDone();
    void StartStepBlock();
    // True when the steps since the last poll reach the next one: sets the steps to the one after.
    bool PollDue();
    static void HeldAlarm(void* engine);
    TScHeldAlarm HeldAlarmAtBound();

    std::u16string source;
    TScDialect language = TScDialect::Pascal;
    std::u16string fileName;
    TScUnitLoader* loader = nullptr;
    std::vector<TScUnitLines> units;
    TScDebugHooks* debugHooks = nullptr;
    uint64_t compileCount = 0;
    std::unique_ptr<TScProgram> program;
    std::unique_ptr<TScLibScope> libScope;
    std::vector<TScValue> globals;
    std::vector<std::pair<std::u16string, std::unique_ptr<TatScripterLibrary>>> libraries;  // by registered name
    std::unordered_map<std::u16string, const TatClass*> classes;  // lower-case names
    std::vector<int32_t> ownedObjects;
    TScErrorInfo lastError;
    std::atomic<bool> stopRequested{false};
    std::u16string stopMessage;
    uint64_t stepBudget = 0;
    uint64_t steps = 0;       // counted up to the block that runs
    int64_t stepBlock = 0;    // steps of the block that runs
    int64_t pollSteps = kScFirstPollSteps;  // steps from one poll to the next
    int64_t pollLeft = kScFirstPollSteps;   // steps to the next poll, from the block that runs
    std::chrono::steady_clock::time_point lastPoll{};
    std::atomic<int64_t> stepCountdown{0};
    TScHeldAlarm alarmBefore;  // the alarm in force before this engine's outermost call
    int64_t memoryBound = 0;
    int64_t heldAtStart = 0;
    std::function<void()> pollHook;
    int32_t runDepth = 0;
    int32_t heldRuns = 0;  // BeginRun without its EndRun yet
    int32_t callDepth = 0;
};
