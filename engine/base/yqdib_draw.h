// What CYqDib::Draw puts down: the effective mode, the part of the image that the clip rectangle
// lets through and where it goes on the device. The platform's Draw carries the plan out.
#pragma once

#include "engine/base/yqdib.h"

#include <cstdint>

struct YqDibDrawPlan {
    int32_t mode = kDibDrawOpaque;
    uint8_t constantAlpha = 255;
    bool pixelAlpha = false; // blend with the alpha of each pixel as well
    bool whole = false;      // the whole image; otherwise the part below
    // The source part: first column, first row counted from the top of the picture, and counts.
    uint32_t column = 0;
    uint32_t row = 0;
    uint32_t columns = 0;
    uint32_t rows = 0;
    // The device rectangle it is stretched to.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// False when nothing is to be drawn: an empty image, a size of 1, or a destination wholly
// outside the clip rectangle.
bool yqDibPlanDraw(const CYqDib& dib, const YqDibPlace& place, YqDibDrawPlan& plan);
