// What tests set in the base window that no operation lets through, to show how the window
// copes with it.
#pragma once

#include "engine/window/wnd_basewnd.h"

struct CBaseWndTestAccess {
    // A crosshair size outside the range the settings accept (0: no crosshair).
    static void StoreCursorSize(CBaseWnd& window, int32_t size) { window.cursorSize = size; }
    // The print preview without its blink timer, for a picture the blink must not change.
    static void StorePrintPreview(CBaseWnd& window, bool on) { window.printPreview = on; }
    // The cursor's point and pixel apart from each other, or the pixel alone, as no mouse
    // message leaves them.
    static void PlaceCursor(CBaseWnd& window, const CGePoint& point, const WndPixel& pixel)
    {
        window.cursorPoint = point;
        window.mousePos = pixel;
    }
    static void StoreMousePos(CBaseWnd& window, const WndPixel& pixel) { window.mousePos = pixel; }
    // A paint while a pan runs, without the mouse captured.
    static void StorePanning(CBaseWnd& window, bool on) { window.panning = on; }
    static void StoreFocus(CBaseWnd& window, bool focused) { window.hasFocus = focused; }
    // Any selection state and grip drag together, whatever the operations allow.
    static void StoreSelection(CBaseWnd& window, int32_t state, bool gripDrag)
    {
        window.selectState = state;
        window.gripDrag = gripDrag;
    }
    static void StoreLastPick(CBaseWnd& window, const CGePoint& point, const WndPixel& pixel)
    {
        window.lastPick = point;
        window.lastPickPixel = pixel;
    }
    static void StoreIgnoreNextClick(CBaseWnd& window, bool ignore) { window.ignoreNextClick = ignore; }
};
