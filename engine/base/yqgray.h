// The grey level of a depth inside the needle emulator's depth range.
#pragma once

#include <cstdint>

// True and a grey colour (red, green and blue equal) for a value within the depth range;
// otherwise false and colour 0.
bool yqValueToGray(double value, uint32_t& colour);
