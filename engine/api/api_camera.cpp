// The camera-frame and points-array exports: adding each to a block; the camera's connection and
// snapshots.
#include "engine/annotations/ann_camera.h"
#include "engine/annotations/ann_ptarray.h"
#include "engine/api/api_block.h"
#include "engine/api/api_drawing.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/progressbox.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_camera.h"
#include "engine/window/wnd_state.h"

#include <memory>

// Adds camera frames and points arrays to a block for a host, and connects, disconnects and
// triggers the camera. The two adding exports hand apiAddTo a callback that builds the entity in
// the block found for the handle, and return a handle, 0 when nothing was added. The camera
// exports take no handle: disconnecting and taking a snapshot both act on the camera that
// wndCamera() gives, and answer 1 or 0.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddCamview(ZVHANDLE hBlock, double Left, double Bottom, double Width,
                                                   double Height)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Left, Bottom, Width, Height}, [&](ZvDbBlock& block) -> ZvDbEntity* {
            return annAddCamview(block, Left, Bottom, Width, Height);
        });
    });
}

// With an owner window a progress box over it follows the reading and is closed afterwards; a
// value that is no window gets none.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddPtArray(ZVHANDLE hBlock, const ZVCHAR* szFileName, void* hWndOwner)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) -> ZvDbEntity* {
            // Stays null when there is no owner window, and annAddPtArray then gets a null
            // progress box. The unique_ptr also frees the box if the reading throws.
            std::unique_ptr<ProgressBox> box;
            if (apiIsSystemWindow(reinterpret_cast<uintptr_t>(hWndOwner))) {
                box = std::make_unique<ProgressBox>(apiMakeProgressView());
                box->SetText(yqLangText(u"API_LOADING_POINTS"));
                // Create takes the height before the width, so the box is 300 wide and 100 high.
                box->Create(kApiPointsProgressHeight, kApiPointsProgressWidth, static_cast<YqWindowHandle>(hWndOwner),
                            wndState().messageCaption);
            }
            ZvDbEntity* made = annAddPtArray(block, apiText(szFileName), box.get());
            if (box)
                box->Close();
            return made;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvCameraConnect(const ZVCHAR* szName)
{
    return apiGuard(int32_t{0}, [&] { return wndCameraConnect(apiText(szName)) ? 1 : 0; });
}

extern "C" ZVAPI int32_t ZVCALL zvCameraDisconnect(void)
{
    return apiGuard(int32_t{0}, [] { return wndCameraDisconnect(wndCamera()) ? 1 : 0; });
}

extern "C" ZVAPI int32_t ZVCALL zvCameraShot(void)
{
    return apiGuard(int32_t{0}, [] { return wndCameraShot(wndCamera()) ? 1 : 0; });
}
