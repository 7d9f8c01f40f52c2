// Contours written as tables of cuts and laid into a drawing on a CAM layer, as lines, arcs and
// circles or as one polyline with bulges; and the part of the sample drawing that a new program
// folder gets (data\Drawings\sample.zvd).
#pragma once

#include "include/zorvik.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// One cut of a contour, from where the one before ended: a line, or an arc around (cx, cy) in
// the given turn; an arc that ends where it starts is a full circle.
struct KsCamCut {
    enum Turn : int8_t { kLine = 0, kCcw = 1, kCw = -1 };
    double x = 0, y = 0;
    double cx = 0, cy = 0;
    Turn turn = kLine;
};

struct KsCamContour {
    std::u16string_view layer; // one of the CAM layers (kKsCamLayers)
    double x = 0, y = 0;       // start
    std::vector<KsCamCut> cuts;
    bool asPolyline = false;   // one polyline with bulges in place of single entities
};

// Lays the contour into the drawing's model space on its layer (the drawing must hold the layer).
// A full circle is a circle entity starting at its angle 0, so the contour must start there.
// Gives false when the engine refuses an entity.
bool CAM_AddContour(ZVHANDLE ADrawing, const KsCamContour& AContour);

// The sample part: a plate with rounded corners on "Outercontour-Clockwise", four bolt holes on
// "Innercontour-Clockwise" and a slot on "Innercontour-Counterclockwise", holes first.
std::span<const KsCamContour> CAM_SamplePart();
// Lays the sample part into a drawing that holds the CAM layers.
bool CAM_AddSamplePart(ZVHANDLE ADrawing);
