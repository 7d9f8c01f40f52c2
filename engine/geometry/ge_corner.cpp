// Corner geometry of polylines: moving a vertex sideways with a capped miter.
#include "engine/geometry/ge_corner.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

void geOffsetCorner(const CGePoint* previous, const CGePoint* next, const CGePoint& vertex, double d, CGePoint& out)
{
    if (!previous && !next) {
        out = vertex;
        return;
    }
    if (!previous) {
        gePolarPoint(vertex, geAngle(vertex, *next) - kGeHalfPi, d, out);
        return;
    }
    const auto alongIncoming = [&] { gePolarPoint(vertex, geAngle(*previous, vertex) - kGeHalfPi, d, out); };
    if (!next) {
        alongIncoming();
        return;
    }
    const double g = geAngleBetween(*previous, vertex, *next) / 2.0;
    const double sinG = std::cos(std::abs(g - kGeHalfPi));
    if (sinG == 0.0 || 1.0 / sinG > kGeMiterCutOff) {
        alongIncoming();
        return;
    }
    const double factor = std::min(1.0 / sinG, kGeMiterCap);
    gePolarPoint(vertex, geAngle(vertex, *next) + g, -d * factor, out);
}
