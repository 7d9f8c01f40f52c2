// The objects of the host paint interface: the pens and brushes a host makes while a window
// paints, the process-wide paint images, and the scope of one paint in which hosts may use them.
#pragma once

#include "engine/base/yqdib.h"
#include "engine/base/yqobject.h"
#include "engine/base/yqpixel.h"
#include "engine/runtime/api_handles.h"
#include "engine/window/wnd_canvas.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class ZvWindow;

// Family codes of the paint objects.
inline constexpr uint16_t kPaintPenFamily = 55382;
inline constexpr uint16_t kPaintBrushFamily = 27753;
inline constexpr uint16_t kPaintImageFamily = 8735;

// Brush kinds of the host: 0 solid, 1..6 the hatches in this order.
inline constexpr int32_t kPaintFillSolid = 0;
inline constexpr int32_t kPaintFillBDiagonal = 1;
inline constexpr int32_t kPaintFillCross = 2;
inline constexpr int32_t kPaintFillDiagCross = 3;
inline constexpr int32_t kPaintFillFDiagonal = 4;
inline constexpr int32_t kPaintFillHorizontal = 5;
inline constexpr int32_t kPaintFillVertical = 6;
inline constexpr int32_t kPaintAlphaOpaque = 255;

// A new paint image: black, 100 x 100 pixels of 24 bits.
inline constexpr uint32_t kPaintImageSideStart = 100;
inline constexpr uint32_t kPaintImageBitsStart = 24;
inline constexpr size_t kPaintImagePaletteBytes = 512;
inline constexpr size_t kPaintImageFileNameMax = 255;

// The host's identifiers are 32-bit values, widened with their sign.
inline uint64_t wndPaintId(int64_t hostId)
{
    return static_cast<uint64_t>(hostId);
}

class CPaintPen : public CYqObject {
public:
    CPaintPen(int64_t hostId, std::shared_ptr<WndPen> canvasPen)
        : CYqObject(wndPaintId(hostId), 0, kPaintPenFamily), pen(std::move(canvasPen))
    {
    }

    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::PaintPen;
    using HandleClass = CPaintPen;
    ApiHandle Handle() const { return handleReg.Acquire(this); }

    const std::shared_ptr<WndPen> pen;

private:
    mutable ApiHandleReg handleReg;
};

class CPaintBrush : public CYqObject {
public:
    CPaintBrush(int64_t hostId, YqColour brushColour, int32_t brushKind, int32_t brushAlpha,
                std::shared_ptr<WndBrush> canvasBrush)
        : CYqObject(wndPaintId(hostId), 0, kPaintBrushFamily), colour(brushColour), kind(brushKind),
          alpha(brushAlpha), brush(std::move(canvasBrush))
    {
    }

    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::PaintBrush;
    using HandleClass = CPaintBrush;
    ApiHandle Handle() const { return handleReg.Acquire(this); }

    const YqColour colour;
    // 0 solid, 1..6 hatched.
    const int32_t kind;
    // 1..255; 255 opaque.
    const int32_t alpha;
    const std::shared_ptr<WndBrush> brush;

private:
    mutable ApiHandleReg handleReg;
};

class CPaintImage : public CYqObject {
public:
    // A black 100 x 100 24-bit image at the standard resolution.
    explicit CPaintImage(int64_t hostId);

    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::PaintImage;
    using HandleClass = CPaintImage;
    ApiHandle Handle() const { return handleReg.Acquire(this); }

    const std::u16string& FileName() const { return fileName; }
    // Keeps at most kPaintImageFileNameMax characters.
    void SetFileName(std::u16string_view name);

    CYqDib dib;
    std::array<uint8_t, kPaintImagePaletteBytes> palette{};

private:
    std::u16string fileName;
    mutable ApiHandleReg handleReg;
};

// Appends a new image to the process-wide list (wndState().paintImages); null when it could not
// be made.
CPaintImage* wndPaintImageAdd(int64_t hostId);
// Whether the image is one of the process-wide list (compared by address, never followed).
bool wndPaintImageListed(const CPaintImage* image);
// Lets go of every paint image.
void wndPaintImagesFree();

// One paint in which a host may make and use pens and brushes: the window paints into the canvas
// while the scope lives; when it ends, the window's pens and brushes are gone and the window
// refuses them again.
class WndHostPaintScope {
public:
    WndHostPaintScope(ZvWindow& window, WndCanvas& canvas);
    ~WndHostPaintScope();
    WndHostPaintScope(const WndHostPaintScope&) = delete;
    WndHostPaintScope& operator=(const WndHostPaintScope&) = delete;

private:
    ZvWindow& painted;
};
