// Without Win32 the view windows are the stand-in's.
#include "engine/window/wnd_platform_standin.h"

std::unique_ptr<WndPlatform> wndMakePlatform()
{
    return std::make_unique<WndStandInPlatform>();
}
