// Formatted control texts over the platform's text access.
#include "engine/base/yqdlgitem.h"

#include <algorithm>

// Puts a formatted text, cut to leave room for a terminator, into a control, or scans one value
// out of a control's text; an empty text is still set, though the result is false.
bool yqDlgItemPrintf(YqWindowRef dialog, int32_t controlId, std::u16string_view format,
                     std::initializer_list<YqFmtArg> args)
{
    std::u16string text = yqFormatPrintf(format, args);
    if (text.size() >= kDlgItemTextUnits)
        text.resize(kDlgItemTextUnits - 1);
    if (!yqSetDlgItemText(dialog, controlId, text))
        return false;
    return !text.empty();
}

bool yqDlgItemScanf(const YqScanTarget& dest, size_t capacity, YqWindowRef dialog, int32_t controlId,
                    std::u16string_view format)
{
    std::u16string text;
    if (!yqGetDlgItemText(dialog, controlId, text))
        return false;
    // A capacity of 0 leaves no text, where capacity - 1 would wrap.
    text.resize(std::min(text.size(), capacity > 0 ? capacity - 1 : 0));
    return yqScanValue(text, format, dest) == YqScanResult::Read;
}
