// What the annotation classes' tests share: points compared within a tolerance.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cmath>

inline bool annNear(const CGePoint& a, const CGePoint& b, double t = 1e-9)
{
    return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t;
}
