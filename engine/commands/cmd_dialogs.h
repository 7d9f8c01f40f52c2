// The dialogs the drawing commands open, by name in the window's dialog registry (wnd_hooks.h)
// with their records; the engine's dialogs and special features, which sit above the commands,
// register them at start. Unregistered, a dialog answers as cancelled.
#pragma once

#include "engine/database/db_block_edit.h"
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

class ZvDbBlockRef;
class ZvDbDrawing;
class ZvDbImage;

// The Block Definition dialog on the create-block command's record (name, base point, what
// becomes of the selection, description): kIdOk when confirmed, kCmdCreateBlockPick for its
// "Pick point" button (the record keeps what was typed), 0 when cancelled.
using ZvBlockParams = ZvBlockFromSel;
inline constexpr std::u16string_view kCmdCreateBlockDialog = u"dlgCreateBlock";
inline constexpr intptr_t kCmdCreateBlockPick = 2;

// The Blocks manager over the drawing; it may change the block table's current block.
// kCmdBlocksInsert for its insert choice, kIdOk for Edit, anything else when closed.
struct CmdBlocksRecord {
    ZvDbDrawing* drawing = nullptr;
};
inline constexpr std::u16string_view kCmdBlocksDialog = u"dlgBlocks";
inline constexpr intptr_t kCmdBlocksInsert = 216;

// The Insert Block dialog on the hidden reference being placed (block, point, scales, angle); the
// on-screen and explode choices are the insert command's process-wide ones (cmdInsertChoices).
// kIdOk when confirmed.
struct CmdInsertBlockRecord {
    ZvDbBlockRef* reference = nullptr;
};
inline constexpr std::u16string_view kCmdInsertBlockDialog = u"dlgInsertBlock";

// The Image Manager over the drawing; it may change the image table's current record.
// kCmdImagesInsert for its Insert button.
struct CmdImagesRecord {
    ZvDbDrawing* drawing = nullptr;
};
inline constexpr std::u16string_view kCmdImagesDialog = u"dlgImages";
inline constexpr intptr_t kCmdImagesInsert = 17;

// The Insert Image dialog on the image command's record: the lower-left corner and the
// resolution, each given or picked on screen, and the rotation. kIdOk when confirmed.
struct ZvImageParams {
    ZvDbImage* image = nullptr;
    bool positionGiven = false;
    CGePoint position;
    bool sizeGiven = false;
    double dpi = 300.0;
    double angle = 0.0;
    // Set while the frame dragged last was fitted by its width.
    bool fitWidth = false;
};
inline constexpr std::u16string_view kCmdInsertImageDialog = u"dlgInsertImage";

// The Img Pos dialog on the two target points. kIdOk when confirmed.
struct CmdImagePosRecord {
    CGePoint first;
    CGePoint second;
};
inline constexpr std::u16string_view kCmdImagePosDialog = u"dlgImagePos";

// The Hatch dialog on the hatch command's record: a pattern of a file (file and name) or a
// pattern by name or definition text ("SOLID" fills), its angle and scale, and the extents of the
// selection's boundaries it may preview. kIdOk when confirmed.
struct ZvHatchParams {
    int32_t patternChoice = 0;
    std::u16string patternFile;
    std::u16string name;
    double angle = 0.0;
    double scale = 1.0;
    CGeRect extents;
};
inline constexpr std::u16string_view kCmdHatchDialog = u"dlgHatch";
// The longest pattern name the record keeps.
inline constexpr size_t kHatchPatternNameMax = 63;

// The Clipping Rectangles manager: kCmdClipRectsAddOnScreen for "Add OnScreen"; its two check
// boxes (the edit mode and the window's always-visible switch) are taken whatever it answers.
struct CmdClipRectsRecord {
    bool editMode = false;
    bool visible = false;
};
inline constexpr std::u16string_view kCmdClipRectsDialog = u"dlgClipRects";
inline constexpr intptr_t kCmdClipRectsAddOnScreen = 121;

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
