// The interpreter's fast paths: operations whose operand kinds the resolver proved at compile
// time, evaluated on raw whole numbers and reals, and the fallbacks every expression has.
#include "platform/scripter/scexec.h"

#include "platform/scripter/scerror.h"

namespace {

[[noreturn]] void FailAt(const TScNode& n, std::u16string msg)
{
    throw TScError(std::move(msg), n.line, n.col);
}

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

}  // namespace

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
    TScValue temp;
    return EvalRef(x, temp).ToInt64();
}

double TScName::EvalReal(TScExec& x) const
{
    const TScValue* v = nullptr;
    TScValue temp;
    if (kind == TKind::Local)
        v = &x.frame.slots[index];
    else if (kind == TKind::Global)
        v = &x.globals[static_cast<size_t>(index)];
    else
        v = &EvalRef(x, temp);
    if (v->Kind() == TScKind::Real)
        return v->RawReal();
    if (v->IsOrdinal())
        return static_cast<double>(v->RawInt());
    return v->ToReal();
}

int64_t TScUnary::EvalInt(TScExec& x) const
{
    const int64_t v = operand->EvalInt(x);
    if (op != TOp::Neg)
        return v;
    if (v == INT64_MIN)
        FailAt(*this, u"Integer overflow");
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
    const int64_t a = left->EvalInt(x);
    const int64_t b = right->EvalInt(x);
    int64_t r = 0;
    switch (op) {
    case TScBinOp::Add:
        if (__builtin_add_overflow(a, b, &r))
            FailAt(*this, u"Integer overflow");
        return r;
    case TScBinOp::Sub:
        if (__builtin_sub_overflow(a, b, &r))
            FailAt(*this, u"Integer overflow");
        return r;
    case TScBinOp::Mul:
        if (__builtin_mul_overflow(a, b, &r))
            FailAt(*this, u"Integer overflow");
        return r;
    case TScBinOp::IntDiv:
    case TScBinOp::Mod:
        if (b == 0)
            FailAt(*this, u"Division by zero");
        if (b == -1) {
            if (op == TScBinOp::Mod)
                return 0;
            if (a == INT64_MIN)
                FailAt(*this, u"Integer overflow");
            return -a;
        }
        return op == TScBinOp::IntDiv ? a / b : a % b;
    case TScBinOp::Shl:
        return b < 0 || b > 63 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(a) << b);
    case TScBinOp::Shr:
        return b < 0 || b > 63 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(a) >> b);
    default: break;
    }
    FailAt(*this, u"Invalid variant operation");
}

double TScRealOp::EvalReal(TScExec& x) const
{
    const double a = left->EvalReal(x);
    const double b = right->EvalReal(x);
    switch (op) {
    case TScBinOp::Add: return a + b;
    case TScBinOp::Sub: return a - b;
    case TScBinOp::Mul: return a * b;
    case TScBinOp::Divide:
        if (b == 0.0)
            FailAt(*this, u"Division by zero");
        return a / b;
    default: break;
    }
    FailAt(*this, u"Invalid variant operation");
}

bool TScNumCompare::EvalBool(TScExec& x) const
{
    if (whole) {
        const int64_t a = left->EvalInt(x);
        const int64_t b = right->EvalInt(x);
        return Compared(op, a < b ? -1 : a > b ? 1 : 0);
    }
    const double a = left->EvalReal(x);
    const double b = right->EvalReal(x);
    return Compared(op, a < b ? -1 : a > b ? 1 : 0);
}
