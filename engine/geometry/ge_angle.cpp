// Direction angles, angles between directions and their normalisation.
#include "engine/geometry/ge_angle.h"

#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <cmath>

double geVectorAngle(const CGePoint& v)
{
    return yqDirection(v.x, v.y);
}

double geAngle(const CGePoint& from, const CGePoint& to)
{
    return geVectorAngle(to - from);
}

double geAngleBetween(const CGePoint& a, const CGePoint& c, const CGePoint& b)
{
    // Both directions lie in [0, 2 pi), so their difference needs at most one added turn: a at 10
    // and b at 350 degrees give -340, then 20.
    double w = geAngle(c, a) - geAngle(c, b);
    if (w < 0.0)
        w += kGeTwoPi;
    return w;
}

double geOuterBisector(const CGePoint& a, const CGePoint& c, const CGePoint& b, int& flag)
{
    const double u = geAngle(c, a);
    const double v = geAngle(c, b);
    double p = u - v;
    if (p < 0.0)
        p += kGeTwoPi;
    double q = v - u;
    if (q < 0.0)
        q += kGeTwoPi;
    // p runs counter-clockwise from b to a, q from a to b. With a at 90 and b at 0 degrees, p is
    // 90 and q 270, so the result is 0 - 135, wrapped to 225, with flag 0. Equal angles also end
    // with flag 0.
    if (p > q) {
        flag = 1;
        double r = v + p / 2.0;
        if (r > kGeTwoPi)
            r -= kGeTwoPi;
        return r;
    }
    flag = 0;
    double r = v - q / 2.0;
    if (r < 0.0)
        r += kGeTwoPi;
    return r;
}

double geDeflectionAngle(const CGePoint& a, const CGePoint& c, const CGePoint& b)
{
    return kGePi - geAngleBetween(a, c, b);
}

double geNormAngle(double angle)
{
    // The remainder is taken at once rather than by adding or subtracting whole turns one at a
    // time: the same result without the rounding that a long loop gathers near the limit.
    double a = angle;
    if (a < 0.0) {
        if (a < -kGeAngleLimit)
            return 0.0;
        a = std::fmod(a, kGeTwoPi);
        if (a < 0.0)
            a += kGeTwoPi;
    } else {
        if (a > kGeAngleLimit)
            return 0.0;
        if (a > kGeTwoPi)
            a = std::fmod(a, kGeTwoPi);
    }
    // Exactly 2 pi skips the remainder above and becomes 0 here.
    if (a < kGeAngleSnap || a > kGeTwoPi - kGeAngleSnap)
        return 0.0;
    return a;
}

double geTurnAngle(double from, double to, bool counterClockwise)
{
    double turn = std::fmod(counterClockwise ? to - from : from - to, kGeTwoPi);
    if (turn < 0.0)
        turn += kGeTwoPi;
    // Adding a turn to a tiny negative remainder can round to exactly 2 pi, which would fall
    // outside the half-open range.
    return turn < kGeTwoPi ? turn : 0.0;
}

double geTurnAngle(double ax, double ay, double bx, double by, double cx, double cy)
{
    double turn = geAngle({bx, by}, {cx, cy}) - geAngle({ax, ay}, {bx, by});
    // The uneven comparisons make a full reversal come out as +pi, never as -pi.
    if (turn <= -kGePi)
        turn += kGeTwoPi;
    else if (turn > kGePi)
        turn -= kGeTwoPi;
    return turn;
}

bool geAnglesNear(double a, double b, double tolerance)
{
    // The test below is strict, so with a zero tolerance only this line lets equal angles pass.
    if (a == b)
        return true;
    const double apart = std::abs(a - b);
    return std::min(apart, kGeTwoPi - apart) < tolerance;
}
