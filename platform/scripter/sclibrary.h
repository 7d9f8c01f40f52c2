// The library frame: script libraries (functions, properties, constants and classes that a
// script sees after naming the library in its uses clause), their process-wide registration and
// the virtual machine through which a wrapper reads its arguments and returns its result.
#pragma once

#include "platform/scripter/scvalue.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TatScripter;
class TatVirtualMachine;
class TatClass;

// The kinds of results and properties; the numbers are those of the engine's type-kind list.
enum TatTypeKind : int32_t {
    tkNone = 0,
    tkInteger = 1,
    tkChar = 2,
    tkEnumeration = 3,
    tkFloat = 4,
    tkString = 5,
    tkClass = 7,
    tkVariant = 12,
    tkInt64 = 16,
};

using TatWrapper = std::function<void(TatVirtualMachine&)>;

struct TatMethod {
    std::u16string name;
    int32_t argCount = 0;     // arguments a call passes at most
    int32_t defArgCount = 0;  // of them, how many may be left out at the end
    TatTypeKind resultKind = tkNone;
    std::u16string resultClass;
    TatWrapper wrapper;
    bool isClassMethod = false;
    std::u16string hints;
    std::vector<int32_t> varArgs;  // 0-based positions passed by reference
    const TatClass* owner = nullptr;
    // A routine of one real argument with a real result may name the plain function that its
    // wrapper calls; the engine then calls it directly. It reports failures by throwing TScError.
    double (*realFunction)(double) = nullptr;

    // Marks argument positions (0-based) as by-reference.
    TatMethod& SetVarArgs(std::initializer_list<int32_t> positions);
    bool IsVarArg(int32_t position) const;
};

struct TatProperty {
    std::u16string name;
    TatTypeKind kind = tkVariant;
    TatWrapper getter;
    TatWrapper setter;
    std::u16string propClass;
    bool isClassProp = false;
    int32_t indexCount = 0;  // indexed properties read their indexes with GetArrayIndex
    bool isDefault = false;  // reached by indexing the object itself: list[i]
    const TatClass* owner = nullptr;
};

struct TatConstant {
    std::u16string name;
    TScValue value;
};

// The members of one script class. The library's own class (empty name) holds the members that
// scripts call without qualification.
class TatClass {
public:
    explicit TatClass(std::u16string className) : name(std::move(className)) {}
    TatClass(const TatClass&) = delete;
    TatClass& operator=(const TatClass&) = delete;

    TatMethod& DefineMethod(std::u16string_view methodName, int32_t argCount, TatTypeKind resultKind,
                            std::u16string_view resultClass, TatWrapper wrapper,
                            bool isClassMethod = false, std::u16string_view hints = {},
                            int32_t defArgCount = 0);
    TatProperty& DefineProp(std::u16string_view propName, TatTypeKind kind, TatWrapper getter,
                            TatWrapper setter, std::u16string_view propClass = {},
                            bool isClassProp = false, int32_t indexCount = 0, bool isDefault = false);
    void AddConstant(std::u16string_view constName, TScValue value);

    const std::u16string& Name() const { return name; }
    const std::deque<TatMethod>& Methods() const { return methods; }
    const std::deque<TatProperty>& Properties() const { return properties; }
    const std::deque<TatConstant>& Constants() const { return constants; }
    const TatMethod* FindMethod(std::u16string_view methodName) const;
    const TatProperty* FindProp(std::u16string_view propName) const;
    const TatProperty* DefaultProp() const;

private:
    std::u16string name;
    std::deque<TatMethod> methods;       // deques keep the records in place as they grow
    std::deque<TatProperty> properties;
    std::deque<TatConstant> constants;
};

// Base of every script library. A library keeps no state of its own; each script engine object
// that loads it owns one instance.
class TatScripterLibrary {
public:
    explicit TatScripterLibrary(TatScripter& owner) : scripter(owner) {}
    virtual ~TatScripterLibrary() = default;
    TatScripterLibrary(const TatScripterLibrary&) = delete;
    TatScripterLibrary& operator=(const TatScripterLibrary&) = delete;

    // Declares the library's members; called once, when the library is loaded.
    virtual void Init() = 0;
    virtual void Finalize() {}
    // Every library class also offers `static std::u16string_view LibraryName()`.

    TatScripter& Scripter() const { return scripter; }
    const std::vector<std::unique_ptr<TatClass>>& Classes() const { return classes; }

protected:
    // The library's own class for an empty name, otherwise a named script class.
    TatClass& DefineClass(std::u16string_view className = {});

private:
    TatScripter& scripter;
    std::vector<std::unique_ptr<TatClass>> classes;
};

using TatLibraryFactory = std::function<std::unique_ptr<TatScripterLibrary>(TatScripter&)>;

struct TatLibraryClass {
    std::u16string name;
    TatLibraryFactory create;
    bool explicitLoad = true;
};

// Adds a library class to the process-wide list, in registration order. With ExplicitLoad set a
// script sees the library only after naming it in its uses clause; without, every engine object
// loads it by itself.
void RegisterScripterLibrary(std::u16string_view name, TatLibraryFactory create, bool ExplicitLoad);

template <class LibraryClass>
void RegisterScripterLibrary(bool ExplicitLoad)
{
    RegisterScripterLibrary(
        LibraryClass::LibraryName(),
        [](TatScripter& s) { return std::unique_ptr<TatScripterLibrary>(new LibraryClass(s)); },
        ExplicitLoad);
}

// The first registered library of that name, ignoring case; null when none.
const TatLibraryClass* FindScripterLibrary(std::u16string_view name);

// A reference to a script variable (or array element) that a by-reference argument writes to.
struct TScTypeInfo;
struct TScLRef {
    TScValue* slot = nullptr;
    const TScTypeInfo* type = nullptr;     // declared type of the variable, null for variants
    std::shared_ptr<TScArray> keepAlive;   // the array that holds the element
};

// Stores a value, converted to the variable's type, through a reference; an element of an array
// or a record charges the array's share of the run's memory for what its text grew by.
void ScStoreThrough(const TScLRef& r, TScValue v);

// What a wrapper sees of one call.
class TatVirtualMachine {
public:
    // The arguments are read where they live (args[i]); a value argument that a wrapper writes
    // moves into temps[i] first, so the script's variables see only by-reference writes.
    TatVirtualMachine(TatScripter& engine, const TScValue** args, TScValue* temps, int32_t argCount,
                      TScLRef* refs, const TScValue* indexes, int32_t indexCount, int32_t currentObject)
        : scripter(engine), inputs(args), owned(temps), count(argCount), varRefs(refs),
          arrayIndexes(indexes), indexTotal(indexCount), object(currentObject) {}

    // Argument i (0-based); throws when the call has no such argument.
    const TScValue& GetInputArg(int32_t i) const
    {
        if (i < 0 || i >= count)
            BadArgIndex(i);
        return *inputs[i];
    }
    int32_t InputArgCount() const { return count; }
    // Sets the call's result.
    void ReturnOutputArg(TScValue v) { result = std::move(v); }
    // Writes a value back into argument i; for a by-reference argument the script's variable
    // receives it.
    void SetInputArg(int32_t i, TScValue v);
    // Declared type of the script variable behind by-reference argument i; null for variants
    // and value arguments.
    const struct TScTypeInfo* InputArgType(int32_t i) const;
    // Index i of an indexed property access.
    const TScValue& GetArrayIndex(int32_t i) const;
    // The object whose method or property is called; 0 for library functions.
    int32_t CurrentObject() const { return object; }
    TatScripter& Scripter() const { return scripter; }

    TScValue& Result() { return result; }

private:
    [[noreturn]] static void BadArgIndex(int32_t i);

    TatScripter& scripter;
    const TScValue** inputs;
    TScValue* owned;
    int32_t count;
    TScLRef* varRefs;  // per argument; slot null where the argument is a value
    const TScValue* arrayIndexes;
    int32_t indexTotal;
    int32_t object;
    TScValue result;
};
