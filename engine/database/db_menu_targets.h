#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>

// What a context menu found under the click, kept for the menu command that runs after the
// menu closes. Entities are held by identifier: one deleted meanwhile is simply not found.
struct ZvMenuTargets {
    uint64_t entity = 0;    // the entity whose grip was hit
    int32_t grip = -1;      // 0 first, 1 middle, 2 last
    uint64_t pline = 0;     // the polyline whose vertex was hit
    int32_t plineVertex = -1;
    uint64_t rplan = 0;     // the road plan whose vertex or straight was hit
    int32_t rplanVertex = -1;
    CGePoint segmentPoint{}; // the point on a road plan's straight
    bool hasSegmentPoint = false;

    void Clear() { *this = ZvMenuTargets{}; }
};
