// Commands in drawing windows through the interface: zvWndExeCommand.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/window/wnd_cmdloop.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

// TODO: the file commands 1 to 8 and the layer-order window (502) arrive with the drawing file
// exports; until then they go to the window like any identifier, which has no object for them.
extern "C" ZVAPI int32_t ZVCALL zvWndExeCommand(ZVHANDLE hZvWnd, int32_t Command, int32_t CmdParam)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        // The extents and the page are those of the block as it is now.
        if (Command == kWndLoopZoomExt || Command == kWndLoopZoomPage)
            window->UpdateFromBlock(nullptr);
        return window->ExeCommand(Command, CmdParam) ? 1 : 0;
    });
}
