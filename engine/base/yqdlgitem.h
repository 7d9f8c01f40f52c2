// Formatted text into and out of a dialog's controls: yqDlgItemPrintf writes a control's text
// through yqFormatPrintf, yqDlgItemScanf reads one value from it through yqScanValue.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/base/yqprintf.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The formatted text is cut to this many units with the terminator.
inline constexpr size_t kDlgItemTextUnits = 32032;

// Sets the control's text to the formatted text; true when the text is not empty and the control
// took it.
bool yqDlgItemPrintf(YqWindowRef dialog, int32_t controlId, std::u16string_view format,
                     std::initializer_list<YqFmtArg> args);
// Reads the control's text, at most capacity - 1 units of it (the capacity counts the
// terminator, as the destination buffers of the dialogs do). "%s" copies the text (true). Any
// other format reads one value: true when the text is that value; otherwise the destination
// receives what the format reads from "0" and the result is false. A format that does not fit
// the destination, or a control that cannot be read, gives false and leaves the destination as
// it was.
bool yqDlgItemScanf(const YqScanTarget& dest, size_t capacity, YqWindowRef dialog, int32_t controlId,
                    std::u16string_view format);

// The platform's access to a control's text: implemented once for Windows and once (without
// controls: false) for other systems.
bool yqGetDlgItemText(YqWindowRef dialog, int32_t controlId, std::u16string& text);
bool yqSetDlgItemText(YqWindowRef dialog, int32_t controlId, std::u16string_view text);
