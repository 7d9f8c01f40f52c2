// The paint exports a host calls from its paint event handler: pens and brushes, lines,
// rectangles, points, construction lines, the pick box and paint images (clipped to a point
// buffer's outline); and a pixel of any device context. None of them reads or writes the error code.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_paint.h"
#include "engine/api/api_ptbuf.h"
#include "engine/base/yqkeep.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The host's pen styles are the canvas's; its brush patterns are the paint brushes' kinds.
static_assert(CAD_PS_SOLID == kWndPsSolid && CAD_PS_DASH == kWndPsDash && CAD_PS_DOT == kWndPsDot &&
              CAD_PS_DASHDOT == kWndPsDashDot && CAD_PS_DASHDOTDOT == kWndPsDashDotDot);
// A host's pattern number goes to BrushCreate without conversion, so a kind that no longer matches
// its public constant has to stop the build.
static_assert(CAD_FILL_SOLID == kPaintFillSolid && CAD_FILL_BDIAGONAL == kPaintFillBDiagonal &&
              CAD_FILL_CROSS == kPaintFillCross && CAD_FILL_DIAGCROSS == kPaintFillDiagCross &&
              CAD_FILL_FDIAGONAL == kPaintFillFDiagonal && CAD_FILL_HORIZONTAL == kPaintFillHorizontal &&
              CAD_FILL_VERTICAL == kPaintFillVertical);

namespace {

ZvWindow* PaintWindow(ZVHANDLE hZvWnd)
{
    return apiPaintWindow(hZvWnd);
}

// The image of a handle when it is one of the process-wide list.
CPaintImage* PaintImage(ZVHANDLE hImage)
{
    CPaintImage* image = apiHandleGet<CPaintImage>(hImage);
    // A handle that resolves to a paint image is not enough; the image must also be in the list,
    // or the caller gets null and answers 0.
    return wndPaintImageListed(image) ? image : nullptr;
}

bool PaintTouchesView(const ZvWindow& window, const CGeRect& rect)
{
    return apiPaintTouchesView(window, rect);
}

// Transparency modes of an image drawing.
constexpr int32_t kPaintTranspColour = 1;
// The meaning of the value passed along depends on the mode: here it is an alpha of 1 to 255, in
// the colour mode it is the colour to leave out.
constexpr int32_t kPaintTranspAlpha = 2;

// The clip outline of a point buffer of more than two points whose coordinates all lie in 0..1,
// as fractions of the image rectangle; empty otherwise (the whole image is drawn).
std::vector<CGePoint> PaintClipOutline(ZVHANDLE hPtbuf, const CGeRect& rect)
{
    std::vector<CGePoint> outline;
    const CPtsBuffer* buffer = apiPtbuf(hPtbuf);
    // Fewer than three points enclose no area, so they clip nothing.
    if (!buffer || buffer->Points().Count() <= 2)
        return outline;
    for (const CGeVertex* v = buffer->Points().FirstVertex(); v; v = v->NextVertex()) {
        const CGePoint& f = v->point;
        // Written as a negated range test so that a NaN coordinate fails too. One bad point drops
        // the whole outline, including the points already collected, since a partial outline would
        // cut the image wrongly.
        if (!(f.x >= 0.0 && f.x <= 1.0 && f.y >= 0.0 && f.y <= 1.0))
            return {};
        // The fractions count from the lower-left corner: in a rectangle from 100 to 300 across,
        // an x of 0.25 becomes 150.
        outline.push_back({rect.left + f.x * (rect.right - rect.left), rect.bottom + f.y * (rect.top - rect.bottom)});
    }
    return outline;
}

// The image with its lower-left corner at (x, y), each pixel pixelSize drawing units, clipped to
// the buffer's outline when it holds one; the transparency holds for this call only.
int32_t PaintDrawImage(ZvWindow& window, CPaintImage& image, double x, double y, double pixelSize, int32_t transp,
                       uint32_t value, ZVHANDLE hPtbuf)
{
    CYqDib& dib = image.dib;
    // An image 200 pixels wide, placed at x = 10 with a pixelSize of 0.5, spans 10 to 110.
    const CGeRect rect{x, y, x + dib.Width() * pixelSize, y + dib.Height() * pixelSize};
    // An image with nothing to draw still answers 1. The negated comparison also catches a NaN
    // pixelSize, and the finite tests catch corners that overflowed in the multiplication above.
    if (dib.Empty() || !(pixelSize > 0.0) || !std::isfinite(rect.right) || !std::isfinite(rect.top) ||
        !std::isfinite(rect.left) || !std::isfinite(rect.bottom))
        return 1;
    const std::vector<CGePoint> outline = PaintClipOutline(hPtbuf, rect);
    CGeRect shown = rect;
    if (!outline.empty()) {
        // Starts from the first outline point and not from zeros, which would pull the drawing's
        // origin into the extent. The view test below then judges only the clipped part, so an
        // image whose visible piece lies off screen is skipped.
        shown = {outline[0].x, outline[0].y, outline[0].x, outline[0].y};
        for (const CGePoint& p : outline) {
            shown.left = std::min(shown.left, p.x);
            shown.right = std::max(shown.right, p.x);
            shown.bottom = std::min(shown.bottom, p.y);
            shown.top = std::max(shown.top, p.y);
        }
    }
    if (!PaintTouchesView(window, shown))
        return 1;
    // The bitmap belongs to a listed image that later calls draw again, so the three fields
    // changed below are kept first and put back when this function ends.
    const YqKeep keptMode(dib.drawMode);
    const YqKeep keptColour(dib.transparentColor);
    const YqKeep keptAlpha(dib.alpha);
    if (transp == kPaintTranspColour) {
        dib.drawMode = kDibDrawTransparent;
        dib.transparentColor = value;
    } else if (transp == kPaintTranspAlpha && value >= 1 && value <= 255) {
        // An alpha outside 1 to 255 fails this test and falls to the opaque branch: 0 draws the
        // image solid, not invisible.
        dib.drawMode = kDibDrawBlend;
        dib.alpha = static_cast<int32_t>(value);
    } else {
        // Set explicitly, because the bitmap may carry another draw mode of its own.
        dib.drawMode = kDibDrawOpaque;
    }
    // The position and size are those of the whole image even when an outline is given: the
    // outline cuts the picture and does not scale it.
    wndDrawImage(window, *window.paint.canvas, &dib, CGePoint{x, y}, outline, window.paint.vportClip,
                 rect.right - rect.left, rect.top - rect.bottom);
    return 1;
}

} // namespace

ZvWindow* apiPaintWindow(ZVHANDLE hZvWnd)
{
    ZvWindow* window = apiFindWindow(hZvWnd);
    // A canvas that is set marks a window as painting. The exports rely on this when they
    // dereference window->paint.canvas without a test of their own.
    return window && window->paint.canvas ? window : nullptr;
}

bool apiPaintTouchesView(const ZvWindow& window, const CGeRect& rect)
{
    const CGeRect& view = window.View().visible;
    // The comparisons include equality, so a rectangle ending at x = 10 touches a view that starts
    // at 10. The rectangle must be ordered, left not above right and bottom not above top, or an
    // overlap can be missed.
    return rect.left <= view.right && rect.right >= view.left && rect.bottom <= view.top && rect.top >= view.bottom;
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPaint_PenCreate(ZVHANDLE hZvWnd, int32_t Id, uint32_t Color, double Width,
                                                   int32_t PenStyle)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        // Outside the window's paint no pen is made, and the host gets handle 0, the same answer
        // as for a failed creation.
        const CPaintPen* pen = window ? window->PenCreate(Id, Color, Width, PenStyle) : nullptr;
        return pen ? pen->Handle() : ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PenSelect(ZVHANDLE hZvWnd, ZVHANDLE hPen)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        const CPaintPen* pen = apiHandleGet<CPaintPen>(hPen);
        // Both handles must resolve before PenSelect runs, so a bad pen handle leaves the window's
        // current pen selected.
        return window && pen && window->PenSelect(pen) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PenSelectID(ZVHANDLE hZvWnd, int32_t IdPen)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        return window && window->PenSelectId(IdPen) ? 1 : 0;
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPaint_BrushCreate(ZVHANDLE hZvWnd, int32_t Id, uint32_t Color, int32_t Pattern,
                                                     int32_t Alpha)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        // The argument order differs from the export's: the Id comes last here but second there.
        // Colour, pattern and alpha are all integers, so a mix-up would compile.
        const CPaintBrush* brush = window ? window->BrushCreate(Color, Pattern, Alpha, Id) : nullptr;
        return brush ? brush->Handle() : ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_BrushSelect(ZVHANDLE hZvWnd, ZVHANDLE hBrush)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        const CPaintBrush* brush = apiHandleGet<CPaintBrush>(hBrush);
        return window && brush && window->BrushSelect(brush) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_BrushSelectID(ZVHANDLE hZvWnd, int32_t IdBrush)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        return window && window->BrushSelectId(IdBrush) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawLine(ZVHANDLE hZvWnd, double X1, double Y1, double X2, double Y2)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        if (!window)
            return 0;
        // No view test is made here; 1 says that the window was painting, not that any part of the
        // line is visible.
        wndDrawLineXY(*window, *window->paint.canvas, X1, Y1, X2, Y2);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawRect(ZVHANDLE hZvWnd, double Xc, double Yc, double Width, double Height)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        if (!window)
            return 0;
        double halfW = Width / 2.0;
        double halfH = Height / 2.0;
        // If either size is not above 0, or is NaN, both are replaced and a square is drawn. The
        // pick box size is in pixels, so it is multiplied by pixelSize to keep the same size on
        // screen at any zoom: 5 pixels at 0.2 units each give a half side of 1.
        if (!(Width > 0.0) || !(Height > 0.0))
            halfW = halfH = wndState().pickBoxSize * window->View().pixelSize;
        wndDrawRectXY(*window, *window->paint.canvas, Xc - halfW, Yc - halfH, Xc + halfW, Yc + halfH);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawRect2(ZVHANDLE hZvWnd, double X1, double Y1, double X2, double Y2)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        if (!window)
            return 0;
        wndDrawRectXY(*window, *window->paint.canvas, X1, Y1, X2, Y2);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawPoint(ZVHANDLE hZvWnd, double X, double Y, int32_t PtMode, double PtSize)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        if (!window)
            return 0;
        const CGeRect& view = window->View().visible;
        // The comparisons are strict, unlike those of apiPaintTouchesView: a point exactly on the
        // view's edge, outside it or with a NaN coordinate is not drawn and answers 0, the same as
        // for a window that is not painting.
        if (!(X > view.left && X < view.right && Y > view.bottom && Y < view.top))
            return 0;
        wndDrawPoint(*window, *window->paint.canvas, CGePoint{X, Y}, PtMode, PtSize);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawXline(ZVHANDLE hZvWnd, double X, double Y, double Angle, int32_t bRay)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        if (!window)
            return 0;
        // The answer is the drawing function's own, so 0 can come from a painting window too.
        return wndDrawXline(*window, *window->paint.canvas, CGePoint{X, Y}, bRay != 0, Angle) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawPickBox(ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        if (!window)
            return 0;
        // Used as pixels, because the mouse position is in pixels too; zvPaint_DrawRect needs the
        // conversion to drawing units, this export does not.
        const int32_t half = wndState().pickBoxSize;
        const WndPixel at = window->MousePos();
        // The first corner is repeated as the fifth point, which closes the square. Its side is
        // twice the pick box size: 5 gives 10 pixels, centred on the mouse.
        const std::array<WndPixel, 5> square{WndPixel{at.x - half, at.y - half}, WndPixel{at.x + half, at.y - half},
                                             WndPixel{at.x + half, at.y + half}, WndPixel{at.x - half, at.y + half},
                                             WndPixel{at.x - half, at.y - half}};
        window->paint.canvas->Polyline(square);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_SetPixel(void* hDC, int32_t X, int32_t Y, uint32_t Color)
{
    // The one drawing call here without a window: it does not pass the paint gate and hands the
    // host's device context straight to the platform layer.
    return apiGuard(0, [&] { return static_cast<int32_t>(wndPlatform().SetDcPixel(hDC, X, Y, Color)); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPaint_ImageAdd(int32_t Id)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // The image goes into the process-wide list and not to a window, so this call needs no
        // window and works outside a paint event.
        const CPaintImage* image = wndPaintImageAdd(Id);
        return image ? image->Handle() : ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawImage(ZVHANDLE hZvWnd, ZVHANDLE hImage, double X, double Y,
                                                  double PixelSize, int32_t Transp, uint32_t TVal,
                                                  ZVHANDLE hPtbuf)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        // The image is looked up only for a painting window, so a null image stands for either
        // failure, and the window may be dereferenced once the image is known to be there.
        CPaintImage* image = window ? PaintImage(hImage) : nullptr;
        return image ? PaintDrawImage(*window, *image, X, Y, PixelSize, Transp, TVal, hPtbuf) : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DrawImage2(ZVHANDLE hZvWnd, ZVHANDLE hImage, double X, double Y, double W,
                                                   double H, int32_t Transp, uint32_t TVal, ZVHANDLE hPtbuf)
{
    return apiGuard(0, [&] {
        ZvWindow* window = PaintWindow(hZvWnd);
        CPaintImage* image = window ? PaintImage(hImage) : nullptr;
        if (!image)
            return 0;
        const double width = image->dib.Width();
        const double height = image->dib.Height();
        double pixelSize = 0.0;
        // The width wins, and the height counts only when W is not above 0. A single pixelSize
        // serves both directions, so the proportions stay: an image 400 pixels wide drawn with W =
        // 100 gets 0.25, whatever H says.
        if (W > 0.0)
            pixelSize = width > 0.0 ? W / width : 0.0;
        else if (H > 0.0)
            pixelSize = height > 0.0 ? H / height : 0.0;
        else
            return 0;
        return PaintDrawImage(*window, *image, X, Y, pixelSize, Transp, TVal, hPtbuf);
    });
}
