// What the paint exports share: the paint gate of a window and the visibility test of an extent.
#pragma once

#include "engine/geometry/ge_values.h"
#include "include/zorvik.h"

class ZvWindow;

// A live drawing window (checked without touching the error code) that paints now; else null.
ZvWindow* apiPaintWindow(ZVHANDLE hZvWnd);
// Overlap or touch of the rectangle with the window's visible rectangle.
bool apiPaintTouchesView(const ZvWindow& window, const CGeRect& rect);

class CGeGrid;
// The correction grid of a handle (zvGridCreate); null for any other.
CGeGrid* apiFindGrid(ZVHANDLE hGrid);
