// The write-back of a script edited in the debugger to the text field of one row of a table, the
// row found again by its id at each save.
#pragma once

#include "app/shell/ks_script_debugger.h"
#include "platform/dataset/dsdataset.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Writes a source to `field` of the row of `table` with this id; the table's current row is the
// same afterwards. A closed table gives `closedText`, a row that no longer exists `missingText`, a
// database error its own text. `saved` (may be empty) is called after a write.
TKsScriptStore camRowScriptStore(TDsTable& table, int32_t id, std::u16string field, std::u16string closedText,
                                 std::u16string missingText, std::function<void()> saved = {});

// The origin of a debugger on `field` of the row with this id (TKsScriptDebugger::SetOrigin).
std::u16string camRowScriptOrigin(std::u16string_view field, int32_t id);
