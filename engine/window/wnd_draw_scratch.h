// What the drawing routines (wnd_draw.h) convert into while they draw on one canvas: the point
// buffer, the circle and arc tables and the path tables. Each canvas carries its own, so one paint
// (and a paint inside a paint, as the magnifier's) never shares them with another.
#pragma once

#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_coordspace.h"

#include <array>
#include <cstdint>

// The point buffer: at most this many points of one polyline, plus room for a closing one.
inline constexpr int32_t kWndPointBufferMax = 16350;
// The circle and arc tables: a full circle of at most 512 segments and its closing point.
inline constexpr int32_t kWndCircleTableSize = 513;
inline constexpr int32_t kWndCircleSegmentsMax = 512;
// The points of a path that a translucent fill with a border reads back.
inline constexpr int32_t kWndPathPointsMax = 2047;

struct WndDrawScratch {
    std::array<WndPixel, kWndPointBufferMax + 1> pointBuffer{};
    std::array<WndPixel, kWndCircleTableSize> circleTable{};
    std::array<CGePoint, kWndCircleTableSize> arcTable{};
    std::array<WndPixel, kWndPathPointsMax> pathPoints{};
    std::array<uint8_t, kWndPathPointsMax> pathKinds{};
};
