// The rules of the Text Styles and Point Styles managers and of their pickers, and their entries.
#include "engine/dialogs/dlg_styles.h"

#include "engine/base/grid.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_record_edit.h"
#include "engine/database/db_table.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_fontlist.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/fonts/yqfont.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_measure.h"
#include "engine/window/wnd_oneshot.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Holds the rules of the two style managers and their pickers, while the windows themselves are
// reached through the dlgShow functions. Cell functions turn a style and a column into a text, an
// edit or a sort order. StyRunManager counts usage before a manager opens, because status, sorting
// and deletion all read usageCount. Deleting in a manager only marks records; the marked ones are
// purged when OK is applied. dlgInstallStyleDialogs registers the entries by name, so callers can
// reach them through the window's dialog registry.
constexpr double kStyDegreesPerRadian = 57.29577951308232;
// Must stay the inverse of the constant above: the oblique angle is stored in radians but typed
// and shown in degrees, and a mismatch would change it with each edit.
constexpr double kStyRadiansPerDegree = 0.017453292519943295;
// Compared with the absolute value, so both -80 and 80 are accepted.
constexpr double kStyObliqueMaxDegrees = 80.0;
constexpr size_t kStyTypedMax = 64;
constexpr int kStyCellDecimals = 3;
constexpr int kStyObliqueDecimals = 2;
constexpr int kStyPointSizeDecimals = 4;

// The declared size rejects a surplus row at compile time, but a missing row would silently become
// an empty column at the end.
constexpr std::array<DlgStyleColumn, kDlgTsColumns> kStyTsColumns{{
    {u"DG_TS_H_STATUS", 50, kGridKindPainted, false},
    {u"DG_TS_H_NAME", 150, kGridKindLeft, true},
    {u"DG_TS_H_FONT", 150, kGridKindPainted | kGridKindKeepMarks, false},
    {u"DG_TS_H_SOLID", 50, kGridKindPainted, false},
    {u"DG_TS_H_HEIGHT", 50, kGridKindRight | kGridKindKeepMarks, true},
    {u"DG_TS_H_WIDTH", 50, kGridKindRight | kGridKindKeepMarks, true},
    {u"DG_TS_H_OBLIQ", 50, kGridKindRight | kGridKindKeepMarks, true},
    {u"DG_TS_H_REFS", 50, kGridKindRight, false},
    {u"DG_TS_H_DESCR", 250, kGridKindLeft, true},
}};

constexpr std::array<DlgStyleColumn, kDlgPsColumns> kStyPsColumns{{
    {u"DG_PS_H_STATUS", 45, kGridKindPainted, false},
    {u"DG_PS_H_NAME", 120, kGridKindLeft, true},
    {u"DG_PS_H_BLOCK", 120, kGridKindLeft | kGridKindKeepMarks, false},
    {u"DG_PS_H_SCALE", 50, kGridKindLeft | kGridKindKeepMarks, true},
    {u"DG_PS_H_TSTYLE", 120, kGridKindLeft | kGridKindKeepMarks, false},
    {u"DG_PS_H_HEIGHT", 50, kGridKindLeft | kGridKindKeepMarks, true},
    {u"DG_PS_H_SNAP", 50, kGridKindPainted | kGridKindKeepMarks, false},
    {u"DG_PS_H_FIXED", 50, kGridKindPainted | kGridKindKeepMarks, false},
    {u"DG_PS_H_REFS", 50, kGridKindLeft, false},
    {u"DG_PS_H_DESCR", 250, kGridKindLeft, true},
}};

bool StyReadOnly(const ZvDbTableRecord& record)
{
    return record.Drawing().readOnly;
}

// Code-unit order of two texts.
int32_t StyCompareUnits(std::u16string_view a, std::u16string_view b)
{
    // Compares code units without regard to language or case, so "Z" comes before "a". The result
    // is cut down to its sign because compare may return any magnitude.
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int32_t StyCompareNumbers(double a, double b)
{
    // Neither test holds for a NaN, so it counts as equal to every number.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The current record after every other; the others by usage, fewer first.
int32_t StyCompareStatus(const ZvDbTableRecord& a, const ZvDbTableRecord& b, const ZvDbTableRecord* current)
{
    // Records are matched by address, not by name. With no current record both flags are false and
    // usage alone decides.
    const bool aCurrent = &a == current;
    const bool bCurrent = &b == current;
    // A current record with no uses still sorts after another record with 9.
    if (aCurrent != bCurrent)
        return aCurrent ? 1 : -1;
    return StyCompareNumbers(a.usageCount, b.usageCount);
}

// A record that names another (a block, a text style): those without first, then by name.
int32_t StyCompareNamed(const ZvDbTableRecord* a, const ZvDbTableRecord* b)
{
    // Two missing records are equal; otherwise the missing one comes first. This also keeps Name()
    // from being called on null.
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    return StyCompareUnits(a->Name(), b->Name());
}

// The typed number; none when the text does not begin with one.
std::optional<double> StyTypedNumber(std::u16string_view typed)
{
    double value = 0.0;
    if (!dlgReadNumber(typed, kStyTypedMax, value))
        return std::nullopt;
    return value;
}

// The limit is tested on the number as typed and the scale applied afterwards: an oblique of "30"
// is checked against 80 degrees and stored as about 0.5236 radians. The field changes only when
// the result is Taken.
DlgCellEdit StySetNumber(std::u16string_view typed, bool (*fits)(double), double scale, double& field)
{
    const std::optional<double> value = StyTypedNumber(typed);
    if (!value)
        return DlgCellEdit::NotANumber;
    if (!fits(*value))
        return DlgCellEdit::Kept;
    field = *value * scale;
    return DlgCellEdit::Taken;
}

DlgCellEdit StyRename(ZvDbTableRecord& record, std::u16string_view typed)
{
    ZvDbSymbolTable* table = nullptr;
    ZvDbDrawing& drawing = record.Drawing();
    // Each kind other than a text style is looked up among the point styles, so only these two
    // kinds of record may be passed in.
    if (record.kind == kDbKindTextStyle)
        table = &drawing.TextStyles();
    else
        table = &drawing.PntStyles();
    if (typed.empty())
        return DlgCellEdit::Kept;
    // A refused rename gives the same answer as an empty name: the old name stays and the caller
    // is not told why.
    return table->RenameRecord(typed, record) ? DlgCellEdit::Taken : DlgCellEdit::Kept;
}

std::u16string StyYesNo(bool yes)
{
    return std::u16string(dlgKeyText(yes ? u"PROP_YES" : u"PROP_NO"));
}

} // namespace

std::span<const DlgStyleColumn> dlgTsColumns()
{
    return kStyTsColumns;
}

std::span<const DlgStyleColumn> dlgPsColumns()
{
    return kStyPsColumns;
}

// The order of the tests decides: the current record reports Current even when it is marked
// deleted or in use, and a deletion mark hides the usage. A null current means that no record is
// Current.
DlgRecordStatus dlgRecordStatus(const ZvDbTableRecord& record, const ZvDbTableRecord* current)
{
    if (&record == current)
        return DlgRecordStatus::Current;
    if (record.IsDeleted())
        return DlgRecordStatus::Deleted;
    return record.usageCount > 0 ? DlgRecordStatus::InUse : DlgRecordStatus::Unused;
}

// The status column has no case here and yields an empty text; dlgRecordStatus supplies its state.
std::u16string dlgTsCellText(const ZvDbTextStyle& style, int32_t column)
{
    switch (column) {
    case kDlgTsColName:
        return style.GetDisplayName();
    case kDlgTsColFont:
        return dlgTsFontCellText(style);
    case kDlgTsColSolid:
        return StyYesNo(style.Solid());
    case kDlgTsColHeight:
        return yqFormatRealTrim(style.height, kStyCellDecimals);
    case kDlgTsColWidth:
        return yqFormatRealTrim(style.widthScale, kStyCellDecimals);
    case kDlgTsColOblique:
        // Converts for display only: a stored 0.5236 shows as about 30 degrees.
        return yqFormatRealTrim(style.oblique * kStyDegreesPerRadian, kStyObliqueDecimals);
    case kDlgTsColRefs:
        return yqFormatPrintf(u"%d", {style.usageCount});
    case kDlgTsColDescr:
        return style.Description();
    default:
        return {};
    }
}

std::u16string dlgPsCellText(const ZvDbPntStyle& style, int32_t column)
{
    // A point style may lack a block or a text style; the cell then shows the "not used" text
    // instead of a name.
    const auto named = [](const ZvDbTableRecord* record) {
        return record ? record->Name() : std::u16string(dlgKeyText(u"DG_PS_NOTUSED"));
    };
    switch (column) {
    case kDlgPsColName:
        return style.Name();
    case kDlgPsColBlock:
        return named(static_cast<const ZvDbTableRecord*>(style.Block()));
    case kDlgPsColScale:
        return yqFormatRealTrim(style.blockScale, kStyCellDecimals);
    case kDlgPsColTStyle:
        return named(static_cast<const ZvDbTableRecord*>(style.TextStyle()));
    case kDlgPsColHeight:
        return yqFormatRealTrim(style.textHeight, kStyCellDecimals);
    case kDlgPsColSnap:
        return StyYesNo((style.flags & kPStyleFlagSnap) != 0);
    case kDlgPsColFixed:
        return StyYesNo((style.flags & kPStyleFlagFixed) != 0);
    case kDlgPsColRefs:
        return yqFormatPrintf(u"%d", {style.usageCount});
    case kDlgPsColDescr:
        return style.Description();
    default:
        return {};
    }
}

DlgCellEdit dlgTsEditCell(ZvDbTextStyle& style, int32_t column, std::u16string_view typed)
{
    // Tested before the column, so in a read-only drawing even a column that takes no typing
    // answers ReadOnly.
    if (StyReadOnly(style))
        return DlgCellEdit::ReadOnly;
    switch (column) {
    case kDlgTsColName:
        return StyRename(style, typed);
    case kDlgTsColHeight:
        return StySetNumber(typed, [](double v) { return v >= 0.0; }, 1.0, style.height);
    case kDlgTsColWidth: {
        // A width factor of 0 means the ordinary width, 1.
        const std::optional<double> value = StyTypedNumber(typed);
        if (!value)
            return DlgCellEdit::NotANumber;
        // Handled ahead of the range test, so typing "0" stores 1.0 whatever the permitted minimum
        // is.
        if (*value == 0.0) {
            style.widthScale = 1.0;
            return DlgCellEdit::Taken;
        }
        // The text is parsed a second time here, but one that is no number has already returned
        // above.
        return StySetNumber(typed, [](double v) { return v >= kTStyleWidthMin && v <= kTStyleWidthMax; }, 1.0,
                            style.widthScale);
    }
    case kDlgTsColOblique:
        return StySetNumber(typed, [](double v) { return std::fabs(v) <= kStyObliqueMaxDegrees; },
                            kStyRadiansPerDegree, style.oblique);
    case kDlgTsColDescr:
        style.SetDescription(typed);
        return DlgCellEdit::Taken;
    default:
        // Font, solid and usage cells take no typed text, so the style stays as it is.
        return DlgCellEdit::Kept;
    }
}

DlgCellEdit dlgPsEditCell(ZvDbPntStyle& style, int32_t column, std::u16string_view typed)
{
    if (StyReadOnly(style))
        return DlgCellEdit::ReadOnly;
    switch (column) {
    case kDlgPsColName:
        return StyRename(style, typed);
    case kDlgPsColScale:
        // 0 is accepted; a negative number leaves the old scale and answers Kept.
        return StySetNumber(typed, [](double v) { return v >= 0.0; }, 1.0, style.blockScale);
    case kDlgPsColHeight:
        return StySetNumber(typed, [](double v) { return v >= 0.0; }, 1.0, style.textHeight);
    case kDlgPsColDescr:
        style.SetDescription(typed);
        return DlgCellEdit::Taken;
    // Block, text style, snap and fixed are not changed by typing and end up here.
    default:
        return DlgCellEdit::Kept;
    }
}

int32_t dlgTsCompare(const ZvDbTextStyle& a, const ZvDbTextStyle& b, int32_t column)
{
    switch (column) {
    case kDlgTsColStatus:
        // The current record comes from the drawing of the first style, so both styles must belong
        // to the same drawing.
        return StyCompareStatus(a, b, a.Drawing().TextStyles().CurrentRecord());
    case kDlgTsColName: {
        const std::u16string first = a.GetDisplayName();
        return StyCompareUnits(first, b.GetDisplayName());
    }
    case kDlgTsColFont:
        // Compares the names of the fonts the styles are bound to, not the font names the styles
        // store, which the cell shows first when the two differ.
        return StyCompareUnits(a.Font().Name(), b.Font().Name());
    case kDlgTsColHeight:
        return StyCompareNumbers(a.height, b.height);
    case kDlgTsColWidth:
        return StyCompareNumbers(a.widthScale, b.widthScale);
    case kDlgTsColOblique:
        return StyCompareNumbers(a.oblique, b.oblique);
    case kDlgTsColRefs:
        return StyCompareNumbers(a.usageCount, b.usageCount);
    case kDlgTsColDescr:
        return StyCompareUnits(a.Description(), b.Description());
    // A column without an order treats all styles as equal.
    default:
        return 0;
    }
}

int32_t dlgPsCompare(const ZvDbPntStyle& a, const ZvDbPntStyle& b, int32_t column)
{
    // Reduces a flag to 0 or 1, so that the subtractions below give -1, 0 or 1 and styles without
    // the flag come first.
    const auto flag = [](const ZvDbPntStyle& s, uint32_t bit) { return (s.flags & bit) != 0 ? 1 : 0; };
    switch (column) {
    case kDlgPsColStatus:
        return StyCompareStatus(a, b, a.Drawing().PntStyles().CurrentRecord());
    case kDlgPsColName:
        return StyCompareUnits(a.Name(), b.Name());
    case kDlgPsColBlock:
        return StyCompareNamed(static_cast<const ZvDbTableRecord*>(a.Block()),
                               static_cast<const ZvDbTableRecord*>(b.Block()));
    case kDlgPsColScale:
        return StyCompareNumbers(a.blockScale, b.blockScale);
    case kDlgPsColTStyle:
        return StyCompareNamed(static_cast<const ZvDbTableRecord*>(a.TextStyle()),
                               static_cast<const ZvDbTableRecord*>(b.TextStyle()));
    case kDlgPsColHeight:
        return StyCompareNumbers(a.textHeight, b.textHeight);
    case kDlgPsColSnap:
        return flag(a, kPStyleFlagSnap) - flag(b, kPStyleFlagSnap);
    case kDlgPsColFixed:
        return flag(a, kPStyleFlagFixed) - flag(b, kPStyleFlagFixed);
    case kDlgPsColRefs:
        return StyCompareNumbers(a.usageCount, b.usageCount);
    case kDlgPsColDescr:
        return StyCompareUnits(a.Description(), b.Description());
    default:
        return 0;
    }
}

bool dlgTsFontMatches(const ZvDbTextStyle& style)
{
    return yqFontNameMatches(style.FontName(), style.Font());
}

std::u16string dlgTsFontCellText(const ZvDbTextStyle& style)
{
    if (dlgTsFontMatches(style))
        return style.FontName();
    // A style that names "A" but is bound to "B" shows "A (B)", so the substitution is visible in
    // the grid.
    return style.FontName() + u" (" + style.Font().Name() + u")";
}

ZvDbTextStyle* dlgTsNew(ZvDbDrawing& drawing)
{
    if (drawing.readOnly)
        return nullptr;
    ZvDbTextStyle* style = drawing.TextStyles().AddTextStyle(u"");
    // Adding may fail; the null is then passed on, and the caller must test for it just as for a
    // read-only drawing.
    if (style)
        style->BindFont();
    return style;
}

ZvDbPntStyle* dlgPsNew(ZvDbDrawing& drawing)
{
    if (drawing.readOnly)
        return nullptr;
    // The reserved text style becomes the new point style's text style, while the null beside it
    // in the call leaves the style without a block.
    auto* reserved = static_cast<ZvDbTextStyle*>(drawing.TextStyles().FindReserved());
    ZvDbPntStyle* style = drawing.PntStyles().AddPntStyle(u"", nullptr, reserved, 1.0, 2.5, 1.0);
    if (style) {
        // Mode and size are not among the arguments of AddPntStyle, so they are set once the
        // record exists.
        style->pointMode = kPointModeX;
        style->pointSize = kDlgPsNewSize;
    }
    return style;
}

// Works as a toggle: a selected record that is already marked gets its mark removed, the others
// are marked if they may be. With one marked, one unused and one used record selected, the first
// is restored, the second can be marked and the third is refused, giving 1 refused of 3 selected.
DlgDeleteCount dlgMarkSelected(ZvDbSymbolTable& table, std::span<ZvDbTableRecord* const> selected)
{
    DlgDeleteCount count;
    // Both counts stay 0 here, so dlgNotDeletedMessage has nothing to report for a read-only
    // drawing.
    if (table.Drawing().readOnly)
        return count;
    count.selected = static_cast<int32_t>(selected.size());
    for (ZvDbTableRecord* record : selected) {
        if (record->IsDeleted()) {
            record->flags &= ~kRecFlagDeleted;
            // MarkDeleted stands last in the condition on purpose: it acts on the record, and
            // short-circuiting keeps it from running for a reserved, current, fixed or used one.
            record->priority = 0;
        } else if (record->IsReserved() || record == table.CurrentRecord() || (record->flags & kDlgRecFlagFixed) ||
                   record->usageCount > 0 || !table.MarkDeleted(*record)) {
            ++count.refused;
        } else {
            record->priority = 0;
        }
    }
    return count;
}

std::u16string dlgNotDeletedMessage(const DlgNotDeletedTexts& keys, const DlgDeleteCount& count)
{
    if (count.refused <= 0)
        return {};
    return dlgNotDeletedText(keys, count.refused, count.selected);
}

DlgMakeCurrent dlgMakeCurrent(ZvDbSymbolTable& table, ZvDbTableRecord& record)
{
    if (table.Drawing().readOnly)
        return DlgMakeCurrent::ReadOnly;
    // SetCurrent is called last, so a deleted or fixed record never reaches the table; its own
    // refusal gives the same result.
    if (record.IsDeleted() || (record.flags & kDlgRecFlagFixed) || !table.SetCurrent(&record))
        return DlgMakeCurrent::Refused;
    return DlgMakeCurrent::Made;
}

std::u16string dlgCurrentLine(std::u16string_view key, const ZvDbTableRecord* current, bool displayName)
{
    // Passes on to the overload that takes name and description as texts; the type of the third
    // argument tells the two apart.
    if (current)
        return dlgCurrentLine(key, displayName ? current->GetDisplayName() : current->Name(), current->Description());
    std::u16string line(dlgKeyText(key));
    // A language text that ends in its own colon takes none twice.
    while (!line.empty() && (line.back() == u':' || line.back() == u' '))
        line.pop_back();
    return line;
}

void dlgTsApplyOk(ZvDbDrawing& drawing)
{
    // Purging comes first so that removed styles are not measured. Measuring comes before the
    // entity updates below, so that these run after every remaining style has been measured.
    drawing.TextStyles().PurgeDeleted();
    for (ZvDbTableRecord* r = drawing.TextStyles().FirstRecord(); r; r = r->NextRecord())
        wndMeasureTtfStyle(static_cast<ZvDbTextStyle&>(*r));
    // Goes through every block of the drawing and updates each entity of the listed types, without
    // checking whether its style was changed.
    for (ZvDbBlock* block = drawing.Blocks().FirstBlock(); block; block = block->NextBlock())
        for (ZvDbEntity* e = block->FirstEntity(); e; e = e->NextEntity())
            switch (e->TypeCode()) {
            case kEntTypeText:
            case kEntTypeMText:
            case kEntTypeArcText:
            case kEntTypeLeader:
                e->Update();
                break;
            default:
                break;
            }
}

void dlgPsApplyOk(ZvDbDrawing& drawing)
{
    drawing.PntStyles().PurgeDeleted();
}

std::u16string& dlgTsPreviewText()
{
    // Lives as long as the process and is returned by reference, so a text written by one opening
    // of the dialog is there at the next, whatever the drawing.
    static std::u16string text;
    return text;
}

std::u16string& dlgPsLabelText()
{
    static std::u16string text;
    return text;
}

namespace {

// A manager on the window's drawing: usage counted first; OK's removal after the window closed.
intptr_t StyRunManager(std::u16string_view name, bool eventsOff, CBaseWnd& window, WndOneShotDialogRecord& record,
                       intptr_t (*show)(CBaseWnd&, WndOneShotDialogRecord&), void (*applyOk)(ZvDbDrawing&))
{
    // Without a drawing the result is 0, which callers read as not confirmed.
    if (!record.drawing)
        return 0;
    ZvDbDrawing& drawing = *record.drawing;
    // Must run before the dialog: with stale counts dlgMarkSelected could mark a style still in
    // use or refuse one that is free.
    drawing.CountRecordUsage();
    // Opened before the dialog so that it spans all changes made there. It names both kinds
    // whichever manager runs; a point style can refer to a text style.
    DbRecordEdit edits(drawing, {kDbKindTextStyle, kDbKindPntStyle});
    const intptr_t result =
        dlgRun<WndOneShotDialogRecord>({name, kDlgIdGridOk, eventsOff}, window, record, show,
                                       [applyOk](const WndOneShotDialogRecord&, WndOneShotDialogRecord& live) {
                                           if (live.drawing)
                                               applyOk(*live.drawing);
                                       });
    // Comes after dlgRun, so the purge of the apply step still falls within the edit. Any result
    // but OK finishes it with false.
    edits.Finish(result == kDlgIdGridOk);
    // Runs after a cancel as well.
    window.Redraw();
    return result;
}

} // namespace

intptr_t dlgTextStyles(CBaseWnd& window, WndOneShotDialogRecord& record)
{
    // Fills in the default only when the text is empty: a text typed earlier survives, and one
    // that was cleared returns to the default at the next opening.
    if (dlgTsPreviewText().empty())
        dlgTsPreviewText() = kDlgTsPreviewDefault;
    return StyRunManager(kWndTextStylesDialog, true, window, record, dlgShowTextStyles, dlgTsApplyOk);
}

intptr_t dlgPointStyles(CBaseWnd& window, WndOneShotDialogRecord& record)
{
    if (dlgPsLabelText().empty())
        dlgPsLabelText() = kDlgPsLabelDefault;
    return StyRunManager(kWndPointStylesDialog, false, window, record, dlgShowPointStyles, dlgPsApplyOk);
}

std::vector<ZvDbTextStyle*> dlgListedTextStyles(ZvDbDrawing& drawing)
{
    std::vector<ZvDbTextStyle*> styles;
    // Leaves out styles marked deleted, which stay in the table until a purge.
    for (ZvDbTableRecord* r = drawing.TextStyles().FirstRecord(); r; r = r->NextRecord())
        if (auto* style = dynamic_cast<ZvDbTextStyle*>(r); style && !style->IsDeleted())
            styles.push_back(style);
    // The stable sort keeps table order between styles that neither sorts before the other.
    std::ranges::stable_sort(styles, [](const ZvDbTextStyle* a, const ZvDbTextStyle* b) {
        return dbRecordSortsBefore(*a, *b);
    });
    return styles;
}

intptr_t dlgSelectTextStyle(CBaseWnd& window, DlgSelectTextStyleRecord& record)
{
    if (!record.drawing)
        return 0;
    const intptr_t result = dlgRun<DlgSelectTextStyleRecord>({kDlgSelectTextStyleName}, window, record,
                                                             dlgShowSelectTextStyle);
    if (result != kDlgIdOk)
        return 0;
    // Checks the confirmed choice against the styles that can be listed now. A serial that matches
    // none becomes 0 while the result stays OK, so callers must be ready for OK with serial 0.
    const std::vector<ZvDbTextStyle*> listed = dlgListedTextStyles(*record.drawing);
    if (std::ranges::none_of(listed, [&record](const ZvDbTextStyle* s) { return s->Serial() == record.serial; }))
        record.serial = 0;
    return kDlgIdOk;
}

DlgPointTypeForm dlgPointTypeFormOf(int32_t mode, double size)
{
    DlgPointTypeForm form;
    // A masked value beyond the last symbol is shown as the last one, so the form always holds a
    // valid list index.
    form.symbol = std::clamp(mode & kDlgPointSymbolMask, 0, kDlgPointSymbols - 1);
    form.circle = (mode & kDlgPointCircle) != 0;
    form.square = (mode & kDlgPointSquare) != 0;
    form.rhomb = (mode & kDlgPointRhomb) != 0;
    form.filled = (mode & kDlgPointFilled) != 0;
    // The sign of the size carries its unit, so the box shows the bare amount: -5 becomes "5" with
    // percent set, 5 becomes "5" without it. A size of 0 also counts as percent.
    form.size = dlgNumberText(std::fabs(size), kStyPointSizeDecimals);
    form.percent = !(size > 0.0);
    return form;
}

int32_t dlgPointModeOf(int32_t oldMode, const DlgPointTypeForm& form)
{
    // Clears only the bits that the form covers; other bits of the old mode pass through
    // unchanged.
    int32_t mode = oldMode & ~(kDlgPointSymbolMask | kDlgPointCircle | kDlgPointSquare | kDlgPointRhomb |
                               kDlgPointFilled);
    mode |= std::clamp(form.symbol, 0, kDlgPointSymbols - 1);
    if (form.circle)
        mode |= kDlgPointCircle;
    if (form.square)
        mode |= kDlgPointSquare;
    if (form.rhomb)
        mode |= kDlgPointRhomb;
    if (form.filled)
        mode |= kDlgPointFilled;
    return mode;
}

std::optional<double> dlgPointSizeOf(const DlgPointTypeForm& form)
{
    double value = 0.0;
    if (!dlgReadNumber(form.size, kDlgPointSizeChars, value))
        return std::nullopt;
    // A typed sign is dropped and the unit alone sets it: "-5" gives 5 as an absolute size and -5
    // as a percentage.
    value = std::fabs(value);
    return form.percent ? -value : value;
}

double dlgPointSizeStored(double size)
{
    // Catches the negative zero of a "0" typed as a percentage too, since -0.0 compares equal to
    // 0.0.
    return size == 0.0 ? kPStyleDefaultSize : size;
}

intptr_t dlgSelectPointType(CBaseWnd& window, DlgPointTypeRecord& record)
{
    const intptr_t result = dlgRun<DlgPointTypeRecord>({kDlgPointTypeName}, window, record, dlgShowSelectPointType);
    // Any other way of closing becomes 0, so callers need to test only for kDlgIdOk.
    return result == kDlgIdOk ? result : 0;
}

void dlgInstallStyleDialogs()
{
    WndDialogRegistry& dialogs = wndDialogs();
    // The window's commands take kIdOk as confirmed.
    dialogs.Register<WndOneShotDialogRecord>(kWndTextStylesDialog, [](CBaseWnd& window, WndOneShotDialogRecord& r) {
        // The managers confirm with kDlgIdGridOk; without this translation the commands would take
        // a confirmed dialog for a cancelled one.
        return dlgTextStyles(window, r) == kDlgIdGridOk ? kIdOk : 0;
    });
    dialogs.Register<WndOneShotDialogRecord>(kWndPointStylesDialog, [](CBaseWnd& window, WndOneShotDialogRecord& r) {
        return dlgPointStyles(window, r) == kDlgIdGridOk ? kIdOk : 0;
    });
    dialogs.Register<DlgSelectFontRecord>(kDlgSelectFontName, dlgSelectFont);
    // Registered without a wrapper, as this entry and the next already reduce their result to
    // kDlgIdOk or 0.
    dialogs.Register<DlgSelectTextStyleRecord>(kDlgSelectTextStyleName, dlgSelectTextStyle);
    dialogs.Register<DlgPointTypeRecord>(kDlgPointTypeName, dlgSelectPointType);
}
