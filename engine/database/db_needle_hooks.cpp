// The needle hooks with their answers for a drawing that has no plan.
#include "engine/database/db_needle_hooks.h"

#include "engine/database/db_entity.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_rect.h"

#include <algorithm>

// Routes questions about a drawing's needle plan and an entity's needle data through one set of
// function pointers kept in the database state. A missing plan hook means that there is no plan,
// while a missing entity hook falls back on the entity's own methods. dbReadNeedlePlan delivers a
// plan cut to size, and dbRectGrowByNeedles widens a rectangle by the plan it is given.
DbNeedleHooks dbSetNeedleHooks(const DbNeedleHooks& hooks)
{
    const DbNeedleHooks old = dbState().needleHooks;
    dbState().needleHooks = hooks;
    return old;
}

bool dbHasNeedlePlan(const ZvDbDrawing& drawing)
{
    const DbNeedleHooks& hooks = dbState().needleHooks;
    return hooks.hasPlan && hooks.hasPlan(drawing);
}

std::u16string dbNeedlePlanFile(const ZvDbDrawing& drawing)
{
    const DbNeedleHooks& hooks = dbState().needleHooks;
    // The file hook is asked only after hasPlan has confirmed a plan, so planFile installed
    // without hasPlan gives an empty name.
    return hooks.planFile && dbHasNeedlePlan(drawing) ? hooks.planFile(drawing) : std::u16string();
}

bool dbEntityHasNeedleData(const ZvDbEntity& entity)
{
    const DbNeedleHooks& hooks = dbState().needleHooks;
    return hooks.entityHasData ? hooks.entityHasData(entity) : entity.HasNeedleData();
}

bool dbSetEntityNeedleData(ZvDbEntity& entity, bool on)
{
    const DbNeedleHooks& hooks = dbState().needleHooks;
    if (hooks.setEntityData)
        return hooks.setEntityData(entity, on);
    // Without a hook the change is found by comparing the state before and after the call.
    const bool had = entity.HasNeedleData();
    entity.InitNeedleData(on);
    return entity.HasNeedleData() != had;
}

bool dbReadNeedlePlan(const ZvDbDrawing& drawing, DbNeedlePlan& plan)
{
    plan.bars.clear();
    const DbNeedleHooks& hooks = dbState().needleHooks;
    if (!hooks.readPlan || !hooks.readPlan(drawing, plan)) {
        // A hook that fails may already have added bars, so they are dropped again.
        plan.bars.clear();
        return false;
    }
    if (plan.bars.size() > static_cast<size_t>(kNeedleBarsMax))
        plan.bars.resize(static_cast<size_t>(kNeedleBarsMax));
    for (DbPlanBar& bar : plan.bars) {
        if (bar.needles.size() > static_cast<size_t>(kNeedlesPerBarMax))
            bar.needles.resize(static_cast<size_t>(kNeedlesPerBarMax));
    }
    return true;
}

void dbRectGrowByNeedles(CGeRect& rect, const DbNeedlePlan& plan)
{
    const CGePoint centre{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
    const double width = rect.right - rect.left;
    const double height = rect.top - rect.bottom;
    // The union grows in a copy while centre and size stay those of the rectangle passed in. A 10
    // x 10 rectangle centred at (0, 0), with a needle at 20 in a bar at 5, comes to span -5 to 25
    // in x and -5 to 10 in y.
    CGeRect grown = rect;
    for (const DbPlanBar& bar : plan.bars)
        for (const DbPlanNeedle& needle : bar.needles)
            geRectUnion(geRectFromCentre({centre.x + needle.position, centre.y + bar.position}, width, height), grown);
    rect = grown;
}
