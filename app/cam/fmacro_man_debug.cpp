// The macro script's debugger and its write-back to the macros table.
#include "app/cam/fmacro_man_debug.h"

#include "app/cam/cam_script_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// The store is bound to the macro's id, not to the row current now, so a save reaches the macro
// the debugger was opened on even after the grid moves.
TKsScriptStore mmMacroScriptStore(TfrmdmMain& dm, int32_t macroId, std::function<void()> saved)
{
    return camRowScriptStore(dm.tblMacros, macroId, u"Script", u"The macros table is not open", u"The macro no longer exists",
                             std::move(saved));
}

std::unique_ptr<TKsScriptDebugger> mmOpenScriptDebugger(TfrmdmMain& dm, TfrmMacroManCore& core,
                                                        std::function<void()> saved)
{
    TDsTable& macros = dm.tblMacros;
    if (!macros.Active() || macros.IsEmpty())
        return nullptr;
    const std::optional<int64_t> id = macros.FieldByName(u"id").AsInteger();
    // The id is read as 64 bits but the store and the origin take int32_t; the range check keeps
    // the casts below lossless, and a NULL id ends here too.
    if (!id || *id < INT32_MIN || *id > INT32_MAX)
        return nullptr;
    const std::u16string name = core.CurrentMacroName();
    // Breakpoints and the call stack name the macro as the engine's unit.
    core.atScripter1.SetSourceFileName(name);
    // The name is captured by value, so runs keep the opened macro's unit name whichever row is
    // current later. A source that SetSourceText refuses is not executed, which leaves the bare
    // template in the preview.
    TKsScriptJob job = [&core, name](const std::u16string& source, std::u16string&) {
        mmLoadPreviewTemplate(core.CADDrawing(), core.CADWindow());
        core.atScripter1.SetSourceFileName(name);
        return core.atScripter1.SetSourceText(source) && core.atScripter1.Execute();
    };
    auto debugger = std::make_unique<TKsScriptDebugger>(core.atScripter1, macros.FieldByName(u"Script").AsString(),
                                                        mmMacroScriptStore(dm, static_cast<int32_t>(*id), std::move(saved)),
                                                        std::move(job));
    debugger->SetOrigin(camRowScriptOrigin(u"Script", static_cast<int32_t>(*id)));
    return debugger;
}
