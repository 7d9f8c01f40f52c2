// The Clipping Rectangles manager on the frame: the rows in a read-only grid above the buttons,
// Add, Delete and Divide refilling it from the block, Edit (or a double-click) on the current row,
// the two check boxes taken as they are clicked; its place and column widths kept.
#include "engine/base/win32/gridwindow.h"
#include "engine/dialogs/dlg_crects.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace {

// A row of the grid: the data's row of its index, in the list order whatever column is clicked.
class CRectGridRow final : public CYqTRow {
public:
    // The row keeps references, not copies, so the window and the data must outlive the grid. In
    // dlgShowClipRects they belong to the caller and the grid is a local.
    CRectGridRow(CBaseWnd& shownFor, const DlgClipRectsData& shown, size_t rowIndex)
        : window(shownFor), data(shown), index(rowIndex)
    {
    }
    // The text is made from data.rows at each call, so a changed rectangle shows after a mere
    // repaint. An index past the end, as a row has when the data has shrunk before the grid is
    // refilled, gives no text instead of reading beyond the vector.
    bool GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text) override
    {
        if (columnId < 0 || index >= data.rows.size())
            return false;
        const ZvDbDrawing* drawing = window.ShownDrawing();
        text = dlgClipRectCellText(data.rows[index], static_cast<size_t>(columnId), drawing);
        return true;
    }
    bool SetCellText(YqGridWnd*, int32_t, std::u16string_view) override { return false; }
    int32_t Compare(const CYqTRow&, int32_t, bool) const override { return 0; }
    size_t Index() const { return index; }

private:
    CBaseWnd& window;
    const DlgClipRectsData& data;
    size_t index;
};

// Rebuilds all rows, since a row knows its rectangle by index alone and adding or deleting one
// shifts the others. The row of data.current is selected again and the caption gets the new count.
void CrFillGrid(CBaseWnd& window, YqGridWnd& grid, HWND dialog, const DlgClipRectsData& data)
{
    grid.DeleteAllRows();
    CYqTRow* current = nullptr;
    for (size_t i = 0; i < data.rows.size(); ++i) {
        auto row = std::make_unique<CRectGridRow>(window, data, i);
        row->readOnly = true;
        // The grid takes the row over, so the pointer it returns is the one kept for the
        // selection.
        CYqTRow* added = grid.AddRow(std::move(row));
        if (data.current && *data.current == i)
            current = added;
    }
    grid.Refresh();
    if (current)
        grid.SelectRow(current);
    const std::u16string caption = dlgClipRectsCaption(data.rows.size());
    SetWindowTextW(dialog, reinterpret_cast<const wchar_t*>(caption.c_str()));
}

// The grid at the margin, as wide as the client area less both margins, down to its gap above
// the Divide button.
void CrPlaceGrid(HWND dialog, const YqGridWnd& grid)
{
    RECT client{};
    RECT divide{};
    HWND button = GetDlgItem(dialog, kDlgCrDivideId);
    if (!grid.Window() || !button || !GetClientRect(dialog, &client) || !GetWindowRect(button, &divide))
        return;
    // GetWindowRect gives screen coordinates; both corners are converted to the dialog's, in which
    // MoveWindow places its child.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&divide), 2);
    // The lower bound of 1 keeps the size positive when the dialog is smaller than its margins.
    const int width = std::max<int>(client.right - 2 * kDlgCrGridMargin, 1);
    const int height = std::max<int>(divide.top - kDlgCrGridGap - kDlgCrGridMargin, 1);
    MoveWindow(grid.Window(), kDlgCrGridMargin, kDlgCrGridMargin, width, height, TRUE);
    RECT inner{};
    if (grid.List() && GetClientRect(grid.Window(), &inner))
        MoveWindow(grid.List(), 0, 0, inner.right, inner.bottom, TRUE);
}

// Copies the grid's current row into data.current. Without a current row the cast gives null and
// the earlier value stays.
void CrTakeCurrent(const YqGridWnd& grid, DlgClipRectsData& data)
{
    if (const auto* row = dynamic_cast<const CRectGridRow*>(grid.CurrentRow()))
        data.current = row->Index();
}

// The drawing window's rectangle on the screen, which the manager is centred on the first time.
std::optional<POINT> CrCentreOnWindow(CBaseWnd& window, int width, int height)
{
    RECT area{};
    HWND owner = dlgOwnerOf(window);
    if (!owner || !GetWindowRect(owner, &area))
        return std::nullopt;
    // Half of the spare space goes on each side: an owner from 100 to 900 and a dialog 300 wide
    // give 100 + (800 - 300) / 2 = 350. A dialog wider than its owner starts to the left of it.
    return POINT{area.left + ((area.right - area.left - width) >> 1), area.top + ((area.bottom - area.top - height) >> 1)};
}

} // namespace

intptr_t dlgShowClipRects(CBaseWnd& window, DlgClipRectsData& data)
{
    YqGridWnd grid;
    const std::u16string caption = dlgClipRectsCaption(data.rows.size());
    DlgWindowPart part;
    part.title = caption;
    part.kept = &dlgClipRectsKept();
    part.keptGrid = kDlgCrGridId;
    part.okCode = kDlgCRectsOk;
    part.cancelResult = kDlgCRectsCancel;
    part.closeResult = kDlgCRectsClosed;
    part.place = [&window](HWND, int width, int height) { return CrCentreOnWindow(window, width, height); };
    part.fill = [&](HWND dialog) {
        CheckDlgButton(dialog, kDlgCrEditModeId, data.editMode ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kDlgCrVisibleId, data.visible ? BST_CHECKED : BST_UNCHECKED);
        // The 10 by 10 size is a placeholder until CrPlaceGrid. When the grid cannot be made, the
        // dialog opens without it.
        if (!grid.Create(kDlgCrGridMargin, kDlgCrGridMargin, 10, 10, dialog, kDlgCrGridId, false))
            return;
        const auto columns = dlgClipRectsColumns();
        // The column's id is its place in the list, which GetCellText receives back to choose the
        // text. Its width is looked up in the kept layout, with the column's own width passed
        // along.
        for (size_t c = 0; c < columns.size(); ++c)
            grid.AddColumn(kGridKindLeft, static_cast<int32_t>(c), dlgKeyText(columns[c].key),
                           dlgColumnWidth(dlgClipRectsKept(), c, columns[c].width), false);
        // A double-click does not edit in the cell. It posts a click of the Edit button, so the
        // grid finishes with its own mouse message before the Edit dialog opens.
        grid.canEditOnDoubleClick = [dialog](YqGridWnd*, CYqTRow*, int32_t, bool& can) {
            can = false;
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kDlgCrEditId, BN_CLICKED), 0);
        };
        CrPlaceGrid(dialog, grid);
        CrFillGrid(window, grid, dialog, data);
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (code != BN_CLICKED)
            return false;
        // The grid's selection is copied before each button acts, because the functions below get
        // data and not the grid.
        CrTakeCurrent(grid, data);
        switch (id) {
        case kDlgIdOk:
            EndDialog(dialog, kDlgCRectsOk);
            return true;
        case kDlgCrAddOnScreenId:
            // Ends the dialog with a code of its own, so the caller can tell this from OK.
            EndDialog(dialog, kDlgCRectsAddOnScreen);
            return true;
        case kDlgCrEditModeId:
            data.editMode = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
            return true;
        case kDlgCrVisibleId:
            data.visible = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
            return true;
        case kDlgCrAddId:
            if (dlgClipRectsAdd(window, data))
                CrFillGrid(window, grid, dialog, data);
            return true;
        case kDlgCrDeleteId:
            if (dlgClipRectsDelete(window, data, reinterpret_cast<YqWindowRef>(dialog)))
                CrFillGrid(window, grid, dialog, data);
            return true;
        case kDlgCrDivideId:
            if (dlgClipRectsDivide(window, data))
                CrFillGrid(window, grid, dialog, data);
            return true;
        case kDlgCrEditId:
            // Editing leaves the row count and the indexes as they were, so a repaint is enough
            // and the scroll position is not disturbed by a refill.
            if (dlgClipRectsEditRow(window, data) && grid.List())
                InvalidateRect(grid.List(), nullptr, TRUE);
            return true;
        default:
            return false;
        }
    };
    part.read = [&](HWND) {
        CrTakeCurrent(grid, data);
        return true;
    };
    const intptr_t result = dlgShowFrame(kDlgCRectsLayout, dlgOwnerOf(window), part);
    // A negative result becomes 0, so the caller sees no negative code.
    return result < 0 ? 0 : result;
}
