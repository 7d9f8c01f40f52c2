// ZvPlineFitCache: the fitted curve a spline or curve-fit polyline keeps from its Update to its next
// edit, in the entity's side record, with the values it was made from.
#pragma once

#include "engine/database/db_entity_side.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <vector>

struct ZvPlineFitCache final : DbEntityClassSide {
    // One vertex as the generators read it.
    struct Control {
        CGePoint point;
        double value = 0.0;
        bool operator==(const Control&) const = default;
    };

    // What the curve was made from: a reader takes the points only when all of it is still so,
    // so an edit that forgets to drop the curve costs a fresh curve, never a stale one.
    std::vector<Control> controls;
    int32_t fit = 0;
    uint32_t shapeFlags = 0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    // The step count every piece of curve was made with.
    int32_t steps = 0;
    bool mergeVertices = true;

    std::vector<CGePoint> points;
};
