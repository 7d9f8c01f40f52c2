// What the paint exports share: the paint gate of a window and the visibility test of an extent.
#pragma once

#include "engine/fonts/yqglyphplace.h"
#include "engine/geometry/ge_values.h"
#include "include/zorvik.h"

#include <cstdint>

class ZvWindow;

// A live drawing window (checked without touching the error code) that paints now; else null.
ZvWindow* apiPaintWindow(ZVHANDLE hZvWnd);
// Overlap or touch of the rectangle with the window's visible rectangle.
bool apiPaintTouchesView(const ZvWindow& window, const CGeRect& rect);

class CGeGrid;
// The correction grid of a handle (zvGridCreate); null for any other.
CGeGrid* apiFindGrid(ZVHANDLE hGrid);

class CYqGlyph;
class CYqList;
struct ApiPaintTextValues;
// The placed outlines of one glyph as polygons (CItemPline): every contour flattened with that
// many segments a curve, or at 0 the first contour only, as the glyph's own cell box.
void apiGlyphPolygons(const CYqGlyph& glyph, const YqGlyphPlace& place, int32_t segments, CYqList& out);
// The glyph placement of the paint text settings at a point.
YqGlyphPlace apiTextPlace(const ApiPaintTextValues& text, const CGePoint& at);
