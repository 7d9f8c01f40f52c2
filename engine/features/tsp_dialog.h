// The path-ordering dialog: the layer whose entities TSP2 orders and, optionally, the layer of
// the pattern rectangles. Asked through the answer seam first under its own name; its own
// window in win32/.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/window/wnd_basewnd.h"

#include <cstdint>
#include <string_view>
#include <vector>

class ZvDbLayer;

// What the dialog shows and returns. The layers are the drawing's, higher priority first, then by
// name without regard to case; counts holds, for each, its live entities in the window's block.
struct TspDlgData {
    std::vector<ZvDbLayer*> layers;
    std::vector<int32_t> counts;
    // The layer to order: the drawing's current layer when the dialog opens.
    ZvDbLayer* layer = nullptr;
    // The pattern layer; null: "< Pattern is not used >".
    ZvDbLayer* pattern = nullptr;
};
inline constexpr std::u16string_view kTspDlgName = kCmdPathOrderDialog;

// The dialog over the window: true when confirmed, with the layer to order and the pattern layer
// (null when none is used). The pattern layer is kept for the next opening while it exists.
bool tspDlg(CBaseWnd& window, ZvDbLayer*& layer, ZvDbLayer*& pattern);
// The dialog's own window: 1 when confirmed (the choice in data), 0 otherwise or when this
// system has no dialogs.
intptr_t tspShowDialog(CBaseWnd& window, TspDlgData& data);
// Registers the dialog in the window's dialog registry; run at engine start.
void tspInstallWindowHooks();
