// The drawing aids' settings dialogs: Coordinate Grid, Object Snap, Polar Tracking, Selection
// Options and Magnifier Parameters. Each edits a copy of its record; what OK takes and how it is
// applied to the window's live record is decided here, the windows only show and read.
#pragma once

#include "engine/database/db_aids.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_oneshot.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A control's text by identifier, as the window reads it.
using DlgTextOf = std::function<std::u16string(int32_t id)>;

// Coordinate Grid. Events stay off while it is open; on OK the copy is applied field by field in
// the grid's own order, each field that changed (and for steps and bold steps, is valid) reported
// once (CAD_EVENT_GRID with its property).
inline constexpr size_t kDlgGridRealChars = 13;
inline constexpr size_t kDlgGridBoldChars = 5;
bool dlgGrid(CBaseWnd& window, ZvGrid& grid);
intptr_t dlgShowGrid(CBaseWnd& window, ZvGrid& grid);
// Reads the six number boxes into the copy: base point any number, steps only above 0, bold steps
// only 5 to 100; an out-of-range value keeps the field. A text that is no number keeps the field
// and its label key is returned (the first such), none when every box read.
std::optional<std::u16string_view> dlgGridRead(ZvGrid& copy, const DlgTextOf& textOf);

// Object Snap. Events stay off while it is open; the marker colour and the marker and aperture
// sizes are engine-wide and change at once (Cancel keeps them); on OK the copy's modes, one-shot
// mode and running switch go to the live record, reported once.
bool dlgOsnap(CBaseWnd& window, ZvOsnap& osnap);
intptr_t dlgShowOsnap(CBaseWnd& window, ZvOsnap& osnap);
struct DlgOsnapModeBox {
    int32_t checkId;
    int32_t iconId;
    std::u16string_view key;
    int32_t mode;
};
// The ten mode boxes in the dialog's order.
std::span<const DlgOsnapModeBox> dlgOsnapModeBoxes();
// Select All (all) or Clear: every mode or none, the one-shot mode dropped.
void dlgOsnapSetAll(ZvOsnap& copy, bool all);
// The track bars' range, and the engine-wide sizes they set (clamped into it).
inline constexpr int32_t kDlgOsnapSizeMin = 1;
inline constexpr int32_t kDlgOsnapSizeMax = 15;
void dlgOsnapStoreSizes(int32_t markSize, int32_t aperSize);

// Polar Tracking. On OK the whole copy replaces the live record and its angle list is rebuilt.
inline constexpr size_t kDlgPtrackChars = 15;
inline constexpr size_t kDlgPtrackNewChars = 30;
bool dlgPolarTracking(CBaseWnd& window, ZvPtrack& ptrack);
intptr_t dlgShowPolarTracking(CBaseWnd& window, ZvPtrack& ptrack);
// The settings the step angle is shown and read with: the drawing's unit and precision, from 0
// counter-clockwise (a step is no direction).
ZvDrwSettings dlgStepAngleSettings(const ZvDrwSettings& drawing);
// Reads the step angle and the distance step. The step's text is read in the unit it is shown in;
// the text as it was shown keeps the step exactly; a step not strictly between 5 degrees less and
// 90 degrees more than 0.001 radian is dropped. A distance step of 0 or more is taken (0 also
// switches it off). A text that is no number keeps its value and its label key is returned.
std::optional<std::u16string_view> dlgPtrackRead(ZvPtrack& copy, std::u16string_view stepText,
                                                 std::u16string_view shownStepText, std::u16string_view distText,
                                                 const ZvDrwSettings& drawing);
// New angle: the text read as decimal degrees, turned into the drawing's direction from its base
// angle, added to the copy. The message to show (empty when added): not a number, out of 0 to
// 360 degrees, already in the list, the list full.
std::u16string dlgPtrackAddAngle(ZvPtrack& copy, std::u16string_view text, const ZvDrwSettings& drawing);
// The extra angle as the list shows it.
std::u16string dlgPtrackAngleText(const ZvPtrack& copy, int32_t index, const ZvDrwSettings& drawing);

// Selection Options on the window's record of them (wnd_oneshot.h); the window takes it back.
inline constexpr int32_t kDlgSelSizeMin = 2;
inline constexpr int32_t kDlgSelSizeMax = 15;
inline constexpr int32_t kDlgGripsLimitMin = 1;
inline constexpr int32_t kDlgGripsLimitMax = 50;
intptr_t dlgSelectionOptions(CBaseWnd& window, WndSelOptionsRecord& record);
intptr_t dlgShowSelectionOptions(CBaseWnd& window, WndSelOptionsRecord& record);
// Reads the grip limit: 1 to 50 taken, another number dropped; a text that is no number keeps the
// limit and its label key is returned.
std::optional<std::u16string_view> dlgSelOptionsRead(WndSelOptionsRecord& copy, std::u16string_view limitText);
// Which controls are enabled for the record: with selection off none of the mode boxes nor
// grips; press and drag follows implied windowing, filled polygons follows inner areas, and the
// selection colours follow pen mode 0.
bool dlgSelOptionsEnabled(const WndSelOptionsRecord& record, int32_t controlId);

// Magnifier Parameters: reads width and height ("%d", 5 characters); a text that is no number
// keeps its value and its label key is returned. The window's magnifier judges the sizes.
inline constexpr size_t kDlgMagChars = 5;
std::optional<std::u16string_view> dlgMagnifierRead(DlgMagnifierData& copy, std::u16string_view widthText,
                                                    std::u16string_view heightText);

// Registers the grid, object-snap, polar-tracking and selection-options dialogs by name in the
// window's dialog registry.
void dlgInstallAidDialogs();
