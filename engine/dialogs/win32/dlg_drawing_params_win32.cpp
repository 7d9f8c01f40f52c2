// The Drawing's Parameters dialog on Win32, on the frame: the category tree (101) beside the grid
// of property rows (102), the splitter between them dragged with the mouse, the values drawn by the
// dialog, a click flipping a switch, choosing a colour or opening the in-place editor. Its place,
// size, splitter and column widths are kept in the settings file's layout "DGDPR".
#include "engine/dialogs/dlg_drawing_params.h"

#include "engine/base/grid.h"
#include "engine/base/win32/gridwindow.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/dlg_tree_grid_win32.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_window.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>

namespace {

// One property row: its row number only; the dialog's state gives the texts.
class CPropRow : public CYqTRow {
public:
    // Both arguments are kept as references, so the dialog state and the category table's row
    // entry must outlive this object, which the grid owns until ShowCategory deletes its rows.
    CPropRow(DlgDrawingParams& shown, const DlgDprRow& shownRow) : params(shown), row(shownRow) {}
    bool GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text) override
    {
        // The value is read from the dialog state on each call and no copy is kept here, so after
        // a change it is enough to repaint the list.
        text = columnId == 0 ? std::u16string(yqLangText(row.key)) : params.Text(row.id);
        return true;
    }
    bool SetCellText(YqGridWnd*, int32_t columnId, std::u16string_view text) override
    {
        // Text for the name column is dropped, yet the answer is still true.
        if (columnId == 1)
            params.SetText(row.id, text);
        return true;
    }
    // Every row sorts equal: a header click leaves the order.
    int32_t Compare(const CYqTRow&, int32_t, bool) const override { return 0; }
    int32_t Id() const { return row.id; }
    DlgDprKind Kind() const { return row.kind; }

private:
    DlgDrawingParams& params;
    const DlgDprRow& row;
};

// Joins the category tree, the grid of rows and the edited parameters for one showing of the
// dialog. Fill builds both controls, a tree selection reaches ShowCategory through Notify and
// rebuilds the rows, and a click or Enter on a value goes through ClickValue into the parameters.
// The splitter and column widths live in the saved layout record, which this class changes in
// place.
class DrawingParamsView {
public:
    DrawingParamsView(ZvWindow& shown, DlgDrawingParams& edited)
        : window(shown), params(edited), kept(dlgSavedLayout(kDlgLayoutDrawingParams))
    {
        // The member is a reference to the saved record, so this starting value goes into the
        // record itself and is what LayOut and the frame then see.
        if (kept.splitter <= 0)
            kept.splitter = kDlgDprSplitterStart;
    }

    void Fill(HWND shownDialog)
    {
        // Set first, because the layout, the mouse handling and the colour chooser all work on
        // this handle.
        dialog = shownDialog;
        tree = dlgMakeCategoryTree(dialog, kDlgDprTreeId);
        grid.cellPainter = [this](HDC dc, const RECT& cell, YqGridWnd*, CYqTRow* row, int32_t) { PaintValue(dc, cell, row); };
        // The grid asks this before it opens its editor, and the question itself carries out the
        // click. The column and row tests come first so that a click on a name never flips a
        // switch or opens the colour chooser.
        grid.canEditOnClick = [this](YqGridWnd*, CYqTRow* row, int32_t column, bool& editable) {
            editable = column == 1 && row && ClickValue(*static_cast<CPropRow*>(row));
        };
        // The 10 by 10 size is only provisional; LayOut below gives the grid its real place.
        grid.Create(kDlgTreeGridMargin, kDlgTreeGridMargin, 10, 10, dialog, kDlgDprGridId, false);
        grid.AddColumn(kGridKindLeft, 0, yqLangText(u"DG_DPR_H_NAME"), dlgDprColumnWidth(0, kept.columns[0]), false);
        grid.AddColumn(kGridKindPainted, 1, yqLangText(u"DG_DPR_H_VALUE"), dlgDprColumnWidth(1, kept.columns[1]),
                       false);
        // Stays null when the remembered category is not in the list; the first tree item is then
        // selected instead.
        HTREEITEM chosen = nullptr;
        HTREEITEM first = nullptr;
        for (const DlgDprCategory& c : dlgDprCategories()) {
            const HTREEITEM item = dlgAddCategory(tree, yqLangText(c.key), c.id);
            if (!first)
                first = item;
            if (c.id == dlgDprLastCategory())
                chosen = item;
        }
        // Only now do both the tree and the grid exist. A WM_SIZE that arrives earlier finds this
        // flag false and LayOut does nothing.
        filled = true;
        LayOut();
        // Selecting the item can itself raise TVN_SELCHANGEDW and so fill the grid. The direct
        // ShowCategory call that follows does no harm then, since it deletes the old rows before
        // adding new ones.
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(chosen ? chosen : first));
        ShowCategory(chosen ? dlgDprLastCategory() : 1000);
        SetFocus(tree);
    }

    void LayOut()
    {
        if (filled)
            dlgLayOutTreeGrid(dialog, tree, grid, kept.splitter);
    }

    bool Notify(const NMHDR& header)
    {
        if (header.idFrom != static_cast<UINT_PTR>(kDlgDprTreeId))
            return false;
        if (header.code == TVN_SELCHANGEDW) {
            // The item's lParam is taken as the category id, so tree items must carry the id
            // handed to dlgAddCategory.
            ShowCategory(static_cast<int32_t>(reinterpret_cast<const NMTREEVIEWW&>(header).itemNew.lParam));
            return true;
        }
        if (header.code == TVN_KEYDOWN && reinterpret_cast<const NMTVKEYDOWN&>(header).wVKey == VK_F1) {
            dlgFireHelp(window, kDlgHelpDrawingParams);
            return true;
        }
        return false;
    }

    // The splitter: the strip between the tree and the grid; a press there drags it.
    bool Mouse(UINT message, POINT at)
    {
        if (message != WM_LBUTTONDOWN || !OverSplitter(at))
            return false;
        // Kept in client coordinates, the same ones WM_LBUTTONUP reports, so that the two can be
        // subtracted.
        pressX = at.x;
        dragging = true;
        // With the capture held, the button release reaches the dialog even when the mouse has
        // moved over a child control or out of the window.
        SetCapture(dialog);
        return true;
    }

    std::optional<INT_PTR> Message(UINT message, WPARAM, LPARAM lParam)
    {
        switch (message) {
        case WM_SIZE:
            LayOut();
            return TRUE;
        case WM_LBUTTONUP: {
            // A release that does not end a splitter drag is left unhandled.
            if (!dragging)
                return std::nullopt;
            dragging = false;
            ReleaseCapture();
            RECT client{};
            GetClientRect(dialog, &client);
            // The panes move once, on release, by the distance from the press: pressed at 204 and
            // released at 254 gives 50. The cast to int16_t keeps the sign, because under capture
            // the mouse can be left of the client area: 0xFFF6 must count as -10, not 65526.
            kept.splitter = dlgDprSplitterAfter(ShownSplitter(), static_cast<int16_t>(LOWORD(lParam)) - pressX,
                                                client.right);
            LayOut();
            return TRUE;
        }
        case WM_SETCURSOR: {
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(dialog, &at);
            // During a drag the sizing cursor stays even when the mouse leaves the strip.
            if (!dragging && !OverSplitter(at))
                return std::nullopt;
            SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
            // A dialog procedure returns the result of this message through DWLP_MSGRESULT; its
            // own TRUE only says the message was handled. Without this, default processing could
            // set the cursor back.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        case WM_HELP:
            // F1 reaches the host once, from the tree's own key notice.
            return TRUE;
        case WM_DESTROY:
            // A parent gets WM_DESTROY before its children are destroyed, so the list can still be
            // asked for its widths here. The message is then passed on as unhandled.
            if (grid.List()) {
                kept.columns[0] = ListView_GetColumnWidth(grid.List(), 0);
                kept.columns[1] = ListView_GetColumnWidth(grid.List(), 1);
            }
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    // Enter edits the current cell (OK is not the default button).
    bool Command(int id)
    {
        if (id != kDlgIdOk)
            return false;
        // With no current row Enter does nothing, but it still counts as handled.
        if (auto* row = static_cast<CPropRow*>(grid.CurrentRow())) {
            grid.SetCurrentColumn(1);
            // Enter acts like a click on the value: a switch flips or the colour chooser opens,
            // and only a text row goes on to the editor.
            if (ClickValue(*row))
                grid.EditCurrentCell();
        }
        return true;
    }

    // Handed out by reference so that the frame and this view work on one record.
    DlgKeptLayout& Kept() { return kept; }
    HWND Tree() const { return tree; }

private:
    int32_t ShownSplitter() const
    {
        // Measured from the tree window, so a drag starts from the width really on screen and not
        // from the kept number.
        RECT treeRect{};
        GetWindowRect(tree, &treeRect);
        return treeRect.right - treeRect.left;
    }

    bool OverSplitter(POINT at) const
    {
        RECT treeRect{};
        GetWindowRect(tree, &treeRect);
        // The tree starts one margin in from the left, so the strip begins at its width plus that
        // margin. The right and bottom limits are exclusive.
        const int32_t left = ShownSplitter() + kDlgTreeGridMargin;
        return at.x >= left && at.x < left + kDlgTreeGridSplitterWidth && at.y >= kDlgTreeGridMargin &&
               at.y < kDlgTreeGridMargin + (treeRect.bottom - treeRect.top);
    }

    void ShowCategory(int32_t id)
    {
        // An unknown id leaves the shown rows and the remembered category as they were.
        const DlgDprCategory* category = dlgDprCategory(id);
        if (!category)
            return;
        // Remembered outside this view, so the next opening selects the same category.
        dlgDprLastCategory() = id;
        grid.DeleteAllRows();
        for (const DlgDprRow& r : category->rows)
            grid.AddRow(std::make_unique<CPropRow>(params, r));
        grid.Refresh();
        grid.SelectRow(grid.FirstRow());
    }

    // A click in a value cell: switches flip, colours are chosen, editable rows open the editor.
    bool ClickValue(CPropRow& row)
    {
        // The result says whether the in-place editor should open. It is false for kinds that are
        // dealt with on the spot or cannot be edited.
        switch (row.Kind()) {
        case DlgDprKind::Switch:
            params.Click(row.Id());
            InvalidateRect(grid.List(), nullptr, FALSE);
            return false;
        case DlgDprKind::Colour: {
            // A row without a colour starts the chooser at 0, which is black. The parameter is
            // written only if the chooser reports a choice.
            uint32_t colour = params.Colour(row.Id()).value_or(0);
            if (yqChooseColor(nullptr, reinterpret_cast<YqWindowRef>(dialog), colour))
                params.SetColour(row.Id(), colour);
            InvalidateRect(grid.List(), nullptr, FALSE);
            return false;
        }
        case DlgDprKind::Count:
            return false;
        default:
            return true;
        }
    }

    void PaintValue(HDC dc, const RECT& cell, CYqTRow* shown)
    {
        if (!shown)
            return;
        auto& row = static_cast<CPropRow&>(*shown);
        RECT at{cell.left + 1, cell.top + 1, cell.right, cell.bottom};
        SetBkMode(dc, TRANSPARENT);
        // Having a colour, not the row's kind, decides between the swatch and plain text.
        if (const std::optional<uint32_t> colour = params.Colour(row.Id())) {
            RECT strip{at.left, at.top, at.left + 16, at.bottom};
            FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            // Centres a 10 pixel swatch. For a cell from 20 to 37, the inset area runs from 21 to
            // 37, its middle is 29, and the swatch spans 24 to 34.
            const int32_t top = (at.top + at.bottom) / 2 - 5;
            RECT swatch{at.left + 3, top, at.left + 13, top + 10};
            const HBRUSH fill = CreateSolidBrush(*colour);
            FillRect(dc, &swatch, fill);
            // This brush is made on every paint and must be deleted each time; the stock brushes
            // must not be.
            DeleteObject(fill);
            FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            // The lowest byte is red, then green, then blue: 0x000080FF is written as 255,128,0.
            const std::u16string text = yqFormatPrintf(u"%d,%d,%d", {static_cast<int32_t>(*colour & 0xFF),
                                                                     static_cast<int32_t>((*colour >> 8) & 0xFF),
                                                                     static_cast<int32_t>((*colour >> 16) & 0xFF)});
            // Moves the text past the 16 pixel strip and leaves a gap of 2.
            at.left += 18;
            DrawTextW(dc, yqW(text.c_str()), -1, &at, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
            return;
        }
        const std::u16string text = params.Text(row.Id());
        DrawTextW(dc, yqW(text.c_str()), -1, &at, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }

    ZvWindow& window;
    DlgDrawingParams& params;
    DlgKeptLayout& kept;
    HWND dialog = nullptr;
    HWND tree = nullptr;
    YqGridWnd grid{static_cast<HINSTANCE>(wndPlatform().EngineModule())};
    // True once Fill has made both controls; LayOut depends on it.
    bool filled = false;
    bool dragging = false;
    int32_t pressX = 0;
};

} // namespace

intptr_t dlgShowDrawingInfo(ZvWindow& window, DlgDrawingParams& params)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // The callbacks below hold references to this local view, so they are valid only until
    // dlgShowFrame returns.
    DrawingParamsView view(window, params);
    DlgWindowPart part;
    part.window = &window;
    part.kept = &view.Kept();
    // OK has a code of its own here. That leaves kDlgIdOk, which Windows sends for Enter, free for
    // Command to use for editing a cell.
    part.okCode = kDlgIdGridOk;
    part.fill = [&view](HWND dialog) { view.Fill(dialog); };
    part.notify = [&view](HWND, const NMHDR& header) { return view.Notify(header); };
    part.mouse = [&view](HWND, UINT message, POINT at) { return view.Mouse(message, at); };
    part.message = [&view](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
        return view.Message(message, wParam, lParam);
    };
    part.command = [&view](HWND, int id, int code) { return code == BN_CLICKED && view.Command(id); };
    const intptr_t result = dlgShowFrame(kDlgDprLayout, dlgOwnerOf(window), part);
    // Whatever else the frame returns, a failure included, becomes 0.
    return result == kDlgIdGridOk ? kDlgIdGridOk : 0;
}
