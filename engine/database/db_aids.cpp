// Drawing-aid records kept with a drawing: the drawing limits.
#include "engine/database/db_aids.h"

void ZvLimits::SetRect(const std::array<double, 4>& limits)
{
    if (limits[2] - limits[0] > 0.0 && limits[3] - limits[1] > 0.0) {
        rect = limits;
        on = true;
    } else {
        rect = {};
        on = false;
    }
}
