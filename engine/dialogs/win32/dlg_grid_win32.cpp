// The table managers' grid on Win32, their small pictures and their tooltips.
#include "engine/dialogs/win32/dlg_grid_win32.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/win32/dlg_resize_win32.h"

#include <commctrl.h>

#include <optional>
#include <string>

namespace {

// Puts a grid window over a hidden place control of a dialog, fills it with rows, reads back what
// the user selected, and draws the small pictures from plain GDI shapes. dlgMakeGrid comes first:
// it sets the columns, makes the window and hands over to dlgFitGrid, which can be called again
// whenever the place control has moved. dlgFillGrid then gives the grid its rows and
// dlgSelectedRows picks from them. For the pictures, dlgPaintIcon chooses the Icon helpers by
// number, and dlgPaintToolButton draws a button face around the result.
constexpr UINT kToolTipDelayMs = 500;

// FillRect leaves out the right and bottom edges: left 2 and right 12 paint ten columns, 2 to 11.
void IconFillBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    const GdiBrush brush(CreateSolidBrush(colour));
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush.Get());
}

void IconRing(HDC dc, int left, int top, int size, COLORREF fill, COLORREF rim)
{
    // The brush and pen are declared before their selections, so they are destroyed after them:
    // GDI does not delete an object that is still selected. The helpers below that select a pen
    // keep the same order.
    const GdiBrush brush(CreateSolidBrush(fill));
    const GdiPen pen(CreatePen(PS_SOLID, 1, rim));
    const SelectedObject b(dc, brush.Get());
    const SelectedObject p(dc, pen.Get());
    Ellipse(dc, left, top, left + size, top + size);
}

// A page: the status pictures of records, in the colour of their state.
void IconPage(HDC dc, int x, int y, COLORREF colour, bool crossed)
{
    // A black box of 10 by 14 with one of 8 by 12 inside it leaves a frame one pixel wide.
    IconFillBox(dc, x + 2, y, x + 12, y + 14, RGB(0, 0, 0));
    IconFillBox(dc, x + 3, y + 1, x + 11, y + 13, colour);
    if (!crossed)
        return;
    const GdiPen pen(CreatePen(PS_SOLID, 2, RGB(200, 0, 0)));
    const SelectedObject p(dc, pen.Get());
    MoveToEx(dc, x + 1, y + 1, nullptr);
    LineTo(dc, x + 13, y + 13);
    MoveToEx(dc, x + 13, y + 1, nullptr);
    LineTo(dc, x + 1, y + 13);
}

void IconLock(HDC dc, int x, int y, bool locked)
{
    IconFillBox(dc, x + 3, y + 6, x + 13, y + 13, locked ? RGB(200, 160, 0) : RGB(160, 160, 160));
    const GdiPen pen(CreatePen(PS_SOLID, 2, RGB(80, 80, 80)));
    const SelectedObject p(dc, pen.Get());
    MoveToEx(dc, x + 5, y + 6, nullptr);
    LineTo(dc, x + 5, y + 2);
    LineTo(dc, x + 10, y + 2);
    // The right leg of the shackle reaches the body at y + 6 when locked and stops two pixels
    // above it when not, which makes the lock look open.
    LineTo(dc, x + 10, locked ? y + 6 : y + 4);
}

void IconPrinter(HDC dc, int x, int y, bool printed)
{
    IconFillBox(dc, x + 4, y, x + 11, y + 5, RGB(255, 255, 255));
    IconFillBox(dc, x + 1, y + 5, x + 14, y + 11, printed ? RGB(60, 60, 60) : RGB(170, 170, 170));
    // The stroke is drawn last so that it lies over both the paper and the body.
    if (!printed) {
        const GdiPen pen(CreatePen(PS_SOLID, 2, RGB(200, 0, 0)));
        const SelectedObject p(dc, pen.Get());
        MoveToEx(dc, x + 1, y + 12, nullptr);
        LineTo(dc, x + 14, y);
    }
}

void IconPlus(HDC dc, int x, int y, COLORREF colour)
{
    // Two bars, each 4 by 12 pixels, cross at (8, 8), the middle of the 16-pixel square
    // dlgPaintToolButton centres.
    IconFillBox(dc, x + 6, y + 2, x + 10, y + 14, colour);
    IconFillBox(dc, x + 2, y + 6, x + 14, y + 10, colour);
}

void IconCross(HDC dc, int x, int y)
{
    const GdiPen pen(CreatePen(PS_SOLID, 3, RGB(200, 0, 0)));
    const SelectedObject p(dc, pen.Get());
    MoveToEx(dc, x + 3, y + 3, nullptr);
    LineTo(dc, x + 12, y + 12);
    MoveToEx(dc, x + 12, y + 3, nullptr);
    LineTo(dc, x + 3, y + 12);
}

void IconTick(HDC dc, int x, int y, COLORREF colour)
{
    const GdiPen pen(CreatePen(PS_SOLID, 3, colour));
    const SelectedObject p(dc, pen.Get());
    MoveToEx(dc, x + 2, y + 8, nullptr);
    LineTo(dc, x + 6, y + 12);
    LineTo(dc, x + 13, y + 3);
}

} // namespace

bool dlgMakeGrid(HWND dialog, YqGridWnd& grid, int32_t placeId, int32_t gridId,
                 std::span<const DlgGridColumnDef> columns, const DlgKeptLayout* kept)
{
    const std::optional<DlgRect> at = dlgChildRect(dialog, placeId);
    if (!at)
        return false;
    // The place control is only hidden, not destroyed: it still marks the spot, and dlgFitGrid
    // reads its rectangle again later.
    ShowWindow(GetDlgItem(dialog, placeId), SW_HIDE);
    grid.FreeColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const DlgGridColumnDef& c = columns[i];
        // Kept widths are found by the column's position in the table, not by its id, so a changed
        // column order would give columns each other's widths.
        const int32_t width = kept ? dlgColumnWidth(*kept, i, c.width) : c.width;
        grid.AddColumn(c.kind, c.id, dlgKeyText(c.titleKey), width, c.sortable);
    }
    if (!grid.Create(at->left, at->top, at->right - at->left, at->bottom - at->top, dialog, gridId, false))
        return false;
    dlgFitGrid(dialog, grid, placeId);
    return true;
}

void dlgFitGrid(HWND dialog, const YqGridWnd& grid, int32_t placeId)
{
    const std::optional<DlgRect> at = dlgChildRect(dialog, placeId);
    // Does nothing until the grid has its window, so a resize that comes early does no harm.
    if (!at || !grid.Window())
        return;
    // The outer window is moved first, because the list is then sized to the client area that
    // results.
    MoveWindow(grid.Window(), at->left, at->top, at->right - at->left, at->bottom - at->top, TRUE);
    RECT inner{};
    if (grid.List() && GetClientRect(grid.Window(), &inner))
        MoveWindow(grid.List(), 0, 0, inner.right, inner.bottom, TRUE);
}

void dlgFillGrid(YqGridWnd& grid, std::vector<std::unique_ptr<CYqTRow>> rows, int32_t sortColumn,
                 const std::function<bool(CYqTRow&)>& selected)
{
    grid.DeleteAllRows();
    CYqTRow* chosen = nullptr;
    for (std::unique_ptr<CYqTRow>& row : rows) {
        // Ownership passes to the grid here; from now on the row is reached only through the
        // pointer it gives back.
        CYqTRow* added = grid.AddRow(std::move(row));
        // The first match wins and later rows are not tested; an empty function chooses none.
        if (added && !chosen && selected && selected(*added))
            chosen = added;
    }
    grid.Refresh();
    // Sorting moves rows, which is why the choice is held as a pointer and not as an index. The
    // fallback to row 0 must follow the sort to get the top row as shown; an empty grid selects
    // nothing.
    grid.SortBy(sortColumn, true);
    if (!chosen)
        chosen = grid.GetRow(0);
    if (chosen)
        grid.SelectRow(chosen);
}

std::vector<CYqTRow*> dlgSelectedRows(const YqGridWnd& grid)
{
    // The rows still belong to the grid, so these pointers must not be used after dlgFillGrid has
    // replaced them.
    std::vector<CYqTRow*> rows;
    for (int i = 0; i < grid.RowCount(); ++i)
        if (CYqTRow* row = grid.GetRow(i); row && row->marked)
            rows.push_back(row);
    // The current row counts only when no row is marked; with marked rows elsewhere it is left
    // out.
    if (rows.empty() && grid.CurrentRow())
        rows.push_back(grid.CurrentRow());
    return rows;
}

void dlgPaintIcon(HDC dc, int32_t icon, int x, int y)
{
    // Numbers with the same picture share a case, and a number without a case draws nothing.
    switch (icon) {
    case 133: // layer in use
    case 174:
        IconPage(dc, x, y, RGB(90, 160, 255), false);
        break;
    case 134: // current
    case 175:
        IconPage(dc, x, y, RGB(255, 255, 255), false);
        IconTick(dc, x, y, RGB(0, 150, 0));
        break;
    case 135: // marked deleted
    case 176:
        IconPage(dc, x, y, RGB(230, 230, 230), true);
        break;
    case 142: // not in use
    case 177:
        IconPage(dc, x, y, RGB(230, 230, 230), false);
        break;
    case 143: // viewport mode without and with an override
    case 144:
        IconFillBox(dc, x + 1, y + 1, x + 14, y + 13, RGB(0, 0, 0));
        IconFillBox(dc, x + 2, y + 2, x + 13, y + 12, icon == 144 ? RGB(255, 200, 0) : RGB(255, 255, 255));
        break;
    case 136: // on, off
    case 137:
        // The pair shares the shape; only the number picks the lit or the pale colours.
        IconRing(dc, x, y + 1, 12, icon == 136 ? RGB(255, 210, 0) : RGB(255, 255, 255),
             icon == 136 ? RGB(90, 70, 0) : RGB(150, 150, 150));
        break;
    case 138:
    case 139:
        IconLock(dc, x, y, icon == 138);
        break;
    case 140:
    case 141:
        IconPrinter(dc, x, y, icon == 140);
        break;
    case 127: // new
    case 171:
        IconPlus(dc, x, y, RGB(0, 130, 0));
        break;
    case 130:
        IconPlus(dc, x, y, RGB(150, 150, 150));
        break;
    case 128: // delete
    case 172:
        IconCross(dc, x, y);
        break;
    case 131:
        IconTick(dc, x, y, RGB(150, 150, 150));
        break;
    case 129: // current
    case 173:
        IconTick(dc, x, y, RGB(0, 130, 0));
        break;
    case 132:
        IconTick(dc, x, y, RGB(150, 150, 150));
        break;
    default:
        break;
    }
}

void dlgPaintToolButton(const DRAWITEMSTRUCT& item, int32_t icon)
{
    RECT r = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(item.hDC, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // Centres a 16-pixel picture: a button from 0 to 24 gives 24 / 2 - 8 = 4. While pressed it
    // moves one pixel right and down with the sunken edge.
    const int x = (r.left + r.right) / 2 - 8 + (pressed ? 1 : 0);
    const int y = (r.top + r.bottom) / 2 - 8 + (pressed ? 1 : 0);
    dlgPaintIcon(item.hDC, icon, x, y);
}

HWND dlgAddToolTips(HWND dialog, std::span<const DlgToolTip> tips)
{
    // The dialog owns this popup, so Windows destroys it together with the dialog. TTS_NOPREFIX
    // keeps an ampersand in the text, and TTS_ALWAYSTIP shows tips even while the dialog is
    // inactive.
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!tip)
        return nullptr;
    for (const DlgToolTip& t : tips) {
        // A writable, zero-ended copy for lpszText; it need only last for the call, as the control
        // keeps its own copy of the text.
        std::u16string text(dlgKeyText(t.key));
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        // uId is a window handle here, and the tooltip subclasses that button to watch the mouse
        // itself, so the dialog relays no messages.
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = dialog;
        info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, t.id));
        info.lpszText = yqW(text.data());
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(kToolTipDelayMs, 0));
    return tip;
}
