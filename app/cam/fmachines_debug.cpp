// The machine script's debugger and its write-back to the machines table.
#include "app/cam/fmachines_debug.h"

#include "app/cam/cam_script_store.h"

#include <string>
#include <utility>

namespace {

// The machine's script as stored now (a save in the debugger may have changed it since the job's
// set-up); the job's own when the machine is gone or its row cannot be read.
std::u16string StoredMachineScript(TfrmdmMain& dm, const TPostProcessor& postprocessor)
{
    try {
        TDsQuery query(dm.FDConnection1);
        query.SetSql("SELECT OutputScript FROM PostProcessors WHERE id = ?");
        query.SetParams({TDsValue::Integer(postprocessor.fID)});
        query.Open();
        if (!query.IsEmpty())
            return query.Field(0).AsString();
    } catch (const EDsError&) {
    }
    return postprocessor.fOutputScript;
}

} // namespace

TKsScriptStore fmMachineScriptStore(TfrmdmMain& dm, int32_t machineId, std::function<void()> saved)
{
    return camRowScriptStore(dm.tblPostProcessors, machineId, u"OutputScript", u"The machines table is not open",
                             u"The machine no longer exists", std::move(saved));
}

std::unique_ptr<TKsScriptDebugger> fmOpenScriptDebugger(TfrmdmMain& dm, TPostProcessor& postprocessor,
                                                        std::function<void()> saved)
{
    if (!postprocessor.JobReady())
        return nullptr;
    const std::u16string machine = postprocessor.GetMachineName();
    TKsScriptJob job = [&postprocessor, machine](const std::u16string& source, std::u16string& failure) {
        try {
            postprocessor.ResetUncounted(postprocessor.fCADDocument, machine);
            if (!postprocessor.atScripter1.SetSourceText(source))
                return false;
            postprocessor.Execute();
            return true;
        } catch (const EPpScriptError&) {
            return false;  // the engine's own error (compile, run time, Stop) is what the output shows
        } catch (const EKsError& e) {
            failure = e.Text();
        } catch (const EDsError& e) {
            failure = e.Text();
        }
        return false;
    };
    auto debugger = std::make_unique<TKsScriptDebugger>(postprocessor.atScripter1, StoredMachineScript(dm, postprocessor),
                                                        fmMachineScriptStore(dm, postprocessor.fID, std::move(saved)),
                                                        std::move(job));
    debugger->SetOrigin(camRowScriptOrigin(u"OutputScript", postprocessor.fID));
    return debugger;
}
