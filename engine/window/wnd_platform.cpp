// The styles of the view window and the platform of this build.
#include "engine/window/wnd_platform.h"

#include "engine/window/wnd_state.h"

WndViewStyle wndViewStyle(uint32_t flags)
{
    WndViewStyle result;
    result.style = kWndWsChild | kWndWsVisible;
    if (flags & kWndStyleVScroll)
        result.style |= kWndWsVScroll;
    if (flags & kWndStyleHScroll)
        result.style |= kWndWsHScroll;
    if (flags & kWndStyleBorder)
        result.style |= kWndWsBorder;
    if (flags & kWndStyleStaticEdge)
        result.exStyle |= kWndWsExStaticEdge;
    if (flags & kWndStyleClientEdge)
        result.exStyle |= kWndWsExClientEdge;
    return result;
}

WndPlatform& wndPlatform()
{
    auto& platform = wndState().platform;
    if (!platform)
        platform = wndMakePlatform();
    return *platform;
}

void WndOwnedBitmap::Reset(WndNativeHandle next)
{
    if (handle && handle != next)
        wndPlatform().DeleteBitmap(handle);
    handle = next;
}
