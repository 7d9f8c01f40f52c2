// Registration of the engine's window classes: once per module, a class that already exists counts
// as registered. The classes registered here are noted, so that the engine's last stop can
// unregister them before the library may be unloaded (a class left behind would keep a window
// procedure of the unloaded code).
#pragma once

#include <windows.h>

// Notes a class this module registered itself.
void yqNoteWindowClass(HINSTANCE instance, const wchar_t* className);
// Unregisters every class noted; one that still has windows stays registered and noted.
void yqUnregisterWindowClasses();

// Registers the class (or finds it registered), noting it when this call registered it.
inline bool yqRegisterWindowClassEx(const WNDCLASSEXW& wc)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(wc.hInstance, wc.lpszClassName, &existing))
        return true;
    if (RegisterClassExW(&wc) != 0) {
        yqNoteWindowClass(wc.hInstance, wc.lpszClassName);
        return true;
    }
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

inline bool yqRegisterWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure,
                                  HBRUSH background, bool arrowCursor = true)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = arrowCursor ? LoadCursorW(nullptr, IDC_ARROW) : nullptr;
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    return yqRegisterWindowClassEx(wc);
}
