// The System Parameters dialog on Win32, on the frame: the one category "Window & Cursor" in the
// tree (101), its rows in the grid (102) with the zoom and pan steps editable but kept nowhere,
// Load and Save choosing a profile file, Default asking before the rows are filled again. Its place,
// size and column widths are kept for the process.
#include "engine/dialogs/dlg_options.h"

#include "engine/base/grid.h"
#include "engine/base/win32/gridwindow.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/dlg_tree_grid_win32.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>

namespace {

// Runs the System Parameters dialog as a category tree beside a grid of names and values. The
// callbacks given to the frame forward to an OptionsView: Fill builds the tree and grid, and
// selecting the category fills the rows. Later messages come back through Message, Command and
// Notify. Splitter and column widths sit in one static record that outlasts each dialog. Typed
// values are parsed but not stored, so OK yields just its code.
constexpr int32_t kOptCategory = 1000;

// Holds references to the window and to the row's description, so both must outlive the row.
class COptRow : public CYqTRow {
public:
    COptRow(const ZvWindow& shown, const DlgOptRow& shownRow) : window(shown), row(shownRow) {}
    bool GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text) override
    {
        // Column 0 gives the name in the current language. For other columns this is the editor's
        // text; what the value cell shows is painted from dlgOptCellText instead.
        text = columnId == 0 ? std::u16string(yqLangText(row.key)) : dlgOptEditorText(window, row.id);
        return true;
    }
    // The typed number is read and kept nowhere.
    bool SetCellText(YqGridWnd*, int32_t, std::u16string_view text) override
    {
        return dlgOptReadTyped(row.id, text).has_value();
    }
    // Rows count as equal, so sorting has no order to impose on them.
    int32_t Compare(const CYqTRow&, int32_t, bool) const override { return 0; }
    const DlgOptRow& Row() const { return row; }

private:
    const ZvWindow& window;
    const DlgOptRow& row;
};

// Built at the first call and shared by later openings. Callers change it through the reference,
// and the frame gets its address in part.kept.
DlgKeptLayout& OptionsKept()
{
    static DlgKeptLayout kept;
    return kept;
}

class OptionsView {
public:
    explicit OptionsView(ZvWindow& shown) : window(shown)
    {
        // Zero or less means no splitter position is kept yet; a positive one from an earlier
        // opening stays.
        if (OptionsKept().splitter <= 0)
            OptionsKept().splitter = 180;
    }

    void Fill(HWND shownDialog)
    {
        dialog = shownDialog;
        tree = dlgMakeCategoryTree(dialog, kDlgOptTreeId);
        grid.cellPainter = [this](HDC dc, const RECT& cell, YqGridWnd*, CYqTRow* row, int32_t) {
            if (!row)
                return;
            // The cast relies on ShowRows adding nothing but COptRow objects to this grid.
            const std::u16string text = dlgOptCellText(window, static_cast<COptRow*>(row)->Row().id);
            RECT at{cell.left + 1, cell.top + 1, cell.right, cell.bottom};
            SetBkMode(dc, TRANSPARENT);
            DrawTextW(dc, yqW(text.c_str()), -1, &at, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        };
        grid.canEditOnClick = [](YqGridWnd*, CYqTRow* row, int32_t column, bool& editable) {
            // Needs the value column, a row that is there and a description marked editable; the
            // null test must precede the cast's use.
            editable = column == 1 && row && static_cast<COptRow*>(row)->Row().editable;
        };
        // The 10 by 10 size is provisional, as LayOut runs at the end of Fill.
        grid.Create(kDlgTreeGridMargin, kDlgTreeGridMargin, 10, 10, dialog, kDlgOptGridId, false);
        const DlgKeptLayout& kept = OptionsKept();
        grid.AddColumn(kGridKindLeft, 0, yqLangText(u"DG_OPT_H_NAME"), dlgColumnWidth(kept, 0, kDlgOptNameWidth), false);
        grid.AddColumn(kGridKindPainted, 1, yqLangText(u"DG_OPT_H_VALUE"), dlgColumnWidth(kept, 1, kDlgOptValueWidth),
                       false);
        FillTree();
        // LayOut returns early until this is set, so a WM_SIZE during the building does not reach
        // a half-made tree or grid.
        filled = true;
        LayOut();
    }

    void FillTree()
    {
        // Emptying the tree first lets Default call this again without adding a second category.
        SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        const HTREEITEM item = dlgAddCategory(tree, yqLangText(u"DG_OPT_CURSOR"), kOptCategory);
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        // The selection above may already have filled the rows through TVN_SELCHANGED. ShowRows
        // clears the grid first, so a second filling does no harm.
        ShowRows();
        SetFocus(tree);
    }

    void LayOut()
    {
        if (!filled)
            return;
        dlgLayOutTreeGrid(dialog, tree, grid, OptionsKept().splitter);
        RECT client{};
        GetClientRect(dialog, &client);
        RECT button{};
        GetWindowRect(GetDlgItem(dialog, kDlgIdHelp), &button);
        // From the right: Help 6 pixels from the edge, then Default, Save, Load, Cancel and OK, each
        // 3 pixels left of the one before and of Help's size.
        const int32_t width = button.right - button.left;
        const int32_t buttonHeight = button.bottom - button.top;
        // With a client width of 600 and buttons 75 wide, Help starts at 519, then Default at 441,
        // Save 363, Load 285, Cancel 207 and OK 129.
        int32_t x = client.right - 6 - width;
        for (const int id : {kDlgIdHelp, kDlgOptDefaultId, kDlgOptSaveId, kDlgOptLoadId, kDlgIdCancel, kDlgIdGridOk}) {
            MoveWindow(GetDlgItem(dialog, id), x, client.bottom - 6 - buttonHeight, width, buttonHeight, TRUE);
            x -= width + 3;
        }
    }

    bool Notify(const NMHDR& header)
    {
        if (header.idFrom != static_cast<UINT_PTR>(kDlgOptTreeId))
            return false;
        if (header.code == TVN_SELCHANGEDW) {
            ShowRows();
            return true;
        }
        // NMTVKEYDOWN begins with an NMHDR, so the cast holds once the code is known to be
        // TVN_KEYDOWN.
        if (header.code == TVN_KEYDOWN && reinterpret_cast<const NMTVKEYDOWN&>(header).wVKey == VK_F1) {
            dlgFireHelp(window, kDlgHelpOptions);
            return true;
        }
        return false;
    }

    bool Command(int id)
    {
        switch (id) {
        case kDlgOptLoadId:
        case kDlgOptSaveId:
            dlgOptChooseProfile(reinterpret_cast<YqWindowRef>(dialog), id == kDlgOptSaveId);
            return true;
        case kDlgOptDefaultId:
            // Yes rebuilds the tree and rows from the window's present values. Other answers
            // change nothing, but the click still counts as handled.
            if (yqMessageBox(reinterpret_cast<YqWindowRef>(dialog), yqLangText(u"DG_OPT_ASKDEFAULT"),
                             yqLangText(u"DG_OPTIONS"), kMbYesNo | kMbIconQuestion) == kIdYes)
                FillTree();
            return true;
        default:
            return false;
        }
    }

    // An empty result means the message is not answered here. WM_DESTROY also ends that way, after
    // its widths are stored.
    std::optional<INT_PTR> Message(UINT message)
    {
        if (message == WM_SIZE) {
            LayOut();
            return TRUE;
        }
        // Answered without action; F1 in the tree opens help through Notify.
        if (message == WM_HELP)
            return TRUE;
        // The list is a child and still exists when its parent gets WM_DESTROY, so this is the
        // last moment to read the widths. A null list means the grid was never created.
        if (message == WM_DESTROY && grid.List()) {
            OptionsKept().columns[0] = ListView_GetColumnWidth(grid.List(), 0);
            OptionsKept().columns[1] = ListView_GetColumnWidth(grid.List(), 1);
        }
        return std::nullopt;
    }

private:
    void ShowRows()
    {
        grid.DeleteAllRows();
        for (const DlgOptRow& r : dlgOptRows())
            grid.AddRow(std::make_unique<COptRow>(window, r));
        grid.Refresh();
        grid.SelectRow(grid.FirstRow());
    }

    ZvWindow& window;
    HWND dialog = nullptr;
    HWND tree = nullptr;
    YqGridWnd grid{static_cast<HINSTANCE>(wndPlatform().EngineModule())};
    bool filled = false;
};

} // namespace

intptr_t dlgShowOptions(ZvWindow& window)
{
    // The tree and list view classes must be registered before such controls can be created.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // The callbacks below hold this local by reference, so they must not run after the function
    // returns.
    OptionsView view(window);
    DlgWindowPart part;
    part.window = &window;
    part.kept = &OptionsKept();
    // OK has its own id in this dialog, so the final comparison uses kDlgIdGridOk; other results
    // become 0.
    part.okCode = kDlgIdGridOk;
    part.fill = [&view](HWND dialog) { view.Fill(dialog); };
    part.notify = [&view](HWND, const NMHDR& header) { return view.Notify(header); };
    part.command = [&view](HWND, int id, int code) { return code == BN_CLICKED && view.Command(id); };
    part.message = [&view](HWND, UINT message, WPARAM, LPARAM) { return view.Message(message); };
    const intptr_t result = dlgShowFrame(kDlgOptLayout, dlgOwnerOf(window), part);
    return result == kDlgIdGridOk ? kDlgIdGridOk : 0;
}
