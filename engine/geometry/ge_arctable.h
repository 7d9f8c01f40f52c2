// The arc table of 512 steps of a full turn and the tabulation of arcs, circles, elliptic arcs
// and ellipses from it.
#pragma once

#include "engine/geometry/ge_values.h"

#include <span>

// Tabulates an arc of the unit circle from angle 0 over the travel (counter-clockwise, or
// clockwise with the flag), turned by the start angle, stretched to the radius r and the second
// radius r f (r itself unless 0 < f < 1000) and turned about the centre by the rotation. Takes
// every 2^e-th table entry for e = 1 to 6, else each one. A travel of 0, below 0 or above the
// full turn limit gives the whole turn and its closing point; otherwise the table points inside
// the travel and the exact end. Writes at most out.size() points and returns their number.
int geArcTable(const CGePoint& centre, double r, double f, double start, double travel, bool clockwise,
               double rotation, int e, std::span<CGePoint> out);

// The step exponent for a resolution of 16, 32, 64, 128, 256 or 512 points a turn; any other
// resolution is taken as 64.
int geArcStepExponent(int resolution);
