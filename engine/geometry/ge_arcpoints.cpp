// The arc value CGeArc as points and measures: tabulation, extents, lengths, tangents, the
// sweep tests and the changes in place (scale, mirror, reverse, complement, transform, extend).
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_arctable.h"
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/ge_values.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

void Include(CGeRect& rect, const CGePoint& p)
{
    rect.left = std::min(rect.left, p.x);
    rect.bottom = std::min(rect.bottom, p.y);
    rect.right = std::max(rect.right, p.x);
    rect.top = std::max(rect.top, p.y);
}

// Crosses strictly from one side of the value to the other.
bool Crosses(double a, double b, double value)
{
    return (a < value && b > value) || (a > value && b < value);
}

} // namespace

void CGeArc::GetExtents(CGeRect& rect) const
{
    const CGePoint s = GetStartPoint();
    rect = {s.x, s.y, s.x, s.y};
    Include(rect, GetEndPoint());
    // A step of a fifth of the sweep turns at most 72 degrees and so crosses at most one axis.
    CGePoint prev = s;
    for (int k = 1; k <= 5; ++k) {
        CGePoint q;
        gePolarPoint(centre, startAngle + k * (sweep / 5.0), radius, q);
        // Crossing the level of the centre means passing the leftmost or rightmost point of the
        // circle, and prev tells which. The second test does the same for top and bottom: a unit
        // arc from 45 to 135 degrees steps from 81 to 99 and so includes (0, 1).
        if (Crosses(prev.y, q.y, centre.y))
            Include(rect, {prev.x >= centre.x ? centre.x + radius : centre.x - radius, centre.y});
        else if (Crosses(prev.x, q.x, centre.x))
            Include(rect, {centre.x, prev.y >= centre.y ? centre.y + radius : centre.y - radius});
        prev = q;
    }
    // From half a turn on, the arc's own box already holds the centre.
    if (sector && std::abs(sweep) < kGePi)
        Include(rect, centre);
}

int CGeArc::GetPoints(int resolution, std::span<CGePoint> out, bool smallArc) const
{
    const int e = geArcStepExponent(resolution);
    // The number of table steps in a full turn at this resolution.
    const double n = kGeArcTableSteps >> e;
    int count = 0;
    // An arc that would get too few table steps is given a fixed number of evenly spaced points
    // instead, both ends included. An output with less room cuts the arc short.
    if (smallArc && std::abs(sweep) * n / kGeTwoPi < kGeSmallArcSteps) {
        const int room = static_cast<int>(std::min<size_t>(out.size(), kGeSmallArcPoints));
        for (; count < room; ++count)
            gePolarPoint(centre, startAngle + count * (sweep / (kGeSmallArcPoints - 1)), radius,
                         out[static_cast<size_t>(count)]);
    } else {
        count = geArcTable(centre, radius, 0.0, startAngle, std::abs(sweep), sweep <= 0.0, 0.0, e, out);
    }
    // The centre of a sector follows the last arc point; without room for it, it is left out and
    // the count shows that.
    if (sector && static_cast<size_t>(count) < out.size())
        out[static_cast<size_t>(count++)] = centre;
    return count;
}

int CGeArc::ToPolyline(int resolution, CGePolyline& pline, bool smallArc) const
{
    // The points pass through the shared buffer in geState(), so whatever it held is overwritten.
    std::array<CGePoint, kGeArcBufferPoints>& buffer = geState().arcBuffer;
    const int count = GetPoints(std::clamp(resolution, kGeArcMinResolution, kGeArcMaxResolution), buffer, smallArc);
    pline.SetPoints(std::span<const CGePoint>(buffer).first(static_cast<size_t>(count)), sector != 0);
    return count;
}

int CGeArc::GetPointsN(std::span<CGePoint> out, int n) const
{
    const int total = std::max(n, 3);
    if (out.size() < static_cast<size_t>(total))
        return 0;
    // A sector gives one of its points to the centre. Five points over 90 degrees lie 22.5 apart
    // on a plain arc; on a sector four lie 30 apart and the centre comes last. The minimum of 3
    // leaves at least two on the arc, so the step never divides by zero.
    const int onArc = sector ? total - 1 : total;
    const double step = sweep / (onArc - 1);
    for (int i = 0; i < onArc; ++i)
        gePolarPoint(centre, startAngle + i * step, radius, out[static_cast<size_t>(i)]);
    if (sector)
        out[static_cast<size_t>(total - 1)] = centre;
    return total;
}

int CGeArc::Divide(std::span<CGePoint> out, int n) const
{
    // n parts need n + 1 points. The sector flag plays no part here.
    if (n < 2 || n > kGeDivideMaxParts || out.size() < static_cast<size_t>(n) + 1)
        return 0;
    out[0] = GetStartPoint();
    for (int i = 1; i < n; ++i)
        gePolarPoint(centre, startAngle + i * (sweep / n), radius, out[static_cast<size_t>(i)]);
    out[static_cast<size_t>(n)] = GetEndPoint();
    return n + 1;
}

void CGeArc::PointAtLength(double d, double* angle, CGePoint* point) const
{
    // d is not limited to the arc: a negative length leads back before the start, one beyond the
    // arc's length past its end. With radius 2, d = pi is a quarter turn. A zero radius gives no
    // turn instead of a division by zero.
    const double turn = radius > 0.0 ? d / radius : 0.0;
    const double a = sweep > 0.0 ? startAngle + turn : startAngle - turn;
    if (angle)
        *angle = geNormAngle(a);
    if (point)
        gePolarPoint(centre, a, radius, *point);
}

double CGeArc::LengthTo(const CGePoint& p, CGePoint* point) const
{
    const double direction = geAngle(centre, p);
    if (point)
        gePolarPoint(centre, direction, radius, *point);
    // Measured from the start in the arc's own running direction, so a point just before the start
    // gives nearly the whole circumference, and one outside the sweep more than the arc's length.
    return radius * geTurnAngle(startAngle, direction, sweep > 0.0);
}

int CGeArc::TangentPoints(const CGePoint& p, std::span<CGePoint, 2> out) const
{
    const double d = geDistance(p, centre);
    if (d <= radius)
        return 0;
    const double f = kGeArcTangentShrink * radius;
    // p, the centre and the tangent point form a right triangle: t is the length of the tangent
    // and w its angle to the line towards the centre. Leaving the shrink factor aside, a distance
    // of 5 and a radius of 3 give t = 4 and w = 36.87 degrees.
    const double t = std::sqrt(d * d - f * f);
    const double w = std::atan(f / t);
    const double a = geAngle(p, centre);
    int count = 0;
    for (const double direction : {a + w, a - w}) {
        CGePoint q;
        gePolarPoint(p, direction, t, q);
        // Tangent points on the part of the circle that the arc does not cover are dropped, so the
        // count may be 0, 1 or 2.
        if (InSweep(q))
            out[static_cast<size_t>(count++)] = q;
    }
    return count;
}

bool CGeArc::InSweep(const CGePoint& p) const
{
    // The strict comparison counts the start as inside and the end as outside. Only the direction
    // of p matters, not its distance from the centre.
    return geTurnAngle(startAngle, geAngle(centre, p), sweep >= 0.0) < std::abs(sweep);
}

bool CGeArc::IsNear(const CGePoint& p, double d) const
{
    const double distance = geDistance(p, centre);
    // d widens the ring only across the arc; there is no tolerance along it past the ends.
    return InSweep(p) && radius - d <= distance && distance <= radius + d;
}

double CGeArc::SignedDistance(const CGePoint& p) const
{
    const double distance = geDistance(p, centre);
    // Positive to the right of the running direction: outside a counter-clockwise arc, inside a
    // clockwise one.
    const double across = sweep >= 0.0 ? distance - radius : radius - distance;
    if (InSweep(p))
        return across;
    // Beside the ends the distance is to the nearer end point, but the sign still comes from the
    // side of the full circle.
    const double nearer = std::min(geDistance(p, GetStartPoint()), geDistance(p, GetEndPoint()));
    return across < 0.0 ? -nearer : nearer;
}

double CGeArc::GetBulge() const
{
    // tan(sweep / 4) carries the sign of the sweep by itself and needs no radius.
    return std::tan(sweep / 4.0);
}

double CGeArc::GetEndAngle() const
{
    double e = startAngle + sweep;
    // One turn is enough for a start angle in [0, 2 pi) and a sweep of at most a turn: 350 plus 30
    // degrees gives 20.
    if (e < 0.0)
        e += kGeTwoPi;
    else if (e > kGeTwoPi)
        e -= kGeTwoPi;
    return e;
}

double CGeArc::GetEndTangent() const
{
    double t = GetEndAngle() + (sweep >= 0.0 ? kGeHalfPi : -kGeHalfPi);
    if (t < 0.0)
        t += kGeTwoPi;
    else if (t > kGeTwoPi)
        t -= kGeTwoPi;
    return t;
}

double CGeArc::GetChord() const
{
    double a = std::abs(sweep);
    if (a > kGeTwoPi)
        a = geNormAngle(a);
    if (a == 0.0)
        return 0.0;
    if (a == kGePi)
        return 2.0 * radius;
    // A sweep and its complement share one chord: 270 degrees folds to 90, which for radius 5
    // gives 7.07.
    const double folded = a > kGePi ? kGeTwoPi - a : a;
    const double c = std::cos(folded / 2.0);
    return 2.0 * radius * std::sqrt(1.0 - c * c);
}

double CGeArc::GetSagitta() const
{
    const double bulge = GetBulge();
    if (bulge == 0.0)
        return 0.0;
    return GetChord() / 2.0 * std::abs(bulge);
}

double CGeArc::GetSegmentArea() const
{
    const double r2 = radius * radius;
    const double h = std::abs(sweep) / 2.0;
    // Up to half a turn the segment is the pie slice less the triangle to the centre; beyond that
    // the triangle is added. Radius 2 and 90 degrees give 3.1416 - 2 = 1.1416.
    if (h < kGeHalfPi)
        return r2 * h - r2 * std::sin(h) * std::cos(h);
    const double g = (kGeTwoPi - std::abs(sweep)) / 2.0;
    return r2 * h + r2 * std::sin(g) * std::cos(g);
}

bool CGeArc::CrossesRect(const CGeRect& rect, bool pick) const
{
    if (pick) {
        const CGePoint m{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
        // For a pick the box counts as a point with a reach, which is taken from its height alone.
        const double w = kGePickBoxReach * (rect.top - rect.bottom);
        const double d = geDistance(m, centre);
        if (d - w < radius && radius < d + w && InSweep(m))
            return true;
        return sector && (geSegmentCrossesRect({centre, GetStartPoint()}, rect) ||
                          geSegmentCrossesRect({centre, GetEndPoint()}, rect));
    }
    std::array<CGePoint, kGeArcTableSteps / 2 + 2> points;
    const int count = GetPoints(kGeArcCrossesResolution, points, false);
    for (int i = 1; i < count; ++i)
        if (geSegmentCrossesRect({points[static_cast<size_t>(i - 1)], points[static_cast<size_t>(i)]}, rect))
            return true;
    // With a sector the centre is the last of the points, so the loop has already tested the
    // radius to the arc's end; the one to the start is left.
    return sector && count > 0 && geSegmentCrossesRect({centre, points[0]}, rect);
}

void CGeArc::GetState(CGeArcState& state) const
{
    state = {centre, radius, startAngle, sweep, sector};
}

void CGeArc::Scale(const CGePoint& base, double fx, double fy)
{
    if (fx == 0.0 || fy == 0.0)
        return;
    const auto scaled = [&](const CGePoint& p) {
        return CGePoint{base.x + fx * (p.x - base.x), base.y + fy * (p.y - base.y)};
    };
    if (fx > 0.0 && fy > 0.0) {
        centre = scaled(centre);
        // Uneven factors would make an ellipse; the smaller one keeps it a circular arc. Factors 2
        // and 3 turn radius 5 into 10, and the angles stay.
        radius *= std::min(fx, fy);
        return;
    }
    // A mirroring scale: the arc runs the other way unless both axes turn.
    CGePoint mid;
    gePolarPoint(centre, startAngle + sweep / 2.0, radius, mid);
    // All points are taken before any field changes, because GetStartPoint and GetEndPoint read
    // the fields written below.
    const CGePoint s = scaled(GetStartPoint());
    const CGePoint m = scaled(mid);
    const CGePoint e = scaled(GetEndPoint());
    const CGePoint c = scaled(centre);
    radius = geDistance(c, s);
    startAngle = geAngle(c, s);
    centre = c;
    const CGePoint u = s - e;
    const CGePoint v = m - e;
    // The side on which the scaled middle point lies gives the new running direction. A quarter
    // from 0 to 90 degrees mirrored in x runs from 180 back to 90, so the product is negative and
    // the sweep -90.
    if (u.x * v.y - u.y * v.x > 0.0)
        sweep = geAngleBetween(e, c, s);
    else
        sweep = -geAngleBetween(s, c, e);
}

void CGeArc::Mirror(const CGeLine& line)
{
    // The start point must be taken before the centre moves, since it is computed from the centre.
    CGePoint s = GetStartPoint();
    geMirrorPoint(centre, line);
    geMirrorPoint(s, line);
    startAngle = geAngle(centre, s);
    sweep = -sweep;
}

void CGeArc::Reverse()
{
    // GetEndAngle reads the sweep, so it has to come before the change of sign.
    startAngle = GetEndAngle();
    sweep = -sweep;
}

void CGeArc::Complement()
{
    startAngle = GetEndAngle();
    // The rest of the circle, from the old end on to the old start in the same direction: 90
    // degrees becomes 270, and -90 becomes -270.
    sweep = sweep > 0.0 ? kGeTwoPi - sweep : -sweep - kGeTwoPi;
}

bool CGeArc::Transform(const CGeXform* link)
{
    // The whole chain is checked before anything moves, so a refused arc stays as it was. Unequal
    // scales would turn the circle into an ellipse.
    for (const CGeXform* l = link; l; l = l->next)
        if (l->xScale != l->yScale)
            return false;
    CGePoint s = GetStartPoint();
    geXformPoint(centre, link);
    geXformPoint(s, link);
    radius = geDistance(centre, s);
    startAngle = geAngle(centre, s);
    return true;
}

bool CGeArc::ExtendBothEnds(double d)
{
    if (!(radius > 0.0))
        return false;
    // d is a length added at each end, so the sweep grows by twice its angle. With radius 10, d =
    // 5 and a sweep of 1, b is 0.5 and the new sweep 2, starting 0.5 earlier.
    const double b = d / radius;
    const double m = std::abs(sweep) + 2.0 * b;
    // A negative length that eats the whole arc leaves it as it was.
    if (!(m < kGeTwoPi) || !(m > kGeArcMinSweep))
        return false;
    startAngle = geNormAngle(sweep >= 0.0 ? startAngle - b : startAngle + b);
    // The limits tested above lie within those of SetSweep, so it cannot refuse after the start
    // angle has been moved.
    return SetSweep(sweep >= 0.0 ? m : -m);
}
