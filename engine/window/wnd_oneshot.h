// The drawing window's one-shot commands: the actions that join the table of one-shot actions by
// identifier (wnd_oneshot.cpp, wnd_oneshot_drawing.cpp), the dialogs they open by name with the
// records those dialogs edit, and the messages whose language texts are formats.
#pragma once


#include "engine/database/db_settings.h"

#include <cstdint>
#include <string>
#include <string_view>

class ZvDbBlock;
class ZvDbDrawing;
class ZvDbViewport;
class ZvMarker;

// Registers the action of every one-shot identifier that the window carries out itself. The
// actions of the features above the window (needles, terrain, Gerber's data, the navigator), of
// STL (wnd_stl.h) and of the clipboard join the table from their own installers; until then
// those identifiers only tell the host (CAD_EVENT_CMD1).
void wndInstallOneShotCommands();

// The deletion of duplicate and excess vertices reports how many were removed in how many
// polylines; the deletion of outer contours how many went. A language text is a format only when
// its conversions are those of the built-in text; any other shows the built-in text.
inline constexpr std::u16string_view kWndDelVersKey = u"DELVERS_MSG";
inline constexpr std::u16string_view kWndDelOuterKey = u"VARGO_DELOUTER";
std::u16string wndDelVersMessage(std::u16string_view languageText, int32_t removed, int32_t polylines);
std::u16string wndDelOuterMessage(std::u16string_view languageText, int32_t count);

// SAVESTR writes the language table to this file of the language folder, named in the file as
// this language, and reports the path in one of two messages.
inline constexpr std::u16string_view kWndOriginalStringsFile = u"ZV_original.lng";
inline constexpr std::u16string_view kWndOriginalStringsLanguage = u"English";
inline constexpr std::u16string_view kWndOriginalStringsSaved = u"SAVESTR_SAVED";
inline constexpr std::u16string_view kWndOriginalStringsFailed = u"SAVESTR_FAILED";

// The polyline points file picker.
inline constexpr std::u16string_view kWndPointsFileFilter = u"Points  (*.txt)|*.txt|";
inline constexpr std::u16string_view kWndPointsFileExt = u"txt";
// The window shows the loaded points' rectangle enlarged by this factor.
inline constexpr double kWndPointsZoomFactor = 1.03;
// Duplicate vertices lie within this part of the diagonal of their polyline's extents.
inline constexpr double kWndDupVertexPart = 1e-6;

// The dialogs the one-shot commands open, each registered by its name (wnd_hooks.h). Those that
// edit a record of the drawing aids take it as their record; the selection options, the keyboard
// move and the image resolution have their own below; every other takes WndOneShotDialogRecord.
// A dialog nobody registered counts as cancelled.
inline constexpr std::u16string_view kWndGridDialog = u"dlgGrid";                    // ZvGrid
inline constexpr std::u16string_view kWndOsnapDialog = u"dlgOsnap";                  // ZvOsnap
inline constexpr std::u16string_view kWndPtrackDialog = u"dlgPolarTracking";         // ZvPtrack
inline constexpr std::u16string_view kWndSelOptionsDialog = u"dlgSelectionOptions";  // WndSelOptionsRecord
inline constexpr std::u16string_view kWndKbMoveDialog = u"dlgKbMove";                // WndKbMove
inline constexpr std::u16string_view kWndImageResDialog = u"dlgImageResolution";     // ZvDbImageRef
inline constexpr std::u16string_view kWndPluginsDialog = u"dlgPlugins";
inline constexpr std::u16string_view kWndMeshDialog = u"dlgMesh";
inline constexpr std::u16string_view kWndLayersDialog = u"dlgLayers";
inline constexpr std::u16string_view kWndColorDialog = u"dlgSelectColor";
inline constexpr std::u16string_view kWndLinetypesDialog = u"dlgLinetypes";
inline constexpr std::u16string_view kWndTextStylesDialog = u"dlgTextStyles";
inline constexpr std::u16string_view kWndBlocksDialog = u"dlgBlocks";
inline constexpr std::u16string_view kWndPointStylesDialog = u"dlgPointStyles";
inline constexpr std::u16string_view kWndDimStylesDialog = u"dlgDimStyles";
inline constexpr std::u16string_view kWndFillingsDialog = u"dlgHatchStyles";
inline constexpr std::u16string_view kWndLayoutsDialog = u"dlgLayouts";
inline constexpr std::u16string_view kWndXrefsDialog = u"dlgXrefs";
inline constexpr std::u16string_view kWndDrawingInfoDialog = u"dlgDrawingInfo";
inline constexpr std::u16string_view kWndOptionsDialog = u"dlgOptions";
inline constexpr std::u16string_view kWndMarkerDialog = u"dlgMarker";
inline constexpr std::u16string_view kWndClipBitmapDialog = u"dlgClipRectBitmap";
inline constexpr std::u16string_view kWndClipBitmapsDialog = u"dlgAllClipRectBitmaps";
inline constexpr std::u16string_view kWndGerberAperturesDialog = u"gbrDlgApertures";
inline constexpr std::u16string_view kWndGerberBitmapDialog = u"gbrDlgBitmap";

// The colour dialog sets the current colour or the current fill colour of the drawing.
inline constexpr int32_t kWndColorDialogColor = 3081;
inline constexpr int32_t kWndColorDialogFill = 3086;

// What a one-shot dialog works on: the drawing and block shown (none without a block); the
// layers dialog with a viewport edits that viewport's layers; the colour dialog the property
// named; the marker dialog the window's current marker.
struct WndOneShotDialogRecord {
    ZvDbDrawing* drawing = nullptr;
    ZvDbBlock* block = nullptr;
    ZvDbViewport* viewport = nullptr;
    int32_t propId = 0;
    ZvMarker* marker = nullptr;
};

// The selection options as the dialog edits them: the engine-wide pick settings, the window's
// selection switch and the drawing's selection and grip settings (settings holds the drawing's
// whole record; only those are taken back). The window stores them when it is confirmed.
struct WndSelOptionsRecord {
    int32_t pickBoxSize = 0;
    int32_t gripSize = 0;
    bool pickByRect = true;
    bool pickDrag = true;
    bool pickAdd = false;
    bool selectEnabled = true;
    ZvDrwSettings settings;
};
// Copies the selection and grip settings (pen mode, colours, by layer, inner areas, grips) from
// one drawing record into another.
void wndTakeSelectionSettings(ZvDrwSettings& into, const ZvDrwSettings& from);
