// The stand-in for the view windows: distinct fake handles, which of them are alive, and their
// running timers; a view without a parent fails as on Windows. The platform of the native build,
// and what the portable tests install in either build.
#pragma once

#include "engine/window/wnd_coordspace.h"
#include "engine/window/wnd_platform.h"

#include <cstdint>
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

    void CaptureMouse(YqWindowHandle window) override;
    void ReleaseMouse() override;
    void ShowCursorShape(WndNativeHandle cursor) override;
    WndPixel ScreenToClient(YqWindowHandle window, int32_t x, int32_t y) const override;
    WndPixel CursorScreenPos() const override { return cursorScreen; }
    bool IsKeyHeld(uint32_t key) const override { return heldKeys.count(key) != 0; }
    void TrackMouseLeave(YqWindowHandle window) override;
    void ShowOverlay(CBaseWnd& window, const std::function<void(WndCanvas&)>& draw) override;

    // What the tests read.
    size_t AliveCount() const { return alive.size(); }
    const WndViewCreate* Created(YqWindowHandle window) const;
    bool TimerRunning(YqWindowHandle window, uintptr_t id) const { return timers.count({window, id}) != 0; }
    YqWindowHandle focused = nullptr;
    int32_t destroyed = 0;
    // Message handling: the window holding the mouse, the cursor shown and how often one was
    // set, where every view lies on the screen, the keys held, the windows that asked for the
    // mouse-leave notice and the overlays shown.
    YqWindowHandle captured = nullptr;
    WndNativeHandle cursorShown = nullptr;
    int32_t cursorSets = 0;
    int32_t screenOffsetX = 0;
    int32_t screenOffsetY = 0;
    WndPixel cursorScreen{-1, -1};
    std::set<uint32_t> heldKeys;
    int32_t leaveTracks = 0;
    int32_t overlaysShown = 0;

private:
    uintptr_t next = 0x10000;
    std::map<YqWindowHandle, WndViewCreate> alive;
    std::set<std::pair<YqWindowHandle, uintptr_t>> timers;
};

// The platform in use as the stand-in; null when another platform is in use.
WndStandInPlatform* wndStandInPlatform();
