/*
 * Updates an inserted drawing's pose in place, through the caller's references, when the drawing
 * around it is scaled or mirrored.
 */
#include "engine/database/db_insert_pose.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"

void dbInsertScale(CGePoint& position, double& scaleX, double& scaleY, const CGePoint& base, double sx,
                   double sy)
{
    if (sx == 0.0 || sy == 0.0)
        return;
    // With base x 10 and sx 2, an insertion point at x 13 moves to 16.
    position = {base.x + sx * (position.x - base.x), base.y + sy * (position.y - base.y)};
    scaleX *= sx;
    scaleY *= sy;
}

void dbInsertMirror(CGePoint& position, double& angle, double& scaleY, const CGePoint& p1, const CGePoint& p2)
{
    // The rotation is mirrored as a second point one unit ahead: 30 degrees in a horizontal line
    // becomes -30 before normalising.
    CGePoint ahead;
    gePolarPoint(position, angle, 1.0, ahead);
    const CGeLine line{p1, p2};
    geMirrorPoint(position, line);
    geMirrorPoint(ahead, line);
    angle = geNormAngle(geAngle(position, ahead));
    scaleY = -scaleY;
}
