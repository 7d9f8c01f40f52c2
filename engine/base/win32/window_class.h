// Registration of the engine's window classes: once per module, a class that already exists counts
// as registered.
#pragma once

#include <windows.h>

inline bool yqRegisterWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure,
                                  HBRUSH background, bool arrowCursor = true)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, className, &existing))
        return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = arrowCursor ? LoadCursorW(nullptr, IDC_ARROW) : nullptr;
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
