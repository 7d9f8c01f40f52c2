// Systems other than Windows have no windows for the drawing exports: no owner, no progress window,
// no status bar, no help viewer.
#include "engine/api/api_drawing.h"

YqWindowRef apiActiveWindow()
{
    return 0;
}

bool apiIsSystemWindow(uintptr_t)
{
    return false;
}

std::unique_ptr<ProgressView> apiMakeProgressView()
{
    return nullptr;
}

std::unique_ptr<StatusBarView> apiMakeStatusBarView()
{
    return nullptr;
}

bool apiShowHelp(std::u16string_view)
{
    return false;
}
