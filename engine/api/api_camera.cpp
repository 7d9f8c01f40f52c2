// The camera-frame and points-array exports: adding each to a block.
#include "engine/annotations/ann_camera.h"
#include "engine/annotations/ann_ptarray.h"
#include "engine/api/api_block.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddCamview(ZVHANDLE hBlock, double Left, double Bottom, double Width,
                                                   double Height)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) -> ZvDbEntity* {
            return annAddCamview(block, Left, Bottom, Width, Height);
        });
    });
}

// The owner window would carry a progress box; the reading reports no steps yet.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddPtArray(ZVHANDLE hBlock, const ZVCHAR* szFileName, void*)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) -> ZvDbEntity* {
            return annAddPtArray(block, apiText(szFileName));
        });
    });
}
