// What tests set in the drawing window that no operation lets through, to show how the window
// copes with it.
#pragma once

#include "engine/window/wnd_window.h"

struct ZvWindowTestAccess {
    // Clip-rectangle edit mode whatever block is shown (the operation shows model space first).
    static void StoreClipRectsEdit(ZvWindow& window, bool on) { window.clipEditMode = on; }
};
