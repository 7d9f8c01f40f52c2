// The hook nodes and the walk that puts them into a resolved tree.
#include "platform/scripter/scdebughooks.h"

#include "platform/scripter/scexec.h"

namespace {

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
    if (auto* c = dynamic_cast<TScCompound*>(raw)) {
        InstrumentList(c->body);
        return;
    }
    if (auto* i = dynamic_cast<TScIf*>(raw)) {
        Instrument(i->thenPart);
        Instrument(i->elsePart);
    } else if (auto* k = dynamic_cast<TScCase*>(raw)) {
        for (auto& b : k->branches)
            Instrument(b.body);
        Instrument(k->elsePart);
    } else if (auto* w = dynamic_cast<TScWhile*>(raw)) {
        Instrument(w->body);
    } else if (auto* r = dynamic_cast<TScRepeat*>(raw)) {
        InstrumentList(r->body);
    } else if (auto* f = dynamic_cast<TScFor*>(raw)) {
        Instrument(f->body);
    } else if (auto* ws = dynamic_cast<TScWith*>(raw)) {
        Instrument(ws->body);
    } else if (auto* t = dynamic_cast<TScTryExcept*>(raw)) {
        InstrumentList(t->body);
        InstrumentList(t->handler);
        for (auto& on : t->ons)
            Instrument(on.body);
        Instrument(t->onElse);
    } else if (auto* tf = dynamic_cast<TScTryFinally*>(raw)) {
        InstrumentList(tf->body);
        InstrumentList(tf->finalPart);
    }
    auto hook = std::make_unique<TScDebugStmt>();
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
