// The Layouts Manager's window on the frame: the layouts in a hosted grid (status painted, the
// caption edited in place on a second click, the paper's Page dialog on a click, a double click
// makes the layout current), the New, Delete and Current buttons, the current-layout line and the
// synchronised-zoom switch.
#include "engine/dialogs/dlg_layout_manager.h"

#include "engine/base/win32/gridwindow.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_page.h"
#include "engine/dialogs/dlg_page.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/window/wnd_window.h"

#include <windows.h>

#include <memory>

namespace {

// Where the grid lies, in dialog units.
constexpr RECT kLoGridUnits{4, 22, 386, 224};

// One layout of the grid, held by its block's serial number.
class CLoRow final : public CYqTRow {
public:
    // Holds a serial instead of a block pointer; texts, renaming and sorting go through the
    // manager with that serial. The manager is held by reference and has to outlive the rows.
    CLoRow(DlgLayoutsManager& shown, int32_t blockSerial) : manager(shown), serial(blockSerial) {}
    bool GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text) override
    {
        // An empty text is reported as false, that is, as no text for the cell.
        text = manager.CellText(serial, columnId);
        return !text.empty();
    }
    // Refuses edits outside the Name column; otherwise the manager's Rename decides whether the
    // new name is accepted.
    bool SetCellText(YqGridWnd*, int32_t columnId, std::u16string_view text) override
    {
        return columnId == kDlgLoColumnName && manager.Rename(serial, text);
    }
    int32_t Compare(const CYqTRow& other, int32_t columnId, bool ascending) const override
    {
        // The cast relies on the grid holding nothing but CLoRow rows, which Refill ensures.
        // Descending order is the same comparison with its sign turned.
        const int32_t order = manager.Compare(serial, static_cast<const CLoRow&>(other).serial, columnId);
        return ascending ? order : -order;
    }
    int32_t Serial() const { return serial; }

private:
    DlgLayoutsManager& manager;
    int32_t serial;
};

// Gives 0 for no row, which the Delete button takes as nothing to delete.
int32_t SerialOf(const CYqTRow* row)
{
    return row ? static_cast<const CLoRow*>(row)->Serial() : 0;
}

// The status glyph: a small filled box in the status's colour, 2 pixels in.
COLORREF StatusColour(DlgLoStatus status)
{
    switch (status) {
    case DlgLoStatus::Current:
        return RGB(0, 160, 0);
    case DlgLoStatus::Deleted:
        return RGB(200, 0, 0);
    case DlgLoStatus::Holds:
        return RGB(0, 0, 200);
    default:
        return RGB(200, 200, 200);
    }
}

// Runs one Layouts Manager dialog. Show hands the frame its callbacks, Fill builds the grid when
// the dialog exists, and clicks and buttons then go to the manager, after which ShowLines or
// Refill brings the window up to date. Rows are known by serial throughout, so no row pointer is
// remembered between clicks.
class LayoutsWindow {
public:
    explicit LayoutsWindow(DlgLayoutsManager& shown) : manager(shown) {}

    intptr_t Show()
    {
        DlgWindowPart part;
        part.window = &manager.Window();
        part.okCode = kDlgIdGridOk;
        part.kept = &Kept();
        part.keptGrid = kDlgLoGridId;
        part.fill = [this](HWND dialog) { Fill(dialog); };
        part.command = [this](HWND dialog, int id, int code) { return Command(dialog, id, code); };
        return dlgShowFrame(kDlgLayoutsLayout, dlgOwnerOf(manager.Window()), part);
    }

private:
    // Where the manager was left and its column widths, for the life of the process.
    static DlgKeptLayout& Kept()
    {
        // One object serves both sides: Show gives it to the frame, and Fill reads the column
        // widths from it.
        static DlgKeptLayout kept;
        return kept;
    }

    void Fill(HWND dialog)
    {
        self = dialog;
        dlgSetItemText(dialog, kDlgLoNewId, u"+");
        dlgSetItemText(dialog, kDlgLoDeleteId, u"x");
        dlgSetItemText(dialog, kDlgLoCurrentId, u">");
        CheckDlgButton(dialog, kDlgLoSyncZoomId, manager.SyncZoom() ? BST_CHECKED : BST_UNCHECKED);
        // Copied because MapDialogRect converts in place from dialog units to pixels, so that the
        // grid follows the dialog's font. The 4 to 386 span is 382 units wide before the
        // conversion.
        RECT area = kLoGridUnits;
        MapDialogRect(dialog, &area);
        if (!grid.Create(area.left, area.top, area.right - area.left, area.bottom - area.top, dialog, kDlgLoGridId,
                         true))
            return;
        // The column id is also the index into kDlgLoColumnTable and into the kept widths, so the
        // three must stay in the same order.
        for (int32_t c = 0; c < kDlgLoColumns; ++c) {
            const uint32_t kind = c == kDlgLoColumnStatus    ? kGridKindPainted
                                  : c == kDlgLoColumnObjects ? kGridKindRight
                                                             : kGridKindLeft;
            const int32_t width = dlgColumnWidth(Kept(), static_cast<size_t>(c), kDlgLoColumnTable[c].width);
            grid.AddColumn(kind, c, dlgKeyText(kDlgLoColumnTable[c].titleKey), width, true);
        }
        grid.SetCurrentColumn(kDlgLoColumnName);
        // The column argument is ignored because Status is the one column added with the painted
        // kind. The box is 16 by 14 pixels: from 2 to 18 across and from 2 to 16 down. The brush
        // is freed for each cell once the box is drawn.
        grid.cellPainter = [this](HDC dc, const RECT& cell, YqGridWnd*, CYqTRow* row, int32_t) {
            const HBRUSH brush = CreateSolidBrush(StatusColour(manager.Status(SerialOf(row))));
            const RECT box{cell.left + 2, cell.top + 2, cell.left + 18, cell.top + 16};
            FillRect(dc, &box, brush);
            FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            DeleteObject(brush);
        };
        grid.canEditOnClick = [this](YqGridWnd*, CYqTRow* row, int32_t column, bool& edit) {
            OnClick(row, column, edit);
        };
        grid.canEditOnDoubleClick = [this](YqGridWnd*, CYqTRow* row, int32_t column, bool& edit) {
            edit = false;
            // Paper is left out because a single click there already opens the Page dialog.
            if (column != kDlgLoColumnPaper)
                MakeCurrent(SerialOf(row));
        };
        Refill();
    }

    // Builds the rows again in the manager's order, then applies the user's sorting if a sort
    // column is set. The row of the block shown in the window is found by serial afterwards, so
    // its position after sorting does not matter.
    void Refill()
    {
        grid.DeleteAllRows();
        for (const int32_t serial : manager.Rows())
            grid.AddRow(std::make_unique<CLoRow>(manager, serial));
        grid.Refresh();
        if (grid.SortOrder().column >= 0)
            grid.Sort();
        for (int i = 0; i < grid.RowCount(); ++i)
            if (ZvDbBlock* shown = manager.Window().Block(); shown && SerialOf(grid.GetRow(i)) == shown->Serial())
                grid.SelectRow(grid.GetRow(i));
        ShowLines();
    }

    // Brings the current-layout line, the caption and the painted cells into step with the manager
    // without touching the rows, so selection and order stay as they are.
    void ShowLines()
    {
        dlgSetItemText(self, kDlgLoCurrentLineId, manager.CurrentLine());
        SetWindowTextW(self, yqW(manager.Caption().c_str()));
        InvalidateRect(grid.List(), nullptr, FALSE);
    }

    // The first click on the name of layout 7 stores 7 and leaves edit false; a second click on it
    // finds 7 and opens the editor. A click on another name stores that serial, and a click in
    // another column resets it to 0.
    void OnClick(CYqTRow* row, int32_t column, bool& edit)
    {
        edit = false;
        const int32_t serial = SerialOf(row);
        if (column == kDlgLoColumnName) {
            edit = lastClicked == serial;
            lastClicked = serial;
            return;
        }
        lastClicked = 0;
        ZvDbBlock* block = manager.BlockOf(serial);
        // The Page dialog needs a paper layout that has a page; for other layouts the click does
        // nothing more.
        if (column == kDlgLoColumnPaper && block && block->IsPaperLayout() && block->Page()) {
            dlgPageProps(*block->Page(), manager.Window());
            InvalidateRect(grid.List(), nullptr, FALSE);
        }
    }

    void Warn(std::u16string_view text)
    {
        manager.Window().ShowMessage(kMbOk | kMbIconWarning, text);
    }

    // The manager returns nothing on success and the language key of the reason on refusal. The
    // lines are refreshed in both cases.
    void MakeCurrent(int32_t serial)
    {
        if (const std::optional<std::u16string_view> refused = manager.MakeCurrent(serial))
            Warn(yqLangText(*refused));
        ShowLines();
    }

    // Handles button clicks only; true means that the id was dealt with, even if there was nothing
    // to do, as with Delete on no row.
    bool Command(HWND dialog, int id, int code)
    {
        if (code != BN_CLICKED)
            return false;
        switch (id) {
        case kDlgLoNewId:
            if (manager.New())
                Refill();
            return true;
        case kDlgLoDeleteId: {
            const int32_t serial = SerialOf(grid.CurrentRow());
            if (!serial)
                return true;
            // The warning joins two texts: the reason returned by the manager and a fixed closing
            // text.
            if (const std::optional<std::u16string_view> refused = manager.Delete(serial))
                Warn(std::u16string(yqLangText(*refused)) + std::u16string(yqLangText(u"DG_LO_NODEL3")));
            // The rows are not rebuilt after a delete: StatusColour has a colour of its own for a
            // deleted layout, and the repaint shows it.
            ShowLines();
            SetFocus(grid.List());
            return true;
        }
        case kDlgLoCurrentId:
            MakeCurrent(SerialOf(grid.CurrentRow()));
            return true;
        case kDlgLoSyncZoomId:
            manager.ToggleSyncZoom();
            // The box is set from the manager's state after the toggle, so it shows what the
            // manager holds and not merely that it was clicked.
            CheckDlgButton(dialog, kDlgLoSyncZoomId, manager.SyncZoom() ? BST_CHECKED : BST_UNCHECKED);
            return true;
        default:
            return false;
        }
    }

    DlgLayoutsManager& manager;
    YqGridWnd grid;
    HWND self = nullptr;
    // The serial last clicked in the Name column, 0 when the next click there is to count as the
    // first.
    int32_t lastClicked = 0;
};

} // namespace

intptr_t dlgShowLayouts(DlgLayoutsManager& manager)
{
    LayoutsWindow shown(manager);
    return shown.Show();
}
