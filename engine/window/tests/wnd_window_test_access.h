// What tests set in a drawing window that no operation lets through: a block shown without the
// colours, view, drawing aids and events that showing it brings.
#pragma once

#include "engine/window/wnd_window.h"

struct ZvWindowTestAccess {
    static void StoreBlock(ZvWindow& window, ZvDbBlock* shown) { window.block = shown; }
};
