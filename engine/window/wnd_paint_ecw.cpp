// The ECW image's painter: the library draws the part of the picture the view shows into the
// image's pixel rectangle, then the frame when the border is on or the image is selected; a
// crossed frame stands for an image without a view, and inside a turned block reference nothing
// is painted.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_ecw.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A transformed frame counts as turned past this angle (radians).
constexpr double kEcwTurnedAngle = 1e-9;

// A picture put down on a canvas without a device context (the recording of the tests).
bool EcwPutOnCanvas(WndCanvas& canvas, const EcwPicture& picture)
{
    CYqDib dib;
    if (!dib.Create(picture.srcHeight, picture.srcWidth, 24, picture.bits, false))
        return false;
    YqDibPlace place;
    place.x = picture.x;
    place.y = picture.y;
    place.width = picture.width;
    place.height = picture.height;
    return canvas.DrawDib(dib, place);
}

} // namespace

void wndPaintEcw(ZvWindow& window, WndCanvas& canvas, ZvDbECW& image, const CGeXform* xform)
{
    CGePoint low{std::min(image.Left(), image.Left() + image.Width()),
                 std::min(image.Bottom(), image.Bottom() + image.Height())};
    CGePoint high{std::max(image.Left(), image.Left() + image.Width()),
                  std::max(image.Bottom(), image.Bottom() + image.Height())};
    if (xform) {
        CGePoint lowRight{high.x, low.y};
        geXformPoint(low, xform);
        geXformPoint(high, xform);
        geXformPoint(lowRight, xform);
        const double angle = std::atan2(lowRight.y - low.y, lowRight.x - low.x);
        if (std::fabs(angle) > kEcwTurnedAngle)
            return;
        const CGePoint a = low;
        low = {std::min(a.x, high.x), std::min(a.y, high.y)};
        high = {std::max(a.x, high.x), std::max(a.y, high.y)};
    }
    const WndPixel lowLeft = window.DrwToPixel(low);
    const WndPixel upRight = window.DrwToPixel(high);
    const std::array<WndPixel, 5> frame{
        {lowLeft, {lowLeft.x, upRight.y}, upRight, {upRight.x, lowLeft.y}, lowLeft}};
    if (!image.IsLoaded()) {
        canvas.Polyline(frame);
        canvas.Polyline(std::array<WndPixel, 2>{frame[0], frame[2]});
        canvas.Polyline(std::array<WndPixel, 2>{frame[1], frame[3]});
        return;
    }
    const bool panning = window.Panning() && wndState().panImages;
    if (!panning) {
        const EcwPixelRect clip{0, 0, int32_t(std::min<uint32_t>(window.View().viewWidth, kWndPixelLimit)) - 1,
                                int32_t(std::min<uint32_t>(window.View().viewHeight, kWndPixelLimit)) - 1};
        const int32_t w = upRight.x - lowLeft.x;
        const int32_t h = lowLeft.y - upRight.y;
        const ZvEcwFileInfo& info = image.Info();
        if (void* dc = canvas.NativeDc())
            entEcwDrawView(lowLeft.x, lowLeft.y, w, h, dc, &clip, image.View(), info.columns, info.rows);
        else
            entEcwDrawViewWith(lowLeft.x, lowLeft.y, w, h, &clip, image.View(), info.columns, info.rows,
                               [&canvas](const EcwPicture& picture) { return EcwPutOnCanvas(canvas, picture); });
    }
    const bool marked = window.paint.selected || panning;
    if (image.HasBorder() || marked)
        canvas.Polyline(frame);
    if (marked)
        wndDrawGridInRect(canvas, high.x - low.x, high.y - low.y, 0.0, {(low.x + high.x) / 2, (low.y + high.y) / 2},
                          window);
}

void wndJoinEcwPainter()
{
    // The library's messages carry the engine's message caption, which the window keeps.
    entEcwSetCaptionSource([] { return wndState().messageCaption; });
    wndRegisterTypePainter(kEntTypeEcw, {[](ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, int32_t,
                                            const CGeXform* xform) {
                                             ZvDbECW* image = annAsEcw(&entity);
                                             if (!image)
                                                 return false;
                                             wndPaintEcw(window, canvas, *image, xform);
                                             return true;
                                         },
                                         {}});
}
