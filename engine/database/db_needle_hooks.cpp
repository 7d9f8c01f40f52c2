// The needle hooks with their answers for a drawing that has no plan.
#include "engine/database/db_needle_hooks.h"

#include "engine/database/db_state.h"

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
    return hooks.planFile && dbHasNeedlePlan(drawing) ? hooks.planFile(drawing) : std::u16string();
}

bool dbEntityHasNeedleData(const ZvDbEntity& entity)
{
    const DbNeedleHooks& hooks = dbState().needleHooks;
    return hooks.entityHasData && hooks.entityHasData(entity);
}

bool dbSetEntityNeedleData(ZvDbEntity& entity, bool on)
{
    const DbNeedleHooks& hooks = dbState().needleHooks;
    return hooks.setEntityData && hooks.setEntityData(entity, on);
}
