// The even-odd rule of gePointInPolygon (ge_polyline.h) over some of a ring's edges only, for
// callers that know which edges can count (those whose span in Y holds the point's).
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <span>

// Edge k ends at point k and starts at the point before it (the last for k = 0); kGeOutside,
// kGeInside or kGeOnBorder as gePointInPolygon answers over the whole ring.
int gePointInPolygon(const CGePoint& p, std::span<const CGePoint> points, std::span<const uint32_t> edges);
