// The owner of the engine's message boxes and modal dialogs.
#include "engine/base/win32/yqowner_win32.h"

namespace {

bool IsTooltip(HWND window)
{
    wchar_t name[32] = {};
    return GetClassNameW(window, name, 32) > 0 && lstrcmpiW(name, L"tooltips_class32") == 0;
}

// This thread's visible top-level window highest in the stacking order (a topmost one first).
HWND HighestOwnWindow()
{
    const DWORD thread = GetCurrentThreadId();
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        if (GetWindowThreadProcessId(window, nullptr) == thread && IsWindowVisible(window) && !IsTooltip(window))
            return window;
    return nullptr;
}

} // namespace

HWND yqDialogOwner(HWND given)
{
    // A handle that names no window is passed on as it is: the system refuses the box.
    if (given && !IsWindow(given))
        return given;
    HWND owner = given ? GetAncestor(given, GA_ROOT) : GetActiveWindow();
    if (!owner)
        owner = HighestOwnWindow();
    if (owner && !IsWindowEnabled(owner)) {
        const HWND popup = GetLastActivePopup(owner);
        if (popup && popup != owner && IsWindowVisible(popup) && IsWindowEnabled(popup))
            owner = popup;
    }
    return owner;
}
