// Direction angles and arcs from centre, start and end point.
#include "engine/base/yqangle.h"

#include <cmath>
#include <numbers>

namespace {

// Turns plane vectors into direction angles that are exact on the axes, and builds arcs by taking
// the directions of start and end from the centre and wrapping their difference into a positive
// turn.
constexpr double kYqPi = std::numbers::pi;
constexpr double kYqTwoPi = 2.0 * std::numbers::pi;

double PositiveTurn(double angle)
{
    return angle < 0.0 ? angle + kYqTwoPi : angle;
}

} // namespace

double yqDirection(double dx, double dy)
{
    if (dx == 0.0) {
        if (dy > 0.0)
            return 0.5 * kYqPi;
        return dy < 0.0 ? 1.5 * kYqPi : 0.0;
    }
    if (dy == 0.0)
        return dx > 0.0 ? 0.0 : kYqPi;
    if (dx < 0.0)
        return std::atan(dy / dx) + kYqPi;
    if (dy > 0.0)
        return std::atan(dy / dx);
    // A direction a hair below +x would round up to a full turn.
    const double a = std::atan(dy / dx) + kYqTwoPi;
    return a < kYqTwoPi ? a : 0.0;
}

bool yqArcFromCSE(double cx, double cy, double sx, double sy, double ex, double ey, bool clockwise, YqArcCSE& arc)
{
    const double r = std::hypot(sx - cx, sy - cy);
    // Written as a negation so that a NaN radius is refused too.
    if (!(r > 0.0))
        return false;
    const double startDir = yqDirection(sx - cx, sy - cy);
    const double endDir = yqDirection(ex - cx, ey - cy);
    // Both directions lie in [0, 2 pi), so one added turn is enough: counter-clockwise from 3 pi/2
    // to 0, -3 pi/2 becomes pi/2.
    const double travel = clockwise ? PositiveTurn(startDir - endDir) : PositiveTurn(endDir - startDir);
    if (!(travel > kYqArcMinSweep))
        return false;
    arc.radius = r;
    arc.startAngle = startDir;
    arc.sweep = clockwise ? -travel : travel;
    return true;
}
