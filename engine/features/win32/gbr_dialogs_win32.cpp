// The apertures dialog's window: a frame dialog that resizes, a read-only grid over its place
// control above the OK and Help buttons; its place, size and column widths kept for the next
// opening and the settings file.
#include "engine/base/win32/gridwindow.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/dlg_grid_win32.h"
#include "engine/features/gbr_dialogs.h"

#include <windows.h>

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

} // namespace

intptr_t gbrShowApertures(CBaseWnd& window, GbrApersData& data)
{
    YqGridWnd grid;
    DlgKeptLayout& kept = gbrApersKept();
    DlgWindowPart part;
    part.title = data.caption;
    part.window = &window;
    part.kept = &kept;
    part.keptGrid = kGbrApersGridId;
    part.fill = [&](HWND dialog) {
        if (!dlgMakeGrid(dialog, grid, kGbrApersGridPlaceId, kGbrApersGridId, gbrApersColumns(), &kept))
            return;
        for (const GbrApersRow& row : data.rows) {
            auto shown = std::make_unique<CAperRow>(row);
            shown->readOnly = true;
            grid.AddRow(std::move(shown));
        }
        grid.Refresh();
    };
    part.message = [&grid](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_SIZE)
            dlgFitGrid(dialog, grid, kGbrApersGridPlaceId);
        return std::nullopt;
    };
    return dlgShowFrame(kGbrApersLayout, dlgOwnerOf(window), part);
}
