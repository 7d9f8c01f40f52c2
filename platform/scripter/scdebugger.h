// The script debugger bound to an engine object: a line hook, breakpoints, pause and the step
// kinds, the call stack, variables of a frame read and written, and watch expressions. It runs
// on the script's thread: a paused script waits inside the pause handler, where the host lets
// its windows work and calls Continue, a step or the engine's Stop.
#pragma once

#include "platform/scripter/scdebughooks.h"
#include "platform/scripter/scexec.h"
#include "platform/scripter/scripter.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TScStackEntry {
    std::u16string routine;  // empty for the main block
    std::u16string unit;     // file name of the unit, as errors name it
    int line = 0;            // line in that unit
};

class TScDebugger : private TScDebugHooks {
public:
    // Binds to the engine: its next compile carries the hooks. The engine must not run, and
    // must outlive the debugger.
    explicit TScDebugger(TatScripter& engine);
    ~TScDebugger() override;
    TScDebugger(const TScDebugger&) = delete;
    TScDebugger& operator=(const TScDebugger&) = delete;

    // Called before each statement with its unit (file name) and line.
    void SetLineHook(std::function<void(std::u16string_view unit, int line)> hook) { lineHook = std::move(hook); }
    // Called, again and again, while the script is paused; it returns to let the script check
    // whether it may go on. Without one, a pause ends at once.
    void SetPauseHandler(std::function<void()> handler) { pauseHandler = std::move(handler); }

    // Breakpoints by unit (file name or unit name, any letter case; empty for a lone source)
    // and line.
    void SetBreakpoint(std::u16string_view unit, int line);
    void ClearBreakpoint(std::u16string_view unit, int line);
    void ClearBreakpoints();

    // While running: pause before the next statement. While paused: go on in one way.
    void Pause();
    void Continue();
    void StepInto();
    void StepOver();
    void StepOut();
    void RunToLine(std::u16string_view unit, int line);

    bool Paused() const { return paused; }
    // Innermost first; valid while the script is paused.
    std::vector<TScStackEntry> CallStack() const;
    // A variable of frame `frame` (0: innermost) or a global, by name. False when there is none.
    bool ReadVariable(size_t frame, std::u16string_view name, TScValue& value) const;
    // Sets a variable from text: the text is evaluated as an expression of the frame and
    // converted to the variable's type. False with `error` set when it cannot be.
    bool WriteVariable(size_t frame, std::u16string_view name, std::u16string_view text, std::u16string& error);
    // The parameters and locals of a frame (with the result of a function: Result in Pascal, the
    // function's own name in Basic), in declared order.
    std::vector<std::pair<std::u16string, TScValue>> Locals(size_t frame) const;
    // The program's variables, its units' among them, in declared order; constants not listed.
    std::vector<std::pair<std::u16string, TScValue>> Globals() const;
    // Evaluates an expression in the dialect of the frame's unit, in the frame.
    bool Evaluate(size_t frame, std::u16string_view expression, TScValue& value, std::u16string& error);

private:
    enum class TMode : uint8_t { Run, Pause, StepInto, StepOver, StepOut, RunTo };
    struct TFrameRecord {
        const TScRoutine* routine = nullptr;
        TScFrame frame;
        TScExec* exec = nullptr;
        int line = 0;  // shared line number of the statement about to run
    };

    void OnStatement(TScExec& x, const TScStmt& statement) override;
    void OnEnter(TScExec& x, const TScRoutine* routine) override;
    void OnLeave() override;
    void PauseHere();
    void Resume(TMode next);
    int SharedLine(std::u16string_view unit, int line) const;
    void RefreshBreakpoints();
    // The slot of a variable of a frame or a global, with its type; null when there is none.
    TScValue* FindSlot(size_t frame, std::u16string_view name, const TScTypeInfo*& type, bool& readOnly) const;

    TatScripter& engine;
    std::function<void(std::u16string_view, int)> lineHook;
    std::function<void()> pauseHandler;
    std::set<std::pair<std::u16string, int>> breakpoints;  // lower-case unit, unit line
    std::vector<uint8_t> breakLines;  // by shared line, for the compiled program
    uint64_t breakLinesFor = UINT64_MAX;  // compile count that breakLines was made for
    std::vector<TFrameRecord> stack;
    TMode mode = TMode::Run;
    size_t stepDepth = 0;
    int runToLine = 0;
    bool paused = false;
    bool evaluating = false;  // a watch runs: no pauses inside it
};
