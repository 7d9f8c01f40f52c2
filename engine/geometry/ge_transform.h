// Polar points, rotation and mirroring of points, and the block-insertion transform chain.
#pragma once

#include "engine/geometry/ge_values.h"

// out = base + distance (cos angle, sin angle).
void gePolarPoint(const CGePoint& base, double angle, double distance, CGePoint& out);
void geMovePolar(CGePoint& point, double angle, double distance);
// out = the point rotated counter-clockwise about the centre by the angle.
void geRotatePointTo(const CGePoint& point, const CGePoint& centre, double angle, CGePoint& out);
void geRotatePoint(CGePoint& point, const CGePoint& centre, double angle);
// The mirror image of the point in the line through the mirror segment's ends.
void geMirrorPoint(CGePoint& point, const CGeLine& mirror);
// Maps the point through every link from the innermost one outward.
void geXformPoint(CGePoint& point, const CGeXform* link);
void geXformPointTo(const CGePoint& point, const CGeXform* link, CGePoint& out);
// Maps the point back through this one link only.
void geXformPointInverse(CGePoint& point, const CGeXform& link);
