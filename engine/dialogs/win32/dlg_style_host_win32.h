// What the style managers and pickers share on Win32: the grid made in place of its layout's
// placeholder, and the preview, a frozen drawing window over a private drawing shown inside a
// picture control.
#pragma once

#include "engine/base/win32/gridwindow.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/window/wnd_window.h"

#include <windows.h>

#include <memory>
#include <span>
#include <string_view>
#include <vector>

// The grid takes the placeholder control's place and identifier; false when it could not be made.
bool dlgHostGrid(HWND dialog, int controlId, YqGridWnd& grid);
// The grid's rows that are marked, else its current row.
std::vector<CYqTRow*> dlgChosenRows(const YqGridWnd& grid);

// The marks the grids paint: a status (current, marked deleted, in use, unused) and a font kind
// ("T" for TrueType, "V" for vector fonts), 15 pixels square at the point.
void dlgPaintStatusMark(HDC dc, int x, int y, DlgRecordStatus status);
void dlgPaintFontKindMark(HDC dc, int x, int y, bool trueType);
// A cell's text at the point, in the colour (a COLORREF), or right-aligned 3 pixels from the
// cell's right edge in the row's text colour (the grid's, selected or not).
void dlgPaintCellText(HDC dc, int x, int y, std::u16string_view text, COLORREF colour);
void dlgPaintCellTextRight(HDC dc, const RECT& cell, std::u16string_view text);
// A warning box over the dialog with the engine's message caption.
void dlgWarn(HWND dialog, std::u16string_view text);

// A private drawing (black background, white drawing colour) shown in a drawing window laid over
// a picture control of the dialog.
class DlgPreview {
public:
    DlgPreview();
    ~DlgPreview();
    DlgPreview(const DlgPreview&) = delete;
    DlgPreview& operator=(const DlgPreview&) = delete;

    ZvDbDrawing& Drawing() { return drawing; }
    ZvDbBlock* Model() const { return model; }
    // Makes the window over the control; false when it could not be made.
    bool Open(HWND dialog, int pictureId);
    // Lays the window over the control again and shows the model's extents scaled by the factor
    // (or the rectangle when given), then paints it.
    void Show(HWND dialog, int pictureId, double factor, const CGeRect* rect = nullptr);
    void Close();

private:
    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

// A row of a manager's grid: one record of its table.
class CDlgRecordRow : public CYqTRow {
public:
    explicit CDlgRecordRow(ZvDbTableRecord& shown) : record(shown) {}
    ZvDbTableRecord& Record() const { return record; }

private:
    ZvDbTableRecord& record;
};

// What the Text Styles and Point Styles managers share: the window's part (OK 901, closing 16,
// the layout and column widths kept), the columns, New, Delete, Current and Update, the preview
// painted again when its control is; each manager fills its rows and shows its own lines.
class DlgStyleManager {
public:
    DlgStyleManager(CBaseWnd& shownFor, ZvDbDrawing& shown, ZvDbSymbolTable& records, const DlgNotDeletedTexts& keys,
                    std::u16string_view noCurrentKey);
    virtual ~DlgStyleManager() = default;
    DlgStyleManager(const DlgStyleManager&) = delete;
    DlgStyleManager& operator=(const DlgStyleManager&) = delete;

    // Runs the dialog: what it ended with, 0 when it could not be made.
    intptr_t Run(const DlgLayout& layout, DlgKeptLayout& kept, double zoom);

    CBaseWnd* window;
    ZvDbDrawing* drawing;
    HWND dialog = nullptr;
    YqGridWnd grid;

protected:
    // The grid in its placeholder's place with the columns and their kept widths; a double click
    // in the status, name or description column (descriptionColumn) makes the row's record current.
    bool HostGrid(std::span<const DlgStyleColumn> columns, const DlgKeptLayout& kept, int32_t descriptionColumn);
    void MakeCurrent(CYqTRow* row);
    void Delete();
    virtual DlgPreview& Preview() = 0;
    virtual void Fill() = 0;
    virtual void New() = 0;
    virtual void Update() = 0;
    virtual void ShowLines() = 0;
    // The grid's painted cells, its clicks (edit: open the in-place editor) and its selection.
    virtual void PaintCell(HDC dc, const RECT& cell, CYqTRow& row, int32_t column) = 0;
    virtual void Click(CYqTRow& row, int32_t column, bool& edit) = 0;
    virtual void ShowRow(CYqTRow& row) = 0;
    // A command of the manager's own (the Point Type button); true when handled.
    virtual bool Own(int /*id*/) { return false; }

private:
    bool Command(int id, int code);

    ZvDbSymbolTable* table;
    const DlgNotDeletedTexts* deleteKeys;
    std::u16string_view refusedCurrent;
    double previewZoom = 1.0;
};

