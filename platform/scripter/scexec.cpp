// The interpreter: evaluation of expressions and execution of statements of the bound tree.
#include "platform/scripter/scexec.h"

#include "platform/scripter/scerror.h"
#include "platform/scripter/scnumfmt.h"
#include "platform/scripter/scrtl.h"
#include "platform/scripter/scstate.h"

#include <array>
#include <new>
#include <typeinfo>

namespace {

// Runs the resolved tree: nodes evaluate or execute themselves against a TScExec, which holds the
// current frame, the globals and the messages of errors being handled. Expressions give a value,
// or a reference to storage for assignment and by-reference arguments; statements return a flow
// code that lists hand outward until a loop or routine takes it. A script call fills new slots and
// enters RunBody, while library methods and properties go through a virtual machine object and
// ScCallWrapper. Errors travel as TScError, and the innermost node that handles one without a
// position gives it its own.
inline TScFlow ExecList(TScExec& x, const std::vector<TScStmtPtr>& body)
{
    for (const auto& s : body) {
        TScFlow f;
        try {
            f = s->Exec(x);
        } catch (TScError& e) {
            ScLocate(e, *s);
            throw;
        }
        if (f != TScFlow::Normal)
            return f;
    }
    return TScFlow::Normal;
}

// Stack address of the outermost anchor on this thread; 0 while there is none.
thread_local uintptr_t gStackBase = 0;

uintptr_t FrameAddress()
{
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

// Turns a script index into a position in the items. With a low bound of 1 and five items, index 3
// gives 2, while 0 and 6 fail; an empty array refuses any index.
int64_t CheckedIndex(const TScArray& a, const TScValue& index, const TScNode& site)
{
    const int64_t i = index.ToInt64() - a.low;
    if (i < 0 || i >= static_cast<int64_t>(a.items.size()))
        ScFailAt(site, u"Index out of bounds (" + ScIntToStr(index.ToInt64()) + u")");
    return i;
}

// Whole numbers are accepted as handles too. The handle is looked up at each use, so a reference
// to an object already removed ends in a script error and not in a dangling pointer.
TScObject* ObjectOf(const TScValue& v, const TScNode& site)
{
    if (v.Kind() != TScKind::Object && !v.IsOrdinal())
        ScFailAt(site, u"Object reference expected");
    const int32_t h = v.ToHandle();
    if (h == 0)
        ScFailAt(site, u"Object reference is nil");
    TScObject* o = scripterState().objects.Find(h);
    if (o == nullptr)
        ScFailAt(site, u"Invalid object reference");
    return o;
}

}  // namespace

// Gives the value a variable has before its first assignment. Without a type, or for a Variant,
// that is the empty value; arrays and records are built from the defaults of their parts.
TScValue ScDefaultValue(const TScTypeInfo* type)
{
    if (type == nullptr)
        return {};
    switch (type->code) {
    case TScType::Variant: return {};
    case TScType::Integer: return TScValue::Int(0);
    case TScType::Int64: return TScValue::Int64Kind(0);
    case TScType::Real: return TScValue::Real(0.0);
    case TScType::Text: return TScValue::Text({});
    case TScType::Boolean: return TScValue::Bool(false);
    case TScType::DateTime: return TScValue::DateTime(0.0);
    case TScType::Object: return TScValue::Object(0);
    case TScType::Array:
        if (type->dynamic)
            return TScValue::NewDynArray({});
        return TScValue::NewArray(type->low, type->high, ScDefaultValue(type->element));
    case TScType::Record: {
        // A record is an array with one item per field, from 0: three fields give the bounds 0 to
        // 2.
        TScValue r = TScValue::NewArray(0, static_cast<int32_t>(type->fields.size()) - 1, {});
        for (size_t i = 0; i < type->fields.size(); ++i)
            r.ArrayData()->items[i] = ScDefaultValue(type->fields[i].type);
        return r;
    }
    }
    return {};
}

// The first field that matches wins, without regard to the case of A to Z; -1 when there is none.
int32_t TScTypeInfo::FieldIndex(std::u16string_view name) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (ScSameText(fields[i].name, name))
            return static_cast<int32_t>(i);
    return -1;
}

// Converts a value to a declared type, or passes it through when there is no type or a Variant.
// Errors raised here carry no position, so the caller's node has to add it.
TScValue ScCoerce(const TScTypeInfo* type, TScValue v)
{
    if (type == nullptr)
        return v;
    switch (type->code) {
    case TScType::Variant: return v;
    case TScType::Integer:
        // A 64-bit value stays whole, so that the 64-bit sentinels survive a round trip.
        if (v.IsOrdinal())
            return v;
        return TScValue::Int64(v.ToInt64());
    case TScType::Int64: return TScValue::Int64Kind(v.ToInt64());
    case TScType::Real:
        if (v.Kind() == TScKind::Real)
            return v;
        return TScValue::Real(v.ToReal());
    case TScType::Text:
        if (v.IsText())
            return v;  // moved, not copied: a conditional expression here would copy the text
        return TScValue::Text(v.ToText());
    case TScType::Boolean: return TScValue::Bool(v.ToBool());
    case TScType::DateTime: return TScValue::DateTime(v.ToReal());
    case TScType::Object:
        if (v.Kind() == TScKind::Object)
            return v;
        return TScValue::Object(v.ToHandle());
    case TScType::Array:
        if (v.Kind() != TScKind::Array)
            throw TScError(u"Incompatible types: array expected");
        return v;
    case TScType::Record:
        // Records carry no type of their own at run time, so the number of items is what can be
        // compared.
        if (v.Kind() != TScKind::Array || v.ArrayData()->items.size() != type->fields.size())
            throw TScError(u"Incompatible types: record expected");
        return v;
    }
    return v;
}

// The first anchor on a thread sets the base, and nested ones leave it alone. When a script calls
// the host and the host calls a script again, the stack use of the whole nest is measured from one
// point.
TScStackAnchor::TScStackAnchor()
{
    if (gStackBase == 0) {
        gStackBase = FrameAddress();
        outermost = true;
    }
}

TScStackAnchor::~TScStackAnchor()
{
    // A nested anchor must not clear the base that the outer run still measures from.
    if (outermost)
        gStackBase = 0;
}

// Counts on a stack that grows towards lower addresses. It complements the limit on call depth,
// since calls with large native frames can use up the stack long before that count is reached.
void TScStackAnchor::Check()
{
    const uintptr_t here = FrameAddress();
    if (gStackBase != 0 && here < gStackBase && gStackBase - here > kScMaxStackBytes)
        throw TScError(u"Stack overflow");
}

// The border to library code: whatever a wrapper throws leaves here as a TScError with a position.
// TScError and bad_alloc both derive from std::exception, so their handlers have to come before
// the general one.
void ScCallWrapper(const TatWrapper& w, TatVirtualMachine& vm, const TScNode& site)
{
    try {
        if (!w)
            throw TScError(u"Member has no implementation");
        w(vm);
    } catch (TScError& e) {
        ScLocate(e, site);
        throw;
    } catch (const std::bad_alloc&) {
        ScFailAt(site, u"Out of memory");
    } catch (const std::exception& e) {
        ScFailAt(site, ScAscii(e.what()));
    } catch (...) {
        ScFailAt(site, u"External exception");
    }
}

// Runs a routine whose parameters the caller has already stored in the slots and references. The
// limits and the stop request are checked first, while the frame and the depth are still
// unchanged.
TScValue TScExec::RunBody(const TScRoutine& r, TScValue* slots, TScLRef* refs, const TScFrame* outer)
{
    int32_t& depth = engine.CallDepth();
    if (depth >= kScMaxCallDepth)
        throw TScError(u"Stack overflow");
    TScStackAnchor::Check();
    CheckStop();
    // A function that does not assign its result thus returns the default of its type.
    if (r.isFunction)
        slots[r.resultSlot] = ScDefaultValue(r.resultType);
    for (size_t k = 0; k < r.locals.size(); ++k)
        slots[r.localSlots[k]] = ScDefaultValue(r.locals[k].type);
    // Puts the caller's frame and the depth back on a normal end and on an error alike. Without
    // this, a script that catches an error would go on with the slots of a dead frame.
    struct TRestore {
        TScExec& x;
        TScFrame saved;
        int32_t& depth;
        ~TRestore()
        {
            x.frame = saved;
            --depth;
        }
    } restore{*this, frame, depth};
    ++depth;
    frame = {slots, refs, outer};
    // The flow code is dropped, so an Exit ends this routine and not its caller.
    r.body->Exec(*this);
    return r.isFunction ? std::move(slots[r.resultSlot]) : TScValue();
}

namespace {

// Storage of a routine's frame: small frames live on the stack, larger ones on the heap; only
// as many elements are built as the frame has.
template <class T, size_t N>
class TFrameStore {
public:
    // With N = 8, eight elements are built in the inline buffer and nine go to the vector. The T()
    // form also sets plain pointers to null.
    explicit TFrameStore(size_t n) : count(n)
    {
        if (n > N) {
            big.resize(n);
            data = big.data();
            return;
        }
        data = reinterpret_cast<T*>(small);
        for (size_t i = 0; i < n; ++i)
            new (&data[i]) T();
    }
    ~TFrameStore()
    {
        // An empty vector means that the elements were built by hand in the buffer and must be
        // destroyed by hand; the vector looks after its own.
        if (big.empty())
            for (size_t i = 0; i < count; ++i)
                data[i].~T();
    }
    TFrameStore(const TFrameStore&) = delete;
    TFrameStore& operator=(const TFrameStore&) = delete;
    T& operator[](size_t i) { return data[i]; }
    T* Data() { return data; }

private:
    alignas(T) unsigned char small[N * sizeof(T)];
    std::vector<T> big;
    T* data = nullptr;
    size_t count = 0;
};

constexpr size_t kInlineSlots = 8;
constexpr size_t kInlineRefs = 4;

}  // namespace

// Arguments are evaluated from left to right in the caller's frame, straight into the callee's new
// slots; RunBody switches frames afterwards. There must be an argument for each parameter.
TScValue TScExec::CallScript(const TScRoutine& r, const std::vector<TScExprPtr>& args, int32_t linkHops)
{
    // The caller's frame stays here, unmoved, while the callee and its nested routines run.
    const TScFrame caller = frame;
    const TScFrame* outer = nullptr;
    // A nested routine needs the frame of the routine it is declared in. With 0 hops that is the
    // caller itself; with 1 it is the frame around the caller, as when two routines nested side by
    // side call each other. Level 1 routines get none.
    if (r.level > 1) {
        outer = &caller;
        for (int32_t h = 0; h < linkHops && outer != nullptr; ++h)
            outer = outer->outer;
    }
    TFrameStore<TScValue, kInlineSlots> slots(static_cast<size_t>(r.slotCount));
    TFrameStore<TScLRef, kInlineRefs> refs(static_cast<size_t>(r.refCount));
    for (size_t i = 0; i < r.params.size(); ++i) {
        const TScParam& p = r.params[i];
        if (p.byRef) {
            refs[static_cast<size_t>(p.slot)] = args[i]->Ref(*this);
        } else if (p.type != nullptr && p.type->code == TScType::Real && args[i]->stat != TScStatic::Unknown) {
            // A number into a real parameter: no value is built on the way.
            slots[static_cast<size_t>(p.slot)].StoreReal(args[i]->EvalReal(*this));
        } else {
            TScValue v = args[i]->Eval(*this);
            // A value parameter gets its own items, so changes in the callee do not reach the
            // caller's array.
            if (v.Kind() == TScKind::Array)
                v = v.DeepCopy();
            slots[static_cast<size_t>(p.slot)] = ScCoerce(p.type, std::move(v));
        }
    }
    return RunBody(r, slots.Data(), refs.Data(), outer);
}

// The entry for calls with ready values: there is no calling script frame, so no outer frame is
// passed on. A wrong number of arguments is reported at the routine's declaration.
TScValue TScExec::CallScriptValues(const TScRoutine& r, const std::vector<TScValue>& args)
{
    if (args.size() < r.params.size())
        throw TScError(u"Not enough actual parameters", r.line, r.col);
    if (args.size() > r.params.size())
        throw TScError(u"Too many actual parameters", r.line, r.col);
    TFrameStore<TScValue, kInlineSlots> slots(static_cast<size_t>(r.slotCount));
    TFrameStore<TScLRef, kInlineRefs> refs(static_cast<size_t>(r.refCount));
    // Sized once and not grown, because the references point at its elements. What the routine
    // stores in such a parameter stays here and is dropped after the call.
    std::vector<TScValue> temps(r.refCount > 0 ? args.size() : 0);  // the host's by-reference arguments
    for (size_t i = 0; i < r.params.size(); ++i) {
        const TScParam& p = r.params[i];
        // Copied deeply, so the script cannot change arrays that the caller still holds.
        TScValue v = ScCoerce(p.type, args[i].DeepCopy());
        if (p.byRef) {
            temps[i] = std::move(v);
            refs[static_cast<size_t>(p.slot)] = {&temps[i], p.type, nullptr};
        } else {
            slots[static_cast<size_t>(p.slot)] = std::move(v);
        }
    }
    return RunBody(r, slots.Data(), refs.Data(), nullptr);
}

namespace {

constexpr size_t kInlineArgs = 6;

}  // namespace

TScValue TScExec::CallLibrary(const TatMethod& m, const std::vector<TScExprPtr>& args, int32_t object,
                              const TScNode& site)
{
    // Arguments reach the wrapper as pointers: to a variable for by-reference ones, to existing
    // storage where that is sound, and otherwise to a temporary. The temporaries live until the
    // wrapper has returned.
    const size_t n = args.size();
    TFrameStore<TScValue, kInlineArgs> temps(n);
    TFrameStore<const TScValue*, kInlineArgs> pointers(n);
    // References only for routines with by-reference arguments.
    TFrameStore<TScLRef, kInlineArgs> refStore(m.varArgs.empty() ? 0 : n);
    TScLRef* refs = m.varArgs.empty() ? nullptr : refStore.Data();
    // An argument is read in place only when no later argument can change it.
    size_t firstInPlace = n;
    // Walks back from the end while the later arguments have no effects. In f(a, g(), b) it stops
    // at g(): that result and b may be read in place, but a is copied first, because g() could
    // change it.
    while (firstInPlace > 0 && (firstInPlace == n || args[firstInPlace]->HasNoEffects()))
        --firstInPlace;
    for (size_t i = 0; i < n; ++i) {
        if (refs != nullptr && m.IsVarArg(static_cast<int32_t>(i))) {
            refs[i] = args[i]->Ref(*this);
            pointers[i] = refs[i].slot;
        } else if (i >= firstInPlace) {
            pointers[i] = &args[i]->EvalRef(*this, temps.Data()[i]);
        } else {
            temps.Data()[i] = args[i]->Eval(*this);
            pointers[i] = &temps.Data()[i];
        }
    }
    TatVirtualMachine vm(engine, pointers.Data(), temps.Data(), static_cast<int32_t>(n), refs, nullptr, 0, object);
    ScCallWrapper(m.wrapper, vm, site);
    return std::move(vm.Result());
}

TScValue TScExec::GetProp(const TatProperty& p, const std::vector<TScValue>& indexes, int32_t object,
                          const TScNode& site)
{
    // The count must match exactly, since the wrapper receives the indexes as a plain array with
    // its length.
    if (static_cast<int32_t>(indexes.size()) != p.indexCount)
        ScFailAt(site, u"Wrong number of indexes for '" + p.name + u"'");
    TatVirtualMachine vm(engine, nullptr, nullptr, 0, nullptr, indexes.data(),
                         static_cast<int32_t>(indexes.size()), object);
    ScCallWrapper(p.getter, vm, site);
    return std::move(vm.Result());
}

void TScExec::SetProp(const TatProperty& p, const std::vector<TScValue>& indexes, int32_t object,
                      TScValue v, const TScNode& site)
{
    if (static_cast<int32_t>(indexes.size()) != p.indexCount)
        ScFailAt(site, u"Wrong number of indexes for '" + p.name + u"'");
    // Tested here so that the message names the property; ScCallWrapper would report a missing
    // implementation.
    if (!p.setter)
        ScFailAt(site, u"Property '" + p.name + u"' is read-only");
    TScValue arg = std::move(v);
    const TScValue* argPointer = &arg;
    TatVirtualMachine vm(engine, &argPointer, &arg, 1, nullptr, indexes.data(),
                         static_cast<int32_t>(indexes.size()), object);
    ScCallWrapper(p.setter, vm, site);
}

bool TScExpr::EvalBool(TScExec& x) const
{
    return Eval(x).ToBool();
}

TScLRef TScExpr::Ref(TScExec&) const
{
    // The default for expressions without storage, such as constants and results. As the default
    // Assign goes through Ref, they refuse assignment in the same way.
    ScFailAt(*this, u"Variable required");
}

void TScExpr::Assign(TScExec& x, TScValue v) const
{
    const TScLRef r = Ref(x);
    ScStoreThrough(r, std::move(v));
}

// Names.

bool TScName::IsVariable() const
{
    // A true result promises that Ref gives storage, which indexing and field access rely on to
    // avoid copying a whole array.
    return !readOnly && (kind == TKind::Local || kind == TKind::LocalRef || kind == TKind::Global ||
                         kind == TKind::Outer || kind == TKind::OuterRef);
}

bool TScName::IsAssignable() const
{
    // A library property can be set but has no storage, so it may be assigned and yet not passed
    // by reference.
    return IsVariable() || kind == TKind::LibProp;
}

TScValue TScName::Eval(TScExec& x) const
{
    switch (kind) {
    case TKind::Local: return x.frame.slots[index];
    case TKind::LocalRef: return *x.frame.refs[index].slot;
    case TKind::Global: return x.globals[static_cast<size_t>(index)];
    case TKind::Constant: return constant;
    case TKind::LibProp: return x.GetProp(*prop, {}, 0, *this);
    case TKind::Outer:
    case TKind::OuterRef: return *Ref(x).slot;
    case TKind::Class: ScFailAt(*this, u"Class name '" + name + u"' used as a value");
    case TKind::Unresolved: break;
    }
    ScFailAt(*this, u"Undeclared identifier: '" + name + u"'");
}

// Returns the storage itself where there is one and uses temp for the rest. The result is good
// only while that storage and temp live, which is why CallLibrary keeps a temporary per argument.
const TScValue& TScName::EvalRef(TScExec& x, TScValue& temp) const
{
    switch (kind) {
    case TKind::Local: return x.frame.slots[index];
    case TKind::LocalRef: return *x.frame.refs[index].slot;
    case TKind::Global: return x.globals[static_cast<size_t>(index)];
    case TKind::Constant: return constant;
    case TKind::Outer:
    case TKind::OuterRef: return *Ref(x).slot;
    default: break;
    }
    temp = Eval(x);
    return temp;
}

bool TScName::HasNoEffects() const
{
    // A library property runs host code when read, and the other two kinds raise an error, so none
    // of them may be treated as a plain read.
    return kind != TKind::LibProp && kind != TKind::Unresolved && kind != TKind::Class;
}

TScLRef TScName::Ref(TScExec& x) const
{
    switch (kind) {
    case TKind::Local: return {&x.frame.slots[index], type, nullptr};
    // The stored reference is handed on as it is, so a variable passed through several
    // by-reference calls is still reached in one step.
    case TKind::LocalRef: return x.frame.refs[index];
    case TKind::Global:
        // A read-only global falls through to the error, so it cannot be changed through a
        // by-reference parameter either.
        if (!readOnly)
            return {&x.globals[static_cast<size_t>(index)], type, nullptr};
        break;
    case TKind::Outer:
    case TKind::OuterRef: {
        const TScFrame* f = &x.frame;
        // One hop reaches the directly enclosing routine, two the one around that. The outer links
        // follow the declarations, not the order of calls.
        for (int32_t h = 0; h < hops; ++h)
            f = f->outer;
        if (kind == TKind::OuterRef)
            return f->refs[index];
        return {&f->slots[index], type, nullptr};
    }
    default: break;
    }
    ScFailAt(*this, u"Variable required");
}

void TScName::Assign(TScExec& x, TScValue v) const
{
    // Whole numbers and reals into variables declared so: stored in place.
    if (type != nullptr && (kind == TKind::Local || (kind == TKind::Global && !readOnly))) {
        TScValue& slot = kind == TKind::Local ? x.frame.slots[index] : x.globals[static_cast<size_t>(index)];
        if (type->code == TScType::Real && v.Kind() == TScKind::Real) {
            slot.StoreReal(v.RawReal());
            return;
        }
        // An Integer variable takes any ordinal and keeps the mark of a 64-bit one. An Int64
        // variable takes the short way only for a value already of that kind; others are stored
        // through the reference below.
        if ((type->code == TScType::Integer && v.IsOrdinal()) ||
            (type->code == TScType::Int64 && v.Kind() == TScKind::Int64)) {
            slot.StoreWhole(v.RawInt(), v.Kind() == TScKind::Int64);
            return;
        }
        if (type->code == TScType::Text && v.IsText()) {
            slot = std::move(v);
            return;
        }
    }
    // Assigning an array copies its items, so a later change through one variable does not show in
    // the other.
    if (v.Kind() == TScKind::Array)
        v = v.DeepCopy();
    if (kind == TKind::LibProp) {
        x.SetProp(*prop, {}, 0, std::move(v), *this);
        return;
    }
    const TScLRef r = Ref(x);
    try {
        ScStoreThrough(r, std::move(v));
    } catch (TScError& e) {
        // The store does not know which name it serves, so the position is added here.
        ScLocate(e, *this);
        throw;
    }
}

// Calls and members.

TScValue TScCall::Eval(TScExec& x) const
{
    if (routine != nullptr)
        return x.CallScript(*routine, args, linkHops);
    // No virtual machine object is built here for a one-argument method that has a real function.
    if (method->realFunction != nullptr && args.size() == 1)
        return TScValue::Real(EvalReal(x));
    return x.CallLibrary(*method, args, 0, *this);
}

namespace {

// Remembers the last class seen at this place in the script, so a loop over objects of one class
// looks the member up once. Names are compared by address; an equal name at another address costs
// just a new lookup. A member that was not found is remembered as null.
void FindMember(const TScMember& m, TScExec& x, const TScObject& o)
{
    const char16_t* cn = o.ScriptClassName();
    if (cn == m.cacheClass)
        return;
    const TatClass* c = x.engine.FindClass(cn);
    m.cacheMethod = c != nullptr ? c->FindMethod(m.name) : nullptr;
    m.cacheProp = c != nullptr ? c->FindProp(m.name) : nullptr;
    m.cacheClass = cn;
}

std::vector<TScValue> EvalAll(TScExec& x, const std::vector<TScExprPtr>& list)
{
    std::vector<TScValue> r;
    r.reserve(list.size());
    for (const auto& e : list)
        r.push_back(e->Eval(x));
    return r;
}

}  // namespace

// Tries the meanings of a member in a fixed order: class method, Free, property with indexes in
// parentheses, plain property, method. A property therefore wins over a method of the same name
// unless it is written as a call.
TScValue TScMember::Eval(TScExec& x) const
{
    if (classMethod != nullptr)
        return x.CallLibrary(*classMethod, args, 0, *this);
    const TScValue objValue = object->Eval(x);
    TScObject* o = ObjectOf(objValue, *this);
    const int32_t h = objValue.ToHandle();
    // Handled before the class is searched, so it works for any object and hides a member of that
    // name. A nil or already freed reference has failed in ObjectOf.
    if (ScSameText(name, u"Free")) {
        scripterState().objects.Remove(h);
        return {};
    }
    FindMember(*this, x, *o);
    if (cacheProp != nullptr && parensIndex)
        return x.GetProp(*cacheProp, EvalAll(x, args), h, *this);
    if (cacheProp != nullptr && !hasParens) {
        // An index after a property that takes none picks a character of its text, counted from 1:
        // with "abc", index 2 gives "b".
        if (cacheProp->indexCount == 0 && !indexes.empty()) {
            TScValue whole = x.GetProp(*cacheProp, {}, h, *this);
            if (!whole.IsText() || indexes.size() != 1)
                ScFailAt(*this, u"Array type required");
            const int64_t i = indexes[0]->Eval(x).ToInt64();
            if (i < 1 || i > static_cast<int64_t>(whole.RawText().size()))
                ScFailAt(*this, u"Index out of bounds (" + ScIntToStr(i) + u")");
            return TScValue::Text(std::u16string(1, whole.RawText()[static_cast<size_t>(i - 1)]));
        }
        return x.GetProp(*cacheProp, EvalAll(x, indexes), h, *this);
    }
    if (cacheMethod != nullptr) {
        // Optional parameters are part of argCount: with argCount 3 and defArgCount 1, two or
        // three arguments are accepted.
        if (static_cast<int32_t>(args.size()) > cacheMethod->argCount)
            ScFailAt(*this, u"Too many actual parameters");
        if (static_cast<int32_t>(args.size()) < cacheMethod->argCount - cacheMethod->defArgCount)
            ScFailAt(*this, u"Not enough actual parameters");
        return x.CallLibrary(*cacheMethod, args, h, *this);
    }
    ScFailAt(*this, u"Undeclared identifier: '" + name + u"'");
}

void TScMember::Assign(TScExec& x, TScValue v) const
{
    const TScValue objValue = object->Eval(x);
    TScObject* o = ObjectOf(objValue, *this);
    FindMember(*this, x, *o);
    // Parentheses that are not indexes make the member a call, and a call cannot be assigned to.
    if (cacheProp == nullptr || (hasParens && !parensIndex))
        ScFailAt(*this, u"Left side cannot be assigned to");
    x.SetProp(*cacheProp, EvalAll(x, parensIndex ? args : indexes), objValue.ToHandle(), std::move(v), *this);
}

// Indexing. The indexes are evaluated before the indexed variable is looked at: an index
// expression may call a routine that assigns that very variable.

namespace {

using TIndexValues = TFrameStore<TScValue, 4>;

void EvalIndexes(TScExec& x, const std::vector<TScExprPtr>& list, TIndexValues& values)
{
    for (size_t i = 0; i < list.size(); ++i)
        values[i] = list[i]->Eval(x);
}

const TatProperty& DefaultPropOf(TScExec& x, const TScValue& v, const TScNode& site)
{
    TScObject* o = ObjectOf(v, site);
    const TatClass* c = x.engine.FindClass(o->ScriptClassName());
    const TatProperty* p = c != nullptr ? c->DefaultProp() : nullptr;
    if (p == nullptr)
        ScFailAt(site, u"Class has no default property");
    return *p;
}

// Moves the values out, so the source must not be read from that position on; callers return right
// afterwards.
std::vector<TScValue> Rest(TIndexValues& values, size_t from, size_t count)
{
    std::vector<TScValue> r;
    for (size_t j = from; j < count; ++j)
        r.push_back(std::move(values[j]));
    return r;
}

}  // namespace

bool TScIndex::IsVariable() const
{
    return base->IsVariable();
}

TScValue TScIndex::Eval(TScExec& x) const
{
    TIndexValues idx(indexes.size());
    EvalIndexes(x, indexes, idx);
    TScValue holder;
    TScLRef baseRef;
    const TScValue* cur = nullptr;
    // A variable is read through its reference, which spares a copy of the whole array. Any other
    // base is evaluated into the holder, which keeps the items alive while cur points into them.
    if (base->IsVariable()) {
        baseRef = base->Ref(x);
        cur = baseRef.slot;
    } else {
        holder = base->Eval(x);
        cur = &holder;
    }
    const size_t n = indexes.size();
    for (size_t k = 0; k < n; ++k) {
        if (cur->Kind() == TScKind::Array) {
            const TScArray& arr = *cur->ArrayData();
            // Each index goes one dimension deeper, so a[2, 3] takes item 2 and then item 3 of
            // that item.
            cur = &arr.items[static_cast<size_t>(CheckedIndex(arr, idx[k], *this))];
        } else if (cur->IsText() && k + 1 == n) {
            const int64_t i = idx[k].ToInt64();
            if (i < 1 || i > static_cast<int64_t>(cur->RawText().size()))
                ScFailAt(*this, u"Index out of bounds (" + ScIntToStr(i) + u")");
            return TScValue::Text(std::u16string(1, cur->RawText()[static_cast<size_t>(i - 1)]));
        } else if (cur->Kind() == TScKind::Object) {
            // An object takes all indexes that are left: in a[1, 2, 3], if a[1] is an object, its
            // default property gets 2 and 3.
            const TatProperty& p = DefaultPropOf(x, *cur, *this);
            return x.GetProp(p, Rest(idx, k, n), cur->ToHandle(), *this);
        } else {
            ScFailAt(*this, u"Array type required");
        }
    }
    return *cur;
}

TScLRef TScIndex::Ref(TScExec& x) const
{
    TIndexValues idx(indexes.size());
    EvalIndexes(x, indexes, idx);
    TScLRef r = base->Ref(x);
    for (size_t k = 0; k < indexes.size(); ++k) {
        if (r.slot->Kind() != TScKind::Array)
            ScFailAt(*this, u"Variable required");
        // The reference shares ownership of the array it points into. The element stays valid even
        // if the variable is given another array while the reference is in use.
        std::shared_ptr<TScArray> arr = r.slot->ArrayPtr();
        r.slot = &arr->items[static_cast<size_t>(CheckedIndex(*arr, idx[k], *this))];
        r.keepAlive = std::move(arr);
        // The type follows the element, and becomes null where no array type was declared.
        r.type = r.type != nullptr && r.type->code == TScType::Array ? r.type->element : nullptr;
    }
    return r;
}

void TScIndex::Assign(TScExec& x, TScValue v) const
{
    // Copied before the indexes run, as an index expression may call a routine that changes the
    // source array.
    if (v.Kind() == TScKind::Array)
        v = v.DeepCopy();
    TIndexValues idx(indexes.size());
    EvalIndexes(x, indexes, idx);
    TScLRef r;
    TScValue holder;
    if (base->IsVariable()) {
        r = base->Ref(x);
    } else {
        // A result or property value may still hold an object or an array that can be stored into,
        // so it is evaluated and held for the walk.
        holder = base->Eval(x);
        r.slot = &holder;
    }
    const size_t n = indexes.size();
    for (size_t k = 0; k < n; ++k) {
        const bool last = k + 1 == n;
        TScValue& cur = *r.slot;
        if (cur.Kind() == TScKind::Array) {
            std::shared_ptr<TScArray> arr = cur.ArrayPtr();
            r.slot = &arr->items[static_cast<size_t>(CheckedIndex(*arr, idx[k], *this))];
            r.keepAlive = std::move(arr);
            r.type = r.type != nullptr && r.type->code == TScType::Array ? r.type->element : nullptr;
            if (last) {
                try {
                    ScStoreThrough(r, std::move(v));
                } catch (TScError& e) {
                    ScLocate(e, *this);
                    throw;
                }
            }
        } else if (cur.IsText() && last && base->IsVariable()) {
            const int64_t i = idx[k].ToInt64();
            if (i < 1 || i > static_cast<int64_t>(cur.RawText().size()))
                ScFailAt(*this, u"Index out of bounds (" + ScIntToStr(i) + u")");
            const std::u16string c = v.ToText();
            if (c.size() != 1)
                ScFailAt(*this, u"Incompatible types: character expected");
            cur.MutableText()[static_cast<size_t>(i - 1)] = c[0];
        } else if (cur.Kind() == TScKind::Object) {
            const TatProperty& p = DefaultPropOf(x, cur, *this);
            x.SetProp(p, Rest(idx, k, n), cur.ToHandle(), std::move(v), *this);
            // The property took the remaining indexes and the value, so the walk must not go on.
            return;
        } else {
            ScFailAt(*this, u"Left side cannot be assigned to");
        }
    }
}

// Record fields.

namespace {

// The reference points into the record's shared items, so the caller has to keep the record alive
// while using it.
TScValue& FieldOf(const TScValue& record, int32_t index, const TScNode& site)
{
    TScArray* a = record.Kind() == TScKind::Array ? record.ArrayData() : nullptr;
    if (a == nullptr || index < 0 || static_cast<size_t>(index) >= a->items.size())
        ScFailAt(site, u"Record expected");
    return a->items[static_cast<size_t>(index)];
}

}  // namespace

TScValue TScField::Eval(TScExec& x) const
{
    // Reads the one field through the reference; evaluating the base would fetch the whole record
    // first.
    if (base->IsVariable())
        return FieldOf(*base->Ref(x).slot, index, *this);
    const TScValue whole = base->Eval(x);
    return std::move(FieldOf(whole, index, *this));
}

TScLRef TScField::Ref(TScExec& x) const
{
    TScLRef r = base->Ref(x);
    // Taken from the slot before the slot moves on to the field, and kept so that the field
    // outlives a new assignment to the record variable.
    std::shared_ptr<TScArray> keep = r.slot->Kind() == TScKind::Array ? r.slot->ArrayPtr() : nullptr;
    r.slot = &FieldOf(*r.slot, index, *this);
    if (keep)
        r.keepAlive = std::move(keep);
    r.type = type;
    return r;
}

void TScField::Assign(TScExec& x, TScValue v) const
{
    if (v.Kind() == TScKind::Array)
        v = v.DeepCopy();
    // Needs a base with storage; a record returned by a function raises an error here.
    const TScLRef r = Ref(x);
    try {
        ScStoreThrough(r, std::move(v));
    } catch (TScError& e) {
        ScLocate(e, *this);
        throw;
    }
}

// Operators.

TScValue TScUnary::Eval(TScExec& x) const
{
    try {
        TScValue v = operand->Eval(x);
        switch (op) {
        case TOp::Neg: return ScNegate(v);
        case TOp::Not: return ScNot(v);
        case TOp::Plus: return v;
        }
        return v;
    } catch (TScError& e) {
        // The operator helpers know no position. An error from inside the operand keeps the place
        // it already has.
        ScLocate(e, *this);
        throw;
    }
}

TScValue TScLogical::Eval(TScExec& x) const
{
    const TScValue a = left->Eval(x);
    try {
        // With a boolean, empty or text left side, the right side runs only if it can still decide
        // the result, so a guard such as "i > 0 and a[i] = 1" does not reach the index. Other
        // kinds evaluate both sides and leave the rest to ScBinary.
        if (a.Kind() == TScKind::Boolean || a.IsEmpty() || a.IsText()) {
            const bool l = a.ToBool();
            if (isAnd && !l)
                return TScValue::Bool(false);
            if (!isAnd && l)
                return TScValue::Bool(true);
            return TScValue::Bool(right->Eval(x).ToBool());
        }
        return ScBinary(isAnd ? TScBinOp::And : TScBinOp::Or, a, right->Eval(x));
    } catch (TScError& e) {
        ScLocate(e, *this);
        throw;
    }
}

TScValue TScArrayCtor::Eval(TScExec& x) const
{
    // A high bound of -1 with a low bound of 0 is an array without items.
    if (items.empty())
        return TScValue::NewArray(0, -1, {});
    TScValue r = TScValue::NewArray(0, static_cast<int32_t>(items.size()) - 1, {});
    for (size_t i = 0; i < items.size(); ++i)
        r.ArrayData()->items[i] = items[i]->Eval(x);
    return r;
}

TScValue TScIn::Eval(TScExec& x) const
{
    const TScValue v = value->Eval(x);
    try {
        // Entries are tried in order until one matches. For 5 in [1, 4..6], 1 is not equal, then 5
        // is at least 4 and at most 6. An upper bound is evaluated only when the lower one has
        // passed.
        for (const auto& r : ranges) {
            const TScValue lo = r.first->Eval(x);
            if (!r.second) {
                if (ScEquals(v, lo))
                    return TScValue::Bool(true);
            } else if (ScCompare(v, lo) >= 0 && ScCompare(v, r.second->Eval(x)) <= 0) {
                return TScValue::Bool(true);
            }
        }
    } catch (TScError& e) {
        ScLocate(e, *this);
        throw;
    }
    return TScValue::Bool(false);
}

// Statements.

TScFlow TScCompound::Exec(TScExec& x) const
{
    return ExecList(x, body);
}

TScFlow TScAssign::Exec(TScExec& x) const
{
    // Takes the number straight from the expression into the slot, without a TScValue in between.
    if (direct != TDirect::None) {
        TScValue& slot = directGlobal ? x.globals[static_cast<size_t>(directIndex)] : x.frame.slots[directIndex];
        if (direct == TDirect::Real)
            slot.StoreReal(value->EvalReal(x));
        else
            slot.StoreWhole(value->EvalInt(x), direct == TDirect::Int64);
        return TScFlow::Normal;
    }
    // The value is evaluated before the object and the indexes of the target, so calls in it take
    // effect first.
    target->Assign(x, value->Eval(x));
    return TScFlow::Normal;
}

TScFlow TScExprStmt::Exec(TScExec& x) const
{
    expr->Eval(x);
    return TScFlow::Normal;
}

TScFlow TScIf::Exec(TScExec& x) const
{
    if (cond->EvalBool(x))
        return thenPart ? thenPart->Exec(x) : TScFlow::Normal;
    return elsePart ? elsePart->Exec(x) : TScFlow::Normal;
}

TScFlow TScCase::Exec(TScExec& x) const
{
    // Evaluated once, however many labels follow. The first label that fits decides, later
    // branches are not looked at, and nothing falls through to the next branch.
    const TScValue sel = selector->Eval(x);
    for (const TBranch& b : branches) {
        for (const auto& l : b.labels) {
            const TScValue lo = l.first->Eval(x);
            const bool hit = l.second ? (ScCompare(sel, lo) >= 0 && ScCompare(sel, l.second->Eval(x)) <= 0)
                                      : ScEquals(sel, lo);
            if (hit)
                return b.body ? b.body->Exec(x) : TScFlow::Normal;
        }
    }
    return elsePart ? elsePart->Exec(x) : TScFlow::Normal;
}

TScFlow TScWhile::Exec(TScExec& x) const
{
    while (cond->EvalBool(x)) {
        // Checked on each pass, so a stop request also ends a loop with an empty body.
        x.CheckStop();
        const TScFlow f = body ? body->Exec(x) : TScFlow::Normal;
        // Break is used up here and the loop ends as Normal, while Exit goes on outward to the
        // routine.
        if (f == TScFlow::Break)
            break;
        if (f == TScFlow::Exit)
            return f;
    }
    return TScFlow::Normal;
}

TScFlow TScRepeat::Exec(TScExec& x) const
{
    for (;;) {
        x.CheckStop();
        const TScFlow f = ExecList(x, body);
        if (f == TScFlow::Break)
            break;
        if (f == TScFlow::Exit)
            return f;
        // Tested after the body, so the body runs at least once, and a true condition ends the
        // loop.
        if (cond->EvalBool(x))
            break;
    }
    return TScFlow::Normal;
}

namespace {

// One pass of a For loop: the counter takes `i`, then the body runs.
TScFlow ForPass(TScExec& x, const TScLRef& r, int64_t i, bool whole, bool int64Kind, const TScStmt* body)
{
    // A counter that is not a whole number variable is converted on each pass; a Real one gets 3.0
    // for 3.
    if (whole)
        r.slot->StoreWhole(i, int64Kind);
    else
        *r.slot = ScCoerce(r.type, TScValue::Int64(i));
    x.CheckStop();
    return body ? body->Exec(x) : TScFlow::Normal;
}

// The passes of a For loop from a to b (already known not to be past each other), each by `pass`.
template <class F>
inline TScFlow CountedLoop(int64_t a, int64_t b, bool down, F&& pass)
{
    // The end is tested by equality after the pass, before the next step. From 1 to 3 this runs 1,
    // 2 and 3 and does not step to 4, so a limit at the edge of the 64-bit range cannot overflow.
    // A start already past the end would miss the test, hence the check in the caller.
    for (int64_t i = a;; down ? --i : ++i) {
        const TScFlow f = pass(i);
        if (f == TScFlow::Break)
            break;
        if (f == TScFlow::Exit)
            return f;
        if (i == b)
            break;
    }
    return TScFlow::Normal;
}

}  // namespace

TScFlow TScFor::Exec(TScExec& x) const
{
    // The counter variable and both bounds are evaluated once. The loop counts in a number of its
    // own, so assigning to the variable or to a bound inside the body does not change the number
    // of passes.
    const TScLRef r = var->Ref(x);
    const int64_t a = from->Eval(x).ToInt64();
    const int64_t b = to->Eval(x).ToInt64();
    const bool whole = r.type != nullptr && (r.type->code == TScType::Integer || r.type->code == TScType::Int64);
    const bool int64Kind = r.type != nullptr && r.type->code == TScType::Int64;
    if (step)
        return ExecStepped(x, r, a, b, whole, int64Kind);
    // An empty range leaves the counter variable as it was.
    if (down ? a < b : a > b)
        return TScFlow::Normal;
    if (whole) {
        // A whole-number counter: stored in place each pass; a plain block's statements run
        // straight from here.
        TScValue& counter = *r.slot;
        const TScStmt* pass = body.get();
        // Compares the exact type, since a class derived from TScCompound may have its own Exec,
        // which must not be bypassed.
        const auto* block = pass != nullptr && typeid(*pass) == typeid(TScCompound) ? static_cast<const TScCompound*>(pass)
                                                                                    : nullptr;
        return CountedLoop(a, b, down, [&](int64_t i) {
            counter.StoreWhole(i, int64Kind);
            x.CheckStop();
            if (block != nullptr)
                return ExecList(x, block->body);
            return pass != nullptr ? pass->Exec(x) : TScFlow::Normal;
        });
    }
    return CountedLoop(a, b, down, [&](int64_t i) { return ForPass(x, r, i, whole, int64Kind, body.get()); });
}

TScFlow TScFor::ExecStepped(TScExec& x, const TScLRef& r, int64_t a, int64_t b, bool whole, bool int64Kind) const
{
    // Evaluated once, after the bounds. Its sign gives the direction: 1 to 10 by 4 runs 1, 5 and
    // 9, and 10 to 1 by -4 runs 10, 6 and 2.
    const TScValue stepValue = step->Eval(x);
    if (!stepValue.IsOrdinal())
        ScFailAt(*step, u"For loop step must be a whole number");
    const int64_t by = stepValue.RawInt();
    if (by == 0)
        ScFailAt(*step, u"For loop step must not be zero");
    for (int64_t i = a; by > 0 ? i <= b : i >= b;) {
        const TScFlow f = ForPass(x, r, i, whole, int64Kind, body.get());
        if (f == TScFlow::Break)
            break;
        if (f == TScFlow::Exit)
            return f;
        // A next value outside the 64-bit range would also be past the end, so an overflow simply
        // ends the loop.
        if (__builtin_add_overflow(i, by, &i))
            break;
    }
    return TScFlow::Normal;
}

TScFlow TScTryExcept::Exec(TScExec& x) const
{
    std::u16string message;
    try {
        return ExecList(x, body);
    } catch (TScError& e) {
        // A requested stop must end the script, so its error may not be swallowed by a handler.
        if (x.engine.StopRequested())
            throw;
        message = e.message;
    }
    // Kept for a raise without a value. It is a stack because a handler may hold another try
    // statement, and the guard pops the entry even when the handler itself raises.
    x.handling.push_back(message);
    struct TPop {
        TScExec& x;
        ~TPop() { x.handling.pop_back(); }
    } pop{x};
    if (ons.empty())
        return ExecList(x, handler);
    const TOn& on = ons.front();
    if (!on.var)
        return on.body ? on.body->Exec(x) : TScFlow::Normal;
    const int32_t h = x.engine.AdoptObject(std::make_unique<TScExceptionObject>(message));
    // The object belongs to this handler and is removed at its end, however that comes about, so a
    // handle that the script has stored elsewhere is no longer valid afterwards.
    struct TFree {
        int32_t handle;
        ~TFree() { scripterState().objects.Remove(handle); }
    } release{h};
    on.var->Assign(x, TScValue::Object(h));
    return on.body ? on.body->Exec(x) : TScFlow::Normal;
}

TScFlow TScTryFinally::Exec(TScExec& x) const
{
    TScFlow f = TScFlow::Normal;
    try {
        f = ExecList(x, body);
    } catch (TScError&) {
        // The final part runs before the error goes on, except when the script is being stopped.
        // An error raised in the final part takes the place of the first one.
        if (!x.engine.StopRequested())
            ExecList(x, finalPart);
        throw;
    }
    const TScFlow g = ExecList(x, finalPart);
    // A Break or Exit in the final part overrides that of the body; otherwise the body's own flow
    // goes on.
    return g != TScFlow::Normal ? g : f;
}

TScFlow TScRaise::Exec(TScExec& x) const
{
    if (!value) {
        if (x.handling.empty())
            ScFailAt(*this, u"Re-raising an exception only allowed in exception handler");
        // Raises the innermost handled message again, now with the position of this statement.
        ScFailAt(*this, x.handling.back());
    }
    const TScValue v = value->Eval(x);
    if (v.Kind() == TScKind::Object) {
        auto* ex = scripterState().objects.FindAs<TScExceptionObject>(v.ToHandle());
        if (ex != nullptr) {
            // The text is copied first, because the object is given up on the next line.
            std::u16string msg(ex->message.data(), ex->message.size());
            scripterState().objects.Remove(v.ToHandle());
            ScFailAt(*this, std::move(msg));
        }
    }
    // Any other value is raised as its text.
    ScFailAt(*this, v.ToText());
}

// Does not return, so callers may use what they have just checked without an else branch.
void ScFailAt(const TScNode& n, std::u16string msg)
{
    throw TScError(std::move(msg), n.line, n.col);
}

void ScLocate(TScError& e, const TScNode& n)
{
    if (e.line == 0) {
        e.line = n.line;
        e.col = n.col;
    }
}
