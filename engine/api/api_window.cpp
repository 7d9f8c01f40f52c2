// Drawing windows made and destroyed through the interface, and the block a window shows.
#include "engine/api/api_window.h"

#include "engine/api/api_engine.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/database/db_block.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<ZvWindow>>& Windows()
{
    // Windows a host left undeleted are destroyed when the process ends; the event state they
    // may still report to is made first, so that it is destroyed after them.
    dbEventState();
    static std::vector<std::unique_ptr<ZvWindow>> windows;
    return windows;
}

void ClearErrorCode()
{
    ApiState& s = apiState();
    s.errorCode = 0;
    s.customErrorText.clear();
}

// The block a handle names for zvWndSetBlock: a block, or a drawing's model space.
ZvDbBlock* BlockToShow(ApiHandle hBlock)
{
    if (ZvDbTableRecord* record = apiFindRecord(hBlock, kDbKindBlock))
        return static_cast<ZvDbBlock*>(record);
    if (ZvDbDrawing* drawing = apiFindDrawing(hBlock)) {
        ZvDbBlock* model = drawing->Blocks().FirstBlock();
        return model && model->IsModelSpace() ? model : nullptr;
    }
    return nullptr;
}

} // namespace

bool apiDeleteWindow(const ZvWindow* window)
{
    auto& windows = Windows();
    const auto found =
        std::find_if(windows.begin(), windows.end(), [&](const auto& owned) { return owned.get() == window; });
    if (found == windows.end())
        return false;
    // Out of the list first: a host that deletes windows from an event the destruction raises
    // finds this one gone.
    std::unique_ptr<ZvWindow> doomed = std::move(*found);
    windows.erase(found);
    doomed.reset();
    return true;
}

void apiDeleteAllWindows()
{
    auto& windows = Windows();
    while (!windows.empty())
        apiDeleteWindow(windows.back().get());
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvCreateWindow(void* hWndParent, int32_t Style)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ClearErrorCode();
        auto window = std::make_unique<ZvWindow>(static_cast<YqWindowHandle>(hWndParent), apiEngine().module,
                                                 kApiWindowLeft, kApiWindowTop, kApiWindowWidth, kApiWindowHeight,
                                                 static_cast<uint32_t>(Style));
        window->ZoomExtents();
        if (window->view)
            wndPlatform().Focus(window->view);
        const ZVHANDLE handle = window->Handle();
        if (handle == 0)
            return ZVHANDLE{0};
        Windows().push_back(std::move(window));
        // The host's procedure of the add-command event may have stored a code meanwhile.
        ClearErrorCode();
        return handle;
    });
}

// Only the validity word is tested, and no error code is stored. A window whose event is being
// delivered is refused: the raiser still works on it.
extern "C" ZVAPI int32_t ZVCALL zvDeleteWindow(ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiFindWindow(hZvWnd, ApiWndTest::Word);
        if (!window || dbWindowInDelivery(hZvWnd))
            return 0;
        // A command of the window runs, or one of its message boxes, menus or dialogs is open:
        // their loops are further up this call's stack and return into the window. A command is
        // told to end; the host deletes the window afterwards.
        if (window->CurrentCmd())
            window->CurrentCmd()->stop = true;
        if (window->Busy() > 0 || window->CurrentCmd())
            return 0;
        return apiDeleteWindow(window) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvWndSetBlock(ZVHANDLE hZvWnd, ZVHANDLE hBlock)
{
    return apiGuard(0, [&] {
        // A bad window handle is a failed test like any other: code 1, no box.
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        // No handle shows no block; any other handle must name a block or a drawing.
        ZvDbBlock* block = BlockToShow(hBlock);
        if (!block && hBlock != 0) {
            apiState().errorCode = CAD_ERR_OBJTYPE;
            return 0;
        }
        window->SetBlock(block, true);
        return 1;
    });
}

// Refreshes what the window takes from its block, then places it (rulers and tab strip inside).
extern "C" ZVAPI int32_t ZVCALL zvWndResize(ZVHANDLE hZvWnd, int32_t Left, int32_t Top, int32_t Width, int32_t Height)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        window->UpdateFromBlock(nullptr);
        window->Resize(Left, Top, Width, Height);
        return 1;
    });
}

void apiForEachWindow(const std::function<void(ZvWindow&)>& visit)
{
    for (const auto& window : Windows())
        visit(*window);
}

bool apiWindowShowsBlock(const ZvDbBlock& block)
{
    for (const auto& window : Windows())
        if (window->HoldsBlock(block))
            return true;
    return false;
}
