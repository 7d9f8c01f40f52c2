// The grey level of a depth inside the needle emulator's depth range.
#include "engine/base/yqgray.h"

#include "engine/base/base_state.h"

#include <cmath>

bool yqValueToGray(double value, uint32_t& colour)
{
    colour = 0;
    const EmuDepthRange& range = baseState().emuDepthRange;
    if (!(value >= range.lowest && value <= range.highest))
        return false;
    double level = std::trunc((value - range.lowest) / range.span * 255.0 + 0.5);
    // A span of 0 (or a negative one) from the emulator's settings gives no usable fraction.
    if (!(level >= 0.0))
        level = 0.0;
    const uint32_t grey = level > 255.0 ? 255u : static_cast<uint32_t>(level);
    colour = grey | (grey << 8) | (grey << 16);
    return true;
}
