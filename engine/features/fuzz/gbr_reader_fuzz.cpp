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
        if (shape.xs.size() != shape.ys.size() || shape.itemKinds.size() != shape.itemPoints.size())
            std::abort();
        for (size_t i = 0; i < shape.xs.size(); ++i)
            if (!std::isfinite(shape.xs[i]) || !std::isfinite(shape.ys[i]) || std::abs(shape.xs[i]) > 1.01e9F ||
                std::abs(shape.ys[i]) > 1.01e9F)
                std::abort();
    }
    return 0;
}
