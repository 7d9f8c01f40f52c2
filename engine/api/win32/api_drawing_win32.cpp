// The owner windows, the progress window and the status bar windows of the exports on Windows.
#include "engine/api/api_drawing.h"

#include "engine/api/api_engine.h"
#include "engine/base/win32/progressboxwindow.h"
#include "engine/base/win32/statusbarwindow.h"

#include <windows.h>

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
