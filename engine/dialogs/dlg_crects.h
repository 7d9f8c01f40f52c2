// The Clipping Rectangles manager's working copies: one row per live clip rectangle of a block,
// written back on OK or Add OnScreen (a row whose rectangle went gets a new one), and the Divide
// dialog's grid settings kept for the process.
#pragma once

#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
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
