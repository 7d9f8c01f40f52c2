// The ellipse value CGeEllipse: setters, polar points, length and area, tabulation, sweep and
// rectangle tests, transforms and the state record.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_arctable.h"
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/ge_values.h"

#include <algorithm>
#include <array>
#include <cmath>

// Keeps an ellipse or elliptical arc as centre, two radii, rotation, start angle and signed sweep,
// where sweep 0 means the full ellipse. The angles are polar and count from the rotated first
// axis, so directions taken in the plane have the rotation subtracted first. GetPoints converts
// them to parametric angles and tabulates the curve; the polyline, extents, containment and
// rectangle tests all work on that table and are as fine as its resolution.
bool CGeEllipse::Set(const CGePoint& c, double a, double b, double rot, double start, double s)
{
    if (!(a > 0.0) || !(b > 0.0) || !std::isfinite(s))
        return false;
    centre = c;
    rotation = rot;
    startAngle = start;
    closed = 0;
    // SetSweep may reset the start angle, so the start has to be stored before this call.
    SetSweep(s);
    radius1 = a;
    // With radiusOrder set the second radius is cut to the first: 3 and 5 become 3 and 3.
    radius2 = radiusOrder ? std::min(b, a) : b;
    return true;
}

bool CGeEllipse::SetRatio(double k)
{
    if (k < 0.0 || (radiusOrder && k > 1.0) || std::isnan(k))
        return false;
    // A ratio of 0 gives a circle, just as 1 does, so radius2 never becomes 0 by an explicit zero
    // ratio.
    radius2 = (k == 0.0 || k == 1.0) ? radius1 : k * radius1;
    return true;
}

void CGeEllipse::SetSweep(double s)
{
    // An infinite or undefined sweep would never come down to a turn.
    if (!std::isfinite(s))
        return;
    double magnitude = std::abs(s);
    if (magnitude > kGeTwoPi) {
        // Whole turns drop out, so 5 pi leaves pi; an exact multiple would leave 0 and is kept as
        // one full turn instead.
        magnitude = std::fmod(magnitude, kGeTwoPi);
        if (magnitude == 0.0)
            magnitude = kGeTwoPi;
    }
    // A sweep too small or too near a full turn becomes the full ellipse, which has no start and
    // no sector sides.
    if (magnitude < kGeEllipseMinSweep || magnitude > kGeEllipseMaxSweep) {
        sweep = 0.0;
        startAngle = 0.0;
        closed = 0;
        return;
    }
    sweep = s > 0.0 ? magnitude : -magnitude;
}

double CGeEllipse::GetEndAngle() const
{
    // One correction by a turn is enough as long as startAngle lies in [0, 2 pi], since SetSweep
    // limits the sweep to one turn.
    double e = startAngle + sweep;
    if (e < 0.0)
        e += kGeTwoPi;
    else if (e > kGeTwoPi)
        e -= kGeTwoPi;
    return e;
}

namespace {

// Distance from the centre of the point at polar angle t of the axis-aligned ellipse.
double PolarRadius(double a, double b, double t)
{
    const double c = std::cos(t);
    // At t = 0 the divisor is b * b / (a * a), which gives a; at a quarter turn it is 1, which
    // gives b.
    return std::sqrt(b * b / (1.0 - c * c * (1.0 - b * b / (a * a))));
}

CGePoint PolarPoint(double a, double b, double t)
{
    const double rho = PolarRadius(a, b, t);
    return {rho * std::cos(t), rho * std::sin(t)};
}

// The parametric angle of the point at polar angle t.
double ParametricAngle(double t, double k)
{
    // Dividing y by k undoes the flattening to a circle: with k = 0.5 a polar angle of 45 degrees
    // becomes about 63.4.
    return geVectorAngle({std::cos(t), std::sin(t) / k});
}

} // namespace

void CGeEllipse::PointAt(double t, CGePoint& out) const
{
    const CGePoint p = PolarPoint(radius1, radius2, t);
    geRotatePointTo(centre + p, centre, rotation, out);
}

double CGeEllipse::GetLength() const
{
    const double a = radius1;
    const double b = radius2;
    // Ramanujan's approximation of the perimeter; for a = b = r it yields 2 pi r.
    if (sweep == 0.0)
        return kGePi * (3.0 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b)));
    const double sense = sweep > 0.0 ? 1.0 : -1.0;
    const double travel = std::abs(sweep);
    const int steps = static_cast<int>(std::ceil(travel / kGeEllipseLengthStep));
    double length = 0.0;
    CGePoint prev = PolarPoint(a, b, startAngle);
    for (int i = 1; i <= steps; ++i) {
        // The min ends the last chord exactly at the arc's end when the travel is no whole number
        // of steps.
        const double t = startAngle + sense * std::min(i * kGeEllipseLengthStep, travel);
        const CGePoint p = PolarPoint(a, b, t);
        length += std::hypot(p.x - prev.x, p.y - prev.y);
        prev = p;
    }
    return length;
}

double CGeEllipse::GetArea() const
{
    return sweep == 0.0 ? kGePi * radius1 * radius2 : 0.0;
}

int CGeEllipse::GetPoints(int resolution, std::span<CGePoint> out) const
{
    const int e = geArcStepExponent(resolution);
    const double k = radius2 / radius1;
    const double m = ParametricAngle(startAngle, k);
    const double l = ParametricAngle(GetEndAngle(), k);
    double travel = 0.0;
    // With start and end equal, as for sweep 0, l > m fails and the travel is a full turn. On a
    // circle, 350 to 10 degrees gives 10 + 360 - 350 = 20.
    if (sweep >= 0.0)
        travel = l > m ? l - m : l + kGeTwoPi - m;
    else
        travel = l > m ? kGeTwoPi - (l - m) : m - l;
    int count = geArcTable(centre, radius1, k, m, travel, sweep < 0.0, rotation, e, out);
    // The centre follows the arc's last point to outline a sector, but only if the buffer has room
    // left.
    if (closed && static_cast<size_t>(count) < out.size())
        out[static_cast<size_t>(count++)] = centre;
    return count;
}

int CGeEllipse::ToPolyline(CGePolyline& pline, int resolution) const
{
    std::array<CGePoint, kGeEllipseBufferPoints> points;
    const int count = GetPoints(std::clamp(resolution, kGeArcMinResolution, kGeArcMaxResolution), points);
    pline.SetPoints(std::span<const CGePoint>(points).first(static_cast<size_t>(count)), sweep == 0.0 || closed);
    return count;
}

void CGeEllipse::GetExtents(CGeRect& rect) const
{
    std::array<CGePoint, kGeEllipseBufferPoints> points;
    const int count = GetPoints(kGeEllipseExtentsResolution, points);
    rect = {};
    if (count == 0)
        return;
    rect = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        const CGePoint& p = points[static_cast<size_t>(i)];
        rect.left = std::min(rect.left, p.x);
        rect.bottom = std::min(rect.bottom, p.y);
        rect.right = std::max(rect.right, p.x);
        rect.top = std::max(rect.top, p.y);
    }
}

double CGeEllipse::ApproxLengthTo(const CGePoint& p) const
{
    // The turn is multiplied by radius1 as on a circle, so the length is exact only for equal
    // radii.
    const double direction = geAngle(centre, p) - rotation;
    return radius1 * geTurnAngle(startAngle, direction, sweep >= 0.0);
}

void CGeEllipse::GetAxisPoints(std::span<CGePoint, 4> out) const
{
    gePolarPoint(centre, rotation, radius1, out[0]);
    gePolarPoint(centre, rotation, -radius1, out[1]);
    gePolarPoint(centre, rotation + kGeHalfPi, radius2, out[2]);
    gePolarPoint(centre, rotation + kGeHalfPi, -radius2, out[3]);
}

bool CGeEllipse::InSweep(const CGePoint& p) const
{
    if (sweep == 0.0)
        return true;
    const double direction = geAngle(centre, p) - rotation;
    // Only the direction from the centre counts, not the distance; the strict comparison leaves
    // out the arc's end.
    return geTurnAngle(startAngle, direction, sweep >= 0.0) < std::abs(sweep);
}

bool CGeEllipse::ContainsPoint(const CGePoint& p) const
{
    std::array<CGePoint, kGeEllipseBufferPoints> points;
    const int count = GetPoints(kGeEllipseTestResolution, points);
    return gePointInPolygon(p, std::span<const CGePoint>(points).first(static_cast<size_t>(count))) == kGeInside;
}

bool CGeEllipse::CrossesRect(const CGeRect& rect) const
{
    std::array<CGePoint, kGeEllipseBufferPoints> points;
    const int count = GetPoints(kGeEllipseTestResolution, points);
    for (int i = 1; i < count; ++i)
        if (geSegmentCrossesRect({points[static_cast<size_t>(i - 1)], points[static_cast<size_t>(i)]}, rect))
            return true;
    // The loop has covered the side from the arc's end to the centre; this adds the one from the
    // centre back to the start.
    return closed && count > 1 &&
           geSegmentCrossesRect({points[static_cast<size_t>(count - 1)], points[0]}, rect);
}

void CGeEllipse::Scale(const CGePoint& base, double fx, double fy)
{
    if (fx == 0.0 || fy == 0.0)
        return;
    centre = {base.x + fx * (centre.x - base.x), base.y + fy * (centre.y - base.y)};
    // Both radii take the smaller factor, which keeps their ratio: factors 2 and -3 double them,
    // while the centre moves by each factor with its sign.
    const double f = std::min(std::abs(fx), std::abs(fy));
    radius1 *= f;
    radius2 *= f;
}

void CGeEllipse::Mirror(const CGeLine& line)
{
    CGePoint axisEnd;
    gePolarPoint(centre, rotation, radius1, axisEnd);
    CGePoint s;
    const bool arc = sweep != 0.0;
    // The start point and the axis end are taken before the centre and rotation change, because
    // both are computed from them.
    if (arc)
        PointAt(startAngle, s);
    geMirrorPoint(centre, line);
    geMirrorPoint(axisEnd, line);
    rotation = geAngle(centre, axisEnd);
    if (!arc)
        return;
    geMirrorPoint(s, line);
    double start = geAngle(centre, s) - rotation;
    if (start < 0.0)
        start += kGeTwoPi;
    startAngle = start;
    // A reflection reverses the sense of travel, so the mirrored start stays the start and the
    // sweep changes sign.
    sweep = -sweep;
}

bool CGeEllipse::ExtendBothEnds(double d)
{
    const double meanRadius = (radius1 + radius2) / 2.0;
    if (sweep == 0.0 || !(meanRadius > 0.0))
        return false;
    // The length becomes an angle through the mean radius: radii 4 and 2 with d = 0.3 give 0.1, so
    // a sweep of 1 grows to 1.2. A negative d shortens the arc.
    const double g = d / meanRadius;
    const double m = std::abs(sweep) + 2.0 * g;
    // Shrunk to nothing the arc would come back as the full ellipse; it stays as it was.
    if (!(m < kGeTwoPi) || !(m >= kGeEllipseMinSweep))
        return false;
    const double s = sweep;
    // The start moves against the sense of travel. It is set before SetSweep, which resets it to 0
    // if the new sweep passes kGeEllipseMaxSweep.
    startAngle = geNormAngle(s >= 0.0 ? startAngle - g : startAngle + g);
    SetSweep(s >= 0.0 ? m : -m);
    return true;
}

void CGeEllipse::GetState(CGeEllipseState& state) const
{
    state = {centre, radius1, radius2, rotation, startAngle, sweep, closed};
}

void CGeEllipse::SetState(const CGeEllipseState& state)
{
    // The fields return as recorded, without the checks and reductions of Set and SetSweep;
    // radiusOrder is not in the record and keeps its value.
    centre = state.centre;
    radius1 = state.radius1;
    radius2 = state.radius2;
    rotation = state.rotation;
    startAngle = state.startAngle;
    sweep = state.sweep;
    closed = state.closed;
}
