// The apertures dialog's window: the frame's dialog made resizable, a read-only grid filling it
// above the OK and Help buttons, its place and column widths kept for the next opening.
#include "engine/base/win32/gridwindow.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/features/gbr_dialogs.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>

namespace {

// A row that shows its cells and keeps the file's order whatever column is clicked.
class CAperRow final : public CYqTRow {
public:
    explicit CAperRow(const GbrApersRow& shown) : cells(shown) {}
    bool GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text) override
    {
        if (columnId < 0 || static_cast<size_t>(columnId) >= cells.size() || cells[size_t(columnId)].empty())
            return false;
        text = cells[static_cast<size_t>(columnId)];
        return true;
    }
    bool SetCellText(YqGridWnd*, int32_t, std::u16string_view) override { return false; }
    int32_t Compare(const CYqTRow&, int32_t, bool) const override { return 0; }

private:
    const GbrApersRow& cells;
};

void LayOut(HWND dialog, const YqGridWnd& grid)
{
    RECT client{};
    GetClientRect(dialog, &client);
    const int w = client.right;
    const int h = client.bottom;
    if (grid.Window()) {
        const int gw = std::max(w - 2 * kGbrApersMargin, 1);
        const int gh = std::max(h - kGbrApersMargin - kGbrApersBottom, 1);
        MoveWindow(grid.Window(), kGbrApersMargin, kGbrApersMargin, gw, gh, TRUE);
        // The grid leaves its list at the size it was made with.
        RECT inner{};
        if (grid.List() && GetClientRect(grid.Window(), &inner))
            MoveWindow(grid.List(), 0, 0, inner.right, inner.bottom, TRUE);
    }
    RECT button{};
    HWND help = GetDlgItem(dialog, kDlgIdHelp);
    HWND ok = GetDlgItem(dialog, kDlgIdOk);
    if (!help || !ok || !GetWindowRect(help, &button))
        return;
    const int bw = button.right - button.left;
    const int bh = button.bottom - button.top;
    const int top = h - kGbrApersMargin - bh;
    MoveWindow(help, w - kGbrApersMargin - bw, top, bw, bh, TRUE);
    MoveWindow(ok, w - kGbrApersMargin - 2 * bw - kGbrApersButtonGap, top, bw, bh, TRUE);
}

void Remember(HWND dialog, const YqGridWnd& grid)
{
    GbrApersPlace& place = gbrApersPlace();
    RECT r{};
    if (GetWindowRect(dialog, &r)) {
        place.x = r.left;
        place.y = r.top;
        place.width = r.right - r.left;
        place.height = r.bottom - r.top;
    }
    if (grid.List())
        for (size_t c = 0; c < kGbrApersColumns; ++c)
            place.columns[c] = ListView_GetColumnWidth(grid.List(), static_cast<int>(c));
}

} // namespace

intptr_t gbrShowApertures(CBaseWnd& window, GbrApersData& data)
{
    YqGridWnd grid;
    bool filled = false;
    DlgWindowPart part;
    part.title = data.caption;
    part.window = &window;
    part.place = [](HWND, int, int) -> std::optional<POINT> {
        const GbrApersPlace& place = gbrApersPlace();
        if (place.x < 0 || place.y < 0)
            return std::nullopt;
        return POINT{place.x, place.y};
    };
    part.fill = [&](HWND dialog) {
        // Resizable, at the remembered size, centred again when no place is remembered.
        SetWindowLongPtrW(dialog, GWL_STYLE, GetWindowLongPtrW(dialog, GWL_STYLE) | WS_THICKFRAME | WS_MAXIMIZEBOX);
        const GbrApersPlace& place = gbrApersPlace();
        int x = place.x;
        int y = place.y;
        if (x < 0 || y < 0) {
            x = std::max((GetSystemMetrics(SM_CXSCREEN) - place.width) / 2, 0);
            y = std::max((GetSystemMetrics(SM_CYSCREEN) - place.height) / 2, 0);
        }
        SetWindowPos(dialog, nullptr, x, y, place.width, place.height, SWP_NOZORDER | SWP_FRAMECHANGED);
        if (!grid.Create(kGbrApersMargin, kGbrApersMargin, 10, 10, dialog, kGbrApersGridId, false))
            return;
        for (size_t c = 0; c < kGbrApersColumns; ++c) {
            const int32_t width = place.columns[c] > 0 ? place.columns[c] : gbrApersDefaultWidth(c);
            grid.AddColumn(kGridKindLeft, static_cast<int32_t>(c), dlgKeyText(gbrApersTitleKey(c)), width, true);
        }
        for (const GbrApersRow& row : data.rows) {
            auto shown = std::make_unique<CAperRow>(row);
            shown->readOnly = true;
            grid.AddRow(std::move(shown));
        }
        grid.Refresh();
        filled = true;
        LayOut(dialog, grid);
    };
    part.message = [&](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
        switch (message) {
        case WM_SIZE:
            if (filled)
                LayOut(dialog, grid);
            return TRUE;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = {kGbrApersMinWidth, kGbrApersMinHeight};
            return TRUE;
        }
        case WM_DESTROY:
            Remember(dialog, grid);
            return std::nullopt;
        default:
            return std::nullopt;
        }
    };
    return dlgShowFrame(kGbrApersLayout, dlgOwnerOf(window), part);
}
