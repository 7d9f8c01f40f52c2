// The CADDocument library's wrappers over the registration of the document unit.
#include "app/scripting/ap_caddocument.h"

#include "app/scripting/ap_postprocessor.h"
#include "app/shell/ks_document.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/scstate.h"

namespace {

// The registration keeps the program's progress bar (an IPpProgressBar) untyped; scripts see it
// through a handle of the object table, the one they set or one made for a bar the program set.
int32_t gBarHandle = 0;

IPpProgressBar* RegisteredBar() { return static_cast<IPpProgressBar*>(CADDocument::ProgressBar); }

int32_t BarHandle()
{
    if (!RegisteredBar())
        return 0;
    TScObjectTable& objects = scripterState().objects;
    const auto* known = objects.FindAs<TapProgressBarObject>(gBarHandle);
    if (!known || known->bar != RegisteredBar())
        gBarHandle = objects.Add(std::make_unique<TapProgressBarObject>(RegisteredBar()));
    return gBarHandle;
}

// The bar of a script's handle; 0 (nil) is none. A handle of anything else, or one freed, ends
// the script: the registration never holds a bar that is gone.
IPpProgressBar* BarOf(const TScValue& value, std::u16string_view what)
{
    const int32_t handle = value.ToHandle();
    if (!handle)
        return nullptr;
    const auto* object = scripterState().objects.FindAs<TapProgressBarObject>(handle);
    if (!object)
        throw TScError(std::u16string(what) + u" takes a progress bar (TProgressBar) or nil.");
    gBarHandle = handle;
    return object->bar;
}

ZVHANDLE HandleOf(const TScValue& value) { return static_cast<ZVHANDLE>(value.ToInteger()); }
TScValue HandleValue(ZVHANDLE handle) { return TScValue::Int(static_cast<int32_t>(handle)); }

void HandleProp(TatClass& c, std::u16string_view name, ZVHANDLE& global)
{
    c.DefineProp(name, tkInteger, [&global](TatVirtualMachine& vm) { vm.ReturnOutputArg(HandleValue(global)); },
                 [&global](TatVirtualMachine& vm) { global = HandleOf(vm.GetInputArg(0)); });
}

} // namespace

void TatCADDocumentLibrary::Init()
{
    TatClass& c = DefineClass();
    // Argument 0 (a window) is read by no one.
    c.DefineMethod(u"RegisterDocumet", 6, tkNone, {}, [](TatVirtualMachine& vm) {
        const ZVHANDLE block = HandleOf(vm.GetInputArg(4));
        IPpProgressBar* bar = BarOf(vm.GetInputArg(5), u"RegisterDocumet");
        const ZVHANDLE drawing = HandleOf(vm.GetInputArg(3));
        const ZVHANDLE window = HandleOf(vm.GetInputArg(2));
        const std::u16string fileName = vm.GetInputArg(1).ToText();
        RegisterDocumet(fileName, window, drawing, block, bar);
    }, false, u"AhWnd: integer; AFileName: string; AhZvWnd: integer; AhZvDrw: integer; AhBlock: integer; "
              u"AProgressBar: TProgressBar");
    c.DefineProp(u"CADFileName", tkVariant,
                 [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Text(CADDocument::CADFileName)); },
                 [](TatVirtualMachine& vm) { CADDocument::CADFileName = vm.GetInputArg(0).ToText(); });
    HandleProp(c, u"hZvWnd", CADDocument::hZvWnd);
    HandleProp(c, u"hZvDrw", CADDocument::hZvDrw);
    HandleProp(c, u"hBlock", CADDocument::hBlock);
    c.DefineProp(u"ProgressBar", tkClass, [](TatVirtualMachine& vm) { vm.ReturnOutputArg(TScValue::Object(BarHandle())); },
                 [](TatVirtualMachine& vm) { CADDocument::ProgressBar = BarOf(vm.GetInputArg(0), u"ProgressBar"); },
                 u"TProgressBar");
}
