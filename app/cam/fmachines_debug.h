// The machines window's "Debug Script": the debugger on the postprocessor's script engine with
// the script of the machine of the last Generate, whose edits are written back to that machine's
// OutputScript on an explicit save.
#pragma once

#include "app/cam/fdm_main.h"
#include "app/cam/cpost_processor.h"
#include "app/shell/ks_script_debugger.h"

#include <cstdint>
#include <functional>
#include <memory>

// Writes a source to the OutputScript of the machine with this id. The row is found again by its
// id at each save (the grid may have moved or the machine gone meanwhile) and the current row is
// the same afterwards; a machine that no longer exists or a database error gives the reason.
// `saved` (may be empty) is called after a write, for the window to show the stored script.
TKsScriptStore fmMachineScriptStore(TfrmdmMain& dm, int32_t machineId, std::function<void()> saved = {});

// The debugger on pp's engine with the stored script of the machine pp was last set up for (its
// origin that machine's row): a debugging run sets the job up again for that machine and drawing,
// uncounted (the machines stay as stored), and runs it with the edited script. Null before any
// job set-up. It must be dropped before pp is made anew.
std::unique_ptr<TKsScriptDebugger> fmOpenScriptDebugger(TfrmdmMain& dm, TPostProcessor& postprocessor,
                                                        std::function<void()> saved = {});
