// The grid in place of its placeholder and the preview drawing window of the style dialogs.
#include "engine/dialogs/win32/dlg_style_host_win32.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_table.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_state.h"

#include <string>

namespace {

// Supplies the parts the style dialogs share: painted marks and cell texts, a grid in place of a
// placeholder, a preview window, and a manager that joins them to a symbol table.
// DlgStyleManager::Run sets the frame's hooks: fill stores the dialog handle and calls Fill, and
// clicks go to Command, which passes ids it does not know to Own. HostGrid routes the grid's
// events to PaintCell, Click, MakeCurrent and ShowRow. The preview is drawn when its control asks
// to be painted and closed once the dialog has ended.
void StyleHostMark(HDC dc, int x, int y, COLORREF back, const wchar_t* letter)
{
    RECT box{x, y, x + 15, y + 15};
    const HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, letter, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RestoreDC(dc, saved);
}

} // namespace

void dlgPaintStatusMark(HDC dc, int x, int y, DlgRecordStatus status)
{
    switch (status) {
    case DlgRecordStatus::Current:
        StyleHostMark(dc, x, y, RGB(0, 140, 0), L"C");
        break;
    case DlgRecordStatus::Deleted:
        StyleHostMark(dc, x, y, RGB(200, 0, 0), L"X");
        break;
    case DlgRecordStatus::InUse:
        StyleHostMark(dc, x, y, RGB(40, 80, 200), L"U");
        break;
    case DlgRecordStatus::Unused:
        StyleHostMark(dc, x, y, RGB(160, 160, 160), L"-");
        break;
    }
}

void dlgPaintFontKindMark(HDC dc, int x, int y, bool trueType)
{
    StyleHostMark(dc, x, y, trueType ? RGB(40, 80, 200) : RGB(110, 110, 110), trueType ? L"T" : L"V");
}

void dlgPaintCellText(HDC dc, int x, int y, std::u16string_view text, COLORREF colour)
{
    // The saved state brings back the text colour and background mode, so the next cell drawn in
    // this DC is not affected.
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    const std::u16string shown(text);
    TextOutW(dc, x, y, yqW(shown.c_str()), static_cast<int>(shown.size()));
    RestoreDC(dc, saved);
}

void dlgPaintCellTextRight(HDC dc, const RECT& cell, std::u16string_view text)
{
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    const std::u16string shown(text);
    // Leaves 3 pixels free at the right edge and 1 at the top; DrawTextW clips to this box.
    RECT box{cell.left, cell.top + 1, cell.right - 3, cell.bottom};
    DrawTextW(dc, yqW(shown.c_str()), static_cast<int>(shown.size()), &box, DT_RIGHT | DT_TOP | DT_SINGLELINE);
    RestoreDC(dc, saved);
}

void dlgWarn(HWND dialog, std::u16string_view text)
{
    yqMessageBox(reinterpret_cast<YqWindowRef>(dialog), text, wndState().messageCaption, kMbOk | kMbIconWarning);
}

// Puts the grid exactly where the placeholder control was and gives it the same id. False when
// there is no placeholder or the grid cannot be created.
bool dlgHostGrid(HWND dialog, int controlId, YqGridWnd& grid)
{
    HWND placeholder = GetDlgItem(dialog, controlId);
    if (!placeholder)
        return false;
    RECT r{};
    GetWindowRect(placeholder, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    // Measured first, as the rectangle is gone with the window. Destroying it before the grid is
    // made leaves the id to the grid alone.
    DestroyWindow(placeholder);
    return grid.Create(r.left, r.top, r.right - r.left, r.bottom - r.top, dialog, controlId, true);
}

// The marked rows in grid order, or the current row when none is marked. With two rows marked and
// a third one current, only the two are returned; the result is empty when there is neither.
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

// The preview has a drawing of its own, and model points to that drawing's first block, which is
// what the window shows.
DlgPreview::DlgPreview()
{
    drawing.InitNew();
    model = drawing.Blocks().FirstBlock();
}

DlgPreview::~DlgPreview()
{
    // The window shows a block of this object's drawing, so it is closed while the drawing still
    // exists.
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
                                        r.right - r.left, r.bottom - r.top, 0);
    // A window without a view is dropped again, so that a later Show finds none and does nothing.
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

// Fits the preview to its control and shows either the given rectangle or the whole model scaled
// by factor. The factor is not used when a rectangle is given.
void DlgPreview::Show(HWND dialog, int pictureId, double factor, const CGeRect* rect)
{
    HWND picture = GetDlgItem(dialog, pictureId);
    if (!window || !picture)
        return;
    // Measured at each call, so the preview follows its control when the dialog has been laid out
    // again.
    RECT r{};
    GetWindowRect(picture, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    window->Freeze(false);
    window->Resize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (rect) {
        window->ZoomRect(*rect, true);
    } else {
        // The extents are brought up to date before they are read, both for the zoom and for the
        // centre below.
        model->UpdateExtents();
        window->ZoomRect(model->GetExtents(), true);
        const CGeRect shown = model->GetExtents();
        // Scales about the middle of the extents: left 10 and right 30 give a centre of 20.
        window->ZoomScale(factor, true, (shown.left + shown.right) / 2.0, (shown.bottom + shown.top) / 2.0);
    }
    window->Freeze(true);
    window->Redraw();
}

void DlgPreview::Close()
{
    // Harmless when no window is open, so Run and the destructor can both close it.
    window.reset();
}

// Keeps pointers to the window, the drawing, the table and the texts, all of which must outlive
// the manager.
DlgStyleManager::DlgStyleManager(CBaseWnd& shownFor, ZvDbDrawing& shown, ZvDbSymbolTable& records,
                                 const DlgNotDeletedTexts& keys, std::u16string_view noCurrentKey)
    : window(&shownFor), drawing(&shown), table(&records), deleteKeys(&keys), refusedCurrent(noCurrentKey)
{
}

bool DlgStyleManager::HostGrid(std::span<const DlgStyleColumn> columns, const DlgKeptLayout& kept,
                               int32_t descriptionColumn)
{
    // Needs the dialog handle, which Run stores just before it calls Fill.
    if (!dlgHostGrid(dialog, kDlgStyGridId, grid))
        return false;
    for (size_t c = 0; c < columns.size(); ++c)
        grid.AddColumn(columns[c].kind, static_cast<int32_t>(c), dlgKeyText(columns[c].titleKey),
                       dlgColumnWidth(kept, c, columns[c].width), true);
    grid.cellPainter = [this](HDC dc, const RECT& cell, YqGridWnd*, CYqTRow* row, int32_t column) {
        if (row)
            PaintCell(dc, cell, *row, column);
    };
    grid.canEditOnClick = [this](YqGridWnd*, CYqTRow* row, int32_t column, bool& edit) {
        if (row)
            Click(*row, column, edit);
    };
    // The description column is captured by value, because the handler runs long after this method
    // has returned.
    grid.canEditOnDoubleClick = [this, descriptionColumn](YqGridWnd*, CYqTRow* row, int32_t column, bool& edit) {
        edit = false;
        constexpr int32_t kStatusColumn = 0;
        constexpr int32_t kNameColumn = 1;
        // A double click makes the row current only in the status, name and description columns,
        // and not at all in a read-only drawing. In other columns it does nothing.
        if (!drawing->readOnly && (column == kStatusColumn || column == kNameColumn || column == descriptionColumn))
            MakeCurrent(row);
    };
    grid.onSelect = [this](YqGridWnd*, CYqTRow* row) {
        if (row)
            ShowRow(*row);
    };
    return true;
}

void DlgStyleManager::MakeCurrent(CYqTRow* row)
{
    if (!row)
        return;
    // The cast relies on each row being a CDlgRecordRow. A refusal is only reported; the lines and
    // the list are refreshed in either case.
    if (dlgMakeCurrent(*table, static_cast<CDlgRecordRow*>(row)->Record()) == DlgMakeCurrent::Refused)
        dlgWarn(dialog, dlgKeyText(refusedCurrent));
    ShowLines();
    InvalidateRect(grid.List(), nullptr, FALSE);
}

// Marks the records of the chosen rows and reports those that could not be marked. The rows stay
// in the grid, which is repainted to show their new state.
void DlgStyleManager::Delete()
{
    std::vector<ZvDbTableRecord*> chosen;
    for (CYqTRow* row : dlgChosenRows(grid))
        chosen.push_back(&static_cast<CDlgRecordRow*>(row)->Record());
    const DlgDeleteCount count = dlgMarkSelected(*table, chosen);
    if (const std::u16string message = dlgNotDeletedMessage(*deleteKeys, count); !message.empty())
        dlgWarn(dialog, message);
    InvalidateRect(grid.List(), nullptr, FALSE);
    SetFocus(grid.List());
}

bool DlgStyleManager::Command(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case kDlgStyNewId:
        New();
        return true;
    case kDlgStyDeleteId:
        // In a read-only drawing the click still counts as handled but does nothing; the Current
        // button works the same way.
        if (!drawing->readOnly)
            Delete();
        return true;
    case kDlgStyCurrentId:
        if (!drawing->readOnly)
            MakeCurrent(grid.CurrentRow());
        return true;
    case kDlgStyUpdateId:
        Update();
        return true;
    default:
        return Own(id);
    }
}

intptr_t DlgStyleManager::Run(const DlgLayout& layout, DlgKeptLayout& kept, double zoom)
{
    previewZoom = zoom;
    DlgWindowPart part;
    part.window = window;
    part.okCode = kDlgIdGridOk;
    part.closeResult = kDlgClosed;
    part.kept = &kept;
    part.keptGrid = kDlgStyGridId;
    part.fill = [this](HWND shown) {
        // Stored before Fill, since hosting the grid and showing warnings both use it.
        dialog = shown;
        Fill();
    };
    part.command = [this](HWND, int id, int code) { return Command(id, code); };
    part.drawItem = [this](const DRAWITEMSTRUCT& item) {
        if (item.CtlID != static_cast<UINT>(kDlgStyPreviewId))
            return false;
        // Placed and zoomed afresh at each paint request, so the preview keeps up with changes of
        // size and content.
        Preview().Show(dialog, kDlgStyPreviewId, previewZoom);
        return true;
    };
    const HWND owner = GetActiveWindow() ? GetActiveWindow() : dlgOwnerOf(*window);
    const intptr_t result = dlgShowFrame(layout, owner, part);
    // The preview window was a child of the dialog that has just ended, so its object is released
    // here and not left for the destructor.
    Preview().Close();
    return result < 0 ? 0 : result;
}
