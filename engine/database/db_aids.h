// Drawing-aid records kept with a drawing: the drawing limits.
#pragma once

#include <array>

// TODO: the grid, object-snap and polar-tracking records join the limits with the drawing aids.
struct ZvLimits {
    // Left, bottom, right, top.
    std::array<double, 4> rect{0.0, 0.0, 100.0, 100.0};
    bool on = false;

    // Takes the rectangle and switches the limits on when its width and height are both
    // positive; otherwise clears it and switches them off.
    void SetRect(const std::array<double, 4>& limits);
};
