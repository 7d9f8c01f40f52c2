// The stand-in for the view windows: distinct fake handles, which of them are alive, and their
// running timers; a view without a parent fails as on Windows. The platform of the native build,
// and what the portable tests install in either build.
#pragma once

#include "engine/window/wnd_platform.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

class WndStandInPlatform : public WndPlatform {
public:
    WndNativeHandle EngineModule() const override;
    YqWindowHandle CreateView(const WndViewCreate& params) override;
    bool IsWindow(YqWindowHandle window) const override;
    void DestroyView(YqWindowHandle window) override;
    void Focus(YqWindowHandle window) override;
    bool StartTimer(YqWindowHandle window, uintptr_t id, uint32_t periodMs) override;
    void StopTimer(YqWindowHandle window, uintptr_t id) override;

    // What the tests read.
    size_t AliveCount() const { return alive.size(); }
    const WndViewCreate* Created(YqWindowHandle window) const;
    bool TimerRunning(YqWindowHandle window, uintptr_t id) const { return timers.count({window, id}) != 0; }
    YqWindowHandle focused = nullptr;
    int32_t destroyed = 0;

    // Window utilities.
    bool HasFocus(YqWindowHandle window) const override;
    void ShowCursor(WndNativeHandle cursor) override;
    WndNativeHandle HandCursor() override;
    WndNativeHandle ArrowCursor() override;
    void Invalidate(YqWindowHandle window, bool erase) override;
    void ShowScrollBars(YqWindowHandle window, bool horizontal, bool vertical) override;
    void SetScrollBar(YqWindowHandle window, bool vertical, const WndScrollValues& values, bool keepArrows) override;
    void CopyBackBuffer(YqWindowHandle window, WndNativeHandle backBuffer, int32_t width, int32_t height) override;
    WndNativeHandle CreateScreenBitmap(int32_t width, int32_t height) override;
    void DeleteBitmap(WndNativeHandle bitmap) override;
    std::unique_ptr<WndCanvas> BitmapCanvas(WndNativeHandle bitmap, int32_t width, int32_t height) override;
    std::u16string ModuleFileName(WndNativeHandle module) const override;

    // What the tests read and set for the utilities.
    struct ScrollBarSeen {
        WndScrollValues values;
        bool keepArrows = false;
        int32_t sets = 0;
    };
    struct Invalidations {
        int32_t count = 0;
        int32_t erasing = 0;
    };
    WndNativeHandle shownCursor = nullptr;
    int32_t cursorShows = 0;
    std::map<YqWindowHandle, Invalidations> invalidated;
    std::map<std::pair<YqWindowHandle, bool>, ScrollBarSeen> scrollBars;
    int32_t scrollBarShows = 0;
    int32_t backBufferCopies = 0;
    // Live bitmaps with their sizes.
    std::map<WndNativeHandle, std::pair<int32_t, int32_t>> bitmaps;
    // Made for BitmapCanvas when set; none otherwise.
    std::function<std::unique_ptr<WndCanvas>(WndNativeHandle bitmap, int32_t width, int32_t height)> makeCanvas;
    std::u16string moduleFileName;

private:
    uintptr_t next = 0x10000;
    std::map<YqWindowHandle, WndViewCreate> alive;
    std::set<std::pair<YqWindowHandle, uintptr_t>> timers;
};

// The platform in use as the stand-in; null when another platform is in use.
WndStandInPlatform* wndStandInPlatform();
