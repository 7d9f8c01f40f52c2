// The MacroManager library's wrappers, declared from one table in the library's order.
#include "app/scripting/ap_macromanager.h"

#include "app/cam/macro_manager.h"
#include "app/scripting/ap_function_table.h"
#include "app/scripting/ap_routine_call.h"
#include "app/scripting/ap_wrap.h"

namespace {

// One overload per result type lets the wrapper templates below convert what a routine returns
// without naming its type. The two integer overloads stay apart so that a 64-bit result keeps its
// full width.
TScValue MmScriptValue(int32_t v) { return TScValue::Int(v); }
TScValue MmScriptValue(int64_t v) { return TScValue::Int64(v); }
TScValue MmScriptValue(double v) { return TScValue::Real(v); }
TScValue MmScriptValue(std::u16string v) { return TScValue::Text(std::move(v)); }

// A stored value with its own type; an empty (NULL) value is the script's empty value.
TScValue MmScriptValue(const TDsValue& v)
{
    // The numeric cases dereference what the accessor returns, which relies on the kind just
    // tested. Text and Blob leave the switch and share the text conversion after it.
    switch (v.kind()) {
    case TDsValue::Kind::Null: return TScValue();
    case TDsValue::Kind::Integer: return TScValue::Int64(*v.AsInteger());
    case TDsValue::Kind::Real: return TScValue::Real(*v.AsFloat());
    case TDsValue::Kind::Text:
    case TDsValue::Kind::Blob: break;
    }
    return TScValue::Text(v.AsString());
}

// The routine is a template argument, not a captured value, so each instance is a plain function
// whose address fits the table's wrapper column. The call and the conversion of its result both
// run inside apRoutineCall.
template <auto Routine>
void MmNoArgs(TatVirtualMachine& vm)
{
    apRoutineCall([&] { vm.ReturnOutputArg(MmScriptValue(Routine())); });
}

void MmMacroName(TatVirtualMachine& vm)
{
    // The argument is converted before apRoutineCall is entered, so only the routine itself and
    // the handling of its result run under it.
    const int32_t id = vm.GetInputArg(0).ToInteger();
    apRoutineCall([&] { vm.ReturnOutputArg(MmScriptValue(mmGetMacroName(id))); });
}

void MmMacroID(TatVirtualMachine& vm)
{
    const std::u16string name = vm.GetInputArg(0).ToText();
    apRoutineCall([&] { vm.ReturnOutputArg(MmScriptValue(mmGetMacroID(name))); });
}

// The field name (argument 1) is read before the macro's id (argument 0).
template <auto Routine>
void MmFieldArgs(TatVirtualMachine& vm)
{
    // The locals are set in separate statements to keep that order fixed; as call arguments they
    // could be converted either way round.
    const std::u16string field = vm.GetInputArg(1).ToText();
    const int32_t id = vm.GetInputArg(0).ToInteger();
    apRoutineCall([&] { vm.ReturnOutputArg(MmScriptValue(Routine(id, field))); });
}

// Has its own wrapper because the MmScriptValue overloads have no date case: the result must be
// marked as a date and time explicitly, which MmFieldArgs cannot do.
void MmDateTimeField(TatVirtualMachine& vm)
{
    const std::u16string field = vm.GetInputArg(1).ToText();
    const int32_t id = vm.GetInputArg(0).ToInteger();
    apRoutineCall([&] { vm.ReturnOutputArg(TScValue::DateTime(mmGetDateTimeFieldValue(id, field))); });
}

constexpr std::u16string_view kMmFieldHints = u"AMacroId: Integer; AFieldName: string";

// The count in each row must cover what its wrapper reads: the field wrappers use arguments 0 and
// 1, so their rows say 2. The result kind is written by hand as well and has to suit the value
// that the wrapper returns.
const TApFunction kMmFunctions[] = {
    {u"mmGetMacroName", 1, tkVariant, u"AMacroId: Integer", &MmMacroName},
    {u"mmGetMacroID", 1, tkInteger, u"AMacroName: string", &MmMacroID},
    {u"mmGetCurrMacroName", 0, tkVariant, {}, &MmNoArgs<mmGetCurrMacroName>},
    {u"mmGetCurrMacroID", 0, tkInteger, {}, &MmNoArgs<mmGetCurrMacroID>},
    {u"mmGetFloatFieldValue", 2, tkVariant, kMmFieldHints, &MmFieldArgs<mmGetFloatFieldValue>},
    {u"mmGetIntegerFieldValue", 2, tkInteger, kMmFieldHints, &MmFieldArgs<mmGetIntegerFieldValue>},
    {u"mmGetStringFieldValue", 2, tkVariant, kMmFieldHints, &MmFieldArgs<mmGetStringFieldValue>},
    {u"mmGetDateTimeFieldValue", 2, tkVariant, kMmFieldHints, &MmDateTimeField},
    {u"mmGetVariantFieldValue", 2, tkVariant, kMmFieldHints, &MmFieldArgs<mmGetVariantFieldValue>},
    {u"mmAddLine", 4, tkInteger, u"x0: TFloatType; y0: TFloatType; x1: TFloatType; x2: TFloatType", &apWrap<mmAddLine>},
    {u"mmAddCircle", 4, tkInteger, u"x: TFloatType; y: TFloatType; radius: TFloatType; bFilled: integer",
     &apWrap<mmAddCircle>},
    {u"mmAddArc", 5, tkInteger,
     u"x: TFloatType; y: TFloatType; radius: TFloatType; sa: TFloatType; aa: TFloatType", &apWrap<mmAddArc>},
    {u"mmAddArc3P", 6, tkInteger,
     u"sx: TFloatType; sy: TFloatType; mx: TFloatType; my: TFloatType; ex: TFloatType; ey: TFloatType",
     &apWrap<mmAddArc3P>},
    {u"mmZoomRect", 4, tkNone, u"Left: integer; Bottom: integer; Right: integer; Top: integer", &apWrap<mmZoomRect>},
};

} // namespace

void TatMacroManagerLibrary::Init()
{
    // The table's length is taken from the array itself when it becomes a span, so a new row needs
    // no count changed elsewhere.
    apDefineFunctions(DefineClass(), kMmFunctions);
}
