// The mapping of a vector through transforms, and the helpers of the editing commands on arcs and
// ellipses.
#include "engine/entities/ent_shared.h"

#include "engine/base/yqxmltran.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"

// Maps a vector by mapping both its ends and subtracting, so translations cancel out; the other
// helpers derive points and turning direction from an arc's or ellipse's start angle and sweep.
CGePoint entMapVector(const CYqList& transforms, const CGePoint& origin, const CGePoint& v)
{
    CGePoint a = origin;
    CGePoint b{origin.x + v.x, origin.y + v.y};
    yqApplyTransforms(transforms, a.x, a.y);
    yqApplyTransforms(transforms, b.x, b.y);
    return {b.x - a.x, b.y - a.y};
}

void editArcMidPoint(const CGeArc& arc, CGePoint& out)
{
    // Half the sweep keeps its sign: start 10 with sweep -90 gives -35.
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
    // A zero sweep counts as counter-clockwise.
    return ellipse.sweep >= 0.0;
}
