// The interpreter's fast paths: operations whose operand kinds the resolver proved at compile
// time, evaluated on raw whole numbers and reals; the fallbacks every expression has; and the
// general operators, which combine whole numbers and reals inline before they call ScBinary.
#include "platform/scripter/scexec.h"

#include "platform/scripter/scerror.h"

#include <memory>
#include <type_traits>

namespace {

// A comparison's outcome from the order of its operands (-1, 0, 1).
bool Compared(TScBinOp op, int c)
{
    // The default branch answers as >=, so an operator that is no comparison would silently be
    // read as Ge. FastBinary and TScBinary::EvalBool check IsComparison before they come here.
    switch (op) {
    case TScBinOp::Eq: return c == 0;
    case TScBinOp::Ne: return c != 0;
    case TScBinOp::Lt: return c < 0;
    case TScBinOp::Le: return c <= 0;
    case TScBinOp::Gt: return c > 0;
    default: return c >= 0;
    }
}

// Reads an operand from the place Bind recorded. The raw reads check no kind, so a local or global
// slot must already hold a whole number; an operand with no direct place is evaluated through its
// node.
inline int64_t IntOf(const TScOperand& o, TScExec& x)
{
    switch (o.from) {
    case TScOperand::TFrom::Local: return x.frame.slots[o.index].RawInt();
    case TScOperand::TFrom::Global: return x.globals[static_cast<size_t>(o.index)].RawInt();
    case TScOperand::TFrom::Const: return o.wholeValue;
    default: return o.expr->EvalInt(x);
    }
}

// The real counterpart of IntOf. A literal was converted once in Bind, while a slot is converted
// on each read because its value can change between evaluations.
inline double RealOf(const TScOperand& o, TScExec& x)
{
    const TScValue* v = nullptr;
    switch (o.from) {
    case TScOperand::TFrom::Local: v = &x.frame.slots[o.index]; break;
    case TScOperand::TFrom::Global: v = &x.globals[static_cast<size_t>(o.index)]; break;
    case TScOperand::TFrom::Const: return o.realValue;
    default: return o.expr->EvalReal(x);
    }
    // `whole` tells which raw payload the slot holds; reading a whole number with RawReal would
    // misinterpret it.
    return o.whole ? static_cast<double>(v->RawInt()) : v->RawReal();
}

}  // namespace

// Works out once, when the node is built, where the operand's value can be read without a virtual
// call. Where it returns early `from` is left untouched and the readers go through `expr`. The
// pointer is not owned, so the expression must outlive the operand and every copy of it.
void TScOperand::Bind(const TScExpr& e)
{
    expr = &e;
    whole = e.stat == TScStatic::Int;
    if (const auto* lit = dynamic_cast<const TScLiteral*>(&e)) {
        from = TFrom::Const;
        wholeValue = whole ? lit->value.RawInt() : 0;
        realValue = whole ? static_cast<double>(lit->value.RawInt()) : lit->value.RawReal();
        // The reciprocal is 2^64 / d rounded up: for d = 10 it is 1844674407370955161 + 1. A
        // divisor of 1 is left out because UINT64_MAX + 1 would wrap to 0, and WholeOf reads 0 as
        // "no reciprocal".
        if (whole && wholeValue >= 2 && wholeValue <= INT32_MAX)
            reciprocal = UINT64_MAX / static_cast<uint64_t>(wholeValue) + 1;
        return;
    }
    const auto* n = dynamic_cast<const TScName*>(&e);
    // Read-only names and names without a type keep their own evaluation, as do the kinds of name
    // that are neither local nor global.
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

// The fallback for nodes without a whole-number path of their own: the value is built in full and
// then converted, so callers may use EvalInt on any expression.
int64_t TScExpr::EvalInt(TScExec& x) const
{
    return Eval(x).ToInt64();
}

double TScExpr::EvalReal(TScExec& x) const
{
    return Eval(x).ToReal();
}

// Locals and globals are read raw with no check of the kind, so this may be called only where the
// variable is known to hold a whole number. Other names take the converting fallback.
int64_t TScName::EvalInt(TScExec& x) const
{
    if (kind == TKind::Local)
        return x.frame.slots[index].RawInt();
    if (kind == TKind::Global)
        return x.globals[static_cast<size_t>(index)].RawInt();
    return TScExpr::EvalInt(x);
}

// Unlike RealOf this looks at the kind the slot holds at run time, so a variable holding a whole
// number, another ordinal or something convertible also gives a correct real.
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

// A library function of one argument that has a real-to-real form is called directly, with no
// argument list or result value built. Any other call takes the general path.
double TScCall::EvalReal(TScExec& x) const
{
    if (method == nullptr || method->realFunction == nullptr || args.size() != 1)
        return TScExpr::EvalReal(x);
    // The argument is evaluated outside the try, so an error raised in it is not given the
    // position of this call.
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
    // INT64_MIN has no positive counterpart in 64 bits, and negating it is undefined in C++.
    if (v == INT64_MIN)
        ScFailAt(*this, u"Integer overflow");
    return -v;
}

double TScUnary::EvalReal(TScExec& x) const
{
    // A whole-number operand is negated as such and converted afterwards. This keeps the overflow
    // check, and negating 0 gives 0.0 where negating a double would give -0.0.
    if (stat == TScStatic::Int)
        return static_cast<double>(EvalInt(x));
    const double v = operand->EvalReal(x);
    return op == TOp::Neg ? -v : v;
}

namespace {

using TFrom = TScOperand::TFrom;

// Where the specialised nodes below read an operand, known at compile time. Operands in a global
// go to the general node, as do the pairs of places no node is made for.
using TPlace = TFrom;

// IntOf with the place fixed at compile time, so no switch is left at run time. P must match the
// operand's `from`, which ForOperands ensures by choosing the node from that field.
template <TPlace P>
inline int64_t IntAt(const TScOperand& o, TScExec& x)
{
    if constexpr (P == TPlace::Local)
        return x.frame.slots[o.index].RawInt();
    else if constexpr (P == TPlace::Const)
        return o.wholeValue;
    else
        return o.expr->EvalInt(x);
}

template <TPlace P>
inline double RealAt(const TScOperand& o, TScExec& x)
{
    if constexpr (P == TPlace::Local) {
        // Only the place is a template argument; whether the slot holds a whole number is still
        // tested at run time, which keeps the number of node types down.
        const TScValue& v = x.frame.slots[o.index];
        return o.whole ? static_cast<double>(v.RawInt()) : v.RawReal();
    } else if constexpr (P == TPlace::Const) {
        return o.realValue;
    } else {
        return o.expr->EvalReal(x);
    }
}

// The one definition of whole-number arithmetic for the specialised nodes and for
// TScIntOp::EvalInt, so both fail on the same inputs with the same messages at `site`.
template <TScBinOp Op>
inline int64_t CombineWhole(int64_t l, int64_t m, const TScNode& site)
{
    int64_t r = 0;
    if constexpr (Op == TScBinOp::Add) {
        // The builtin returns true when the exact sum does not fit in 64 bits; the wrapped value
        // it leaves in r is then not used.
        if (__builtin_add_overflow(l, m, &r))
            ScFailAt(site, u"Integer overflow");
        return r;
    } else if constexpr (Op == TScBinOp::Sub) {
        if (__builtin_sub_overflow(l, m, &r))
            ScFailAt(site, u"Integer overflow");
        return r;
    } else if constexpr (Op == TScBinOp::Mul) {
        if (__builtin_mul_overflow(l, m, &r))
            ScFailAt(site, u"Integer overflow");
        return r;
    } else if constexpr (Op == TScBinOp::IntDiv || Op == TScBinOp::Mod) {
        if (m == 0)
            ScFailAt(site, u"Division by zero");
        // INT64_MIN / -1 does not fit and is undefined in C++, for the remainder too. Taking -1
        // out here also protects the 32-bit path below, where INT32_MIN / -1 has the same problem.
        if (m == -1) {
            if (Op == TScBinOp::Mod)
                return 0;
            if (l == INT64_MIN)
                ScFailAt(site, u"Integer overflow");
            return -l;
        }
        // Operands of 32 bits divide faster as such, with the same result.
        if (l == static_cast<int32_t>(l) && m == static_cast<int32_t>(m)) {
            const auto p = static_cast<int32_t>(l), q = static_cast<int32_t>(m);
            return Op == TScBinOp::IntDiv ? p / q : p % q;
        }
        // Both operators truncate toward zero and the remainder takes the sign of the left
        // operand: -7 and 2 give -3 and -1.
        return Op == TScBinOp::IntDiv ? l / m : l % m;
    } else if constexpr (Op == TScBinOp::Shl) {
        // A count outside 0 to 63 is undefined for a C++ shift, so it yields 0 here. The shift is
        // done unsigned so that bits may run into or past the sign.
        return m < 0 || m > 63 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(l) << m);
    } else if constexpr (Op == TScBinOp::Shr) {
        // The unsigned shift fills with zeros instead of copies of the sign: -1 shifted right by 1
        // gives INT64_MAX.
        return m < 0 || m > 63 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(l) >> m);
    } else {
        ScFailAt(site, u"Invalid variant operation");
    }
}

template <TScBinOp Op>
inline double CombineReal(double l, double m, const TScNode& site)
{
    if constexpr (Op == TScBinOp::Add)
        return l + m;
    else if constexpr (Op == TScBinOp::Sub)
        return l - m;
    else if constexpr (Op == TScBinOp::Mul)
        return l * m;
    else if constexpr (Op == TScBinOp::Divide) {
        // The test also catches -0.0, which compares equal to 0.0. Overflow of reals is not
        // checked here and follows floating-point rules.
        if (m == 0.0)
            ScFailAt(site, u"Division by zero");
        return l / m;
    } else {
        ScFailAt(site, u"Invalid variant operation");
    }
}

// The order of two numbers (-1, 0, 1) read by the comparison; a real NaN orders as equal.
template <TScBinOp Op, class T>
inline bool CompareNumbers(T l, T m)
{
    // With a NaN both tests are false and c is 0, so Eq and Le hold and Lt does not. Using the C++
    // operators directly would change these outcomes.
    const int c = l < m ? -1 : l > m ? 1 : 0;
    if constexpr (Op == TScBinOp::Eq)
        return c == 0;
    else if constexpr (Op == TScBinOp::Ne)
        return c != 0;
    else if constexpr (Op == TScBinOp::Lt)
        return c < 0;
    else if constexpr (Op == TScBinOp::Le)
        return c <= 0;
    else if constexpr (Op == TScBinOp::Gt)
        return c > 0;
    else
        return c >= 0;
}

// `__extension__` keeps pedantic builds from warning about the non-standard 128-bit type.
__extension__ typedef unsigned __int128 TUnsigned128;

// n div d and n mod d for a literal d from 2 to 2^31 - 1 and a 32-bit n, by multiplying with
// d's reciprocal (exact for every 32-bit n: Lemire, Kaser and Kurz, "Faster remainder by direct
// computation", 2019); truncated toward zero as the division is.
template <TScBinOp Op>
inline int64_t DivideByLiteral(int64_t n, const TScOperand& d)
{
    // The sign is taken off in unsigned arithmetic so that INT32_MIN becomes 2147483648 without
    // overflow.
    const uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    // The product with the reciprocal holds the quotient in its upper 64 bits and the fraction in
    // its lower ones. For -37 and 10 the upper half is 3, giving -3; the fraction, about 0.7,
    // times 10 has 7 in its upper half, giving -7. The quotient therefore widens before
    // multiplying, while the remainder must let the first product wrap to keep just the fraction.
    uint64_t r = 0;
    if constexpr (Op == TScBinOp::IntDiv)
        r = static_cast<uint64_t>((static_cast<TUnsigned128>(d.reciprocal) * magnitude) >> 64);
    else
        r = static_cast<uint64_t>((static_cast<TUnsigned128>(d.reciprocal * magnitude) * static_cast<uint64_t>(d.wholeValue)) >> 64);
    return n < 0 ? -static_cast<int64_t>(r) : static_cast<int64_t>(r);
}

template <TScBinOp Op, TPlace A, TPlace B>
inline int64_t WholeOf(const TScOperand& a, const TScOperand& b, TScExec& x, const TScNode& site)
{
    // The left value is copied out before the right operand is evaluated, so a call on the right
    // that changes the variable does not affect it.
    const int64_t l = IntAt<A>(a, x);
    if constexpr (B == TPlace::Const && (Op == TScBinOp::IntDiv || Op == TScBinOp::Mod)) {
        // Literals such as 0, 1, negatives and those above INT32_MAX have no reciprocal and go to
        // CombineWhole, which holds the zero and -1 checks. A left value beyond 32 bits goes there
        // too, since the multiplication is exact just for 32-bit ones.
        if (b.reciprocal != 0 && l == static_cast<int32_t>(l))
            return DivideByLiteral<Op>(l, b);
    }
    return CombineWhole<Op>(l, IntAt<B>(b, x), site);
}

template <TScBinOp Op, bool Whole, TPlace A, TPlace B>
inline bool CompareOf(const TScOperand& a, const TScOperand& b, TScExec& x)
{
    if constexpr (Whole)
        return CompareNumbers<Op>(IntAt<A>(a, x), IntAt<B>(b, x));
    else
        return CompareNumbers<Op>(RealAt<A>(a, x), RealAt<B>(b, x));
}

template <TScBinOp Op, TPlace A, TPlace B>
struct TIntOpAt final : TScIntOp {
    int64_t EvalInt(TScExec& x) const override { return WholeOf<Op, A, B>(a, b, x, *this); }
};

// A whole-number operation stored into a local declared as a whole number, in one node.
template <TScBinOp Op, TPlace A, TPlace B>
struct TStoreWholeAt final : TScAssign {
    // Copies of the operation's operands, so Exec computes the value without a virtual call to the
    // operation's node.
    TScOperand a, b;
    const TScNode* site = nullptr;  // the operation, where its errors are placed
    TScFlow Exec(TScExec& x) const override
    {
        // The store happens after the operation has succeeded, so an overflow or division by zero
        // leaves the local unchanged. `directIndex` and `direct` are not filled in by
        // ScNewStoreWhole and must be set before this runs.
        x.frame.slots[directIndex].StoreWhole(WholeOf<Op, A, B>(a, b, x, *site), direct == TDirect::Int64);
        return TScFlow::Normal;
    }
};

// An if whose condition compares two numbers, in one node.
template <TScBinOp Op, bool Whole, TPlace A, TPlace B>
struct TIfCompareAt final : TScIf {
    TScOperand a, b;
    bool negate = false;
    TScFlow Exec(TScExec& x) const override
    {
        // Comparing with `negate` flips the outcome when it is set. A missing branch counts as
        // normal completion, and a branch's own flow is passed on unchanged.
        if (CompareOf<Op, Whole, A, B>(a, b, x) != negate)
            return thenPart ? thenPart->Exec(x) : TScFlow::Normal;
        return elsePart ? elsePart->Exec(x) : TScFlow::Normal;
    }
};

template <TScBinOp Op, TPlace A, TPlace B>
struct TRealOpAt final : TScRealOp {
    double EvalReal(TScExec& x) const override { return CombineReal<Op>(RealAt<A>(a, x), RealAt<B>(b, x), *this); }
};

template <TScBinOp Op, bool Whole, TPlace A, TPlace B>
struct TCompareAt final : TScNumCompare {
    bool negate = false;
    bool EvalBool(TScExec& x) const override { return CompareOf<Op, Whole, A, B>(a, b, x) != negate; }
};

// An empty type that carries a list of operators, from which ForOperands deduces the ones to build
// nodes for.
template <TScBinOp... Ops>
struct TOps {};

using TWholeOps = TOps<TScBinOp::Add, TScBinOp::Sub, TScBinOp::Mul, TScBinOp::IntDiv, TScBinOp::Mod>;
using TRealOps = TOps<TScBinOp::Add, TScBinOp::Sub, TScBinOp::Mul, TScBinOp::Divide>;
using TCompareOps = TOps<TScBinOp::Eq, TScBinOp::Lt, TScBinOp::Le>;

// A comparison as one of TCompareOps, and whether its outcome is negated (a NaN orders as equal,
// so a > b is exactly not a <= b).
struct TCompareForm {
    TScBinOp op;
    bool negate;
};

// Reduces six comparisons to three, which halves the node types. For 5 >= 3 the form is Lt
// negated: 5 < 3 is false, so the outcome is true.
TCompareForm CompareForm(TScBinOp op)
{
    switch (op) {
    case TScBinOp::Ne: return {TScBinOp::Eq, true};
    case TScBinOp::Gt: return {TScBinOp::Le, true};
    case TScBinOp::Ge: return {TScBinOp::Lt, true};
    default: return {op, false};
    }
}

// Carries a place in the type of an argument, so a generic lambda can use it as a template
// argument through `value`.
template <TPlace P>
using TPlaceConstant = std::integral_constant<TPlace, P>;

// Builds the node `make` chooses for the operator (one of `Ops`) and the operands' places as
// compile-time constants. Null for another operator and for the pairs of places where a node of
// its own would not pay: a global, a literal on the left, two expressions.
template <class Base, TScBinOp... Ops, class Make>
std::unique_ptr<Base> ForOperands(TOps<Ops...>, TScBinOp op, const TScOperand& a, const TScOperand& b, Make&& make)
{
    using TLocal = TPlaceConstant<TPlace::Local>;
    using TConst = TPlaceConstant<TPlace::Const>;
    using TExpr = TPlaceConstant<TPlace::Expr>;
    // Stays null unless both the operator and the pair of places match; callers must expect that.
    std::unique_ptr<Base> r;
    // Turns the run-time places into types through plain branches. Each pair listed here
    // instantiates one node per operator, so adding a pair adds code for the whole operator list.
    const auto withPlaces = [&](auto o) {
        if (a.from == TFrom::Local) {
            if (b.from == TFrom::Local)
                r = make(o, TLocal{}, TLocal{});
            else if (b.from == TFrom::Const)
                r = make(o, TLocal{}, TConst{});
            else if (b.from == TFrom::Expr)
                r = make(o, TLocal{}, TExpr{});
        } else if (a.from == TFrom::Expr) {
            if (b.from == TFrom::Local)
                r = make(o, TExpr{}, TLocal{});
            else if (b.from == TFrom::Const)
                r = make(o, TExpr{}, TConst{});
        }
    };
    // The fold tests `op` against each listed operator in turn. The matching term builds the node
    // and yields true, which stops the || chain; with no match nothing is built.
    static_cast<void>(((op == Ops && (withPlaces(std::integral_constant<TScBinOp, Ops>{}), true)) || ...));
    return r;
}

template <class Node>
std::unique_ptr<Node> Negated(std::unique_ptr<Node> r, TCompareForm form)
{
    r->negate = form.negate;
    return r;
}

// The operator and operands of a fast node; the general node where no specialised one exists.
template <class Node>
std::unique_ptr<Node> Completed(std::unique_ptr<Node> r, TScBinOp op, const TScOperand& a, const TScOperand& b)
{
    // The general node reads operator and places at run time, so it can take globals, two
    // expressions and operators outside the list.
    if (r == nullptr)
        r = std::make_unique<Node>();
    r->op = op;
    r->a = a;
    r->b = b;
    return r;
}

// A fast operator node: `Node` for the operators `Ops`, else the general `Base`.
template <class Base, template <TScBinOp, TPlace, TPlace> class Node, class Ops>
std::unique_ptr<Base> NewFastOp(TScBinOp op, const TScOperand& a, const TScOperand& b)
{
    return Completed(ForOperands<Base>(Ops{}, op, a, b,
                                       [](auto o, auto pa, auto pb) -> std::unique_ptr<Base> {
                                           return std::make_unique<Node<o.value, pa.value, pb.value>>();
                                       }),
                     op, a, b);
}

}  // namespace

// Does not return null: shifts, for instance, are not in TWholeOps and get a plain TScIntOp, whose
// EvalInt handles them.
std::unique_ptr<TScIntOp> ScNewIntOp(TScBinOp op, const TScOperand& a, const TScOperand& b)
{
    return NewFastOp<TScIntOp, TIntOpAt, TWholeOps>(op, a, b);
}

std::unique_ptr<TScRealOp> ScNewRealOp(TScBinOp op, const TScOperand& a, const TScOperand& b)
{
    return NewFastOp<TScRealOp, TRealOpAt, TRealOps>(op, a, b);
}

std::unique_ptr<TScNumCompare> ScNewNumCompare(TScBinOp op, bool whole, const TScOperand& a, const TScOperand& b)
{
    const TCompareForm form = CompareForm(op);
    const auto make = [&](auto o, auto pa, auto pb) -> std::unique_ptr<TScNumCompare> {
        std::unique_ptr<TScNumCompare> r;
        // `whole` is known just at run time, so both variants are instantiated and one is picked
        // here.
        if (whole)
            r = Negated(std::make_unique<TCompareAt<o.value, true, pa.value, pb.value>>(), form);
        else
            r = Negated(std::make_unique<TCompareAt<o.value, false, pa.value, pb.value>>(), form);
        return r;
    };
    // The node is chosen by the reduced operator but stores the original `op`. The general
    // EvalBool ignores negation and needs the original, and ScNewIfCompare derives the form from
    // it again.
    auto r = Completed(ForOperands<TScNumCompare>(TCompareOps{}, form.op, a, b, make), op, a, b);
    r->whole = whole;
    return r;
}

// Returns null where no combined node exists, and the caller then has to keep the ordinary
// assignment.
std::unique_ptr<TScAssign> ScNewStoreWhole(const TScIntOp& value)
{
    return ForOperands<TScAssign>(TWholeOps{}, value.op, value.a, value.b,
                                  [&](auto o, auto pa, auto pb) -> std::unique_ptr<TScAssign> {
                                      auto r = std::make_unique<TStoreWholeAt<o.value, pa.value, pb.value>>();
                                      r->a = value.a;
                                      r->b = value.b;
                                      // The node points at the operation for error positions, so
                                      // `value` must stay alive as long as the assignment does.
                                      r->site = &value;
                                      return r;
                                  });
}

namespace {

template <bool Whole, class O, class A, class B>
std::unique_ptr<TScIf> IfCompare(const TScNumCompare& cond, O, A, B)
{
    auto r = Negated(std::make_unique<TIfCompareAt<O::value, Whole, A::value, B::value>>(), CompareForm(cond.op));
    r->a = cond.a;
    r->b = cond.b;
    return r;
}

}  // namespace

// Null for the same operand pairs as the other factories' special cases. The result has its
// condition only; the branches are left for the caller to attach. Unlike the store node it keeps
// no pointer to `cond`, though the copied operands still point at their expressions.
std::unique_ptr<TScIf> ScNewIfCompare(const TScNumCompare& cond)
{
    return ForOperands<TScIf>(TCompareOps{}, CompareForm(cond.op).op, cond.a, cond.b,
                              [&](auto o, auto pa, auto pb) -> std::unique_ptr<TScIf> {
                                  return cond.whole ? IfCompare<true>(cond, o, pa, pb) : IfCompare<false>(cond, o, pa, pb);
                              });
}

int64_t TScIntOp::EvalInt(TScExec& x) const
{
    // Separate statements fix the order, left operand before right, which matters when evaluating
    // one of them has effects.
    const int64_t l = IntOf(a, x);
    const int64_t m = IntOf(b, x);
    switch (op) {
    case TScBinOp::Add: return CombineWhole<TScBinOp::Add>(l, m, *this);
    case TScBinOp::Sub: return CombineWhole<TScBinOp::Sub>(l, m, *this);
    case TScBinOp::Mul: return CombineWhole<TScBinOp::Mul>(l, m, *this);
    case TScBinOp::IntDiv: return CombineWhole<TScBinOp::IntDiv>(l, m, *this);
    case TScBinOp::Mod: return CombineWhole<TScBinOp::Mod>(l, m, *this);
    case TScBinOp::Shl: return CombineWhole<TScBinOp::Shl>(l, m, *this);
    case TScBinOp::Shr: return CombineWhole<TScBinOp::Shr>(l, m, *this);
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
    // Division alone needs a check among the real operators, so it alone goes through CombineReal.
    case TScBinOp::Divide: return CombineReal<TScBinOp::Divide>(l, m, *this);
    default: break;
    }
    ScFailAt(*this, u"Invalid variant operation");
}

bool TScNumCompare::EvalBool(TScExec& x) const
{
    // Two whole numbers are compared as such because doubles lose precision above 2^53:
    // 9007199254740993 and 9007199254740992 would come out equal.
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

// Booleans and other ordinals are deliberately not whole here, so FastBinary leaves them to
// ScBinary.
bool IsWhole(TScKind k)
{
    return k == TScKind::Integer || k == TScKind::Int64;
}

// Relies on the comparisons being the last operators of TScBinOp, starting at Eq. An operator of
// another sort added after them would pass this test and be evaluated as Ge.
bool IsComparison(TScBinOp op)
{
    return op >= TScBinOp::Eq;
}

// Whole numbers and reals, combined as ScBinary does; false where ScBinary must decide (other
// kinds, overflow, division by zero and the operators that round reals).
bool FastBinary(TScBinOp op, const TScValue& a, const TScValue& b, TScValue& out)
{
    // Kinds are examined at run time here, since the resolver proved nothing about these operands.
    // Each return of false happens before `out` is written, so the caller can start again with
    // ScBinary.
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
            // Zero and -1 are handed over together: one is an error and the other overflows for
            // INT64_MIN.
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
        // One Int64 operand is enough to make the result an Int64; two Integers go through the
        // other constructor.
        out = ka == TScKind::Int64 || kb == TScKind::Int64 ? TScValue::Int64Kind(r) : TScValue::Int64(r);
        return true;
    }
    const bool ra = ka == TScKind::Real, rb = kb == TScKind::Real;
    // Reached when at least one operand is not whole. A mix such as 2 + 0.5 is computed in reals
    // as 2.0 + 0.5.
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

// Tries the cheap cases first: numbers, then two texts, then ScBinary for the rest, including the
// failures the first two declined. Errors from ScBinary get the position of `site`.
TScValue ScCombineAt(const TScNode& site, TScBinOp op, const TScValue& a, const TScValue& b)
{
    TScValue r;
    if (FastBinary(op, a, b, r))
        return r;
    // A joined text over the limit is not built here but passed to ScBinary, which decides what
    // happens.
    if (op == TScBinOp::Add && a.IsText() && b.IsText() && a.RawText().size() + b.RawText().size() <= ScMaxTextUnits()) {
        TScText t;
        t.reserve(a.RawText().size() + b.RawText().size());
        t += a.RawText();
        t += b.RawText();
        return TScValue::Text(std::move(t));
    }
    try {
        return ScBinary(op, a, b);
    } catch (TScError& e) {
        ScLocate(e, site);
        throw;
    }
}

TScValue TScBinary::Eval(TScExec& x) const
{
    // The left operand is read in place only when the right one cannot change it.
    TScValue ta, tb;
    const TScValue* a = nullptr;
    // In s + F(), where F assigns to s, a reference to s would show the new value, so the left
    // side is copied first. A right side without effects makes the copy needless.
    if (right->HasNoEffects()) {
        a = &left->EvalRef(x, ta);
    } else {
        ta = left->Eval(x);
        a = &ta;
    }
    const TScValue& b = right->EvalRef(x, tb);
    // Chains of text additions grow the left operand in place.
    if (a == &ta && op == TScBinOp::Add && ta.IsText() && b.IsText() &&
        ta.RawText().size() + b.RawText().size() <= ScMaxTextUnits()) {
        // Allowed only when the left value lives in `ta`; appending through a reference to a
        // variable would change the script's variable. In a + b + c the joined a + b lands in `ta`
        // and c is appended to it.
        ta.MutableText() += b.RawText();
        return ta;
    }
    return ScCombineAt(*this, op, *a, b);
}

TScValue TScAddChain::Eval(TScExec& x) const
{
    // The sum is the chain's own value, so appending to it leaves the first part's variable alone.
    // `parts` must not be empty.
    TScValue sum = parts[0]->Eval(x);
    // Adds strictly from left to right, so 1 + 2 + 0.5 first makes the whole number 3. `sites`
    // runs parallel to `parts`: entry k places the errors of the addition that brings in part k.
    for (size_t k = 1; k < parts.size(); ++k) {
        TScValue temp;
        const TScValue& v = parts[k]->EvalRef(x, temp);
        if (sum.IsText() && v.IsText() && sum.RawText().size() + v.RawText().size() <= ScMaxTextUnits())
            sum.MutableText() += v.RawText();
        else
            sum = ScCombineAt(sites[k], TScBinOp::Add, sum, v);
    }
    return sum;
}

bool TScBinary::EvalBool(TScExec& x) const
{
    // Arithmetic and logical operators have no direct Boolean path; their value is computed and
    // converted.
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
    // Whole numbers are tested before the mixed case, so that two large ones are not rounded to
    // doubles.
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
        // Kinds other than numbers are ordered by ScCompare, and its result is read by the same
        // operator table.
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
        // Only these kinds of left operand allow the right one to be skipped. For other kinds the
        // operator needs both values, so the right side is evaluated every time.
        if (a.Kind() == TScKind::Boolean || a.IsEmpty() || a.IsText()) {
            const bool l = a.ToBool();
            // True when the left side settles the result: false for "and", true for "or".
            // Otherwise the result is that of the right side alone.
            if (isAnd != l)
                return l;
            return right->EvalBool(x);
        }
        // `a` may refer to a variable that evaluating the right side changes, so its value is
        // saved first.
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
    // A Boolean is negated from its raw value; other kinds go to ScNot, whose result is then
    // converted and whose errors are placed at this node.
    if (v.Kind() == TScKind::Boolean)
        return v.RawInt() == 0;
    try {
        return ScNot(v).ToBool();
    } catch (TScError& e) {
        ScLocate(e, *this);
        throw;
    }
}
