// The stand-in for the view windows: distinct fake handles, which of them are alive, and their
// running timers; a view without a parent fails as on Windows. The platform of the native build,
// and what the portable tests install in either build.
#pragma once

#include "engine/base/tabbar.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_coordspace.h"
#include "engine/window/wnd_navigator.h"
#include "engine/window/wnd_platform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

// The stand-in for a tab strip's window: every character 6 pixels wide (7 in bold); it keeps where
// the strip was made and moved and how often it was asked to paint.
class WndStandInTabView : public TabBarView {
public:
    int32_t TextWidth(std::u16string_view text, std::u16string_view face, int32_t height, bool bold) const override;
    YqWindowHandle Create(CYqCtrlTabs& bar, YqWindowHandle parent, int32_t x, int32_t y, int32_t width,
                          int32_t height) override;
    YqWindowHandle Window() const override { return window; }
    void Move(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void Invalidate() override { ++invalidated; }
    void RedrawButtons(bool /*pressed*/) override {}
    void StartTimer(uint32_t /*id*/, uint32_t /*milliseconds*/) override {}
    void StopTimer(uint32_t /*id*/) override {}
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void UpdateTooltip() override {}
    void TrackMouseLeave() override {}

    YqWindowHandle window = nullptr;
    YqWindowHandle parent = nullptr;
    // Left, top, width and height where the window was made, then where it was last moved.
    std::array<int32_t, 4> created{};
    std::array<int32_t, 4> moved{};
    int32_t invalidated = 0;
};

class WndStandInPlatform;

// The stand-in for a navigator's window: a fake handle, the placement it was made at (moved as the
// tests say), what it was asked for; closing it destroys it as the user's close does.
class WndStandInNavigatorView : public WndNavigatorView {
public:
    explicit WndStandInNavigatorView(WndStandInPlatform& owner) : platform(owner) {}
    ~WndStandInNavigatorView() override;
    bool Create(ZvNavigator& navigator, YqWindowHandle owner, const WndNavPlacement& at,
                std::u16string_view title) override;
    YqWindowHandle Window() const override { return window; }
    bool ClientSize(int32_t& width, int32_t& height) const override;
    bool Placement(WndNavPlacement& at) const override;
    void Invalidate() override { ++invalidated; }
    std::unique_ptr<WndCanvas> WindowCanvas() override;
    void SetCursor(WndNativeHandle cursor) override { cursors.push_back(cursor); }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    void Close() override;
    void Destroy() override;

    WndStandInPlatform& platform;
    ZvNavigator* navigator = nullptr;
    YqWindowHandle window = nullptr;
    YqWindowHandle ownerWindow = nullptr;
    WndNavPlacement placement;
    std::u16string title;
    int32_t invalidated = 0;
    std::vector<WndNativeHandle> cursors;
    bool captured = false;
    // The last canvas handed out for a drag, alive while the drag holds it.
    WndRecordingCanvas* dragCanvas = nullptr;
};

class WndStandInPlatform : public WndPlatform {
public:
    WndNativeHandle EngineModule() const override;
    YqWindowHandle CreateView(const WndViewCreate& params) override;
    bool IsWindow(YqWindowHandle window) const override;
    void DestroyView(YqWindowHandle window) override;
    void Focus(YqWindowHandle window) override;
    bool StartTimer(YqWindowHandle window, uintptr_t id, uint32_t periodMs) override;
    void StopTimer(YqWindowHandle window, uintptr_t id) override;

    // Painting, the back buffer and the placement (msgpaint).
    YqWindowHandle CreateFrame(const WndViewCreate& params, int32_t side) override;
    void MoveWindow(YqWindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool ClientSize(YqWindowHandle window, int32_t& width, int32_t& height) const override;
    void Invalidate(YqWindowHandle window) override;
    WndNativeHandle CreateScreenBitmap(int32_t width, int32_t height) override;
    void DeleteBitmap(WndNativeHandle bitmap) override;
    bool ReadBitmapHeader(WndNativeHandle bitmap, WndBitmapInfo& info) override;
    std::unique_ptr<WndPaintSession> BeginPaint(YqWindowHandle view, WndNativeHandle backBuffer) override;
    uint32_t TickCount() const override;

    // Message handling (msginput).
    void CaptureMouse(YqWindowHandle window) override;
    void ReleaseMouse() override;
    void ShowCursorShape(WndNativeHandle cursor) override;
    WndPixel ScreenToClient(YqWindowHandle window, int32_t x, int32_t y) const override;
    WndPixel ClientToScreen(YqWindowHandle window, int32_t x, int32_t y) const override;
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
    // mouse-leave notice, the overlays shown and what the last one drew.
    YqWindowHandle captured = nullptr;
    WndNativeHandle cursorShown = nullptr;
    int32_t cursorSets = 0;
    int32_t screenOffsetX = 0;
    int32_t screenOffsetY = 0;
    WndPixel cursorScreen{-1, -1};
    std::set<uint32_t> heldKeys;
    int32_t leaveTracks = 0;
    int32_t overlaysShown = 0;
    std::vector<WndCanvasOp> lastOverlay;

    // What the tests read of painting and placement (msgpaint): the side of each frame, the
    // paints asked for, the live bitmaps with their sizes, what the last paint drew and how often
    // a paint reached the screen; the clock moves by tickStep at every reading.
    std::map<YqWindowHandle, int32_t> frameSides;
    std::map<YqWindowHandle, int32_t> invalidated;
    std::map<WndNativeHandle, std::pair<int32_t, int32_t>> bitmaps;
    std::vector<WndCanvasOp> lastPaint;
    int32_t paints = 0;
    int32_t screenCopies = 0;
    // The size of a client area is the window's size less this much on each side.
    int32_t clientInset = 0;
    mutable uint32_t tick = 0;
    uint32_t tickStep = 0;
    // Bitmaps of more pixels than this are refused, as a display refuses them.
    int64_t maxBitmapPixels = int64_t{1} << 26;

    // Window utilities.
    bool HasFocus(YqWindowHandle window) const override;
    WndNativeHandle HandCursor() override;
    WndNativeHandle ArrowCursor() override;
    void ShowScrollBars(YqWindowHandle window, bool horizontal, bool vertical) override;
    void SetScrollBar(YqWindowHandle window, bool vertical, const WndScrollValues& values, bool keepArrows) override;
    void CopyBackBuffer(YqWindowHandle window, WndNativeHandle backBuffer, int32_t width, int32_t height) override;
    std::unique_ptr<WndCanvas> BitmapCanvas(WndNativeHandle bitmap, int32_t width, int32_t height) override;
    std::u16string ModuleFileName(WndNativeHandle module) const override;
    // There is no device context here: 0, GDI's failure value.
    uint32_t SetDcPixel(WndNativeHandle dc, int32_t x, int32_t y, YqColour colour) override;
    std::unique_ptr<TabBarView> CreateTabBarView(WndNativeHandle module) override;
    void RedrawNonClient(YqWindowHandle window) override;
    std::unique_ptr<WndNavigatorView> CreateNavigatorView(WndNativeHandle module) override;

    // What the tests read and set for the utilities.
    struct ScrollBarSeen {
        WndScrollValues values;
        bool keepArrows = false;
        int32_t sets = 0;
    };
    std::map<std::pair<YqWindowHandle, bool>, ScrollBarSeen> scrollBars;
    int32_t scrollBarShows = 0;
    int32_t backBufferCopies = 0;
    // Made for BitmapCanvas when set; none otherwise.
    std::function<std::unique_ptr<WndCanvas>(WndNativeHandle bitmap, int32_t width, int32_t height)> makeCanvas;
    std::u16string moduleFileName;
    // Rulers and navigator: how often a frame was painted again, the navigator windows' client
    // size, the navigator windows made and whether the next one fails.
    int32_t nonClientRedraws = 0;
    int32_t navigatorClientWidth = 200;
    int32_t navigatorClientHeight = 100;
    int32_t navigatorsMade = 0;
    bool navigatorFails = false;

private:
    uintptr_t next = 0x10000;
    std::map<YqWindowHandle, WndViewCreate> alive;
    std::set<std::pair<YqWindowHandle, uintptr_t>> timers;
};

// The platform in use as the stand-in; null when another platform is in use.
WndStandInPlatform* wndStandInPlatform();
