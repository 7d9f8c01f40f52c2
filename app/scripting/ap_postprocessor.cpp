// The Postprocessor library's wrappers, declared from one table in the library's order.
#include "app/scripting/ap_postprocessor.h"

#include "app/cam/cam_output.h"
#include "app/scripting/ap_function_table.h"
#include "app/scripting/ap_routine_call.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/scrtl.h"
#include "platform/scripter/scstate.h"

namespace {

// Connects script calls to the postprocessor routines. Init registers the rows of kFunctions; a
// script call then reaches the row's wrapper, which reads its arguments from the virtual machine,
// calls the routine and hands the result back as the machine's output argument. The Return
// overloads choose the kind of script value from the routine's C++ result type at compile time.
// Routines run through apRoutineCall have their data and CAM errors turned into script run-time
// errors.
void Return(TatVirtualMachine& vm, int32_t value) { vm.ReturnOutputArg(TScValue::Int(value)); }
void Return(TatVirtualMachine& vm, int64_t value) { vm.ReturnOutputArg(TScValue::Int64(value)); }
void Return(TatVirtualMachine& vm, double value) { vm.ReturnOutputArg(TScValue::Real(value)); }
void Return(TatVirtualMachine& vm, bool value) { vm.ReturnOutputArg(TScValue::Bool(value)); }
// A text result must be a std::u16string: a plain char16_t pointer would convert to bool first and
// pick the overload above.
void Return(TatVirtualMachine& vm, std::u16string value) { vm.ReturnOutputArg(TScValue::Text(std::move(value))); }

// The routine is a template argument, so each instance is an ordinary function whose address fits
// the table. If the routine throws, Return is not reached and no output argument is set.
template <auto Routine>
void NoArgs(TatVirtualMachine& vm)
{
    apRoutineCall([&] { Return(vm, Routine()); });
}

// For routines that take one text. The argument is read before apRoutineCall starts, so that
// wrapper translates errors of the routine and not of the argument's conversion.
template <auto Routine>
void NameArg(TatVirtualMachine& vm)
{
    const std::u16string name = vm.GetInputArg(0).ToText();
    apRoutineCall([&] { Return(vm, Routine(name)); });
}

// The field name (argument 1) is read before the machine's id (argument 0).
template <auto Routine>
void FieldArgs(TatVirtualMachine& vm)
{
    const std::u16string field = vm.GetInputArg(1).ToText();
    // The id is read as 64 bits, although the hint text calls it Integer.
    const int64_t id = vm.GetInputArg(0).ToInt64();
    apRoutineCall([&] { Return(vm, Routine(id, field)); });
}

// Builds the value with TScValue::DateTime itself, because no Return overload yields a date-time;
// otherwise it works like FieldArgs.
void DateTimeField(TatVirtualMachine& vm)
{
    const std::u16string field = vm.GetInputArg(1).ToText();
    const int64_t id = vm.GetInputArg(0).ToInt64();
    apRoutineCall([&] { vm.ReturnOutputArg(TScValue::DateTime(ppGetDateTimeFieldValue(id, field))); });
}

// NameArg does not fit here, since it would read the id as text.
void GetName(TatVirtualMachine& vm)
{
    const int64_t id = vm.GetInputArg(0).ToInt64();
    apRoutineCall([&] { Return(vm, ppGetName(id)); });
}

// Reads and checks its three arguments before calling ppReset, so a wrong progress bar stops the
// call before the job is touched.
void Reset(TatVirtualMachine& vm)
{
    const ZVHANDLE drawing = static_cast<ZVHANDLE>(vm.GetInputArg(0).ToInteger());
    const std::u16string machine = vm.GetInputArg(1).ToText();
    const int32_t handle = vm.GetInputArg(2).ToHandle();
    IPpProgressBar* bar = nullptr;
    // Handle 0 is the script's nil and leaves bar null, meaning no progress display. Another
    // handle must belong to a TapProgressBarObject; a handle to some other kind of object ends in
    // the script error.
    if (handle) {
        const auto* object = scripterState().objects.FindAs<TapProgressBarObject>(handle);
        if (!object) throw TScError(u"ppReset takes a progress bar (TProgressBar) or nil.");
        // The pointer is borrowed: the wrapper neither owns nor frees the bar.
        bar = object->bar;
    }
    apRoutineCall([&] { ppReset(drawing, machine, bar); });
}

void Execute(TatVirtualMachine&)
{
    apRoutineCall([] { ppExecute(); });
}

void Locate(TatVirtualMachine& vm)
{
    const std::u16string name = vm.GetInputArg(0).ToText();
    apRoutineCall([&] { ppLocate(name); });
}

void ShowSettings(TatVirtualMachine&)
{
    ppShowSettings();
}

// Returns its result through the argument: the script passes a string list it made and reads that
// same object afterwards, so there is no output argument.
void PostprocessorList(TatVirtualMachine& vm)
{
    TScStringList* list = scripterState().objects.FindAs<TScStringList>(vm.GetInputArg(0).ToHandle());
    if (!list) throw TScError(u"PPGetPostprocessorList takes a string list (TStringList).");
    // The routine gets the list's own items, not a copy, which is how the names reach the script.
    apRoutineCall([&] { PPGetPostprocessorList(list->items); });
}

// The index is passed on as read; ppGetFileExt decides which values it accepts.
void FileExt(TatVirtualMachine& vm)
{
    const int32_t index = vm.GetInputArg(0).ToInteger();
    apRoutineCall([&] { Return(vm, ppGetFileExt(index)); });
}

// Shared by the five field getters. The order of the names is the order of the arguments: id at 0,
// field name at 1.
constexpr std::u16string_view kFieldHints = u"APpID: Integer; AFieldName: string";
constexpr std::u16string_view kParamHints = u"AParamName: string";

// A row holds the script name, the argument count, the result kind, the parameter hints and the
// wrapper. The count has to cover the indexes the wrapper reads: ppReset states 3 and reads 0 to
// 2. Rows with tkNone belong to wrappers that set no output argument, so a wrapper that starts
// returning a value needs another kind here.
const TApFunction kFunctions[] = {
    {u"ppID", 0, tkInteger, {}, &NoArgs<ppID>},
    {u"ppDescription", 0, tkVariant, {}, &NoArgs<ppDescription>},
    {u"ppMachineName", 0, tkVariant, {}, &NoArgs<ppMachineName>},
    {u"ppAutor", 0, tkVariant, {}, &NoArgs<ppAutor>},
    {u"ppDecimalSep", 0, tkVariant, {}, &NoArgs<ppDecimalSep>},
    {u"ppUnitFactor", 0, tkVariant, {}, &NoArgs<ppUnitFactor>},
    {u"ppMinEntityDistance", 0, tkVariant, {}, &NoArgs<ppMinEntityDistance>},
    {u"ppFloatFormat", 0, tkVariant, {}, &NoArgs<ppFloatFormat>},
    {u"ppIsPgmIncremental", 0, tkVariant, {}, &NoArgs<ppIsPgmIncremental>},
    {u"ppArcCenterAbsolute", 0, tkVariant, {}, &NoArgs<ppArcCenterAbsolute>},
    {u"ppFileFilter", 0, tkVariant, {}, &NoArgs<ppFileFilter>},
    {u"ppInitialDir", 0, tkVariant, {}, &NoArgs<ppInitialDir>},
    {u"ppOutputKerfCmd", 0, tkVariant, {}, &NoArgs<ppOutputKerfCmd>},
    {u"ppOutputKerfValue", 0, tkVariant, {}, &NoArgs<ppOutputKerfValue>},
    {u"ppKerfValue", 0, tkVariant, {}, &NoArgs<ppKerfValue>},
    {u"ppPrintLineNumber", 0, tkVariant, {}, &NoArgs<ppPrintLineNumber>},
    {u"ppLineNumPrefix", 0, tkVariant, {}, &NoArgs<ppLineNumPrefix>},
    {u"ppLineNumStart", 0, tkInteger, {}, &NoArgs<ppLineNumStart>},
    {u"ppLineNumStep", 0, tkInteger, {}, &NoArgs<ppLineNumStep>},
    {u"ppSaveWithoutDialog", 0, tkVariant, {}, &NoArgs<ppSaveWithoutDialog>},
    {u"ppAutoSaveFileNameFormat", 0, tkVariant, {}, &NoArgs<ppAutoSaveFileNameFormat>},
    {u"ppAutoSaveFileNameTriger", 0, tkInteger, {}, &NoArgs<ppAutoSaveFileNameTriger>},
    {u"ppScript", 0, tkVariant, {}, &NoArgs<ppScript>},
    {u"ppGenerateOutput", 0, tkVariant, {}, &NoArgs<ppGenerateOutput>},
    {u"ppUseCadFileNameForOutput", 0, tkVariant, {}, &NoArgs<ppUseCadFileNameForOutput>},
    {u"ppProcessID", 0, tkInteger, {}, &NoArgs<ppProcessID>},
    {u"ppToolID", 0, tkInteger, {}, &NoArgs<ppToolID>},
    {u"ppToolTableName", 0, tkVariant, {}, &NoArgs<ppToolTableName>},
    {u"ppOutputUnicode", 0, tkVariant, {}, &NoArgs<ppOutputUnicode>},
    {u"ppProcessName", 0, tkVariant, {}, &NoArgs<ppProcessName>},
    {u"ppToolName", 0, tkVariant, {}, &NoArgs<ppToolName>},
    {u"ppProgramName", 0, tkVariant, {}, &NoArgs<ppProgramName>},
    {u"ppOutputFileName", 0, tkVariant, {}, &NoArgs<ppOutputFileName>},
    {u"ppGetCurrPpID", 0, tkInteger, {}, &NoArgs<ppGetCurrPpID>},
    {u"ppGetCurrPpName", 0, tkVariant, {}, &NoArgs<ppGetCurrPpName>},
    {u"ppGetName", 1, tkVariant, u"APpID: Integer", &GetName},
    {u"ppGetPpID", 1, tkInteger, u"APpName: string", &NameArg<ppGetPpID>},
    {u"ppGetIntegerFieldValue", 2, tkInteger, kFieldHints, &FieldArgs<ppGetIntegerFieldValue>},
    {u"ppGetStringFieldValue", 2, tkVariant, kFieldHints, &FieldArgs<ppGetStringFieldValue>},
    {u"ppGetFloatFieldValue", 2, tkVariant, kFieldHints, &FieldArgs<ppGetFloatFieldValue>},
    {u"ppGetBoolFieldValue", 2, tkVariant, kFieldHints, &FieldArgs<ppGetBoolFieldValue>},
    {u"ppGetDateTimeFieldValue", 2, tkVariant, kFieldHints, &DateTimeField},
    {u"ppGetIntegerOption", 1, tkInteger, kParamHints, &NameArg<ppGetIntegerOption>},
    {u"ppGetStringOption", 1, tkVariant, kParamHints, &NameArg<ppGetStringOption>},
    {u"ppGetFloatOption", 1, tkVariant, kParamHints, &NameArg<ppGetFloatOption>},
    {u"ppGetBoolOption", 1, tkVariant, kParamHints, &NameArg<ppGetBoolOption>},
    {u"ppGetIntegerToolTableValue", 1, tkInteger, kParamHints, &NameArg<ppGetIntegerToolTableValue>},
    {u"ppGetStringToolTableValue", 1, tkVariant, kParamHints, &NameArg<ppGetStringToolTableValue>},
    {u"ppGetFloatToolTableValue", 1, tkVariant, kParamHints, &NameArg<ppGetFloatToolTableValue>},
    {u"ppGetBoolToolTableValue", 1, tkVariant, kParamHints, &NameArg<ppGetBoolToolTableValue>},
    {u"ppReset", 3, tkNone, u"ACADDocument: integer; AMachineName: string; AProgressBar: TProgressBar", &Reset},
    {u"ppExecute", 0, tkNone, {}, &Execute},
    {u"ppLocate", 1, tkNone, u"APPName: string", &Locate},
    {u"ppShowSettings", 0, tkNone, {}, &ShowSettings},
    {u"PPGetPostprocessorList", 1, tkNone, u"AStrings: TStrings", &PostprocessorList},
    {u"ppGetFileExt", 1, tkVariant, u"AIndex: integer", &FileExt},
};

} // namespace

// A routine with no arguments, or with one text, needs just a new row using NoArgs or NameArg.
void TatPostprocessorLibrary::Init()
{
    apDefineFunctions(DefineClass(), kFunctions);
}
