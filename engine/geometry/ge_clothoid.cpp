// Road-plan curves: clothoid points by the first terms of the Fresnel series, the layout of a
// transition curve at a vertex and stations along it.
#include "engine/geometry/ge_clothoid.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

void geClothoidPoint(const CGeTransCurve& curve, double length, double s, double& x, double& y)
{
    if (length <= 0.0 || s == 0.0) {
        x = 0.0;
        y = 0.0;
        return;
    }
    if (s < 0.0 || s > length)
        s = length;
    const double c = s * s / (2.0 * curve.radius * length);
    const double c2 = c * c;
    x = s * (1.0 - c2 / 10.0 + c2 * c2 / 216.0);
    y = s * (c / 3.0 - c * c2 / 42.0 + c * c2 * c2 / 1320.0);
}

bool geTransitionCurveSolve(CGeTransCurve& curve, bool left, double deflection, double radius, double entryLength,
                            double exitLength)
{
    curve.left = left ? 1 : 0;
    curve.deflection = deflection;
    curve.radius = radius;
    curve.entryLength = entryLength;
    curve.exitLength = exitLength;
    const double d = deflection;
    const double r = radius;
    if (d <= 0.0 || r <= 0.0) {
        curve = CGeTransCurve{};
        curve.left = left ? 1 : 0;
        return true;
    }
    const double l1 = entryLength;
    const double l2 = exitLength;
    const double t1 = l1 / (2.0 * r);
    const double t2 = l2 / (2.0 * r);
    if (d < t1 + t2)
        return false;
    // Near a reversal sin D and cos D/2 vanish and the tangents run off to infinity; beyond it
    // the vertex would turn the other way.
    if (!(d < kGePi - kGeTransReversalGap))
        return false;

    CGeTransCurve c = curve;
    c.entryAngle = t1;
    c.exitAngle = t2;
    c.arcAngle = d - t1 - t2;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    geClothoidPoint(c, l1, l1, x1, y1);
    geClothoidPoint(c, l2, l2, x2, y2);
    c.entryAbscissa = x1 - r * std::sin(t1);
    c.entryShift = y1 - r * (1.0 - std::cos(t1));
    c.exitAbscissa = x2 - r * std::sin(t2);
    c.exitShift = y2 - r * (1.0 - std::cos(t2));
    const double p1 = c.entryShift;
    const double p2 = c.exitShift;
    const double half = d / 2.0;
    c.external = (1.0 / std::cos(half) - 1.0) * (r + p1);
    const double skew = (p2 - p1) / std::sin(d);
    c.entryTangent = std::tan(half) * (r + p1) + c.entryAbscissa + skew;
    c.exitTangent = std::tan(half) * (r + p2) + c.exitAbscissa - skew;
    c.arcLength = r * c.arcAngle;
    c.totalLength = c.arcLength + l1 + l2;
    c.surplus = c.entryTangent + c.exitTangent - c.totalLength;

    const double exitDirection = left ? d : -d;
    const double inside = left ? d + kGeHalfPi : -d - kGeHalfPi;
    c.ts = {-c.entryTangent, 0.0};
    gePolarPoint(CGePoint{}, exitDirection, c.exitTangent, c.st);
    c.sc = l1 == 0.0 ? c.ts : CGePoint{c.ts.x + x1, c.ts.y + (left ? y1 : -y1)};
    c.cs = c.st;
    if (l2 != 0.0) {
        geMovePolar(c.cs, exitDirection, -x2);
        geMovePolar(c.cs, inside, y2);
    }
    // When the spirals use the whole deflection they meet in one point, and the chord between
    // SC and CS is rounding noise whose direction says nothing: the circle touches that point.
    CGeArc arc;
    if (!geCoincide(c.sc, c.cs) && arc.SetSER(c.sc, c.cs, !left, false, r)) {
        c.centre = arc.centre;
    } else {
        c.centre = c.sc;
        geMovePolar(c.centre, left ? t1 + kGeHalfPi : -t1 - kGeHalfPi, r);
    }
    curve = c;
    return true;
}

namespace {

// The point at u from the start of one spiral, on the spiral or on the circle beyond it, in the
// spiral's own frame.
CGePoint LocalPoint(const CGeTransCurve& curve, double length, double abscissa, double shift, double u)
{
    if (u < length) {
        CGePoint p;
        geClothoidPoint(curve, length, u, p.x, p.y);
        return p;
    }
    const double r = curve.radius;
    const double phi = length / (2.0 * r) + (u - length) / r;
    return {abscissa + r * std::sin(phi), shift + r * (1.0 - std::cos(phi))};
}

CGePoint Place(const CGeTransCurve& curve, bool entry, const CGePoint& local, double rotation,
               const CGePoint& vertex)
{
    const bool left = curve.left != 0;
    CGePoint p;
    if (entry) {
        p = {curve.ts.x + local.x, curve.ts.y + (left ? local.y : -local.y)};
    } else {
        const double d = curve.deflection;
        p = curve.st;
        geMovePolar(p, left ? d : -d, -local.x);
        geMovePolar(p, left ? d + kGeHalfPi : -d - kGeHalfPi, local.y);
    }
    geRotatePoint(p, CGePoint{}, rotation);
    return p + vertex;
}

} // namespace

bool geTransitionCurvePoint(const CGeTransCurve& curve, double s, double rotation, const CGePoint& vertex,
                            CGePoint& point, double* direction)
{
    if (direction)
        *direction = 0.0;
    if (curve.radius == 0.0) {
        point = vertex;
        return false;
    }
    const double total = curve.totalLength;
    if (s == -1.0)
        s = 0.0;
    else if (!(s >= 0.0 && s <= total + kGeTransStationTol))
        return false;
    const bool entry = s < total / 2.0;
    const double length = entry ? curve.entryLength : curve.exitLength;
    const double abscissa = entry ? curve.entryAbscissa : curve.exitAbscissa;
    const double shift = entry ? curve.entryShift : curve.exitShift;
    double u = entry ? s : total - s;
    if (!entry && -kGeTransStationTol < u && u < kGeTransStationTol)
        u = 0.0;
    point = Place(curve, entry, LocalPoint(curve, length, abscissa, shift, u), rotation, vertex);
    if (direction) {
        const CGePoint ahead = Place(curve, entry, LocalPoint(curve, length, abscissa, shift, u + kGeTransDirectionStep),
                                     rotation, vertex);
        *direction = entry ? geAngle(point, ahead) : geAngle(ahead, point);
    }
    return true;
}
