// The Select Font picker on Win32: a resizable grid of the fonts (built-in ones on green, the
// kind's icon painted before the name), sorted by the clicked column with the kinds kept apart
// while the check box asks for it; OK and a double click hand back the current row's font.
#include "engine/dialogs/dlg_fontlist.h"
#include "engine/dialogs/dlg_style_layouts.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/dlg_style_host_win32.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace {

// Lets the user pick a font from a grid and puts its name and kind into the caller's record.
// SelectFontRun owns the entries and each row only refers to one, so the vector must not change
// once FillFonts has added the rows. The rows go in sorted by name, and sorting through Compare
// uses the same dlgFontCompare, so both follow the same rules. OK and a double click both go
// through Take, the only place the record is written.
class CFontRow final : public CYqTRow {
public:
    explicit CFontRow(const DlgFontEntry& shown) : entry(shown)
    {
        readOnly = true;
        if (entry.builtIn)
            backColour = kDlgFontBuiltInBack;
    }
    bool GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text) override
    {
        // The name column gets no text here, because the grid's cellPainter draws it with the
        // mark.
        if (columnId == kDlgFontColFile)
            text = entry.file;
        else if (columnId == kDlgFontColSize)
            text = dlgFontSizeText(entry.fileSize);
        else
            return false;
        return true;
    }
    bool SetCellText(YqGridWnd*, int32_t, std::u16string_view) override { return false; }
    // The cast relies on the grid holding only CFontRow rows, which is all FillFonts adds.
    // Descending order negates the whole result, so any order between the kinds turns round too.
    int32_t Compare(const CYqTRow& other, int32_t columnId, bool ascending) const override
    {
        const int32_t order =
            dlgFontCompare(entry, static_cast<const CFontRow&>(other).entry, columnId, dlgFontSeparateKinds());
        return ascending ? order : -order;
    }
    const DlgFontEntry& Entry() const { return entry; }

private:
    const DlgFontEntry& entry;
};

void FontNameCell(HDC dc, const RECT& cell, const CFontRow& row)
{
    dlgPaintFontKindMark(dc, cell.left + 2, cell.top + 1, row.Entry().trueType);
    // The mark starts at 2 and is 15 wide, so it ends at 17 and the text at 18 leaves one pixel
    // between. The colour is the one already set in the DC.
    dlgPaintCellText(dc, cell.left + 18, cell.top + 1, row.Entry().name, GetTextColor(dc));
}

struct SelectFontRun {
    DlgSelectFontRecord* record = nullptr;
    std::vector<DlgFontEntry> entries;
    // Declared after the entries and so destroyed before them, which keeps the rows' references
    // valid to the end.
    YqGridWnd grid;
    HWND dialog = nullptr;

    // Copies the current row's font into the record. With no current row it returns false and
    // leaves the record alone, and read passes that on so that OK is refused.
    bool Take()
    {
        const auto* row = static_cast<const CFontRow*>(grid.CurrentRow());
        if (!row)
            return false;
        record->name = row->Entry().name;
        record->trueType = row->Entry().trueType;
        return true;
    }
};

void FillFonts(HWND dialog, SelectFontRun& run)
{
    run.dialog = dialog;
    if (!dlgHostGrid(dialog, kDlgSelectFontGridId, run.grid))
        return;
    const DlgKeptLayout& kept = dlgSelectFontKept();
    // This array and the two below run in parallel by column. The widths here are the defaults
    // given to dlgColumnWidth beside the kept ones.
    constexpr int32_t kDefaults[] = {200, 160, 85};
    constexpr std::u16string_view kTitles[] = {u"DG_SF_H_NAME", u"DG_SF_H_FILE", u"DG_SF_H_FSIZE"};
    constexpr uint32_t kKinds[] = {kGridKindPainted, kGridKindLeft, kGridKindRight};
    for (size_t c = 0; c < 3; ++c)
        run.grid.AddColumn(kKinds[c], static_cast<int32_t>(c), dlgKeyText(kTitles[c]),
                           dlgColumnWidth(kept, c, kDefaults[c]), true);
    run.grid.cellPainter = [](HDC dc, const RECT& cell, YqGridWnd*, CYqTRow* row, int32_t column) {
        if (row && column == kDlgFontColName)
            FontNameCell(dc, cell, *static_cast<const CFontRow*>(row));
    };
    // A double click accepts the row instead of opening the cell editor. It ends the dialog
    // directly, without read, so it has to call Take itself.
    run.grid.canEditOnDoubleClick = [&run](YqGridWnd*, CYqTRow*, int32_t, bool& edit) {
        edit = false;
        if (run.Take())
            EndDialog(run.dialog, kDlgIdGridOk);
    };
    // An empty list has no entry to index, so nothing is chosen then.
    const DlgFontEntry* chosen =
        run.entries.empty()
            ? nullptr
            : &run.entries[dlgFontInitialEntry(run.entries, run.record->name, run.record->trueType)];
    // Pointers are sorted and not the entries, so the address in chosen stays valid for the
    // comparison below.
    std::vector<const DlgFontEntry*> order;
    for (const DlgFontEntry& e : run.entries)
        order.push_back(&e);
    // A stable sort, so entries that compare equal stay in the order dlgFontList gave them.
    std::ranges::stable_sort(order, [](const DlgFontEntry* a, const DlgFontEntry* b) {
        return dlgFontCompare(*a, *b, kDlgFontColName, dlgFontSeparateKinds()) < 0;
    });
    CYqTRow* select = nullptr;
    for (const DlgFontEntry* e : order) {
        CYqTRow* row = run.grid.AddRow(std::make_unique<CFontRow>(*e));
        if (e == chosen)
            select = row;
    }
    run.grid.Refresh();
    if (select)
        run.grid.SelectRow(select);
    CheckDlgButton(dialog, kDlgSelectFontSeparateId, dlgFontSeparateKinds() ? BST_CHECKED : BST_UNCHECKED);
}

} // namespace

intptr_t dlgShowSelectFont(CBaseWnd& window, DlgSelectFontRecord& record)
{
    SelectFontRun run;
    run.record = &record;
    run.entries = dlgFontList();
    DlgWindowPart part;
    part.window = &window;
    part.okCode = kDlgIdGridOk;
    part.closeResult = kDlgClosed;
    part.kept = &dlgSelectFontKept();
    part.keptGrid = kDlgSelectFontGridId;
    part.fill = [&run](HWND dialog) { FillFonts(dialog, run); };
    part.read = [&run](HWND) { return run.Take(); };
    part.command = [&run](HWND dialog, int id, int code) {
        if (id != kDlgSelectFontSeparateId || code != BN_CLICKED)
            return false;
        // Written through the returned reference. Compare asks for the setting at each comparison,
        // so sorting again is enough to apply it.
        dlgFontSeparateKinds() = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
        run.grid.Sort();
        // Hands the keyboard back to the list after the click on the check box.
        SetFocus(run.grid.List());
        return true;
    };
    // The active window comes first, so a picker opened from another dialog belongs to that dialog
    // and not to the drawing window behind it.
    const HWND owner = GetActiveWindow() ? GetActiveWindow() : dlgOwnerOf(window);
    const intptr_t result = dlgShowFrame(kDlgSelectFontLayout, owner, part);
    window.Redraw();
    // Negative results are turned into 0, so the caller sees no negative code.
    return result < 0 ? 0 : result;
}
