// The automatic boundary without a search distance: the walk that always takes the smallest turn
// from the way back then goes round the convex hull clockwise from its start, corner to corner
// (of points on one side the farthest), so the ring is made as the hull itself in n log n.
#pragma once

#include "engine/features/tin_model.h"

#include <vector>

// The corners of the hull of the points marked free, clockwise from `first` (the free point of
// the least X, then the least Y), the points on its sides left out, with exact orientation
// tests; empty when the free points lie on one line or one is not finite.
std::vector<CTinPoint*> tinBndHull(const std::vector<CTinPoint*>& listed, CTinPoint* first);
