// The dialogs the drawing commands open, as hooks that the engine's dialogs fill at start (they
// sit above the commands). Unfilled, a dialog answers as cancelled.
#pragma once

#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <functional>

class CBaseWnd;

// The regular polygon as the Draw Polygon dialog edits it: sides, centre, radius, rotation in
// radians, vertices on the circle (inscribed) or sides touching it, and which of centre, radius
// and rotation are picked on screen.
struct CmdPolygonParams {
    int32_t sides = 5;
    CGePoint centre;
    double radius = 1.0;
    double angle = 0.0;
    bool inscribed = true;
    std::array<bool, 3> onScreen{true, true, true};
};
inline constexpr size_t kPolygonPickCentre = 0;
inline constexpr size_t kPolygonPickRadius = 1;
inline constexpr size_t kPolygonPickAngle = 2;
inline constexpr int32_t kPolygonSidesMin = 3;
inline constexpr int32_t kPolygonSidesMax = 100;

struct CmdDialogHooks {
    // The Draw Polygon dialog over the window on the record: true when confirmed (the record then
    // holds what was entered).
    std::function<bool(CBaseWnd& window, CmdPolygonParams& params)> polygon;
};
CmdDialogHooks& cmdDialogHooks();
