// The paint modes lent to one paint: kept when the scope starts and put back when it ends.
#include "engine/window/wnd_basewnd.h"

WndPaintModeScope::WndPaintModeScope(CBaseWnd& lent)
    : window(lent), printing(lent.printing), offscreen(lent.offscreen), highlightSel(lent.highlightSel),
      rasterMode(lent.rasterMode), breakPointNums(lent.breakPointNums)
{
}

WndPaintModeScope::~WndPaintModeScope()
{
    window.printing = printing;
    window.offscreen = offscreen;
    window.highlightSel = highlightSel;
    window.rasterMode = rasterMode;
    window.breakPointNums = breakPointNums;
}

bool WndPaintModeScope::SetRasterMode(int32_t mode)
{
    if (mode != kWndRasterScreen && mode != kWndRasterColour && mode != kWndRasterMono)
        return false;
    window.rasterMode = mode;
    return true;
}
