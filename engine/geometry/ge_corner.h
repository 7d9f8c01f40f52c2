// Corner geometry of polylines: moving a vertex sideways with a capped miter.
#pragma once

#include "engine/geometry/ge_values.h"

// The vertex moved d to the right of travel. Without a previous point it moves along the
// normal of the outgoing segment, without a next point (or at a corner so sharp that the miter
// passes kGeMiterCutOff) along that of the incoming one; otherwise along the corner's bisector,
// the miter factor capped at kGeMiterCap. Without either point the vertex stays.
void geOffsetCorner(const CGePoint* previous, const CGePoint* next, const CGePoint& vertex, double d, CGePoint& out);
