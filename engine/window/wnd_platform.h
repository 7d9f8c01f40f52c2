// The platform side of a drawing window: its child view window, the keyboard focus and the
// timers. The Windows build makes a real "ClassBaseWnd" child window; natively a stand-in issues
// distinct fake handles, so that the window's logic runs in the portable tests. Every operation
// is pure: a platform that forgets one does not compile.
#pragma once

#include "engine/base/yqpixel.h"

#include "engine/window/wnd_scrollbars.h"
#include "engine/window/wnd_timers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBaseWnd;
class TabBarView;
class WndNavigatorView;
class WndCanvas;
struct WndBitmapInfo;
struct WndPixel;

// A module instance, cursor, bitmap or device context as portable code sees it: passed along,
// never looked into.
using WndNativeHandle = void*;

// Style flags of a drawing window, as hosts give them.
inline constexpr uint32_t kWndStyleHScroll = 0x1;
inline constexpr uint32_t kWndStyleVScroll = 0x2;
inline constexpr uint32_t kWndStyleBorder = 0x4;
inline constexpr uint32_t kWndStyleClientEdge = 0x8;
inline constexpr uint32_t kWndStyleStaticEdge = 0x10;
inline constexpr uint32_t kWndStyleTabs = 0x100;
inline constexpr uint32_t kWndStyleRulers = 0x200;

// The window styles of the view window (the values of the Win32 constants, which the Win32
// implementation checks against its headers).
inline constexpr uint32_t kWndWsChild = 0x40000000;
inline constexpr uint32_t kWndWsVisible = 0x10000000;
inline constexpr uint32_t kWndWsBorder = 0x00800000;
inline constexpr uint32_t kWndWsVScroll = 0x00200000;
inline constexpr uint32_t kWndWsHScroll = 0x00100000;
inline constexpr uint32_t kWndWsExStaticEdge = 0x00020000;
inline constexpr uint32_t kWndWsExClientEdge = 0x00000200;


struct WndViewStyle {
    uint32_t style = 0;
    uint32_t exStyle = 0;
};

// The styles of the view window for a drawing window's style flags.
WndViewStyle wndViewStyle(uint32_t flags);

// What the view window is made from.
struct WndViewCreate {
    YqWindowHandle parent = nullptr;
    WndNativeHandle module = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    WndViewStyle style;
    // Kept with the view window, which hands its messages to it.
    CBaseWnd* owner = nullptr;
};

// The frame windows beside the view: rulers, or margins around a tab strip.
inline constexpr int32_t kWndFrameLeft = 0;
inline constexpr int32_t kWndFrameTop = 1;
inline constexpr int32_t kWndFrameRight = 2;

// One paint of the view: the back buffer selected into a memory context for the canvas. The
// paint ends (and the memory context goes) when the session is destroyed.
class WndPaintSession {
public:
    virtual ~WndPaintSession() = default;
    // Null when there is no back buffer to paint into.
    virtual WndCanvas* Canvas() = 0;
    // Copies the back buffer's bits as the header describes them; false when the buffer given
    // is smaller than the header asks for.
    virtual bool CopyBits(WndBitmapInfo& info, std::vector<uint8_t>& bits) = 0;
    // Copies the memory context to the screen.
    virtual void ToScreen(int32_t width, int32_t height) = 0;
};

class WndPlatform {
public:
    virtual ~WndPlatform() = default;
    // The module whose window classes a window uses when it is given none: the engine's own.
    virtual WndNativeHandle EngineModule() const = 0;
    // The view window, or null when it cannot be made (no parent, a bad size).
    virtual YqWindowHandle CreateView(const WndViewCreate& params) = 0;
    virtual bool IsWindow(YqWindowHandle window) const = 0;
    // Destroys a window the drawing window made (its view, or a progress window of its own);
    // nothing for one that no longer exists.
    virtual void DestroyView(YqWindowHandle window) = 0;
    virtual void Focus(YqWindowHandle window) = 0;
    virtual bool StartTimer(YqWindowHandle window, uintptr_t id, uint32_t periodMs) = 0;
    virtual void StopTimer(YqWindowHandle window, uintptr_t id) = 0;

    // Painting, the back buffer and the placement of the view and its frames (msgpaint).
    // A frame window beside the view (kWndFrameLeft .. kWndFrameRight) in the view's parent; null
    // when it cannot be made.
    virtual YqWindowHandle CreateFrame(const WndViewCreate& params, int32_t side) = 0;
    // Moves a window without repainting it.
    virtual void MoveWindow(YqWindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // The size of the window's client area; false for a window that does not exist.
    virtual bool ClientSize(YqWindowHandle window, int32_t& width, int32_t& height) const = 0;
    // Asks for a paint of the whole window.
    virtual void Invalidate(YqWindowHandle window) = 0;
    // A bitmap compatible with the screen; null when it cannot be made.
    virtual WndNativeHandle CreateScreenBitmap(int32_t width, int32_t height) = 0;
    virtual void DeleteBitmap(WndNativeHandle bitmap) = 0;
    // Fills the header that describes the bitmap's bits as the screen keeps them.
    virtual bool ReadBitmapHeader(WndNativeHandle bitmap, WndBitmapInfo& info) = 0;
    // One paint of the view into the back buffer; null when the view cannot be painted now.
    virtual std::unique_ptr<WndPaintSession> BeginPaint(YqWindowHandle view, WndNativeHandle backBuffer) = 0;
    // Milliseconds since the system started; it wraps.
    virtual uint32_t TickCount() const = 0;

    // Message handling (msginput): mouse capture, the cursor shape, screen to client pixels, the
    // keyboard state, the mouse-leave notice and the cursor overlay.
    virtual void CaptureMouse(YqWindowHandle window) = 0;
    virtual void ReleaseMouse() = 0;
    // Null hides the cursor.
    virtual void ShowCursorShape(WndNativeHandle cursor) = 0;
    virtual WndPixel ScreenToClient(YqWindowHandle window, int32_t x, int32_t y) const = 0;
    virtual WndPixel ClientToScreen(YqWindowHandle window, int32_t x, int32_t y) const = 0;
    // Where the mouse cursor is on the screen.
    virtual WndPixel CursorScreenPos() const = 0;
    // The key (a virtual key code) is held down now.
    virtual bool IsKeyHeld(uint32_t key) const = 0;
    // Asks for one mouse-leave notice when the mouse leaves the window.
    virtual void TrackMouseLeave(YqWindowHandle window) = 0;
    // Copies the window's last painted picture into its overlay bitmap, lets draw paint over it
    // and shows the result; nothing when there is no picture to copy.
    virtual void ShowOverlay(CBaseWnd& window, const std::function<void(WndCanvas&)>& draw) = 0;

    // Window utilities: focus, cursors, scroll bars, the back buffer's copy to the screen outside
    // a paint, painting into the magnifier's bitmap and the engine library's file.
    virtual bool HasFocus(YqWindowHandle window) const = 0;
    // The system's hand (panning) and arrow cursors.
    virtual WndNativeHandle HandCursor() = 0;
    virtual WndNativeHandle ArrowCursor() = 0;
    virtual void ShowScrollBars(YqWindowHandle window, bool horizontal, bool vertical) = 0;
    // Minimum kWndScrollMin, the range as maximum; keepArrows leaves the arrows of a bar that has
    // nothing to scroll.
    virtual void SetScrollBar(YqWindowHandle window, bool vertical, const WndScrollValues& values,
                              bool keepArrows) = 0;
    // Copies the back buffer (a screen-compatible bitmap of that size) to the view.
    virtual void CopyBackBuffer(YqWindowHandle window, WndNativeHandle backBuffer, int32_t width,
                                int32_t height) = 0;
    // A canvas that paints into the bitmap; null where the platform has none.
    virtual std::unique_ptr<WndCanvas> BitmapCanvas(WndNativeHandle bitmap, int32_t width, int32_t height) = 0;
    // The full path of the module's file; empty when unknown.
    virtual std::u16string ModuleFileName(WndNativeHandle module) const = 0;

    // Host paint interface: sets one pixel of a device context the host hands in and answers what
    // GDI answers (the colour set, or its failure value).
    virtual uint32_t SetDcPixel(WndNativeHandle dc, int32_t x, int32_t y, YqColour colour) = 0;

    // The window side of a layout tab strip, its window classes taken from the module; the strip
    // makes its window later.
    virtual std::unique_ptr<TabBarView> CreateTabBarView(WndNativeHandle module) = 0;

    // Rulers and navigator: the window's frame (non-client area) painted again, and the side of
    // a navigator's window, its class taken from the module; the navigator makes its window later.
    virtual void RedrawNonClient(YqWindowHandle window) = 0;
    virtual std::unique_ptr<WndNavigatorView> CreateNavigatorView(WndNativeHandle module) = 0;
};

// One bitmap the platform made, deleted through the platform with its owner.
class WndOwnedBitmap {
public:
    WndOwnedBitmap() = default;
    ~WndOwnedBitmap() { Reset(); }
    WndOwnedBitmap(const WndOwnedBitmap&) = delete;
    WndOwnedBitmap& operator=(const WndOwnedBitmap&) = delete;

    WndNativeHandle Get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }
    // Deletes the bitmap held, then holds the one given (none is allowed).
    void Reset(WndNativeHandle next = nullptr);
    // Gives the bitmap up undeleted.
    WndNativeHandle Release()
    {
        WndNativeHandle given = handle;
        handle = nullptr;
        return given;
    }

private:
    WndNativeHandle handle = nullptr;
};

// The platform of this build (Win32, or the native stand-in), made on first use.
WndPlatform& wndPlatform();
// Made by the build's platform folder.
std::unique_ptr<WndPlatform> wndMakePlatform();
