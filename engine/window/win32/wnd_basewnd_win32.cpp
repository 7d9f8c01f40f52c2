// The window procedure of "ClassBaseWnd" and the dispatch of the view's messages to the base
// window's handlers.
#include "engine/window/wnd_basewnd.h"

#include "engine/base/win32/message_point.h"
#include "engine/runtime/api_exception.h"

#include <windows.h>

intptr_t CBaseWnd::WndProc(YqWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    const auto hwnd = static_cast<HWND>(window);
    auto* self = reinterpret_cast<CBaseWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    try {
        if (self && self->IsValid() && self->Dispatch(window, message, wParam, lParam))
            return 0;
    } catch (...) {
        // The host's message loop called us: nothing may unwind into it. The message is spent,
        // and the host finds what went wrong in the error code and text.
        apiRecordException();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool CBaseWnd::Dispatch(YqWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (window && window != view)
        return false;
    if (frozen == kWndFrozen && message != WM_PAINT)
        return false;

    WndPlatform& platform = wndPlatform();
    const auto keyFlags = static_cast<uint32_t>(wParam);
    const int32_t x = yqLParamX(lParam);
    const int32_t y = yqLParamY(lParam);
    switch (message) {
    case WM_SETFOCUS:
        OnSetFocus();
        return true;
    case WM_KILLFOCUS:
        OnKillFocus();
        return true;
    case WM_PAINT:
        WmPaint();
        for (YqWindowHandle frame : frames)
            if (frame)
                platform.Invalidate(frame);
        return true;
    case WM_KEYDOWN: {
        // The space or return the message loop made of this key is dropped, so that a menu or box
        // the key opens does not take it (Wine's popup menu runs its focused item on a space or a
        // return, and closes when none is). Only that character: one typed after it stays.
        MSG typed{};
        if ((wParam == VK_SPACE || wParam == VK_RETURN) &&
            PeekMessageW(&typed, static_cast<HWND>(view), WM_CHAR, WM_CHAR, PM_NOREMOVE) &&
            typed.wParam == (wParam == VK_SPACE ? L' ' : L'\r'))
            PeekMessageW(&typed, static_cast<HWND>(view), WM_CHAR, WM_CHAR, PM_REMOVE);
        WmKeyDown(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        return true;
    }
    case WM_COMMAND:
        if (OnMenuCommand(LOWORD(wParam), HIWORD(wParam)))
            return true;
        return ExeCommand(LOWORD(wParam), 0);
    case WM_TIMER:
        return WmTimer(wParam);
    case WM_HSCROLL:
        WmHScroll(LOWORD(wParam), static_cast<int32_t>(HIWORD(wParam)));
        return true;
    case WM_VSCROLL:
        WmVScroll(LOWORD(wParam), static_cast<int32_t>(HIWORD(wParam)));
        return true;
    case WM_MOUSEMOVE:
        WmMouseMove(keyFlags, x, y, false);
        return true;
    case WM_LBUTTONDOWN:
        WmLButtonDown(keyFlags, x, y);
        return true;
    case WM_LBUTTONUP:
        WmLButtonUp(keyFlags, x, y);
        return true;
    case WM_LBUTTONDBLCLK:
        WmLButtonDblClk(keyFlags, x, y);
        return true;
    case WM_RBUTTONDOWN:
        WmRButtonDown(keyFlags, x, y);
        return true;
    case WM_RBUTTONUP:
        WmRButtonUp(keyFlags, x, y);
        return true;
    case WM_MBUTTONDOWN:
        WmMButtonDown(keyFlags, x, y);
        return true;
    case WM_MBUTTONUP:
        if (!panning)
            return false;
        WmMButtonUp(keyFlags, x, y);
        return true;
    case WM_MOUSEWHEEL:
        // The position of a wheel message is on the screen.
        WmMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), x, y);
        return true;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return true;
    case WM_CAPTURECHANGED:
        // lParam is the window taking the mouse; the view taking it again loses nothing.
        if (reinterpret_cast<HWND>(lParam) != static_cast<HWND>(view))
            OnCaptureLost();
        return true;
    default:
        return false;
    }
}
