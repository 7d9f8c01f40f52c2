// Distances of points from segments and lines, and perpendicular feet.
#pragma once

#include "engine/geometry/ge_values.h"

// The cross product of a - o and b - o: positive when o, a, b turn counter-clockwise.
inline double geCross(const CGePoint& o, const CGePoint& a, const CGePoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Signed distance of p from the segment's infinite line, positive on the right of travel; a
// segment without length gives the plain distance from its start.
double geSignedDistToLine(const CGeLine& segment, const CGePoint& p);
// hypot(a - b), negative when a - b points against the direction of the angle.
double geSignedDistAlong(const CGePoint& a, const CGePoint& b, double angle);
double geDistPointToLine(const CGeLine& segment, const CGePoint& p);
// Foot of p on the segment's line (when foot is given) and its position code: 4 strictly
// between the ends, 2 before the start, 3 beyond the end, 5 at the start, 6 at the end. A
// segment without length has no foot: 4 with the start as foot.
int geFootOnSegmentLine(const CGePoint& p, const CGeLine& segment, CGePoint* foot);
// Distance from p to the segment, with the nearest point of the segment when asked.
double geDistPointToSegment(const CGeLine& segment, const CGePoint& p, CGePoint* nearest);
// Foot of p on the segment's line, its signed distance along the line from the start and the
// perpendicular distance; each result only when asked.
void geProjectPointOnLine(CGePoint* foot, const CGeLine& segment, const CGePoint& p, double* along, double* off);
