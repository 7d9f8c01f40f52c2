// Statements specialised after resolving: a computed number stored into a local variable declared
// as one, and `S := S + a + b ...` on a local text, which appends to S in place instead of
// building a new text and copying S into it.
#include "platform/scripter/scexec.h"

#include "platform/scripter/sclimits.h"

namespace {

// Rewrites a resolved program in place, swapping assignments and conditions for statement nodes
// that do less work when run. ScSpecialize goes through the routines, nested ones included, and
// the main block; inner statements are handled before the statement around them. An assignment is
// tried as a fused whole-number store, then as a typed store into a local, then as a text append.
// The append is allowed only when its operands provably leave the target alone. A new node takes
// the operands over by move, and putting it into the owning pointer destroys the old one.
bool LeavesLocalAlone(const TScExpr& e, int32_t slot);

// For an operator node of one of the kinds T (each with `left` and `right`): true, with `leaves`
// telling whether both operands leave the local alone.
template <class... T>
bool BothSidesLeave(const TScExpr& e, int32_t slot, bool& leaves)
{
    // Yields false when the node is not of the tried kind, and then leaves the flag untouched. The
    // fold below stops at the first kind that fits, so the flag means something only when the
    // result is true.
    const auto one = [&](const auto* node) {
        if (node == nullptr)
            return false;
        leaves = LeavesLocalAlone(*node->left, slot) && LeavesLocalAlone(*node->right, slot);
        return true;
    };
    return (one(dynamic_cast<const T*>(&e)) || ...);
}

// True when evaluating `e` can neither read nor change the local variable in slot `slot`: no
// script routine runs (a nested one could reach the variable) and no argument goes by reference.
bool LeavesLocalAlone(const TScExpr& e, int32_t slot)
{
    if (dynamic_cast<const TScLiteral*>(&e) != nullptr)
        return true;
    // Only the very local in question is refused; another local or another kind of name may be
    // read freely.
    if (const auto* n = dynamic_cast<const TScName*>(&e))
        return !(n->kind == TScName::TKind::Local && n->index == slot);
    if (const auto* c = dynamic_cast<const TScCall*>(&e)) {
        // A call passes only when it is bound to a library method without by-reference arguments.
        // A script routine or an unbound call is refused.
        if (c->routine != nullptr || c->method == nullptr || !c->method->varArgs.empty())
            return false;
        for (const auto& a : c->args)
            if (!LeavesLocalAlone(*a, slot))
                return false;
        return true;
    }
    bool both = false;
    if (BothSidesLeave<TScIntOp, TScRealOp, TScNumCompare, TScBinary, TScLogical>(e, slot, both))
        return both;
    if (const auto* ch = dynamic_cast<const TScAddChain*>(&e)) {
        for (const auto& part : ch->parts)
            if (!LeavesLocalAlone(*part, slot))
                return false;
        return true;
    }
    if (const auto* u = dynamic_cast<const TScUnary*>(&e))
        return LeavesLocalAlone(*u->operand, slot);
    if (const auto* x = dynamic_cast<const TScIndex*>(&e)) {
        for (const auto& a : x->indexes)
            if (!LeavesLocalAlone(*a, slot))
                return false;
        return LeavesLocalAlone(*x->base, slot);
    }
    if (const auto* f = dynamic_cast<const TScField*>(&e))
        return LeavesLocalAlone(*f->base, slot);
    // A kind of node not listed above counts as touching the local. That costs only the faster
    // form, so a new expression kind stays correct until it is added here.
    return false;
}

// The kind is fixed when the node is built, so running it needs no test of the target's type.
// Whole and Int64 share the integer evaluation and differ only in the flag passed to the store.
template <TScAssign::TDirect D>
struct TScStoreLocal final : TScAssign {
    TScFlow Exec(TScExec& x) const override
    {
        TScValue& slot = x.frame.slots[directIndex];
        if constexpr (D == TDirect::Real)
            slot.StoreReal(value->EvalReal(x));
        else
            slot.StoreWhole(value->EvalInt(x), D == TDirect::Int64);
        return TScFlow::Normal;
    }
};

// S := S + a + b ...: each part is appended to S where it is a text and the bound allows; on
// another kind the rest is combined as the operators do and stored. S is whole again if a part
// fails, as if the assignment had not begun.
struct TScAppendText final : TScAssign {
    int32_t slot = 0;
    struct TPart {
        // Not owned. It points into the tree held by `value` of this same statement, so that tree
        // must live on although Exec walks the parts instead.
        const TScExpr* expr = nullptr;
        const TScNode* site = nullptr;  // the operator that adds the part
    };
    // The operands after the leading S, in source order.
    std::vector<TPart> parts;

    TScFlow Exec(TScExec& x) const override
    {
        TScValue& s = x.frame.slots[slot];
        // The slot may hold another kind of value at run time, and then the general assignment
        // takes over before anything is evaluated.
        if (!s.IsText())
            return TScAssign::Exec(x);
        TScText& text = s.MutableText();
        // The length to cut back to, which is all that is needed to undo the appends.
        const size_t base = text.size();
        size_t k = 0;
        // Declared outside the loop because v may point at it, and *v is still needed after a
        // break.
        TScValue temp;
        const TScValue* v = nullptr;
        try {
            for (; k < parts.size(); ++k) {
                // S already holds the earlier parts at this moment. That goes unnoticed only
                // because AppendForm refused operands that could read S.
                v = &parts[k].expr->EvalRef(x, temp);
                // Tested before appending, so S never passes the bound. The part that stops the
                // loop has been evaluated but not added.
                if (!v->IsText() || text.size() + v->RawText().size() > ScMaxTextUnits())
                    break;
                text += v->RawText();
            }
        } catch (...) {
            text.resize(base);
            throw;
        }
        if (k == parts.size())
            return TScFlow::Normal;
        // For S = "ab" and S + "cd" + 5, the loop stops at 5 with "abcd" in S. That text is copied
        // to sum and S is cut back to "ab" before the combining, which may throw.
        TScValue sum = TScValue::Text(text);
        text.resize(base);
        // Uses the value already at hand; evaluating the part again would repeat its side effects.
        sum = ScCombineAt(*parts[k].site, TScBinOp::Add, sum, *v);
        for (++k; k < parts.size(); ++k) {
            TScValue t;
            sum = ScCombineAt(*parts[k].site, TScBinOp::Add, sum, parts[k].expr->EvalRef(x, t));
        }
        // S gets its new value only here, after all parts have been combined.
        target->Assign(x, std::move(sum));
        return TScFlow::Normal;
    }
};

// Empties the given statement by moving its target and value out, so call it only when the
// replacement is certain. The nodes themselves stay at their addresses, and pointers into them
// remain valid.
template <class T>
std::unique_ptr<T> Rebuilt(TScAssign& a)
{
    auto r = std::make_unique<T>();
    r->line = a.line;
    r->col = a.col;
    r->direct = a.direct;
    r->directGlobal = a.directGlobal;
    r->directIndex = a.directIndex;
    r->target = std::move(a.target);
    r->value = std::move(a.value);
    return r;
}

std::unique_ptr<TScAssign> AppendForm(TScAssign& a)
{
    // The target must be a writable local declared as a text.
    const auto* n = dynamic_cast<const TScName*>(a.target.get());
    if (n == nullptr || n->kind != TScName::TKind::Local || n->readOnly || n->type == nullptr ||
        n->type->code != TScType::Text)
        return nullptr;
    std::vector<TScAppendText::TPart> parts;
    const TScExpr* first = nullptr;
    if (const auto* ch = dynamic_cast<const TScAddChain*>(a.value.get())) {
        first = ch->parts[0].get();
        // Part 0 is the leading operand, and sites[k] is the operator that adds part k, so errors
        // point at the right plus sign.
        for (size_t k = 1; k < ch->parts.size(); ++k)
            parts.push_back({ch->parts[k].get(), &ch->sites[k]});
    } else if (const auto* b = dynamic_cast<const TScBinary*>(a.value.get()); b != nullptr && b->op == TScBinOp::Add) {
        first = b->left.get();
        parts.push_back({b->right.get(), b});
    }
    // The leading operand must be the target itself. For any other shape of value `first` is still
    // null, the cast gives null and the statement stays as it is.
    const auto* name = dynamic_cast<const TScName*>(first);
    if (parts.empty() || name == nullptr || name->kind != TScName::TKind::Local || name->index != n->index)
        return nullptr;
    // S := S + 'x' + S is refused here: the last S would be read with the 'x' already appended.
    for (const auto& part : parts)
        if (!LeavesLocalAlone(*part.expr, n->index))
            return nullptr;
    auto r = Rebuilt<TScAppendText>(a);
    r->slot = n->index;
    r->parts = std::move(parts);
    return r;
}

void SpecializeList(std::vector<TScStmtPtr>& list);

void Specialize(TScStmtPtr& s)
{
    // Optional parts, such as a missing else, arrive as null.
    if (!s)
        return;
    // Inner statements go first, while this node still owns them; a fused `if` then takes over
    // branches that are already specialised.
    ScVisitInnerStatements(*s, Specialize);
    TScStmt* raw = s.get();
    if (auto* a = dynamic_cast<TScAssign*>(raw)) {
        using TDirect = TScAssign::TDirect;
        const auto* op = dynamic_cast<const TScIntOp*>(a->value.get());
        std::unique_ptr<TScAssign> fused;
        // An empty result from ScNewStoreWhole is no error: the typed store below is used instead.
        if (op != nullptr && !a->directGlobal && (a->direct == TDirect::Whole || a->direct == TDirect::Int64))
            fused = ScNewStoreWhole(*op);
        if (fused) {
            fused->line = a->line;
            fused->col = a->col;
            fused->direct = a->direct;
            fused->directIndex = a->directIndex;
            // `op` lies inside the value, so the value moves along to keep that node alive.
            fused->target = std::move(a->target);
            fused->value = std::move(a->value);
            // Destroys the old assignment, so `a` and `raw` must not be used from here on.
            s = std::move(fused);
        } else if (a->direct != TDirect::None && !a->directGlobal) {
            if (a->direct == TDirect::Whole)
                s = Rebuilt<TScStoreLocal<TDirect::Whole>>(*a);
            else if (a->direct == TDirect::Int64)
                s = Rebuilt<TScStoreLocal<TDirect::Int64>>(*a);
            else
                s = Rebuilt<TScStoreLocal<TDirect::Real>>(*a);
        } else if (auto append = AppendForm(*a)) {
            s = std::move(append);
        }
    } else if (auto* i = dynamic_cast<TScIf*>(raw)) {
        const auto* cmp = dynamic_cast<const TScNumCompare*>(i->cond.get());
        // Without a fused form for this comparison the statement is left unchanged.
        if (auto fused = cmp != nullptr ? ScNewIfCompare(*cmp) : nullptr) {
            fused->line = i->line;
            fused->col = i->col;
            fused->cond = std::move(i->cond);
            fused->thenPart = std::move(i->thenPart);
            fused->elsePart = std::move(i->elsePart);
            s = std::move(fused);
        }
    }
}

void SpecializeList(std::vector<TScStmtPtr>& list)
{
    for (auto& s : list)
        Specialize(s);
}

void SpecializeRoutine(TScRoutine& r)
{
    for (auto& n : r.nested)
        SpecializeRoutine(*n);
    if (r.body)
        SpecializeList(r.body->body);
}

}  // namespace

// Visits only the direct children, so going deeper is up to the visitor. It receives the owning
// pointer itself and may replace the statement, or find null for an absent part. The lists are
// being iterated, so a visitor must not add or remove entries.
void ScVisitInnerStatements(TScStmt& s, void (*visit)(TScStmtPtr&))
{
    const auto each = [&](std::vector<TScStmtPtr>& list) {
        for (auto& inner : list)
            visit(inner);
    };
    if (auto* c = dynamic_cast<TScCompound*>(&s)) {
        each(c->body);
    } else if (auto* i = dynamic_cast<TScIf*>(&s)) {
        visit(i->thenPart);
        visit(i->elsePart);
    } else if (auto* k = dynamic_cast<TScCase*>(&s)) {
        for (auto& b : k->branches)
            visit(b.body);
        visit(k->elsePart);
    } else if (auto* w = dynamic_cast<TScWhile*>(&s)) {
        visit(w->body);
    } else if (auto* r = dynamic_cast<TScRepeat*>(&s)) {
        each(r->body);
    } else if (auto* f = dynamic_cast<TScFor*>(&s)) {
        visit(f->body);
    } else if (auto* ws = dynamic_cast<TScWith*>(&s)) {
        visit(ws->body);
    } else if (auto* t = dynamic_cast<TScTryExcept*>(&s)) {
        each(t->body);
        each(t->handler);
        for (auto& on : t->ons)
            visit(on.body);
        visit(t->onElse);
    } else if (auto* tf = dynamic_cast<TScTryFinally*>(&s)) {
        each(tf->body);
        each(tf->finalPart);
    }
}

void ScSpecialize(TScProgram& program)
{
    for (auto& r : program.routines)
        SpecializeRoutine(*r);
    if (program.main)
        SpecializeList(program.main->body);
}
