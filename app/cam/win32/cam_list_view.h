// The list-view grids of the CAM windows: a column, and a cell of a row (the first column makes
// the row and keeps its data).
#pragma once

#include "app/shell/win32/ks_win32.h"

#include <commctrl.h>

#include <string>
#include <string_view>

inline void camListAddColumn(HWND list, int index, std::u16string_view caption, int width)
{
    std::u16string text(caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(ksW(text));
    column.cx = width;
    ListView_InsertColumn(list, index, &column);
}

inline void camListSetCell(HWND list, int row, int column, const std::u16string& text, LPARAM data)
{
    std::u16string value = text;
    if (column == 0) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(ksW(value));
        item.lParam = data;
        ListView_InsertItem(list, &item);
    } else {
        ListView_SetItemText(list, row, column, const_cast<wchar_t*>(ksW(value)));
    }
}
