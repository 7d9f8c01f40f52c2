// What tests set in the drawing window that no operation lets through, to show how the window
// copes with it.
#pragma once

#include "engine/window/wnd_window.h"

struct ZvWindowTestAccess {
    // A block shown without the colours, view, drawing aids and events that showing it brings.
    static void StoreBlock(ZvWindow& window, ZvDbBlock* shown) { window.block = shown; }
    // Clip-rectangle edit mode whatever block is shown (the operation shows model space first).
    static void StoreClipRectsEdit(ZvWindow& window, bool on) { window.clipEditMode = on; }
};
