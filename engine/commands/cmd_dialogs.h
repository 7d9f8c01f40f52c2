// The dialogs the drawing commands open, by name in the window's dialog registry (wnd_hooks.h)
// with their records; the engine's dialogs and special features, which sit above the commands,
// register them at start. Unregistered, a dialog answers as cancelled.
#pragma once

#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <string_view>

class ZvDbLayer;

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

// The Draw Polygon dialog over the window on its record: kIdOk when confirmed (the record then
// holds what was entered).
inline constexpr std::u16string_view kCmdPolygonDialog = u"dlgPolygon";
// COPY's rectangular and circular array dialogs on its record (ZvArrayParams): kIdOk confirmed,
// kIdCancel cancelled, 0 closed, or the code of the value to pick on screen.
inline constexpr std::u16string_view kCmdArrayDialog = u"dlgArray";
inline constexpr std::u16string_view kCmdPolarArrayDialog = u"dlgPolarArray";

// The path-ordering dialog of TSP2: kIdOk when confirmed, with the layer to order and the layer
// of the pattern rectangles (none when no pattern is used).
struct CmdPathOrderRecord {
    ZvDbLayer* layer = nullptr;
    ZvDbLayer* pattern = nullptr;
};
inline constexpr std::u16string_view kCmdPathOrderDialog = u"tspDlg";
