// The parameter dialogs' category tree and property grid: made, filled and laid out.
#include "engine/dialogs/win32/dlg_tree_grid_win32.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/window/wnd_platform.h"

#include <algorithm>
#include <string>

// Builds the category tree of a parameter dialog and places it beside the property grid. The tree
// is created with a token size of 10 by 10 and gets its real one from dlgLayOutTreeGrid, which
// needs the Help button and the grid window to exist. Categories become root items in the order
// they are added.
HWND dlgMakeCategoryTree(HWND dialog, int id)
{
    return CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_SHOWSELALWAYS,
                           kDlgTreeGridMargin, kDlgTreeGridMargin, 10, 10, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           static_cast<HINSTANCE>(wndPlatform().EngineModule()), nullptr);
}

HTREEITEM dlgAddCategory(HWND tree, std::u16string_view text, int32_t category)
{
    // A view need not end in a null, which the control requires, so a terminated copy is held
    // until the message returns.
    const std::u16string held(text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(yqW(held.c_str()));
    insert.item.lParam = category;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

int32_t dlgLayOutTreeGrid(HWND dialog, HWND tree, const YqGridWnd& grid, int32_t splitter)
{
    RECT client{};
    GetClientRect(dialog, &client);
    RECT button{};
    GetWindowRect(GetDlgItem(dialog, kDlgIdHelp), &button);
    const int32_t height = std::max<int32_t>(client.bottom - (button.bottom - button.top) - 20, 10);
    // The upper bound is raised to 31 in narrow dialogs, since std::clamp needs its bounds in
    // order. At a client width of 600, splitter 180 stays and the grid starts at 189, 405 wide;
    // splitter 500 becomes 399.
    const int32_t shown = std::clamp<int32_t>(splitter, 31, std::max<int32_t>(31, client.right - 201));
    MoveWindow(tree, kDlgTreeGridMargin, kDlgTreeGridMargin, shown, height, TRUE);
    const int32_t gridX = shown + kDlgTreeGridMargin + kDlgTreeGridSplitterWidth;
    MoveWindow(grid.Window(), gridX, kDlgTreeGridMargin,
               std::max<int32_t>(client.right - kDlgTreeGridMargin - gridX, 10), height, TRUE);
    // The grid leaves its list at the size it was made with.
    RECT inner{};
    if (grid.List() && GetClientRect(grid.Window(), &inner))
        MoveWindow(grid.List(), 0, 0, inner.right, inner.bottom, TRUE);
    return shown;
}
