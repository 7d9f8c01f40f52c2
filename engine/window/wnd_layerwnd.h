// The layer-order window: one small floating tool window per process that lists the layers of a
// drawing window's drawing, topmost first, switches them on and off and reorders them by dragging a
// name to another row. The list, the drop and the scrolling are portable; the window is the view's.
#pragma once

#include "engine/base/yqpixel.h"
#include "engine/window/wnd_platform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZvDbDrawing;
class ZvDbLayer;
class ZvLayerWnd;
class ZvWindow;

// One row of the list in pixels, and the columns of its icon and name.
inline constexpr int32_t kLayerWndRowHeight = 20;
inline constexpr int32_t kLayerWndIconColumnEnd = 17; // a click at x up to this is on the icon
inline constexpr int32_t kLayerWndIconX = 3;
inline constexpr int32_t kLayerWndNameX = 18;
inline constexpr int32_t kLayerWndTextY = 3;
// The order keys of the rows step by this; a dropped item lands half a step above its row.
inline constexpr int32_t kLayerWndKeyStep = 10;
inline constexpr int32_t kLayerWndKeyHalf = 5;
// A page of the scroll bar in rows.
inline constexpr int32_t kLayerWndPageRows = 4;
// The window keeps this many pixels from the right and bottom edge of the screen.
inline constexpr int32_t kLayerWndScreenGap = 2;
// A layer name shows at most this many characters.
inline constexpr size_t kLayerWndNameMax = 159;
// The drag marker: the half height of its arrow heads and how far their tips stand in.
inline constexpr int32_t kLayerWndArrow = 5;
// The engine's bitmap resources of a layer that is on and off.
inline constexpr int32_t kLayerWndBitmapOn = 136;
inline constexpr int32_t kLayerWndBitmapOff = 137;

// The scroll codes of the vertical bar (the values of the Win32 SB_* codes).
inline constexpr int32_t kLayerWndLineUp = 0;
inline constexpr int32_t kLayerWndLineDown = 1;
inline constexpr int32_t kLayerWndPageUp = 2;
inline constexpr int32_t kLayerWndPageDown = 3;
inline constexpr int32_t kLayerWndThumbTrack = 5;

// Placement and size the process starts with.
inline constexpr int32_t kLayerWndLeftStart = 50;
inline constexpr int32_t kLayerWndTopStart = 100;
inline constexpr int32_t kLayerWndWidthStart = 150;
inline constexpr int32_t kLayerWndHeightStart = 400;
inline constexpr int32_t kLayerWndClientStart = 100;

// One entry of the list: the layer and its order key (10, 20, 30 ... from the top).
struct LayerWndItem {
    ZvDbLayer* layer = nullptr;
    int32_t key = 0;
};

// What one painted row shows: its top (text and icon), the layer's state and its name.
struct LayerWndRow {
    int32_t y = 0;
    bool on = false;
    std::u16string name;
};

// The strokes of the drag marker in the rectangle: a line with an arrow head at either end, each a
// run of points.
std::vector<std::vector<YqPixelPoint>> layerWndMarkerStrokes(const YqPixelRect& marker);
// The outer rectangle moved fully onto a screen of that size, kLayerWndScreenGap pixels from its
// right and bottom edges where it reached past them, never above or left of 0.
YqPixelRect layerWndOnScreen(const YqPixelRect& outer, int32_t screenWidth, int32_t screenHeight);

// The window as the system makes it. Win32 makes a "ZvLayerWnd" tool window whose messages go to
// the record's handlers; natively a stand-in records what it was asked.
class LayerWndView {
public:
    virtual ~LayerWndView() = default;
    // Registers the window class in the module unless it exists.
    virtual bool RegisterWindowClass(WndNativeHandle module) = 0;
    // Makes and shows the window owned by the owner, handing its messages to the record; null on
    // failure.
    virtual YqWindowHandle Create(ZvLayerWnd& record, YqWindowHandle owner, const YqPixelRect& outer,
                                  std::u16string_view title) = 0;
    virtual void Destroy(YqWindowHandle window) = 0;
    // The outer rectangle on the screen and the client size; false for a window that is gone.
    virtual bool Measure(YqWindowHandle window, YqPixelRect& outer, int32_t& clientWidth,
                         int32_t& clientHeight) const = 0;
    virtual void ScreenSize(int32_t& width, int32_t& height) const = 0;
    // Asks for a paint without erasing.
    virtual void Invalidate(YqWindowHandle window) = 0;
    // The vertical bar: range 0..maximum, the page and the position.
    virtual void SetScrollBar(YqWindowHandle window, int32_t maximum, int32_t page, int32_t position) = 0;
    // A drag starts on the row: the mouse is captured, a device context and the marker's pen are
    // taken, the name is drawn again in red and the context set to draw the marker inverted.
    virtual void BeginDrag(YqWindowHandle window, std::u16string_view name, int32_t row) = 0;
    // Draws the marker inverted, so a second draw erases it.
    virtual void DrawMarker(YqWindowHandle window, const YqPixelRect& marker) = 0;
    // Gives back what BeginDrag took; the capture only while the window still has it.
    virtual void EndDrag(YqWindowHandle window) = 0;
};

// The process's one layer-order window (in the window state, wndLayerWnd()).
class ZvLayerWnd {
public:
    // The values of the process's start; the module holds the icons' bitmaps.
    void Init(WndNativeHandle resourceModule);
    // Registers the window class; failure tells the user and gives false.
    bool RegisterClass();
    // Makes the window for the drawing window and lists its drawing; nothing while a window is
    // open. False when none could be made (the user was told).
    bool Open(ZvWindow& owner);
    // Destroys the window when it exists; the list then belongs to no drawing window.
    void Close();
    bool IsOpen() const { return handle != nullptr; }
    void Invalidate();
    // Lists the drawing of the window (none: an empty list).
    void Attach(ZvWindow* owner);
    // The items from the layer table: every live layer, the table's last one on top.
    void Rebuild();
    // The drawing window is going: a list that belongs to it closes.
    void ForgetWindow(const ZvWindow* going);

    // The rows a paint shows, from the first row on.
    std::vector<LayerWndRow> PaintRows() const;
    // The layer of the item, when it is still one of the listed drawing's layers.
    ZvDbLayer* LayerOf(int32_t item) const;

    // The window's messages.
    void OnSize(const YqPixelRect& outer, int32_t newClientWidth, int32_t newClientHeight);
    void OnMove(int32_t newLeft, int32_t newTop);
    void OnVScroll(int32_t code, int32_t thumb);
    void OnLButtonDown(int32_t x, int32_t y);
    void OnRButtonDown(int32_t x, int32_t y);
    void OnMouseMove(int32_t x, int32_t y);
    void OnLButtonUp(int32_t x, int32_t y);
    // Another window took the mouse: a drag ends without a drop.
    void OnCaptureLost();
    // The window is destroyed (by Close or with its owner): handle and drawing window are cleared.
    void OnDestroyed();

    YqWindowHandle handle = nullptr;
    int32_t clientWidth = kLayerWndClientStart;
    int32_t clientHeight = kLayerWndClientStart;
    int32_t left = kLayerWndLeftStart;
    int32_t top = kLayerWndTopStart;
    int32_t width = kLayerWndWidthStart;
    int32_t height = kLayerWndHeightStart;
    ZvDbDrawing* drawing = nullptr;
    ZvWindow* window = nullptr;
    std::vector<LayerWndItem> items;
    int32_t firstRow = 0;
    int32_t rowsPerPage = kLayerWndClientStart / kLayerWndRowHeight;
    // The drag: whether one is under way, the marker, whether the mouse has not moved to another
    // row yet, the pressed item and its layer, and the row under the cursor.
    bool dragging = false;
    YqPixelRect marker;
    bool firstMove = false;
    int32_t pressedItem = -1;
    ZvDbLayer* pressedLayer = nullptr;
    int32_t dragRow = -1;
    WndNativeHandle module = nullptr;

private:
    int32_t ItemCount() const { return static_cast<int32_t>(items.size()); }
    // The drawing listed, while its window still shows it.
    ZvDbDrawing* ListedDrawing() const;
    // The row of the y coordinate, held to the rows of the list and the one below its last item.
    int32_t RowOf(int32_t y) const;
    void SetScroll();
    void EndDrag();
    // The pressed item takes the key; the layers and the entities follow the new order.
    void Drop(int32_t newKey);
    static void Tell(std::u16string_view text, YqWindowHandle owner);
};

ZvLayerWnd& wndLayerWnd();
// The view of this build, made on first use (tests put a stand-in in the window state).
LayerWndView& wndLayerWndView();
// Made by the build's platform folder.
std::unique_ptr<LayerWndView> wndMakeLayerWndView();
