// Adding a road plan to a block.
#include "engine/annotations/ann_rplan.h"
#include "engine/api/api_block.h"
#include "engine/api/api_guard.h"

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddRPlan(ZVHANDLE hBlock)
{
    return apiGuard(ZVHANDLE{0},
                    [&] { return apiAddTo(hBlock, [](ZvDbBlock& block) -> ZvDbEntity* { return annAddRPlan(block); }); });
}
