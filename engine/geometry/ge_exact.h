// Orientation and in-circle tests whose sign is always right: a floating-point filter answers
// the clear cases and an exact sum of products (expansion arithmetic) settles the rest, so
// collinear and cocircular points are decided the same way every time.
#pragma once

#include <cmath>

// Coordinates up to this magnitude keep every product and sum of the exact tests below finite
// (the in-circle test raises differences to the fourth power); farther points cannot be judged.
inline constexpr double kGeExactCoordMax = 1e60;

// True when the position can be given to the exact tests (a NaN is not judged here).
inline bool geExactInRange(double x, double y)
{
    return !(std::fabs(x) > kGeExactCoordMax) && !(std::fabs(y) > kGeExactCoordMax);
}

// The exact tests behind the filters below: what the filter leaves open is settled here.
int geOrientSettle(double ax, double ay, double bx, double by, double cx, double cy);
int geInCircleSettle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);

// The unit roundoff of a double (2^-53), and the orientation filter's worst rounding relative to
// |left| + |right| of its determinant.
inline constexpr double kGeUnitRoundoff = 1.1102230246251565e-16;
inline constexpr double kGeOrientFilterBound = (3.0 + 16.0 * kGeUnitRoundoff) * kGeUnitRoundoff;

// +1 when c lies to the left of a -> b (a, b, c counter-clockwise), -1 to the right, 0 on the line.
// The filter is inline, as mesh building asks it millions of times.
inline int geOrientExact(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double left = (ax - cx) * (by - cy);
    const double right = (ay - cy) * (bx - cx);
    const double det = left - right;
    const double limit = kGeOrientFilterBound * (std::fabs(left) + std::fabs(right));
    if (det > limit)
        return 1;
    if (-det > limit)
        return -1;
    return geOrientSettle(ax, ay, bx, by, cx, cy);
}

// +1 when d lies inside the circle through a, b, c (given counter-clockwise), -1 outside, 0 on it.
inline int geInCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    constexpr double bound = (10.0 + 96.0 * kGeUnitRoundoff) * kGeUnitRoundoff;
    const double adx = ax - dx, ady = ay - dy;
    const double bdx = bx - dx, bdy = by - dy;
    const double cdx = cx - dx, cdy = cy - dy;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double limit = bound * permanent;
    if (det > limit)
        return 1;
    if (-det > limit)
        return -1;
    return geInCircleSettle(ax, ay, bx, by, cx, cy, dx, dy);
}
