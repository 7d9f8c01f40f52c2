// The Clipping Rectangles manager's working copies: one row per live clip rectangle of a block,
// written back on OK or Add OnScreen (a row whose rectangle went gets a new one), and the Divide
// dialog's grid settings kept for the process.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZvDbBlock;
class ZvDbDrawing;

// A working copy of one clip rectangle: its number, name (at most 15 characters), centre, sides
// and angle in radians as the entity keeps it.
struct CRectRow {
    uint32_t number = 0;
    std::u16string name;
    CGePoint centre;
    double width = 0.0;
    double height = 0.0;
    double angle = 0.0;
};

// The rows of the block's live clip rectangles in list order.
std::vector<CRectRow> dlgClipRectRows(const ZvDbBlock& block);
// Writes the rows back: the live clip rectangle of each row's number, or a new one when none has
// it, takes the row's centre, sides (only above the smallest size) and angle, then its name.
void dlgClipRectsApply(ZvDbBlock& block, const std::vector<CRectRow>& rows);

// The Divide dialog's settings, kept between openings: columns and rows 1 to 100 each.
inline constexpr int32_t kDlgDivideCountMin = 1;
inline constexpr int32_t kDlgDivideCountMax = 100;
inline constexpr size_t kDlgDivideCountChars = 3;
struct DlgDivideSettings {
    int32_t columns = 2;
    int32_t rows = 2;
    bool deleteExisting = true;
};
DlgDivideSettings& dlgDivideSettings();
// A typed count (at most 3 characters) replaces the count when it is an integer from 1 to 100;
// anything else leaves it. True when taken.
bool dlgDivideReadCount(std::u16string_view text, int32_t& count);
// Divides the block's extents into the settings' grid, clearing its clip rectangles first when
// asked; how many were made.
int32_t dlgDivideClipRects(ZvDbBlock& block, const DlgDivideSettings& settings);

// The Divide dialog (template 2033): the counts as typed, the delete-existing switch and the
// block's extents the cell sizes are shown for, formatted with the drawing's precision.
inline constexpr int32_t kDlgDivideTemplate = 2033;
inline constexpr int32_t kDlgDivColumnsId = 102;
inline constexpr int32_t kDlgDivWidthId = 103;
inline constexpr int32_t kDlgDivRowsId = 105;
inline constexpr int32_t kDlgDivHeightId = 106;
inline constexpr int32_t kDlgDivClearId = 107;
extern const DlgLayout kDlgDivideLayout;
struct DlgDivideData {
    DlgDivideSettings settings;
    double width = 100.0;
    double height = 100.0;
    const ZvDbDrawing* drawing = nullptr;
};
inline constexpr std::u16string_view kDlgDivideName = u"dlgDivideClipRects";
// The "Width = " and "Height = " lines of a cell.
std::u16string dlgDivideWidthText(const DlgDivideData& data);
std::u16string dlgDivideHeightText(const DlgDivideData& data);
// The Divide dialog over the window's current block: on OK the settings are kept and the block
// divided; how many clip rectangles were made (0 when cancelled).
int32_t dlgDivide(CBaseWnd& window);
// Its own window: kDlgIdOk when confirmed, 0 when cancelled or when this system has no dialogs.
intptr_t dlgShowDivide(CBaseWnd& window, DlgDivideData& data);

// The Edit dialog (template 2034) of one row: name, centre, sides and angle in the drawing's
// units and angle unit. OK takes the values into the row only; the manager applies the rows.
inline constexpr int32_t kDlgEditCRectTemplate = 2034;
inline constexpr int32_t kDlgEcrNameId = 111;
inline constexpr int32_t kDlgEcrCentreXId = 112;
inline constexpr int32_t kDlgEcrCentreYId = 113;
inline constexpr int32_t kDlgEcrWidthId = 114;
inline constexpr int32_t kDlgEcrHeightId = 115;
inline constexpr int32_t kDlgEcrAngleId = 116;
extern const DlgLayout kDlgEditCRectLayout;
struct DlgEditCRectData {
    std::u16string name;
    double centreX = 0.0;
    double centreY = 0.0;
    double width = 0.0;
    double height = 0.0;
    double angle = 0.0;
    ZvDrwSettings settings;
};
inline constexpr std::u16string_view kDlgEditCRectName = u"dlgEditClipRect";
std::span<const DlgNumberField<DlgEditCRectData>> dlgEditCRectFields();
// True when confirmed: the row then holds the edited values (the name cut to 15 characters).
bool dlgEditClipRect(CBaseWnd& window, CRectRow& row);
intptr_t dlgShowEditCRect(CBaseWnd& window, DlgEditCRectData& data);

// The manager (template 2032): the rows of the window's current block in a grid of seven columns,
// Add, Delete and Divide acting on the block at once (the grid refilled from it, so row edits not
// yet applied go), Edit on the current row only, OK and Add OnScreen writing the rows back.
inline constexpr int32_t kDlgCRectsTemplate = 2032;
inline constexpr int32_t kDlgCrGridId = 110;
inline constexpr int32_t kDlgCrAddOnScreenId = 121;
inline constexpr int32_t kDlgCrAddId = 122;
inline constexpr int32_t kDlgCrDeleteId = 123;
inline constexpr int32_t kDlgCrDivideId = 124;
inline constexpr int32_t kDlgCrEditId = 125;
inline constexpr int32_t kDlgCrOkId = 126;
inline constexpr int32_t kDlgCrVisibleId = 127;
inline constexpr int32_t kDlgCrEditModeId = 128;
// What the manager ends with: OK, Add OnScreen, Cancel and the close box.
inline constexpr intptr_t kDlgCRectsOk = 126;
inline constexpr intptr_t kDlgCRectsAddOnScreen = kCmdClipRectsAddOnScreen;
inline constexpr intptr_t kDlgCRectsCancel = 2;
inline constexpr intptr_t kDlgCRectsClosed = 16;
// The grid's margin and its gap above the Divide button, in pixels.
inline constexpr int32_t kDlgCrGridMargin = 6;
inline constexpr int32_t kDlgCrGridGap = 18;
extern const DlgLayout kDlgCRectsLayout;

struct DlgCRectsColumn {
    std::u16string_view key;
    int32_t width;
};
inline constexpr size_t kDlgCRectsColumns = 7;
std::span<const DlgCRectsColumn> dlgClipRectsColumns();
// A cell: the number, the name, the centre and sides in the drawing's linear precision, the angle
// in its angle unit (plain numbers without a drawing); empty past the last column.
std::u16string dlgClipRectCellText(const CRectRow& row, size_t column, const ZvDbDrawing* drawing);
// "Clipping Rectangles  (3)".
std::u16string dlgClipRectsCaption(size_t rows);

struct DlgClipRectsData {
    std::vector<CRectRow> rows;
    std::optional<size_t> current;
    bool editMode = false;
    bool visible = false;
};
inline constexpr std::u16string_view kDlgClipRectsName = u"dlgClipRectsWindow";
// The manager's place and column widths, kept for the process.
DlgKeptLayout& dlgClipRectsKept();
// Rebuilds the rows from the window's current block; the row of the drawing's active clip
// rectangle is current, else the first.
void dlgClipRectsRefill(CBaseWnd& window, DlgClipRectsData& data);
// Add: a new clip rectangle in the current block at once, which becomes the current row.
bool dlgClipRectsAdd(CBaseWnd& window, DlgClipRectsData& data);
// Delete: the current row's clip rectangle after a yes/no question; true when it went.
bool dlgClipRectsDelete(CBaseWnd& window, DlgClipRectsData& data, YqWindowRef owner);
// Edit: the Edit dialog on the current row; true when the row changed.
bool dlgClipRectsEditRow(CBaseWnd& window, DlgClipRectsData& data);
// Divide: the Divide dialog, then the grid refilled; true when the block was divided.
bool dlgClipRectsDivide(CBaseWnd& window, DlgClipRectsData& data);
// The manager over the window: kDlgCRectsOk or kDlgCRectsAddOnScreen after writing the rows back,
// kDlgCRectsCancel or kDlgCRectsClosed without. Whatever it ends with, the window's always-visible
// switch and the record's edit mode take the two check boxes.
intptr_t dlgClipRects(CBaseWnd& window, CmdClipRectsRecord& record);
// Its own window: what it ended with, 0 where this system has no dialogs.
intptr_t dlgShowClipRects(CBaseWnd& window, DlgClipRectsData& data);
