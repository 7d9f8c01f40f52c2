// The helpers of the editing commands on arcs and ellipses.
#include "engine/entities/ent_shared.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"

void editArcMidPoint(const CGeArc& arc, CGePoint& out)
{
    gePolarPoint(arc.centre, arc.startAngle + arc.sweep / 2.0, arc.radius, out);
}

void editEllipseStartPoint(const CGeEllipse& ellipse, CGePoint& out)
{
    ellipse.PointAt(ellipse.startAngle, out);
}

void editEllipseEndPoint(const CGeEllipse& ellipse, CGePoint& out)
{
    ellipse.PointAt(geNormAngle(ellipse.startAngle + ellipse.sweep), out);
}

bool editEllipseIsCcw(const CGeEllipse& ellipse)
{
    return ellipse.sweep >= 0.0;
}
