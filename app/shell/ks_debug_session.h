// The script debugger's model without windows: one engine object with its breakpoints, the run
// and step commands, where the script stands, the call stack, the variables of the selected frame
// and the globals as editable texts, the watches and the output pane's lines. The IDE window and
// the debugger window of the machines window and the macro manager show it and forward to it.
#pragma once

#include "platform/scripter/scdebugger.h"
#include "platform/scripter/scripter.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class TKsDebugState : unsigned char { Idle = 0, Running = 1, Paused = 2 };

// A line of the output pane: a script's ShowMessage, or an error with the place it names (a
// click there opens the unit at that line).
struct TKsOutputLine {
    std::u16string text;
    std::u16string unit;  // empty for a message
    int line = 0;         // 0 for a message
};

// A name and its value as the variables lists show and edit it: texts in quotes, so that what
// is shown can be typed back.
struct TKsVariableRow {
    std::u16string name;
    std::u16string value;
};

struct TKsWatchRow {
    std::u16string expression;
    std::u16string value;  // the value, or why there is none
    bool valid = false;
};

// A value as the debugger shows it.
std::u16string ksDebugValueText(const TScValue& value);
// A watch as its list shows it: "expression = value", or "expression: why there is none".
std::u16string ksWatchLineText(const TKsWatchRow& row);

class TKsDebugSession {
public:
    // Binds a debugger to the engine; the engine must not run and must outlive the session.
    explicit TKsDebugSession(TatScripter& engine);
    ~TKsDebugSession();
    TKsDebugSession(const TKsDebugSession&) = delete;
    TKsDebugSession& operator=(const TKsDebugSession&) = delete;

    // The host's turn while the script is paused, called again and again: a window lets its
    // messages through, a test gives its next command.
    void SetPauseHost(std::function<void(TKsDebugSession&)> host) { pauseHost = std::move(host); }
    // Called now and then while the script runs (not while it is paused): a window lets its
    // messages through there, so that Pause and Stop can be clicked during a long run.
    void SetPollHost(std::function<void()> poll) { pollHost = std::move(poll); }
    // What a run does; by default the engine compiles its source and runs the main block. The
    // machines window's debugger runs the postprocessor's job instead. A run that fails before
    // the engine could say why sets `failure`, which the output shows in place of the engine's error.
    void SetRunner(std::function<bool(std::u16string& failure)> run) { runner = std::move(run); }
    // Said in the output pane before the next run when set (the debugger's own note, such as a
    // saved source that does not compile); cleared by that run.
    void SetNoteBeforeRun(std::u16string note) { noteBeforeRun = std::move(note); }

    // The gutter's breakpoints, by the unit's file name (empty for a lone source) and its line.
    void ToggleBreakpoint(std::u16string_view unit, int line);
    bool HasBreakpoint(std::u16string_view unit, int line) const;
    const std::set<std::pair<std::u16string, int>>& Breakpoints() const { return breakpoints; }

    // Idle: compiles and runs the main block to its end (pauses happen inside); false when it
    // failed, with the error in the output. Paused: goes on.
    bool Run();
    // Idle: the run starts paused at the first statement, then steps. Paused: one step.
    bool StepInto();
    bool StepOver();
    bool StepOut();
    // Runs until the given line is reached (or a breakpoint).
    bool RunToCursor(std::u16string_view unit, int line);
    void Pause();
    // Ends a running or paused script; it stops with "Script stopped".
    void Stop();
    // True once Stop was asked and the script has not ended yet.
    bool Stopping() const;

    TKsDebugState State() const { return state; }
    // Where the paused script stands: the current-line mark.
    std::u16string CurrentUnit() const;
    int CurrentLine() const;

    std::vector<TScStackEntry> CallStack() const;
    // The frame whose variables and watches are shown (0: innermost); reset at each pause.
    void SelectFrame(size_t frame) { selectedFrame = frame; }
    size_t SelectedFrame() const { return selectedFrame; }
    std::vector<TKsVariableRow> Locals() const;
    std::vector<TKsVariableRow> Globals() const;
    // Sets a variable of the selected frame (or a global) from the text typed in the list: the
    // text is read as an expression. False with the reason when paused nowhere or refused.
    bool SetVariable(std::u16string_view name, std::u16string_view text, std::u16string& error);
    // Sets a global, also one that a local of the selected frame hides; the text is read as an
    // expression of the main block.
    bool SetGlobal(std::u16string_view name, std::u16string_view text, std::u16string& error);

    void AddWatch(std::u16string expression) { watches.push_back(std::move(expression)); }
    // Replaces the expression of a watch; an index past the end changes nothing.
    void SetWatch(size_t index, std::u16string expression);
    void RemoveWatch(size_t index);
    std::vector<TKsWatchRow> Watches();

    const std::vector<TKsOutputLine>& Output() const { return output; }
    void ClearOutput() { output.clear(); }

    TatScripter& Engine() { return engine; }

private:
    bool Start(std::function<void()> firstCommand);
    void OnPause();

    TatScripter& engine;
    std::unique_ptr<TScDebugger> debugger;
    std::function<void(TKsDebugSession&)> pauseHost;
    std::function<bool(std::u16string&)> runner;
    std::function<void()> pollHost;
    std::function<void()> pendingCommand;  // given at the first pause of a run started by a step
    std::set<std::pair<std::u16string, int>> breakpoints;
    std::vector<std::u16string> watches;
    std::vector<TKsOutputLine> output;
    std::u16string noteBeforeRun;
    TKsDebugState state = TKsDebugState::Idle;
    size_t selectedFrame = 0;
};
