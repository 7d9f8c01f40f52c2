// Where the drawing clipboard joins the window: the paste test the context menu asks, and the
// one-shot commands cut (301) and copy (302).
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_cmdtable.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

void wndInstallClipboardHooks(WndHooks& hooks)
{
    hooks.clipboardPastable = [](ZvWindow& window) { return window.CanPaste(); };
    wndSetCmdHandler(CAD_CMD_CBCUT, [](ZvWindow& window, int32_t) { return window.CopySelection(true); });
    wndSetCmdHandler(CAD_CMD_CBCOPY, [](ZvWindow& window, int32_t) { return window.CopySelection(false); });
}
