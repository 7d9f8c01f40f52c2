// The Clipping Rectangles manager's rows read from and written back to a block, its buttons acting
// on the block, and the Divide dialog's counts and grid.
#include "engine/dialogs/dlg_crects.h"

#include "engine/annotations/ann_crect.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_undo.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <array>
#include <cmath>
#include <optional>

// Carries clip rectangles between a block and the rows a dialog edits, and runs the manager, its
// row editor and the Divide dialog. dlgClipRects is the outer frame: it opens an undo trial, shows
// the manager, whose Add, Delete and Divide functions change the block at once and refill the
// rows, then either writes the rows back through dlgClipRectsApply or lets the trial take
// everything back. Rows identify their rectangles by number, not by pointer. The block is looked
// up again after modal calls, since the window may show another by then.
std::vector<CRectRow> dlgClipRectRows(const ZvDbBlock& block)
{
    std::vector<CRectRow> rows;
    for (const ZvDbClipRect* rect = annGetFirstClipRect(block); rect; rect = rect->GetNext())
        rows.push_back({rect->Number(), rect->Name().substr(0, kCRectNameMax), rect->Centre(), rect->Width(),
                        rect->Height(), rect->Angle()});
    return rows;
}

// Updates or creates one rectangle for each row and deletes nothing: a rectangle of the block
// without a row stays as it is, because removals have already been made by dlgClipRectsDelete or
// the Divide step.
void dlgClipRectsApply(ZvDbBlock& block, const std::vector<CRectRow>& rows)
{
    for (const CRectRow& row : rows) {
        ZvDbClipRect* rect = annFindClipRect(block, row.number);
        if (!rect) {
            // A row whose number the block does not know gets a new rectangle, which then takes
            // over the row's number so that the next lookup by number finds it. If none can be
            // made, the row is skipped and the others still go through.
            rect = annNewClipRect(block);
            if (!rect)
                continue;
            rect->SetNumber(row.number);
        }
        rect->SetParams(row.centre, row.width, row.height, row.angle);
        rect->SetName(u"");
        rect->SetName(std::u16string_view(row.name).substr(0, kCRectNameMax));
    }
}

DlgDivideSettings& dlgDivideSettings()
{
    // One instance for the process, so the counts and the check box of the last confirmed Divide
    // are offered the next time.
    static DlgDivideSettings settings;
    return settings;
}

bool dlgDivideReadCount(std::u16string_view text, int32_t& count)
{
    // The cut comes before the parsing and so limits how many digits can build up in value.
    const std::u16string_view typed = text.substr(0, kDlgDivideCountChars);
    int32_t value = 0;
    bool digits = false;
    for (const char16_t c : typed) {
        // Blanks are accepted only in front of the first digit: " 12" builds up 1 and then 12,
        // while "1 2" is refused at its blank.
        if (c == u' ' && !digits)
            continue;
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        digits = true;
    }
    // Blank text fails on digits. As with the other refusals, count keeps its former value, which
    // dlgDivide relies on.
    if (!digits || value < kDlgDivideCountMin || value > kDlgDivideCountMax)
        return false;
    count = value;
    return true;
}

int32_t dlgDivideClipRects(ZvDbBlock& block, const DlgDivideSettings& settings)
{
    // The counts are checked before anything is cleared, so settings out of range never cost the
    // block its existing rectangles.
    if (settings.columns < kDlgDivideCountMin || settings.columns > kDlgDivideCountMax ||
        settings.rows < kDlgDivideCountMin || settings.rows > kDlgDivideCountMax)
        return 0;
    // Clearing has to come before dividing, or the new rectangles would be removed with the old
    // ones.
    if (settings.deleteExisting)
        annClearClipRects(block);
    return annDivideClipRects(block, settings.columns, settings.rows);
}

namespace {

using K = DlgKind;

constexpr auto kDivideControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 9, 60, 10, u"DG_WFD_NX"},
    {kDlgDivColumnsId, K::Edit, 70, 7, 30, 13, {}},
    {kDlgDivWidthId, K::Label, 106, 9, 100, 10, {}},
    {104, K::Label, 7, 27, 60, 10, u"DG_WFD_NY"},
    {kDlgDivRowsId, K::Edit, 70, 25, 30, 13, {}},
    {kDlgDivHeightId, K::Label, 106, 27, 100, 10, {}},
    {kDlgDivClearId, K::Check, 7, 45, 199, 10, u"DG_WFD_CLEAR"},
    {kDlgIdOk, K::DefButton, 102, 62, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 156, 62, 50, 14, u"DG_CANCEL"},
});

// Formats the size of one cell, a side of 100 with 4 columns giving 25. A count of 0 or less shows
// the whole side instead of dividing by it, and without a drawing the plain number text stands in
// for the drawing's length format.
std::u16string DivideCellText(const DlgDivideData& data, std::u16string_view key, double side, int32_t count)
{
    std::u16string value;
    const double cell = count > 0 ? side / count : side;
    if (data.drawing)
        data.drawing->FormatLength(value, cell);
    else
        value = dlgNumberText(cell);
    return yqLangFormat(key, {u"s"}, {value});
}

constexpr auto kEditCRectControls = std::to_array<DlgControl>({
    {101, K::Label, 7, 9, 60, 10, u"DG_CR_H_NAME"},
    {kDlgEcrNameId, K::Edit, 70, 7, 90, 13, {}},
    {102, K::Label, 7, 27, 60, 10, u"DG_CR_H_CX"},
    {kDlgEcrCentreXId, K::Edit, 70, 25, 90, 13, {}},
    {103, K::Label, 7, 45, 60, 10, u"DG_CR_H_CY"},
    {kDlgEcrCentreYId, K::Edit, 70, 43, 90, 13, {}},
    {104, K::Label, 7, 63, 60, 10, u"DG_CR_H_RW"},
    {kDlgEcrWidthId, K::Edit, 70, 61, 90, 13, {}},
    {105, K::Label, 7, 81, 60, 10, u"DG_CR_H_RH"},
    {kDlgEcrHeightId, K::Edit, 70, 79, 90, 13, {}},
    {106, K::Label, 7, 99, 60, 10, u"DG_CR_H_ANG"},
    {kDlgEcrAngleId, K::Edit, 70, 97, 90, 13, {}},
    {kDlgIdOk, K::DefButton, 56, 118, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 110, 118, 50, 14, u"DG_CANCEL"},
});

using EditField = DlgNumberField<DlgEditCRectData>;
// Ties each number control to the member it edits, under the same text key as its label above. The
// name is missing because it is text, not a number; a new numeric control needs an entry both here
// and in kEditCRectControls, and the array size adjusted.
constexpr std::array<EditField, 5> kEditCRectFields{{
    {kDlgEcrCentreXId, u"DG_CR_H_CX", DlgFieldKind::Length, &DlgEditCRectData::centreX, kDlgCoordChars, nullptr},
    {kDlgEcrCentreYId, u"DG_CR_H_CY", DlgFieldKind::Length, &DlgEditCRectData::centreY, kDlgCoordChars, nullptr},
    {kDlgEcrWidthId, u"DG_CR_H_RW", DlgFieldKind::Length, &DlgEditCRectData::width, kDlgCoordChars, nullptr},
    {kDlgEcrHeightId, u"DG_CR_H_RH", DlgFieldKind::Length, &DlgEditCRectData::height, kDlgCoordChars, nullptr},
    {kDlgEcrAngleId, u"DG_CR_H_ANG", DlgFieldKind::Angle, &DlgEditCRectData::angle, kDlgCoordChars, nullptr},
}};

} // namespace

const DlgLayout kDlgEditCRectLayout{kDlgEditCRectTemplate, u"DG_CR_DGEDIT", 0, 167, 139, kEditCRectControls, nullptr};

std::span<const DlgNumberField<DlgEditCRectData>> dlgEditCRectFields()
{
    return kEditCRectFields;
}

bool dlgEditClipRect(CBaseWnd& window, CRectRow& row)
{
    const ZvDbDrawing* drawing = window.ShownDrawing();
    // Filled by position, so the order must follow the members of DlgEditCRectData. The dialog
    // works on this copy, and row changes only at the end.
    DlgEditCRectData data{row.name, row.centre.x, row.centre.y, row.width, row.height, row.angle,
                          drawing ? drawing->settings : ZvDrwSettings{}};
    const DlgRunPlan plan{kDlgEditCRectName};
    if (dlgRun<DlgEditCRectData>(plan, window, data, dlgShowEditCRect) != kDlgIdOk)
        return false;
    // The values can come from the answer seam as well as from the dialog's fields, so they are
    // checked here too; a single infinity or NaN refuses all of them before row is touched.
    for (const double value : {data.centreX, data.centreY, data.width, data.height, data.angle})
        if (!std::isfinite(value))
            return false;
    row.name = data.name.substr(0, kCRectNameMax);
    row.centre = {data.centreX, data.centreY};
    row.width = data.width;
    row.height = data.height;
    row.angle = data.angle;
    return true;
}

const DlgLayout kDlgDivideLayout{kDlgDivideTemplate, u"DG_WF_DIVIDE", 0, 213, 83, kDivideControls, nullptr};

std::u16string dlgDivideWidthText(const DlgDivideData& data)
{
    return DivideCellText(data, u"DG_WFD_RW", data.width, data.settings.columns);
}

std::u16string dlgDivideHeightText(const DlgDivideData& data)
{
    return DivideCellText(data, u"DG_WFD_RH", data.height, data.settings.rows);
}

int32_t dlgDivide(CBaseWnd& window)
{
    auto* drawingWindow = dynamic_cast<ZvWindow*>(&window);
    const ZvDbBlock* block = drawingWindow ? drawingWindow->Block() : nullptr;
    if (!block)
        return 0;
    DlgDivideData data;
    data.settings = dlgDivideSettings();
    data.drawing = &block->Drawing();
    CGeRect box = block->GetExtents();
    // The negated comparisons also catch NaN. A block without a usable area is shown as 100 by
    // 100, so that the cell sizes still say something: 5 columns read as 20 each.
    if (!(box.right > box.left) || !(box.top > box.bottom))
        box = {0.0, 0.0, 100.0, 100.0};
    data.width = box.right - box.left;
    data.height = box.top - box.bottom;
    const DlgRunPlan plan{kDlgDivideName};
    if (dlgRun<DlgDivideData>(plan, window, data, dlgShowDivide) != kDlgIdOk)
        return 0;
    int32_t count = 0;
    // The counts are turned into text and read back so that values from any source pass the same
    // rule as typed ones. A count of -3 fails at its minus sign, and the remembered count stays in
    // use.
    if (dlgDivideReadCount(yqFormatPrintf(u"%d", {data.settings.columns}), count))
        dlgDivideSettings().columns = count;
    if (dlgDivideReadCount(yqFormatPrintf(u"%d", {data.settings.rows}), count))
        dlgDivideSettings().rows = count;
    // Stored before the block is looked up, so the settings are remembered even when no block is
    // left to divide.
    dlgDivideSettings().deleteExisting = data.settings.deleteExisting;
    // The block is looked up again: the dialog may have outlived it.
    ZvDbBlock* shown = drawingWindow->Block();
    // Divides by the remembered settings, not by data.settings, because only the former have
    // passed dlgDivideReadCount.
    return shown ? dlgDivideClipRects(*shown, dlgDivideSettings()) : 0;
}

namespace {

// The order is a contract with dlgClipRectCellText, whose switch uses the same positions; the
// assertion below checks the count but not the order.
constexpr auto kCRectsColumns = std::to_array<DlgCRectsColumn>({
    {u"DG_CR_H_ID", 50},
    {u"DG_CR_H_NAME", 90},
    {u"DG_CR_H_CX", 65},
    {u"DG_CR_H_CY", 65},
    {u"DG_CR_H_RW", 65},
    {u"DG_CR_H_RH", 65},
    {u"DG_CR_H_ANG", 65},
});
static_assert(kCRectsColumns.size() == kDlgCRectsColumns);

constexpr auto kCRectsControls = std::to_array<DlgControl>({
    {kDlgCrDivideId, K::Button, 7, 150, 72, 14, u"DG_CR_DIVIDE"},
    {kDlgCrAddOnScreenId, K::Button, 83, 150, 60, 14, u"DG_CR_ADDONSCR"},
    {kDlgCrAddId, K::Button, 147, 150, 45, 14, u"DG_CR_ADD"},
    {kDlgCrEditId, K::Button, 196, 150, 45, 14, u"DG_CR_EDIT"},
    {kDlgCrDeleteId, K::Button, 245, 150, 45, 14, u"DG_CR_DELETE"},
    {kDlgCrEditModeId, K::Check, 7, 170, 150, 10, u"DG_CR_EDITMODE"},
    {kDlgCrVisibleId, K::Check, 7, 184, 150, 10, u"DG_CR_VISIBLE"},
    {kDlgCrOkId, K::DefButton, 186, 182, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 240, 182, 50, 14, u"DG_CANCEL"},
});

// Null for a window that is not a drawing window as well as for one without a block, so callers
// need a single test for both.
ZvDbBlock* CRectsBlockOf(CBaseWnd& window)
{
    auto* drawingWindow = dynamic_cast<ZvWindow*>(&window);
    return drawingWindow ? drawingWindow->Block() : nullptr;
}

std::optional<size_t> CRectsRowOfNumber(const DlgClipRectsData& data, uint32_t number)
{
    for (size_t i = 0; i < data.rows.size(); ++i)
        if (data.rows[i].number == number)
            return i;
    return std::nullopt;
}

const CRectRow* CRectsCurrentRow(const DlgClipRectsData& data)
{
    // The bounds are tested along with the optional, so an index left over from a longer list
    // gives null instead of reading past the rows.
    return data.current && *data.current < data.rows.size() ? &data.rows[*data.current] : nullptr;
}

} // namespace

const DlgLayout kDlgCRectsLayout{kDlgCRectsTemplate, {}, 0, 297, 205, kCRectsControls, nullptr};

std::span<const DlgCRectsColumn> dlgClipRectsColumns()
{
    return kCRectsColumns;
}

std::u16string dlgClipRectCellText(const CRectRow& row, size_t column, const ZvDbDrawing* drawing)
{
    // Lengths follow the drawing's own format; without a drawing they appear as plain numbers.
    const auto length = [drawing](double value) {
        std::u16string text;
        if (drawing)
            drawing->FormatLength(text, value);
        else
            text = dlgNumberText(value);
        return text;
    };
    switch (column) {
    case 0:
        return yqFormatPrintf(u"%d", {static_cast<int32_t>(row.number)});
    case 1:
        return row.name;
    case 2:
        return length(row.centre.x);
    case 3:
        return length(row.centre.y);
    case 4:
        return length(row.width);
    case 5:
        return length(row.height);
    case 6:
        // Angles need settings even without a drawing, so default ones are used then.
        return dlgFieldText(DlgFieldKind::Angle, row.angle, drawing ? drawing->settings : ZvDrwSettings{});
    // A column beyond the table gives an empty text, not an error.
    default:
        return {};
    }
}

std::u16string dlgClipRectsCaption(size_t rows)
{
    const std::u16string title(dlgKeyText(u"DG_CRECTS"));
    // The count is appended after two blanks, so three rows show as the title followed by "  (3)".
    return yqFormatPrintf(u"%s  (%d)", {std::u16string_view(title), static_cast<int32_t>(rows)});
}

DlgKeptLayout& dlgClipRectsKept()
{
    static DlgKeptLayout kept;
    return kept;
}

void dlgClipRectsRefill(CBaseWnd& window, DlgClipRectsData& data)
{
    const ZvDbBlock* block = CRectsBlockOf(window);
    data.rows = block ? dlgClipRectRows(*block) : std::vector<CRectRow>{};
    // Reset before the early return, so an empty list never keeps a current row from the previous
    // filling.
    data.current.reset();
    if (data.rows.empty())
        return;
    const ZvDbClipRect* active = block ? annAsClipRect(block->Drawing().ActiveClipRect()) : nullptr;
    // The drawing's active rectangle is preferred as the current row. It is matched by number and
    // may have no row here.
    if (active)
        data.current = CRectsRowOfNumber(data, active->Number());
    // Covers both no active rectangle and one that was not found, so a list with rows always has a
    // current one.
    if (!data.current)
        data.current = 0;
}

bool dlgClipRectsAdd(CBaseWnd& window, DlgClipRectsData& data)
{
    ZvDbBlock* block = CRectsBlockOf(window);
    const ZvDbClipRect* made = block ? annNewClipRect(*block) : nullptr;
    if (!made)
        return false;
    // Kept by number because the refill replaces all rows and may choose the active rectangle; the
    // new one is then made current instead.
    const uint32_t number = made->Number();
    dlgClipRectsRefill(window, data);
    if (const std::optional<size_t> row = CRectsRowOfNumber(data, number))
        data.current = row;
    return true;
}

bool dlgClipRectsDelete(CBaseWnd& window, DlgClipRectsData& data, YqWindowRef owner)
{
    const CRectRow* row = CRectsCurrentRow(data);
    ZvDbBlock* block = CRectsBlockOf(window);
    if (!row || !block)
        return false;
    // Copied out of the row, since row points into data.rows and should not be relied on once the
    // question has been open.
    const uint32_t number = row->number;
    const std::u16string question = yqLangFormat(u"DG_CR_ASKDEL",
                                                  {u"d"}, {static_cast<int32_t>(number)});
    const int32_t answer = wndModal(&window, [&] {
        return yqMessageBox(owner, question, wndState().messageCaption, kMbYesNo | kMbIconQuestion);
    });
    // Focus goes back to the drawing window whatever the answer was.
    window.Focus();
    if (answer != kIdYes)
        return false;
    // The block is looked up again: the question may have outlived it.
    block = CRectsBlockOf(window);
    // A rectangle that vanished while the question was open gives null, and the function reports
    // that nothing was deleted without refilling.
    ZvDbClipRect* rect = block ? annFindClipRect(*block, number) : nullptr;
    if (!rect || !annDeleteClipRect(*block, *rect))
        return false;
    dlgClipRectsRefill(window, data);
    return true;
}

// Changes the row only. The block receives the new values when dlgClipRects ends with a kept
// result and applies the rows, unlike Add, Delete and Divide, which act on it directly.
bool dlgClipRectsEditRow(CBaseWnd& window, DlgClipRectsData& data)
{
    if (!CRectsCurrentRow(data))
        return false;
    // CRectsCurrentRow has just established that current is set and within the rows.
    return dlgEditClipRect(window, data.rows[*data.current]);
}

bool dlgClipRectsDivide(CBaseWnd& window, DlgClipRectsData& data)
{
    // dlgDivide returns the number of rectangles made, so 0 stands for a cancelled dialog as well
    // as for a division that produced nothing; the rows are left as they are in both cases.
    if (!CRectsBlockOf(window) || wndModal(&window, [&] { return dlgDivide(window); }) <= 0)
        return false;
    dlgClipRectsRefill(window, data);
    return true;
}

intptr_t dlgClipRects(CBaseWnd& window, CmdClipRectsRecord& record)
{
    auto* drawingWindow = dynamic_cast<ZvWindow*>(&window);
    CmdClipRectsRecord copy = record;
    // Visibility is taken from the window and not from the caller's record, so the check box
    // starts with what is on screen.
    copy.visible = drawingWindow && drawingWindow->ClipRectsVisible();
    DlgClipRectsData data;
    // Add, Delete and Divide change the block at once: OK and Add OnScreen keep that, with the
    // rows written back, as one step of undo; Cancel and the close box take it back.
    ZvDbBlock* const block = CRectsBlockOf(window);
    // Optional because without a block there is no undo manager to work with. It has to open
    // before the manager is shown, or the first button's change would fall outside it.
    std::optional<DbUndoTrial> trial;
    if (block)
        trial.emplace(block->Drawing().UndoManager(), *block);
    // Remembered before any button can change the block, for the cancelled case at the end.
    const bool modified = block && block->Drawing().modified;
    const intptr_t result = wndModal(&window, [&]() -> intptr_t {
        // An answered dialog fills no rows, so the later write-back has nothing to apply and only
        // the two flags and the result count.
        if (const std::optional<intptr_t> answer = yqDialogAnswer(kCmdClipRectsDialog, &copy, kDlgCRectsClosed)) {
            data.editMode = copy.editMode;
            data.visible = copy.visible;
            return *answer;
        }
        dlgClipRectsRefill(window, data);
        data.editMode = record.editMode;
        data.visible = copy.visible;
        const intptr_t shown = dlgShowClipRects(window, data);
        window.Focus();
        // A plain 0 is mapped to the closed result, so both routes report closing with the same
        // value.
        return shown == 0 ? kDlgCRectsClosed : shown;
    });
    // Edit mode, like the visibility below, is passed on whatever the result: Cancel takes back
    // the block's changes but not these two check boxes.
    record.editMode = data.editMode;
    // The block is looked up again: the dialog may have shown another.
    if (drawingWindow)
        drawingWindow->SetClipRectsVisible(data.visible);
    const bool keep = result == kDlgCRectsOk || result == kDlgCRectsAddOnScreen;
    // The rows belong to the block the dialog started with, so they are written only if the window
    // still shows that one. This comes before Finish so that the row edits join the same undo
    // step.
    if (keep && block && CRectsBlockOf(window) == block)
        dlgClipRectsApply(*block, data.rows);
    if (trial) {
        trial->Finish(keep);
        // The flag is put back after the trial has ended, so a cancelled dialog leaves the drawing
        // marked as it was before: unmodified stays unmodified, and earlier changes still count.
        if (!keep)
            block->Drawing().modified = modified;
    }
    return result;
}
