// The debugger's model: runs with the output pane's message seam, the pause loop that hands the
// host its turn, and the variables and watches of the selected frame as texts.
#include "app/shell/ks_debug_session.h"

#include "app/shell/ks_apps.h"
#include "app/shell/ks_script_run.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/scstate.h"

namespace {

// While a session runs its script, ShowMessage writes to the output pane; the seam before it
// comes back afterwards, also when the run ends by an exception.
class TKsOutputMessages final : public TScMessageSeam {
public:
    // The seam in force is read in the initializer list, before the body installs this object.
    // Read after ScSetMessageSeam, it would name this object itself, and the destructor could not
    // bring the earlier seam back.
    explicit TKsOutputMessages(std::vector<TKsOutputLine>& pane) : lines(pane), previous(scripterState().messages)
    {
        ScSetMessageSeam(this);
    }
    ~TKsOutputMessages() override { ScSetMessageSeam(previous); }
    TKsOutputMessages(const TKsOutputMessages&) = delete;
    TKsOutputMessages& operator=(const TKsOutputMessages&) = delete;
    void ShowMessage(std::u16string_view text) override { lines.push_back({std::u16string(text), {}, 0}); }

private:
    std::vector<TKsOutputLine>& lines;
    TScMessageSeam* previous;
};

}  // namespace

std::u16string ksDebugValueText(const TScValue& value)
{
    // Numbers and other values that are not text go out unquoted, so 5 and the text '5' stay
    // distinct in the lists.
    if (!value.IsText())
        return value.ToText();
    std::u16string quoted(1, u'\'');
    for (const char16_t c : value.ToText()) {
        // A quote inside the text is written twice, once here and once below: it's becomes
        // 'it''s'. An empty text becomes just the two outer quotes.
        quoted.push_back(c);
        if (c == u'\'')
            quoted.push_back(u'\'');
    }
    quoted.push_back(u'\'');
    return quoted;
}

std::u16string ksWatchLineText(const TKsWatchRow& row)
{
    return row.expression + (row.valid ? u" = " : u": ") + row.value;
}

TKsDebugSession::TKsDebugSession(TatScripter& scripter)
    : engine(scripter), debugger(std::make_unique<TScDebugger>(scripter))
{
    // The handler keeps the address of this session, which is why the class can be neither copied
    // nor assigned.
    debugger->SetPauseHandler([this] { OnPause(); });
}

TKsDebugSession::~TKsDebugSession() = default;

void TKsDebugSession::ToggleBreakpoint(std::u16string_view unit, int line)
{
    // The key holds the unit's name in lower case, so the same unit spelled with other capitals
    // finds the same breakpoint. The debugger itself gets the name as the caller wrote it.
    const std::pair<std::u16string, int> key{ScLowerText(unit), line};
    // erase returns how many keys went: 1 means the breakpoint was set and is now cleared, 0 means
    // it has to be set. Set and debugger change together here, so HasBreakpoint needs to ask only
    // the set.
    if (breakpoints.erase(key) > 0) {
        debugger->ClearBreakpoint(unit, line);
    } else {
        breakpoints.insert(key);
        debugger->SetBreakpoint(unit, line);
    }
}

bool TKsDebugSession::HasBreakpoint(std::u16string_view unit, int line) const
{
    return breakpoints.contains({ScLowerText(unit), line});
}

void TKsDebugSession::OnPause()
{
    // Only the first turn of a pause resets the frame. Later turns of the same pause find the
    // state already Paused and keep the frame the user selected.
    if (state != TKsDebugState::Paused) {
        state = TKsDebugState::Paused;
        selectedFrame = 0;
    }
    if (pendingCommand) {
        // Taken out and emptied before it is called, so it serves one pause only. The explicit
        // null is needed because a moved-from std::function may still hold something.
        const std::function<void()> command = std::move(pendingCommand);
        pendingCommand = nullptr;
        command();
    } else if (pauseHost) {
        // The time the user spends in the pause is no time the script runs.
        const KsScriptRunPause userTime;
        pauseHost(*this);
    } else {
        debugger->Continue();  // nobody to hand the pause to
    }
    // A command, the host or Continue may have let the script go during this turn. If none did,
    // the state stays Paused and the next turn goes to the host; the empty command of a step
    // started from idle works that way.
    if (!debugger->Paused())
        state = TKsDebugState::Running;
}

bool TKsDebugSession::Start(std::function<void()> firstCommand)
{
    // A second start is refused while a run is under way, for example from the poll host, which is
    // called inside the first one. Nothing is written to the output then.
    if (state != TKsDebugState::Idle || engine.Running())
        return false;
    if (!noteBeforeRun.empty()) {
        output.push_back({noteBeforeRun, {}, 0});
        noteBeforeRun.clear();
    }
    // A null command means a plain run. Any other, even an empty lambda, asks for a pause before
    // the script starts, so that OnPause is reached at the first statement.
    pendingCommand = std::move(firstCommand);
    if (pendingCommand)
        debugger->Pause();
    state = TKsDebugState::Running;
    bool ok = false;
    std::u16string failure;
    {
        const TKsOutputMessages messages(output);
        std::function<bool()> pump;
        if (pollHost)
            pump = [this] {
                pollHost();
                return false;
            };
        const TKsScriptRun run(engine, u"Script", std::move(pump));
        // The condition chooses between the runner and the whole of Compile() && Execute(); a
        // source that does not compile is not executed. Only a runner can fill failure.
        ok = runner ? runner(failure) : engine.Compile() && engine.Execute();
    }
    state = TKsDebugState::Idle;
    // Still set when the run ended before any pause, as when the source does not compile.
    pendingCommand = nullptr;
    // The runner's own text wins and names no place. Without one, the engine's last error is shown
    // with its unit and line. A text left by a run that succeeded is not shown.
    if (!ok && !failure.empty()) {
        output.push_back({failure, {}, 0});
    } else if (!ok) {
        const TScErrorInfo& e = engine.LastError();
        output.push_back({ksScriptAppErrorText(u"", e.unit, e.line, e.col, e.message), e.unit, e.line});
    }
    return ok;
}

bool TKsDebugSession::Run()
{
    // In a pause this is called from inside the Start that began the run. It only releases the
    // script and returns true at once; the outcome of the run is the result of that outer Start.
    if (state == TKsDebugState::Paused) {
        debugger->Continue();
        state = TKsDebugState::Running;
        return true;
    }
    return Start(nullptr);
}

bool TKsDebugSession::StepInto()
{
    if (state == TKsDebugState::Paused) {
        debugger->StepInto();
        state = TKsDebugState::Running;
        return true;
    }
    // The first pause is the first statement: that is the step.
    return Start([] {});
}

bool TKsDebugSession::StepOver()
{
    if (state == TKsDebugState::Paused) {
        debugger->StepOver();
        state = TKsDebugState::Running;
        return true;
    }
    // From idle there is nothing to step over yet, so this ends at the first statement just as
    // StepInto does.
    return Start([] {});
}

bool TKsDebugSession::StepOut()
{
    if (state == TKsDebugState::Paused) {
        debugger->StepOut();
        state = TKsDebugState::Running;
        return true;
    }
    return Start([] {});
}

bool TKsDebugSession::RunToCursor(std::u16string_view unit, int line)
{
    const std::u16string target(unit);
    if (state == TKsDebugState::Paused) {
        debugger->RunToLine(target, line);
        state = TKsDebugState::Running;
        return true;
    }
    return Start([this, target, line] {
        if (!(ScSameText(CurrentUnit(), target) && CurrentLine() == line))
            debugger->RunToLine(target, line);
    });
}

void TKsDebugSession::Pause()
{
    if (state == TKsDebugState::Running)
        debugger->Pause();
}

void TKsDebugSession::Stop()
{
    if (state != TKsDebugState::Idle)
        engine.Stop();
}

bool TKsDebugSession::Stopping() const
{
    // The idle test keeps the answer false between runs, whatever the engine still reports about
    // an earlier stop.
    return state != TKsDebugState::Idle && engine.StopRequested();
}

std::u16string TKsDebugSession::CurrentUnit() const
{
    const std::vector<TScStackEntry> stack = CallStack();
    // The innermost frame, whichever one is selected. An empty name is also that of a lone source,
    // so CurrentLine being 0 is the surer sign that there is no position.
    return stack.empty() ? std::u16string() : stack.front().unit;
}

int TKsDebugSession::CurrentLine() const
{
    const std::vector<TScStackEntry> stack = CallStack();
    return stack.empty() ? 0 : stack.front().line;
}

std::vector<TScStackEntry> TKsDebugSession::CallStack() const
{
    return state == TKsDebugState::Paused ? debugger->CallStack() : std::vector<TScStackEntry>{};
}

std::vector<TKsVariableRow> TKsDebugSession::Locals() const
{
    std::vector<TKsVariableRow> rows;
    if (state != TKsDebugState::Paused)
        return rows;
    for (const auto& [name, value] : debugger->Locals(selectedFrame))
        rows.push_back({name, ksDebugValueText(value)});
    return rows;
}

std::vector<TKsVariableRow> TKsDebugSession::Globals() const
{
    std::vector<TKsVariableRow> rows;
    if (state != TKsDebugState::Paused)
        return rows;
    for (const auto& [name, value] : debugger->Globals())
        rows.push_back({name, ksDebugValueText(value)});
    return rows;
}

bool TKsDebugSession::SetVariable(std::u16string_view name, std::u16string_view text, std::u16string& error)
{
    if (state != TKsDebugState::Paused) {
        error = u"The script is not paused";
        return false;
    }
    return debugger->WriteVariable(selectedFrame, name, text, error);
}

bool TKsDebugSession::SetGlobal(std::u16string_view name, std::u16string_view text, std::u16string& error)
{
    // CallStack is empty unless paused, and the zero test below keeps frames - 1 from wrapping
    // round. With three frames the innermost is 0 and the main block is 2.
    const size_t frames = CallStack().size();
    if (state != TKsDebugState::Paused || frames == 0) {
        error = u"The script is not paused";
        return false;
    }
    // The outermost frame is the main block: it has no locals to hide a global.
    return debugger->WriteVariable(frames - 1, name, text, error);
}

void TKsDebugSession::SetWatch(size_t index, std::u16string expression)
{
    if (index < watches.size())
        watches[index] = std::move(expression);
}

void TKsDebugSession::RemoveWatch(size_t index)
{
    // The watches behind the removed one move down by one, so indexes a list has kept for them no
    // longer fit.
    if (index < watches.size())
        watches.erase(watches.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<TKsWatchRow> TKsDebugSession::Watches()
{
    std::vector<TKsWatchRow> rows;
    for (const std::u16string& w : watches) {
        TKsWatchRow row{w, u"(not paused)", false};
        if (state == TKsDebugState::Paused) {
            TScValue v;
            std::u16string error;
            // Evaluated anew at each call and in the selected frame, so the same expression can
            // give another value after SelectFrame.
            row.valid = debugger->Evaluate(selectedFrame, w, v, error);
            row.value = row.valid ? ksDebugValueText(v) : error;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
