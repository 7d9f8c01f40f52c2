// The managers of table records on Win32: a grid window made over the place control of a frame
// dialog and kept on it as the dialog resizes, its columns from a table, its rows given whole, the
// rows the user selected, the small pictures of the status, on, lock and print cells and of the
// tool buttons, and the buttons' tooltips.
#pragma once

#include "engine/base/win32/gridwindow.h"
#include "engine/dialogs/dlg_records.h"
#include "engine/dialogs/dlg_resize.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// Makes the grid as control gridId over the place control (which is hidden), with the columns
// (kept widths where the layout keeps them). False when the window cannot be made.
bool dlgMakeGrid(HWND dialog, YqGridWnd& grid, int32_t placeId, int32_t gridId,
                 std::span<const DlgGridColumnDef> columns, const DlgKeptLayout* kept);
// Puts the grid and its list on the place control's rectangle again.
void dlgFitGrid(HWND dialog, const YqGridWnd& grid, int32_t placeId);
// Replaces the rows, sorts them by the column ascending (the current column then) and selects the
// row found (none: the first row).
void dlgFillGrid(YqGridWnd& grid, std::vector<std::unique_ptr<CYqTRow>> rows, int32_t sortColumn,
                 const std::function<bool(CYqTRow&)>& selected);
// The rows the user selected: the marked ones, else the current row.
std::vector<CYqTRow*> dlgSelectedRows(const YqGridWnd& grid);

// The small pictures, by the numbers of the engine's bitmaps: status 133 to 135 and 142 to 144 and
// 174 to 177, on 136 and 137, locked 138 and 139, printed 140 and 141, tool buttons 127 to 132 and
// 171 to 173; drawn with their top-left corner at (x, y).
void dlgPaintIcon(HDC dc, int32_t icon, int x, int y);
// A tool button (an owner-drawn button) with its picture in the middle.
void dlgPaintToolButton(const DRAWITEMSTRUCT& item, int32_t icon);
// A tooltip window over the dialog with one tool per button and its text (500 ms before it shows).
struct DlgToolTip {
    int32_t id;
    std::u16string_view key;
};
HWND dlgAddToolTips(HWND dialog, std::span<const DlgToolTip> tips);
