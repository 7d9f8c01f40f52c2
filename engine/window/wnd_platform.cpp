// The styles of the view window and the platform of this build.
#include "engine/window/wnd_platform.h"

#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_coordspace.h"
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

// Message handling: what a platform without a display does.

void WndPlatform::CaptureMouse(YqWindowHandle /*window*/) {}

void WndPlatform::ReleaseMouse() {}

void WndPlatform::ShowCursorShape(WndNativeHandle /*cursor*/) {}

WndPixel WndPlatform::ScreenToClient(YqWindowHandle /*window*/, int32_t x, int32_t y) const
{
    return {x, y};
}

WndPixel WndPlatform::ClientToScreen(YqWindowHandle /*window*/, int32_t x, int32_t y) const
{
    return {x, y};
}

WndPixel WndPlatform::CursorScreenPos() const
{
    return {-1, -1};
}

bool WndPlatform::IsKeyHeld(uint32_t /*key*/) const
{
    return false;
}

void WndPlatform::TrackMouseLeave(YqWindowHandle /*window*/) {}

void WndPlatform::ShowOverlay(CBaseWnd& /*window*/, const std::function<void(WndCanvas&)>& /*draw*/) {}

// Window utilities: what a platform without them answers.

bool WndPlatform::HasFocus(YqWindowHandle /*window*/) const
{
    return false;
}

WndNativeHandle WndPlatform::HandCursor()
{
    return nullptr;
}

WndNativeHandle WndPlatform::ArrowCursor()
{
    return nullptr;
}

void WndPlatform::ShowScrollBars(YqWindowHandle /*window*/, bool /*horizontal*/, bool /*vertical*/) {}

void WndPlatform::SetScrollBar(YqWindowHandle /*window*/, bool /*vertical*/, const WndScrollValues& /*values*/,
                               bool /*keepArrows*/)
{
}

void WndPlatform::CopyBackBuffer(YqWindowHandle /*window*/, WndNativeHandle /*backBuffer*/, int32_t /*width*/,
                                 int32_t /*height*/)
{
}

std::unique_ptr<WndCanvas> WndPlatform::BitmapCanvas(WndNativeHandle /*bitmap*/, int32_t /*width*/, int32_t /*height*/)
{
    return nullptr;
}

std::u16string WndPlatform::ModuleFileName(WndNativeHandle /*module*/) const
{
    return {};
}

uint32_t WndPlatform::SetDcPixel(WndNativeHandle /*dc*/, int32_t /*x*/, int32_t /*y*/, YqColour /*colour*/)
{
    return 0;
}
