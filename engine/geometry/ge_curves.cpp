// The small operations of the arc and construction-line values.
#include "engine/geometry/ge_transform.h"
#include "engine/geometry/ge_values.h"

// Derives points from stored angles: an arc's end lies at the start angle plus the signed sweep,
// and a construction line becomes a finite segment, twice the given length unless it is a ray.
CGePoint CGeArc::GetStartPoint() const
{
    CGePoint p;
    gePolarPoint(centre, startAngle, radius, p);
    return p;
}

CGePoint CGeArc::GetEndPoint() const
{
    CGePoint p;
    gePolarPoint(centre, startAngle + sweep, radius, p);
    return p;
}

CGeLine CGeXline::ToSegment(double length) const
{
    CGeLine line;
    gePolarPoint(base, angle, length, line.end);
    if (ray)
        line.start = base;
    else
        gePolarPoint(base, angle, -length, line.start);
    return line;
}
