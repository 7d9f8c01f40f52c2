// The frames beside a drawing window's view on Win32: their window procedure and the plain frame.
#pragma once

#include "engine/base/yqpixel.h"

#include <windows.h>

#include <cstdint>

// The procedure of the frame on that side (kWndFrameLeft .. 3, the bottom).
LRESULT wndFrameProc(HWND frame, int32_t side, UINT message, WPARAM wParam, LPARAM lParam);
// Paints a frame while the rulers are off, between BeginPaint and EndPaint.
void wndPaintFrame(YqWindowHandle frame, int32_t side);
