// The ECW image export: an image of a file added to a block.
#include "engine/annotations/ann_ecw.h"
#include "engine/api/api_block.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddEcw(ZVHANDLE hBlock, const ZVCHAR* szFileName)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) -> ZvDbEntity* {
            return annAddEcw(block, apiText(szFileName));
        });
    });
}
