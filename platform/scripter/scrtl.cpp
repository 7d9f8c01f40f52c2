// The run-time library declared as a library like every other; wrappers convert their arguments
// with the engine's conversions, so their failures become run-time errors of the script.
#include "platform/scripter/scrtl.h"

#include "platform/scripter/scast.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/sclimits.h"
#include "platform/scripter/scnumfmt.h"
#include "platform/scripter/scripter.h"
#include "platform/scripter/scrtlparts.h"
#include "platform/scripter/scstate.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace {

using VM = TatVirtualMachine;

// Defines the routines and classes that scripts call without naming a library member by member:
// Init hands each class to a Define function, which registers a name, an argument count and a
// lambda for every entry. A lambda reads its arguments from the virtual machine, checks them and
// gives back a value, or writes to a by-reference argument with SetInputArg. Lists and exceptions
// live in the shared object table; Create stores one there through the engine and returns its
// handle, and later calls find it again by the current object. Code that changes a string list
// must keep its held bytes in step with its lines.
constexpr double kPi = 3.14159265358979323846;
constexpr double kUnixEpochDays = 25569.0;  // days from 1899-12-30 to 1970-01-01

// Stops infinity and NaN before they reach the script: Exp(1000) overflows to infinity and becomes
// an error here.
double Checked(double v)
{
    if (!std::isfinite(v))
        ScInvalidFloat();
    return v;
}

// The limit 2^63 is one more than the largest 64-bit integer, so it is refused, while -2^63 still
// fits. The test must come before the cast, because casting a double outside the range is
// undefined in C++.
int64_t TruncChecked(double v)
{
    if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v < -9.2233720368547758e18)
        throw TScError(u"Integer overflow");
    return static_cast<int64_t>(std::trunc(v));
}

// Looks the object up anew at each call, so a handle whose object is gone gives a script error
// instead of a dangling reference.
TScStringList& ListOf(const VM& vm)
{
    auto* list = scripterState().objects.FindAs<TScStringList>(vm.CurrentObject());
    if (list == nullptr)
        throw TScError(u"Invalid object reference");
    return *list;
}

// Indexes count from 0: a list of 3 lines takes 0 to 2 and an empty one takes none. The test is
// made on the signed value, since a negative index cast to size_t would become a huge one.
size_t ListIndex(const TScStringList& list, const TScValue& v)
{
    const int64_t i = v.ToInt64();
    if (i < 0 || i >= static_cast<int64_t>(list.items.size()))
        throw TScError(u"List index out of bounds (" + ScIntToStr(i) + u")");
    return static_cast<size_t>(i);
}

// Cuts every unit up to the blank, so tabs, line ends and other control characters go as well. In
// a text of blanks alone the first loop runs to the end and the result is empty.
std::u16string TrimText(std::u16string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ')
        ++b;
    while (e > b && s[e - 1] <= u' ')
        --e;
    return std::u16string(s.substr(b, e - b));
}

// Inc and Dec: whole numbers stay whole, reals are allowed as well.
void Step(VM& vm, int sign)
{
    const TScValue by = vm.InputArgCount() > 1 ? vm.GetInputArg(1) : TScValue::Int(1);
    // The result goes back into argument 0, which Inc and Dec declare as by-reference, so the
    // caller's variable changes.
    vm.SetInputArg(0, ScBinary(sign > 0 ? TScBinOp::Add : TScBinOp::Sub, vm.GetInputArg(0), by));
}

// Copy(A), Copy(A, Index), Copy(A, Index, Count) of an array: a new dynamic array of the
// elements from the 0-based Index on.
TScValue CopyArray(const VM& vm, const TScArray& a)
{
    const auto size = static_cast<int64_t>(a.items.size());
    // Bounds are clamped, not refused. For 5 elements, Index 3 and Count 10 give from 3 and count
    // 2, and a negative Index starts at 0 with Count unchanged. Since from is at most size, the
    // upper bound for count never falls below 0.
    const int64_t from = std::clamp<int64_t>(vm.InputArgCount() > 1 ? vm.GetInputArg(1).ToInt64() : 0, 0, size);
    const int64_t count = std::clamp<int64_t>(vm.InputArgCount() > 2 ? vm.GetInputArg(2).ToInt64() : size, 0,
                                              size - from);
    std::vector<TScValue> items;
    items.reserve(static_cast<size_t>(count));
    // Elements are copied in depth, so that an array inside an array is not shared between the
    // source and the result.
    for (int64_t i = from; i < from + count; ++i)
        items.push_back(a.items[static_cast<size_t>(i)].DeepCopy());
    return TScValue::NewDynArray(std::move(items));
}

// SetLength of a text (new units are blanks) or of a dynamic array (new elements take their
// type's starting value); the array is always a new one, as after a copy.
void SetLength(VM& vm)
{
    const TScValue& a = vm.GetInputArg(0);
    const int64_t n = vm.GetInputArg(1).ToInt64();
    // Must come before the casts to size_t below, which would turn a negative length into a huge
    // one.
    if (n < 0)
        throw TScError(u"Range check error");
    if (a.Kind() != TScKind::Array) {
        std::u16string s = a.ToText();
        // A length over the limit is passed on as the limit plus one, so the cast cannot cut it
        // down to a small, acceptable number where size_t is narrower than 64 bits.
        ScCheckTextSize(static_cast<uint64_t>(n) > ScMaxTextUnits() ? ScMaxTextUnits() + 1 : static_cast<size_t>(n));
        s.resize(static_cast<size_t>(n), u' ');
        vm.SetInputArg(0, TScValue::Text(std::move(s)));
        return;
    }
    const TScTypeInfo* type = vm.InputArgType(0);
    // Both the value and, where it is known, the declared type of the variable must be dynamic; a
    // fixed array keeps its length.
    if (!a.ArrayData()->dynamic || (type != nullptr && !type->dynamic))
        throw TScError(u"Dynamic array expected");
    if (n > kScMaxArrayItems)
        throw TScError(u"Array too large");
    const TScTypeInfo* element = type != nullptr ? type->element : nullptr;
    const std::vector<TScValue>& old = a.ArrayData()->items;
    std::vector<TScValue> items;
    items.reserve(static_cast<size_t>(n));
    // Going from 3 elements to 5 copies three and adds two starting values; going to 2 leaves the
    // third out.
    for (size_t i = 0; i < static_cast<size_t>(n); ++i)
        items.push_back(i < old.size() ? old[i].DeepCopy() : ScDefaultValue(element));
    // Stored last, because a and old refer to the argument that is replaced here.
    vm.SetInputArg(0, TScValue::NewDynArray(std::move(items)));
}

void DefineRoutines(TatClass& c)
{
    c.DefineMethod(u"IntToStr", 1, tkVariant, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Text(ScIntToStr(vm.GetInputArg(0).ToInt64())));
    }, false, u"Value: Integer");
    c.DefineMethod(u"FloatToStr", 1, tkVariant, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Text(ScFloatToStr(vm.GetInputArg(0).ToReal())));
    }, false, u"Value: Double");
    c.DefineMethod(u"FormatFloat", 2, tkVariant, {}, [](VM& vm) {
        // The picture is read in place where it is a text already.
        const TScValue& picture = vm.GetInputArg(0);
        // Kept in a named variable because the view passed to ScFormatFloat points into it; it
        // stays empty when the picture is a text already.
        const std::u16string converted = picture.IsText() ? std::u16string() : picture.ToText();
        const double value = vm.GetInputArg(1).ToReal();
        vm.ReturnOutputArg(TScValue::Text(ScFormatFloat(picture.IsText() ? std::u16string_view(picture.RawText()) : converted, value)));
    }, false, u"Format: string; Value: Double");
    c.DefineMethod(u"Format", 2, tkVariant, {}, [](VM& vm) {
        const TScValue& a = vm.GetInputArg(1);
        if (a.Kind() == TScKind::Array) {
            vm.ReturnOutputArg(TScValue::Text(ScFormat(vm.GetInputArg(0).ToText(), a.ArrayData()->items)));
            return;
        }
        // A single value that is not an array is formatted as a list of one.
        vm.ReturnOutputArg(TScValue::Text(ScFormat(vm.GetInputArg(0).ToText(), {a})));
    }, false, u"Format: string; Args: array of const");
    c.DefineMethod(u"StrToInt", 1, tkInteger, {}, [](VM& vm) {
        const std::u16string s = vm.GetInputArg(0).ToText();
        int64_t v = 0;
        if (!ScStrToInt64(s, v))
            throw TScError(u"'" + s + u"' is not a valid integer value");
        vm.ReturnOutputArg(TScValue::Int64(v));
    }, false, u"S: string");
    c.DefineMethod(u"StrToInt64", 1, tkInt64, {}, [](VM& vm) {
        const std::u16string s = vm.GetInputArg(0).ToText();
        int64_t v = 0;
        if (!ScStrToInt64(s, v))
            throw TScError(u"'" + s + u"' is not a valid integer value");
        vm.ReturnOutputArg(TScValue::Int64(v));
    }, false, u"S: string");
    c.DefineMethod(u"StrToIntDef", 2, tkInteger, {}, [](VM& vm) {
        int64_t v = 0;
        // The default is converted only when the text is no number, so a default that cannot be
        // converted does no harm beside a valid text.
        if (!ScStrToInt64(vm.GetInputArg(0).ToText(), v)) {
            vm.ReturnOutputArg(TScValue::Int64(vm.GetInputArg(1).ToInt64()));
            return;
        }
        vm.ReturnOutputArg(TScValue::Int64(v));
    }, false, u"S: string; Default: Integer");
    c.DefineMethod(u"StrToFloat", 1, tkVariant, {}, [](VM& vm) {
        const std::u16string s = vm.GetInputArg(0).ToText();
        double v = 0;
        if (!ScStrToFloat(s, v))
            throw TScError(u"'" + s + u"' is not a valid floating point value");
        vm.ReturnOutputArg(TScValue::Real(v));
    }, false, u"S: string");
    c.DefineMethod(u"Copy", 3, tkVariant, {}, [](VM& vm) {
        const TScValue& a = vm.GetInputArg(0);
        if (a.Kind() == TScKind::Array) {
            vm.ReturnOutputArg(CopyArray(vm, *a.ArrayData()));
            return;
        }
        const std::u16string s = a.ToText();
        // Positions in a text count from 1, unlike those of the array branch above. A missing
        // Index means 1 and a missing Count the whole length.
        int64_t from = vm.InputArgCount() > 1 ? vm.GetInputArg(1).ToInt64() : 1;
        int64_t count = vm.InputArgCount() > 2 ? vm.GetInputArg(2).ToInt64()
                                               : static_cast<int64_t>(s.size());
        if (from < 1)
            from = 1;
        const int64_t len = static_cast<int64_t>(s.size());
        if (from > len || count <= 0) {
            vm.ReturnOutputArg(TScValue::Text({}));
            return;
        }
        // From 4 with count 10 in 'Hello' leaves 5 - 4 + 1 = 2 units, 'lo'. The test above keeps
        // from within the text, so at least one unit remains.
        count = std::min(count, len - from + 1);
        vm.ReturnOutputArg(TScValue::Text(s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count))));
    }, false, u"S: string; Index: Integer; Count: Integer", 2);
    c.DefineMethod(u"SetLength", 2, tkNone, {}, [](VM& vm) { SetLength(vm); }, false,
                   u"var S: string; NewLength: Integer").SetVarArgs({0});
    // Anything but an array is measured as text in UTF-16 units: Length(1234) is 4, and a
    // character outside the basic plane counts as 2.
    c.DefineMethod(u"Length", 1, tkInteger, {}, [](VM& vm) {
        const TScValue& a = vm.GetInputArg(0);
        if (a.Kind() == TScKind::Array)
            vm.ReturnOutputArg(TScValue::Int(static_cast<int32_t>(a.ArrayData()->items.size())));
        else
            vm.ReturnOutputArg(TScValue::Int(static_cast<int32_t>(a.ToText().size())));
    }, false, u"S: string");
    // An array from 1 with 5 elements gives 5, and an empty one from 0 gives -1, so a loop from
    // Low to High does not turn. A text gives its length, to go with the 1 that Low returns for
    // it.
    c.DefineMethod(u"High", 1, tkInteger, {}, [](VM& vm) {
        const TScValue& a = vm.GetInputArg(0);
        if (a.Kind() == TScKind::Array)
            vm.ReturnOutputArg(TScValue::Int64(a.ArrayData()->low + static_cast<int64_t>(a.ArrayData()->items.size()) - 1));
        else
            vm.ReturnOutputArg(TScValue::Int(static_cast<int32_t>(a.ToText().size())));
    }, false, u"X: array");
    c.DefineMethod(u"Low", 1, tkInteger, {}, [](VM& vm) {
        const TScValue& a = vm.GetInputArg(0);
        vm.ReturnOutputArg(TScValue::Int(a.Kind() == TScKind::Array ? a.ArrayData()->low : 1));
    }, false, u"X: array");
    c.DefineMethod(u"Delete", 3, tkNone, {}, [](VM& vm) {
        std::u16string s = vm.GetInputArg(0).ToText();
        const int64_t from = vm.GetInputArg(1).ToInt64();
        const int64_t count = vm.GetInputArg(2).ToInt64();
        const int64_t len = static_cast<int64_t>(s.size());
        // A start outside the text or a count below 1 changes nothing; unlike in Copy, a start
        // below 1 is not moved to 1. Deleting 10 from position 5 of 'abcdef' takes min(10, 2) = 2
        // units and leaves 'abcd'.
        if (from >= 1 && from <= len && count > 0)
            s.erase(static_cast<size_t>(from - 1), static_cast<size_t>(std::min(count, len - from + 1)));
        vm.SetInputArg(0, TScValue::Text(std::move(s)));
    }, false, u"var S: string; Index: Integer; Count: Integer").SetVarArgs({0});
    c.DefineMethod(u"Insert", 3, tkNone, {}, [](VM& vm) {
        const std::u16string src = vm.GetInputArg(0).ToText();
        std::u16string s = vm.GetInputArg(1).ToText();
        int64_t at = vm.GetInputArg(2).ToInt64();
        // In 'abc' a position of 0 becomes 1 and inserts in front, and 10 becomes 4 and appends.
        at = std::clamp<int64_t>(at, 1, static_cast<int64_t>(s.size()) + 1);
        // Checked on the two sizes before the insertion, so a text past the limit is never built.
        ScCheckTextSize(s.size(), src.size());
        s.insert(static_cast<size_t>(at - 1), src);
        vm.SetInputArg(1, TScValue::Text(std::move(s)));
    }, false, u"Source: string; var S: string; Index: Integer").SetVarArgs({1});
    c.DefineMethod(u"UpperCase", 1, tkVariant, {}, [](VM& vm) {
        std::u16string s = vm.GetInputArg(0).ToText();
        // Only the letters a to z change; accented and other letters stay as they are.
        for (char16_t& ch : s)
            if (ch >= u'a' && ch <= u'z')
                ch = static_cast<char16_t>(ch - 32);
        vm.ReturnOutputArg(TScValue::Text(std::move(s)));
    }, false, u"S: string");
    c.DefineMethod(u"LowerCase", 1, tkVariant, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Text(ScLowerText(vm.GetInputArg(0).ToText())));
    }, false, u"S: string");
    c.DefineMethod(u"Trim", 1, tkVariant, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Text(TrimText(vm.GetInputArg(0).ToText())));
    }, false, u"S: string");
    c.DefineMethod(u"Chr", 1, tkVariant, {}, [](VM& vm) {
        const int64_t v = vm.GetInputArg(0).ToInt64();
        // The result is one UTF-16 unit. Without the test the cast would drop the high bits, and
        // 65601 would come out as 'A'.
        if (v < 0 || v > 0xFFFF)
            throw TScError(u"Range check error");
        vm.ReturnOutputArg(TScValue::Text(std::u16string(1, static_cast<char16_t>(v))));
    }, false, u"X: Integer");
    // A text gives the code of its first unit, so an empty one has no answer and is an error. A
    // real is refused rather than rounded.
    c.DefineMethod(u"Ord", 1, tkInteger, {}, [](VM& vm) {
        const TScValue& a = vm.GetInputArg(0);
        if (a.IsText()) {
            if (a.RawText().empty())
                throw TScError(u"Range check error");
            vm.ReturnOutputArg(TScValue::Int(a.RawText()[0]));
            return;
        }
        if (a.Kind() == TScKind::Real)
            throw TScError(u"Ordinal type required");
        vm.ReturnOutputArg(TScValue::Int64(a.ToInt64()));
    }, false, u"X: Ordinal");
    c.DefineMethod(u"Inc", 2, tkNone, {}, [](VM& vm) { Step(vm, 1); }, false,
                   u"var X: Ordinal; N: Integer", 1).SetVarArgs({0});
    c.DefineMethod(u"Dec", 2, tkNone, {}, [](VM& vm) { Step(vm, -1); }, false,
                   u"var X: Ordinal; N: Integer", 1).SetVarArgs({0});
    c.DefineMethod(u"Assigned", 1, tkVariant, {}, [](VM& vm) {
        // Only compares the handle with 0; the object table is not searched.
        vm.ReturnOutputArg(TScValue::Bool(vm.GetInputArg(0).ToHandle() != 0));
    }, false, u"P: TObject");
    c.DefineMethod(u"ShowMessage", 1, tkNone, {}, [](VM& vm) {
        const std::u16string text = vm.GetInputArg(0).ToText();
        if (TScMessageSeam* seam = scripterState().messages) {
            // May throw when the script was stopped, and then the message is not shown. Without a
            // seam there is nothing to wait for, and the call does nothing more.
            vm.Scripter().PollBeforeWait();
            seam->ShowMessage(text);
        }
    }, false, u"Msg: string");
}

void DefineMaths(TatClass& c)
{
    c.DefineMethod(u"Abs", 1, tkVariant, {}, [](VM& vm) {
        const TScValue& a = vm.GetInputArg(0);
        // Whole numbers stay whole and go through ScNegate; any other value is converted to a
        // real.
        if (a.IsOrdinal())
            vm.ReturnOutputArg(a.RawInt() < 0 ? ScNegate(a) : a);
        else
            vm.ReturnOutputArg(TScValue::Real(std::fabs(a.ToReal())));
    }, false, u"X: Double");
    c.DefineMethod(u"Round", 1, tkInteger, {}, [](VM& vm) {
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        vm.ReturnOutputArg(TScValue::Int64(ScRoundHalfEven(vm.GetInputArg(0).ToReal())));
    }, false, u"X: Double");
    c.DefineMethod(u"Trunc", 1, tkInteger, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Int64(TruncChecked(vm.GetInputArg(0).ToReal())));
    }, false, u"X: Double");
    c.DefineMethod(u"Sqr", 1, tkVariant, {}, [](VM& vm) {
        const TScValue& a = vm.GetInputArg(0);
        vm.ReturnOutputArg(a.IsOrdinal() ? ScBinary(TScBinOp::Mul, a, a)
                                         : TScValue::Real(a.ToReal() * a.ToReal()));
    }, false, u"X: Double");
    ScDefineRealFunction(c, u"Int", [](double v) { return std::trunc(v); });
    // Keeps the sign: -2.75 gives -0.75, so Int and Frac add up to the value again.
    ScDefineRealFunction(c, u"Frac", [](double v) { return v - std::trunc(v); });
    ScDefineRealFunction(c, u"Sqrt", [](double v) {
        if (v < 0)
            ScInvalidFloat();
        return std::sqrt(v);
    });
    ScDefineRealFunction(c, u"Sin", [](double v) { return std::sin(v); });
    ScDefineRealFunction(c, u"Cos", [](double v) { return std::cos(v); });
    ScDefineRealFunction(c, u"ArcTan", [](double v) { return std::atan(v); });
    ScDefineRealFunction(c, u"Exp", [](double v) { return Checked(std::exp(v)); });
    // Zero is refused as well, since its logarithm would be minus infinity.
    ScDefineRealFunction(c, u"Ln", [](double v) {
        if (v <= 0)
            ScInvalidFloat();
        return std::log(v);
    });
    c.DefineMethod(u"Power", 2, tkFloat, {}, [](VM& vm) {
        const double b = vm.GetInputArg(0).ToReal(), e = vm.GetInputArg(1).ToReal();
        // Exponent 0 gives 1 for any base without calling pow. A negative base with a fractional
        // exponent gives NaN, and 10 to the power 400 gives infinity; Checked turns both into
        // errors.
        vm.ReturnOutputArg(TScValue::Real(e == 0.0 ? 1.0 : Checked(std::pow(b, e))));
    }, false, u"Base: Double; Exponent: Double");
    c.DefineMethod(u"Pi", 0, tkFloat, {}, [](VM& vm) { vm.ReturnOutputArg(TScValue::Real(kPi)); });
    c.DefineMethod(u"Now", 0, tkVariant, {}, [](VM& vm) { vm.ReturnOutputArg(TScValue::DateTime(ScNowDateTime())); });
}

void DefineStringList(TatClass& c, TatScripter& owner)
{
    // The script receives only a handle; the object is freed with the engine at the latest. The
    // captured reference to the engine holds because the engine owns this library.
    c.DefineMethod(u"Create", 0, tkClass, u"TStringList", [&owner](VM& vm) {
        vm.ReturnOutputArg(TScValue::Object(owner.AdoptObject(std::make_unique<TScStringList>())));
    }, true);
    c.DefineMethod(u"Add", 1, tkInteger, {}, [](VM& vm) {
        TScStringList& list = ListOf(vm);
        list.items.push_back(vm.GetInputArg(0).ToText());
        // The new line is charged to the held bytes right away, which may set off the memory
        // alarm; the result is the 0-based index of the line.
        list.held.Add(TScStringList::LineBytes(list.items.back()));
        vm.ReturnOutputArg(TScValue::Int(static_cast<int32_t>(list.items.size() - 1)));
    }, false, u"S: string");
    c.DefineMethod(u"Clear", 0, tkNone, {}, [](VM& vm) {
        TScStringList& list = ListOf(vm);
        list.items.clear();
        list.held.Set(0);
    });
    c.DefineProp(u"Count", tkInteger, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Int(static_cast<int32_t>(ListOf(vm).items.size())));
    }, nullptr);
    c.DefineProp(u"Strings", tkVariant, [](VM& vm) {
        TScStringList& list = ListOf(vm);
        vm.ReturnOutputArg(TScValue::Text(list.items[ListIndex(list, vm.GetArrayIndex(0))]));
    }, [](VM& vm) {
        TScStringList& list = ListOf(vm);
        std::u16string& line = list.items[ListIndex(list, vm.GetArrayIndex(0))];
        std::u16string text = vm.GetInputArg(0).ToText();
        // Charges only the difference between the new line and the old one. It must be worked out
        // before the move below, which changes both texts.
        list.held.Add(TScStringList::LineBytes(text) - TScStringList::LineBytes(line));
        line = std::move(text);
    }, {}, false, 1, true);
    c.DefineProp(u"Text", tkVariant, [](VM& vm) { vm.ReturnOutputArg(TScValue::Text(ListOf(vm).Text())); },
                 [](VM& vm) { ListOf(vm).SetText(vm.GetInputArg(0).ToText()); });
}

// Looks for the base type TScListObject, not for TScList, so the methods of TList work on any
// object derived from it.
TScListObject& ObjectListOf(const VM& vm)
{
    auto* list = scripterState().objects.FindAs<TScListObject>(vm.CurrentObject());
    if (list == nullptr)
        throw TScError(u"Invalid object reference");
    return *list;
}

// Accepts 0 to Count - 1 and tests the 64-bit value first, so that a large index is not cut down
// to a valid one by the cast.
int32_t ObjectListIndex(const TScListObject& list, const TScValue& v)
{
    const int64_t i = v.ToInt64();
    if (i < 0 || i >= list.Count())
        throw TScError(u"List index out of bounds (" + ScIntToStr(i) + u")");
    return static_cast<int32_t>(i);
}

void DefineList(TatClass& c, TatScripter& owner)
{
    c.DefineMethod(u"Create", 0, tkClass, u"TList", [&owner](VM& vm) {
        vm.ReturnOutputArg(TScValue::Object(owner.AdoptObject(std::make_unique<TScList>())));
    }, true);
    c.DefineMethod(u"Add", 1, tkInteger, {}, [](VM& vm) {
        vm.ReturnOutputArg(TScValue::Int(ObjectListOf(vm).Add(vm.GetInputArg(0))));
    }, false, u"Item: Pointer");
    c.DefineMethod(u"Delete", 1, tkNone, {}, [](VM& vm) {
        TScListObject& list = ObjectListOf(vm);
        list.Delete(ObjectListIndex(list, vm.GetInputArg(0)));
    }, false, u"Index: Integer");
    c.DefineMethod(u"Clear", 0, tkNone, {}, [](VM& vm) { ObjectListOf(vm).Clear(); });
    c.DefineProp(u"Count", tkInteger, [](VM& vm) { vm.ReturnOutputArg(TScValue::Int(ObjectListOf(vm).Count())); }, nullptr);
    c.DefineProp(u"Items", tkVariant, [](VM& vm) {
        const TScListObject& list = ObjectListOf(vm);
        vm.ReturnOutputArg(list.Item(ObjectListIndex(list, vm.GetArrayIndex(0))));
    }, [](VM& vm) {
        TScListObject& list = ObjectListOf(vm);
        list.SetItem(ObjectListIndex(list, vm.GetArrayIndex(0)), vm.GetInputArg(0));
    }, {}, false, 1, true);
}

void DefineException(TatClass& c, TatScripter& owner)
{
    c.DefineMethod(u"Create", 1, tkClass, u"Exception", [&owner](VM& vm) {
        const int32_t h = owner.AdoptObject(std::make_unique<TScExceptionObject>(vm.GetInputArg(0).ToText()));
        vm.ReturnOutputArg(TScValue::Object(h));
    }, true, u"Msg: string");
    // Holds no state and is captured by value in both accessors, since they outlive this function
    // and its local variables.
    auto self = [](const VM& vm) -> TScExceptionObject& {
        auto* e = scripterState().objects.FindAs<TScExceptionObject>(vm.CurrentObject());
        if (e == nullptr)
            throw TScError(u"Invalid object reference");
        return *e;
    };
    c.DefineProp(u"Message", tkVariant, [self](VM& vm) { vm.ReturnOutputArg(TScValue::Text(self(vm).message)); },
                 [self](VM& vm) { self(vm).message = vm.GetInputArg(0).ToText(); });
}

}  // namespace

// Works in two passes: the first adds up the length and checks it against the text limit, so
// nothing is built for a list that is too long. Every line gets a line end, the last one too: 'a'
// and 'bc' give 3 + 4 = 7 units, and an empty list gives an empty text.
std::u16string TScStringList::Text() const
{
    size_t total = 0;
    for (const std::u16string& s : items) {
        ScCheckTextSize(total, s.size() + 2);
        total += s.size() + 2;
    }
    std::u16string r;
    r.reserve(total);
    for (const std::u16string& s : items) {
        r += s;
        r += u"\r\n";
    }
    return r;
}

// CR, LF and the pair CR LF each end one line, so 'a', CR LF, CR LF, 'b' gives the three lines
// 'a', '' and 'b'. The text must not point into the items, which are cleared first.
void TScStringList::SetText(std::u16string_view text)
{
    items.clear();
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            items.emplace_back(text.substr(start, i - start));
            // Skips the LF of a pair, which would otherwise add an empty line.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Takes a last line without a line end. A text that ends with one adds no empty line, so what
    // Text wrote reads back as the same lines.
    if (start < text.size())
        items.emplace_back(text.substr(start));
    Recharge();
}

// Sets the charge from the lines as they are now instead of adding to it, so it is right whatever
// was charged before.
void TScStringList::Recharge()
{
    int64_t bytes = 0;
    for (const std::u16string& line : items)
        bytes += LineBytes(line);
    held.Set(bytes);
}

// The whole part counts days and the fraction is the time of day: 43200000 ms after the Unix epoch
// is half a day, giving 25569.5.
double ScNowDateTime()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const double ms = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    return kUnixEpochDays + ms / 86400000.0;
}

// The plain routines all go into the one class defined without a name, while each object type gets
// a class of its own.
void TatRtlLibrary::Init()
{
    TatClass& own = DefineClass();
    DefineRoutines(own);
    DefineMaths(own);
    ScDefineTextRoutines(own);
    ScDefineMathsRoutines(own);
    ScDefineDateRoutines(own);
    DefineStringList(DefineClass(u"TStringList"), Scripter());
    DefineException(DefineClass(u"Exception"), Scripter());
    DefineList(DefineClass(u"TList"), Scripter());
}

int32_t TScList::Add(TScValue value)
{
    if (static_cast<int64_t>(items.size()) >= kScMaxArrayItems)
        throw TScError(u"Out of memory");
    // The value is measured before the move, which may leave it empty.
    held.Add(ScValueBytes(value));
    items.push_back(std::move(value));
    return static_cast<int32_t>(items.size() - 1);
}

// Never returns, so callers such as Sqrt and Ln need no else branch after it.
void ScInvalidFloat()
{
    throw TScError(u"Invalid floating point operation");
}
