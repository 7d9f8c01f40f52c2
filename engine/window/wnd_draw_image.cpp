// Bitmaps in drawing rectangles, with their frames and placeholder grids.
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <memory>

namespace {

// The aspect of a bitmap without rows.
inline constexpr double kWndImageFlatAspect = 1e9;

// The bitmap stretched over wPix by hPix pixels with its lower-left corner at the pixel, limited
// to the client size. A stretched bitmap is placed by its bottom row of pixels: the row just above
// the corner's pixel line, so that the picture covers the columns corner.x .. corner.x + wPix - 1
// and the rows corner.y - hPix .. corner.y - 1, as a region of the same corners does.
void wndImagePut(CBaseWnd& window, WndCanvas& canvas, const CYqDib& bitmap, const WndPixel& corner, int32_t wPix,
                 int32_t hPix)
{
    YqDibPlace place;
    place.dc = canvas.NativeDc();
    place.x = corner.x;
    place.y = static_cast<int32_t>(std::max<int64_t>(int64_t{corner.y} - 1, -kWndPixelLimit));
    place.width = wPix;
    place.height = hPix;
    place.clip = 1;
    place.clipLeft = 0;
    place.clipTop = 0;
    place.clipRight = static_cast<int32_t>(std::min<uint32_t>(window.View().viewWidth, kWndPixelLimit));
    place.clipBottom = static_cast<int32_t>(std::min<uint32_t>(window.View().viewHeight, kWndPixelLimit));
    canvas.DrawDib(bitmap, place);
}

} // namespace

void wndDrawImage(CBaseWnd& window, WndCanvas& canvas, const CYqDib* bitmap, const CGePoint& corner,
                  std::span<const CGePoint> outline, const WndRegion* restore, double width, double height)
{
    const bool frameOnly = window.Panning() && wndState().panImages;
    double w = width > 0.0 ? width : 0.0;
    double h = height > 0.0 ? height : 0.0;
    if (bitmap) {
        if (w == 0.0 && h == 0.0)
            return;
        const bool frame = frameOnly || bitmap->paintFlag != 0;
        const double aspect = bitmap->Height() == 0
                                  ? kWndImageFlatAspect
                                  : static_cast<double>(bitmap->Width()) / static_cast<double>(bitmap->Height());
        if (w == 0.0)
            w = h * aspect;
        else if (h == 0.0)
            h = aspect > 0.0 ? w / aspect : 0.0;
        const int32_t wPix = wndHeldPixels(w / window.View().pixelSize);
        const int32_t hPix = wndHeldPixels(h / window.View().pixelSize);
        std::unique_ptr<WndRegion> region;
        if (!outline.empty()) {
            auto& buffer = canvas.Scratch().pointBuffer;
            const size_t n = std::min(outline.size(), static_cast<size_t>(kWndPointBufferMax));
            for (size_t i = 0; i < n; ++i)
                buffer[i] = window.DrwToPixel(outline[i]);
            region = canvas.MakePolygonRegion(std::span<const WndPixel>(buffer.data(), n));
            if (region)
                canvas.IntersectClip(*region);
        }
        if (!frameOnly)
            wndImagePut(window, canvas, *bitmap, window.DrwToPixel(corner), wPix, hPix);
        if (frame)
            wndDrawGridInRect(canvas, w, h, bitmap->paintValue, CGePoint{corner.x + w / 2.0, corner.y + h / 2.0},
                              window);
        if (region)
            canvas.SelectClip(restore);
        if (!frame)
            return;
    } else {
        if (w == 0.0)
            w = h;
        if (h == 0.0)
            h = w;
    }
    if (!outline.empty()) {
        wndDrawPtbuf(window, canvas, outline, true);
        if (!bitmap && outline.size() == 4) {
            wndDrawLine(window, canvas, outline[0], outline[2]);
            wndDrawLine(window, canvas, outline[1], outline[3]);
        }
        return;
    }
    if (w > 0.0 && h > 0.0)
        wndDrawRectXY(window, canvas, corner.x, corner.y, corner.x + w, corner.y + h);
}

void wndDrawDibRect(const CGeRect& rect, const CYqDib& bitmap, CBaseWnd& window, WndCanvas& canvas)
{
    const double w = rect.right - rect.left;
    const double h = rect.top - rect.bottom;
    if (bitmap.Empty() || bitmap.Width() == 0 || bitmap.Height() == 0 || !(w > 0.0) || !(h > 0.0))
        return;
    wndImagePut(window, canvas, bitmap, window.DrwToPixel(rect.left, rect.bottom),
                wndHeldPixels(w / window.View().pixelSize), wndHeldPixels(h / window.View().pixelSize));
}

void wndDrawGridInRect(WndCanvas& canvas, double width, double height, double angle, const CGePoint& centre,
                       CBaseWnd& window)
{
    if (!(width > 0.0) || !(height > 0.0))
        return;
    if (!std::isfinite(angle))
        angle = 0.0;
    const double step = kWndImageGridStep * window.View().pixelSize;
    const CGePoint u{std::cos(angle), std::sin(angle)};
    const CGePoint v{-u.y, u.x};
    const CGePoint origin{centre.x - (width * u.x + height * v.x) / 2.0, centre.y - (width * u.y + height * v.y) / 2.0};
    // Only the lines whose distance along b falls within the view's extent along b can cross the
    // view; the others are left out, so a rectangle far larger than the view costs no more.
    const CGeRect& view = window.View().visible;
    const std::array<CGePoint, 4> corners{CGePoint{view.left, view.bottom}, CGePoint{view.right, view.bottom},
                                          CGePoint{view.right, view.top}, CGePoint{view.left, view.top}};
    const auto lines = [&](double across, double along, const CGePoint& a, const CGePoint& b) {
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (const CGePoint& c : corners) {
            const double d = (c.x - origin.x) * b.x + (c.y - origin.y) * b.y;
            low = std::min(low, d);
            high = std::max(high, d);
        }
        high = std::min(high, across);
        if (!(step > 0.0) || !(low <= high))
            return;
        // Far from the rectangle's corner the steps may vanish in the doubles' precision: never
        // more lines than fit across the view.
        const double most = std::hypot(view.right - view.left, view.top - view.bottom) / step + 2.0;
        const double first = std::max(1.0, std::ceil(low / step));
        for (double i = 0.0; i <= most; ++i) {
            const double d = (first + i) * step;
            if (!(d <= high) || !(d < across))
                break;
            const CGePoint from{origin.x + d * b.x, origin.y + d * b.y};
            wndDrawLine(window, canvas, from, CGePoint{from.x + along * a.x, from.y + along * a.y});
        }
    };
    // Lines along the width side, stepping across the height; then along the height side.
    lines(height, width, u, v);
    lines(width, height, v, u);
}
