// Polar points, rotation, mirroring and moving of points, the block-insertion transform chain,
// step counts of sizes under a chain and orthogonal snapping.
#pragma once

#include "engine/geometry/ge_values.h"

// out = base + distance (cos angle, sin angle).
void gePolarPoint(const CGePoint& base, double angle, double distance, CGePoint& out);
void geMovePolar(CGePoint& point, double angle, double distance);
// out = the point rotated counter-clockwise about the centre by the angle.
void geRotatePointTo(const CGePoint& point, const CGePoint& centre, double angle, CGePoint& out);
void geRotatePoint(CGePoint& point, const CGePoint& centre, double angle);
// Both ends of the segment turned about its start (pivot 0), middle (1) or end (2); any other
// pivot changes nothing.
inline constexpr int32_t kGePivotStart = 0;
inline constexpr int32_t kGePivotMiddle = 1;
inline constexpr int32_t kGePivotEnd = 2;
void geSegmentRotate(int32_t pivot, CGeLine& segment, double angle);
// The mirror image of the point in the line through the mirror segment's ends.
void geMirrorPoint(CGePoint& point, const CGeLine& mirror);
// Maps the point through every link from the innermost one outward.
void geXformPoint(CGePoint& point, const CGeXform* link);
void geXformPointTo(const CGePoint& point, const CGeXform* link, CGePoint& out);
// Maps the point back through this one link only.
void geXformPointInverse(CGePoint& point, const CGeXform& link);

void gePointsRotate(const CGePoint& centre, std::span<CGePoint> points, double angle);
void gePointsMove(std::span<CGePoint> points, double dx, double dy);
// The number of steps of the size under the chain (the larger of its images along x and y when
// the innermost link scales them differently), rounded half up; 0 for a step <= 0, and never
// below 0.
int geStepCount(double size, double step, const CGeXform* chain);
// p snapped to the horizontal or vertical through the base point, whichever is nearer (ties go
// to the horizontal), its distance from the base a whole number of steps when the step is
// positive. False when p is the base point.
bool geOrthoSnap(const CGePoint& p, const CGePoint& base, double step, CGePoint& out);
