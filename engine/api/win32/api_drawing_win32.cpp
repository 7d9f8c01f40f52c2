// The owner windows, the progress window and the status bar windows of the exports on Windows.
#include "engine/api/api_drawing.h"

#include "engine/api/api_engine.h"
#include "engine/base/win32/progressboxwindow.h"
#include "engine/base/win32/statusbarwindow.h"

#include <windows.h>

#include <string>

YqWindowRef apiActiveWindow()
{
    return reinterpret_cast<YqWindowRef>(GetActiveWindow());
}

bool apiIsSystemWindow(uintptr_t value)
{
    return value != 0 && IsWindow(reinterpret_cast<HWND>(value)) != FALSE;
}

std::unique_ptr<ProgressView> apiMakeProgressView()
{
    return std::make_unique<ProgressBoxWindow>(static_cast<HINSTANCE>(apiEngine().module));
}

std::unique_ptr<StatusBarView> apiMakeStatusBarView()
{
    return std::make_unique<StatusBarWindow>(static_cast<HINSTANCE>(apiEngine().module));
}

bool apiShowHelp(std::u16string_view target)
{
    // The viewer is taken from the system folder by its full path, never by the search order.
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH - 16)
        return false;
    const std::wstring path = std::wstring(folder, length) + L"\\hhctrl.ocx";
    static HMODULE viewer = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!viewer)
        return false;
    using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    const auto show = reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(viewer, "HtmlHelpW")));
    constexpr UINT kDisplayTopic = 0;
    const std::wstring wide(target.begin(), target.end());
    return show && show(GetDesktopWindow(), wide.c_str(), kDisplayTopic, 0) != nullptr;
}
