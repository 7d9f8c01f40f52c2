// Pixel points and rectangles, colour values and the opaque window handle that the portable
// models of the engine's small windows share with their platform views.
#pragma once

#include <cstdint>

// A platform window as portable code sees it: passed along, never looked into.
using YqWindowHandle = void*;

// A point and a rectangle in window pixels, y down; right and bottom are exclusive as in GDI.
struct YqPixelPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const YqPixelPoint&) const = default;
};

struct YqPixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const YqPixelRect&) const = default;
};

// A colour reference: red in the low byte, then green, then blue.
using YqColour = uint32_t;

constexpr YqColour yqRgb(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<YqColour>(red) | (static_cast<YqColour>(green) << 8) | (static_cast<YqColour>(blue) << 16);
}
