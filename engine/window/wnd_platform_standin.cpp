// The stand-in of the view windows.
#include "engine/window/wnd_platform_standin.h"

#include "engine/window/wnd_canvas.h"

#include <iterator>

namespace {
// Any address of the engine stands for its module.
int gWndStandInModuleMark = 0;
} // namespace

WndNativeHandle WndStandInPlatform::EngineModule() const
{
    return &gWndStandInModuleMark;
}

YqWindowHandle WndStandInPlatform::CreateView(const WndViewCreate& params)
{
    if (!params.parent)
        return nullptr;
    // Handles are never issued twice, so a stale one never names a newer window.
    next += 4;
    auto* window = reinterpret_cast<YqWindowHandle>(next);
    alive[window] = params;
    return window;
}

bool WndStandInPlatform::IsWindow(YqWindowHandle window) const
{
    return window && alive.count(window) != 0;
}

void WndStandInPlatform::DestroyView(YqWindowHandle window)
{
    if (alive.erase(window) == 0)
        return;
    ++destroyed;
    for (auto it = timers.begin(); it != timers.end();)
        it = it->first == window ? timers.erase(it) : std::next(it);
    if (focused == window)
        focused = nullptr;
}

void WndStandInPlatform::Focus(YqWindowHandle window)
{
    if (IsWindow(window))
        focused = window;
}

bool WndStandInPlatform::StartTimer(YqWindowHandle window, uintptr_t id, uint32_t /*periodMs*/)
{
    if (!IsWindow(window))
        return false;
    timers.insert({window, id});
    return true;
}

void WndStandInPlatform::StopTimer(YqWindowHandle window, uintptr_t id)
{
    timers.erase({window, id});
}

const WndViewCreate* WndStandInPlatform::Created(YqWindowHandle window) const
{
    const auto found = alive.find(window);
    return found == alive.end() ? nullptr : &found->second;
}

WndStandInPlatform* wndStandInPlatform()
{
    return dynamic_cast<WndStandInPlatform*>(&wndPlatform());
}

// Message handling.

void WndStandInPlatform::CaptureMouse(YqWindowHandle window)
{
    if (IsWindow(window))
        captured = window;
}

void WndStandInPlatform::ReleaseMouse()
{
    captured = nullptr;
}

void WndStandInPlatform::ShowCursorShape(WndNativeHandle cursor)
{
    cursorShown = cursor;
    ++cursorSets;
}

WndPixel WndStandInPlatform::ScreenToClient(YqWindowHandle /*window*/, int32_t x, int32_t y) const
{
    return {x - screenOffsetX, y - screenOffsetY};
}

void WndStandInPlatform::TrackMouseLeave(YqWindowHandle window)
{
    if (IsWindow(window))
        ++leaveTracks;
}

void WndStandInPlatform::ShowOverlay(CBaseWnd& /*window*/, const std::function<void(WndCanvas&)>& draw)
{
    // Nothing is kept of what is drawn: the tests see the calls the overlay makes.
    class StandInOverlayCanvas final : public WndCanvas {
    public:
        void FillRect(const WndPixelRect& /*rect*/, YqColour /*colour*/) override {}
        void Line(const WndPixel& /*a*/, const WndPixel& /*b*/, YqColour /*colour*/, int32_t /*width*/) override {}
        void FrameRect(const WndPixelRect& /*rect*/, YqColour /*colour*/, bool /*invert*/) override {}
        WndNativeHandle NativeDc() const override { return nullptr; }
    };
    StandInOverlayCanvas canvas;
    draw(canvas);
    ++overlaysShown;
}
