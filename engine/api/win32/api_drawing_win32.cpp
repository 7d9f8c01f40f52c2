// The owner windows and the progress window of the drawing exports on Windows.
#include "engine/api/api_drawing.h"

#include "engine/api/api_engine.h"
#include "engine/base/win32/progressboxwindow.h"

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
