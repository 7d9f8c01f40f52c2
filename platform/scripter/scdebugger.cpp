// The debugger: a record per running routine (kept by the hooks), the pause loop and the step
// kinds, and the variables and watches of a frame.
#include "platform/scripter/scdebugger.h"

#include "platform/scripter/scerror.h"
#include "platform/scripter/scresolver.h"

#include <new>

// Keeps a stack of frame records in step with the running script and decides before each statement
// whether to stop there. The instrumented tree calls OnEnter, OnStatement and OnLeave; OnStatement
// refreshes the top record, weighs breakpoints and the step mode, and may enter PauseHere, which
// calls the host's handler until Resume clears the paused flag. The step calls merely set the mode
// and that flag, so they act once the handler returns. Variable access and watches count frames
// from the innermost end of the same stack and read the live slots of the script.
TScDebugger::TScDebugger(TatScripter& owner) : engine(owner)
{
    engine.SetDebugHooks(this);
}

TScDebugger::~TScDebugger()
{
    // Another debugger may have bound itself to the engine since, and its hooks must stay in
    // place.
    if (engine.DebugHooks() == this)
        engine.SetDebugHooks(nullptr);
}

void TScDebugger::SetBreakpoint(std::u16string_view unit, int line)
{
    breakpoints.emplace(ScLowerText(unit), line);
    // No compile count equals this mark, so the next statement rebuilds the line table, even in
    // the middle of a run.
    breakLinesFor = UINT64_MAX;
}

void TScDebugger::ClearBreakpoint(std::u16string_view unit, int line)
{
    breakpoints.erase({ScLowerText(unit), line});
    breakLinesFor = UINT64_MAX;
}

void TScDebugger::ClearBreakpoints()
{
    breakpoints.clear();
    breakLinesFor = UINT64_MAX;
}

int TScDebugger::SharedLine(std::u16string_view unit, int line) const
{
    for (const TScUnitLines& u : engine.Units())
        if (ScSameText(u.fileName, unit) || ScSameText(u.name, unit))
            return line > 0 ? u.base + line : 0;
    return 0;
}

// Turns the set into a byte per shared line, so that the test before a statement is a single
// index. Breakpoints of units that the program lacks are skipped but stay in the set, and can take
// effect after a later compile.
void TScDebugger::RefreshBreakpoints()
{
    breakLines.clear();
    for (const auto& [unit, line] : breakpoints) {
        const int shared = SharedLine(unit, line);
        if (shared <= 0)
            continue;
        if (breakLines.size() <= static_cast<size_t>(shared))
            breakLines.resize(static_cast<size_t>(shared) + 1, 0);
        breakLines[static_cast<size_t>(shared)] = 1;
    }
    breakLinesFor = engine.CompileCount();
}

void TScDebugger::OnEnter(TScExec& x, const TScRoutine* routine)
{
    // The record copies the frame's pointers, not its values, so it shows the live variables.
    // Until the first statement runs, the routine's own line stands in.
    stack.push_back({routine, x.frame, &x, routine != nullptr ? routine->line : 0});
}

void TScDebugger::OnLeave()
{
    stack.pop_back();
    // A step asked for at the end of a run (or before a Stop) does not carry into the next run.
    if (stack.empty())
        mode = TMode::Run;
}

void TScDebugger::OnStatement(TScExec& x, const TScStmt& statement)
{
    if (stack.empty())
        return;
    TFrameRecord& top = stack.back();
    top.line = statement.line;
    top.frame = x.frame;
    top.exec = &x;
    // A watch may call script routines, whose statements arrive here too. Their records must stay
    // right, but they neither report a line nor pause inside the pause.
    if (evaluating)
        return;
    if (lineHook) {
        const TScUnitLines* u = ScUnitOfLine(engine.Units(), statement.line);
        lineHook(u != nullptr ? std::u16string_view(u->fileName) : std::u16string_view(),
                 u != nullptr ? statement.line - u->base : statement.line);
    }
    // Shared lines shift with a new compile, so the table belongs to one compile count.
    if (breakLinesFor != engine.CompileCount())
        RefreshBreakpoints();
    const auto at = static_cast<size_t>(statement.line);
    bool hit = at < breakLines.size() && breakLines[at] != 0;
    switch (mode) {
    case TMode::Run: break;
    case TMode::Pause:
    case TMode::StepInto: hit = true; break;
    // Depths are compared with the one saved at the last pause. Paused at depth 3, a step over
    // ignores a callee at depth 4 and stops at 3, or at 2 if the routine has returned; a step out
    // needs 2 or less. A breakpoint on the way stops either.
    case TMode::StepOver: hit = hit || stack.size() <= stepDepth; break;
    case TMode::StepOut: hit = hit || stack.size() < stepDepth; break;
    case TMode::RunTo: hit = hit || statement.line == runToLine; break;
    }
    if (hit)
        PauseHere();
}

// The mode goes back to Run first, so a step that was cut short by a breakpoint is forgotten. The
// loop ends when a handler has called Resume, when a stop is requested, or at once without a
// handler.
void TScDebugger::PauseHere()
{
    paused = true;
    mode = TMode::Run;
    stepDepth = stack.size();
    while (paused && !engine.StopRequested()) {
        if (!pauseHandler)
            break;
        pauseHandler();
    }
    paused = false;
    // The stop travels as an ordinary script error; the try statements check StopRequested and let
    // it through.
    if (engine.StopRequested())
        throw TScError(engine.StopMessage());
}

// Also works outside a pause: the mode then waits for the next statement, so StepInto before a run
// stops at that run's first statement.
void TScDebugger::Resume(TMode next)
{
    mode = next;
    paused = false;
}

void TScDebugger::Pause()
{
    if (!paused)
        mode = TMode::Pause;
}

void TScDebugger::Continue()
{
    Resume(TMode::Run);
}

void TScDebugger::StepInto()
{
    Resume(TMode::StepInto);
}

void TScDebugger::StepOver()
{
    Resume(TMode::StepOver);
}

void TScDebugger::StepOut()
{
    Resume(TMode::StepOut);
}

void TScDebugger::RunToLine(std::u16string_view unit, int line)
{
    // Translated now, against the units currently compiled. If it gives 0, no positive line
    // matches and the run goes on to a breakpoint, a new request or its end.
    runToLine = SharedLine(unit, line);
    Resume(TMode::RunTo);
}

std::vector<TScStackEntry> TScDebugger::CallStack() const
{
    std::vector<TScStackEntry> r;
    // For the outer frames the line is that of the statement whose call is still under way, since
    // OnStatement noted it before the call.
    for (size_t i = stack.size(); i-- > 0;) {
        const TFrameRecord& f = stack[i];
        const TScUnitLines* u = ScUnitOfLine(engine.Units(), f.line);
        r.push_back({f.routine != nullptr ? f.routine->name : std::u16string(), u != nullptr ? u->fileName : std::u16string(),
                     u != nullptr ? f.line - u->base : f.line});
    }
    return r;
}

// Looks for the function result first, then the routine's names, those of its enclosing routines
// and the globals, so inner names hide outer ones. The pointer leads into live storage and must
// not be kept while the script runs on.
TScValue* TScDebugger::FindSlot(size_t frame, std::u16string_view name, const TScTypeInfo*& type, bool& readOnly) const
{
    readOnly = false;
    if (frame >= stack.size())
        return nullptr;
    const TFrameRecord& f = stack[stack.size() - 1 - frame];
    const std::u16string key = ScLowerText(name);
    // A function that returns by its own name leaves "result" free for an ordinary variable;
    // otherwise both names reach the result slot.
    if (f.routine != nullptr && f.routine->isFunction &&
        ((key == u"result" && !f.routine->resultByName) || key == ScLowerText(f.routine->name))) {
        type = f.routine->resultType;
        return &f.frame.slots[f.routine->resultSlot];
    }
    // The routine's own names, then those of the routines it is declared in.
    const TScFrame* fr = &f.frame;
    // Routine and frame must move outward together, since slot numbers mean something only in the
    // frame of their own routine. The main block has no routine and goes straight to the globals.
    for (const TScRoutine* r = f.routine; r != nullptr && fr != nullptr; r = r->parent, fr = fr->outer) {
        for (const TScParam& p : r->params) {
            if (ScLowerText(p.name) != key)
                continue;
            type = p.type;
            // A by-reference parameter leads to the caller's storage, so a write through it
            // changes the caller's variable.
            return p.byRef ? fr->refs[p.slot].slot : &fr->slots[p.slot];
        }
        for (size_t k = 0; k < r->locals.size(); ++k) {
            if (ScLowerText(r->locals[k].name) == key) {
                type = r->locals[k].type;
                return &fr->slots[r->localSlots[k]];
            }
        }
    }
    const TScProgram* program = engine.Program();
    if (program == nullptr)
        return nullptr;
    const auto g = program->globalNames.find(key);
    if (g == program->globalNames.end())
        return nullptr;
    type = g->second.type;
    readOnly = g->second.readOnly;
    return &engine.Globals()[static_cast<size_t>(g->second.slot)];
}

bool TScDebugger::ReadVariable(size_t frame, std::u16string_view name, TScValue& value) const
{
    const TScTypeInfo* type = nullptr;
    bool readOnly = false;
    const TScValue* slot = FindSlot(frame, name, type, readOnly);
    if (slot == nullptr)
        return false;
    value = *slot;
    return true;
}

std::vector<std::pair<std::u16string, TScValue>> TScDebugger::Locals(size_t frame) const
{
    std::vector<std::pair<std::u16string, TScValue>> r;
    if (frame >= stack.size())
        return r;
    const TFrameRecord& f = stack[stack.size() - 1 - frame];
    // The main block has no locals; its variables are among the globals.
    if (f.routine == nullptr)
        return r;
    for (const TScParam& p : f.routine->params)
        r.emplace_back(p.name, p.byRef ? *f.frame.refs[p.slot].slot : f.frame.slots[p.slot]);
    if (f.routine->isFunction)  // a Basic function returns through its own name, a Pascal one through Result
        r.emplace_back(f.routine->resultByName ? f.routine->name : std::u16string(u"Result"), f.frame.slots[f.routine->resultSlot]);
    for (size_t k = 0; k < f.routine->locals.size(); ++k)
        r.emplace_back(f.routine->locals[k].name, f.frame.slots[f.routine->localSlots[k]]);
    return r;
}

std::vector<std::pair<std::u16string, TScValue>> TScDebugger::Globals() const
{
    std::vector<std::pair<std::u16string, TScValue>> r;
    const TScProgram* program = engine.Program();
    if (program == nullptr)
        return r;
    // Walks the declarations for their order and takes the slot from the name table.
    for (const TScVarDecl& v : program->globals) {
        const auto g = program->globalNames.find(ScLowerText(v.name));
        if (g == program->globalNames.end() || g->second.readOnly)
            continue;
        const auto slot = static_cast<size_t>(g->second.slot);
        if (slot < engine.Globals().size())
            r.emplace_back(v.name, engine.Globals()[slot]);
    }
    return r;
}

// Parses the text, binds its names as the frame's routine sees them and runs it in a fresh
// interpreter set to that frame. Calls and by-reference arguments in it act on the real script
// variables. Failures come back as text, and a failed evaluation does not assign the value.
bool TScDebugger::Evaluate(size_t frame, std::u16string_view expression, TScValue& value, std::u16string& error)
{
    const TScProgram* program = engine.Program();
    if (program == nullptr || engine.LibraryScope() == nullptr || frame >= stack.size()) {
        error = u"No paused script";
        return false;
    }
    // A copy, because routines called by the expression push onto the stack and may move its
    // elements.
    const TFrameRecord f = stack[stack.size() - 1 - frame];
    const TScUnitLines* unit = ScUnitOfLine(engine.Units(), f.line);
    struct TEvaluating {
        bool& flag;
        bool saved;
        ~TEvaluating() { flag = saved; }
    } guard{evaluating, evaluating};
    evaluating = true;
    try {
        TScExprPtr e = ScParseExpressionIn(unit != nullptr ? unit->dialect : engine.Language(), expression);
        ScResolveWatch(*program, *engine.LibraryScope(), f.routine, e);
        TScExec x(engine, engine.Globals());
        x.frame = f.frame;
        value = e->Eval(x);
        return true;
    } catch (const TScError& e) {
        error = e.message;
    } catch (const std::bad_alloc&) {
        error = u"Out of memory";
    } catch (const std::exception& e) {
        error = ScAscii(e.what());
    }
    return false;
}

bool TScDebugger::WriteVariable(size_t frame, std::u16string_view name, std::u16string_view text, std::u16string& error)
{
    const TScTypeInfo* type = nullptr;
    bool readOnly = false;
    // Checked before the text is evaluated, so a wrong name or a constant fails without running
    // calls in the expression.
    if (FindSlot(frame, name, type, readOnly) == nullptr) {
        error = u"Undeclared identifier: '" + std::u16string(name) + u"'";
        return false;
    }
    if (readOnly) {
        error = u"Left side cannot be assigned to";
        return false;
    }
    TScValue v;
    if (!Evaluate(frame, text, v, error))
        return false;
    // Found again: the evaluation may have called routines of the script.
    TScValue* slot = FindSlot(frame, name, type, readOnly);
    try {
        // The variable gets items of its own instead of sharing them with the array the expression
        // named.
        if (v.Kind() == TScKind::Array)
            v = v.DeepCopy();
        *slot = ScCoerce(type, std::move(v));
        return true;
    } catch (const TScError& e) {
        error = e.message;
    }
    return false;
}
