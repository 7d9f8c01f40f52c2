// Fuzz target of the Gerber reader: any bytes as a Gerber file; whatever it reads, every shape
// stays finite and within the coordinate limit, and a refused file says why.
#include "engine/features/gbr_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGbrImage image;
    std::u16string error;
    const bool loaded = gbrLoadBytes(std::span<const uint8_t>(data, size), image, error);
    if (loaded != error.empty())
        std::abort();
    for (const CGbrShape& shape : image.shapes) {
        size_t itemPoints = 0;
        for (const GbrShapeItem& item : shape.items)
            itemPoints += item.points;
        const std::span<const float> xs = shape.Xs();
        const std::span<const float> ys = shape.Ys();
        if (itemPoints != shape.PointCount() || xs.size() != itemPoints || ys.size() != itemPoints)
            std::abort();
        for (size_t i = 0; i < xs.size(); ++i)
            if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]) || std::abs(xs[i]) > 1.01e9F ||
                std::abs(ys[i]) > 1.01e9F)
                std::abort();
    }
    return 0;
}
