// What the window and its commands paint into: a device context on Windows, a recording in the
// portable tests. Pixels are client pixels of the view.
#pragma once

#include "engine/base/yqpixel.h"
#include "engine/window/wnd_coordspace.h"
#include "engine/window/wnd_platform.h"

#include <cstdint>

struct WndPixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0; // exclusive
    int32_t bottom = 0; // exclusive
};

class WndCanvas {
public:
    virtual ~WndCanvas() = default;
    virtual void FillRect(const WndPixelRect& rect, YqColour colour) = 0;
    // A line of that width in pixels, both ends drawn.
    virtual void Line(const WndPixel& a, const WndPixel& b, YqColour colour, int32_t width) = 0;
    // The outline of a rectangle; inverting it (NOT-XOR) twice leaves the pixels as they were.
    virtual void FrameRect(const WndPixelRect& rect, YqColour colour, bool invert) = 0;
    // The device context behind the canvas; null for a recording.
    virtual WndNativeHandle NativeDc() const = 0;

    // Window utilities: copies a screen-compatible bitmap of that size with its top left corner
    // at the pixel. A canvas that cannot copy bitmaps leaves it out.
    virtual void DrawBitmap(WndNativeHandle /*bitmap*/, int32_t /*width*/, int32_t /*height*/,
                            const WndPixel& /*at*/)
    {
    }
};
