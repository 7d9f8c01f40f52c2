// The pose of an inserted drawing (a block or an external reference): its insertion point,
// rotation and scales, as scaling and mirroring the drawing around it change them.
#pragma once

#include "engine/geometry/ge_values.h"

// Scales the pose about a base point; nothing changes when a factor is 0.
void dbInsertScale(CGePoint& position, double& scaleX, double& scaleY, const CGePoint& base, double sx,
                   double sy);
// Mirrors the pose in the line through two points: the insertion point is mirrored, the rotation
// follows the mirrored x axis and the y scale changes its sign.
void dbInsertMirror(CGePoint& position, double& angle, double& scaleY, const CGePoint& p1, const CGePoint& p2);
