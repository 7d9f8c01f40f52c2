// The Text Styles and Point Styles managers without their windows: the cells of their rows, the
// edits typed into them, their order, New, Delete, Make current and what OK does; the Select Text
// Style and Point Type pickers' records. Both managers refuse every change to a read-only drawing.
#pragma once

#include "engine/dialogs/dlg_records.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/window/wnd_basewnd.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZvDbDrawing;
class ZvDbPntStyle;
class ZvDbSymbolTable;
class ZvDbTableRecord;
class ZvDbTextStyle;
struct WndOneShotDialogRecord;

// A record that can be neither made current nor deleted.
inline constexpr uint32_t kDlgRecFlagFixed = 0x800;

inline constexpr int32_t kDlgTextStylesTemplate = 1927;
inline constexpr int32_t kDlgSelTextStyleTemplate = 1956;
inline constexpr int32_t kDlgPointStylesTemplate = 1931;
inline constexpr int32_t kDlgPointTypeTemplate = 1932;
// The managers' controls (the grid is made at run time).
inline constexpr int32_t kDlgStyNewId = 101;
inline constexpr int32_t kDlgStyDeleteId = 102;
inline constexpr int32_t kDlgStyCurrentId = 103;
inline constexpr int32_t kDlgStyCurrentLineId = 104;
inline constexpr int32_t kDlgStyGridId = 105;
inline constexpr int32_t kDlgStyPreviewGroupId = 106;
inline constexpr int32_t kDlgStyPreviewId = 107;
inline constexpr int32_t kDlgStyPreviewTextId = 108;
inline constexpr int32_t kDlgStyUpdateId = 109;
inline constexpr int32_t kDlgStyPointTypeId = 110;

inline constexpr std::u16string_view kDlgTsPreviewDefault = u"ABCDefgh1234567890";
inline constexpr std::u16string_view kDlgPsLabelDefault = u"pt07";
inline constexpr size_t kDlgPreviewTextMax = 63;
// The manager's font cell when the style's font file does not name the font it got.
inline constexpr uint32_t kDlgTsMismatchColour = 0x0000C0; // RGB(192, 0, 0) as a COLORREF

// Text style columns.
inline constexpr int32_t kDlgTsColStatus = 0;
inline constexpr int32_t kDlgTsColName = 1;
inline constexpr int32_t kDlgTsColFont = 2;
inline constexpr int32_t kDlgTsColSolid = 3;
inline constexpr int32_t kDlgTsColHeight = 4;
inline constexpr int32_t kDlgTsColWidth = 5;
inline constexpr int32_t kDlgTsColOblique = 6;
inline constexpr int32_t kDlgTsColRefs = 7;
inline constexpr int32_t kDlgTsColDescr = 8;
inline constexpr size_t kDlgTsColumns = 9;
// Point style columns.
inline constexpr int32_t kDlgPsColStatus = 0;
inline constexpr int32_t kDlgPsColName = 1;
inline constexpr int32_t kDlgPsColBlock = 2;
inline constexpr int32_t kDlgPsColScale = 3;
inline constexpr int32_t kDlgPsColTStyle = 4;
inline constexpr int32_t kDlgPsColHeight = 5;
inline constexpr int32_t kDlgPsColSnap = 6;
inline constexpr int32_t kDlgPsColFixed = 7;
inline constexpr int32_t kDlgPsColRefs = 8;
inline constexpr int32_t kDlgPsColDescr = 9;
inline constexpr size_t kDlgPsColumns = 10;

// A column of a manager's grid: title key, default width, kind (grid.h) and whether its cell
// is edited in place on a second click.
struct DlgStyleColumn {
    std::u16string_view titleKey;
    int32_t width;
    uint32_t kind;
    bool edited;
};
std::span<const DlgStyleColumn> dlgTsColumns();
std::span<const DlgStyleColumn> dlgPsColumns();

// The status a row's icon shows, in the order they are tested.
enum class DlgRecordStatus { Current, Deleted, InUse, Unused };
DlgRecordStatus dlgRecordStatus(const ZvDbTableRecord& record, const ZvDbTableRecord* current);

// What became of a text typed into a cell.
enum class DlgCellEdit {
    Taken,
    Kept,       // out of the field's range, a refused name, or a column that is not edited: silently
    NotANumber, // the field keeps its value; the window names the field
    ReadOnly,
};

// The cells (columns painted by the window have no text).
std::u16string dlgTsCellText(const ZvDbTextStyle& style, int32_t column);
std::u16string dlgPsCellText(const ZvDbPntStyle& style, int32_t column);
// A typed cell into the style: names through the table's rename, height >= 0, width factor 0 (as
// 1) or 0.05 to 20, oblique in degrees within 80 either way; scale and label height >= 0.
DlgCellEdit dlgTsEditCell(ZvDbTextStyle& style, int32_t column, std::u16string_view typed);
DlgCellEdit dlgPsEditCell(ZvDbPntStyle& style, int32_t column, std::u16string_view typed);
// Ascending order of two rows by a column (point style rows always sort ascending).
int32_t dlgTsCompare(const ZvDbTextStyle& a, const ZvDbTextStyle& b, int32_t column);
int32_t dlgPsCompare(const ZvDbPntStyle& a, const ZvDbPntStyle& b, int32_t column);
// Whether the style's font file names the font it got (a mismatch shows in red with the font's
// own name).
bool dlgTsFontMatches(const ZvDbTextStyle& style);
std::u16string dlgTsFontCellText(const ZvDbTextStyle& style);

// New: a "Style%d" with the first free number; none when the drawing is read-only or no name is
// free. A new point style has no block, the reserved text style, scale 1, label height 2.5, the X
// mark and the size of 3 % of the window height.
ZvDbTextStyle* dlgTsNew(ZvDbDrawing& drawing);
ZvDbPntStyle* dlgPsNew(ZvDbDrawing& drawing);
inline constexpr double kDlgPsNewSize = -3.0;

// Delete on the selected records, in order: a marked one is unmarked; the reserved, the current,
// a fixed one or one in use is counted as not deleted; any other is marked. Nothing on a
// read-only drawing.
DlgDeleteCount dlgMarkSelected(ZvDbSymbolTable& table, std::span<ZvDbTableRecord* const> selected);
// The warning for what was not deleted (empty when all were): the one-style text below two
// selected, else the count format of the language table (taken only as "%d of %d"), then the list.
inline constexpr DlgNotDeletedTexts kDlgTsDeleteKeys{u"DG_TS_NODEL", u"DG_TS_NODEL2", u"DG_TS_NODEL3"};
inline constexpr DlgNotDeletedTexts kDlgPsDeleteKeys{u"DG_PS_NODEL", u"DG_PS_NODEL2", u"DG_PS_NODEL3"};
std::u16string dlgNotDeletedMessage(const DlgNotDeletedTexts& keys, const DlgDeleteCount& count);

// Make current: refused (false) for a marked or fixed record; nothing on a read-only drawing.
enum class DlgMakeCurrent { Made, Refused, ReadOnly };
DlgMakeCurrent dlgMakeCurrent(ZvDbSymbolTable& table, ZvDbTableRecord& record);
// The line above the grid: the key's text, " : ", the current record's name and its description.
std::u16string dlgCurrentLine(std::u16string_view key, const ZvDbTableRecord* current, bool displayName);

// OK of the managers: the marked styles are removed; the text styles' managers then measures the
// styles and updates every text, multi-line text, arc text and leader of every block.
void dlgTsApplyOk(ZvDbDrawing& drawing);
void dlgPsApplyOk(ZvDbDrawing& drawing);

// The managers' kept layouts (also in the settings file) and preview texts, for the process.
std::u16string& dlgTsPreviewText();
std::u16string& dlgPsLabelText();

// The managers, opened by the window's commands on its drawing: kDlgIdGridOk when ended with OK
// (after OK's removal), else what they ended with. Asked through the answer seam first.
intptr_t dlgTextStyles(CBaseWnd& window, WndOneShotDialogRecord& record);
intptr_t dlgPointStyles(CBaseWnd& window, WndOneShotDialogRecord& record);
intptr_t dlgShowTextStyles(CBaseWnd& window, WndOneShotDialogRecord& record);
intptr_t dlgShowPointStyles(CBaseWnd& window, WndOneShotDialogRecord& record);

// The Select Text Style picker: the drawing and the chosen style by serial number (0: none).
inline constexpr std::u16string_view kDlgSelectTextStyleName = u"dlgSelectTextStyle";
struct DlgSelectTextStyleRecord {
    ZvDbDrawing* drawing = nullptr;
    int32_t serial = 0;
};
// The styles it lists after the blank entry: larger priority first, then by name without regard
// to case; the drawing's own, none marked deleted.
std::vector<ZvDbTextStyle*> dlgListedTextStyles(ZvDbDrawing& drawing);
// kDlgIdOk when chosen; a serial that names no style of the drawing afterwards counts as none.
intptr_t dlgSelectTextStyle(CBaseWnd& window, DlgSelectTextStyleRecord& record);
intptr_t dlgShowSelectTextStyle(CBaseWnd& window, DlgSelectTextStyleRecord& record);

// The Point Type picker: the point mode's symbol (bits 0-4: pixel, none, plus, X, tick), the
// circle, square and rhomb around it and their filling; the size in drawing units (above 0) or in
// percent of the window height (below 0).
inline constexpr std::u16string_view kDlgPointTypeName = u"dlgSelectPointType";
inline constexpr int32_t kDlgPointSymbolMask = 0x1F;
inline constexpr int32_t kDlgPointCircle = 0x20;
inline constexpr int32_t kDlgPointSquare = 0x40;
inline constexpr int32_t kDlgPointRhomb = 0x80;
inline constexpr int32_t kDlgPointFilled = 0x100;
inline constexpr int32_t kDlgPointSymbols = 5;
inline constexpr size_t kDlgPointSizeChars = 11;
struct DlgPointTypeForm {
    int32_t symbol = 0;
    bool circle = false;
    bool square = false;
    bool rhomb = false;
    bool filled = false;
    std::u16string size;
    bool percent = false;
};
DlgPointTypeForm dlgPointTypeFormOf(int32_t mode, double size);
// The mode the form gives, the other bits of the old mode kept.
int32_t dlgPointModeOf(int32_t oldMode, const DlgPointTypeForm& form);
// The size typed: its absolute value, negative for percent; none when it is no number.
std::optional<double> dlgPointSizeOf(const DlgPointTypeForm& form);
// A point style's size as stored: 0 is the painter's own size, -1.
double dlgPointSizeStored(double size);
struct DlgPointTypeRecord {
    double size = 0.0;
    int32_t mode = 0;
};
intptr_t dlgSelectPointType(CBaseWnd& window, DlgPointTypeRecord& record);
intptr_t dlgShowSelectPointType(CBaseWnd& window, DlgPointTypeRecord& record);

// Registers the managers and pickers in the window's dialog registry.
void dlgInstallStyleDialogs();
