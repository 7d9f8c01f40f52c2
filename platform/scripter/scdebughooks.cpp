// The hook nodes and the walk that puts them into a resolved tree.
#include "platform/scripter/scdebughooks.h"

#include "platform/scripter/scexec.h"

namespace {

// Rewrites a resolved tree so that running it reports to the engine's debug hooks. Instrument
// treats inner statements first, then puts a node before each statement that is not a block; Body
// rebuilds a routine or main block so that entry and exit are reported as a pair. The nodes fetch
// the hooks from the engine as they run, so hooks must stay set while such a program runs.
struct TScDebugStmt : TScStmt {
    TScStmtPtr inner;
    TScFlow Exec(TScExec& x) const override
    {
        x.engine.DebugHooks()->OnStatement(x, *inner);
        return inner->Exec(x);
    }
};

// A routine body or the main block, entered and left through the hooks (also by an exception).
struct TScDebugBody : TScCompound {
    const TScRoutine* routine = nullptr;
    TScFlow Exec(TScExec& x) const override
    {
        TScDebugHooks* hooks = x.engine.DebugHooks();
        hooks->OnEnter(x, routine);
        struct TLeave {
            TScDebugHooks* h;
            ~TLeave() { h->OnLeave(); }
        } leave{hooks};
        return TScCompound::Exec(x);
    }
};

void Instrument(TScStmtPtr& s);

void InstrumentList(std::vector<TScStmtPtr>& list)
{
    for (auto& s : list)
        Instrument(s);
}

void Instrument(TScStmtPtr& s)
{
    if (!s)
        return;
    TScStmt* raw = s.get();
    ScVisitInnerStatements(*raw, Instrument);
    // The statements inside a block have their own hooks by now.
    if (dynamic_cast<TScCompound*>(raw) != nullptr)
        return;
    auto hook = std::make_unique<TScDebugStmt>();
    // Error positions are filled in from the node in the list, which is now the hook.
    hook->line = raw->line;
    hook->col = raw->col;
    hook->inner = std::move(s);
    s = std::move(hook);
}

std::unique_ptr<TScCompound> Body(std::unique_ptr<TScCompound> body, const TScRoutine* routine)
{
    auto b = std::make_unique<TScDebugBody>();
    b->line = body->line;
    b->col = body->col;
    b->routine = routine;
    b->body = std::move(body->body);
    InstrumentList(b->body);
    return b;
}

void InstrumentRoutine(TScRoutine& r)
{
    for (auto& n : r.nested)
        InstrumentRoutine(*n);
    r.body = Body(std::move(r.body), &r);
}

}  // namespace

void ScInstrumentForDebugging(TScProgram& program)
{
    for (auto& r : program.routines)
        InstrumentRoutine(*r);
    if (program.main)
        program.main = Body(std::move(program.main), nullptr);
}
