// The base library's marks (plus, diagonal cross, square, diamond, circle) drawn on a canvas
// with its selected pen and brush, at a pixel, for a half size held within kWndMarkHalfMax.
#pragma once

#include "engine/window/wnd_canvas.h"

#include <cstdint>

void wndMarkCross(WndCanvas& canvas, int32_t half, const WndPixel& at);
void wndMarkXCross(WndCanvas& canvas, int32_t half, const WndPixel& at);
void wndMarkSquare(WndCanvas& canvas, int32_t half, bool filled, const WndPixel& at);
void wndMarkDiamond(WndCanvas& canvas, int32_t half, bool filled, const WndPixel& at);
void wndMarkCircle(WndCanvas& canvas, int32_t half, bool filled, const WndPixel& at);
