// The automatic boundary's places sorted by X and Y, from which it tells at once whether any two
// points are nearer than the model's tolerance; and the boundary without a search distance: the
// walk that always takes the smallest turn from the way back goes round the convex hull
// clockwise from its start, corner to corner (of points on one side the farthest), so the ring
// is made as the hull itself from the sorted places.
#pragma once

#include "engine/features/tin_model.h"

#include <vector>

struct TinBndPlace {
    double x, y;
    CTinPoint* point;
};

// The points with coordinates that are numbers, by X, then Y.
std::vector<TinBndPlace> tinBndSortedPlaces(const std::vector<CTinPoint*>& listed);
// Whether two of the places are nearer each other than kTinPlaceTol in X and in Y; true as well
// when telling would ask more than a few neighbours a place (the caller then asks each point).
bool tinBndAnyNear(const std::vector<TinBndPlace>& sorted);
// The corners of the hull of the places, clockwise from `first` (the point of the least X,
// then the least Y), the places on its sides left out, with exact orientation tests; empty when
// the places lie on one line or `first` is not the first of them.
std::vector<CTinPoint*> tinBndHull(const std::vector<TinBndPlace>& sorted, CTinPoint* first);
// The same hull from the listed points, when no corner has a place
// within kTinPlaceTol (none is then refused, and the refused places inside do not change the
// hull): the places deep inside the hull of the extreme places are neither sorted nor asked.
// Empty when that cannot be told from the places near the hull, when they lie on one line or
// when a point's coordinates are not numbers.
std::vector<CTinPoint*> tinBndQuickHull(const std::vector<CTinPoint*>& listed);
