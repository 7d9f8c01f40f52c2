// The resolver walks every routine body and the main block once, after the whole script is
// parsed, so routines may be called before they are declared.
#include "platform/scripter/scresolver.h"

#include "platform/scripter/scerror.h"
#include "platform/scripter/scnumfmt.h"

#include <unordered_map>

void TScLibScope::Add(const TatScripterLibrary& library)
{
    for (const auto& cls : library.Classes()) {
        if (!cls->Name().empty()) {
            classes[ScLowerText(cls->Name())] = cls.get();
            continue;
        }
        for (const TatMethod& m : cls->Methods())
            members[ScLowerText(m.name)] = {&m, nullptr, nullptr};
        for (const TatProperty& p : cls->Properties())
            members[ScLowerText(p.name)] = {nullptr, &p, nullptr};
        for (const TatConstant& c : cls->Constants())
            members[ScLowerText(c.name)] = {nullptr, nullptr, &c};
    }
}

namespace {

struct TSym {
    TScName::TKind kind = TScName::TKind::Global;
    int32_t index = 0;
    const TScTypeInfo* type = nullptr;
    bool readOnly = false;
};

class TResolver {
public:
    TResolver(TScProgram& p, const TScLibScope& s) : prog(p), libs(s) {}

    void Run()
    {
        for (const auto& t : prog.classTypes)
            if (libs.classes.count(ScLowerText(t.name)) == 0)
                throw TScError(u"Undeclared identifier: '" + t.name + u"'", t.line, t.col);
        for (TScConstDecl& c : prog.consts) {
            Resolve(c.value, false);
            const int32_t slot = prog.globalCount++;
            Declare(globals, c.name, {TScName::TKind::Global, slot, nullptr, true}, c.line, c.col);
            prog.inits.push_back({slot, nullptr, c.value.get(), true});
        }
        for (TScVarDecl& v : prog.globals) {
            const int32_t slot = prog.globalCount++;
            if (v.init)
                Resolve(v.init, false);
            Declare(globals, v.name, {TScName::TKind::Global, slot, v.type, false}, v.line, v.col);
            prog.inits.push_back({slot, v.type, v.init.get(), true});
        }
        for (auto& r : prog.routines) {
            const std::u16string key = ScLowerText(r->name);
            if (globals.count(key) != 0)
                throw TScError(u"Identifier redeclared: '" + r->name + u"'", r->line, r->col);
        }
        for (auto& r : prog.routines)
            ResolveRoutine(*r);
        current = nullptr;
        locals.clear();
        if (prog.main)
            ResolveStmt(*prog.main);
    }

private:
    TScProgram& prog;
    const TScLibScope& libs;
    std::unordered_map<std::u16string, TSym> globals;
    std::unordered_map<std::u16string, TSym> locals;
    TScRoutine* current = nullptr;

    static void Declare(std::unordered_map<std::u16string, TSym>& scope, const std::u16string& name,
                        TSym sym, int line, int col)
    {
        if (!scope.emplace(ScLowerText(name), sym).second)
            throw TScError(u"Identifier redeclared: '" + name + u"'", line, col);
    }

    void ResolveRoutine(TScRoutine& r)
    {
        current = &r;
        locals.clear();
        int32_t values = 0, refs = 0;
        for (TScParam& p : r.params) {
            p.slot = p.byRef ? refs++ : values++;
            Declare(locals, p.name,
                    {p.byRef ? TScName::TKind::LocalRef : TScName::TKind::Local, p.slot, p.type, false},
                    r.line, r.col);
        }
        if (r.isFunction)
            r.resultSlot = values++;
        for (TScConstDecl& c : r.consts) {
            Resolve(c.value, false);
            const int32_t slot = prog.globalCount++;
            Declare(locals, c.name, {TScName::TKind::Global, slot, nullptr, true}, c.line, c.col);
            prog.inits.push_back({slot, nullptr, c.value.get(), true});
        }
        for (TScVarDecl& v : r.locals) {
            r.localSlots.push_back(values);
            Declare(locals, v.name, {TScName::TKind::Local, values++, v.type, false}, v.line, v.col);
        }
        r.slotCount = values;
        r.refCount = refs;
        ResolveStmt(*r.body);
    }

    [[noreturn]] static void Fail(const TScNode& n, std::u16string msg)
    {
        throw TScError(std::move(msg), n.line, n.col);
    }

    const TSym* FindVar(const std::u16string& key) const
    {
        if (const auto it = locals.find(key); it != locals.end())
            return &it->second;
        if (const auto it = globals.find(key); it != globals.end())
            return &it->second;
        return nullptr;
    }

    void CheckArgs(const TScNode& site, size_t given, size_t most, size_t least)
    {
        if (given < least)
            Fail(site, u"Not enough actual parameters");
        if (given > most)
            Fail(site, u"Too many actual parameters");
    }

    static void CheckVarArg(const TScExpr& arg, size_t position)
    {
        if (!arg.IsVariable())
            throw TScError(ScMessage(u"Method expects argument %d as variable reference",
                                     ScIntToStr(static_cast<int64_t>(position) + 1)),
                           arg.line, arg.col);
    }

    // Binds a call by name to a script routine or a library function.
    void BindCall(TScCall& c)
    {
        for (auto& a : c.args)
            Resolve(a, false);
        const std::u16string key = ScLowerText(c.name);
        if (FindVar(key) != nullptr && !(current != nullptr && current->isFunction &&
                                         ScSameText(current->name, c.name)))
            Fail(c, u"'" + c.name + u"' is not a routine");
        if (const auto it = prog.routineByName.find(key); it != prog.routineByName.end()) {
            const TScRoutine& r = *it->second;
            CheckArgs(c, c.args.size(), r.params.size(), r.params.size());
            for (size_t i = 0; i < r.params.size(); ++i)
                if (r.params[i].byRef)
                    CheckVarArg(*c.args[i], i);
            c.routine = &r;
            return;
        }
        if (const auto it = libs.members.find(key); it != libs.members.end() && it->second.method) {
            const TatMethod& m = *it->second.method;
            CheckArgs(c, c.args.size(), static_cast<size_t>(m.argCount),
                      static_cast<size_t>(m.argCount - m.defArgCount));
            for (const int32_t pos : m.varArgs)
                if (pos >= 0 && static_cast<size_t>(pos) < c.args.size())
                    CheckVarArg(*c.args[static_cast<size_t>(pos)], static_cast<size_t>(pos));
            c.method = &m;
            return;
        }
        Fail(c, u"Undeclared identifier: '" + c.name + u"'");
    }

    void Resolve(TScExprPtr& e, bool target)
    {
        TScExpr* raw = e.get();
        if (auto* n = dynamic_cast<TScName*>(raw)) {
            ResolveName(e, *n, target);
        } else if (auto* c = dynamic_cast<TScCall*>(raw)) {
            BindCall(*c);
        } else if (auto* m = dynamic_cast<TScMember*>(raw)) {
            Resolve(m->object, false);
            for (auto& a : m->args)
                Resolve(a, false);
            for (auto& a : m->indexes)
                Resolve(a, false);
            if (auto* on = dynamic_cast<TScName*>(m->object.get());
                on != nullptr && on->kind == TScName::TKind::Class) {
                const TatMethod* cm = on->cls->FindMethod(m->name);
                if (cm == nullptr || !cm->isClassMethod)
                    Fail(*m, u"Undeclared identifier: '" + m->name + u"'");
                CheckArgs(*m, m->args.size(), static_cast<size_t>(cm->argCount),
                          static_cast<size_t>(cm->argCount - cm->defArgCount));
                m->classMethod = cm;
            }
        } else if (auto* ix = dynamic_cast<TScIndex*>(raw)) {
            Resolve(ix->base, target);
            for (auto& a : ix->indexes)
                Resolve(a, false);
        } else if (auto* u = dynamic_cast<TScUnary*>(raw)) {
            Resolve(u->operand, false);
        } else if (auto* b = dynamic_cast<TScBinary*>(raw)) {
            Resolve(b->left, false);
            Resolve(b->right, false);
        } else if (auto* l = dynamic_cast<TScLogical*>(raw)) {
            Resolve(l->left, false);
            Resolve(l->right, false);
        } else if (auto* a = dynamic_cast<TScArrayCtor*>(raw)) {
            for (auto& item : a->items)
                Resolve(item, false);
        } else if (auto* in = dynamic_cast<TScIn*>(raw)) {
            Resolve(in->value, false);
            for (auto& r : in->ranges) {
                Resolve(r.first, false);
                if (r.second)
                    Resolve(r.second, false);
            }
        }
    }

    void ResolveName(TScExprPtr& e, TScName& n, bool target)
    {
        const std::u16string key = ScLowerText(n.name);
        if (current != nullptr && current->isFunction &&
            (key == u"result" || (target && ScSameText(n.name, current->name)))) {
            n.kind = TScName::TKind::Local;
            n.index = current->resultSlot;
            n.type = current->resultType;
            return;
        }
        if (const TSym* s = FindVar(key)) {
            n.kind = s->kind;
            n.index = s->index;
            n.type = s->type;
            n.readOnly = s->readOnly;
            return;
        }
        const bool isRoutine = prog.routineByName.count(key) != 0;
        const auto lib = libs.members.find(key);
        if (isRoutine || (lib != libs.members.end() && lib->second.method)) {
            auto call = std::make_unique<TScCall>();
            call->line = n.line;
            call->col = n.col;
            call->name = n.name;
            BindCall(*call);
            e = std::move(call);
            return;
        }
        if (lib != libs.members.end()) {
            if (lib->second.prop) {
                n.kind = TScName::TKind::LibProp;
                n.prop = lib->second.prop;
            } else {
                n.kind = TScName::TKind::Constant;
                n.constant = lib->second.constant->value;
            }
            return;
        }
        if (const auto it = libs.classes.find(key); it != libs.classes.end()) {
            n.kind = TScName::TKind::Class;
            n.cls = it->second;
            return;
        }
        Fail(n, u"Undeclared identifier: '" + n.name + u"'");
    }

    void ResolveBody(std::vector<TScStmtPtr>& body)
    {
        for (auto& s : body)
            ResolveStmt(*s);
    }

    void ResolveStmt(TScStmt& s)
    {
        if (auto* c = dynamic_cast<TScCompound*>(&s)) {
            ResolveBody(c->body);
        } else if (auto* a = dynamic_cast<TScAssign*>(&s)) {
            Resolve(a->target, true);
            Resolve(a->value, false);
            if (!a->target->IsAssignable())
                Fail(*a->target, u"Left side cannot be assigned to");
        } else if (auto* x = dynamic_cast<TScExprStmt*>(&s)) {
            Resolve(x->expr, false);
        } else if (auto* i = dynamic_cast<TScIf*>(&s)) {
            Resolve(i->cond, false);
            if (i->thenPart)
                ResolveStmt(*i->thenPart);
            if (i->elsePart)
                ResolveStmt(*i->elsePart);
        } else if (auto* k = dynamic_cast<TScCase*>(&s)) {
            Resolve(k->selector, false);
            for (auto& b : k->branches) {
                for (auto& l : b.labels) {
                    Resolve(l.first, false);
                    if (l.second)
                        Resolve(l.second, false);
                }
                if (b.body)
                    ResolveStmt(*b.body);
            }
            if (k->elsePart)
                ResolveStmt(*k->elsePart);
        } else if (auto* w = dynamic_cast<TScWhile*>(&s)) {
            Resolve(w->cond, false);
            if (w->body)
                ResolveStmt(*w->body);
        } else if (auto* r = dynamic_cast<TScRepeat*>(&s)) {
            ResolveBody(r->body);
            Resolve(r->cond, false);
        } else if (auto* f = dynamic_cast<TScFor*>(&s)) {
            Resolve(f->var, true);
            const auto* v = dynamic_cast<const TScName*>(f->var.get());
            if (v == nullptr || !v->IsVariable() || v->kind == TScName::TKind::LocalRef)
                Fail(*f->var, u"For loop control variable must be a simple local or global variable");
            Resolve(f->from, false);
            Resolve(f->to, false);
            if (f->body)
                ResolveStmt(*f->body);
        } else if (auto* t = dynamic_cast<TScTryExcept*>(&s)) {
            ResolveBody(t->body);
            ResolveBody(t->handler);
            for (auto& on : t->ons) {
                if (on.var)
                    Resolve(on.var, true);
                if (on.body)
                    ResolveStmt(*on.body);
            }
            if (t->onElse)
                ResolveStmt(*t->onElse);
        } else if (auto* tf = dynamic_cast<TScTryFinally*>(&s)) {
            ResolveBody(tf->body);
            ResolveBody(tf->finalPart);
        } else if (auto* rs = dynamic_cast<TScRaise*>(&s)) {
            if (rs->value)
                Resolve(rs->value, false);
        }
    }
};

}  // namespace

void ScResolve(TScProgram& program, const TScLibScope& scope)
{
    TResolver(program, scope).Run();
}
