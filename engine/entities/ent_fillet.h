// The two-line fillet construction that the interface's fillet exports wrap: two lines, then a
// fillet of their corner by radius, bisector distance or tangent length, read point by point.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>

// Clears the construction and sets it from line 1 and line 2 (taken as infinite): the corner,
// the far ends 0 and 4, the other points at the corner. False for parallel or collinear lines.
bool entFilletSetLines(const CGeLine& first, const CGeLine& second);
// Fillets the corner: radius r above 0, else from the bisector distance, else from the tangent
// length. True when computed; false without valid lines or when no arc fits. No positive input
// gives false and spends the construction: no point is read until the lines are set again.
bool entFillet(double radius, double bisector, double tangent);
// Point 0 to 6 of the construction; false, out untouched, without valid lines or for another
// index.
bool entFilletGetPoint(int32_t index, CGePoint& out);
