// The Text Styles manager and the Select Text Style picker on Win32. The manager is a resizable
// grid of the drawing's styles whose edits take effect at once; its preview draws the preview text
// through the text entity's own layout with a copy of the chosen style in a private drawing.
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_fontlist.h"
#include "engine/dialogs/dlg_style_layouts.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/dlg_style_host_win32.h"
#include "engine/entities/ent_text.h"
#include "engine/window/wnd_oneshot.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lists a drawing's text styles for editing in a grid, and offers a smaller list box that picks
// one style by serial number. Both dialogs draw through TextPreview, which copies the shown style
// into a drawing of its own, so previewing leaves the real style alone. In the manager, clicks and
// cell edits reach the live style through its row, and then the preview or the caption lines are
// refreshed. Rows hold references to styles and the manager remembers clicked rows by pointer, so
// a rebuild of the grid must also forget those clicks.
constexpr double kTsPreviewZoom = 0.95;
constexpr double kStsPreviewZoom = 0.8;

// The preview: one text of height 1 drawn with a copy of the shown style.
class TextPreview {
public:
    // Either pointer stays null when its object could not be made, and Take then does nothing. The
    // text is given the copy at once, so it has a style before the first Take.
    TextPreview()
    {
        copy = preview.Drawing().TextStyles().AddTextStyle(u"Preview");
        if (copy)
            copy->BindFont();
        if (preview.Model())
            text = dynamic_cast<ZvDbText*>(preview.Model()->NewEntity(kEntTypeText, false));
        if (text) {
            text->SetHeight(1.0);
            if (copy)
                text->SetStyle(copy);
        }
    }
    // The copy and the text are made inside this object's drawing and are not deleted here. The
    // dialogs open and show it directly, which is why it is public.
    DlgPreview preview;

    // Changes the text entity but draws nothing; callers follow it with preview.Show. The words
    // are set before the style is tested, so a null style replaces the words and keeps the style
    // copied last.
    void Take(const ZvDbTextStyle* style, std::u16string_view shown)
    {
        if (!text || !copy)
            return;
        text->SetText(shown);
        if (!style)
            return;
        copy->CopyFrom(*style);
        copy->SetSolid(style->Solid());
        text->SetStyle(copy);
        // Slant, width scale and direction flags are set on the text as well as through the copy.
        // The style's height is not passed on: the text is set to 1.0 once, in the constructor.
        text->SetOblique(style->oblique);
        text->SetWidthScale(style->widthScale);
        text->SetBackward((style->flags & kTStyleBitBackward) != 0);
        text->SetUpsideDown((style->flags & kTStyleBitUpDown) != 0);
        text->Update();
    }

private:
    ZvDbTextStyle* copy = nullptr;
    ZvDbText* text = nullptr;
};

// Rows refer to the manager and the manager makes rows, so the row methods that call into it are
// defined after both classes.
class TsRun;

// Keeps no cell values of its own: text and comparisons are read from the live style, so a repaint
// after an edit shows the new values. The style must outlive the row.
class CTsRow final : public CDlgRecordRow {
public:
    CTsRow(TsRun& manager, ZvDbTextStyle& shown) : CDlgRecordRow(shown), run(manager), style(shown) {}
    bool GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text) override;
    bool SetCellText(YqGridWnd*, int32_t columnId, std::u16string_view text) override;
    int32_t Compare(const CYqTRow& other, int32_t columnId, bool ascending) const override
    {
        // The cast relies on this grid holding CTsRow rows alone. Descending order is the negated
        // result, so equal styles stay equal both ways.
        const int32_t order = dlgTsCompare(style, static_cast<const CTsRow&>(other).style, columnId);
        return ascending ? order : -order;
    }
    ZvDbTextStyle& Style() const { return style; }

private:
    TsRun& run;
    ZvDbTextStyle& style;
};

// Supplies the text style part of DlgStyleManager: filling the grid, making a style, reacting to
// clicks and painting cells. ShowStyle and ShowLines are public because CTsRow::SetCellText calls
// them after an accepted edit.
class TsRun final : public DlgStyleManager {
public:
    TsRun(CBaseWnd& shownFor, ZvDbDrawing& shown)
        : DlgStyleManager(shownFor, shown, shown.TextStyles(), kDlgTsDeleteKeys, u"DG_TS_NOCUR")
    {
    }

    ZvDbTextStyleTable& Table() const { return drawing->TextStyles(); }
    void ShowStyle(const ZvDbTextStyle* style)
    {
        preview.Take(style, dlgTsPreviewText());
        preview.preview.Show(dialog, kDlgStyPreviewId, kTsPreviewZoom);
    }
    void ShowLines() override
    {
        dlgSetItemText(dialog, kDlgStyCurrentLineId, dlgCurrentLine(u"DG_TS_CURRENT", Table().CurrentRecord(), true));
        SetWindowTextW(dialog, yqW(yqFormatPrintf(u"%s  (%d)", {dlgKeyText(u"DG_TEXTSTYLES"), grid.RowCount()}).c_str()));
    }

protected:
    DlgPreview& Preview() override { return preview.preview; }
    void Fill() override
    {
        dlgSetItemText(dialog, kDlgStyPreviewTextId, dlgTsPreviewText());
        preview.preview.Open(dialog, kDlgStyPreviewId);
        // Without a grid there is nothing to fill, so the rows are left alone.
        if (!HostGrid(dlgTsColumns(), dlgSavedLayout(kDlgLayoutTextStyles), kDlgTsColDescr))
            return;
        Rows(Table().CurrentRecord());
        // With no current row to supply a style, the preview falls back on the table's current
        // record. That may be null, in which case only the preview words are set.
        if (!grid.CurrentRow())
            ShowStyle(static_cast<const ZvDbTextStyle*>(Table().CurrentRecord()));
    }
    void New() override
    {
        // When no style was made the grid stays as it is; otherwise it is rebuilt with the new
        // style selected.
        if (ZvDbTextStyle* made = dlgTsNew(*drawing))
            Rows(made);
    }
    void Update() override
    {
        // dlgTsPreviewText gives a reference, so this assignment changes the stored words that
        // later ShowStyle calls read. They are cut to kDlgPreviewTextMax characters.
        dlgTsPreviewText() = dlgItemText(dialog, kDlgStyPreviewTextId).substr(0, kDlgPreviewTextMax);
        ShowStyle(grid.CurrentRow() ? &static_cast<CTsRow*>(grid.CurrentRow())->Style() : nullptr);
    }

private:
    // The rows again, by name, the chosen record's selected.
    void Rows(const ZvDbTableRecord* chosen)
    {
        grid.DeleteAllRows();
        // These pointers refer to the rows just deleted. If they were kept, a new row at a reused
        // address could pass for one clicked before and open for editing on its first click.
        lastClicked.fill(nullptr);
        std::vector<ZvDbTextStyle*> styles;
        for (ZvDbTableRecord* r = Table().FirstRecord(); r; r = r->NextRecord())
            styles.push_back(static_cast<ZvDbTextStyle*>(r));
        // Styles whose names compare equal keep their order in the table.
        std::ranges::stable_sort(styles, [](const ZvDbTextStyle* a, const ZvDbTextStyle* b) {
            return dlgTsCompare(*a, *b, kDlgTsColName) < 0;
        });
        CYqTRow* select = nullptr;
        for (ZvDbTextStyle* style : styles) {
            CYqTRow* row = grid.AddRow(std::make_unique<CTsRow>(*this, *style));
            if (style == chosen)
                select = row;
        }
        grid.Refresh();
        if (select)
            grid.SelectRow(select);
        ShowLines();
    }
    void ChooseFont(ZvDbTextStyle& style)
    {
        // The record carries the present font into the picker and the chosen one out. The style is
        // written only after the picker is confirmed.
        DlgSelectFontRecord record{style.Font().Name(), style.Font().IsTrueType()};
        const bool chosen = dlgSelectFont(*window, record) == kDlgIdGridOk;
        // The picker gives the focus back to the drawing window; the manager is still open.
        SetFocus(grid.List());
        if (!chosen)
            return;
        style.SetFontFile(record.name, record.trueType ? kTStyleKindTrueType : kTStyleKindVector);
        // Closed is asked after the font has been set, so the answer belongs to the new font.
        // Solid is switched on whenever Closed holds, even if it was off before.
        style.SetSolid(style.Closed());
        ShowStyle(&style);
    }
    // A click: the preview shows the row; a second click on the same row of an edited column
    // edits it; the font and solid columns act at once.
    void ShowRow(CYqTRow& row) override { ShowStyle(&static_cast<CTsRow&>(row).Style()); }
    void Click(CYqTRow& clicked, int32_t column, bool& edit) override
    {
        auto* row = static_cast<CTsRow*>(&clicked);
        ShowStyle(&row->Style());
        // A read-only drawing gets the preview only; everything below may change a style or start
        // an edit.
        if (drawing->readOnly)
            return;
        const bool keepsNames = column == kDlgTsColName || column == kDlgTsColDescr;
        const bool sizes = column == kDlgTsColHeight || column == kDlgTsColWidth || column == kDlgTsColOblique;
        if (column == kDlgTsColFont) {
            ChooseFont(row->Style());
        } else if (column == kDlgTsColSolid) {
            // Solid can be switched on only while Closed holds; otherwise the click leaves it off.
            row->Style().SetSolid(row->Style().Closed() && !row->Style().Solid());
            ShowStyle(&row->Style());
        }
        if (keepsNames || sizes) {
            // The comparison must come before the store, or the first click would already match.
            // Clicking Name on row A stores A and gives false, a second click there gives true,
            // and a click on row B gives false and stores B.
            edit = lastClicked[static_cast<size_t>(column)] == row;
            lastClicked[static_cast<size_t>(column)] = row;
        }
        // A click outside the name and description columns makes both start over. The size columns
        // are not reset here: Height on A, Name on A, then Height on A again opens the height for
        // editing.
        if (!keepsNames) {
            lastClicked[kDlgTsColName] = nullptr;
            lastClicked[kDlgTsColDescr] = nullptr;
        }
        // The status and reference columns reset the remembered clicks of every column.
        if (column == kDlgTsColStatus || column == kDlgTsColRefs)
            lastClicked.fill(nullptr);
        InvalidateRect(grid.List(), nullptr, FALSE);
    }
    // Draws the three columns for which GetCellText returns false. A column handled in one place
    // and not the other would lose its text or be drawn twice.
    void PaintCell(HDC dc, const RECT& cell, CYqTRow& shown, int32_t column) override
    {
        const ZvDbTextStyle& style = static_cast<CTsRow&>(shown).Style();
        if (column == kDlgTsColStatus) {
            dlgPaintStatusMark(dc, cell.left + 2, cell.top + 1, dlgRecordStatus(style, Table().CurrentRecord()));
        } else if (column == kDlgTsColFont) {
            dlgPaintFontKindMark(dc, cell.left + 1, cell.top + 1, style.Font().IsTrueType());
            // The text starts 18 pixels in to leave room for the font kind mark. It keeps the
            // current text colour while dlgTsFontMatches holds and takes the mismatch colour
            // otherwise.
            dlgPaintCellText(dc, cell.left + 18, cell.top + 1, dlgTsFontCellText(style),
                             dlgTsFontMatches(style) ? GetTextColor(dc) : COLORREF{kDlgTsMismatchColour});
        } else if (column == kDlgTsColSolid) {
            dlgPaintCellTextRight(dc, cell, dlgTsCellText(style, kDlgTsColSolid));
        }
    }

    TextPreview preview;
    // The last row clicked in each column that is edited on a second click.
    std::array<CYqTRow*, kDlgTsColumns> lastClicked{};
};

bool CTsRow::GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text)
{
    if (columnId == kDlgTsColStatus || columnId == kDlgTsColFont || columnId == kDlgTsColSolid)
        return false;
    text = dlgTsCellText(style, columnId);
    return true;
}

bool CTsRow::SetCellText(YqGridWnd*, int32_t columnId, std::u16string_view text)
{
    // dlgTsEditCell judges the typed text, and its verdict decides the rest: a non-number brings a
    // warning naming the column, and only Taken returns true. The title is looked up with the
    // column number as index, so the column table must stay in the order of those numbers.
    const DlgCellEdit edit = dlgTsEditCell(style, columnId, text);
    if (edit == DlgCellEdit::NotANumber)
        dlgWarn(run.dialog, dlgBadFieldMessage(dlgTsColumns()[static_cast<size_t>(columnId)].titleKey));
    // A new name or description refreshes the caption lines, a new width or slant the preview. A
    // new height needs neither, as the preview text is always given height 1.
    if (edit == DlgCellEdit::Taken) {
        if (columnId == kDlgTsColName || columnId == kDlgTsColDescr)
            run.ShowLines();
        else if (columnId != kDlgTsColHeight)
            run.ShowStyle(&style);
    }
    return edit == DlgCellEdit::Taken;
}

} // namespace

intptr_t dlgShowTextStyles(CBaseWnd& window, WndOneShotDialogRecord& record)
{
    if (!record.drawing)
        return 0;
    TsRun run(window, *record.drawing);
    return run.Run(kDlgTextStylesLayout, dlgSavedLayout(kDlgLayoutTextStyles), kTsPreviewZoom);
}

namespace {

// State of one run of the picker, shared by the frame's callbacks. The list box and the styles
// vector must keep the same order, one entry apart.
struct StsRun {
    DlgSelectTextStyleRecord* record = nullptr;
    std::vector<ZvDbTextStyle*> styles; // after the blank entry
    TextPreview preview;
    HWND dialog = nullptr;

    const ZvDbTextStyle* Chosen(LRESULT index) const
    {
        // With three styles, index 3 gives styles[2], while 0 (the blank entry), 4 and LB_ERR (-1)
        // give null.
        return index > 0 && static_cast<size_t>(index) <= styles.size() ? styles[static_cast<size_t>(index) - 1] : nullptr;
    }
    void Show(const ZvDbTextStyle* style)
    {
        preview.Take(style, style ? dlgPsLabelText() : u"");
        if (!style)
            preview.Take(nullptr, u"");
        preview.preview.Show(dialog, kDlgStsPreviewId, kStsPreviewZoom);
    }
    void TakeSelection()
    {
        const LRESULT index = SendDlgItemMessageW(dialog, kDlgStsListId, LB_GETCURSEL, 0, 0);
        const ZvDbTextStyle* style = Chosen(index);
        // The record is written as soon as the selection moves, so a double click only has to end
        // the dialog. Serial 0 stands for the blank entry.
        record->serial = style ? style->Serial() : 0;
        Show(style);
    }
};

void FillSelectTextStyle(HWND dialog, StsRun& run)
{
    run.dialog = dialog;
    const HWND list = GetDlgItem(dialog, kDlgStsListId);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L" "));
    // A serial that no listed style has leaves -1, which clears the list's selection and shows an
    // empty preview.
    LRESULT selected = run.record->serial == 0 ? 0 : -1;
    for (size_t i = 0; i < run.styles.size(); ++i) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(run.styles[i]->Name().c_str())));
        if (run.styles[i]->Serial() == run.record->serial)
            selected = static_cast<LRESULT>(i + 1);
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    run.preview.preview.Open(dialog, kDlgStsPreviewId);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the first preview has to be drawn here.
    run.Show(run.Chosen(selected));
}

} // namespace

intptr_t dlgShowSelectTextStyle(CBaseWnd& window, DlgSelectTextStyleRecord& record)
{
    if (!record.drawing)
        return 0;
    // Static, so the layout kept from one opening is there for the next.
    static DlgKeptLayout kept;
    StsRun run;
    run.record = &record;
    run.styles = dlgListedTextStyles(*record.drawing);
    // An empty label would leave the preview blank for every style.
    if (dlgPsLabelText().empty())
        dlgPsLabelText() = kDlgPsLabelDefault;
    DlgWindowPart part;
    part.window = &window;
    part.closeResult = kDlgClosed;
    part.kept = &kept;
    part.fill = [&run](HWND dialog) { FillSelectTextStyle(dialog, run); };
    part.command = [&run](HWND dialog, int id, int code) {
        if (id != kDlgStsListId)
            return false;
        if (code == LBN_SELCHANGE)
            run.TakeSelection();
        else if (code == LBN_DBLCLK)
            EndDialog(dialog, kDlgIdOk);
        return true;
    };
    part.drawItem = [&run](const DRAWITEMSTRUCT& item) {
        if (item.CtlID == static_cast<UINT>(kDlgStsPreviewId)) {
            // Only redraws; the text and style are still those of the last Show.
            run.preview.preview.Show(run.dialog, kDlgStsPreviewId, kStsPreviewZoom);
            return true;
        }
        return false;
    };
    // When another dialog of this thread is active, that dialog becomes the owner, so the picker
    // opens above it.
    const HWND owner = GetActiveWindow() ? GetActiveWindow() : dlgOwnerOf(window);
    const intptr_t result = dlgShowFrame(kDlgSelTextStyleLayout, owner, part);
    run.preview.preview.Close();
    // Negative results are reported to the caller as 0.
    return result < 0 ? 0 : result;
}
