// The CAM library's wrappers: each reaches the CAM unit's routine or global of the same name.
#include "app/scripting/ap_cam.h"

#include "app/cam/cam_output.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/scrtl.h"
#include "platform/scripter/scstate.h"


namespace {

// The output list of the CAM unit, reachable by scripts; it never owns the list.
class TCamListObject final : public TScObject {
public:
    const char16_t* ScriptClassName() const override { return u"TList"; }
    // Set once, when the object is made, and changed nowhere in this unit, so a script that
    // assigns this object to CNCDataList always puts the unit's own list in place.
    TCNCDataList* list = &camState().ownList;
};

// There is one object for the whole process, built on the first call, so camState() is not touched
// during static initialization. apCamListHandle recognizes the object by its address and therefore
// depends on there being just one.
TCamListObject& CamListObject()
{
    static TCamListObject object;
    return object;
}

// A routine's error text becomes the script's run-time error.
template <class F>
void CamCall(F&& body)
{
    // Only ECamError is translated. Any other exception, a TScError included, passes through
    // unchanged.
    try {
        body();
    } catch (const ECamError& error) {
        throw TScError(error.Text());
    }
}

// One row of the constants table. The names are views of string literals, which live as long as
// the program, so the table needs no storage of its own; Init turns each row into an integer
// constant.
struct TIntConstant {
    std::u16string_view name;
    int32_t value;
};

// In declaration order; the enumerations' values are those of the CAM unit's types.
constexpr TIntConstant kIntConstants[] = {
    {u"csNone", 0}, {u"csInside", 1}, {u"csCAM_OUTSIDE", 2},
    {u"ktNone", ktNone}, {u"ktInsRight", ktInsRight}, {u"ktInsLeft", ktInsLeft}, {u"ktOutsRight", ktOutsRight},
    {u"ktOutsLeft", ktOutsLeft},
    {u"ccNone", ccNone}, {u"ccPgmStart", ccPgmStart}, {u"ccPgmStop", ccPgmStop}, {u"ccPgmEnd", ccPgmEnd},
    {u"ccRapidMoveON", ccRapidMoveON}, {u"ccRapidMoveOFF", ccRapidMoveOFF}, {u"ccToolDown", ccToolDown},
    {u"ccToolUp", ccToolUp}, {u"ccKerfInsideRight", ccKerfInsideRight}, {u"ccKerfInsideLeft", ccKerfInsideLeft},
    {u"ccKerfOutsideRight", ccKerfOutsideRight}, {u"ccKerfOutsideLeft", ccKerfOutsideLeft},
    {u"ccKerfOFF", ccKerfOFF}, {u"ccIncrementalPgmON", ccIncrementalPgmON}, {u"ccAbsolutePgmON", ccAbsolutePgmON},
    {u"ccLinearMove", ccLinearMove}, {u"ccCircularMoveCW", ccCircularMoveCW},
    {u"ccCircularMoveCCW", ccCircularMoveCCW}, {u"ccCommentON", ccCommentON}, {u"ccCommentOFF", ccCommentOFF},
    {u"ccDelay", ccDelay}, {u"ccLoop", ccLoop},
    {u"gtLine", gtLine}, {u"gtArc", gtArc}, {u"gtRapidMove", gtRapidMove},
    {u"ctWithParam", ctWithParam}, {u"ctWithoutParam", ctWithoutParam},
    {u"rtCommand", rtCommand}, {u"rtGeometry", rtGeometry}, {u"rtComment", rtComment}, {u"rtUnknow", rtUnknow},
    {u"CAM_DIRECTON_NONE", -1}, {u"CAM_DIRECTON_CCW", 0}, {u"CAM_DIRECTON_CW", 1},
    {u"CAM_SIDE_NONE", -1}, {u"CAM_SIDE_INNER", 0}, {u"CAM_SIDE_OUTER", 1},
};

ZVHANDLE HandleArg(const TatVirtualMachine& vm, int32_t i)
{
    return static_cast<ZVHANDLE>(vm.GetInputArg(i).ToInteger());
}

} // namespace

// Gives the same handle on every call for as long as the table still maps it to the list object,
// and registers the object again when it does not.
int32_t apCamListHandle()
{
    static int32_t handle = 0;
    TScObjectTable& objects = scripterState().objects;
    // A nonzero handle is not proof enough: the table may have dropped the entry, or the number
    // may by now lead to something else. Comparing the found address with the object catches both
    // cases.
    if (!handle || objects.Find(handle) != &CamListObject())
        handle = objects.AddExternal(&CamListObject());
    return handle;
}

// The wrappers turn script values into C++ values, call the CAM unit and hand the result back.
// Routines that report trouble by throwing ECamError go through CamCall; CAM_SaveToFile reports by
// its return value and is handled on the spot. The properties keep no copy here: each access reads
// or writes camState() directly, so scripts and the program see the same settings.
void TatCAMLibrary::Init()
{
    TatClass& c = DefineClass();
    c.DefineMethod(u"CAM_GetFigureDirection", 1, tkEnumeration, {}, [](TatVirtualMachine& vm) {
        vm.ReturnOutputArg(TScValue::Int(CAM_GetFigureDirection(HandleArg(vm, 0))));
    }, false, u"AhEntity: integer");
    c.DefineMethod(u"CAM_AddCamLayers", 1, tkNone, {}, [](TatVirtualMachine& vm) {
        CAM_AddCamLayers(HandleArg(vm, 0));
    }, false, u"ADocument: integer");
    c.DefineMethod(u"CAM_PrintLine", 2, tkNone, {}, [](TatVirtualMachine& vm) {
        // Two named locals fix the order in which the arguments are converted, the second before
        // the first. Written inside the call, the conversions would run in an order that C++
        // leaves open.
        const std::u16string description = vm.GetInputArg(1).ToText();
        const std::u16string line = vm.GetInputArg(0).ToText();
        CamCall([&] { CAM_PrintLine(line, description); });
    }, false, u"Val1: string; Val2: string");
    c.DefineMethod(u"CAM_FormatOutput", 1, tkVariant, {}, [](TatVirtualMachine& vm) {
        const std::u16string text = vm.GetInputArg(0).ToText();
        // The result is stored inside the guarded body, so when the routine throws, no output
        // value is set and the script gets only the error.
        CamCall([&] { vm.ReturnOutputArg(TScValue::Text(CAM_FormatOutput(text))); });
    }, false, u"AStr: string");
    c.DefineMethod(u"CAM_GetNewLineNum", 0, tkVariant, {}, [](TatVirtualMachine& vm) {
        CamCall([&] { vm.ReturnOutputArg(TScValue::Text(CAM_GetNewLineNum())); });
    });
    c.DefineMethod(u"CAM_SaveToStrings", 1, tkNone, {}, [](TatVirtualMachine& vm) {
        // The handle may name an object of another class or none at all, so the lookup is checked
        // before the items are touched.
        TScStringList* list = scripterState().objects.FindAs<TScStringList>(vm.GetInputArg(0).ToHandle());
        if (!list)
            throw TScError(u"CAM_SaveToStrings takes a string list (TStringList).");
        CAM_SaveToStrings(list->items);
    }, false, u"AStrings: TStrings");
    c.DefineMethod(u"CAM_SaveToFile", 1, tkNone, {}, [](TatVirtualMachine& vm) {
        // Failure comes back as false with its message left in camState().ErrorText, which has to
        // be read right here to become the script's error.
        if (!CAM_SaveToFile(vm.GetInputArg(0).ToText()))
            throw TScError(camState().ErrorText);
    }, false, u"AFileName: string");
    c.DefineMethod(u"CAM_RecordCount", 0, tkInteger, {}, [](TatVirtualMachine& vm) {
        vm.ReturnOutputArg(TScValue::Int(CAM_RecordCount()));
    });

    c.DefineProp(u"ValidCharSet", tkInteger, [](TatVirtualMachine& vm) {
        // Only the first 32 of the 256 members fit into the script's integer, member n as bit n.
        // With members 0, 3 and 31 set the bits are 0x80000009, which the script sees as
        // -2147483639: member 31 lands on the sign bit, so a negative value is normal.
        const std::bitset<256>& set = camState().ValidCharSet;
        uint32_t bits = 0;
        for (size_t n = 0; n < 32; ++n)
            if (set[n]) bits |= uint32_t{1} << n;
        vm.ReturnOutputArg(TScValue::Int(static_cast<int32_t>(bits)));
    }, [](TatVirtualMachine& vm) {
        // Members 0 to 31 from the bits; the others stay as they are.
        const auto bits = static_cast<uint32_t>(vm.GetInputArg(0).ToInteger());
        // Bits that are 0 clear their members as well as bits that are 1 set theirs. Writing 5
        // leaves members 0 and 2 set and the other thirty of this range cleared; writing -1 sets
        // all 32.
        for (size_t n = 0; n < 32; ++n)
            camState().ValidCharSet[n] = ((bits >> n) & 1u) != 0;
    });
    c.DefineProp(u"fPrintLineNumber", tkVariant,
                 [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Bool(camState().fPrintLineNumber)); },
                 [](TatVirtualMachine& vm) { camState().fPrintLineNumber = vm.GetInputArg(0).ToBool(); });
    c.DefineProp(u"fLineNumStart", tkInteger,
                 [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Int(camState().fLineNumStart)); },
                 [](TatVirtualMachine& vm) { camState().fLineNumStart = vm.GetInputArg(0).ToInteger(); });
    c.DefineProp(u"fLineNumStep", tkInteger,
                 [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Int(camState().fLineNumStep)); },
                 [](TatVirtualMachine& vm) { camState().fLineNumStep = vm.GetInputArg(0).ToInteger(); });
    c.DefineProp(u"fLineNumPrefix", tkVariant,
                 [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Text(camState().fLineNumPrefix)); },
                 [](TatVirtualMachine& vm) { camState().fLineNumPrefix = vm.GetInputArg(0).ToText(); });
    c.DefineProp(u"fCurrLineCount", tkInteger,
                 [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Int(camState().fCurrLineCount)); },
                 [](TatVirtualMachine& vm) { camState().fCurrLineCount = vm.GetInputArg(0).ToInteger(); });
    c.DefineProp(u"CNCDataList", tkClass, [](TatVirtualMachine& vm) {
        vm.ReturnOutputArg(TScValue::Object(apCamListHandle()));
    }, [](TatVirtualMachine& vm) {
        // FindAs accepts only the class made in this unit, so a string list, though also an object
        // handle, is refused. This keeps the pointer stored below on a real output list.
        const TCamListObject* object = scripterState().objects.FindAs<TCamListObject>(vm.GetInputArg(0).ToHandle());
        if (!object)
            throw TScError(u"CNCDataList takes an output list (TList) only.");
        camState().CNCDataList = object->list;
    }, u"TList");

    for (const TIntConstant& constant : kIntConstants)
        c.AddConstant(constant.name, TScValue::Int(constant.value));
    // The layer names are picked from kKsCamLayers by position, so the order of that table is part
    // of the contract: index 0 is kerf off, 1 and 2 the inner contour clockwise and
    // counter-clockwise, 3 and 4 the outer one. Reordering the table would give scripts the wrong
    // layer under a valid name, with no error.
    c.AddConstant(u"CAM_LAYER_KERF_OFF", TScValue::Text(std::u16string(kKsCamLayers[0].name)));
    c.AddConstant(u"CAM_LAYER_INNER_CONTOUR_CW", TScValue::Text(std::u16string(kKsCamLayers[1].name)));
    c.AddConstant(u"CAM_LAYER_INNER_CONTOUR_CCW", TScValue::Text(std::u16string(kKsCamLayers[2].name)));
    c.AddConstant(u"CAM_LAYER_OUTER_CONTOUR_CW", TScValue::Text(std::u16string(kKsCamLayers[3].name)));
    c.AddConstant(u"CAM_LAYER_OUTER_CONTOUR_CCW", TScValue::Text(std::u16string(kKsCamLayers[4].name)));
    c.AddConstant(u"CAM_LAYER_MOVE", TScValue::Text(std::u16string(kKsCamLayerMove)));
    c.AddConstant(u"CAM_LAYER_RAPIDMOVE", TScValue::Text(std::u16string(kKsCamLayerRapidMove)));
    c.AddConstant(u"X_VALUE", TScValue::Int(1));
    c.AddConstant(u"Y_VALUE", TScValue::Int(2));
    c.AddConstant(u"I_VALUE", TScValue::Int(3));
    c.AddConstant(u"J_VALUE", TScValue::Int(4));
    c.AddConstant(u"COORDS_SEPARATOR", TScValue::Text(u" "));
}
