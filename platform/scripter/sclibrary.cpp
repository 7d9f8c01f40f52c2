// The library frame: member declarations, the process-wide list of library classes and the
// argument access of wrappers.
#include "platform/scripter/sclibrary.h"

#include "platform/scripter/scast.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/scnumfmt.h"
#include "platform/scripter/scstate.h"

#include <algorithm>

// Fills the member tables of script classes, looks members up by name and carries a wrapper's
// argument writes back to the script. A library's Init gets a class from DefineClass and adds
// records to it; DefineMethod and DefineProp return the stored record, so the caller can go on
// setting fields such as varArgs. Lookups walk a table in the order of declaration and take the
// first match. Registered libraries live in the shared scripterState(), apart from any one library
// object.
TatMethod& TatMethod::SetVarArgs(std::initializer_list<int32_t> positions)
{
    varArgs.assign(positions.begin(), positions.end());
    return *this;
}

bool TatMethod::IsVarArg(int32_t position) const
{
    return std::find(varArgs.begin(), varArgs.end(), position) != varArgs.end();
}

TatMethod& TatClass::DefineMethod(std::u16string_view methodName, int32_t argCount,
                                  TatTypeKind resultKind, std::u16string_view resultClass,
                                  TatWrapper wrapper, bool isClassMethod, std::u16string_view hints,
                                  int32_t defArgCount)
{
    TatMethod& m = methods.emplace_back();
    m.name = methodName;
    m.argCount = std::max(0, argCount);
    // There are never more optional arguments than arguments: argCount 2 with defArgCount 5 stores
    // 2, so argCount minus defArgCount can't go negative.
    m.defArgCount = std::clamp(defArgCount, 0, m.argCount);
    m.resultKind = resultKind;
    m.resultClass = resultClass;
    m.wrapper = std::move(wrapper);
    m.isClassMethod = isClassMethod;
    m.hints = hints;
    // The back pointer stays good because a TatClass can be neither copied nor moved.
    m.owner = this;
    return m;
}

TatProperty& TatClass::DefineProp(std::u16string_view propName, TatTypeKind kind, TatWrapper getter,
                                  TatWrapper setter, std::u16string_view propClass, bool isClassProp,
                                  int32_t indexCount, bool isDefault)
{
    TatProperty& p = properties.emplace_back();
    p.name = propName;
    p.kind = kind;
    p.getter = std::move(getter);
    p.setter = std::move(setter);
    p.propClass = propClass;
    p.isClassProp = isClassProp;
    p.indexCount = std::max(0, indexCount);
    p.isDefault = isDefault;
    p.owner = this;
    return p;
}

void TatClass::AddConstant(std::u16string_view constName, TScValue value)
{
    constants.push_back({std::u16string(constName), std::move(value)});
}

const TatMethod* TatClass::FindMethod(std::u16string_view methodName) const
{
    for (const TatMethod& m : methods)
        if (ScSameText(m.name, methodName))
            return &m;
    return nullptr;
}

const TatProperty* TatClass::FindProp(std::u16string_view propName) const
{
    for (const TatProperty& p : properties)
        if (ScSameText(p.name, propName))
            return &p;
    return nullptr;
}

const TatProperty* TatClass::DefaultProp() const
{
    for (const TatProperty& p : properties)
        if (p.isDefault)
            return &p;
    return nullptr;
}

TatClass& TatScripterLibrary::DefineClass(std::u16string_view className)
{
    // Asking again for a name returns the class already there, so a library can add members in
    // several steps. The unique_ptr keeps each class at its address while the vector grows.
    for (const auto& c : classes)
        if (ScSameText(c->Name(), className))
            return *c;
    classes.push_back(std::make_unique<TatClass>(std::u16string(className)));
    return *classes.back();
}

void RegisterScripterLibrary(std::u16string_view name, TatLibraryFactory create, bool ExplicitLoad)
{
    scripterState().libraries.push_back({std::u16string(name), std::move(create), ExplicitLoad});
}

const TatLibraryClass* FindScripterLibrary(std::u16string_view name)
{
    for (const TatLibraryClass& c : scripterState().libraries)
        if (ScSameText(c.name, name))
            return &c;
    return nullptr;
}

void TatVirtualMachine::BadArgIndex(int32_t i)
{
    throw TScError(u"Argument index out of range (" + ScIntToStr(i) + u")");
}

void ScStoreThrough(const TScLRef& r, TScValue v)
{
    if (!r.keepAlive) {
        *r.slot = ScCoerce(r.type, std::move(v));
        return;
    }
    // The size must be read before the assignment replaces the old value. The difference is
    // negative when the new value is smaller, which lowers the array's charge.
    const int64_t before = ScValueBytes(*r.slot);
    *r.slot = ScCoerce(r.type, std::move(v));
    r.keepAlive->held.Add(ScValueBytes(*r.slot) - before);
}

void TatVirtualMachine::SetInputArg(int32_t i, TScValue v)
{
    if (i < 0 || i >= count)
        throw TScError(u"Argument index out of range (" + ScIntToStr(i) + u")");
    if (varRefs != nullptr && varRefs[i].slot != nullptr) {
        ScStoreThrough(varRefs[i], std::move(v));
        // Later reads of this argument go through inputs, so they see the value as converted to
        // the variable's type, not the one passed in.
        inputs[i] = varRefs[i].slot;
        return;
    }
    owned[i] = std::move(v);
    inputs[i] = &owned[i];
}

const TScTypeInfo* TatVirtualMachine::InputArgType(int32_t i) const
{
    // An index out of range also gives null here, where SetInputArg throws.
    if (i < 0 || i >= count || varRefs == nullptr || varRefs[i].slot == nullptr)
        return nullptr;
    return varRefs[i].type;
}

const TScValue& TatVirtualMachine::GetArrayIndex(int32_t i) const
{
    if (i < 0 || i >= indexTotal)
        throw TScError(u"Index count mismatch");
    return arrayIndexes[i];
}
