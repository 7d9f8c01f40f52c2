// The script engine object: compile (parse, load the libraries of the uses clause, resolve),
// then run the main block or subroutines on the bound tree. Every public call converts errors.
#include "platform/scripter/scripter.h"

#include "platform/scripter/scexec.h"
#include "platform/scripter/scparser.h"
#include "platform/scripter/scresolver.h"
#include "platform/scripter/scstate.h"

#include <new>
#include <string>

// Compiles a script to a bound tree and runs it, turning exceptions on the way into lastError.
// Compile links source and units, loads libraries, resolves names and runs the global
// initialisers; Execute and CallRoutine then run the tree on the same globals. All three work
// inside Guarded, whose outermost level opens a run and arms the memory alarm. Steps are counted
// down in blocks; the step that ends a block goes to StepBlockDone, which polls the host and
// throws when the run was stopped or passed a bound.
TatScripter::TatScripter() = default;

// The program goes first, while the libraries its tree is bound to still exist. Every library is
// finalised before the first one is destroyed, since the members die only after this body.
TatScripter::~TatScripter()
{
    program.reset();
    for (const int32_t h : ownedObjects)
        scripterState().objects.Remove(h);
    for (auto& lib : libraries)
        lib.second->Finalize();
}

void TatScripter::StartRun()
{
    stopRequested = false;
    stopMessage.clear();
    steps = 0;
    // The clock is read at polls only: a run's first poll measures from the last one before it.
    pollLeft = pollSteps;
    heldAtStart = ScHeldBytes();
}

// Only the outermost pair outside a running script resets the counters; a BeginRun made from
// within a run just adds to the nesting and lets the counts go on.
void TatScripter::BeginRun()
{
    if (heldRuns++ == 0 && runDepth == 0)
        StartRun();
}

void TatScripter::EndRun()
{
    if (heldRuns > 0)
        --heldRuns;
}

// Calls nest when a script reaches host code that calls the engine again: only the outermost one
// sets up and takes down the step block and the alarm, and inner ones share its step count. An
// error ends the body at once and gives false; success also clears the error of an earlier call.
template <class F>
bool TatScripter::Guarded(TScErrorKind kind, F&& body)
{
    if (runDepth == 0) {
        if (heldRuns == 0)
            StartRun();
        // A Stop made between the calls of one run ends the next call at its first step.
        if (!stopRequested)
            StartStepBlock();
        alarmBefore = ScSetHeldAlarm(HeldAlarmAtBound());
    }
    ++runDepth;
    // Declared before the try, so it runs after lastError is filled and on every way out.
    struct TLeave {
        TatScripter& e;
        ~TLeave()
        {
            if (--e.runDepth > 0)
                return;
            e.EndStepBlock(); // the steps so far stay counted for the next call of the run
            ScSetHeldAlarm(e.alarmBefore);
            // The engine that called this one meets its own bound at its next step.
            if (e.alarmBefore.raise != nullptr && ScHeldBytes() > e.alarmBefore.limit)
                e.alarmBefore.raise(e.alarmBefore.context);
        }
    } leave{*this};
    TScStackAnchor anchor;
    try {
        body();
        lastError = {};
        return true;
    } catch (const TScError& e) {
        lastError = {kind, e.message, e.line, e.col, {}};
    } catch (const std::bad_alloc&) {
        lastError = {kind, u"Out of memory", 0, 0, {}};
    } catch (const std::exception& e) {
        lastError = {kind, ScAscii(e.what()), 0, 0, {}};
    } catch (...) {
        lastError = {kind, u"Unknown error", 0, 0, {}};
    }
    // Lines are numbered across the units of the program: give the unit and its own line.
    if (const TScUnitLines* u = ScUnitOfLine(units, lastError.line)) {
        lastError.unit = u->fileName;
        lastError.line -= u->base;
    }
    return false;
}

// A run that starts with 5000 bytes held and a bound of 1000 gets its alarm at 6000. No bound, or
// a sum past the range, gives the highest limit, which no charge can pass.
TScHeldAlarm TatScripter::HeldAlarmAtBound()
{
    int64_t limit = INT64_MAX;
    if (memoryBound != 0 && __builtin_add_overflow(heldAtStart, memoryBound, &limit))
        limit = INT64_MAX;
    return {limit, &TatScripter::HeldAlarm, this};
}

// Throws nothing into the code that makes the charge: it ends the block, and the next CountStep
// finds the bound passed.
void TatScripter::HeldAlarm(void* engine)
{
    static_cast<TatScripter*>(engine)->EndStepBlock();
}

void TatScripter::SetMemoryBound(int64_t bytes)
{
    memoryBound = bytes;
    if (runDepth > 0) {
        ScSetHeldAlarm(HeldAlarmAtBound());
        EndStepBlock();
    }
}

// Takes the nearer of the next poll and the first step past the budget. With pollLeft 1000, a
// budget of 50 and 20 steps taken, the block is 31 long, so step 51 ends it. The test for steps <=
// stepBudget keeps the unsigned difference from wrapping.
void TatScripter::StartStepBlock()
{
    uint64_t next = static_cast<uint64_t>(pollLeft > 0 ? pollLeft : 1);
    // The block ends on the step that passes the budget.
    if (stepBudget != 0 && steps <= stepBudget && stepBudget - steps < next - 1)
        next = stepBudget - steps + 1;
    stepBlock = static_cast<int64_t>(next);
    stepCountdown.store(stepBlock, std::memory_order_relaxed);
}

// A block of 100 with 60 left on the countdown adds 40 steps. Both are then zero, so a second call
// adds nothing and the next step falls below zero into StepBlockDone.
void TatScripter::EndStepBlock()
{
    const int64_t counted = stepBlock - stepCountdown.load(std::memory_order_relaxed);
    steps += static_cast<uint64_t>(counted);
    pollLeft -= counted;
    stepBlock = 0;
    stepCountdown.store(0, std::memory_order_relaxed);
}

// Sets its own pace: 64 steps between polls may become 128 after a quick stretch and 32 after a
// slow one, but never fewer than 1.
bool TatScripter::PollDue()
{
    if (pollLeft > 0)
        return false;
    // The steps to the next poll follow the time the last ones took: twice as many while they
    // took less than a quarter of the interval, half as many while they took more than it.
    const auto now = std::chrono::steady_clock::now();
    const auto took = now - lastPoll;
    if (took < kScPollInterval / 4 && pollSteps < static_cast<int64_t>(kScPollSteps))
        pollSteps *= 2;
    else if (took > kScPollInterval && pollSteps > 1)
        pollSteps /= 2;
    pollLeft = pollSteps;
    lastPoll = now;
    return true;
}

void TatScripter::StepBlockDone()
{
    // The steps of the block, this one included.
    const int64_t counted = stepBlock - stepCountdown.load(std::memory_order_relaxed);
    steps += static_cast<uint64_t>(counted);
    pollLeft -= counted;
    const bool poll = PollDue();
    // The new block stands before the hook runs, since the hook may call Stop, set a budget or
    // start a nested call, and all of these act on the current block.
    StartStepBlock();
    if (pollHook && poll)
        pollHook();
    if (stepBudget != 0 && steps > stepBudget && !stopRequested) {
        const std::string budget = std::to_string(stepBudget);
        stopMessage = u"Script stopped: it ran past its budget of " + std::u16string(budget.begin(), budget.end()) +
                      u" steps";
        stopRequested = true;
    }
    if (memoryBound != 0 && ScHeldBytes() - heldAtStart > memoryBound && !stopRequested) {
        const bool megabytes = memoryBound >= 1024 * 1024;
        const std::string bound = std::to_string(megabytes ? memoryBound / (1024 * 1024) : memoryBound) +
                                  (megabytes ? " MB" : " bytes");
        stopMessage = u"Script stopped: it holds more than its limit of " + std::u16string(bound.begin(), bound.end()) +
                      u" of memory";
        stopRequested = true;
    }
    if (stopRequested)
        throw TScError(StopMessage());
}

void TatScripter::PollBeforeWait()
{
    if (runDepth == 0)
        return;
    EndStepBlock();
    // Zero makes PollDue take the poll as due whatever the count; it is called to reset the pace,
    // so its result is not used.
    pollLeft = 0;
    PollDue();
    StartStepBlock();
    if (pollHook)
        pollHook();
    if (stopRequested)
        throw TScError(StopMessage());
}

bool TatScripter::SetSourceText(std::u16string_view text)
{
    if (runDepth > 0) {
        lastError = {TScErrorKind::Runtime, u"The source cannot change while the script runs", 0, 0, {}};
        return false;
    }
    source = text;
    DropProgram();
    return true;
}

bool TatScripter::SetLanguage(TScDialect dialect)
{
    if (runDepth > 0) {
        lastError = {TScErrorKind::Runtime, u"The source cannot change while the script runs", 0, 0, {}};
        return false;
    }
    language = dialect;
    DropProgram();
    return true;
}

bool TatScripter::SetSourceFileName(std::u16string_view name)
{
    if (runDepth > 0) {
        lastError = {TScErrorKind::Runtime, u"The source cannot change while the script runs", 0, 0, {}};
        return false;
    }
    fileName = name;
    DropProgram();
    return true;
}

bool TatScripter::SetDebugHooks(TScDebugHooks* hooks)
{
    if (runDepth > 0) {
        lastError = {TScErrorKind::Runtime, u"The debugger cannot change while the script runs", 0, 0, {}};
        return false;
    }
    debugHooks = hooks;
    DropProgram();
    return true;
}

// Libraries and adopted objects stay for the next compile. A routine that FindRoutine gave must be
// looked up again afterwards.
void TatScripter::DropProgram()
{
    libScope.reset();
    program.reset();
    globals.clear();
    units.clear();
}

TatScripterLibrary* TatScripter::LoadLibrary(std::u16string_view name)
{
    const TatLibraryClass* cls = FindScripterLibrary(name);
    if (cls == nullptr)
        return nullptr;
    for (auto& lib : libraries)
        if (lib.first == cls->name)
            return lib.second.get();
    // Copy the factory: registering more libraries may move the registry's entries.
    const TatLibraryFactory create = cls->create;
    std::u16string key = cls->name;
    std::unique_ptr<TatScripterLibrary> lib = create(*this);
    if (!lib)
        return nullptr;
    lib->Init();
    for (const auto& c : lib->Classes())
        if (!c->Name().empty())
            classes[ScLowerText(c->Name())] = c.get();
    libraries.emplace_back(std::move(key), std::move(lib));
    return libraries.back().second.get();
}

const TatClass* TatScripter::FindClass(std::u16string_view name) const
{
    const auto it = classes.find(ScLowerText(name));
    return it == classes.end() ? nullptr : it->second;
}

int32_t TatScripter::AdoptObject(std::unique_ptr<TScObject> object)
{
    TScObjectTable& table = scripterState().objects;
    // Handles of objects freed meanwhile are swept out only when the vector is full and the next
    // push would make it grow, so the sweep does not run at every call.
    if (ownedObjects.size() >= kScObjectPruneStart && ownedObjects.size() == ownedObjects.capacity()) {
        std::erase_if(ownedObjects, [&](int32_t h) { return table.Find(h) == nullptr; });
    }
    const int32_t h = table.Add(std::move(object));
    ownedObjects.push_back(h);
    return h;
}

void TatScripter::RunInits()
{
    TScExec x(*this, globals);
    // Goes in list order, so an expression sees the globals set before it and empty values in the
    // later ones.
    for (const TScInit& init : program->inits) {
        TScValue v = init.value != nullptr ? init.value->Eval(x) : ScDefaultValue(init.type);
        if (init.value != nullptr && init.copy)
            v = ScCoerce(init.type, v.DeepCopy());
        globals[static_cast<size_t>(init.slot)] = std::move(v);
    }
}

bool TatScripter::Compile()
{
    if (runDepth > 0) {
        lastError = {TScErrorKind::Compile, u"The script cannot be compiled while it runs", 0, 0, {}};
        return false;
    }
    DropProgram();
    std::unique_ptr<TScProgram> prog;
    auto newScope = std::make_unique<TScLibScope>();
    const bool ok = Guarded(TScErrorKind::Compile, [&] {
        prog = ScLinkProgram({fileName, source, language}, loader, units);
        TScLibScope& scope = *newScope;
        std::vector<std::u16string> autoLoaded;
        for (const TatLibraryClass& c : scripterState().libraries)
            if (!c.explicitLoad)
                autoLoaded.push_back(c.name);
        for (const std::u16string& name : autoLoaded)
            if (TatScripterLibrary* lib = LoadLibrary(name))
                scope.Add(*lib);
        // Added after the libraries loaded by themselves, so a library named in the script hides
        // their members of the same name.
        for (const TScUses& u : prog->uses) {
            TatScripterLibrary* lib = LoadLibrary(u.name);
            if (lib == nullptr)
                throw TScError(ScMessage(u"Library '%s' not found", u.name), u.line, u.col);
            scope.Add(*lib);
        }
        ScResolve(*prog, scope);
        ScSpecialize(*prog);
        if (debugHooks != nullptr)
            ScInstrumentForDebugging(*prog);
        globals.assign(static_cast<size_t>(prog->globalCount), TScValue());
        program = std::move(prog);
        libScope = std::move(newScope);
        ++compileCount;
        RunInits();
    });
    // A failing initialiser comes after the program was stored, so the program is taken back here.
    if (!ok) {
        libScope.reset();
        program.reset();
        globals.clear();
    }
    return ok;
}

bool TatScripter::EnsureCompiled()
{
    return program != nullptr || Compile();
}

// The initialisers ran at compile time, so a second Execute starts with the globals as the first
// one left them.
bool TatScripter::Execute()
{
    if (!EnsureCompiled())
        return false;
    return Guarded(TScErrorKind::Runtime, [&] {
        TScExec x(*this, globals);
        if (program->main)
            program->main->Exec(x);
    });
}

const TScRoutine* TatScripter::FindRoutine(std::u16string_view name) const
{
    if (program == nullptr)
        return nullptr;
    const auto it = program->routineByName.find(ScLowerText(name));
    return it == program->routineByName.end() ? nullptr : it->second;
}

bool TatScripter::CallRoutine(const TScRoutine& routine, const std::vector<TScValue>& args, TScValue* result)
{
    return Guarded(TScErrorKind::Runtime, [&] {
        TScExec x(*this, globals);
        TScValue r = x.CallScriptValues(routine, args);
        if (result != nullptr)
            *result = std::move(r);
    });
}

bool TatScripter::ExecuteSubroutine(std::u16string_view name, const std::vector<TScValue>& args,
                                    TScValue* result)
{
    if (result != nullptr)
        *result = TScValue();
    if (!EnsureCompiled())
        return false;
    const TScRoutine* r = FindRoutine(name);
    if (r == nullptr) {
        // An error left from an earlier call must not look like one of this call.
        lastError = {};
        return true;
    }
    return CallRoutine(*r, args, result);
}
