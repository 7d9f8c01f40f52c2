// The External References dialog's window on the frame: the external drawings in a hosted grid,
// the full path of the current one under it, and the menu of a right click.
#include "engine/dialogs/dlg_xrefs.h"

#include "engine/base/win32/gridwindow.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/database/db_xref_list.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/dlg_grid_win32.h"
#include "engine/window/wnd_window.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace {

// One external drawing of the grid. Its record is compared with the live list before every use.
class CXreRow final : public CYqTRow {
public:
    explicit CXreRow(const ZvXrefDrw* shown) : record(shown) {}
    bool GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text) override
    {
        // The pointer is only looked up until the list confirms it, and dereferenced after that. A
        // record that has left the list gives empty text, reported as no text.
        text = dbXrefContains(record) ? DlgXrefs::CellText(*record, columnId) : std::u16string();
        return !text.empty();
    }
    bool SetCellText(YqGridWnd*, int32_t, std::u16string_view) override { return false; }
    int32_t Compare(const CYqTRow& other, int32_t columnId, bool ascending) const override
    {
        const ZvXrefDrw* theirs = static_cast<const CXreRow&>(other).record;
        // If either record has left the list there is nothing to read, so the rows count as equal.
        if (!dbXrefContains(record) || !dbXrefContains(theirs))
            return 0;
        return dlgRowOrder(DlgXrefs::Compare(*record, *theirs, columnId), ascending);
    }
    const ZvXrefDrw* Record() const { return record; }

private:
    const ZvXrefDrw* record;
};

const ZvXrefDrw* XreRecordOf(const CYqTRow* row)
{
    // The cast relies on the grid holding CXreRow rows alone; no row gives no record.
    return row ? static_cast<const CXreRow*>(row)->Record() : nullptr;
}

// Runs one showing of the dialog. Show hands the frame callbacks that capture this object, Fill
// sets up the grid, and Refill rebuilds its rows at the start and after menu commands that ask for
// it.
class XrefsWindow {
public:
    explicit XrefsWindow(DlgXrefs& shown) : state(shown) {}

    intptr_t Show()
    {
        DlgWindowPart part;
        part.kept = &Kept();
        part.keptGrid = kDlgXreGridId;
        part.cancelResult = kDlgIdCancel;
        // The menu's Exit ends with this same value, while the Close button ends with the value of
        // cancelResult, so the caller can tell the two apart.
        part.closeResult = kDlgXrefsExit;
        part.fill = [this](HWND dialog) { Fill(dialog); };
        part.command = [this](HWND dialog, int id, int) {
            if (id != kDlgXreCloseId)
                return false;
            EndDialog(dialog, kDlgIdCancel);
            return true;
        };
        // The grid is refitted on WM_SIZE, but an empty result is returned for every message, so
        // none is claimed here.
        part.message = [this](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_SIZE)
                dlgFitGrid(dialog, grid, kDlgXreGridPlaceId);
            return std::nullopt;
        };
        return dlgShowFrame(kDlgXrefsLayout, dlgOwnerOf(state.Window()), part);
    }

private:
    // Where the dialog was left, its size and column widths, for the life of the process.
    static DlgKeptLayout& Kept()
    {
        static DlgKeptLayout kept{.width = kDlgXrefsWidth, .height = kDlgXrefsHeight};
        return kept;
    }

    YqWindowRef Ref() const { return reinterpret_cast<YqWindowRef>(self); }

    void Fill(HWND dialog)
    {
        // Set before anything else, because Ref, ShowPath and Refill all work on this handle.
        self = dialog;
        // A long path keeps to its one line, its middle left out.
        const HWND line = GetDlgItem(dialog, kDlgXrePathId);
        SetWindowLongPtrW(line, GWL_STYLE, GetWindowLongPtrW(line, GWL_STYLE) | SS_PATHELLIPSIS);
        // A click picks the record and shows its path but never opens the cell. Double click and
        // Enter are refused below as well, and SetCellText rejects any text.
        grid.canEditOnClick = [this](YqGridWnd*, CYqTRow* row, int32_t, bool& edit) {
            edit = false;
            ShowPath(DlgXrefs::Pick(XreRecordOf(row)));
        };
        grid.canEditOnDoubleClick = [](YqGridWnd*, CYqTRow*, int32_t, bool& edit) { edit = false; };
        grid.canEditOnEnter = [](YqGridWnd*, CYqTRow*, int32_t, bool& edit) { edit = false; };
        grid.onRightClick = [this](YqGridWnd*, CYqTRow* row, int32_t) { Menu(row); };
        // The handlers are in place before the grid is made, and rows are added only if that
        // succeeds.
        if (dlgMakeGrid(dialog, grid, kDlgXreGridPlaceId, kDlgXreGridId, kDlgXrefsColumns, &Kept()))
            Refill();
    }

    void Refill()
    {
        std::vector<std::unique_ptr<CYqTRow>> rows;
        for (const ZvXrefDrw* record : DlgXrefs::Records())
            rows.push_back(std::make_unique<CXreRow>(record));
        // Counted before the rows are moved into the grid, since the caption below still needs the
        // number.
        const size_t count = rows.size();
        const ZvXrefDrw* current = dbXrefCurrent();
        // Selects the row of the current record; without a current record the test fails for every
        // row and the path line is emptied.
        dlgFillGrid(grid, std::move(rows), kDlgXreColName,
                    [current](CYqTRow& row) { return current && XreRecordOf(&row) == current; });
        ShowPath(current ? DlgXrefs::Pick(current) : std::u16string());
        SetWindowTextW(self, yqW(DlgXrefs::Caption(count).c_str()));
    }

    void ShowPath(const std::u16string& path) { dlgSetItemText(self, kDlgXrePathId, path); }

    void Menu(CYqTRow* row)
    {
        // The clicked row is picked before the menu opens, because the commands below are given no
        // row. A click beside the rows leaves the pick alone and asks MenuItems for the menu
        // without a row.
        if (row)
            ShowPath(DlgXrefs::Pick(XreRecordOf(row)));
        POINT at{};
        GetCursorPos(&at);
        const std::vector<YqMenuItem> items = DlgXrefs::MenuItems(row != nullptr);
        // Reload and delete report whether the list has to be rebuilt. Unload never asks for it:
        // its rows stay and the repaint at the end shows the new state.
        bool refill = false;
        switch (yqPopupMenu(Ref(), items, at.x, at.y)) {
        case kDlgXreMenuReload:
            refill = state.ReloadFile(Ref());
            break;
        case kDlgXreMenuFolder:
            refill = state.ReloadFolder(Ref());
            break;
        case kDlgXreMenuUnload:
            state.Unload();
            break;
        case kDlgXreMenuDelete:
            refill = state.Delete(Ref());
            break;
        case kDlgXreMenuExit:
            EndDialog(self, kDlgXrefsExit);
            // The dialog is ending, so the grid is neither refilled nor repainted.
            return;
        default:
            break;
        }
        // The rows are replaced here, so the row argument must not be used after this point.
        if (refill)
            Refill();
        InvalidateRect(grid.List(), nullptr, FALSE);
    }

    // Belongs to the caller and must outlive this window object.
    DlgXrefs& state;
    YqGridWnd grid;
    HWND self = nullptr;
};

} // namespace

intptr_t dlgShowXrefs(DlgXrefs& state)
{
    XrefsWindow shown(state);
    return shown.Show();
}
