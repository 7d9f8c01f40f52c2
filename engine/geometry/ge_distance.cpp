// Distances of points from segments and lines, and perpendicular feet.
#include "engine/geometry/ge_distance.h"

#include "engine/geometry/ge_intersect.h"

#include <cmath>

namespace {

// Measures points against segments by projection. FootParam gives the foot's parameter t, 0 at the
// segment's start and 1 at its end, and PointAt turns it back into a point. The functions for the
// infinite line use t as it comes, while the one for the segment clamps it. A segment without
// length falls back to its start point.
double Dot(const CGePoint& a, const CGePoint& b)
{
    return a.x * b.x + a.y * b.y;
}

// The parameter of p's foot along the segment; false for a segment without length.
bool FootParam(const CGeLine& segment, const CGePoint& p, double& t)
{
    const CGePoint d = segment.end - segment.start;
    const double lengthSq = Dot(d, d);
    if (lengthSq == 0.0)
        return false;
    t = Dot(p - segment.start, d) / lengthSq;
    return true;
}

CGePoint PointAt(const CGeLine& segment, double t)
{
    return segment.start + t * (segment.end - segment.start);
}

} // namespace

double geSignedDistToLine(const CGeLine& segment, const CGePoint& p)
{
    const CGePoint d = segment.end - segment.start;
    const double length = std::hypot(d.x, d.y);
    if (length == 0.0)
        return geDistance(p, segment.start);
    const CGePoint w = p - segment.start;
    // For the segment (0,0) to (10,0) and p = (3,-2) this is (3 * 0 + 2 * 10) / 10 = 2, positive
    // on the right.
    return (w.x * d.y - w.y * d.x) / length;
}

double geSignedDistAlong(const CGePoint& a, const CGePoint& b, double angle)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double distance = std::hypot(dx, dy);
    // The polar cache is left alone: this angle rarely repeats.
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    // The rotated x component supplies only the sign; the size is the full distance, not the
    // projection, and a perpendicular offset counts as positive.
    return dx * c - dy * s < 0.0 ? -distance : distance;
}

double geDistPointToLine(const CGeLine& segment, const CGePoint& p)
{
    CGePoint foot;
    geFootOnSegmentLine(p, segment, &foot);
    return geDistance(p, foot);
}

int geFootOnSegmentLine(const CGePoint& p, const CGeLine& segment, CGePoint* foot)
{
    double t = 0.0;
    if (!FootParam(segment, p, t)) {
        if (foot)
            *foot = segment.start;
        return kGePosBetween;
    }
    if (foot)
        *foot = PointAt(segment, t);
    if (t > 0.0 && t < 1.0)
        return kGePosBetween;
    if (t < 0.0)
        return kGePosBehind;
    if (t > 1.0)
        return kGePosBeyond;
    // Only the exact ends are left here, as the comparisons above use no tolerance.
    return t == 0.0 ? kGePosAtStart : kGePosAtEnd;
}

double geDistPointToSegment(const CGeLine& segment, const CGePoint& p, CGePoint* nearest)
{
    double t = 0.0;
    CGePoint n = segment.start;
    // With t <= 0 or no length, n keeps the start.
    if (FootParam(segment, p, t) && t > 0.0)
        n = t > 1.0 ? segment.end : PointAt(segment, t);
    if (nearest)
        *nearest = n;
    return geDistance(p, n);
}

void geProjectPointOnLine(CGePoint* foot, const CGeLine& segment, const CGePoint& p, double* along, double* off)
{
    double t = 0.0;
    CGePoint f = segment.start;
    if (FootParam(segment, p, t))
        f = PointAt(segment, t);
    if (foot)
        *foot = f;
    if (along) {
        // Equals t times the length, so it is negative before the start and exceeds the length
        // beyond the end.
        const CGePoint d = segment.end - segment.start;
        const double length = std::hypot(d.x, d.y);
        *along = length == 0.0 ? 0.0 : Dot(p - segment.start, d) / length;
    }
    if (off)
        *off = geDistance(p, f);
}
