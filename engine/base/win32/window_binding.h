// The window procedure shared by the engine's window classes: it binds the C++ object passed to
// CreateWindowExW at WM_NCCREATE and forwards every message to the object's HandleMessage.
#pragma once

#include <windows.h>

// T declares this specialisation a friend and has a member `HWND window` and
// `LRESULT HandleMessage(UINT, WPARAM, LPARAM)`.
template <class T> LRESULT CALLBACK yqBoundWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
}
