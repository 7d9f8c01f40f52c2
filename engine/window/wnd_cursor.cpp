// The window's cursor settings and the rules they keep: the arrow and the crosshair, the
// crosshair's size.
#include "engine/window/wnd_basewnd.h"

bool CBaseWnd::SetCursorArrow(bool on)
{
    if (!on && !cursorCross)
        return false;
    cursorArrow = on;
    return true;
}

bool CBaseWnd::SetCursorCross(bool on)
{
    if (!on && !cursorArrow)
        return false;
    cursorCross = on;
    return true;
}

void CBaseWnd::ShowArrowOnly()
{
    cursorArrow = true;
    cursorCross = false;
}

bool CBaseWnd::SetCursorSize(int32_t size)
{
    const bool share = size >= kWndCursorSizeMin && size <= kWndCursorSizeMax;
    const bool pixels = size >= kWndCursorPixelsMin && size <= kWndCursorPixelsMax;
    if (!share && !pixels)
        return false;
    cursorSize = size;
    return true;
}
