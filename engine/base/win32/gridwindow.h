// The grid window (class "YqGridWnd"): a report list view whose rows the grid draws from CYqTRow
// objects, with typed columns, an in-place EDIT or drop-down COMBOBOX, the multi-row mark, sorting
// by header clicks, the keys and dragging rows onto another window.
#pragma once

#include "engine/base/grid.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/window_binding.h"

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <vector>

inline constexpr int kGridListId = 101;
inline constexpr int kGridEditId = 102;
inline constexpr int kGridComboId = 103;
inline constexpr UINT_PTR kGridEditTimer = 102;
inline constexpr UINT kGridEditTimerMs = 100;
inline constexpr DWORD kGridListBorderOption = 0x800000;

// The record a drag message carries to the drop notify window.
struct YqGridDropRecord {
    int32_t code;
    POINT screen;
};

// The process-wide keyboard hook of the grid whose in-place editor is open.
LRESULT CALLBACK yqGridKeyHook(int code, WPARAM wParam, LPARAM lParam);

class YqGridWnd {
public:
    static constexpr const wchar_t* kClassName = L"YqGridWnd";

    explicit YqGridWnd(HINSTANCE newInstance = GetModuleHandleW(nullptr)) : instance(newInstance) {}
    ~YqGridWnd();
    YqGridWnd(const YqGridWnd&) = delete;
    YqGridWnd& operator=(const YqGridWnd&) = delete;

    bool Create(int x, int y, int width, int height, HWND parent, int controlId, bool sortHeader);
    bool AddColumn(uint32_t kind, int32_t id, std::u16string_view title, int32_t width, bool sortable)
    {
        return columns.AddColumn(kind, id, title, width, sortable);
    }
    // Appends a row; the owner then calls Refresh.
    CYqTRow* AddRow(std::unique_ptr<CYqTRow> row);
    // The columns and the list's items from the rows, sorted when a sort column is set.
    void Refresh();
    // The columns' titles and widths only, and the rows drawn again: for changes that leave the
    // rows as they are (a title, a text of a row).
    void RefreshColumns();
    void DeleteAllRows();
    bool SelectRow(CYqTRow* row);
    CYqTRow* GetRow(int index) const;
    void ClearMarks();
    void EditCell(int index, int column);
    void EditCurrentCell();
    void DropDownCell(bool open);
    bool EndEdit(bool take);
    bool Sort();
    // Sorts by the column in that order and shows its arrow, as a click on its header would.
    void SortBy(int column, bool ascending);
    void FreeColumns() { columns.Free(); }
    void ComboChosen();
    void OnEditorKey(UINT key);

    HWND Window() const { return window; }
    HWND List() const { return list; }
    HWND Header() const { return header; }
    HWND Edit() const { return edit; }
    HWND Combo() const { return combo; }
    CYqTRow* CurrentRow() const { return currentRow; }
    int CurrentRowIndex() const { return currentRowIndex; }
    int CurrentColumn() const { return currentColumn; }
    void SetCurrentColumn(int value) { currentColumn = value; }
    int RowCount() const { return rowCount; }
    CYqTRow* FirstRow() const { return static_cast<CYqTRow*>(rows.First()); }
    const YqGridSortOrder& SortOrder() const { return sort; }
    YqGridColumns& Columns() { return columns; }
    const YqGridColumns& Columns() const { return columns; }
    CYqTRow* DraggedRow() const { return draggedRow; }
    bool IsDragging() const { return dragging; }
    // Paints the row of a list item into a device context (what WM_DRAWITEM does).
    void DrawRow(HDC dc, int index, const RECT& item, bool selected);

    DWORD listExtendedStyle = WS_EX_CLIENTEDGE;
    DWORD listOptions = 0;
    HWND dropTarget = nullptr;
    HWND dropNotify = nullptr;
    WPARAM dropParam = 0;
    int32_t dropCode = 0;

    std::function<void(HDC, const RECT&, YqGridWnd*, CYqTRow*, int32_t)> cellPainter;
    std::function<void(YqGridWnd*, CYqTRow*, int32_t, bool&)> canEditOnClick;
    std::function<void(YqGridWnd*, CYqTRow*, int32_t)> onRightClick;
    std::function<void(YqGridWnd*, CYqTRow*, int32_t, bool&)> canEditOnDoubleClick;
    std::function<void(YqGridWnd*, CYqTRow*)> onInsertKey;
    std::function<void(YqGridWnd*, CYqTRow*)> onDeleteKey;
    std::function<void(YqGridWnd*, CYqTRow*, int32_t, bool&)> canEditOnEnter;
    std::function<bool(YqGridWnd*, CYqTRow*, int32_t, UINT)> onNavigationKey;
    std::function<void(YqGridWnd*, CYqTRow*)> onSelect;
    std::function<void(YqGridWnd*, int32_t, int32_t&)> comboCount;
    std::function<void(YqGridWnd*, CYqTRow*, int32_t, int32_t, int32_t&, bool&)> comboItem;
    std::function<void(YqGridWnd*, CYqTRow*, int32_t, int32_t)> comboChosen;
    std::function<void(YqGridWnd*, CYqTRow*, int32_t, int32_t, HDC, const RECT&, bool)> comboItemPainter;

private:
    friend LRESULT CALLBACK yqBoundWindowProc<YqGridWnd>(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK yqGridKeyHook(int code, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(LPARAM lParam);
    void OnClick(int item, int subItem, bool right);
    void OnDoubleClick(int item);
    bool OnItemChanging(const NMLISTVIEW& change);
    void OnItemChanged(const NMLISTVIEW& change);
    void OnColumnClick(int column);
    void OnKey(UINT key);
    // The list view's own key handling, asked first for the navigation keys.
    static LRESULT CALLBACK ListKeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR grid);
    bool OnNavigationKey(UINT key);
    void OnDrawItem(const DRAWITEMSTRUCT& draw);
    void DrawComboItem(const DRAWITEMSTRUCT& draw);
    void OnEditTimer();
    // The drag's mouse position in the grid window's client pixels (the grid holds the capture).
    void OnDragMove(LPARAM at);
    void OnDragEnd(bool drop, LPARAM at);
    // Sends the drop notify window the record when the point lies over the drop target; returns
    // the code the receiver left in it, or 0.
    int32_t TellDropTarget(int32_t code, LPARAM at);
    void ShowSortArrow(bool show);
    void InstallHook();
    void RemoveHook();
    int IndexOfRow(const CYqTRow* row) const;
    RECT CellBounds(int index, int column) const;
    int32_t ColumnId(int column) const { return columns.Valid(column) ? columns.At(column).id : 0; }
    void Forget();
    std::vector<CYqTRow*> RowsInListOrder() const;

    HINSTANCE instance;
    HWND window = nullptr;
    HWND list = nullptr;
    HWND header = nullptr;
    HWND edit = nullptr;
    HWND combo = nullptr;
    int editingRow = -1;
    int editingColumn = -1;
    RECT editingRect{};
    YqGridColumns columns;
    CYqList rows; // of CYqTRow
    int rowCount = 0;
    CYqTRow* currentRow = nullptr;
    int currentRowIndex = 0;
    int currentColumn = 0;
    YqGridSortOrder sort;
    bool rebuilding = false; // the list view's own notifications while Refresh fills it
    GdiBitmap downArrow;
    GdiBitmap upArrow;
    CYqTRow* draggedRow = nullptr;
    bool dragging = false;
    HCURSOR savedCursor = nullptr;
    HCURSOR noDropCursor = nullptr;
    HCURSOR handCursor = nullptr;
};
