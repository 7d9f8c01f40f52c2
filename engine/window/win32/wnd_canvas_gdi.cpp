// The GDI canvas.
#include "engine/window/win32/wnd_canvas_gdi.h"

#include "engine/base/win32/gdi_raii.h"

#include <algorithm>

void WndGdiCanvas::FillRect(const WndPixelRect& rect, YqColour colour)
{
    const GdiBrush brush(CreateSolidBrush(colour));
    if (!brush)
        return;
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    ::FillRect(dc, &r, brush.Get());
}

void WndGdiCanvas::Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width)
{
    const GdiPen pen(::CreatePen(PS_SOLID, std::max(width, 1), colour));
    if (!pen)
        return;
    const SelectedObject selected(dc, pen.Get());
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
    // LineTo leaves out the last pixel of a thin line.
    if (width <= 1)
        SetPixelV(dc, b.x, b.y, colour);
}

void WndGdiCanvas::FrameRect(const WndPixelRect& rect, YqColour colour, bool invert)
{
    const GdiPen pen(::CreatePen(PS_SOLID, 1, colour));
    if (!pen)
        return;
    const SelectedObject penSelected(dc, pen.Get());
    const SelectedObject brushSelected(dc, GetStockObject(NULL_BRUSH));
    const int previous = SetROP2(dc, invert ? R2_NOTXORPEN : R2_COPYPEN);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SetROP2(dc, previous);
}

void WndGdiCanvas::DrawBitmap(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at)
{
    if (!bitmap || width <= 0 || height <= 0)
        return;
    const MemoryDc memory(dc);
    if (!memory.Get())
        return;
    const SelectedObject selected(memory.Get(), static_cast<HBITMAP>(bitmap));
    BitBlt(dc, at.x, at.y, width, height, memory.Get(), 0, 0, SRCCOPY);
}
