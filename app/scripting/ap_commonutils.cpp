// The CommonUtils library's wrappers: most are made from the routine's own signature (texts,
// integers, reals and single characters in; a text, integer, real or boolean out), the rest are
// written out below.
#include "app/scripting/ap_commonutils.h"

#include "app/scripting/ap_wrap.h"
#include "app/shell/common_utils.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/scrtl.h"
#include "platform/scripter/scstate.h"

#include <span>

namespace {

// The routine's zero-terminated copy, turned back into a text and released.
void StrToWChar(TatVirtualMachine& vm)
{
    // The smart pointer frees the array when the wrapper ends, also if building the text throws.
    // The loop stops at the first zero, so a text with a zero inside comes back cut there. It has
    // no null test: the routine must return an array, holding at least the closing zero.
    const std::unique_ptr<ZVCHAR[]> copy = cuStrToWChar(vm.GetInputArg(0).ToText());
    std::u16string text;
    for (const ZVCHAR* c = copy.get(); *c; ++c)
        text += static_cast<char16_t>(*c);
    vm.ReturnOutputArg(TScValue::Text(std::move(text)));
}

// The routine changes C++ references, which script values cannot supply directly. The four
// arguments are therefore copied into an array, changed there and stored back into the argument
// slots. The slots reach the script's variables because the row lists positions 0 to 3 as
// by-reference.
void SwapPoints(TatVirtualMachine& vm)
{
    double v[4];
    for (int32_t i = 0; i < 4; ++i)
        v[i] = vm.GetInputArg(i).ToReal();
    cuSwapPoints(v[0], v[1], v[2], v[3]);
    // All four are stored back as reals, whatever type they came in with: an integer 5 is handed
    // back as 5.0.
    for (int32_t i = 0; i < 4; ++i)
        vm.SetInputArg(i, TScValue::Real(v[i]));
}

// Takes the same route as SwapPoints with two values; its row lists positions 0 and 1.
void SwapAngle(TatVirtualMachine& vm)
{
    double a = vm.GetInputArg(0).ToReal();
    double b = vm.GetInputArg(1).ToReal();
    cuSwapAngle(a, b);
    vm.SetInputArg(0, TScValue::Real(a));
    vm.SetInputArg(1, TScValue::Real(b));
}

// Returns a reference to the list that the object table holds, so the caller must not keep it
// beyond the call. A handle that is not a string list ends the script with an error naming the
// routine, which is why the name is passed in.
TScStringList& StringListArg(TatVirtualMachine& vm, int32_t i, std::u16string_view routine)
{
    TScStringList* list = scripterState().objects.FindAs<TScStringList>(vm.GetInputArg(i).ToHandle());
    if (!list)
        throw TScError(std::u16string(routine) + u" takes a string list (TStringList).");
    return *list;
}

// The list is looked up before the directory is read, so a wrong second argument fails without any
// disk access. The routine fills list.items directly, past the list object itself; Recharge must
// come after that, when the final contents are in place.
void GetDirList(TatVirtualMachine& vm)
{
    const std::u16string path = vm.GetInputArg(0).ToText();
    TScStringList& list = StringListArg(vm, 1, u"cuGetDirList");
    cuGetDirList(path, list.items);
    list.Recharge();
}

// Both texts are converted before the list is looked up, and as in GetDirList the list is
// recharged only once it has been filled.
void ListFileDir(TatVirtualMachine& vm)
{
    const std::u16string path = vm.GetInputArg(0).ToText();
    const std::u16string ext = vm.GetInputArg(1).ToText();
    TScStringList& list = StringListArg(vm, 2, u"cuListFileDir");
    cuListFileDir(path, ext, list.items);
    list.Recharge();
}

// The table rows hold spans that point into these arrays without copying them, so the arrays must
// live as long as the table; at namespace scope they do.
constexpr int32_t kFourByReference[] = {0, 1, 2, 3};
constexpr int32_t kTwoByReference[] = {0, 1};

// One script function. An empty byReference means that all arguments go by value; otherwise it
// holds the zero-based positions that the wrapper writes back, and these must agree with the
// wrapper's SetInputArg calls.
struct TCuFunction {
    std::u16string_view name;
    int32_t argCount;
    TatTypeKind kind;
    std::u16string_view hints;
    void (*wrapper)(TatVirtualMachine&);
    std::span<const int32_t> byReference;
};

constexpr std::u16string_view kStr255 = u"AStr: str255";
constexpr std::u16string_view kStr = u"AStr: string";
constexpr std::u16string_view kStrChar = u"AStr: string; AChar: char";
constexpr std::u16string_view kValue = u"AValue: double";
constexpr std::u16string_view kAngle = u"AAngle: double";
constexpr std::u16string_view kPoints = u"Ax1: double; Ay1: double; Ax2: double; Ay2: double";
constexpr std::u16string_view kFileName = u"AFileName: string";
constexpr std::u16string_view kDialog = u"AFilter: string; AInitialDir: string";

// In the library's order.
const TCuFunction kCuFunctions[] = {
    {u"EncodeStr", 1, tkVariant, kStr255, &apWrap<EncodeStr>, {}},
    {u"DecodeStr", 1, tkVariant, kStr255, &apWrap<DecodeStr>, {}},
    {u"cuStrToWChar", 1, tkVariant, u"ASource: string", &StrToWChar, {}},
    {u"cuFileIsNamed", 2, tkVariant, u"AFileName: string; InvalidFileName: string", &apWrap<cuFileIsNamed>, {}},
    {u"cuSubString", 3, tkVariant, u"AStr: string; startPos: integer; endPos: integer", &apWrap<cuSubString>, {}},
    {u"cuConvStrToInt", 1, tkInteger, kStr, &apWrap<cuConvStrToInt>, {}},
    {u"cuStrLength", 1, tkInteger, kStr, &apWrap<cuStrLength>, {}},
    {u"cuCharIndex", 2, tkInteger, kStrChar, &apWrap<cuCharIndex>, {}},
    {u"cuCharCount", 2, tkInteger, kStrChar, &apWrap<cuCharCount>, {}},
    {u"cuSignIdx", 1, tkInteger, kStr, &apWrap<cuSignIdx>, {}},
    {u"cuSqrt", 1, tkVariant, kValue, &apWrap<cuSqrt>, {}},
    {u"cuSqr", 1, tkVariant, kValue, &apWrap<cuSqr>, {}},
    {u"cuPi", 0, tkVariant, {}, &apWrap<cuPi>, {}},
    {u"cuDegToRad", 1, tkVariant, kAngle, &apWrap<cuDegToRad>, {}},
    {u"cuRadToDeg", 1, tkVariant, kAngle, &apWrap<cuRadToDeg>, {}},
    {u"cuGetAngleFromPoints", 4, tkVariant, kPoints, &apWrap<cuGetAngleFromPoints>, {}},
    {u"cuSwapPoints", 4, tkNone, kPoints, &SwapPoints, kFourByReference},
    {u"cuSwapAngle", 2, tkNone, u"AAngle1: double; AAngle2: double", &SwapAngle, kTwoByReference},
    {u"cuGetDirList", 2, tkNone, u"Path: string; DirList: TStrings", &GetDirList, {}},
    {u"cuListFileDir", 3, tkNone, u"Path: string; Ext: string; FileList: TStrings", &ListFileDir, {}},
    {u"cuFileExt", 1, tkVariant, kFileName, &apWrap<cuFileExt>, {}},
    {u"cuFileName", 1, tkVariant, kFileName, &apWrap<cuFileName>, {}},
    {u"cuFileNameFileExt", 1, tkVariant, kFileName, &apWrap<cuFileNameFileExt>, {}},
    {u"cuFilePath", 1, tkVariant, kFileName, &apWrap<cuFilePath>, {}},
    {u"cuAppFileName", 0, tkVariant, {}, &apWrap<cuAppFileName>, {}},
    {u"cuAppFileNameFileExt", 0, tkVariant, {}, &apWrap<cuAppFileNameFileExt>, {}},
    {u"cuAppPath", 0, tkVariant, {}, &apWrap<cuAppPath>, {}},
    {u"cuAppFullPath", 0, tkVariant, {}, &apWrap<cuAppFullPath>, {}},
    {u"cuOpenFileDialog", 2, tkVariant, kDialog, &apWrap<cuOpenFileDialog>, {}},
    {u"cuSaveFileDialog", 2, tkVariant, kDialog, &apWrap<cuSaveFileDialog>, {}},
};

} // namespace

// Each row becomes one method, and its by-reference positions are then set on the method that
// DefineMethod returns. cuSwapPoints gets 0 to 3, cuSwapAngle 0 and 1, and the other rows an empty
// list. A new routine with results in its arguments needs both its own wrapper and such a list,
// since the two work only together.
void TatCommonUtilsLibrary::Init()
{
    TatClass& c = DefineClass();
    for (const TCuFunction& f : kCuFunctions) {
        TatMethod& method = c.DefineMethod(f.name, f.argCount, f.kind, {}, f.wrapper, false, f.hints);
        method.varArgs.assign(f.byReference.begin(), f.byReference.end());
    }
    // The values come from the utilities' own names, so a script that compares a result with one
    // of them follows any change made there.
    c.AddConstant(u"ErrStrToInt", TScValue::Int(ErrStrToInt));
    c.AddConstant(u"ErrCharIdxNotFound", TScValue::Int(ErrCharIdxNotFound));
    c.AddConstant(u"ErrSubStr", TScValue::Text(std::u16string(ErrSubStr)));
}
