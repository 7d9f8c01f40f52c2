// Seeds of the window library's fuzz targets, under the names its tests use.
#pragma once

#include "engine/base/tests/fuzz_seed_support.h"

#include <string>
#include <string_view>

inline std::string wndSeedBytes(std::u16string_view text)
{
    return yqSeedBytes(text);
}

inline void wndWriteFuzzSeed(std::string_view target, const std::string& bytes, int index)
{
    yqWriteFuzzSeed(target, bytes, index);
}
