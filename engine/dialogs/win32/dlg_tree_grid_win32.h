// The category tree and the property grid beside it that the parameter dialogs share: the tree
// made and filled, and both laid out above the buttons with the splitter's strip between them.
#pragma once

#include "engine/base/win32/gridwindow.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string_view>

inline constexpr int32_t kDlgTreeGridMargin = 6;
inline constexpr int32_t kDlgTreeGridSplitterWidth = 3;

// The tree control with its identifier, at the margin; none when it could not be made.
HWND dlgMakeCategoryTree(HWND dialog, int id);
// A root item showing the text, its item data the category number.
HTREEITEM dlgAddCategory(HWND tree, std::u16string_view text, int32_t category);
// The tree as wide as the splitter (held where the grid keeps 200 pixels, and at least 31), the grid
// after the splitter's strip to the margin, both as high as the client area less the Help button's
// height and 20; the width the tree got.
int32_t dlgLayOutTreeGrid(HWND dialog, HWND tree, const YqGridWnd& grid, int32_t splitter);
