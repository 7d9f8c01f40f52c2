// The window's cursor and display settings and the rules they keep: the arrow and the crosshair,
// the crosshair's size, the measuring marks' line and font sizes.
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

bool CBaseWnd::SetMeasureLineSize(int32_t size)
{
    if (size < 0 || size > kWndMeasLineSizeMax)
        return false;
    measure.lineSize = size;
    return true;
}

bool CBaseWnd::SetMeasureFontSize(int32_t size)
{
    const bool positive = size >= kWndMeasFontSizeMin && size <= kWndMeasFontSizeMax;
    const bool negative = size >= -kWndMeasFontSizeMax && size <= -kWndMeasFontSizeMin;
    if (!positive && !negative)
        return false;
    measure.fontSize = size;
    return true;
}
