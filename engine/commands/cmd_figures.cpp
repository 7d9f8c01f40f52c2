// The figures of the drawing commands.
#include "engine/commands/cmd_figures.h"

#include "engine/base/yqlist.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

// Computes points and circles from picks and typed values without keeping any state; a function
// that can fail returns false and leaves its output untouched.
bool cmdPointAtLength(const CGePoint& first, const CGePoint& cursor, double length, CGePoint& out)
{
    if (!std::isfinite(length) || length <= 0.0)
        return false;
    gePolarPoint(first, geAngle(first, cursor), length, out);
    return true;
}

CmdCircle cmdCircleBy2Points(const CGePoint& p1, const CGePoint& p2)
{
    // Points (0, 0) and (6, 8) give centre (3, 4) and radius 5.
    return {{(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0}, geDistance(p1, p2) / 2.0};
}

bool cmdCircleBy3Points(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, CmdCircle& out)
{
    // Worked out in a local, so a failed or infinite result never reaches the caller's circle.
    CmdCircle circle;
    if (!geCircleFrom3Points(p1, p2, p3, circle.centre, circle.radius) || !std::isfinite(circle.radius))
        return false;
    out = circle;
    return true;
}

bool cmdPickNear(const CGePoint& pick, const CGePoint& point, double pixelSize)
{
    return yqPointNear(pick.x, pick.y, point.x, point.y, 2.0 * pixelSize);
}
