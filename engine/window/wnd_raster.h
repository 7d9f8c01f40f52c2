// The bitmap section that printing and rasterising paint a view into: a 24-bit bottom-up bitmap
// on a memory device context compatible with the screen, painted through a canvas (GDI in
// win32/; natively a recording canvas over real pixels, where filled rectangles, pixels and
// polylines reach the pixels) and copied into a CYqDib.
#pragma once

#include "engine/base/yqdib.h"
#include "engine/window/wnd_canvas.h"

#include <cstdint>
#include <functional>
#include <memory>

class WndRasterSection {
public:
    virtual ~WndRasterSection() = default;
    virtual WndCanvas& Canvas() = 0;
    // The pixels as a 24-bit bottom-up image; false when the image refuses the size.
    virtual bool CopyTo(CYqDib& out) = 0;
};

// Width and height in pixels, resolution in pixels per metre; null when the section cannot be
// made.
using WndRasterSectionMaker =
    std::function<std::unique_ptr<WndRasterSection>(int32_t width, int32_t height, int32_t ppmX, int32_t ppmY)>;

// Through the window state's maker when one is set, else the platform's.
std::unique_ptr<WndRasterSection> wndMakeRasterSection(int32_t width, int32_t height, int32_t ppmX, int32_t ppmY);
// The platform's own sections (win32/ or native/).
std::unique_ptr<WndRasterSection> wndPlatformRasterSection(int32_t width, int32_t height, int32_t ppmX,
                                                           int32_t ppmY);
// A section over memory pixels with a recording canvas: the native platform's, and the tests'.
std::unique_ptr<WndRasterSection> wndMemoryRasterSection(int32_t width, int32_t height);
