// The resolver walks every routine body and the main block once, after the whole script is
// parsed, so routines may be called before they are declared.
#include "platform/scripter/scresolver.h"

#include "platform/scripter/scerror.h"
#include "platform/scripter/scnumfmt.h"

#include <optional>
#include <unordered_map>

// Binds the names of a parsed script to slots, routines, library members and classes, rewriting
// expression nodes in place where a more specific form is known. TScLibScope collects the library
// names that lookups fall back on when the script has none. A full run hands out global slots and
// queues initialisers, then walks the routines and the main block against a shared stack of
// routine scopes and `with` records. A watch run rebuilds those scopes from the slots a full run
// stored, so the program must have been resolved first. The first fault ends either run with a
// TScError at its position.
void TScLibScope::Add(const TatScripterLibrary& library)
{
    // Entries are overwritten, so with two libraries that define the same name the one added last
    // wins. The maps hold raw pointers into the library, which must therefore outlive the scope.
    for (const auto& cls : library.Classes()) {
        // A named class is reached through its own name. A class without a name is a holder for
        // plain functions, properties and constants, whose names go straight into the member map.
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

// What a script name stands for. Constants carry a null type and readOnly set. The hops stay 0 in
// the stored entry, because the distance depends on where the name is used; FindVar fills them in
// on a copy.
struct TSym {
    TScName::TKind kind = TScName::TKind::Global;
    int32_t index = 0;
    const TScTypeInfo* type = nullptr;
    bool readOnly = false;
    int32_t hops = 0;
};

// Serves one run: scopes and globals start empty and are not reset afterwards. It keeps references
// to the program and the library scope.
class TResolver {
public:
    TResolver(TScProgram& p, const TScLibScope& s) : prog(p), libs(s) {}

    void Run()
    {
        // Class types named by the script must exist in the libraries. Checking them first reports
        // an unknown type before any slot is handed out.
        for (const auto& t : prog.classTypes)
            if (libs.classes.count(ScLowerText(t.name)) == 0)
                throw TScError(u"Undeclared identifier: '" + t.name + u"'", t.line, t.col);
        for (TScConstDecl& c : prog.consts) {
            // The value is resolved before the name is declared, so a constant sees the constants
            // above it but not itself.
            Resolve(c.value, false);
            const int32_t slot = prog.globalCount++;
            Declare(globals, c.name, {TScName::TKind::Global, slot, nullptr, true}, c.line, c.col);
            // The raw pointer is taken after Resolve, which may replace the node that c.value
            // owns. The list keeps declaration order: constants, then global variables, then the
            // constants of routines as they are walked.
            prog.inits.push_back({slot, nullptr, c.value.get(), true});
        }
        for (TScVarDecl& v : prog.globals) {
            const int32_t slot = prog.globalCount++;
            if (v.init)
                Resolve(v.init, false);
            Declare(globals, v.name, {TScName::TKind::Global, slot, v.type, false}, v.line, v.col);
            prog.inits.push_back({slot, v.type, v.init.get(), true});
        }
        // Routines live in their own table, so Declare cannot notice a clash with a global; this
        // check does, once all constants and variables are known. Nested routines are checked
        // against their parent's locals in ResolveRoutine.
        for (auto& r : prog.routines) {
            const std::u16string key = ScLowerText(r->name);
            if (globals.count(key) != 0)
                throw TScError(u"Identifier redeclared: '" + r->name + u"'", r->line, r->col);
        }
        for (auto& r : prog.routines)
            ResolveRoutine(*r);
        // By now scopes is empty and current is null, so names in the main block go past locals,
        // and `result` has no special meaning there.
        if (prog.main)
            ResolveStmt(*prog.main);
        // Keeps the slots under lower-case names for RunWatch, which has no declarations walk of
        // its own. Constants declared inside routines are not among them, as their names are
        // local.
        for (const auto& [key, sym] : globals)
            prog.globalNames[key] = {sym.index, sym.type, sym.readOnly};
    }

    // Resolves one expression as if it stood inside `routine`; with a null routine only global
    // script variables are visible. Names are entered without duplicate checks because the full
    // run made them.
    void RunWatch(const TScRoutine* routine, TScExprPtr& expr)
    {
        for (const auto& [key, g] : prog.globalNames)
            globals[key] = {TScName::TKind::Global, g.slot, g.type, g.readOnly, 0};
        // Built outermost first, since FindVar counts hops from the end of scopes. With C nested
        // in B nested in A the order is A, B, C, and a variable of A found from C gets 2 hops.
        std::vector<const TScRoutine*> chain;
        for (const TScRoutine* r = routine; r != nullptr; r = r->parent)
            chain.insert(chain.begin(), r);
        for (const TScRoutine* r : chain) {
            scopes.push_back({const_cast<TScRoutine*>(r), {}});
            auto& locals = scopes.back().locals;
            for (const TScParam& p : r->params)
                locals[ScLowerText(p.name)] = {p.byRef ? TScName::TKind::LocalRef : TScName::TKind::Local, p.slot, p.type, false, 0};
            // localSlots runs parallel to locals. ResolveRoutine fills it, so a routine that was
            // not resolved would be read past its end here.
            for (size_t k = 0; k < r->locals.size(); ++k)
                locals[ScLowerText(r->locals[k].name)] = {TScName::TKind::Local, r->localSlots[k], r->locals[k].type, false, 0};
            current = const_cast<TScRoutine*>(r);
        }
        Resolve(expr, false);
    }

private:
    TScProgram& prog;
    const TScLibScope& libs;
    std::unordered_map<std::u16string, TSym> globals;
    // The routine being resolved and the routines around it, innermost last.
    struct TScope {
        TScRoutine* routine = nullptr;
        std::unordered_map<std::u16string, TSym> locals;
    };
    std::vector<TScope> scopes;
    // Null outside routines. It decides whether a name can mean the function result, so it must
    // follow the top of scopes.
    TScRoutine* current = nullptr;
    // Records of the `with` statements around the statement being resolved, innermost last.
    struct TWithScope {
        // Borrowed from the `with` statement, which owns the expression.
        const TScExpr* subject = nullptr;
        const TScTypeInfo* type = nullptr;
    };
    std::vector<TWithScope> withs;

    // Keys are lower case, so `Total` and `TOTAL` clash. The position passed in is the one the
    // error shows.
    static void Declare(std::unordered_map<std::u16string, TSym>& scope, const std::u16string& name,
                        TSym sym, int line, int col)
    {
        if (!scope.emplace(ScLowerText(name), sym).second)
            throw TScError(u"Identifier redeclared: '" + name + u"'", line, col);
    }

    // Numbers values and references separately. For a function with parameters a, var b, c and a
    // local d: a is value 0, b is reference 0, c is value 1, the result is value 2 and d is value
    // 3, giving slotCount 4 and refCount 1. Slots and lists are appended, so a routine must be
    // walked once only.
    void ResolveRoutine(TScRoutine& r)
    {
        scopes.push_back({&r, {}});
        current = &r;
        // Valid only until the nested routines are walked: they push onto scopes, which may move
        // its elements. The loop over them therefore fetches scopes.back() afresh.
        auto& locals = scopes.back().locals;
        int32_t values = 0, refs = 0;
        for (TScParam& p : r.params) {
            p.slot = p.byRef ? refs++ : values++;
            Declare(locals, p.name,
                    {p.byRef ? TScName::TKind::LocalRef : TScName::TKind::Local, p.slot, p.type, false},
                    r.line, r.col);
        }
        // The result takes a slot but is not declared as a name; ResolveName maps `result` or the
        // function's name to it.
        if (r.isFunction)
            r.resultSlot = values++;
        // A routine's constant has a local name but a global slot, and its initialiser joins the
        // program's list, so it takes no room in the routine's own slots.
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
        // Final before the nested routines are walked, as they number their slots from 0 again and
        // reach these through static links.
        r.slotCount = values;
        r.refCount = refs;
        for (auto& n : r.nested) {
            if (scopes.back().locals.count(ScLowerText(n->name)) != 0)
                throw TScError(u"Identifier redeclared: '" + n->name + u"'", n->line, n->col);
            ResolveRoutine(*n);
            current = &r;
        }
        // The body comes last, when the locals it may use are declared. It is dereferenced
        // unchecked, so a routine must have one.
        ResolveStmt(*r.body);
        scopes.pop_back();
        // Back to the enclosing routine, or to null after a top-level one, so that the next names
        // are not taken for this function's result.
        current = scopes.empty() ? nullptr : scopes.back().routine;
    }

    [[noreturn]] static void Fail(const TScNode& n, std::u16string msg)
    {
        throw TScError(std::move(msg), n.line, n.col);
    }

    // A variable by lower-case name: locals of the routine, then of the routines around it (with
    // the number of static links to follow), then globals.
    std::optional<TSym> FindVar(const std::u16string& key) const
    {
        for (size_t k = scopes.size(); k-- > 0;) {
            const auto it = scopes[k].locals.find(key);
            if (it == scopes[k].locals.end())
                continue;
            TSym sym = it->second;
            // Counts the scopes between the use and the declaration: with three scopes, a hit at k
            // = 1 gives 3 - 1 - 1 = 1 hop.
            const auto hops = static_cast<int32_t>(scopes.size() - 1 - k);
            // A routine's constant keeps the kind Global at any depth, since its slot is global
            // and needs no static link.
            if (hops > 0 && sym.kind != TScName::TKind::Global) {
                sym.kind = sym.kind == TScName::TKind::LocalRef ? TScName::TKind::OuterRef : TScName::TKind::Outer;
                sym.hops = hops;
            }
            return sym;
        }
        if (const auto it = globals.find(key); it != globals.end())
            return it->second;
        return std::nullopt;
    }

    // A script routine by lower-case name: routines nested in the routines around, innermost
    // first, then the script's own; with the static links its call follows.
    const TScRoutine* FindRoutine(const std::u16string& key, int32_t& hops) const
    {
        for (size_t k = scopes.size(); k-- > 0;) {
            for (const auto& n : scopes[k].routine->nested) {
                if (ScLowerText(n->name) == key) {
                    // A routine nested in the current one gives 0. A sibling, which is nested in
                    // the parent, gives 1, and so does a nested routine that calls itself.
                    hops = static_cast<int32_t>(scopes.size() - 1 - k);
                    return n.get();
                }
            }
        }
        hops = 0;
        const auto it = prog.routineByName.find(key);
        return it != prog.routineByName.end() ? it->second : nullptr;
    }

    // The declared type of an expression where the resolver can know it; null otherwise.
    const TScTypeInfo* StaticType(const TScExpr& e) const
    {
        // The type was filled in by ResolveName, so the expression must be resolved before its
        // type is asked for.
        if (const auto* n = dynamic_cast<const TScName*>(&e))
            return n->type;
        if (const auto* f = dynamic_cast<const TScField*>(&e))
            return f->type;
        if (const auto* w = dynamic_cast<const TScWithSubject*>(&e))
            return StaticType(*w->subject);
        if (const auto* c = dynamic_cast<const TScCall*>(&e))
            return c->routine != nullptr ? c->routine->resultType : nullptr;
        if (const auto* ix = dynamic_cast<const TScIndex*>(&e)) {
            // Each index peels off one array level. For an array of arrays of Integer, one index
            // gives the inner array, two give Integer and a third gives null.
            const TScTypeInfo* t = StaticType(*ix->base);
            for (size_t k = 0; k < ix->indexes.size() && t != nullptr; ++k)
                t = t->code == TScType::Array ? t->element : nullptr;
            return t;
        }
        return nullptr;
    }

    void CheckArgs(const TScNode& site, size_t given, size_t most, size_t least)
    {
        if (given < least)
            Fail(site, u"Not enough actual parameters");
        if (given > most)
            Fail(site, u"Too many actual parameters");
    }

    // The position counts from 0, while the message counts from 1.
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
        // Arguments are resolved first because CheckVarArg must judge the final nodes: a bare name
        // may have turned into a call or a field.
        for (auto& a : c.args)
            Resolve(a, false);
        const std::u16string key = ScLowerText(c.name);
        // A variable hides a routine of the same name, and calling it is an error. Inside a
        // function its own name is exempt, so the function can still call itself.
        if (FindVar(key).has_value() && !(current != nullptr && current->isFunction &&
                                          ScSameText(current->name, c.name)))
            Fail(c, u"'" + c.name + u"' is not a routine");
        int32_t hops = 0;
        if (const TScRoutine* found = FindRoutine(key, hops)) {
            const TScRoutine& r = *found;
            c.linkHops = hops;
            // The same number serves as upper and lower limit: script routines take exactly the
            // parameters they declare. Being looked up first, they also hide library functions of
            // the same name.
            CheckArgs(c, c.args.size(), r.params.size(), r.params.size());
            for (size_t i = 0; i < r.params.size(); ++i)
                if (r.params[i].byRef)
                    CheckVarArg(*c.args[i], i);
            c.routine = &r;
            return;
        }
        if (const auto it = libs.members.find(key); it != libs.members.end() && it->second.method) {
            const TatMethod& m = *it->second.method;
            // Trailing defaults may be left out: with argCount 3 and defArgCount 1, two or three
            // arguments pass.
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

    // May replace the node in e, so pointers to the old node must not be used afterwards. `target`
    // is true where the expression is written to, which lets a function's name mean its result.
    // Parts go first, because SetStatic reads the kinds of the operands.
    void Resolve(TScExprPtr& e, bool target)
    {
        ResolveParts(e, target);
        SetStatic(e);
    }

    static TScStatic StaticOfType(const TScTypeInfo* t)
    {
        if (t == nullptr)
            return TScStatic::Unknown;
        // An Int64 variable counts as Unknown, which keeps its arithmetic on the general
        // operators.
        return t->code == TScType::Integer ? TScStatic::Int : t->code == TScType::Real ? TScStatic::Real
                                                                                      : TScStatic::Unknown;
    }

    static TScStatic StaticOfValue(const TScValue& v)
    {
        return v.Kind() == TScKind::Integer ? TScStatic::Int
               : v.Kind() == TScKind::Real  ? TScStatic::Real
                                            : TScStatic::Unknown;
    }

    static bool Numeric(TScStatic s)
    {
        return s == TScStatic::Int || s == TScStatic::Real;
    }

    // A sum of three or more operands of unknown kinds becomes one chain that adds them in turn.
    static void JoinAddChain(TScExprPtr& e)
    {
        auto* b = static_cast<TScBinary*>(e.get());
        TScNode site;
        site.line = b->line;
        site.col = b->col;
        if (dynamic_cast<TScAddChain*>(b->left.get()) != nullptr) {
            // The chain is moved out before e is assigned, since that assignment destroys b and
            // whatever b still owns.
            TScExprPtr chain = std::move(b->left);
            auto* c = static_cast<TScAddChain*>(chain.get());
            c->parts.push_back(std::move(b->right));
            c->sites.push_back(site);
            e = std::move(chain);
            return;
        }
        // Just the left side is looked at, so in a + (b + c) the bracketed sum remains one
        // operand.
        auto* inner = dynamic_cast<TScBinary*>(b->left.get());
        if (inner == nullptr || inner->op != TScBinOp::Add)
            return;
        auto c = std::make_unique<TScAddChain>();
        c->line = b->line;
        c->col = b->col;
        TScNode innerSite;
        innerSite.line = inner->line;
        innerSite.col = inner->col;
        c->parts.push_back(std::move(inner->left));
        c->parts.push_back(std::move(inner->right));
        c->parts.push_back(std::move(b->right));
        // Runs parallel to parts and holds the position of the operator that adds each one. The
        // first part has no operator of its own and repeats the inner one.
        c->sites = {innerSite, innerSite, site};
        e = std::move(c);
    }

    // What the value of a resolved expression is known to be, and the fast form of operators
    // whose operands are known numbers.
    static void SetStatic(TScExprPtr& e)
    {
        TScExpr* raw = e.get();
        if (auto* lit = dynamic_cast<TScLiteral*>(raw)) {
            lit->stat = StaticOfValue(lit->value);
        } else if (auto* n = dynamic_cast<TScName*>(raw)) {
            // References are left out, so a by-reference parameter gets no known kind here even
            // when its type is declared.
            if ((n->kind == TScName::TKind::Local || n->kind == TScName::TKind::Global ||
                 n->kind == TScName::TKind::Outer) && !n->readOnly)
                n->stat = StaticOfType(n->type);
            else if (n->kind == TScName::TKind::Constant)
                n->stat = StaticOfValue(n->constant);
        } else if (auto* c = dynamic_cast<TScCall*>(raw)) {
            if (c->routine != nullptr)
                c->stat = StaticOfType(c->routine->resultType);
            else if (c->method != nullptr && c->method->resultKind == tkFloat)
                c->stat = TScStatic::Real;
        } else if (auto* u = dynamic_cast<TScUnary*>(raw)) {
            if (u->op != TScUnary::TOp::Not)
                u->stat = u->operand->stat;
        } else if (auto* b = dynamic_cast<TScBinary*>(raw)) {
            const TScStatic l = b->left->stat, r = b->right->stat;
            // One operand of unknown kind is enough to keep the general operator.
            if (!Numeric(l) || !Numeric(r)) {
                if (b->op == TScBinOp::Add)
                    JoinAddChain(e);
                return;
            }
            const bool ints = l == TScStatic::Int && r == TScStatic::Int;
            const TScBinOp op = b->op;
            TScExprPtr fast;
            TScOperand opA, opB;
            // Bound while b still owns the operands. Moving the unique_ptrs into the new node
            // below does not move the operands themselves.
            opA.Bind(*b->left);
            opB.Bind(*b->right);
            // Relies on the enum order: the comparisons must stand from Eq onwards, after the
            // arithmetic operators.
            if (op >= TScBinOp::Eq) {
                auto cmp = ScNewNumCompare(op, ints, opA, opB);
                cmp->left = std::move(b->left);
                cmp->right = std::move(b->right);
                fast = std::move(cmp);
            } else if (ints && (op == TScBinOp::Add || op == TScBinOp::Sub || op == TScBinOp::Mul ||
                                op == TScBinOp::IntDiv || op == TScBinOp::Mod || op == TScBinOp::Shl ||
                                op == TScBinOp::Shr)) {
                auto i = ScNewIntOp(op, opA, opB);
                i->left = std::move(b->left);
                i->right = std::move(b->right);
                i->stat = TScStatic::Int;
                fast = std::move(i);
            } else if (op == TScBinOp::Divide || (!ints && (op == TScBinOp::Add || op == TScBinOp::Sub ||
                                                            op == TScBinOp::Mul))) {
                auto f = ScNewRealOp(op, opA, opB);
                f->left = std::move(b->left);
                f->right = std::move(b->right);
                f->stat = TScStatic::Real;
                fast = std::move(f);
            } else {
                return;
            }
            // Copied before e is assigned, as that destroys b.
            fast->line = b->line;
            fast->col = b->col;
            e = std::move(fast);
        }
    }

    void ResolveParts(TScExprPtr& e, bool target)
    {
        TScExpr* raw = e.get();
        if (auto* n = dynamic_cast<TScName*>(raw)) {
            ResolveName(e, *n, target);
        } else if (auto* c = dynamic_cast<TScCall*>(raw)) {
            BindCall(*c);
        } else if (auto* m = dynamic_cast<TScMember*>(raw)) {
            // The object's type decides what the member is: a field when it is a known record,
            // otherwise a member of an object or class.
            Resolve(m->object, false);
            if (const TScTypeInfo* rt = StaticType(*m->object); rt != nullptr && rt->code == TScType::Record) {
                const int32_t index = rt->FieldIndex(m->name);
                if (index < 0 || m->hasParens || !m->indexes.empty() || !m->args.empty())
                    Fail(*m, u"Undeclared identifier: '" + m->name + u"'");
                auto f = std::make_unique<TScField>();
                f->line = m->line;
                f->col = m->col;
                f->base = std::move(m->object);
                f->index = index;
                f->type = rt->fields[static_cast<size_t>(index)].type;
                // Destroys the TScMember, so m must not be touched after this and the method
                // returns at once.
                e = std::move(f);
                return;
            }
            for (auto& a : m->args)
                Resolve(a, false);
            for (auto& a : m->indexes)
                Resolve(a, false);
            if (auto* on = dynamic_cast<TScName*>(m->object.get());
                on != nullptr && on->kind == TScName::TKind::Class) {
                // A class name before the dot allows class methods only. For other objects the
                // member name is not checked here.
                const TatMethod* cm = on->cls->FindMethod(m->name);
                if (cm == nullptr || !cm->isClassMethod)
                    Fail(*m, u"Undeclared identifier: '" + m->name + u"'");
                CheckArgs(*m, m->args.size(), static_cast<size_t>(cm->argCount),
                          static_cast<size_t>(cm->argCount - cm->defArgCount));
                m->classMethod = cm;
            }
        } else if (auto* ix = dynamic_cast<TScIndex*>(raw)) {
            // The base inherits `target`, so in a function F the statement F[0] := 1 writes into
            // the result rather than calling F. The indexes are read, hence false.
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

    // Tries meanings in a fixed order: function result, `with` fields, script variables, routines
    // and library functions, library properties and constants, classes. The first hit hides the
    // later ones.
    void ResolveName(TScExprPtr& e, TScName& n, bool target)
    {
        const std::u16string key = ScLowerText(n.name);
        // In a function F without parameters, F := F + 1 writes the result slot on the left and
        // calls F on the right. Only the innermost function's result is reached this way.
        if (current != nullptr && current->isFunction &&
            ((key == u"result" && !current->resultByName) || (target && ScSameText(n.name, current->name)))) {
            n.kind = TScName::TKind::Local;
            n.index = current->resultSlot;
            n.type = current->resultType;
            return;
        }
        // Innermost record first; its fields hide even the routine's own locals.
        for (size_t k = withs.size(); k-- > 0;) {
            const int32_t index = withs[k].type->FieldIndex(n.name);
            if (index < 0)
                continue;
            auto subject = std::make_unique<TScWithSubject>();
            subject->line = n.line;
            subject->col = n.col;
            subject->subject = withs[k].subject;
            auto f = std::make_unique<TScField>();
            f->line = n.line;
            f->col = n.col;
            f->base = std::move(subject);
            f->index = index;
            f->type = withs[k].type->fields[static_cast<size_t>(index)].type;
            // Destroys n, so its position and name had to be copied beforehand.
            e = std::move(f);
            return;
        }
        if (const std::optional<TSym> s = FindVar(key)) {
            n.kind = s->kind;
            n.index = s->index;
            n.type = s->type;
            n.readOnly = s->readOnly;
            n.hops = s->hops;
            return;
        }
        int32_t hops = 0;
        const bool isRoutine = FindRoutine(key, hops) != nullptr;
        const auto lib = libs.members.find(key);
        // A bare routine name is a call without arguments. BindCall looks it up again, stores the
        // hops and rejects it when arguments are required.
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
            // An entry has one of its three pointers set, and methods were dealt with above, so
            // what is no property is a constant.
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

    // A computed whole number or real goes straight into a variable declared as one. Plain names
    // keep the general path, which keeps the kind of the value they hold.
    static void SetDirect(TScAssign& a)
    {
        const auto* n = dynamic_cast<const TScName*>(a.target.get());
        // A by-reference or outer variable is not in the current routine's own value slots or the
        // globals, so it stays on the general path too.
        if (n == nullptr || n->type == nullptr || n->readOnly || dynamic_cast<const TScName*>(a.value.get()) ||
            (n->kind != TScName::TKind::Local && n->kind != TScName::TKind::Global))
            return;
        // For a Real r and an Integer i, r := i + 1 goes direct because a Real target accepts an
        // Int. Assigning a Real to an Integer target matches no branch and stays general.
        const TScStatic v = a.value->stat;
        using TDirect = TScAssign::TDirect;
        if (n->type->code == TScType::Integer && v == TScStatic::Int)
            a.direct = TDirect::Whole;
        else if (n->type->code == TScType::Int64 && v == TScStatic::Int)
            a.direct = TDirect::Int64;
        else if (n->type->code == TScType::Real && Numeric(v))
            a.direct = TDirect::Real;
        a.directGlobal = n->kind == TScName::TKind::Global;
        a.directIndex = n->index;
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
            // Asked after resolving, because the target may have become a field, a call or a
            // constant by then.
            if (!a->target->IsAssignable())
                Fail(*a->target, u"Left side cannot be assigned to");
            SetDirect(*a);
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
            // A record field is no TScName and fails here, as do by-reference parameters and
            // variables of an enclosing routine.
            if (v == nullptr || !v->IsVariable() || v->kind == TScName::TKind::LocalRef ||
                v->kind == TScName::TKind::Outer || v->kind == TScName::TKind::OuterRef)
                Fail(*f->var, u"For loop control variable must be a simple local or global variable");
            Resolve(f->from, false);
            Resolve(f->to, false);
            if (f->step)
                Resolve(f->step, false);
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
        } else if (auto* ws = dynamic_cast<TScWith*>(&s)) {
            const size_t outer = withs.size();
            for (auto& subject : ws->subjects) {
                // Subjects are resolved in turn with the earlier ones already in force, so in
                // `with a, b` the name b may be a field of a.
                Resolve(subject, false);
                const TScTypeInfo* rt = StaticType(*subject);
                // The record type must be known now, since ResolveName finds fields by their index
                // in it.
                if (rt == nullptr || rt->code != TScType::Record)
                    Fail(*subject, u"Record variable expected");
                withs.push_back({subject.get(), rt});
            }
            if (ws->body)
                ResolveStmt(*ws->body);
            // Drops just this statement's records: with one outer record and two subjects the list
            // goes from 3 back to 1.
            withs.resize(outer);
        } else if (auto* rs = dynamic_cast<TScRaise*>(&s)) {
            // A raise without a value has nothing to resolve.
            if (rs->value)
                Resolve(rs->value, false);
        }
    }
};

}  // namespace

// Call it once per program: slots, initialisers and localSlots are added to what is there, so a
// second run would number them again.
void ScResolve(TScProgram& program, const TScLibScope& scope)
{
    TResolver(program, scope).Run();
}

// The node in expr may be replaced. The resolved tree points into the program and the libraries,
// so both must outlive it.
void ScResolveWatch(const TScProgram& program, const TScLibScope& scope, const TScRoutine* routine,
                    TScExprPtr& expr)
{
    // The walk reads the program only: names, slots and routines.
    TResolver(const_cast<TScProgram&>(program), scope).RunWatch(routine, expr);
}
