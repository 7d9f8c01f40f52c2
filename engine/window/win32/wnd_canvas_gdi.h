// The canvas over a GDI device context: what the window and its commands paint with on Windows.
#pragma once

#include "engine/window/wnd_canvas.h"

#include <windows.h>

// The pens, brushes, paths, regions, text and blending of the canvas are still the base's,
// which paints nothing.
class WndGdiCanvas : public WndCanvas {
public:
    explicit WndGdiCanvas(HDC target) : dc(target) {}
    void FillRect(const WndPixelRect& rect, YqColour colour) override;
    void Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width) override;
    void FrameRect(const WndPixelRect& rect, YqColour colour, bool invert) override;
    WndNativeHandle NativeDc() const override { return dc; }
    // Window utilities: copies a screen-compatible bitmap.
    void DrawBitmap(WndNativeHandle bitmap, int32_t width, int32_t height, const WndPixel& at) override;

private:
    HDC dc;
};
