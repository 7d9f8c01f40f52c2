// Driving the CAM windows by messages in their tests: the messages let through for a while, a
// button pressed, and a top-level window of this test program found.
#pragma once

#include <windows.h>

inline void camPump(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    MSG message;
    while (GetTickCount() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

inline void camClick(HWND window, int id)
{
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// A top-level window of this process with the class (and caption, when given): other test programs
// run beside this one on the same desktop and show windows of the same classes.
inline HWND camFindOwnWindow(const wchar_t* className, const wchar_t* caption)
{
    for (HWND window = FindWindowExW(nullptr, nullptr, className, caption); window;
         window = FindWindowExW(nullptr, window, className, caption)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId())
            return window;
    }
    return nullptr;
}
