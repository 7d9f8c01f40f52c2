// The Point Styles manager and the Point Type picker on Win32. The manager is built like the
// Text Styles manager (its rows always sort ascending); its preview shows a point of a copy of the
// chosen style with its label in a private drawing. The picker's preview always draws the symbol
// 0.9 units large in a view two units square.
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/dialogs/dlg_block_dialogs.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_style_layouts.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/dlg_style_host_win32.h"
#include "engine/entities/ent_point.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// The same factor serves PsRun::ShowStyle and the call to Run, so the first drawing and later ones
// have one scale.
constexpr double kPsPreviewZoom = 0.85;
constexpr double kPtypePreviewSize = 0.9;
// The label offsets are multiples of the style's text height: at height 2.0 the label sits at
// (3.0, -1.0) from the point.
constexpr double kPsLabelDx = 1.5;
constexpr double kPsLabelDy = -0.5;

// The preview: one point at the origin drawn with a copy of the shown style, labelled.
class PointPreview {
public:
    // Both pointers refer to objects in the preview's private drawing. The point is made only when
    // that drawing has a model, and either pointer may stay null, in which case Take and TakeMode
    // do nothing.
    PointPreview()
    {
        ZvDbDrawing& own = preview.Drawing();
        copy = static_cast<ZvDbPntStyle*>(own.PntStyles().CurrentRecord());
        if (preview.Model())
            point = entNewPoint(*preview.Model(), false);
        if (point && copy)
            point->SetStyle(copy);
    }
    DlgPreview preview;

    // The point as the style draws it; without a style only the label changes.
    void Take(const ZvDbPntStyle* style, std::u16string_view label)
    {
        // Without a point or a style copy there is nothing to draw with, so the preview stays as
        // it is.
        if (!point || !copy)
            return;
        // The label is set before the style is looked at, so a null style still changes the text.
        point->SetText(label);
        if (style) {
            copy->CopyFrom(*style);
            const ZvDbTextStyle* labels = style->TextStyle();
            // The text style belongs to the managed drawing. The copy gets its counterpart from
            // the preview's own text style table, so that the private drawing never refers to a
            // record of another one.
            copy->SetTextStyle(labels ? preview.Drawing().TextStyles().FindOrCopy(labels) : nullptr);
            point->SetStyle(copy);
            // Mode and size are stored on the point as well as in the style copy.
            point->StoreMode(style->pointMode);
            point->StoreSize(style->pointSize);
            point->SetTextOffset(kPsLabelDx * style->textHeight, kPsLabelDy * style->textHeight);
            // From here on a label-only update keeps the offset of the last style. Before any
            // style was taken, the branch below puts the label right at the point.
            shown = true;
        } else if (!shown) {
            point->SetTextOffset(0.0, 0.0);
        }
        // Update comes last, after text, style and offset are all set.
        point->Update();
    }
    // The symbol alone at a fixed size (the Point Type picker).
    void TakeMode(int32_t mode)
    {
        // The mode is written to the copy and to the point, as in Take. The size typed in the
        // picker plays no part here, so a change of size needs no redraw.
        if (!point || !copy)
            return;
        copy->pointMode = mode;
        copy->pointSize = kPtypePreviewSize;
        point->StoreMode(mode);
        point->StoreSize(kPtypePreviewSize);
        point->SetText(u"");
        point->Update();
    }

private:
    ZvDbPntStyle* copy = nullptr;
    ZvDbPoint* point = nullptr;
    // Set by the first Take with a style and not cleared again.
    bool shown = false;
};

// Declared ahead because the rows hold a reference to the manager while the manager creates the
// rows. CPsRow::SetCellText is defined after PsRun for the same reason.
class PsRun;

// Point style rows keep one order whatever direction the header asks for.
class CPsRow final : public CDlgRecordRow {
public:
    CPsRow(PsRun& manager, ZvDbPntStyle& shown) : CDlgRecordRow(shown), run(manager), style(shown) {}
    bool GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text) override
    {
        // These are the columns PsRun::PaintCell draws itself, so they hand the grid no text.
        if (columnId == kDlgPsColStatus || columnId == kDlgPsColSnap || columnId == kDlgPsColFixed)
            return false;
        text = dlgPsCellText(style, columnId);
        return true;
    }
    bool SetCellText(YqGridWnd*, int32_t columnId, std::u16string_view text) override;
    int32_t Compare(const CYqTRow& other, int32_t columnId, bool) const override
    {
        // The cast needs each row of the grid to be a CPsRow, which holds because PsRun::Add is
        // the one place here that adds rows. The direction argument is ignored.
        return dlgPsCompare(style, static_cast<const CPsRow&>(other).style, columnId);
    }
    ZvDbPntStyle& Style() const { return style; }

private:
    PsRun& run;
    // This is the drawing's own record, not a copy: cell edits and clicks change the style at
    // once, with no step that takes them back. The row must not outlive it.
    ZvDbPntStyle& style;
};

// Runs the manager for one drawing. Fill builds the sorted rows and selects the current style; row
// selection, clicks and edits then meet in ShowStyle, the one place that remembers the shown style
// and redraws the preview. PointType works on that remembered style, not on the selected row.
class PsRun final : public DlgStyleManager {
public:
    PsRun(CBaseWnd& shownFor, ZvDbDrawing& managed)
        : DlgStyleManager(shownFor, managed, managed.PntStyles(), kDlgPsDeleteKeys, u"DG_PS_NOCUR")
    {
    }

    ZvDbPntStyleTable& Table() const { return drawing->PntStyles(); }
    void ShowStyle(const ZvDbPntStyle* style)
    {
        // A null style means that only the label changed. The remembered style stays, so the Point
        // Type button still acts on it.
        if (style)
            shown = style;
        preview.Take(style, dlgPsLabelText());
        preview.preview.Show(dialog, kDlgStyPreviewId, kPsPreviewZoom);
    }
    void ShowLines() override
    {
        // Called after each accepted cell edit too, because the edit may have renamed the current
        // style.
        dlgSetItemText(dialog, kDlgStyCurrentLineId, dlgCurrentLine(u"DG_PS_CURRENT", Table().CurrentRecord(), false));
    }

protected:
    DlgPreview& Preview() override { return preview.preview; }
    void Fill() override
    {
        SetWindowTextW(GetDlgItem(dialog, kDlgStyPreviewGroupId), L"Preview");
        SetWindowTextW(GetDlgItem(dialog, kDlgStyUpdateId), L"Preview");
        dlgSetItemText(dialog, kDlgStyPointTypeId, yqLangText(u"DG_PS_POINTTYPE"));
        dlgSetItemText(dialog, kDlgStyPreviewTextId, dlgPsLabelText());
        preview.preview.Open(dialog, kDlgStyPreviewId);
        // Without a grid the rows have nowhere to go, so filling stops before the table is read.
        if (!HostGrid(dlgPsColumns(), dlgSavedLayout(kDlgLayoutPointStyles), kDlgPsColDescr))
            return;
        std::vector<ZvDbPntStyle*> styles;
        for (ZvDbTableRecord* r = Table().FirstRecord(); r; r = r->NextRecord())
            styles.push_back(static_cast<ZvDbPntStyle*>(r));
        // The pointers are sorted before the rows are added. The sort is stable, so styles that
        // compare equal by name keep their order in the table.
        std::ranges::stable_sort(styles, [](const ZvDbPntStyle* a, const ZvDbPntStyle* b) {
            return dlgPsCompare(*a, *b, kDlgPsColName) < 0;
        });
        // Stays null when the current record is not among the styles, and then no row is selected.
        CYqTRow* select = nullptr;
        for (ZvDbPntStyle* style : styles) {
            CYqTRow* row = Add(*style);
            if (style == Table().CurrentRecord())
                select = row;
        }
        grid.Refresh();
        if (select)
            grid.SelectRow(select);
        ShowLines();
        // With no row selected, the current style is shown directly. If there is no current style
        // either, ShowStyle gets null and only the label is set.
        if (!grid.CurrentRow())
            ShowStyle(static_cast<const ZvDbPntStyle*>(Table().CurrentRecord()));
    }
    void New() override
    {
        ZvDbPntStyle* made = dlgPsNew(*drawing);
        // Null means that no style was made, and the grid stays as it was.
        if (!made)
            return;
        CYqTRow* row = Add(*made);
        grid.Refresh();
        grid.Sort();
        // Selected after the sort, once the new row has its final place.
        grid.SelectRow(row);
        SetFocus(grid.List());
    }
    void Update() override
    {
        // Assigning through the returned reference changes the text ShowStyle reads next. Longer
        // input is cut to kDlgPreviewTextMax characters and shorter input is kept whole.
        dlgPsLabelText() = dlgItemText(dialog, kDlgStyPreviewTextId).substr(0, kDlgPreviewTextMax);
        ShowStyle(nullptr);
    }
    bool Own(int id) override
    {
        // False hands every id but the Point Type button back to the caller.
        if (id != kDlgStyPointTypeId)
            return false;
        PointType();
        return true;
    }

private:
    // The grid owns the row; the returned pointer only serves to select it. The row refers back to
    // this manager and to the style.
    CYqTRow* Add(ZvDbPntStyle& style) { return grid.AddRow(std::make_unique<CPsRow>(*this, style)); }
    // The block picker of the block dialogs over the manager; none clears the style's block.
    void ChooseBlock(ZvDbPntStyle& style)
    {
        // The picker starts on the style's present block and changes this local pointer, so the
        // style is untouched until the choice is accepted.
        ZvDbBlock* block = style.Block();
        const bool chosen = dlgSelectBlock(*window, reinterpret_cast<YqWindowRef>(dialog), block);
        // Focus returns to the list before the result is tested, so a cancelled picker gives it
        // back as well.
        SetFocus(grid.List());
        if (!chosen)
            return;
        style.SetBlock(block);
        ShowStyle(&style);
    }
    void ChooseTextStyle(ZvDbPntStyle& style)
    {
        const ZvDbTextStyle* labels = style.TextStyle();
        // The text style travels as its serial, with 0 standing for no text style.
        DlgSelectTextStyleRecord record{drawing, labels ? labels->Serial() : 0};
        const bool picked = dlgSelectTextStyle(*window, record) == kDlgIdOk;
        SetFocus(grid.List());
        if (!picked)
            return;
        // The serial is turned back into a record by searching the listed text styles. If none has
        // it, chosen stays null and the style loses its text style.
        ZvDbTextStyle* chosen = nullptr;
        for (ZvDbTextStyle* s : dlgListedTextStyles(*drawing))
            if (s->Serial() == record.serial)
                chosen = s;
        style.SetTextStyle(chosen);
        ShowStyle(&style);
    }
    void ShowRow(CYqTRow& row) override { ShowStyle(&static_cast<CPsRow&>(row).Style()); }
    // The first click on a text cell only marks it, and a second click on the same cell opens the
    // edit. Other columns act at once.
    void Click(CYqTRow& clicked, int32_t column, bool& edit) override
    {
        auto* row = static_cast<CPsRow*>(&clicked);
        ShowStyle(&row->Style());
        // A click in a read-only drawing still shows the style, but changes nothing and leaves
        // edit as the caller set it.
        if (drawing->readOnly)
            return;
        switch (column) {
        case kDlgPsColName:
        case kDlgPsColScale:
        case kDlgPsColHeight:
        case kDlgPsColDescr:
            // Each column remembers its own row. Clicking Name, Scale and Name again on one row
            // sets edit on the third click, while a click on Name in another row starts over. The
            // column id indexes the array, so it must stay below kDlgPsColumns.
            edit = lastClicked[static_cast<size_t>(column)] == row;
            lastClicked[static_cast<size_t>(column)] = row;
            return;
        case kDlgPsColBlock:
            ChooseBlock(row->Style());
            break;
        case kDlgPsColTStyle:
            ChooseTextStyle(row->Style());
            break;
        case kDlgPsColSnap:
            // The xor flips this one bit and leaves the other flags alone.
            row->Style().flags ^= kPStyleFlagSnap;
            break;
        case kDlgPsColFixed:
            row->Style().flags ^= kPStyleFlagFixed;
            break;
        default:
            break;
        }
        // After any column that is not a text cell, the next click on a text cell counts as a
        // first click again.
        lastClicked.fill(nullptr);
        // The snap and fixed cells are painted from the flags, so the list must be redrawn to show
        // the change.
        InvalidateRect(grid.List(), nullptr, FALSE);
    }
    // The picker on the style the preview shows; its size 0 is stored as the painter's own.
    void PointType()
    {
        // ShowStyle takes a const style, but the pointers it gets are records of the managed
        // drawing, which are not const themselves. That is why the constness may be cast away for
        // writing.
        auto* style = const_cast<ZvDbPntStyle*>(shown);
        if (!style || drawing->readOnly)
            return;
        // The picker works on this local record; the style takes mode and size only after OK.
        DlgPointTypeRecord record{style->pointSize, style->pointMode};
        const bool chosen = dlgSelectPointType(*window, record) == kDlgIdOk;
        SetFocus(grid.List());
        if (!chosen)
            return;
        style->pointMode = record.mode;
        style->pointSize = dlgPointSizeStored(record.size);
        ShowStyle(style);
    }
    void PaintCell(HDC dc, const RECT& cell, CYqTRow& row, int32_t column) override
    {
        const ZvDbPntStyle& style = static_cast<CPsRow&>(row).Style();
        // The mark depends on which record is current, so it is worked out anew at each painting.
        if (column == kDlgPsColStatus)
            dlgPaintStatusMark(dc, cell.left + 2, cell.top + 1, dlgRecordStatus(style, Table().CurrentRecord()));
        else if (column == kDlgPsColSnap || column == kDlgPsColFixed)
            dlgPaintCellText(dc, cell.left + 2, cell.top + 1, dlgPsCellText(style, column), GetTextColor(dc));
    }

    PointPreview preview;
    // The pointers are only compared with the clicked row, never followed.
    std::array<CYqTRow*, kDlgPsColumns> lastClicked{};
    // The style last given to ShowStyle; null until one was shown, and PointType then does
    // nothing.
    const ZvDbPntStyle* shown = nullptr;
};

// The new text is written straight to the style. True is returned only for a value that was taken;
// text that is not a number brings a warning with the column's title.
bool CPsRow::SetCellText(YqGridWnd*, int32_t columnId, std::u16string_view text)
{
    const DlgCellEdit edit = dlgPsEditCell(style, columnId, text);
    // The column id serves as the index into dlgPsColumns, so ids and positions must agree.
    if (edit == DlgCellEdit::NotANumber)
        dlgWarn(run.dialog, dlgBadFieldMessage(dlgPsColumns()[static_cast<size_t>(columnId)].titleKey));
    if (edit == DlgCellEdit::Taken) {
        // Of the editable cells, scale and height are the ones that redraw the preview.
        if (columnId == kDlgPsColScale || columnId == kDlgPsColHeight)
            run.ShowStyle(&style);
        run.ShowLines();
    }
    return edit == DlgCellEdit::Taken;
}

} // namespace

intptr_t dlgShowPointStyles(CBaseWnd& window, WndOneShotDialogRecord& record)
{
    if (!record.drawing)
        return 0;
    // Sizes in percent are parts of the drawing window's height, not of the small preview's.
    WndDrawShared& draw = wndState().draw;
    // The global reference height is lent to the dialog and put back after Run, so any way out
    // added in between must restore it too. With a view 600 high, a size of 5 percent is worked
    // out as 30. The cast drops a fraction.
    const int32_t reference = draw.pointRefHeight;
    draw.pointRefHeight = static_cast<int32_t>(window.View().viewHeight);
    // Built after the reference height is set, because the manager carries the preview that
    // depends on it.
    PsRun run(window, *record.drawing);
    const intptr_t result = run.Run(kDlgPointStylesLayout, dlgSavedLayout(kDlgLayoutPointStyles), kPsPreviewZoom);
    draw.pointRefHeight = reference;
    return result;
}

namespace {

// The state of one open picker: the caller's record, the preview and the dialog whose controls are
// read. Form turns the controls into values, and Show turns those into a mode and draws it.
struct PtypeRun {
    DlgPointTypeRecord* record = nullptr;
    PointPreview preview;
    HWND dialog = nullptr;

    DlgPointTypeForm Form() const
    {
        DlgPointTypeForm form;
        const LRESULT symbol = SendDlgItemMessageW(dialog, kDlgSptSymbolId, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is selected, which is read as the first entry, the
        // pixel.
        form.symbol = symbol < 0 ? 0 : static_cast<int32_t>(symbol);
        form.circle = IsDlgButtonChecked(dialog, kDlgSptCircleId) == BST_CHECKED;
        form.square = IsDlgButtonChecked(dialog, kDlgSptSquareId) == BST_CHECKED;
        form.rhomb = IsDlgButtonChecked(dialog, kDlgSptRhombId) == BST_CHECKED;
        form.filled = IsDlgButtonChecked(dialog, kDlgSptFilledId) == BST_CHECKED;
        form.size = dlgItemText(dialog, kDlgSptSizeId);
        // Entry 0 is the absolute unit and entry 1 the relative one, in the order FillPointType
        // adds them.
        form.percent = SendDlgItemMessageW(dialog, kDlgSptUnitId, CB_GETCURSEL, 0, 0) != 0;
        return form;
    }
    void Show()
    {
        // The mode in the caller's record follows each change while the dialog is open, not just
        // on OK. The previous mode goes in along with the controls.
        record->mode = dlgPointModeOf(record->mode, Form());
        preview.TakeMode(record->mode);
        // The symbol of 0.9 units takes 45 percent of a side of this view.
        const CGeRect square{-1.0, -1.0, 1.0, 1.0};
        preview.preview.Show(dialog, kDlgSptPreviewId, 1.0, &square);
    }
};

void FillPointType(HWND dialog, PtypeRun& run)
{
    // Stored first, because Form and Show reach the controls through it.
    run.dialog = dialog;
    const DlgPointTypeForm form = dlgPointTypeFormOf(run.record->mode, run.record->size);
    // The order of the keys fixes the meaning of the symbol index: 0 pixel, 1 none, 2 plus, 3 X, 4
    // tick. The temporary string gives the message a terminated text and lives until the call
    // returns.
    for (const std::u16string_view key : {u"DG_SPT_PIXEL", u"DG_SPT_NONE", u"DG_SPT_PLUS", u"DG_SPT_X", u"DG_SPT_TICK"})
        SendDlgItemMessageW(dialog, kDlgSptSymbolId, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(yqW(std::u16string(dlgKeyText(key)).c_str())));
    // The entry can only be selected once the list holds it.
    SendDlgItemMessageW(dialog, kDlgSptSymbolId, CB_SETCURSEL, static_cast<WPARAM>(form.symbol), 0);
    for (const std::u16string_view key : {u"DG_SPT_ABSSIZE", u"DG_SPT_RELSIZE"})
        SendDlgItemMessageW(dialog, kDlgSptUnitId, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(yqW(std::u16string(dlgKeyText(key)).c_str())));
    SendDlgItemMessageW(dialog, kDlgSptUnitId, CB_SETCURSEL, form.percent ? 1 : 0, 0);
    CheckDlgButton(dialog, kDlgSptCircleId, form.circle ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kDlgSptSquareId, form.square ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kDlgSptRhombId, form.rhomb ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kDlgSptFilledId, form.filled ? BST_CHECKED : BST_UNCHECKED);
    dlgSetItemText(dialog, kDlgSptSizeId, form.size);
    SetWindowTextW(GetDlgItem(dialog, kDlgSptPreviewGroupId), L"Preview");
    run.preview.preview.Open(dialog, kDlgSptPreviewId);
    // Must come last: Show reads the controls back and overwrites the record's mode, so a box not
    // yet set would change it. Setting checks and selections by message raises no click or
    // selection notice, so nothing runs Show earlier.
    run.Show();
}

} // namespace

intptr_t dlgShowSelectPointType(CBaseWnd& window, DlgPointTypeRecord& record)
{
    // One layout for the process, so a later picker opens with what the earlier one left.
    static DlgKeptLayout kept;
    PtypeRun run;
    run.record = &record;
    DlgWindowPart part;
    part.window = &window;
    part.kept = &kept;
    // The callbacks refer to the local run, which lives until dlgShowFrame has returned.
    part.fill = [&run](HWND dialog) { FillPointType(dialog, run); };
    part.command = [&run](HWND, int id, int code) {
        const bool symbol = id == kDlgSptSymbolId && code == CBN_SELCHANGE;
        // The range test needs the ids of the four boxes to run from circle to filled with no
        // other button between them.
        const bool box = code == BN_CLICKED && id >= kDlgSptCircleId && id <= kDlgSptFilledId;
        if (!symbol && !box)
            return false;
        run.Show();
        return true;
    };
    part.read = [&run](HWND) {
        const DlgPointTypeForm form = run.Form();
        run.record->mode = dlgPointModeOf(run.record->mode, form);
        // Text that gives no size becomes 0 instead of keeping the dialog open.
        run.record->size = dlgPointSizeOf(form).value_or(0.0);
        return true;
    };
    // Repaints the preview control when Windows asks for it; other owner-drawn items are left to
    // the frame.
    part.drawItem = [&run](const DRAWITEMSTRUCT& item) {
        if (item.CtlID != static_cast<UINT>(kDlgSptPreviewId))
            return false;
        const CGeRect square{-1.0, -1.0, 1.0, 1.0};
        run.preview.preview.Show(run.dialog, kDlgSptPreviewId, 1.0, &square);
        return true;
    };
    // The active window comes first, so that a picker opened from the manager is owned by the
    // manager and not by the drawing window behind it.
    const HWND owner = GetActiveWindow() ? GetActiveWindow() : dlgOwnerOf(window);
    const intptr_t result = dlgShowFrame(kDlgPointTypeLayout, owner, part);
    run.preview.preview.Close();
    // A negative result, meaning that the dialog did not run, is reported as 0.
    return result < 0 ? 0 : result;
}
