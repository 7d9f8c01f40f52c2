// The stand-in of the view windows.
#include "engine/window/wnd_platform_standin.h"

#include "engine/window/wnd_canvas.h"

#include <iterator>

namespace {
// Any address of the engine stands for its module.
int gWndStandInModuleMark = 0;
// Any two addresses stand for the system's hand and arrow cursors.
int gWndStandInHandMark = 0;
int gWndStandInArrowMark = 0;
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

// Window utilities.

bool WndStandInPlatform::HasFocus(YqWindowHandle window) const
{
    return window && focused == window;
}

void WndStandInPlatform::ShowCursor(WndNativeHandle cursor)
{
    shownCursor = cursor;
    ++cursorShows;
}

WndNativeHandle WndStandInPlatform::HandCursor()
{
    return &gWndStandInHandMark;
}

WndNativeHandle WndStandInPlatform::ArrowCursor()
{
    return &gWndStandInArrowMark;
}

void WndStandInPlatform::Invalidate(YqWindowHandle window, bool erase)
{
    if (!IsWindow(window))
        return;
    Invalidations& seen = invalidated[window];
    ++seen.count;
    if (erase)
        ++seen.erasing;
}

void WndStandInPlatform::ShowScrollBars(YqWindowHandle window, bool /*horizontal*/, bool /*vertical*/)
{
    if (IsWindow(window))
        ++scrollBarShows;
}

void WndStandInPlatform::SetScrollBar(YqWindowHandle window, bool vertical, const WndScrollValues& values,
                                      bool keepArrows)
{
    if (!IsWindow(window))
        return;
    ScrollBarSeen& seen = scrollBars[{window, vertical}];
    seen.values = values;
    seen.keepArrows = keepArrows;
    ++seen.sets;
}

void WndStandInPlatform::CopyBackBuffer(YqWindowHandle window, WndNativeHandle backBuffer, int32_t /*width*/,
                                        int32_t /*height*/)
{
    if (IsWindow(window) && backBuffer)
        ++backBufferCopies;
}

WndNativeHandle WndStandInPlatform::CreateScreenBitmap(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    next += 4;
    auto* bitmap = reinterpret_cast<WndNativeHandle>(next);
    bitmaps[bitmap] = {width, height};
    return bitmap;
}

void WndStandInPlatform::DeleteBitmap(WndNativeHandle bitmap)
{
    bitmaps.erase(bitmap);
}

std::unique_ptr<WndCanvas> WndStandInPlatform::BitmapCanvas(WndNativeHandle bitmap, int32_t width, int32_t height)
{
    if (!makeCanvas || bitmaps.count(bitmap) == 0)
        return nullptr;
    return makeCanvas(bitmap, width, height);
}

std::u16string WndStandInPlatform::ModuleFileName(WndNativeHandle /*module*/) const
{
    return moduleFileName;
}
