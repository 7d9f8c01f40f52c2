// The machine script's debugger and its write-back to the machines table.
#include "app/cam/fmachines_debug.h"

#include "app/cam/cam_script_store.h"

#include <string>
#include <utility>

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
    return std::make_unique<TKsScriptDebugger>(postprocessor.atScripter1, postprocessor.fOutputScript,
                                               fmMachineScriptStore(dm, postprocessor.fID, std::move(saved)),
                                               std::move(job));
}
