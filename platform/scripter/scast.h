// The compiled form of a script: a tree of expressions and statements whose names the resolver
// has bound to slots, routines and library members, so that running it searches no names.
#pragma once

#include "platform/scripter/sclibrary.h"
#include "platform/scripter/scvalue.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TScExec;
struct TScRoutine;

enum class TScType : uint8_t { Variant, Integer, Int64, Real, Text, Boolean, DateTime, Object, Array, Record };

struct TScTypeInfo {
    TScType code = TScType::Variant;
    int32_t low = 0;   // arrays
    int32_t high = -1;
    bool dynamic = false;
    const TScTypeInfo* element = nullptr;
    struct TField {
        std::u16string name;
        const TScTypeInfo* type = nullptr;
    };
    std::vector<TField> fields;  // records
    // Position of a field (any letter case); -1 when the record has none of that name.
    int32_t FieldIndex(std::u16string_view name) const;
};

// The value a variable of that type starts with.
TScValue ScDefaultValue(const TScTypeInfo* type);
// A value converted for storing into a variable of that type.
TScValue ScCoerce(const TScTypeInfo* type, TScValue v);

enum class TScFlow : uint8_t { Normal, Break, Continue, Exit };

using TScExprPtr = std::unique_ptr<struct TScExpr>;

// What the resolver knows of an expression's value: a whole number (of a variable declared as
// one, a literal, or an operation on such), a real, or nothing.
enum class TScStatic : uint8_t { Unknown, Int, Real };
using TScStmtPtr = std::unique_ptr<struct TScStmt>;

struct TScNode {
    int line = 0;
    int col = 0;
    virtual ~TScNode() = default;
};

struct TScExpr : TScNode {
    virtual TScValue Eval(TScExec& x) const = 0;
    // The value without a copy where it already lives (variables, constants, literals); other
    // expressions evaluate into `temp` and return it.
    virtual const TScValue& EvalRef(TScExec& x, TScValue& temp) const
    {
        temp = Eval(x);
        return temp;
    }
    // A condition's truth, without building a value where the expression can tell it directly.
    virtual bool EvalBool(TScExec& x) const;
    // True when evaluating cannot change any variable (no call, no property read).
    virtual bool HasNoEffects() const { return false; }
    // The value as a whole number or a real, for expressions whose `stat` says it is one.
    virtual int64_t EvalInt(TScExec& x) const;
    virtual double EvalReal(TScExec& x) const;
    TScStatic stat = TScStatic::Unknown;
    // A variable that a by-reference argument or a for loop can bind to.
    virtual bool IsVariable() const { return false; }
    virtual TScLRef Ref(TScExec& x) const;
    // Assignment target: variables, indexed texts and arrays, properties.
    virtual bool IsAssignable() const { return IsVariable(); }
    virtual void Assign(TScExec& x, TScValue v) const;
};

struct TScLiteral : TScExpr {
    TScValue value;
    TScValue Eval(TScExec&) const override { return value; }
    const TScValue& EvalRef(TScExec&, TScValue&) const override { return value; }
    bool HasNoEffects() const override { return true; }
    int64_t EvalInt(TScExec&) const override { return value.RawInt(); }
    double EvalReal(TScExec&) const override
    {
        return value.Kind() == TScKind::Real ? value.RawReal() : static_cast<double>(value.RawInt());
    }
};

// A name; the resolver sets what it stands for.
struct TScName : TScExpr {
    // Outer and OuterRef: a variable of an enclosing routine, `hops` static links away.
    enum class TKind : uint8_t { Unresolved, Local, LocalRef, Global, Constant, LibProp, Class, Outer, OuterRef };
    std::u16string name;
    TKind kind = TKind::Unresolved;
    int32_t index = 0;
    const TScTypeInfo* type = nullptr;
    const TatProperty* prop = nullptr;
    const TatClass* cls = nullptr;
    bool readOnly = false;  // a script constant kept in a global slot
    int32_t hops = 0;
    TScValue constant;
    TScValue Eval(TScExec& x) const override;
    const TScValue& EvalRef(TScExec& x, TScValue& temp) const override;
    bool HasNoEffects() const override;
    int64_t EvalInt(TScExec& x) const override;
    double EvalReal(TScExec& x) const override;
    bool IsVariable() const override;
    TScLRef Ref(TScExec& x) const override;
    bool IsAssignable() const override;
    void Assign(TScExec& x, TScValue v) const override;
};

// A call of a script routine or of a library function, by name.
struct TScCall : TScExpr {
    std::u16string name;
    std::vector<TScExprPtr> args;
    const TScRoutine* routine = nullptr;
    const TatMethod* method = nullptr;
    int32_t linkHops = 0;  // nested routines: static links from the caller's frame to the callee's parent
    TScValue Eval(TScExec& x) const override;
    double EvalReal(TScExec& x) const override;
};

// A field of a record: base.name, or a bare name inside `with`.
struct TScField : TScExpr {
    TScExprPtr base;
    int32_t index = 0;
    const TScTypeInfo* type = nullptr;
    TScValue Eval(TScExec& x) const override;
    bool IsVariable() const override { return base->IsVariable(); }
    TScLRef Ref(TScExec& x) const override;
    bool IsAssignable() const override { return base->IsVariable(); }
    void Assign(TScExec& x, TScValue v) const override;
};

// The record of a `with` statement, seen from a field name inside it; the statement owns it.
struct TScWithSubject : TScExpr {
    const TScExpr* subject = nullptr;
    TScValue Eval(TScExec& x) const override { return subject->Eval(x); }
    bool IsVariable() const override { return subject->IsVariable(); }
    TScLRef Ref(TScExec& x) const override { return subject->Ref(x); }
};

// obj.Member, obj.Member(args), obj.Member[indexes]; also Class.Method for class methods.
struct TScMember : TScExpr {
    TScExprPtr object;
    std::u16string name;
    std::vector<TScExprPtr> args;
    std::vector<TScExprPtr> indexes;
    bool hasParens = false;
    bool parensIndex = false;  // Basic: the parentheses index a property when the member is one
    const TatMethod* classMethod = nullptr;  // bound by the resolver for Class.Method
    // Member found for the last object class met here.
    mutable const char16_t* cacheClass = nullptr;
    mutable const TatMethod* cacheMethod = nullptr;
    mutable const TatProperty* cacheProp = nullptr;
    TScValue Eval(TScExec& x) const override;
    bool IsAssignable() const override { return classMethod == nullptr; }
    void Assign(TScExec& x, TScValue v) const override;
};

// base[i, j]: array element, character of a text, or the default property of an object.
struct TScIndex : TScExpr {
    TScExprPtr base;
    std::vector<TScExprPtr> indexes;
    TScValue Eval(TScExec& x) const override;
    bool IsVariable() const override;
    TScLRef Ref(TScExec& x) const override;
    bool IsAssignable() const override { return true; }
    void Assign(TScExec& x, TScValue v) const override;
};

struct TScUnary : TScExpr {
    enum class TOp : uint8_t { Neg, Not, Plus };
    TOp op = TOp::Neg;
    TScExprPtr operand;
    TScValue Eval(TScExec& x) const override;
    bool EvalBool(TScExec& x) const override;
    int64_t EvalInt(TScExec& x) const override;
    double EvalReal(TScExec& x) const override;
};

// Whole numbers and reals are combined inline; every other pairing goes through ScBinary.
struct TScBinary : TScExpr {
    TScBinOp op = TScBinOp::Add;
    TScExprPtr left, right;
    TScValue Eval(TScExec& x) const override;
    bool EvalBool(TScExec& x) const override;
};

// a + b + c ...: three or more operands added from the left, as the binary operator adds them;
// a text on the left grows in place instead of being copied at each step. `sites[k]` places the
// error of adding part k.
struct TScAddChain : TScExpr {
    std::vector<TScExprPtr> parts;
    std::vector<TScNode> sites;
    TScValue Eval(TScExec& x) const override;
};

// An operand of a fast operation, read straight from a variable's slot or a literal where it
// is one, otherwise evaluated; set by the resolver.
struct TScOperand {
    enum class TFrom : uint8_t { Expr, Local, Global, Const };
    TFrom from = TFrom::Expr;
    bool whole = false;  // the operand is a whole number (else a real)
    int32_t index = 0;
    int64_t wholeValue = 0;
    double realValue = 0;
    // A literal divisor from 2 to 2^31 - 1: its reciprocal scaled by 2^64, rounded up, so that
    // 32-bit dividends divide by multiplying. 0 for other operands.
    uint64_t reciprocal = 0;
    const TScExpr* expr = nullptr;
    void Bind(const TScExpr& e);
};

// Operators whose operands the resolver knows to be whole numbers (TScIntOp) or numbers of which
// at least one is real (TScRealOp), and comparisons of numbers: no value is built on the way.
struct TScIntOp : TScExpr {
    TScBinOp op = TScBinOp::Add;
    TScExprPtr left, right;
    TScOperand a, b;
    TScValue Eval(TScExec& x) const override { return TScValue::Int64(EvalInt(x)); }
    int64_t EvalInt(TScExec& x) const override;
    double EvalReal(TScExec& x) const override { return static_cast<double>(EvalInt(x)); }
};

struct TScRealOp : TScExpr {
    TScBinOp op = TScBinOp::Add;
    TScExprPtr left, right;
    TScOperand a, b;
    TScValue Eval(TScExec& x) const override { return TScValue::Real(EvalReal(x)); }
    double EvalReal(TScExec& x) const override;
};

struct TScNumCompare : TScExpr {
    TScBinOp op = TScBinOp::Eq;
    bool whole = false;  // both operands whole numbers
    TScExprPtr left, right;
    TScOperand a, b;
    TScValue Eval(TScExec& x) const override { return TScValue::Bool(EvalBool(x)); }
    bool EvalBool(TScExec& x) const override;
};

// The fast operators, specialised for the operator and for where the operands are read (a
// local, a literal on the right or an expression); the general node serves the other pairs.
std::unique_ptr<TScIntOp> ScNewIntOp(TScBinOp op, const TScOperand& a, const TScOperand& b);
std::unique_ptr<TScRealOp> ScNewRealOp(TScBinOp op, const TScOperand& a, const TScOperand& b);
std::unique_ptr<TScNumCompare> ScNewNumCompare(TScBinOp op, bool whole, const TScOperand& a, const TScOperand& b);

// Statements in one node with their operation: a whole-number operation stored into a local
// (the caller sets the rest of the assignment), and an if on a comparison of numbers. Null for an
// operator without such a form.
std::unique_ptr<struct TScAssign> ScNewStoreWhole(const TScIntOp& value);
std::unique_ptr<struct TScIf> ScNewIfCompare(const TScNumCompare& cond);

// Two values combined by an operator as the general operators do; errors are placed at `site`.
TScValue ScCombineAt(const TScNode& site, TScBinOp op, const TScValue& a, const TScValue& b);

// and / or: short-circuit on booleans, bitwise on integers.
struct TScLogical : TScExpr {
    bool isAnd = true;
    TScExprPtr left, right;
    TScValue Eval(TScExec& x) const override;
    bool EvalBool(TScExec& x) const override;
};

// [a, b, c] as an open array argument.
struct TScArrayCtor : TScExpr {
    std::vector<TScExprPtr> items;
    TScValue Eval(TScExec& x) const override;
};

// x in [a, b..c]
struct TScIn : TScExpr {
    TScExprPtr value;
    std::vector<std::pair<TScExprPtr, TScExprPtr>> ranges;  // second null for single values
    TScValue Eval(TScExec& x) const override;
};

struct TScStmt : TScNode {
    virtual TScFlow Exec(TScExec& x) const = 0;
};

struct TScCompound : TScStmt {
    std::vector<TScStmtPtr> body;
    TScFlow Exec(TScExec& x) const override;
};

struct TScAssign : TScStmt {
    TScExprPtr target, value;
    // Set by the resolver: a whole number or a real stored straight into a variable declared so.
    enum class TDirect : uint8_t { None, Whole, Int64, Real };
    TDirect direct = TDirect::None;
    bool directGlobal = false;
    int32_t directIndex = 0;
    TScFlow Exec(TScExec& x) const override;
};

struct TScExprStmt : TScStmt {
    TScExprPtr expr;
    TScFlow Exec(TScExec& x) const override;
};

struct TScIf : TScStmt {
    TScExprPtr cond;
    TScStmtPtr thenPart, elsePart;
    TScFlow Exec(TScExec& x) const override;
};

struct TScCase : TScStmt {
    struct TBranch {
        std::vector<std::pair<TScExprPtr, TScExprPtr>> labels;
        TScStmtPtr body;
    };
    TScExprPtr selector;
    std::vector<TBranch> branches;
    TScStmtPtr elsePart;
    TScFlow Exec(TScExec& x) const override;
};

struct TScWhile : TScStmt {
    TScExprPtr cond;
    TScStmtPtr body;
    TScFlow Exec(TScExec& x) const override;
};

struct TScRepeat : TScStmt {
    std::vector<TScStmtPtr> body;
    TScExprPtr cond;
    TScFlow Exec(TScExec& x) const override;
};

struct TScFor : TScStmt {
    TScExprPtr var, from, to;
    TScExprPtr step;  // Basic's Step other than 1 or -1; null: count by one
    bool down = false;
    TScStmtPtr body;
    TScFlow Exec(TScExec& x) const override;

private:
    TScFlow ExecStepped(TScExec& x, const TScLRef& r, int64_t a, int64_t b, bool whole, bool int64Kind) const;
};

struct TScWith : TScStmt {
    std::vector<TScExprPtr> subjects;
    TScStmtPtr body;
    TScFlow Exec(TScExec& x) const override { return body ? body->Exec(x) : TScFlow::Normal; }
};

struct TScJump : TScStmt {
    TScFlow flow = TScFlow::Exit;
    TScFlow Exec(TScExec&) const override { return flow; }
};

struct TScTryExcept : TScStmt {
    std::vector<TScStmtPtr> body;
    std::vector<TScStmtPtr> handler;   // plain except part
    struct TOn {
        TScExprPtr var;  // variable that receives the exception object; null without
        TScStmtPtr body;
    };
    std::vector<TOn> ons;
    TScStmtPtr onElse;
    TScFlow Exec(TScExec& x) const override;
};

struct TScTryFinally : TScStmt {
    std::vector<TScStmtPtr> body;
    std::vector<TScStmtPtr> finalPart;
    TScFlow Exec(TScExec& x) const override;
};

struct TScRaise : TScStmt {
    TScExprPtr value;  // null re-raises the exception being handled
    TScFlow Exec(TScExec& x) const override;
};

struct TScVarDecl {
    std::u16string name;
    const TScTypeInfo* type = nullptr;
    TScExprPtr init;
    int line = 0;
    int col = 0;
};

struct TScConstDecl {
    std::u16string name;
    TScExprPtr value;
    TScValue folded;
    int line = 0;
    int col = 0;
};

struct TScParam {
    std::u16string name;
    bool byRef = false;
    const TScTypeInfo* type = nullptr;
    int32_t slot = 0;  // value slot, or index into the reference list for byRef
};

struct TScRoutine {
    std::u16string name;
    bool isFunction = false;
    // Basic: the result is assigned through the function's name only, and Result is an
    // ordinary name; Pascal has both.
    bool resultByName = false;
    std::vector<TScParam> params;
    const TScTypeInfo* resultType = nullptr;
    std::vector<TScVarDecl> locals;
    std::vector<TScConstDecl> consts;
    std::unique_ptr<TScCompound> body;
    int32_t slotCount = 0;    // value slots: value parameters, result, locals
    int32_t refCount = 0;     // by-reference parameters
    int32_t resultSlot = -1;
    std::vector<int32_t> localSlots;  // per entry of locals
    std::vector<std::unique_ptr<TScRoutine>> nested;  // routines declared inside this one
    const TScRoutine* parent = nullptr;  // the routine this one is declared in
    int32_t level = 1;  // 1 for routines of the script, one more per enclosing routine
    int line = 0;
    int col = 0;
};

struct TScUses {
    std::u16string name;
    int line = 0;
    int col = 0;
};

// A value that the program computes before its main block: constants and global variables.
struct TScInit {
    int32_t slot = 0;
    const TScTypeInfo* type = nullptr;
    const TScExpr* value = nullptr;  // null: the type's default value
    bool copy = false;               // keeps its own array storage
};

struct TScProgram {
    std::vector<TScUses> uses;
    std::vector<TScVarDecl> globals;
    std::vector<TScConstDecl> consts;
    std::vector<std::unique_ptr<TScRoutine>> routines;
    std::unordered_map<std::u16string, const TScRoutine*> routineByName;  // lower-case names
    std::unique_ptr<TScCompound> main;  // null when the script has no main block
    std::vector<std::unique_ptr<TScTypeInfo>> types;
    struct TTypeName {
        std::u16string name;
        int line = 0;
        int col = 0;
    };
    std::vector<TTypeName> classTypes;  // type names that must be classes of loaded libraries
    // Set by the resolver.
    int32_t globalCount = 0;
    struct TGlobalName {
        int32_t slot = 0;
        const TScTypeInfo* type = nullptr;
        bool readOnly = false;
    };
    std::unordered_map<std::u16string, TGlobalName> globalNames;  // lower-case names
    std::vector<TScInit> inits;  // in the order they run
};

// Calls `visit` with every statement slot directly inside `s` (the statements of blocks, loop
// bodies, branches and handlers), so that a walk of the tree can replace them.
void ScVisitInnerStatements(TScStmt& s, void (*visit)(TScStmtPtr&));

// Replaces statements of a resolved program by forms specialised for what the resolver found:
// stores of computed numbers into local variables, and texts that grow a local text in place.
void ScSpecialize(TScProgram& program);
