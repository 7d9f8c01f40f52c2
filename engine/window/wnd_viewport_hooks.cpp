// The viewport and clip-rectangle parts of the window lent to every paint and to the one-shot
// commands: the active viewports' frames, the coloured clip rectangles, and PAGEVPORT, VP_ACT,
// VP_DEACT and the clip-rectangle menu's delete and copy.
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_cmdtable.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

void wndInstallViewportHooks(WndHooks& hooks)
{
    hooks.paint.vportFrames = [](ZvWindow& window, WndCanvas& canvas) { window.PaintActiveViewportFrames(canvas); };
    hooks.paint.clipRects = [](ZvWindow& window, WndCanvas& canvas) { return window.ColourClipRects(canvas); };
    wndSetCmdHandler(CAD_CMD_PAGEVPORT, [](ZvWindow& window, int32_t) { return window.ToggleViewportSpace(); });
    wndSetCmdHandler(CAD_CMD_VP_ACT, [](ZvWindow& window, int32_t) { return window.ViewportActivateAt(true); });
    wndSetCmdHandler(CAD_CMD_VP_DEACT, [](ZvWindow& window, int32_t) { return window.ViewportActivateAt(false); });
    wndSetCmdHandler(kWndCmdClipDelete, [](ZvWindow& window, int32_t) { return window.DeleteClipRects(); });
    wndSetCmdHandler(kWndCmdClipCopyPlines, [](ZvWindow& window, int32_t) { return window.CopyClipRectPlines(); });
}
