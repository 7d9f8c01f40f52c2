// The dialogs the drawing commands open, by name in the window's dialog registry (wnd_hooks.h)
// with their records; the engine's dialogs and special features, which sit above the commands,
// register them at start. Unregistered, a dialog answers as cancelled.
#pragma once

#include "engine/geometry/ge_values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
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

// The coordinate input dialog over the window: shows the record's point (in the drawing's
// formats) and, when confirmed (kIdOk), holds the point typed.
struct CmdInputCoordsRecord {
    CGePoint point;
};
inline constexpr std::u16string_view kCmdInputCoordsDialog = u"dlgInputCoords";

// The text entry dialog over the window: titled with the key's text, showing the text, one line
// or several; when confirmed (kIdOk) the text holds what was typed. The caller keeps at most
// maxLength units of it, cut at a character boundary.
struct CmdTextEntryRecord {
    std::u16string titleKey;
    std::u16string text;
    size_t maxLength = 0;
    bool multiLine = true;
};
inline constexpr std::u16string_view kCmdTextEntryDialog = u"dlgTextEntry";
// The text buffer of the multi-line text and leader commands, in UTF-16 units with its end mark.
inline constexpr size_t kCmdTextBufferUnits = 8192;
