// The grid window: creation, rebuilding the list view from the rows, drawing rows, clicks, marks,
// keys, sorting, the in-place editors with their keyboard hook, and dragging rows.
#include "engine/base/win32/gridwindow.h"

#include "engine/base/base_state.h"
#include "engine/base/win32/message_point.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/window_class.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// Hosts a report list view in a window of its own and keeps it in step with a separately owned
// list of row objects. List items hold just a pointer to their row, so drawing, sorting and clicks
// go from item index to row through GetRow, while Refresh must follow row additions before they
// show. The list's notifications and draw requests reach HandleMessage, which moves the current
// cell, changes marks, sorts, or opens a text or drop-down editor. While an editor is open, a
// keyboard hook kept in process-wide state turns its control keys into WM_KEYDOWN messages to the
// grid window. Closing an editor, by whichever path, also releases that hook.
constexpr int kEditHeight = 15;
constexpr int kComboHeight = 300;
// Stands in for the text of list items and combo entries; both are owner-drawn, so what the user
// sees comes from the drawing code and not from this string.
constexpr wchar_t kPlaceholder[] = L"!";

// The high bit of GetKeyState means the key is down, as of the message being handled rather than
// at this very instant.
bool keyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// Builds an 8 by 8 bitmap at 32 bits per pixel. The face colour is read once here, so an arrow
// keeps the button colour that was current when it was made.
GdiBitmap makeArrow(bool up)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    std::array<uint32_t, 64> pixels{};
    for (int32_t row = 0; row < 8; ++row)
        for (int32_t column = 0; column < 8; ++column) {
            const uint8_t kind = yqGridArrowPixel(up, column, row);
            const COLORREF c = kind == 1 ? RGB(0, 0, 0) : kind == 2 ? RGB(128, 128, 128) : face;
            // COLORREF keeps red in the lowest byte while the bitmap wants blue there, so the
            // channels are repacked: RGB(240, 230, 220) is 0x00DCE6F0 as a COLORREF and becomes
            // 0x00F0E6DC.
            pixels[static_cast<size_t>(row * 8 + column)] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return GdiBitmap(CreateBitmap(8, 8, 1, 32, pixels.data()));
}

// Callback for ListView_SortItems: the first two values are the items' lParam, that is the row
// pointers stored by Refresh, and the third is the grid passed by Sort. Without a valid sort
// column the rows compare equal. The direction goes into Compare, so the result must not be
// negated here.
int CALLBACK compareRows(LPARAM first, LPARAM second, LPARAM grid)
{
    const auto* self = reinterpret_cast<const YqGridWnd*>(grid);
    const auto* a = reinterpret_cast<const CYqTRow*>(first);
    const auto* b = reinterpret_cast<const CYqTRow*>(second);
    const YqGridSortOrder& order = self->SortOrder();
    const YqGridColumns& columns = self->Columns();
    if (!a || !b || !columns.Valid(order.column))
        return 0;
    return a->Compare(*b, columns.At(order.column).id, order.ascending);
}

} // namespace

// Runs for keyboard messages of the thread that opened the editor. Keys the editor needs itself,
// such as letters, pass on down the hook chain; the control keys are swallowed and handed to the
// grid window, which ends up in OnEditorKey.
LRESULT CALLBACK yqGridKeyHook(int code, WPARAM wParam, LPARAM lParam)
{
    GridKeyHookState& state = baseState().gridKeyHook;
    if (code == HC_ACTION && state.grid) {
        auto* grid = static_cast<YqGridWnd*>(state.grid);
        // The first event is the release of the key that opened the editor.
        if (state.events++ > 0) {
            const auto key = static_cast<UINT>(wParam);
            const bool common = key == VK_RETURN || key == VK_TAB || key == VK_ESCAPE;
            // Up and Down are taken from the text editor only; a combo keeps them to move through
            // its entries. Tab is also taken from the text editor, where OnEditorKey does nothing
            // with it.
            const bool ours = grid->edit ? common || key == VK_UP || key == VK_DOWN : grid->combo && common;
            if (ours) {
                // Bit 31 of lParam is set on a key release. The press is forwarded and the release
                // is not, yet both are swallowed below. The handler may close the editor and reset
                // the hook state during this call, so the state is not read again afterwards.
                if ((lParam & 0x80000000) == 0 && grid->window)
                    SendMessageW(grid->window, WM_KEYDOWN, key, 0);
                return 1;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Destroying the window normally runs WM_NCDESTROY, which calls Forget. If DestroyWindow fails, as
// it does from another thread, the window outlives the object, so its user data is cleared and the
// handles are dropped by hand.
YqGridWnd::~YqGridWnd()
{
    if (window && !DestroyWindow(window)) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        Forget();
    }
    RemoveHook();
}

// Returns true at once when the window already exists. On failure after the window was made,
// destroying it resets the handles through WM_NCDESTROY, so Create can be tried again.
bool YqGridWnd::Create(int x, int y, int width, int height, HWND parent, int controlId, bool sortHeader)
{
    if (window)
        return true;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    if (!yqRegisterWindowClass(instance, kClassName, yqBoundWindowProc<YqGridWnd>, nullptr))
        return false;
    // The member window is not assigned here: the code below relies on it being set during this
    // call, through the grid pointer passed as the creation parameter.
    if (!CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance, this))
        return false;
    // Owner drawing makes the list ask its parent, the grid window, to measure and paint rows.
    // Single selection is enough because several rows are picked with the rows' own marked flag,
    // not with the list's selection.
    DWORD style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED;
    if (listOptions & kGridListBorderOption)
        style |= WS_BORDER;
    // With this style the header does not act as buttons, so no column clicks arrive and
    // OnColumnClick is not reached.
    if (!sortHeader)
        style |= LVS_NOSORTHEADER;
    list = CreateWindowExW(listExtendedStyle, WC_LISTVIEWW, L"", style, 0, 0, width, height, window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGridListId)), instance, nullptr);
    if (!list) {
        DestroyWindow(window);
        return false;
    }
    header = ListView_GetHeader(list);
    // Puts ListKeyProc in front of the list's own procedure, with the grid as its reference data,
    // so navigation keys can be taken before the list moves its focus.
    SetWindowSubclass(list, ListKeyProc, kGridListId, reinterpret_cast<DWORD_PTR>(this));
    downArrow = makeArrow(false);
    upArrow = makeArrow(true);
    noDropCursor = LoadCursorW(nullptr, IDC_NO);
    handCursor = LoadCursorW(nullptr, IDC_HAND);
    return true;
}

// Hands the row over to the row list and returns a plain pointer to it. Until Refresh runs,
// rowCount is ahead of the number of list items, and IndexOfRow and SelectRow cannot find the new
// row.
CYqTRow* YqGridWnd::AddRow(std::unique_ptr<CYqTRow> row)
{
    CYqTRow* const added = rows.Append(std::move(row));
    if (added)
        ++rowCount;
    return added;
}

// Updates the columns the header already has and inserts the rest: with 3 header items and 5
// columns, 0 to 2 are set and 3 to 4 inserted. The items are left alone, so selection and scroll
// position are not rebuilt.
void YqGridWnd::RefreshColumns()
{
    if (!list)
        return;
    const int existing = header ? Header_GetItemCount(header) : 0;
    for (int i = 0; i < columns.Count(); ++i) {
        YqGridColumn& column = columns.At(i);
        LVCOLUMNW lv{};
        lv.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        lv.cx = column.width;
        // The structure's text pointer is not const because it also serves for reading; setting or
        // inserting a column does not write through it.
        lv.pszText = const_cast<wchar_t*>(yqW(column.title.c_str()));
        lv.iSubItem = i;
        if (i < existing)
            ListView_SetColumn(list, i, &lv);
        else
            ListView_InsertColumn(list, i, &lv);
    }
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    InvalidateRect(list, nullptr, FALSE);
}

// Throws away the list's items and makes one per row, in the order of the row list, then applies
// the sort. The row objects, their marks and the current row are not changed by the refill.
void YqGridWnd::Refresh()
{
    if (!list)
        return;
    // While this is set, OnItemChanging and OnItemChanged ignore the list, so deleting and
    // inserting items cannot move the current row, change marks or call onSelect.
    rebuilding = true;
    RefreshColumns();
    // The list is filled without drawing: a list view that redraws (and scrolls) after every
    // inserted item takes seconds for a few thousand rows. The rows draw themselves, so the items
    // carry no texts of their own.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    // In a list view that is not virtual this adds no items; it only lets the control reserve
    // memory for them in one go.
    ListView_SetItemCount(list, rowCount);
    int index = 0;
    for (CYqTRow* row = FirstRow(); row; row = row->NextRow(), ++index) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index;
        item.pszText = const_cast<wchar_t*>(kPlaceholder);
        // The item borrows the row. A row must therefore not be destroyed while an item still
        // points to it, which is why DeleteAllRows empties the list first.
        item.lParam = reinterpret_cast<LPARAM>(row);
        ListView_InsertItem(list, &item);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    rebuilding = false;
    // The refill used the order of the row list, so a chosen sort has to be applied again; Sort
    // also finds the current row's new index.
    if (columns.Valid(sort.column)) {
        Sort();
        ShowSortArrow(true);
    }
}

// The order matters: the editor closes while its row still exists, the list loses its items before
// the rows they point to are cleared, and onSelect comes last, when the grid is already empty and
// consistent. It is called with null, and only if there was a current row.
void YqGridWnd::DeleteAllRows()
{
    EndEdit(false);
    if (list) {
        rebuilding = true;
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        ListView_DeleteAllItems(list);
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
        rebuilding = false;
    }
    rows.Clear();
    rowCount = 0;
    const bool hadCurrent = currentRow != nullptr;
    currentRow = nullptr;
    currentRowIndex = 0;
    draggedRow = nullptr;
    if (hadCurrent && onSelect)
        onSelect(this, nullptr);
}

// Searches item by item, since sorting makes the list's order differ from that of the row list.
// Gives -1 for a null row, for no list, and for a row that has no item yet.
int YqGridWnd::IndexOfRow(const CYqTRow* row) const
{
    if (!list || !row)
        return -1;
    for (int i = 0; i < rowCount; ++i)
        if (GetRow(i) == row)
            return i;
    return -1;
}

bool YqGridWnd::SelectRow(CYqTRow* row)
{
    const int index = IndexOfRow(row);
    if (index < 0)
        return false;
    const bool changed = row != currentRow;
    // Set before the list is told: the state change sends its notification back synchronously, and
    // OnItemChanged then finds the row already current and does not call onSelect. The call below
    // is the one that reports the change.
    currentRow = row;
    currentRowIndex = index;
    ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, index, FALSE);
    if (changed && onSelect)
        onSelect(this, row);
    return true;
}

// Turns a list position into its row through the item's lParam. Negative indices and indices past
// the end give null, so callers may pass an unchecked index, such as the -1 of a click on empty
// space.
CYqTRow* YqGridWnd::GetRow(int index) const
{
    if (!list || index < 0)
        return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!ListView_GetItem(list, &item))
        return nullptr;
    return reinterpret_cast<CYqTRow*>(item.lParam);
}

// Collects the rows as the user sees them, after sorting, so that a range of positions in the list
// covers the same rows in the vector.
std::vector<CYqTRow*> YqGridWnd::RowsInListOrder() const
{
    std::vector<CYqTRow*> ordered;
    const int count = list ? ListView_GetItemCount(list) : 0;
    for (int i = 0; i < count; ++i)
        if (CYqTRow* row = GetRow(i))
            ordered.push_back(row);
    return ordered;
}

// Changes the flags only; the list is not repainted here.
void YqGridWnd::ClearMarks()
{
    for (CYqTRow* row = FirstRow(); row; row = row->NextRow())
        row->marked = false;
}

// For column 0 the list view takes LVIR_BOUNDS to mean the whole row, so the label rectangle is
// asked for instead. The result is in the list's client coordinates, and empty when there is no
// list.
RECT YqGridWnd::CellBounds(int index, int column) const
{
    RECT r{};
    if (list)
        ListView_GetSubItemRect(list, index, column, column == 0 ? LVIR_LABEL : LVIR_BOUNDS, &r);
    return r;
}

// There is one hook slot for the whole process, so a grid that opens an editor takes it over from
// whichever had it. The hook covers the current thread only. If it cannot be set, the slot names
// no grid and the editor opens without the rerouted keys.
void YqGridWnd::InstallHook()
{
    GridKeyHookState& state = baseState().gridKeyHook;
    if (state.hook)
        UnhookWindowsHookEx(static_cast<HHOOK>(state.hook));
    state.hook = SetWindowsHookExW(WH_KEYBOARD, yqGridKeyHook, nullptr, GetCurrentThreadId());
    state.grid = state.hook ? this : nullptr;
    state.events = 0;
}

// Does nothing unless this grid holds the slot, so closing one grid cannot take the hook away from
// another. This also makes repeated calls harmless, and several closing paths do call it more than
// once.
void YqGridWnd::RemoveHook()
{
    GridKeyHookState& state = baseState().gridKeyHook;
    if (state.grid != this)
        return;
    if (state.hook)
        UnhookWindowsHookEx(static_cast<HHOOK>(state.hook));
    state = GridKeyHookState{};
}

// Opens a text editor over a cell, dropping the text of one still open. Neither readOnly nor the
// permission callbacks are looked at here; callers that care must ask first. An invalid row or
// column leaves an open editor untouched.
void YqGridWnd::EditCell(int index, int column)
{
    CYqTRow* const row = GetRow(index);
    if (!row || !columns.Valid(column) || !window)
        return;
    EndEdit(false);
    std::u16string text;
    row->GetCellText(this, ColumnId(column), text);
    if (text.size() > kGridCellTextLength)
        text.resize(kGridCellTextLength);
    // Remembered so that OnEditTimer can notice when the cell has moved away from under the
    // editor.
    editingRect = CellBounds(index, column);
    // The user may have dragged the header divider, so the real width is read back first. A 100
    // pixel column gets an editor 96 wide, starting 2 pixels in.
    columns.At(column).width = ListView_GetColumnWidth(list, column);
    InstallHook();
    edit = CreateWindowExW(0, L"EDIT", yqW(text.c_str()), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                           editingRect.left + 2, editingRect.top + 2, columns.At(column).width - 4, kEditHeight, list,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGridEditId)), instance, nullptr);
    if (!edit) {
        RemoveHook();
        return;
    }
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // Selects the whole text, so the first typed character replaces it.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    ShowWindow(edit, SW_SHOW);
    UpdateWindow(edit);
    SetFocus(edit);
    editingRow = index;
    editingColumn = column;
    // Starts the regular check in OnEditTimer, every 100 ms, which closes the editor when focus
    // leaves it or its cell moves.
    SetTimer(window, kGridEditTimer, kGridEditTimerMs, nullptr);
}

void YqGridWnd::EditCurrentCell()
{
    if (currentRowIndex >= 0 && currentColumn >= 0)
        EditCell(currentRowIndex, currentColumn);
}

// Opens a drop-down list over the current cell. The combo is a child of the grid window, not of
// the list, so its measure, draw and command messages come straight to HandleMessage. With open
// set the list drops at once, as for Enter; a click leaves it closed.
void YqGridWnd::DropDownCell(bool open)
{
    if (combo || !window || currentRowIndex < 0 || !columns.Valid(currentColumn))
        return;
    CYqTRow* const row = GetRow(currentRowIndex);
    if (!row)
        return;
    const int32_t id = ColumnId(currentColumn);
    const RECT cell = CellBounds(currentRowIndex, currentColumn);
    columns.At(currentColumn).width = ListView_GetColumnWidth(list, currentColumn);
    InstallHook();
    // For a drop-down combo the height given here includes the dropped list, not just the closed
    // box.
    combo = CreateWindowExW(0, L"COMBOBOX", L"",
                            WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, cell.left,
                            cell.top, columns.At(currentColumn).width, kComboHeight, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGridComboId)), instance, nullptr);
    if (!combo) {
        RemoveHook();
        return;
    }
    int32_t count = 0;
    if (comboCount)
        comboCount(this, id, count);
    int chosen = 0;
    // Each entry's value travels as item data, for drawing and for ComboChosen. The entry reported
    // as current is preselected, otherwise the first: with three entries and the second current,
    // chosen is 1. Without comboItem the list stays empty.
    for (int32_t i = 0; comboItem && i < count; ++i) {
        int32_t value = 0;
        bool isCurrent = false;
        comboItem(this, row, id, i, value, isCurrent);
        const auto at = static_cast<int>(SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kPlaceholder)));
        if (at < 0)
            break;
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), value);
        if (isCurrent)
            chosen = at;
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // Mouse clicks on a disabled child go to its parent, so a click beside the open combo arrives
    // as WM_LBUTTONDOWN in HandleMessage, which closes the combo.
    EnableWindow(list, FALSE);
    ShowWindow(combo, SW_SHOW);
    SetFocus(combo);
    if (open)
        SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
}

// Reports the selected value and closes the combo. A choice in column 0, or with no current row,
// closes it without a report.
void YqGridWnd::ComboChosen()
{
    if (!combo)
        return;
    const auto selected = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    if (selected >= 0 && comboChosen && currentRow && currentColumn != 0) {
        const auto value = static_cast<int32_t>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
        comboChosen(this, currentRow, ColumnId(currentColumn), value);
    }
    RemoveHook();
    // Has to come before SetFocus below, because a disabled window cannot take the keyboard focus.
    EnableWindow(list, TRUE);
    // Posted: the combo may be telling us this from inside its own message.
    PostMessageW(combo, WM_CLOSE, 0, 0);
    // Forgotten at once although the window lives until the posted message is handled; EndEdit
    // then sees no combo and does not destroy it a second time.
    combo = nullptr;
    editingRow = -1;
    editingColumn = -1;
    SetFocus(list);
    InvalidateRect(list, nullptr, TRUE);
}

// Closes whichever editor is open and tells whether there was one. For the text editor, take
// decides whether its text goes into the row; for the combo it has no effect and the selection is
// dropped, as choices go through ComboChosen.
bool YqGridWnd::EndEdit(bool take)
{
    if (edit) {
        if (window)
            KillTimer(window, kGridEditTimer);
        RemoveHook();
        const HWND closing = edit;
        // Cleared before the text is stored and the window destroyed, since both can lead back
        // into the grid; a nested EndEdit then finds nothing to close.
        edit = nullptr;
        if (take) {
            std::array<wchar_t, kGridCellTextLength + 1> text{};
            GetWindowTextW(closing, text.data(), static_cast<int>(text.size()));
            if (CYqTRow* row = GetRow(editingRow))
                row->SetCellText(this, ColumnId(editingColumn), yqU(text.data()));
        }
        DestroyWindow(closing);
    } else if (combo) {
        RemoveHook();
        const HWND closing = combo;
        combo = nullptr;
        if (list)
            EnableWindow(list, TRUE);
        DestroyWindow(closing);
    } else {
        return false;
    }
    editingRow = -1;
    editingColumn = -1;
    if (list)
        InvalidateRect(list, nullptr, TRUE);
    return true;
}

// Reorders the list's items only; the row list keeps its own order. Positions change, so the
// current row's index is looked up again.
bool YqGridWnd::Sort()
{
    if (!list)
        return false;
    const bool sorted = ListView_SortItems(list, compareRows, reinterpret_cast<LPARAM>(this)) != FALSE;
    if (currentRow)
        currentRowIndex = IndexOfRow(currentRow);
    return sorted;
}

void YqGridWnd::SortBy(int column, bool ascending)
{
    if (!columns.Valid(column))
        return;
    // ShowSortArrow works on the column held in sort, so the old arrow must go before sort changes
    // and the new one can appear only after.
    ShowSortArrow(false);
    sort.column = column;
    sort.ascending = ascending;
    currentColumn = column;
    Sort();
    ShowSortArrow(true);
}

// Adds or removes the arrow on the sort column's header. The header merely borrows the bitmap,
// which the grid owns, so the bitmaps must live as long as they are shown.
void YqGridWnd::ShowSortArrow(bool show)
{
    if (!header || !columns.Valid(sort.column))
        return;
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    // Reads the present format first, so that only the bitmap bits change and the alignment and
    // text flags survive.
    Header_GetItem(header, sort.column, &item);
    item.mask = HDI_FORMAT | HDI_BITMAP;
    if (show) {
        item.fmt |= HDF_BITMAP | HDF_BITMAP_ON_RIGHT;
        item.hbm = sort.ascending ? upArrow.Get() : downArrow.Get();
    } else {
        item.fmt &= ~(HDF_BITMAP | HDF_BITMAP_ON_RIGHT);
        item.hbm = nullptr;
    }
    Header_SetItem(header, sort.column, &item);
}

// Handles the keys forwarded by the hook. In the text editor Enter stores and Escape drops; in the
// combo Enter chooses, while Tab and Escape close it without a choice.
void YqGridWnd::OnEditorKey(UINT key)
{
    if (edit) {
        if (key == VK_RETURN) {
            EndEdit(true);
        } else if (key == VK_ESCAPE) {
            EndEdit(false);
        } else if (key == VK_UP || key == VK_DOWN) {
            // Saved because EndEdit resets editingRow to -1. Up from row 4 selects row 3; Up from
            // row 0 gives -1, so the text is stored but the selection stays. No editor is opened
            // on the new row here.
            const int from = editingRow;
            EndEdit(true);
            const int to = key == VK_UP ? from - 1 : from + 1;
            if (to >= 0 && to < rowCount)
                SelectRow(GetRow(to));
        }
    } else if (combo) {
        if (key == VK_RETURN)
            ComboChosen();
        else if (key == VK_TAB || key == VK_ESCAPE)
            EndEdit(false);
    }
}

// Sets the current column only; the current row comes from OnItemChanged. An open editor is closed
// first and its text dropped.
void YqGridWnd::OnClick(int item, int subItem, bool right)
{
    EndEdit(false);
    // A click on empty space makes the list drop its selection, so the current row is selected
    // again. A right click there is reported with a null row and column id 0.
    if (item < 0 || item >= rowCount) {
        if (currentRow && currentRowIndex >= 0) {
            ListView_SetItemState(list, currentRowIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ListView_EnsureVisible(list, currentRowIndex, FALSE);
        }
        if (right && onRightClick)
            onRightClick(this, nullptr, 0);
        return;
    }
    CYqTRow* const row = GetRow(item);
    if (columns.Valid(subItem))
        currentColumn = subItem;
    // With neither callback set, a click just moves the current cell, and choice columns do not
    // open either.
    if (!canEditOnClick && !onRightClick) {
        InvalidateRect(list, nullptr, FALSE);
        return;
    }
    const int32_t id = ColumnId(currentColumn);
    if (right) {
        if (onRightClick)
            onRightClick(this, row, id);
    } else if (row && !row->readOnly) {
        // A choice column opens its combo without asking canEditOnClick; other columns open only
        // if that callback sets editable, which starts as false.
        if (columns.Valid(currentColumn) && columns.At(currentColumn).Shape() == kGridKindChoice) {
            DropDownCell(false);
        } else if (canEditOnClick) {
            bool editable = false;
            canEditOnClick(this, row, id, editable);
            if (editable)
                EditCell(item, currentColumn);
        }
    }
    InvalidateRect(list, nullptr, FALSE);
}

// The column is the one set by the click that precedes the double click. A double click on empty
// space has no row and ends here.
void YqGridWnd::OnDoubleClick(int item)
{
    CYqTRow* const row = GetRow(item);
    if (!row || row->readOnly || !canEditOnDoubleClick)
        return;
    bool editable = false;
    canEditOnDoubleClick(this, row, ColumnId(currentColumn), editable);
    if (editable)
        EditCell(item, currentColumn);
}

// Asked before the list changes an item; returning true forbids the change. Ctrl without Shift
// flips the mark of the row about to get the focus and refuses the focus itself, so the current
// row stays. In a column that keeps marks the change goes ahead unflipped.
bool YqGridWnd::OnItemChanging(const NMLISTVIEW& change)
{
    if (rebuilding || !(change.uChanged & LVIF_STATE))
        return false;
    const bool focusing = (change.uNewState & LVIS_FOCUSED) && !(change.uOldState & LVIS_FOCUSED);
    if (!focusing || change.iItem < 0 || !keyDown(VK_CONTROL) || keyDown(VK_SHIFT))
        return false;
    if (columns.Valid(currentColumn) && columns.At(currentColumn).KeepsMarks())
        return false;
    if (CYqTRow* row = GetRow(change.iItem)) {
        row->marked = !row->marked;
        InvalidateRect(list, nullptr, FALSE);
    }
    return true;
}

void YqGridWnd::OnItemChanged(const NMLISTVIEW& change)
{
    if (rebuilding || !(change.uChanged & LVIF_STATE))
        return;
    // One move of the selection sends several notifications, for the row that loses it as well as
    // the one that gains it. Only the one where the focus bit goes from clear to set counts.
    const bool focusing = (change.uNewState & LVIS_FOCUSED) && !(change.uOldState & LVIS_FOCUSED);
    if (!focusing || change.iItem < 0)
        return;
    EndEdit(false);
    std::vector<CYqTRow*> ordered = RowsInListOrder();
    const bool keep = columns.Valid(currentColumn) && columns.At(currentColumn).KeepsMarks();
    // Needs the old index, so it runs before the current row is replaced; -1 says there was no
    // current row. Positions are those of the sorted list.
    yqGridMarkOnFocus(ordered, change.iItem, currentRow ? currentRowIndex : -1, keyDown(VK_CONTROL),
                      keyDown(VK_SHIFT), keep);
    CYqTRow* const row = GetRow(change.iItem);
    const bool changed = row != currentRow;
    currentRow = row;
    currentRowIndex = change.iItem;
    InvalidateRect(list, nullptr, FALSE);
    if (changed && onSelect)
        onSelect(this, row);
}

void YqGridWnd::OnColumnClick(int column)
{
    if (!columns.Valid(column) || !columns.At(column).sortable)
        return;
    ShowSortArrow(false);
    sort.HeaderClick(column, true);
    ShowSortArrow(true);
    Sort();
}

// A key accepted by OnNavigationKey is swallowed, so the list neither moves nor sends LVN_KEYDOWN
// for it. The subclass is removed on the list's last message.
LRESULT CALLBACK YqGridWnd::ListKeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR grid)
{
    if (message == WM_KEYDOWN && reinterpret_cast<YqGridWnd*>(grid)->OnNavigationKey(static_cast<UINT>(wParam)))
        return 0;
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, ListKeyProc, id);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Offers Tab, Page Up, Page Down and Down to the owner. If there is no callback, or it returns
// false, the list handles the key as usual.
bool YqGridWnd::OnNavigationKey(UINT key)
{
    if (key != VK_TAB && key != VK_PRIOR && key != VK_NEXT && key != VK_DOWN)
        return false;
    return onNavigationKey && onNavigationKey(this, currentRow, ColumnId(currentColumn), key);
}

void YqGridWnd::OnKey(UINT key)
{
    switch (key) {
    case 'A':
        if (!keyDown(VK_CONTROL))
            return;
        for (CYqTRow* row = FirstRow(); row; row = row->NextRow())
            row->marked = true;
        InvalidateRect(list, nullptr, FALSE);
        return;
    case VK_RETURN:
        if (!currentRow || currentRow->readOnly)
            return;
        // With this callback the owner decides, except that choice columns drop their combo
        // unasked. Without it, Enter opens the text editor in any column.
        if (canEditOnEnter) {
            const int32_t id = ColumnId(currentColumn);
            if (columns.Valid(currentColumn) && columns.At(currentColumn).Shape() == kGridKindChoice) {
                DropDownCell(true);
                return;
            }
            bool editable = false;
            canEditOnEnter(this, currentRow, id, editable);
            if (editable)
                EditCell(currentRowIndex, currentColumn);
            else
                SetFocus(list);
        } else {
            EditCurrentCell();
        }
        return;
    case VK_LEFT:
    case VK_RIGHT:
        // Stops at both ends: with 4 columns, Right on column 3 stays at 3 and Left on 0 stays at
        // 0. The inner maximum keeps the upper bound at 0 when there are no columns, as clamp
        // requires it not to be below the lower one.
        currentColumn = std::clamp(currentColumn + (key == VK_LEFT ? -1 : 1), 0, std::max(0, columns.Count() - 1));
        InvalidateRect(list, nullptr, FALSE);
        return;
    case VK_INSERT:
        if (onInsertKey)
            onInsertKey(this, currentRow);
        return;
    case VK_DELETE: {
        CYqTRow* const row = currentRow;
        // Cleared before the callback, so if the owner destroys the row the grid holds no stale
        // current pointer. The owner gets the row as an argument, or null if none was current.
        currentRow = nullptr;
        if (onDeleteKey)
            onDeleteKey(this, row);
        return;
    }
    default:
        return;
    }
}

// Paints one row into an off-screen buffer and copies it over in one step, which avoids flicker.
// Cells use buffer coordinates starting at 0; the item's position matters only in the final copy.
void YqGridWnd::DrawRow(HDC dc, int index, const RECT& item, bool selected)
{
    CYqTRow* const row = GetRow(index);
    if (!row)
        return;
    // The flag lives in process-wide state. The first row drawn after the list became disabled
    // fills the list's whole client area white; later rows skip this until a row is drawn with the
    // list enabled.
    bool& listEnabled = baseState().gridListEnabled;
    if (!IsWindowEnabled(list)) {
        if (listEnabled) {
            const WindowDc listDc(list);
            RECT client{};
            GetClientRect(list, &client);
            FillRect(listDc.Get(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        }
        listEnabled = false;
    } else {
        listEnabled = true;
    }
    const YqGridColours colours = yqGridRowColours(*row, selected);
    const int width = item.right - item.left;
    const int height = item.bottom - item.top;
    const BackBuffer buffer(dc, width, height);
    if (!buffer)
        return;
    const HDC back = buffer.Dc();
    const GdiBrush fill(CreateSolidBrush(colours.back));
    const RECT all{0, 0, width, height};
    FillRect(back, &all, fill.Get());
    const SelectedObject font(back, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(back, TRANSPARENT);
    SetTextColor(back, colours.text);
    const GdiPen line(CreatePen(PS_SOLID, 1, kGridLineColour));
    const GdiBrush frame(CreateSolidBrush(colours.text));
    int x = 0;
    std::u16string text;
    for (int i = 0; i < columns.Count(); ++i) {
        YqGridColumn& column = columns.At(i);
        // Reads the width back on every draw, so a dragged divider takes effect and the stored
        // width stays current. Widths 50 and 80 give cells 0 to 50 and 50 to 130, with separator
        // lines at 49 and 129.
        column.width = ListView_GetColumnWidth(list, i);
        const RECT cell{x, 0, x + column.width, height};
        if (row == currentRow && i == currentColumn) {
            const RECT box{cell.left + 1, 1, cell.right - 1, height - 1};
            FrameRect(back, &box, frame.Get());
        } else {
            const SelectedObject pen(back, line.Get());
            MoveToEx(back, cell.right - 1, 0, nullptr);
            LineTo(back, cell.right - 1, height);
        }
        // The cell being edited gets its background but no content, as the editor window shows the
        // text there.
        const bool underEditor = edit && index == editingRow && i == editingColumn;
        if (!underEditor) {
            const RECT inner{cell.left + 1, 1, cell.right - 1, height - 1};
            if (column.Shape() == kGridKindPainted) {
                if (cellPainter) {
                    // Keeps the owner's painter inside the cell and undoes its changes to the
                    // device context, so the following cells are drawn with the expected settings.
                    const int saved = SaveDC(back);
                    IntersectClipRect(back, inner.left, inner.top, inner.right, inner.bottom);
                    cellPainter(back, inner, this, row, column.id);
                    RestoreDC(back, saved);
                }
            } else {
                text.clear();
                row->GetCellText(this, column.id, text);
                if (text.size() > kGridCellTextLength)
                    text.resize(kGridCellTextLength);
                const bool right = column.Shape() == kGridKindRight;
                SetTextAlign(back, (right ? TA_RIGHT : TA_LEFT) | TA_TOP);
                // With right alignment the x given is the text's right edge, 4 pixels inside the
                // cell; otherwise it is the left edge, 2 pixels in. Text that is too long is
                // clipped to the cell.
                ExtTextOutW(back, right ? cell.right - 4 : cell.left + 2, 2, ETO_CLIPPED, &inner, yqW(text.c_str()),
                            static_cast<UINT>(text.size()), nullptr);
            }
        }
        x += column.width;
    }
    BitBlt(dc, item.left, item.top, width, height, back, 0, 0, SRCCOPY);
    // The copy may have painted over the editor, so it is asked to draw itself again.
    if (edit)
        InvalidateRect(edit, nullptr, FALSE);
}

void YqGridWnd::DrawComboItem(const DRAWITEMSTRUCT& draw)
{
    // An empty combo asks for item -1, which arrives as a large unsigned number, hence the cast.
    if (!comboItemPainter || static_cast<int>(draw.itemID) < 0)
        return;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    const int saved = SaveDC(draw.hDC);
    IntersectClipRect(draw.hDC, draw.rcItem.left, draw.rcItem.top, draw.rcItem.right, draw.rcItem.bottom);
    const GdiBrush fill(CreateSolidBrush(selected ? kGridSelectedBack : kGridWhite));
    FillRect(draw.hDC, &draw.rcItem, fill.Get());
    SetTextColor(draw.hDC, selected ? kGridWhite : kGridBlack);
    comboItemPainter(this, currentRow, ColumnId(currentColumn), static_cast<int32_t>(draw.itemData), draw.hDC,
                     draw.rcItem, selected);
    RestoreDC(draw.hDC, saved);
}

void YqGridWnd::OnDrawItem(const DRAWITEMSTRUCT& draw)
{
    // The combo is recognised by its id. For the list, requests that concern only the focus are
    // skipped, as DrawRow marks the current cell with its own frame.
    if (draw.CtlID == kGridComboId) {
        DrawComboItem(draw);
        return;
    }
    if (draw.CtlType != ODT_LISTVIEW || !(draw.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    DrawRow(draw.hDC, static_cast<int>(draw.itemID), draw.rcItem, (draw.itemState & ODS_SELECTED) != 0);
}

// Closes the editor without storing when focus went elsewhere or the cell's rectangle changed, for
// example after scrolling or when a column was resized.
void YqGridWnd::OnEditTimer()
{
    if (!edit)
        return;
    const RECT now = CellBounds(editingRow, editingColumn);
    if (GetFocus() != edit || !EqualRect(&now, &editingRect))
        EndEdit(false);
}

// Returns 0 when the point is over neither the drop target nor one of its children. Otherwise the
// receiver may change the code in the record; if it does not, the code sent comes back.
int32_t YqGridWnd::TellDropTarget(int32_t code, LPARAM at)
{
    POINT screen{yqLParamX(at), yqLParamY(at)};
    ClientToScreen(window, &screen);
    const HWND under = WindowFromPoint(screen);
    if (!dropTarget || !dropNotify || !under || (under != dropTarget && !IsChild(dropTarget, under)))
        return 0;
    // The record can live on the stack because SendMessageW returns only after the receiver has
    // handled it. The receiver must not keep the pointer.
    YqGridDropRecord record{code, screen};
    SendMessageW(dropNotify, WM_USER, dropParam, reinterpret_cast<LPARAM>(&record));
    return record.code;
}

void YqGridWnd::OnDragMove(LPARAM at)
{
    SetCursor(TellDropTarget(dropCode, at) != 0 ? handCursor : noDropCursor);
}

// Ends the drag, with or without a drop, and does nothing if none is under way. The drop is sent
// as the move code plus one: with dropCode 10, moves send 10 and the drop sends 11.
void YqGridWnd::OnDragEnd(bool drop, LPARAM at)
{
    if (!dragging)
        return;
    // Cleared first: releasing the capture reports the capture change back here.
    dragging = false;
    if (GetCapture() == window)
        ReleaseCapture();
    SetCursor(savedCursor);
    if (drop)
        TellDropTarget(dropCode + 1, at);
    // Cleared last, so the receiver of the drop can still read DraggedRow while it handles the
    // message.
    draggedRow = nullptr;
}

LRESULT YqGridWnd::OnNotify(LPARAM lParam)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // Notifications from other controls are ignored; the codes below are meaningful only for the
    // list.
    if (!hdr || hdr->hwndFrom != list || !list)
        return 0;
    switch (hdr->code) {
    case NM_CLICK:
    case NM_RCLICK: {
        const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        OnClick(click->iItem, click->iSubItem, hdr->code == NM_RCLICK);
        return 0;
    }
    case NM_DBLCLK:
        OnDoubleClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        return 0;
    case LVN_ITEMCHANGING:
        return OnItemChanging(*reinterpret_cast<const NMLISTVIEW*>(lParam)) ? TRUE : FALSE;
    case LVN_ITEMCHANGED:
        OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(lParam));
        return 0;
    case LVN_COLUMNCLICK:
        OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
        return 0;
    case LVN_BEGINDRAG:
        // A drag starts only if a target is set. The capture brings mouse messages to the grid
        // window even when the pointer is over other windows, and dragging, set last, makes
        // HandleMessage act on them.
        if (dropTarget) {
            savedCursor = GetCursor();
            SetCursor(noDropCursor);
            SetCapture(window);
            draggedRow = GetRow(reinterpret_cast<const NMLISTVIEW*>(lParam)->iItem);
            dragging = true;
        }
        return 0;
    case LVN_KEYDOWN:
        OnKey(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey);
        return 0;
    default:
        return 0;
    }
}

LRESULT YqGridWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Sent while the list or combo is still being created, before its handle is stored, so the
        // control type tells them apart.
        measure->itemHeight = measure->CtlType == ODT_LISTVIEW ? kGridRowHeight : kGridComboItemHeight;
        return TRUE;
    }
    case WM_DRAWITEM:
        OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_NOTIFY:
        return OnNotify(lParam);
    case WM_COMMAND:
        if (LOWORD(wParam) == kGridComboId && HIWORD(wParam) == CBN_SELENDOK)
            ComboChosen();
        return 0;
    case WM_KEYDOWN:
        OnEditorKey(static_cast<UINT>(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kGridEditTimer)
            OnEditTimer();
        return 0;
    case WM_SIZE:
        // The list fills the grid window at every size (a resizable dialog moves the grid).
        if (list)
            MoveWindow(list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_MOUSEMOVE:
        if (dragging)
            OnDragMove(lParam);
        break;
    case WM_LBUTTONUP:
        if (dragging)
            OnDragEnd(true, lParam);
        break;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the drag is abandoned without a drop.
        if (dragging && reinterpret_cast<HWND>(lParam) != window)
            OnDragEnd(false, 0);
        break;
    case WM_LBUTTONDOWN:
        if (combo) {
            // Closing the combo enables the list again, so the click, converted to the list's
            // coordinates and posted, then acts as a normal click on a row.
            EndEdit(false);
            POINT at{yqLParamX(lParam), yqLParamY(lParam)};
            MapWindowPoints(window, list, &at, 1);
            PostMessageW(list, WM_LBUTTONDOWN, wParam, MAKELPARAM(at.x, at.y));
            return 0;
        }
        break;
    case WM_DESTROY:
        // The dialog closes: an open editor goes, and with it the process-wide keyboard hook, which
        // would otherwise serve a grid that no longer exists.
        EndEdit(false);
        OnDragEnd(false, 0);
        KillTimer(window, kGridEditTimer);
        RemoveHook();
        break;
    // The window's last message. Forget clears the window member, so the handle is kept in a local
    // for the default processing.
    case WM_NCDESTROY: {
        const HWND destroyed = window;
        SetWindowLongPtrW(destroyed, GWLP_USERDATA, 0);
        Forget();
        return DefWindowProcW(destroyed, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Drops the window handles and the editing and drag state without destroying anything. Rows,
// columns and the current row remain, so after another Create a Refresh can show them again.
void YqGridWnd::Forget()
{
    RemoveHook();
    window = nullptr;
    list = nullptr;
    header = nullptr;
    edit = nullptr;
    combo = nullptr;
    editingRow = -1;
    editingColumn = -1;
    dragging = false;
    draggedRow = nullptr;
}
