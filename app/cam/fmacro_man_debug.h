// The macro manager's "Debug Script": the debugger on the macro manager's script engine with the
// current macro's script, whose edits are written back to that macro's Script on an explicit save.
#pragma once

#include "app/cam/fmacro_man.h"
#include "app/shell/ks_script_debugger.h"

#include <cstdint>
#include <functional>
#include <memory>

// Writes a source to the Script of the macro with this id. The row is found again by its id at
// each save (the grid may have moved or the macro gone meanwhile) and the current row is the same
// afterwards; a macro that no longer exists or a database error gives the reason. `saved` (may be
// empty) is called after a write, for the window to show the stored text.
TKsScriptStore mmMacroScriptStore(TfrmdmMain& dm, int32_t macroId, std::function<void()> saved = {});

// The debugger on core's engine with the current macro's script (its origin that macro's row): a
// debugging run loads the preview's template again and runs the edited script into it. Null
// without a current macro. It must be dropped before the core goes.
std::unique_ptr<TKsScriptDebugger> mmOpenScriptDebugger(TfrmdmMain& dm, TfrmMacroManCore& core,
                                                        std::function<void()> saved = {});
