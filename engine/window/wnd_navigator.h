// ZvNavigator: the small floating window of one drawing window that shows the whole drawing with a
// frame over the part the drawing window shows; dragging the frame pans the drawing window and the
// wheel over it zooms it. Its arithmetic (fitting, conversions, sizing) is portable; its window is
// the platform's (WndNavigatorView).
#pragma once

#include "engine/base/yqdib.h"
#include "engine/base/yqpixel.h"
#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_platform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class ZvNavigator;
class ZvWindow;

inline constexpr YqColour kWndNavFrameColour = yqRgb(255, 0, 0);
// Neither side of the navigator's window goes below this many pixels.
inline constexpr int32_t kWndNavSizeMin = 150;
// The engine's cursors over the frame and while it is grabbed.
inline constexpr int32_t kWndNavCursorFrame = 104;
inline constexpr int32_t kWndNavCursorGrab = 105;
inline constexpr std::u16string_view kWndNavTitleKey = u"NAV_TITLE";
// The aspect taken for extents without height.
inline constexpr double kWndNavFlatAspect = 1e9;
// The frame marker: the cross reaches 3 pixels one way and 4 the other; the rectangle's pen.
inline constexpr int32_t kWndNavCrossBack = 3;
inline constexpr int32_t kWndNavCrossAhead = 4;
inline constexpr int32_t kWndNavFramePen = 2;

// The sides of a window being sized, numbered as WM_SIZING numbers them.
inline constexpr int32_t kWndSizeLeft = 1;
inline constexpr int32_t kWndSizeRight = 2;
inline constexpr int32_t kWndSizeTop = 3;
inline constexpr int32_t kWndSizeTopLeft = 4;
inline constexpr int32_t kWndSizeTopRight = 5;
inline constexpr int32_t kWndSizeBottom = 6;
inline constexpr int32_t kWndSizeBottomLeft = 7;
inline constexpr int32_t kWndSizeBottomRight = 8;
// WM_SIZE's kind of a plain resize.
inline constexpr int32_t kWndSizeRestored = 0;

// Where the navigator's window lies on the screen: one placement for the whole process (kept in the
// window state), so a new navigator opens where the last one was (global properties 201 to 204).
struct WndNavPlacement {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 400;
    int32_t height = 300;
};
WndNavPlacement& wndNavPlacement();

// The overview's rectangle and pixel size for extents shown in a client area.
struct WndNavFit {
    CGeRect rect;
    double pixelSize = 1.0;
};
// The extents widened or heightened about their centre to the client's aspect; none when the
// client or the extents have no size, since every conversion divides by the pixel size.
std::optional<WndNavFit> wndNavFit(const CGeRect& extents, int32_t width, int32_t height);
// The rectangle a window being sized by that side takes: a side shorter than kWndNavSizeMin
// pixels (right - left + 1) is held at it by the edge being dragged.
void wndNavSizing(int32_t side, WndPixelRect& rect);

// The navigator's window on the platform. It hands its messages to the navigator given at its
// making, and none before the navigator holds it.
class WndNavigatorView {
public:
    virtual ~WndNavigatorView() = default;
    WndNavigatorView() = default;
    WndNavigatorView(const WndNavigatorView&) = delete;
    WndNavigatorView& operator=(const WndNavigatorView&) = delete;

    // A visible popup window owned by owner, titled, at the screen placement; false when it cannot
    // be made.
    virtual bool Create(ZvNavigator& navigator, YqWindowHandle owner, const WndNavPlacement& at,
                        std::u16string_view title) = 0;
    virtual YqWindowHandle Window() const = 0;
    virtual bool ClientSize(int32_t& width, int32_t& height) const = 0;
    // The outer placement on the screen; false without a window.
    virtual bool Placement(WndNavPlacement& at) const = 0;
    // Asks for a paint without erasing.
    virtual void Invalidate() = 0;
    // A canvas on the window's client area outside a paint, held during a drag; null without one.
    virtual std::unique_ptr<WndCanvas> WindowCanvas() = 0;
    // The cursor of the window's class and the current one.
    virtual void SetCursor(WndNativeHandle cursor) = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // Asks the window to close, as the user closing it does.
    virtual void Close() = 0;
    // Destroys the window without a word to the navigator (its drawing window is going).
    virtual void Destroy() = 0;
};

class ZvNavigator {
public:
    // A record without a window.
    ZvNavigator() = default;
    // Builds the record for the drawing window and makes its window.
    explicit ZvNavigator(ZvWindow& owner);
    ~ZvNavigator();
    ZvNavigator(const ZvNavigator&) = delete;
    ZvNavigator& operator=(const ZvNavigator&) = delete;

    // Makes the window (once) over the owner at the placement; true when it exists.
    bool Create(const WndNavPlacement& at, YqWindowHandle owner);
    // Renders the drawing window's extents into the overview anew; false, with the previous
    // overview kept, when there is nothing to render.
    bool Rebuild();
    // The overview and the frame marker at the frame's centre.
    void Paint(WndCanvas& canvas);
    // The overview and the frame marker centred at the pixel.
    void PaintAt(WndCanvas& canvas, const WndPixel& centre);

    // Navigator pixels and drawing points.
    CGePoint PixelToDrw(int32_t x, int32_t y) const;
    WndPixel DrwToPixel(const CGePoint& point) const;
    bool InsideFrame(const CGePoint& point) const;

    // The window's messages, in client pixels.
    void OnMouseMove(int32_t x, int32_t y);
    void OnLButtonDown(int32_t x, int32_t y);
    void OnLButtonUp();
    void OnMouseWheel(int32_t delta);
    // Another window took the mouse: a drag ends where it is.
    void OnCaptureLost();
    void OnSize(int32_t kind, int32_t clientW, int32_t clientH);
    void OnMove();
    void OnSetFocus();
    // The window is being destroyed: the drawing window lets go of the navigator (this record
    // goes with it), tells its host and takes the focus back.
    void OnDestroy();
    // The drawing window's view changed.
    void FollowView(const CGeRect& visible);
    // The drawing window is going: the window is destroyed first, without a word to it.
    void Detach();

    std::unique_ptr<WndNavigatorView> view;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    ZvWindow* window = nullptr;
    CYqDib overview;
    YqColour frameColour = kWndNavFrameColour;
    bool live = true;
    bool dragging = false;
    bool rendering = false;
    CGeRect overviewRect{0.0, 0.0, 100.0, 100.0};
    CGeRect frameRect{0.0, 0.0, 100.0, 100.0};
    double pixelSize = 1.0;
    WndPixel grab;
    // Held during a drag.
    std::unique_ptr<WndCanvas> dragCanvas;

private:
    void EndDrag();
    void StorePlacement();
};

// Lays the navigator into the window's hooks: the open navigator follows the view and renders
// the block shown.
struct WndHooks;
void wndInstallNavigator(WndHooks& hooks);
