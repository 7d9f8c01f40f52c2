// What the cursor overlay draws for snapping: the object-snap markers, the aperture box and the
// dotted lines of polar tracking, on a canvas at pixel points.
#pragma once

#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_coordspace.h"

#include <cstdint>

class CBaseWnd;

// The marker of a snap kind (one kOsnap* mode; any other draws nothing) around the pixel, half
// size `size`: a solid pen of width 2 in the colour with a centre dot on the filled-centre
// shapes, or with the black flag a black pen of width 1 and no dot.
void wndDrawSnapMarker(const WndPixel& at, WndCanvas& canvas, int32_t kind, int32_t size, YqColour colour, bool black);
// The corners of the aperture square of the half size around the pixel.
void wndDrawAperture(const WndPixel& at, WndCanvas& canvas, int32_t half);
// One pixel every 7 from the first point towards the second, and the second; pixels outside the
// window's client area are left out.
void wndDrawDottedPixels(const CBaseWnd& window, WndCanvas& canvas, const WndPixel& from, const WndPixel& to,
                         YqColour colour);
// The same between two drawing points.
void wndDrawDottedSegment(const CBaseWnd& window, WndCanvas& canvas, const CGePoint& from, const CGePoint& to,
                          YqColour colour);
// The tracking line: from the base through the tracked point, on by one diagonal of the visible
// rectangle.
void wndDrawTrackLine(const CBaseWnd& window, WndCanvas& canvas, const CGePoint& base, const CGePoint& tracked,
                      YqColour colour);
