// The view transform of a drawing window: drawing units to window pixels and back, the pixel
// size chosen from a requested rectangle and the window's size, limits the view stays inside,
// the zoom history and the magnifier's saved view. The y axis of the drawing points up; pixel
// rows run down.
#pragma once

#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <memory>

// A pixel of the view. Conversions from drawing points hold both coordinates within
// kWndPixelLimit, a range GDI draws without overflowing its own arithmetic.
struct WndPixel {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const WndPixel&) const = default;
};

inline constexpr int32_t kWndPixelLimit = 0x3FFFFFF; // 2^26 - 1
// A number of pixels (a size, a width, a coordinate) truncated toward zero and held within
// +-kWndPixelLimit, infinities included; NaN gives 0. Every conversion of a computed pixel count
// to an integer goes through it.
int32_t wndHeldTrunc(double pixels);
inline constexpr size_t kWndZoomHistoryMax = 50;
// Scroll-bar steps in pixels.
inline constexpr int32_t kWndScrollLine = 16;
inline constexpr int32_t kWndScrollPage = 64;
// Zoom-history tags of the callers; 0 (commands and keys) also resets the remembered tag.
inline constexpr int32_t kWndZoomTagCommand = 0;
inline constexpr int32_t kWndZoomTagWheel = 1;
inline constexpr int32_t kWndZoomTagHScroll = 2;
inline constexpr int32_t kWndZoomTagVScroll = 3;
inline constexpr int32_t kWndZoomTagPan = 5;

// The fields of the view part, in their order: a plain value, so that printing and rasterising
// keep a whole copy of it and put it back. Read through View() by every part of the window and
// its callers; written only through the operations of CCoordSpace (the extents, page rectangle,
// minimum pixel size and frozen view are the window's own settings, stored by their setters).
struct WndViewState {
    int32_t originX = 0;
    int32_t originY = 0;
    uint32_t viewWidth = 500;
    uint32_t viewHeight = 500;
    CGeRect requested{0.0, 0.0, 100.0, 100.0};
    CGeRect extents{0.0, 0.0, 100.0, 100.0};
    CGeRect pageRect{};
    double minPixelSize = 0.001;
    double maxPixelSize = 0.0; // 0: none
    CGeRect limits{};
    double pixelSize = 0.2;
    double left = 0.0;
    double top = 100.0;
    CGeRect visible{0.0, 0.0, 100.0, 100.0};
    std::array<CGeRect, kWndZoomHistoryMax> history{};
    uint32_t historyCount = 0;
    CGeRect magnifierSaved{};
    bool magnifierOn = false;
    bool viewFrozen = false;
};

class CCoordSpace : protected WndViewState {
public:
    CCoordSpace() = default;
    CCoordSpace(const CCoordSpace&) = delete;
    CCoordSpace& operator=(const CCoordSpace&) = delete;
    virtual ~CCoordSpace();
    // The view part as it stands.
    const WndViewState& View() const { return *this; }
    // A whole view put back as it was kept (an off-screen paint lends the view and returns it);
    // the transform is not recomputed.
    void PutView(const WndViewState& kept) { static_cast<WndViewState&>(*this) = kept; }
    // The window's own settings of the view, stored without recomputing the transform.
    void StoreExtents(const CGeRect& rect) { extents = rect; }
    void StorePageRect(const CGeRect& rect) { pageRect = rect; }
    void StoreMinPixelSize(double size) { minPixelSize = size; }
    void SetViewFrozen(bool on) { viewFrozen = on; }
    // Runs after every recomputation of the transform.
    virtual void OnViewChanged() {}

    // Refused above 1,000,000,000 pixels wide, below 10 or above 1,000,000,000 high.
    bool SetWindowRect(int32_t x, int32_t y, int32_t width, int32_t height, bool recompute);
    // All zero means the extents. Refused while the view is frozen, for an unset rectangle and for
    // one with a non-finite value; the corners may come in either order.
    bool ZoomRect(const CGeRect& rect, bool recompute);
    // Null or a view without size clears the limits.
    void SetLimits(const CGeRect* rect);
    void UpdateTransform();

    void ZoomScale(double factor, bool aroundPoint, double x, double y);
    void ZoomIn(bool aroundPoint, double x, double y);
    void ZoomOut(bool aroundPoint, double x, double y);
    void ZoomPos(double x, double y, double size);
    void Pan(double dx, double dy);
    void PanToCentre(const CGePoint& point);
    void ZoomExtents();
    void ZoomPage();
    void ZoomLimits();
    bool SetViewWidth(double length);
    bool SetViewHeight(double length);
    bool SetPixelSize(double size);
    // Codes of the scroll bar: 0 line up or left, 1 line down or right, 2 page up or left,
    // 3 page down or right, 4 thumb position, 5 thumb track (position: the change from the last
    // known position).
    void Scroll(int32_t code, bool vertical, int32_t position);

    // Refused unless 2 <= factor <= 100, while on and while the view is frozen.
    bool MagnifierOn(double factor, const CGePoint* point);
    bool MagnifierOff();

    void PushZoomHistory(int32_t tag);
    bool ZoomPrevious();
    void ClearZoomHistory() { historyCount = 0; }

    // Keeps a whole copy of the view part (printing and rasterising change the view), replacing an
    // earlier one, and puts it back.
    void SaveView();
    bool RestoreSaved();

    // Each coordinate rounded by truncation toward zero of its offset + 0.5 and held within
    // kWndPixelLimit; a NaN coordinate gives -kWndPixelLimit (off the view, never the origin).
    WndPixel DrwToPixel(const CGePoint& point) const;
    WndPixel DrwToPixel(double x, double y) const { return DrwToPixel(CGePoint{x, y}); }
    CGePoint PixelToDrw(int32_t px, int32_t py) const;
    // A length in drawing units as pixels, held within kWndPixelLimit; NaN gives 0.
    int32_t DrwToPixelLength(double length) const;

private:
    std::unique_ptr<WndViewState> saved; // while printing or rasterising
};

