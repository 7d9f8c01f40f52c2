// The macro script's debugger and its write-back to the macros table.
#include "app/cam/fmacro_man_debug.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

TKsScriptStore mmMacroScriptStore(TfrmdmMain& dm, int32_t macroId, std::function<void()> saved)
{
    return [&dm, macroId, saved = std::move(saved)](const std::u16string& source, std::u16string& error) {
        TDsTable& macros = dm.tblMacros;
        try {
            if (!macros.Active()) {
                error = u"The macros table is not open";
                return false;
            }
            const bool hadRow = !macros.IsEmpty();
            const TDsValue before = hadRow ? macros.FieldByName(u"id") : TDsValue();
            if (!macros.Locate(u"id", TDsValue::Integer(macroId))) {
                error = u"The macro no longer exists";
                return false;
            }
            macros.Edit();
            try {
                macros.SetField(u"Script", TDsValue::Text(source));
                macros.Post();
            } catch (...) {
                macros.Cancel();
                throw;
            }
            if (hadRow)
                macros.Locate(u"id", before);
            if (saved)
                saved();
            return true;
        } catch (const EDsError& e) {
            error = e.Text();
        }
        return false;
    };
}

std::unique_ptr<TKsScriptDebugger> mmOpenScriptDebugger(TfrmdmMain& dm, TfrmMacroManCore& core,
                                                        std::function<void()> saved)
{
    TDsTable& macros = dm.tblMacros;
    if (!macros.Active() || macros.IsEmpty())
        return nullptr;
    const std::optional<int64_t> id = macros.FieldByName(u"id").AsInteger();
    if (!id || *id < INT32_MIN || *id > INT32_MAX)
        return nullptr;
    const std::u16string name = core.CurrentMacroName();
    // Breakpoints and the call stack name the macro as the engine's unit.
    core.atScripter1.SetSourceFileName(name);
    TKsScriptJob job = [&core, name](const std::u16string& source, std::u16string&) {
        mmLoadPreviewTemplate(core.CADDrawing(), core.CADWindow());
        core.atScripter1.SetSourceFileName(name);
        return core.atScripter1.SetSourceText(source) && core.atScripter1.Execute();
    };
    return std::make_unique<TKsScriptDebugger>(core.atScripter1, macros.FieldByName(u"Script").AsString(),
                                               mmMacroScriptStore(dm, static_cast<int32_t>(*id), std::move(saved)),
                                               std::move(job));
}
