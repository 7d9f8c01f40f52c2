// What the property code asks of a drawing's needle-machine plan and of the needle data of
// entities, and the plan's widening of a rectangle. The needle subsystem fills the hooks at
// start; without them no drawing has a plan.
#pragma once

#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ZvDbDrawing;
class ZvDbEntity;

inline constexpr int32_t kNeedleBarsMax = 10;
inline constexpr int32_t kNeedlesPerBarMax = 100;

// One needle of the plan: its position within its bar and its flags.
struct DbPlanNeedle {
    double position = 0.0;
    bool mirror = false;
    bool off = false;
    bool notActive = false;
};

// One bar of the plan: its position and its needles (at most 100 are taken).
struct DbPlanBar {
    double position = 0.0;
    std::vector<DbPlanNeedle> needles;
};

// What the needle data of entities reads from a drawing's plan: its bars (at most 10 are taken).
struct DbNeedlePlan {
    std::vector<DbPlanBar> bars;
};

struct DbNeedleHooks {
    // Copies the drawing's plan; false when it has none.
    bool (*readPlan)(const ZvDbDrawing& drawing, DbNeedlePlan& plan) = nullptr;
    bool (*hasPlan)(const ZvDbDrawing& drawing) = nullptr;
    std::u16string (*planFile)(const ZvDbDrawing& drawing) = nullptr;
    bool (*entityHasData)(const ZvDbEntity& entity) = nullptr;
    // Switches the entity's needle data on or off; false when nothing changed.
    bool (*setEntityData)(ZvDbEntity& entity, bool on) = nullptr;
};

// Installs the hooks and returns the ones they replace.
DbNeedleHooks dbSetNeedleHooks(const DbNeedleHooks& hooks);
bool dbHasNeedlePlan(const ZvDbDrawing& drawing);
std::u16string dbNeedlePlanFile(const ZvDbDrawing& drawing);
bool dbEntityHasNeedleData(const ZvDbEntity& entity);
bool dbSetEntityNeedleData(ZvDbEntity& entity, bool on);
// The drawing's plan, with bars and needles cut to what the needle data holds; false (and no bars)
// without a plan.
bool dbReadNeedlePlan(const ZvDbDrawing& drawing, DbNeedlePlan& plan);
// Joins to the rectangle its copy of the same size centred at every needle of the plan: the
// rectangle's centre moved by the needle's position in x and its bar's position in y.
void dbRectGrowByNeedles(CGeRect& rect, const DbNeedlePlan& plan);
