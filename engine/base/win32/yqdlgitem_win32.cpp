// A dialog control's text on Windows.
#include "engine/base/yqdlgitem.h"

#include "engine/base/win32/wide_cast.h"

#include <windows.h>

// Reads and writes a dialog control's text by control id, using temporary null-terminated UTF-16
// buffers; a failed read leaves the caller's string untouched.
bool yqGetDlgItemText(YqWindowRef dialog, int32_t controlId, std::u16string& text)
{
    const HWND control = GetDlgItem(reinterpret_cast<HWND>(dialog), controlId);
    if (!control)
        return false;
    const int length = GetWindowTextLengthW(control);
    if (length < 0)
        return false;
    std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
    const int copied = GetWindowTextW(control, yqW(buffer.data()), length + 1);
    // The measured length may exceed the real text, so the copied count decides; this also cuts
    // off the slot of the terminator.
    buffer.resize(static_cast<size_t>(copied < 0 ? 0 : copied));
    text = std::move(buffer);
    return true;
}

bool yqSetDlgItemText(YqWindowRef dialog, int32_t controlId, std::u16string_view text)
{
    const std::u16string terminated(text);
    return SetDlgItemTextW(reinterpret_cast<HWND>(dialog), controlId, yqW(terminated.c_str())) != 0;
}
