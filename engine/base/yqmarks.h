// The pixel figures of the marks (plus, diagonal cross, square, diamond, circle) for a half size s
// at the pixel x, y. Device contexts (yqgdi) and the drawing window's canvas both draw them from
// here. Callers keep s, x and y small enough that x + s + 1 and the like fit 32 bits.
#pragma once

#include "engine/base/yqpixel.h"

#include <array>
#include <cstdint>

// A stroke from one pixel to another, the second left out (as a device context draws a line).
struct YqMarkStroke {
    YqPixelPoint from;
    YqPixelPoint to;
};

// The plus: a horizontal and a vertical stroke through the centre, s pixels to either side.
constexpr std::array<YqMarkStroke, 2> yqCrossStrokes(int32_t s, int32_t x, int32_t y)
{
    return {YqMarkStroke{{x - s, y}, {x + s + 1, y}}, YqMarkStroke{{x, y - s}, {x, y + s + 1}}};
}

// The diagonal cross: both diagonals of the square of half size s.
constexpr std::array<YqMarkStroke, 2> yqXCrossStrokes(int32_t s, int32_t x, int32_t y)
{
    return {YqMarkStroke{{x - s, y - s}, {x + s + 1, y + s + 1}},
            YqMarkStroke{{x - s, y + s}, {x + s + 1, y - s - 1}}};
}

// The square's corners in the order they are joined; a filled square is their polygon, an
// outlined one their closed outline, and s = 0 the single pixel x, y.
constexpr std::array<YqPixelPoint, 4> yqSquareCorners(int32_t s, int32_t x, int32_t y)
{
    return {YqPixelPoint{x - s, y - s}, YqPixelPoint{x - s, y + s}, YqPixelPoint{x + s, y + s},
            YqPixelPoint{x + s, y - s}};
}

// The diamond's corners (left, top, right, bottom), joined as the square's.
constexpr std::array<YqPixelPoint, 4> yqDiamondCorners(int32_t s, int32_t x, int32_t y)
{
    return {YqPixelPoint{x - s, y}, YqPixelPoint{x, y - s}, YqPixelPoint{x + s, y}, YqPixelPoint{x, y + s}};
}

// The box of the circle, right and bottom left out: filled as an ellipse, else its whole outline.
constexpr YqPixelRect yqCircleBox(int32_t s, int32_t x, int32_t y)
{
    return {x - s, y - s, x + s + 1, y + s + 1};
}
