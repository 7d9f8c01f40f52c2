// A place of the plane as the terrain's tables key it: X and Y compared exactly, 0 and -0 one.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

struct TinPlace {
    double x, y;
    bool operator==(const TinPlace& other) const { return x == other.x && y == other.y; }
};

struct TinPlaceHash {
    size_t operator()(const TinPlace& p) const
    {
        const uint64_t hx = std::bit_cast<uint64_t>(p.x == 0.0 ? 0.0 : p.x);
        const uint64_t hy = std::bit_cast<uint64_t>(p.y == 0.0 ? 0.0 : p.y);
        uint64_t h = hx * 0x9E3779B97F4A7C15ull ^ (hy + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        return static_cast<size_t>(h);
    }
};
