// The interpreter's fast paths: operations whose operand kinds the resolver proved at compile
// time, evaluated on raw whole numbers and reals; the fallbacks every expression has; and the
// general operators, which combine whole numbers and reals inline before they call ScBinary.
#include "platform/scripter/scexec.h"

#include "platform/scripter/scerror.h"

namespace {

// A comparison's outcome from the order of its operands (-1, 0, 1).
bool Compared(TScBinOp op, int c)
{
    switch (op) {
    case TScBinOp::Eq: return c == 0;
    case TScBinOp::Ne: return c != 0;
    case TScBinOp::Lt: return c < 0;
    case TScBinOp::Le: return c <= 0;
    case TScBinOp::Gt: return c > 0;
    default: return c >= 0;
    }
}

inline int64_t IntOf(const TScOperand& o, TScExec& x)
{
    switch (o.from) {
    case TScOperand::TFrom::Local: return x.frame.slots[o.index].RawInt();
    case TScOperand::TFrom::Global: return x.globals[static_cast<size_t>(o.index)].RawInt();
    case TScOperand::TFrom::Const: return o.wholeValue;
    default: return o.expr->EvalInt(x);
    }
}

inline double RealOf(const TScOperand& o, TScExec& x)
{
    const TScValue* v = nullptr;
    switch (o.from) {
    case TScOperand::TFrom::Local: v = &x.frame.slots[o.index]; break;
    case TScOperand::TFrom::Global: v = &x.globals[static_cast<size_t>(o.index)]; break;
    case TScOperand::TFrom::Const: return o.realValue;
    default: return o.expr->EvalReal(x);
    }
    return o.whole ? static_cast<double>(v->RawInt()) : v->RawReal();
}

}  // namespace

void TScOperand::Bind(const TScExpr& e)
{
    expr = &e;
    whole = e.stat == TScStatic::Int;
    if (const auto* lit = dynamic_cast<const TScLiteral*>(&e)) {
        from = TFrom::Const;
        wholeValue = whole ? lit->value.RawInt() : 0;
        realValue = whole ? static_cast<double>(lit->value.RawInt()) : lit->value.RawReal();
        return;
    }
    const auto* n = dynamic_cast<const TScName*>(&e);
    if (n == nullptr || n->readOnly || n->type == nullptr)
        return;
    if (n->kind == TScName::TKind::Local)
        from = TFrom::Local;
    else if (n->kind == TScName::TKind::Global)
        from = TFrom::Global;
    else
        return;
    index = n->index;
}

int64_t TScExpr::EvalInt(TScExec& x) const
{
    return Eval(x).ToInt64();
}

double TScExpr::EvalReal(TScExec& x) const
{
    return Eval(x).ToReal();
}

int64_t TScName::EvalInt(TScExec& x) const
{
    if (kind == TKind::Local)
        return x.frame.slots[index].RawInt();
    if (kind == TKind::Global)
        return x.globals[static_cast<size_t>(index)].RawInt();
    return TScExpr::EvalInt(x);
}

double TScName::EvalReal(TScExec& x) const
{
    const TScValue* v = nullptr;
    if (kind == TKind::Local)
        v = &x.frame.slots[index];
    else if (kind == TKind::Global)
        v = &x.globals[static_cast<size_t>(index)];
    else
        return TScExpr::EvalReal(x);
    if (v->Kind() == TScKind::Real)
        return v->RawReal();
    if (v->IsOrdinal())
        return static_cast<double>(v->RawInt());
    return v->ToReal();
}

double TScCall::EvalReal(TScExec& x) const
{
    if (method == nullptr || method->realFunction == nullptr || args.size() != 1)
        return TScExpr::EvalReal(x);
    const double a = args[0]->EvalReal(x);
    try {
        return method->realFunction(a);
    } catch (TScError& e) {
        ScLocate(e, *this);
        throw;
    }
}

int64_t TScUnary::EvalInt(TScExec& x) const
{
    const int64_t v = operand->EvalInt(x);
    if (op != TOp::Neg)
        return v;
    if (v == INT64_MIN)
        ScFailAt(*this, u"Integer overflow");
    return -v;
}

double TScUnary::EvalReal(TScExec& x) const
{
    if (stat == TScStatic::Int)
        return static_cast<double>(EvalInt(x));
    const double v = operand->EvalReal(x);
    return op == TOp::Neg ? -v : v;
}

int64_t TScIntOp::EvalInt(TScExec& x) const
{
    const int64_t l = IntOf(a, x);
    const int64_t m = IntOf(b, x);
    int64_t r = 0;
    switch (op) {
    case TScBinOp::Add:
        if (__builtin_add_overflow(l, m, &r))
            ScFailAt(*this, u"Integer overflow");
        return r;
    case TScBinOp::Sub:
        if (__builtin_sub_overflow(l, m, &r))
            ScFailAt(*this, u"Integer overflow");
        return r;
    case TScBinOp::Mul:
        if (__builtin_mul_overflow(l, m, &r))
            ScFailAt(*this, u"Integer overflow");
        return r;
    case TScBinOp::IntDiv:
    case TScBinOp::Mod:
        if (m == 0)
            ScFailAt(*this, u"Division by zero");
        if (m == -1) {
            if (op == TScBinOp::Mod)
                return 0;
            if (l == INT64_MIN)
                ScFailAt(*this, u"Integer overflow");
            return -l;
        }
        return op == TScBinOp::IntDiv ? l / m : l % m;
    case TScBinOp::Shl:
        return m < 0 || m > 63 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(l) << m);
    case TScBinOp::Shr:
        return m < 0 || m > 63 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(l) >> m);
    default: break;
    }
    ScFailAt(*this, u"Invalid variant operation");
}

double TScRealOp::EvalReal(TScExec& x) const
{
    const double l = RealOf(a, x);
    const double m = RealOf(b, x);
    switch (op) {
    case TScBinOp::Add: return l + m;
    case TScBinOp::Sub: return l - m;
    case TScBinOp::Mul: return l * m;
    case TScBinOp::Divide:
        if (m == 0.0)
            ScFailAt(*this, u"Division by zero");
        return l / m;
    default: break;
    }
    ScFailAt(*this, u"Invalid variant operation");
}

bool TScNumCompare::EvalBool(TScExec& x) const
{
    if (whole) {
        const int64_t l = IntOf(a, x);
        const int64_t m = IntOf(b, x);
        return Compared(op, l < m ? -1 : l > m ? 1 : 0);
    }
    const double l = RealOf(a, x);
    const double m = RealOf(b, x);
    return Compared(op, l < m ? -1 : l > m ? 1 : 0);
}

namespace {

bool IsWhole(TScKind k)
{
    return k == TScKind::Integer || k == TScKind::Int64;
}

bool IsComparison(TScBinOp op)
{
    return op >= TScBinOp::Eq;
}

// Whole numbers and reals, combined as ScBinary does; false where ScBinary must decide (other
// kinds, overflow, division by zero and the operators that round reals).
bool FastBinary(TScBinOp op, const TScValue& a, const TScValue& b, TScValue& out)
{
    const TScKind ka = a.Kind(), kb = b.Kind();
    if (IsWhole(ka) && IsWhole(kb)) {
        const int64_t x = a.RawInt(), y = b.RawInt();
        int64_t r = 0;
        switch (op) {
        case TScBinOp::Add:
            if (__builtin_add_overflow(x, y, &r))
                return false;
            break;
        case TScBinOp::Sub:
            if (__builtin_sub_overflow(x, y, &r))
                return false;
            break;
        case TScBinOp::Mul:
            if (__builtin_mul_overflow(x, y, &r))
                return false;
            break;
        case TScBinOp::IntDiv:
        case TScBinOp::Mod:
            if (y == 0 || y == -1)
                return false;
            r = op == TScBinOp::IntDiv ? x / y : x % y;
            break;
        default:
            if (!IsComparison(op))
                return false;
            out = TScValue::Bool(Compared(op, x < y ? -1 : x > y ? 1 : 0));
            return true;
        }
        out = ka == TScKind::Int64 || kb == TScKind::Int64 ? TScValue::Int64Kind(r) : TScValue::Int64(r);
        return true;
    }
    const bool ra = ka == TScKind::Real, rb = kb == TScKind::Real;
    if (!((ra || IsWhole(ka)) && (rb || IsWhole(kb))))
        return false;
    const double x = ra ? a.RawReal() : static_cast<double>(a.RawInt());
    const double y = rb ? b.RawReal() : static_cast<double>(b.RawInt());
    switch (op) {
    case TScBinOp::Add: out = TScValue::Real(x + y); return true;
    case TScBinOp::Sub: out = TScValue::Real(x - y); return true;
    case TScBinOp::Mul: out = TScValue::Real(x * y); return true;
    case TScBinOp::Divide:
        if (y == 0.0)
            return false;
        out = TScValue::Real(x / y);
        return true;
    default:
        if (!IsComparison(op))
            return false;
        out = TScValue::Bool(Compared(op, x < y ? -1 : x > y ? 1 : 0));
        return true;
    }
}

}  // namespace

TScValue TScBinary::Eval(TScExec& x) const
{
    // The left operand is read in place only when the right one cannot change it.
    TScValue ta, tb;
    const TScValue* a = nullptr;
    if (right->HasNoEffects()) {
        a = &left->EvalRef(x, ta);
    } else {
        ta = left->Eval(x);
        a = &ta;
    }
    const TScValue& b = right->EvalRef(x, tb);
    TScValue r;
    if (FastBinary(op, *a, b, r))
        return r;
    // Chains of text additions grow the left operand in place.
    if (op == TScBinOp::Add && a->IsText() && b.IsText() &&
        a->RawText().size() + b.RawText().size() <= ScMaxTextUnits()) {
        if (a == &ta) {
            ta.MutableText() += b.RawText();
            return ta;
        }
        std::u16string t;
        t.reserve(a->RawText().size() + b.RawText().size());
        t += a->RawText();
        t += b.RawText();
        return TScValue::Text(std::move(t));
    }
    try {
        return ScBinary(op, *a, b);
    } catch (TScError& e) {
        ScLocate(e, *this);
        throw;
    }
}

bool TScBinary::EvalBool(TScExec& x) const
{
    if (!IsComparison(op))
        return Eval(x).ToBool();
    TScValue ta, tb;
    const TScValue* a = nullptr;
    if (right->HasNoEffects()) {
        a = &left->EvalRef(x, ta);
    } else {
        ta = left->Eval(x);
        a = &ta;
    }
    const TScValue& b = right->EvalRef(x, tb);
    const TScKind ka = a->Kind(), kb = b.Kind();
    if (IsWhole(ka) && IsWhole(kb)) {
        const int64_t p = a->RawInt(), q = b.RawInt();
        return Compared(op, p < q ? -1 : p > q ? 1 : 0);
    }
    if ((ka == TScKind::Real || IsWhole(ka)) && (kb == TScKind::Real || IsWhole(kb))) {
        const double p = ka == TScKind::Real ? a->RawReal() : static_cast<double>(a->RawInt());
        const double q = kb == TScKind::Real ? b.RawReal() : static_cast<double>(b.RawInt());
        return Compared(op, p < q ? -1 : p > q ? 1 : 0);
    }
    try {
        return Compared(op, ScCompare(*a, b));
    } catch (TScError& e) {
        ScLocate(e, *this);
        throw;
    }
}

bool TScLogical::EvalBool(TScExec& x) const
{
    TScValue ta;
    const TScValue& a = left->EvalRef(x, ta);
    try {
        if (a.Kind() == TScKind::Boolean || a.IsEmpty() || a.IsText()) {
            const bool l = a.ToBool();
            if (isAnd != l)
                return l;
            return right->EvalBool(x);
        }
        const TScValue copy = a;
        return ScBinary(isAnd ? TScBinOp::And : TScBinOp::Or, copy, right->Eval(x)).ToBool();
    } catch (TScError& e) {
        ScLocate(e, *this);
        throw;
    }
}

bool TScUnary::EvalBool(TScExec& x) const
{
    if (op != TOp::Not)
        return Eval(x).ToBool();
    TScValue t;
    const TScValue& v = operand->EvalRef(x, t);
    if (v.Kind() == TScKind::Boolean)
        return v.RawInt() == 0;
    try {
        return ScNot(v).ToBool();
    } catch (TScError& e) {
        ScLocate(e, *this);
        throw;
    }
}
