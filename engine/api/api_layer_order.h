// The engine's layer-order window as the interface sees it: the layers notification that keeps
// its list in step, and the LAYERORD command that opens and closes it.
#pragma once

#include <cstdint>

class ZvDbDrawing;
class ZvWindow;

// Installed as the drawing's layers notification at the start: the open layer-order window
// lists its drawing window's layers again; a layer switched on or off also gives that window its
// block's extents anew, unless the drawing's extents take in layers that are off.
void apiLayerOrderNotify(ZvDbDrawing& drawing, int32_t eventKind, int32_t propId);
// Opens the layer-order window for the window, or closes it when it is open; the window then has
// the focus. False when the window could not be made.
bool apiLayerOrderCommand(ZvWindow& window);
