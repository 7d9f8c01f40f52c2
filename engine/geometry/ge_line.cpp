// Operations of the segment value CGeLine.
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/ge_values.h"

#include <cmath>

namespace {

// Computes on a segment stored as two end points alone: length and angle are derived from them on
// demand, so nothing needs refreshing after an edit. Edits go through the polar and rotation
// helpers, with angles in radians, and a method that needs the old direction or length reads it
// before it moves an end.
double LengthOf(const CGeLine& line)
{
    return std::hypot(line.end.x - line.start.x, line.end.y - line.start.y);
}

CGePoint MidpointOf(const CGeLine& line)
{
    return {(line.start.x + line.end.x) / 2.0, (line.start.y + line.end.y) / 2.0};
}

} // namespace

double CGeLine::PointAtLength(double s, CGePoint& out) const
{
    const double length = LengthOf(*this);
    // Avoids the division by zero below; the result is then the start and 0 whatever s is.
    if (length == 0.0) {
        out = start;
        return 0.0;
    }
    // The ratio is not clamped: on a length of 10, s = 15 gives 1.5 and a point beyond the end.
    const double t = s / length;
    out = start + t * (end - start);
    return t;
}

void CGeLine::SetPolar(double angle, double length)
{
    gePolarPoint(start, angle, length, end);
}

void CGeLine::SetLength(double length)
{
    gePolarPoint(start, geAngle(start, end), length, end);
}

void CGeLine::SetAngle(double angle)
{
    gePolarPoint(start, angle, LengthOf(*this), end);
}

void CGeLine::OffsetRight(double d)
{
    // A quarter turn clockwise from the direction: (0,0) to (10,0) with d = 2 moves to y = -2, and
    // a negative d moves it left.
    const double angle = geAngle(start, end) - kGeHalfPi;
    geMovePolar(start, angle, d);
    geMovePolar(end, angle, d);
}

void CGeLine::Rotate(const CGePoint& centre, double angle)
{
    geRotatePoint(start, centre, angle);
    geRotatePoint(end, centre, angle);
}

int CGeLine::RotateAbout(int pivot, double angle)
{
    // A copy, because Rotate takes the centre by reference while it rewrites start and end.
    CGePoint centre;
    switch (pivot) {
    case 0:
        centre = start;
        break;
    case 1:
        centre = MidpointOf(*this);
        break;
    case 2:
        centre = end;
        break;
    default:
        return 1;
    }
    Rotate(centre, angle);
    return 0;
}

void CGeLine::ExtendEnds(double a, double b)
{
    // Read once before start moves, so both ends shift along the same direction. Negative amounts
    // shorten the segment.
    const double angle = geAngle(start, end);
    if (a != 0.0)
        geMovePolar(start, angle, -a);
    if (b != 0.0)
        geMovePolar(end, angle, b);
}

void CGeLine::ExtendEndsRel(double a, double b)
{
    const double length = LengthOf(*this);
    ExtendEnds(a * length, b * length);
}

void CGeLine::Turn90Ccw()
{
    Rotate(MidpointOf(*this), kGeHalfPi);
}

void CGeLine::Turn90Cw()
{
    Rotate(MidpointOf(*this), -kGeHalfPi);
}

void CGeLine::EndToNearest(std::span<const CGePoint> candidates, int* index)
{
    double best = kGeNearestStart;
    int found = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const double d = std::hypot(candidates[i].x - start.x, candidates[i].y - start.y);
        if (d < best) {
            best = d;
            found = static_cast<int>(i);
        }
    }
    // With no candidate nearer than the starting bound, end stays as it was and index receives -1.
    if (found >= 0)
        end = candidates[static_cast<size_t>(found)];
    if (index)
        *index = found;
}

int CGeLine::Divide(int parts, std::span<CGePoint> out) const
{
    if (parts < 2 || parts > kGeDivideMaxParts || out.size() < static_cast<size_t>(parts) + 1)
        return 0;
    const CGePoint delta = end - start;
    out[0] = start;
    // Each point is computed from start, so rounding does not build up, and the last is the exact
    // end. Four parts give fractions 1/4, 2/4 and 3/4 and a result of 5.
    for (int i = 1; i < parts; ++i)
        out[static_cast<size_t>(i)] = start + (static_cast<double>(i) / parts) * delta;
    out[static_cast<size_t>(parts)] = end;
    return parts + 1;
}

void CGeLine::WidthOutline(double w, CGePolyline& out) const
{
    out.Clear();
    // w is the distance to each side, so the outline is 2w wide: w = 1 around (0,0) to (10,0)
    // spans y from -1 to 1.
    const double normal = geAngle(start, end) + kGeHalfPi;
    CGePoint corners[4];
    gePolarPoint(start, normal, -w, corners[0]);
    gePolarPoint(start, normal, w, corners[1]);
    gePolarPoint(end, normal, w, corners[2]);
    gePolarPoint(end, normal, -w, corners[3]);
    for (const CGePoint& p : corners)
        out.AddVertex(p, 0, 0.0, 0.0);
    // The outline is closed by repeating its first corner, not by the closed flag.
    out.AddVertex(corners[0], 0, 0.0, 0.0);
}
