// The machine script's debugger and its write-back to the machines table.
#include "app/cam/fmachines_debug.h"

#include <string>

TKsScriptStore fmMachineScriptStore(TfrmdmMain& dm, int32_t machineId)
{
    return [&dm, machineId](const std::u16string& source, std::u16string& error) {
        TDsTable& machines = dm.tblPostProcessors;
        try {
            if (!machines.Active()) {
                error = u"The machines table is not open";
                return false;
            }
            const bool hadRow = !machines.IsEmpty();
            const TDsValue before = hadRow ? machines.FieldByName(u"id") : TDsValue();
            if (!machines.Locate(u"id", TDsValue::Integer(machineId))) {
                error = u"The machine no longer exists";
                return false;
            }
            machines.Edit();
            try {
                machines.SetField(u"OutputScript", TDsValue::Text(source));
                machines.Post();
            } catch (...) {
                machines.Cancel();
                throw;
            }
            if (hadRow)
                machines.Locate(u"id", before);
            return true;
        } catch (const EDsError& e) {
            error = e.Text();
        }
        return false;
    };
}

std::unique_ptr<TKsScriptDebugger> fmOpenScriptDebugger(TfrmdmMain& dm, TPostProcessor& postprocessor)
{
    if (!postprocessor.JobReady())
        return nullptr;
    const std::u16string machine = postprocessor.GetMachineName();
    TKsScriptJob job = [&postprocessor, machine](const std::u16string& source, std::u16string& failure) {
        try {
            postprocessor.Reset(postprocessor.fCADDocument, machine);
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
                                               fmMachineScriptStore(dm, postprocessor.fID), std::move(job));
}
