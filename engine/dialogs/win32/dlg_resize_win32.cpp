// A frame dialog's place and size on Win32, and a resizable one's controls at each size.
#include "engine/dialogs/win32/dlg_resize_win32.h"

#include <commctrl.h>

namespace {

// Gives a dialog its opening place and size, lays out its controls again as it is resized, and
// records where it was left. For a resizable dialog dlgOpenAt measures the controls as they were
// made, then sizes the window and lays it out; after that dlgSizingMessage does the same work for
// each message. Every layout starts from the measured rectangles in DlgSizing and not from the
// present ones, so repeated resizing does not add up rounding. Until those measurements exist the
// client width is 0, and WM_SIZE is ignored.
DlgRect ScreenArea()
{
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The rectangle around all monitors. Its left and top are negative when a monitor lies to the left
// of or above the primary one; without usable metrics the primary screen stands in.
DlgRect DesktopArea()
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return width > 0 && height > 0 ? DlgRect{left, top, left + width, top + height} : ScreenArea();
}

// Has to run while the dialog still has the size it was made with. The layout must have a resize
// part, which is used here unchecked.
void StartSizing(HWND dialog, const DlgLayout& layout, intptr_t okCode, DlgSizing& sizing)
{
    RECT client{};
    GetClientRect(dialog, &client);
    sizing.clientWidth = client.right;
    sizing.clientHeight = client.bottom;
    for (const DlgAnchor& a : layout.resize->anchors)
        if (const std::optional<DlgRect> r = dlgChildRect(dialog, a.id))
            sizing.anchored.push_back({a.id, a.follow, *r});
    // The order here is the order of the button row. A button the dialog lacks is left out of both
    // vectors, so the same index still means the same button.
    for (const intptr_t id : {okCode, intptr_t{kDlgIdCancel}, intptr_t{kDlgIdHelp}}) {
        if (const std::optional<DlgRect> r = dlgChildRect(dialog, static_cast<int32_t>(id))) {
            sizing.buttonIds.push_back(static_cast<int32_t>(id));
            sizing.buttonSizes.push_back({r->Width(), r->Height()});
        }
    }
}

void LayOut(HWND dialog, const DlgSizing& sizing, int32_t width, int32_t height)
{
    // The change is counted from the size as made. A dialog made 400 wide and now 460 gives dw =
    // 60, even if it was 500 wide a moment ago.
    const int32_t dw = width - sizing.clientWidth;
    const int32_t dh = height - sizing.clientHeight;
    const std::vector<DlgRect> buttons = dlgPlaceButtonRow(width, height, sizing.buttonSizes);
    HDWP moves = BeginDeferWindowPos(static_cast<int>(sizing.anchored.size() + buttons.size()));
    const auto move = [&](int32_t id, const DlgRect& r) {
        // DeferWindowPos may return a different handle, so the result replaces the old one. Null
        // means the batch has failed: further moves are skipped, and so is the call that ends it.
        if (HWND child = GetDlgItem(dialog, id); child && moves)
            moves = DeferWindowPos(moves, child, nullptr, r.left, r.top, r.Width(), r.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (const DlgSizing::Anchored& a : sizing.anchored)
        move(a.id, dlgFollowSize(a.start, a.follow, dw, dh));
    for (size_t i = 0; i < buttons.size(); ++i)
        move(sizing.buttonIds[i], buttons[i]);
    if (moves)
        EndDeferWindowPos(moves);
    InvalidateRect(dialog, nullptr, TRUE);
}

// Stores the window's place in screen coordinates. Without size the kept width and height stay as
// they were, and if the window cannot be measured nothing is changed.
void KeepPlace(HWND dialog, DlgKeptLayout& kept, bool size)
{
    RECT r{};
    if (!GetWindowRect(dialog, &r))
        return;
    kept.x = r.left;
    kept.y = r.top;
    if (size) {
        kept.width = r.right - r.left;
        kept.height = r.bottom - r.top;
    }
}

} // namespace

std::optional<DlgRect> dlgChildRect(HWND dialog, int32_t id)
{
    HWND child = GetDlgItem(dialog, id);
    RECT r{};
    if (!child || !GetWindowRect(child, &r))
        return std::nullopt;
    // Maps the rectangle as two points, from the screen (the null window) to the dialog's client
    // area.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return DlgRect{r.left, r.top, r.right, r.bottom};
}

void dlgOpenAt(HWND dialog, const DlgLayout& layout, DlgKeptLayout* kept, std::optional<POINT> placed,
               DlgSizing& sizing, intptr_t okCode)
{
    RECT own{};
    GetWindowRect(dialog, &own);
    const DlgSize size{own.right - own.left, own.bottom - own.top};
    const DlgMinSize minimum = layout.resize ? layout.resize->minimum : DlgMinSize{0, 0};
    // A copy, so a dialog that keeps nothing goes through the same steps with default values.
    DlgKeptLayout from = kept ? *kept : DlgKeptLayout{};
    DlgRect at = dlgOpeningRect(from, size, minimum, ScreenArea(), DesktopArea());
    // The first time, a dialog that places itself goes where it says, as it is.
    if ((from.x < 0 || from.y < 0) && placed)
        at = {placed->x, placed->y, placed->x + at.Width(), placed->y + at.Height()};
    if (layout.resize) {
        // Measured before the window is resized below, since the sizes must be those the dialog
        // was made with.
        StartSizing(dialog, layout, okCode, sizing);
        SetWindowPos(dialog, nullptr, at.left, at.top, at.Width(), at.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        // Laid out for the size it opens at, whether or not the size changed.
        RECT client{};
        GetClientRect(dialog, &client);
        LayOut(dialog, sizing, client.right, client.bottom);
    } else {
        SetWindowPos(dialog, nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (kept)
        KeepPlace(dialog, *kept, layout.resize != nullptr);
}

bool dlgSizingMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const DlgLayout& layout,
                      DlgKeptLayout* kept, const DlgSizing& sizing)
{
    switch (message) {
    case WM_MOVE:
        // A minimized window reports a place far off the screen, which must not be kept for the
        // next opening.
        if (kept && !IsIconic(dialog))
            KeepPlace(dialog, *kept, layout.resize != nullptr);
        return false;
    case WM_SIZE:
        // Minimizing is left out because its client size is no size to lay out for.
        if (!layout.resize || wParam == SIZE_MINIMIZED || sizing.clientWidth == 0)
            return false;
        LayOut(dialog, sizing, LOWORD(lParam), HIWORD(lParam));
        if (kept)
            KeepPlace(dialog, *kept, true);
        return true;
    case WM_SIZING: {
        if (!layout.resize)
            return false;
        auto& r = *reinterpret_cast<RECT*>(lParam);
        // The edge being dragged comes in wParam and goes to the clamp with the proposed
        // rectangle; the result is written back for Windows to use.
        const DlgRect held =
            dlgClampSizing({r.left, r.top, r.right, r.bottom}, static_cast<int32_t>(wParam), layout.resize->minimum);
        r = RECT{held.left, held.top, held.right, held.bottom};
        // A dialog procedure returns only whether it handled the message, so the answer itself
        // goes through DWLP_MSGRESULT.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
        return true;
    }
    case WM_GETMINMAXINFO: {
        if (!layout.resize)
            return false;
        auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
        info.ptMinTrackSize = POINT{layout.resize->minimum.width, layout.resize->minimum.height};
        return true;
    }
    default:
        return false;
    }
}

// Needs the grid's windows to exist still. If the grid, its list view or the header is not found,
// the kept widths stay unchanged.
void dlgKeepColumnWidths(HWND dialog, int32_t gridId, DlgKeptLayout& kept)
{
    HWND grid = GetDlgItem(dialog, gridId);
    HWND list = grid ? FindWindowExW(grid, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
    HWND header = list ? ListView_GetHeader(list) : nullptr;
    if (!header)
        return;
    const int columns = Header_GetItemCount(header);
    // Stops at the shorter of the two, so surplus columns are not kept and surplus kept entries
    // keep their old widths.
    for (int i = 0; i < columns && i < static_cast<int>(kept.columns.size()); ++i)
        kept.columns[static_cast<size_t>(i)] = ListView_GetColumnWidth(list, i);
}
