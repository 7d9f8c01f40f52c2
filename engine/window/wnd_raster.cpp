// Rasterising a view: a rectangle of the current block painted off screen into a bitmap, an image
// file (colour or one bit per pixel) or a bitmap-file image in memory.
#include "engine/database/db_block.h"
#include "engine/window/wnd_raster.h"
#include "engine/window/wnd_window.h"

#include <cmath>

// Paints a rectangle of the drawing into an off-screen section by lending the window out and then
// putting its view back. Memory and file exports both pass through RasterizeRect, which turns a
// dot size into pixel counts, and then RenderSection, which paints and copies the pixels out.
// WndOffscreenScope keeps the view and block view for the time of the painting, so the window's
// state must be changed only while such a scope lives.
WndOffscreenScope::WndOffscreenScope(ZvWindow& lent)
    : window(lent), view(lent.View()), modes(lent), block(lent.KeepBlockView())
{
    modes.SetOffscreen(true);
}

// The members are destroyed after this body, so modes is still in place while the view and the
// block view are put back.
WndOffscreenScope::~WndOffscreenScope()
{
    window.FreeBlendSurface();
    window.PutView(view);
    window.PutBlockView(block);
}

void WndOffscreenScope::Show(const CGeRect& rect, int32_t width, int32_t height)
{
    window.ZoomRect(rect, true);
    // Below a width of 10 the window rectangle is not set; the zoom has been done either way.
    if (width >= 10)
        window.SetWindowRect(0, 0, width, height, true);
}

bool wndRasterPixels(double width, double height, int32_t& outWidth, int32_t& outHeight)
{
    const double w = std::trunc(width + 0.5);
    const double h = std::trunc(height + 0.5);
    // Written as negated comparisons so that NaN fails too. A width of 1.5 rounds to 2 and passes,
    // 1.4 rounds to 1 and fails.
    if (!(w >= 2.0) || !(h >= 2.0) || !(w <= kWndPixelLimit) || !(h <= kWndPixelLimit))
        return false;
    // Rows of 24-bit pixels padded to 4 bytes, as the bitmap keeps them.
    const double rowBytes = std::floor((w * 3.0 + 3.0) / 4.0) * 4.0;
    // Compared as doubles, so a huge product cannot overflow. For example, 5 pixels need 15 bytes,
    // padded to a row of 16.
    if (rowBytes * h > static_cast<double>(kDibMaxPixelBytes))
        return false;
    outWidth = static_cast<int32_t>(w);
    outHeight = static_cast<int32_t>(h);
    return true;
}

int32_t wndPixelsPerMetre(double perMillimetre)
{
    const double ppm = std::trunc(perMillimetre * 1000.0 + 0.5);
    // 11.811 per millimetre gives 11811; a value rounding below 1, past the int32_t range or NaN
    // gives 0.
    return ppm >= 1.0 && ppm <= 2147483647.0 ? static_cast<int32_t>(ppm) : 0;
}

bool ZvWindow::RenderSection(const CGeRect& rect, int32_t width, int32_t height, int32_t ppmX, int32_t ppmY,
                             YqColour background, bool printingFlag, CYqDib& out)
{
    // Made before the window is lent, so a failure here leaves the view untouched.
    const std::unique_ptr<WndRasterSection> section = wndMakeRasterSection(width, height, ppmX, ppmY);
    if (!section)
        return false;
    WndOffscreenScope scope(*this);
    scope.Show(rect, width, height);
    WndCanvas& canvas = section->Canvas();
    canvas.FillRect({0, 0, width, height}, background);
    if (alphaBlend && RasterMode() != kWndRasterMono)
        CreateBlendSurface(canvas);
    if (printingFlag)
        scope.Modes().SetPrinting(true);
    PaintDrawing(canvas, kWndPaintModeWindow);
    // Freed once the painting is done; the scope's destructor makes the same call for every way
    // out.
    FreeBlendSurface();
    return section->CopyTo(out);
}

bool ZvWindow::RasterizeRect(const CGeRect& rect, CYqDib& out, bool printingFlag, double size)
{
    int32_t width = 0;
    int32_t height = 0;
    // The size is drawing units per pixel: 100 units at 0.5 make 200 pixels. Zero, negative and
    // NaN sizes are turned away before the division.
    if (!(size > 0.0) || !wndRasterPixels((rect.right - rect.left) / size, (rect.top - rect.bottom) / size, width,
                                          height))
        return false;
    const int32_t ppm = wndPixelsPerMetre(1.0 / size);
    // Selected entities look as the others do in the image.
    WndPaintModeScope unhighlighted(*this);
    unhighlighted.SetHighlightSel(false);
    return RenderSection(rect, width, height, ppm, ppm, RasterMode() == kWndRasterMono ? 0 : ColorBg(), printingFlag,
                         out);
}

bool ZvWindow::RasterizeToFile(const CGeRect& rect, std::u16string_view fileName, bool mono, bool printingFlag,
                               double size)
{
    CYqDib image;
    {
        // The inner block ends this mode scope before the image is converted or saved.
        WndPaintModeScope raster(*this);
        raster.SetRasterMode(mono ? kWndRasterMono : kWndRasterColour);
        if (!RasterizeRect(rect, image, printingFlag, size))
            return false;
    }
    if (!mono)
        return image.Save(fileName);
    CYqDib bits;
    return image.ToMono(bits) && bits.Save(fileName);
}

uint32_t ZvWindow::RasterizeMem(int32_t height, int32_t width, std::vector<uint8_t>& out, int32_t resizeMode)
{
    // Emptied first, so each failure returns 0 with an empty buffer.
    out.clear();
    if (width <= 0 || height <= 0)
        return 0;
    const double cx = (visible.left + visible.right) / 2.0;
    const double cy = (visible.bottom + visible.top) / 2.0;
    const double w = visible.right - visible.left;
    const double h = visible.top - visible.bottom;
    const double ratio = static_cast<double>(width) / static_cast<double>(height);
    double halfW = w / 2.0;
    double halfH = h / 2.0;
    // Grows one side about the centre so that all of the visible area stays in. A 100 x 100 view
    // asked for at 200 x 100 has ratio 2, so halfW becomes 100 and the rectangle 200 x 100.
    if (w / h < ratio)
        halfW = ratio * h / 2.0;
    else
        halfH = w / ratio / 2.0;
    const CGeRect rect{cx - halfW, cy - halfH, cx + halfW, cy + halfH};
    CYqDib image;
    if (!RasterizeRect(rect, image, false, pixelSize))
        return 0;
    const bool sized = image.Width() == static_cast<uint32_t>(width) && image.Height() == static_cast<uint32_t>(height);
    // Without an image library to scale it, the view is painted at the size asked for.
    if (!sized && !image.Resize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), resizeMode) &&
        !RasterizeRect(rect, image, false, (rect.right - rect.left) / width))
        return 0;
    // The first call, with no buffer, gives the byte count; the second must write exactly that
    // many.
    const uint32_t size = image.SaveToMemory({}, false);
    if (size == 0)
        return 0;
    out.resize(size);
    if (image.SaveToMemory(out, false) != size) {
        out.clear();
        return 0;
    }
    return size;
}

uint32_t ZvWindow::RenderBmpMem(int32_t width, int32_t height, std::vector<uint8_t>& out, int32_t resizeMode)
{
    const KeptBlockView kept = KeepBlockView();
    // RasterizeMem takes the height before the width, the reverse of this method.
    const uint32_t size = RasterizeMem(height, width, out, resizeMode);
    PutBlockView(kept);
    return size;
}
