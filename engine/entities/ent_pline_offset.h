// The vertices of a bulge polyline's offset before they become the result's, and the removal of
// the spikes where the offset path doubles back.
#pragma once

#include "engine/geometry/ge_values.h"

#include <vector>

struct ZvOffsetVertex {
    CGePoint point;
    double bulge = 0.0;
    double z = 0.0;
};

// Deletes, one at a time and always the first in order, every vertex whose two neighbours
// (wrapping when closed) lie in directions less than 2 degrees apart as seen from it, until none
// is left. A vertex of a closed pair has one neighbour only and stays.
void plineOffsetRemoveSpikes(std::vector<ZvOffsetVertex>& vertices, bool closed);
