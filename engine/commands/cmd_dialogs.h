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

class ZvDbArcText;
class ZvDbText;
class ZvDbTextWin;

// The text commands' dialogs edit the command's hidden prototype in place (string, sizes,
// alignment, style) and answer kIdOk when confirmed. The "Specify on-screen" boxes go both ways
// through the record: shown as the command remembers them, ticked as the user left them.
inline constexpr size_t kTextPickPosition = 0;
inline constexpr size_t kTextPickHeight = 1;
inline constexpr size_t kTextPickRotation = 2;
struct CmdTextDialogRecord {
    ZvDbText* text = nullptr;
    std::array<bool, 3> onScreen{true, true, true};
};
inline constexpr std::u16string_view kCmdTextDialog = u"dlgText";

struct CmdTextWinDialogRecord {
    ZvDbTextWin* text = nullptr;
    std::array<bool, 3> onScreen{true, true, true};
};
inline constexpr std::u16string_view kCmdTextWinDialog = u"dlgTextWin";

inline constexpr size_t kArcTextPickCentre = 0;
inline constexpr size_t kArcTextPickRadius = 1;
inline constexpr size_t kArcTextPickAngle = 2;
inline constexpr size_t kArcTextPickHeight = 3;
struct CmdArcTextDialogRecord {
    ZvDbArcText* text = nullptr;
    std::array<bool, 4> onScreen{true, true, true, true};
};
inline constexpr std::u16string_view kCmdArcTextDialog = u"dlgArcText";

// The multi-line text entry: titled, on a buffer of size units, so the text holds at most
// size - 1 of them; a confirmed text longer than that is cut at a character boundary.
struct CmdTextEntryRecord {
    std::u16string title;
    std::u16string text;
    size_t size = 0;
    // Enter starts a new line; without it Enter confirms.
    bool multiLine = true;
};
inline constexpr std::u16string_view kCmdTextEntryDialog = u"dlgTextEntry";
// The buffer of the multi-line text and leader commands.
inline constexpr size_t kCmdTextBufferUnits = 8192;

// The Input Coordinates dialog: the point shown and, when confirmed, typed, in cartesian or polar
// form, absolute or relative to the base point.
struct CmdInputCoordsRecord {
    CGePoint base;
    CGePoint point;
};
inline constexpr std::u16string_view kCmdInputCoordsDialog = u"dlgInputCoords";

// The Spiral Parameters dialog on the drawing's spiral defaults, opened at a screen position:
// kIdOk when confirmed (the record then holds what was entered).
struct CmdSpiralParams {
    double radius = 1.0;
    bool pickRadius = true;
    double turns = 3.0;
    bool clockwise = false;
    bool closed = true;
    int32_t x = 0;
    int32_t y = 0;
};
inline constexpr std::u16string_view kCmdSpiralDialog = u"dlgSpiral";
