// What tests set in the base window that no operation lets through, to show how the window
// copes with it.
#pragma once

#include "engine/window/wnd_basewnd.h"

struct CBaseWndTestAccess {
    // A crosshair size outside the range the settings accept (0: no crosshair).
    static void StoreCursorSize(CBaseWnd& window, int32_t size) { window.cursorSize = size; }
    // The print preview without its blink timer, for a picture the blink must not change.
    static void StorePrintPreview(CBaseWnd& window, bool on) { window.printPreview = on; }
};
