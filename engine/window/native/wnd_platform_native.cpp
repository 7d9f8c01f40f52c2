// The native stand-in of the view windows.
#include "engine/window/native/wnd_platform_native.h"

#include <iterator>

namespace {
// Any address of the engine stands for its module.
int gWndNativeModuleMark = 0;
} // namespace

WndNativeHandle WndNativePlatform::EngineModule() const
{
    return &gWndNativeModuleMark;
}

YqWindowHandle WndNativePlatform::CreateView(const WndViewCreate& params)
{
    if (!params.parent || params.width < 0 || params.height < 0)
        return nullptr;
    // Handles are never issued twice, so a stale one never names a newer window.
    next += 4;
    auto* window = reinterpret_cast<YqWindowHandle>(next);
    alive[window] = params;
    return window;
}

bool WndNativePlatform::IsWindow(YqWindowHandle window) const
{
    return window && alive.count(window) != 0;
}

void WndNativePlatform::DestroyView(YqWindowHandle window)
{
    if (alive.erase(window) == 0)
        return;
    ++destroyed;
    for (auto it = timers.begin(); it != timers.end();)
        it = it->first == window ? timers.erase(it) : std::next(it);
    if (focused == window)
        focused = nullptr;
}

void WndNativePlatform::Focus(YqWindowHandle window)
{
    if (IsWindow(window))
        focused = window;
}

bool WndNativePlatform::StartTimer(YqWindowHandle window, uintptr_t id, uint32_t /*periodMs*/)
{
    if (!IsWindow(window))
        return false;
    timers.insert({window, id});
    return true;
}

void WndNativePlatform::StopTimer(YqWindowHandle window, uintptr_t id)
{
    timers.erase({window, id});
}

const WndViewCreate* WndNativePlatform::Created(YqWindowHandle window) const
{
    const auto found = alive.find(window);
    return found == alive.end() ? nullptr : &found->second;
}

std::unique_ptr<WndPlatform> wndMakePlatform()
{
    return std::make_unique<WndNativePlatform>();
}

WndNativePlatform* wndNativePlatform()
{
    return dynamic_cast<WndNativePlatform*>(&wndPlatform());
}
