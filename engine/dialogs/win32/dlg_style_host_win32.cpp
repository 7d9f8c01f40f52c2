// The grid in place of its placeholder and the preview drawing window of the style dialogs.
#include "engine/dialogs/win32/dlg_style_host_win32.h"

#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/window/wnd_platform.h"

bool dlgHostGrid(HWND dialog, int controlId, YqGridWnd& grid)
{
    HWND placeholder = GetDlgItem(dialog, controlId);
    if (!placeholder)
        return false;
    RECT r{};
    GetWindowRect(placeholder, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    DestroyWindow(placeholder);
    return grid.Create(r.left, r.top, r.right - r.left, r.bottom - r.top, dialog, controlId, true);
}

std::vector<CYqTRow*> dlgChosenRows(const YqGridWnd& grid)
{
    std::vector<CYqTRow*> rows;
    for (CYqTRow* row = grid.FirstRow(); row; row = row->NextRow())
        if (row->marked)
            rows.push_back(row);
    if (rows.empty() && grid.CurrentRow())
        rows.push_back(grid.CurrentRow());
    return rows;
}

DlgPreview::DlgPreview()
{
    drawing.InitNew();
    model = drawing.Blocks().FirstBlock();
}

DlgPreview::~DlgPreview()
{
    Close();
}

bool DlgPreview::Open(HWND dialog, int pictureId)
{
    HWND picture = GetDlgItem(dialog, pictureId);
    if (!picture || !model)
        return false;
    RECT r{};
    GetWindowRect(picture, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    window = std::make_unique<ZvWindow>(reinterpret_cast<YqWindowHandle>(dialog), nullptr, r.left, r.top,
                                        r.right - r.left, r.bottom - r.top, 7);
    if (!window->HasView()) {
        window.reset();
        return false;
    }
    window->Freeze(false);
    window->SetBlock(model, false);
    window->SetColorBg(yqRgb(0, 0, 0));
    window->Freeze(true);
    return true;
}

void DlgPreview::Show(HWND dialog, int pictureId, double factor, const CGeRect* rect)
{
    HWND picture = GetDlgItem(dialog, pictureId);
    if (!window || !picture)
        return;
    RECT r{};
    GetWindowRect(picture, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    window->Freeze(false);
    window->Resize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (rect) {
        window->ZoomRect(*rect, true);
    } else {
        model->UpdateExtents();
        window->ZoomRect(model->GetExtents(), true);
        const CGeRect shown = model->GetExtents();
        window->ZoomScale(factor, true, (shown.left + shown.right) / 2.0, (shown.bottom + shown.top) / 2.0);
    }
    window->Freeze(true);
    window->Redraw();
}

void DlgPreview::Close()
{
    window.reset();
}
