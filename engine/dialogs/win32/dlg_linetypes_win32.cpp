// The linetype dialogs on the frame: the Linetypes manager with its tool buttons, grid and preview,
// Load Linetypes over a linetype file, and Select Linetype for the Layers dialog.
#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqfileinfo.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_tables.h"
#include "engine/dialogs/dlg_linetypes.h"
#include "engine/dialogs/dlg_yesnoall.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/dlg_grid_win32.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <array>
#include <cmath>

namespace {

// The manager's and the load dialog's place, size and column widths for the process (600 x 400
// at first), the picker's place.
DlgKeptLayout& LinetypesKept()
{
    static DlgKeptLayout kept{-1, -1, 600, 400};
    return kept;
}
DlgKeptLayout& LoadLtKept()
{
    static DlgKeptLayout kept{-1, -1, 600, 400};
    return kept;
}
DlgKeptLayout& SelLtKept()
{
    static DlgKeptLayout kept;
    return kept;
}

// The folder the linetype file chooser starts in.
std::u16string& LtFileFolder()
{
    static std::u16string folder;
    // As long as the folder is empty, each call takes the default folder again, so a default that
    // is set later still counts. The caller gets a reference to the process-wide string.
    if (folder.empty())
        folder = wndState().util.defaultFolder;
    return folder;
}

constexpr double kLtPreviewMargin = 0.95;
// The pictures of New, Delete and Current.
constexpr int32_t kLtToolIconFirst = 171;
// Bounds the painting time for very fine patterns: steps of 0.001 on a line of length 100 would
// need 100000 rounds, and the loop stops after 20000.
constexpr int kLtPreviewSegmentsMax = 20000;

// The preview line in white on black: its pattern of dashes, gaps and dots at the linetype's scale,
// the whole line fitted into 95 % of the width.
void PaintLtPreview(HDC dc, const RECT& r, const DlgLtPreview& preview)
{
    // Done before the checks, so a preview without a usable line still appears as a black field.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const ZvDbLine* line = preview.Line();
    const double length = line ? line->Length() : 0.0;
    const int width = r.right - r.left;
    // Written as a negation so that a NaN length is refused too. A missing line has length 0, so
    // line is not null below this point.
    if (!(length > 0.0) || width <= 2)
        return;
    // With a width of 200 and a length of 10 this gives 0.95 * 200 / 10 = 19 pixels per unit; the
    // line takes 190 pixels and starts 5 pixels in from the left.
    const double pixels = kLtPreviewMargin * width / length;
    const double x0 = r.left + (width - length * pixels) / 2.0;
    const int y = (r.top + r.bottom) / 2;
    // Declared before the selection, so the pen is destroyed after it and not while it is still
    // selected.
    const GdiPen pen(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    const SelectedObject selected(dc, pen.Get());
    const auto draw = [&](double from, double to) {
        MoveToEx(dc, static_cast<int>(std::lround(x0 + from * pixels)), y, nullptr);
        // LineTo leaves out its end point, hence the 1 added. It also makes a dot visible: with
        // from equal to to, one pixel is drawn.
        LineTo(dc, static_cast<int>(std::lround(x0 + to * pixels)) + 1, y);
    };
    const ZvDbLinetype* lt = line->Linetype();
    const double scale = lt ? lt->Scale() : 1.0;
    // Falls back to one unbroken line when there is no pattern to repeat. The test for zero
    // elements also protects the modulo in the loop below.
    if (!lt || lt->ElementCount() == 0 || !(lt->PatternLength() * scale > 0.0)) {
        draw(0.0, length);
        return;
    }
    // A positive element is a dash, a negative one a gap and 0 a dot. With elements 0.5, -0.25, 0,
    // -0.25 and scale 2, it draws from 0 to 1, skips to 1.5, puts a dot there, skips to 2 and
    // begins the pattern again. A dash that would pass the end is cut at the line's length.
    double at = 0.0;
    for (int n = 0; at < length && n < kLtPreviewSegmentsMax; ++n) {
        const double step = lt->Element(static_cast<size_t>(n) % lt->ElementCount()).length * scale;
        if (step >= 0.0)
            draw(at, std::min(at + step, length));
        at += std::fabs(step);
    }
}

void LtWarn(HWND dialog, const std::u16string& text)
{
    yqMessageBox(reinterpret_cast<YqWindowRef>(dialog), text, wndState().messageCaption, kMbOk | kMbIconWarning);
}

// The columns whose second click on the same row opens the editor: Name, Scale, Description.
constexpr std::array<int32_t, 3> kLtEditColumns{kDlgLtColName, kDlgLtColScale, kDlgLtColDescription};

constexpr auto kLtToolTips = std::to_array<DlgToolTip>({
    {kDlgLtNewId, u"DG_LT_TT_NEW"},
    {kDlgLtDeleteId, u"DG_LT_TT_DELETE"},
    {kDlgLtCurrentId, u"DG_LT_TT_CURRENT"},
});

// Holds the state of the Linetypes manager. Selecting a row feeds the preview, clicks open the
// editor or make a linetype current, and the tool buttons arrive through Command. Grid callbacks
// and the frame's paint callback reach into this object, so it has to outlive the dialog. A
// read-only drawing can be looked at, but editing and the buttons do nothing.
class LinetypesWindow {
public:
    LinetypesWindow(CBaseWnd& shownFor, ZvDbDrawing& shown) : window(shownFor), drawing(shown) {}

    // Sets the handle and the callbacks before the grid is made, so a selection made during Refill
    // already reaches the preview.
    void Fill(HWND dialog)
    {
        handle = dialog;
        dlgAddToolTips(dialog, kLtToolTips);
        grid.cellPainter = [this](HDC dc, const RECT& cell, YqGridWnd*, CYqTRow* row, int32_t column) {
            if (column == kDlgLtColStatus && row)
                dlgPaintIcon(dc, static_cast<CLtRow*>(row)->Icon(), cell.left + 2, cell.top + 1);
        };
        grid.canEditOnClick = [this](YqGridWnd*, CYqTRow* row, int32_t column, bool& edit) { Click(row, column, edit); };
        grid.canEditOnDoubleClick = [this](YqGridWnd*, CYqTRow* row, int32_t column, bool& edit) {
            edit = false;
            if (column == kDlgLtColStatus || column == kDlgLtColName || column == kDlgLtColLength ||
                column == kDlgLtColScale)
                MakeCurrent(row);
        };
        // Only changes what the preview holds and marks its control as dirty; the drawing itself
        // happens later in the frame's paint callback.
        grid.onSelect = [this](YqGridWnd*, CYqTRow* row) {
            preview.Show(row ? static_cast<CLtRow*>(row)->Linetype() : nullptr);
            if (handle)
                InvalidateRect(GetDlgItem(handle, kDlgLtPreviewId), nullptr, FALSE);
        };
        if (dlgMakeGrid(dialog, grid, kDlgLtGridPlaceId, kDlgLtGridId, dlgLinetypeColumns(), &LinetypesKept()))
            Refill(0);
    }

    // An id of 0 marks the current linetype. The remembered clicks are dropped with the old rows,
    // and the caption is written last because it takes the new row count.
    void Refill(uint64_t selectId)
    {
        const ZvDbTableRecord* current = drawing.Linetypes().CurrentRecord();
        const uint64_t wanted = selectId ? selectId : (current ? current->id : 0);
        dlgFillGrid(grid, dlgLinetypeRows(drawing), kDlgLtColName, [wanted](CYqTRow& row) {
            const ZvDbLinetype* lt = static_cast<CLtRow&>(row).Linetype();
            return lt && lt->id == wanted;
        });
        last = {};
        ShowCurrent();
        SetWindowTextW(handle, yqW(dlgLtCaption(static_cast<size_t>(grid.RowCount())).c_str()));
    }

    void ShowCurrent() { dlgSetItemText(handle, kDlgLtCurrentTextId, dlgLtCurrentLine(drawing)); }

    // Opens the editor at the second click on the same row and column, with one remembered row per
    // edit column. A click on a column outside kLtEditColumns clears the three.
    void Click(CYqTRow* row, int32_t column, bool& edit)
    {
        edit = false;
        if (drawing.readOnly)
            return;
        for (size_t i = 0; i < kLtEditColumns.size(); ++i) {
            if (kLtEditColumns[i] != column)
                continue;
            edit = last[i] == row;
            last[i] = row;
            return;
        }
        last = {};
    }

    // Does nothing without a linetype or in a read-only drawing. After a refusal the user is
    // warned, and the current line is written again either way.
    void MakeCurrent(CYqTRow* row)
    {
        ZvDbLinetype* lt = row ? static_cast<CLtRow*>(row)->Linetype() : nullptr;
        if (!lt || drawing.readOnly)
            return;
        if (!dlgLtMakeCurrent(drawing, *lt))
            LtWarn(handle, std::u16string(dlgKeyText(u"DG_LT_NOCUR")));
        ShowCurrent();
        InvalidateRect(grid.List(), nullptr, FALSE);
    }

    void Delete()
    {
        std::vector<ZvDbLinetype*> chosen;
        for (CYqTRow* row : dlgSelectedRows(grid))
            chosen.push_back(static_cast<CLtRow*>(row)->Linetype());
        const DlgDeleteCount count = dlgLtDelete(drawing, chosen);
        if (count.refused > 0)
            LtWarn(handle, dlgNotDeletedText(kDlgLtNotDeleted, count.refused, count.selected));
        // The rows are repainted rather than rebuilt, and the focus returns from the tool button
        // to the list.
        InvalidateRect(grid.List(), nullptr, FALSE);
        SetFocus(grid.List());
    }

    // Opens Load Linetypes with this dialog as its owner. If that dialog reports false, the list
    // is left alone.
    void Load()
    {
        DlgLoadLtData data{&drawing, reinterpret_cast<YqWindowRef>(handle), {}};
        if (!dlgLoadLinetypes(&window, data))
            return;
        // Counted before Refill, so that the rows are built from a drawing whose usage counts are
        // up to date.
        drawing.CountRecordUsage();
        Refill(data.result.selectId);
    }

    bool Command(int id)
    {
        if (id != kDlgLtNewId && id != kDlgLtDeleteId && id != kDlgLtCurrentId)
            return false;
        // Reported as handled, so a click in a read-only drawing ends here without a message.
        if (drawing.readOnly)
            return true;
        // New does not create an empty linetype; it opens the load dialog.
        if (id == kDlgLtNewId)
            Load();
        else if (id == kDlgLtDeleteId)
            Delete();
        else
            MakeCurrent(grid.CurrentRow());
        return true;
    }

    CBaseWnd& window;
    ZvDbDrawing& drawing;
    YqGridWnd grid;
    DlgLtPreview preview;
    HWND handle = nullptr;
    // Rows last clicked in the columns of kLtEditColumns, index for index; used for comparison
    // only.
    std::array<CYqTRow*, 3> last{};
};

bool DrawLtToolButton(const DRAWITEMSTRUCT& item)
{
    const int id = static_cast<int>(item.CtlID);
    if (id < kDlgLtNewId || id > kDlgLtCurrentId)
        return false;
    // New takes picture 171 and an id one higher takes 172, so the ids must follow the order of
    // the pictures.
    dlgPaintToolButton(item, kLtToolIconFirst + (id - kDlgLtNewId));
    return true;
}

// The grid follows the place control when the dialog is resized.
std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)> FitOnSize(YqGridWnd& grid, int32_t placeId)
{
    // The grid is captured by reference and must outlive the returned function; placeId is copied.
    // No result is returned, so WM_SIZE is not claimed here.
    return [&grid, placeId](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_SIZE)
            dlgFitGrid(dialog, grid, placeId);
        return std::nullopt;
    };
}

// ---- Load Linetypes ----

class LoadLtWindow {
public:
    explicit LoadLtWindow(DlgLoadLtData& shown) : data(shown) {}

    void Fill(HWND dialog)
    {
        handle = dialog;
        // The file name is for display; it changes through ChooseFile, not by typing.
        SendDlgItemMessageW(dialog, kDlgLltNameId, EM_SETREADONLY, TRUE, 0);
        // A double click acts as OK. The message is posted and not sent, so the grid can finish
        // handling the click before the dialog acts on it.
        grid.canEditOnDoubleClick = [dialog](YqGridWnd*, CYqTRow*, int32_t, bool& edit) {
            edit = false;
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kDlgIdOk, BN_CLICKED), 0);
        };
        if (dlgMakeGrid(dialog, grid, kDlgLltGridPlaceId, kDlgLltGridId, dlgLoadLtColumns(), &LoadLtKept()))
            ReadFile();
    }

    // The remembered file's definitions; a file that cannot be read leaves the list as it was.
    void ReadFile()
    {
        std::vector<DbLtFileDefinition> read;
        if (!dbLtReadDefinitionsFile(dlgLinetypeFile(), read))
            return;
        // Each definition is moved into its row, which from then on owns it; Apply hands out
        // pointers into these rows.
        std::vector<std::unique_ptr<CYqTRow>> rows;
        for (DbLtFileDefinition& d : read)
            rows.push_back(std::make_unique<CLoadLtRow>(std::move(d)));
        dlgFillGrid(grid, std::move(rows), 0, {});
        dlgSetItemText(handle, kDlgLltNameId, dlgLinetypeFile());
    }

    // Cancel or an empty name leaves both the remembered file and the list unchanged.
    void ChooseFile()
    {
        std::u16string file;
        int32_t filter = 1;
        if (!yqOpenFileDialog(LtFileFolder(), reinterpret_cast<YqWindowRef>(handle), kDlgLinetypeFileFilter2,
                              kDlgLinetypeFileExt, file, filter) ||
            file.empty())
            return;
        dlgLinetypeFile() = file;
        ReadFile();
    }

    // Marked rows go first: with two of five rows marked, those two are loaded and an unmarked
    // current row is ignored. The current row counts only when nothing is marked. The result is
    // always true, so OK is not held back here.
    bool Apply()
    {
        std::vector<const DbLtFileDefinition*> chosen;
        for (int i = 0; i < grid.RowCount(); ++i)
            if (const auto* row = static_cast<const CLoadLtRow*>(grid.GetRow(i)); row && row->marked)
                chosen.push_back(&row->Definition());
        if (chosen.empty() && grid.CurrentRow())
            chosen.push_back(&static_cast<const CLoadLtRow*>(grid.CurrentRow())->Definition());
        RECT at{};
        GetWindowRect(handle, &at);
        // The chosen pointers point into the grid's rows, so the list must not be refilled while
        // this runs. The callback puts the reload question for one name, with this dialog as its
        // owner.
        data.result = dlgLoadLtApply(*data.drawing, chosen, [&](std::u16string_view name) {
            DlgYesNoAllData question{dlgLoadLtQuestion(name), std::u16string(dlgKeyText(u"DG_LLT_RELOAD")),
                                     {at.left, at.top, at.right, at.bottom}};
            return dlgYesNoAll(reinterpret_cast<YqWindowRef>(handle), question);
        });
        return true;
    }

    DlgLoadLtData& data;
    YqGridWnd grid;
    HWND handle = nullptr;
};

// ---- Select Linetype ----

class SelLtWindow {
public:
    explicit SelLtWindow(DlgSelLtData& shown) : data(shown) {}

    void Fill(HWND dialog)
    {
        handle = dialog;
        // A click stores the linetype's id in the caller's data at once, while onSelect below
        // changes nothing but the preview.
        grid.canEditOnClick = [this](YqGridWnd*, CYqTRow* row, int32_t, bool& edit) {
            edit = false;
            if (const ZvDbLinetype* lt = row ? static_cast<CSltRow*>(row)->Linetype() : nullptr)
                data.chosenId = lt->id;
        };
        grid.onSelect = [this](YqGridWnd*, CYqTRow* row) {
            preview.Show(row ? static_cast<CSltRow*>(row)->Linetype() : nullptr);
            if (handle)
                InvalidateRect(GetDlgItem(handle, kDlgSltPreviewId), nullptr, FALSE);
        };
        // No kept layout is passed, so the picker's column widths are not remembered; its frame
        // part likewise names no grid to keep.
        if (!dlgMakeGrid(dialog, grid, kDlgSltGridPlaceId, kDlgSltGridId, dlgSelLtColumns(), nullptr))
            return;
        // The id that the caller passed in decides which row is marked at the start; the predicate
        // works on a copy of it.
        const uint64_t wanted = data.chosenId;
        dlgFillGrid(grid, dlgSelLtRows(*data.drawing), 0, [wanted](CYqTRow& row) {
            const ZvDbLinetype* lt = static_cast<CSltRow&>(row).Linetype();
            return lt && lt->id == wanted;
        });
    }

    DlgSelLtData& data;
    YqGridWnd grid;
    DlgLtPreview preview;
    HWND handle = nullptr;
};

} // namespace

intptr_t dlgShowLinetypes(CBaseWnd& window, DlgLinetypesData& data)
{
    if (!data.drawing)
        return 0;
    // Takes the drawing by reference, which is why a null one is turned away above. The lambdas
    // below refer to this object while the frame runs.
    LinetypesWindow shown(window, *data.drawing);
    DlgWindowPart part;
    part.window = &window;
    part.kept = &LinetypesKept();
    part.keptGrid = kDlgLtGridId;
    part.okCode = kDlgIdGridOk;
    part.fill = [&shown](HWND dialog) { shown.Fill(dialog); };
    part.command = [&shown](HWND, int id, int code) { return code == BN_CLICKED && shown.Command(id); };
    part.drawItem = DrawLtToolButton;
    // Draws whatever the last selection left in the preview; other control ids are ignored.
    part.paint = [&shown](int id, HDC dc, const RECT& rect) {
        if (id == kDlgLtPreviewId)
            PaintLtPreview(dc, rect, shown.preview);
    };
    part.message = FitOnSize(shown.grid, kDlgLtGridPlaceId);
    return dlgShowFrame(kDlgLinetypesLayout, dlgOwnerOf(window), part);
}

// Returns 0 if there is no drawing or the user chooses no file, otherwise the frame's result. The
// owner comes from the data and not from the window, so another dialog can open this one above
// itself.
intptr_t dlgShowLoadLinetypes(CBaseWnd* window, DlgLoadLtData& data)
{
    if (!data.drawing)
        return 0;
    const auto owner = reinterpret_cast<HWND>(data.owner);
    // Without a linetype file the user is asked for one first; Cancel shows no dialog.
    if (!yqIsExistingFile(dlgLinetypeFile())) {
        std::u16string file;
        int32_t filter = 1;
        if (!yqOpenFileDialog(LtFileFolder(), data.owner, kDlgLinetypeFileFilter, kDlgLinetypeFileExt, file, filter) ||
            file.empty())
            return 0;
        // Stored before the dialog opens, because Fill reads the definitions from this remembered
        // file.
        dlgLinetypeFile() = file;
    }
    LoadLtWindow shown(data);
    DlgWindowPart part;
    part.window = window;
    part.kept = &LoadLtKept();
    part.keptGrid = kDlgLltGridId;
    part.fill = [&shown](HWND dialog) { shown.Fill(dialog); };
    part.command = [&shown](HWND, int id, int code) {
        if (id != kDlgLltFileId || code != BN_CLICKED)
            return false;
        shown.ChooseFile();
        return true;
    };
    // Ties loading to the frame's read step; the outcome is left in data.result for the caller.
    part.read = [&shown](HWND) { return shown.Apply(); };
    part.message = FitOnSize(shown.grid, kDlgLltGridPlaceId);
    return dlgShowFrame(kDlgLoadLtLayout, owner, part);
}

intptr_t dlgShowSelectLinetype(CBaseWnd& window, YqWindowRef owner, DlgSelLtData& data)
{
    if (!data.drawing)
        return 0;
    SelLtWindow shown(data);
    DlgWindowPart part;
    part.window = &window;
    part.kept = &SelLtKept();
    part.okCode = kDlgIdGridOk;
    part.fill = [&shown](HWND dialog) { shown.Fill(dialog); };
    part.paint = [&shown](int id, HDC dc, const RECT& rect) {
        if (id == kDlgSltPreviewId)
            PaintLtPreview(dc, rect, shown.preview);
    };
    // An owner given by the caller comes first, so the picker can lie above another dialog;
    // without one it belongs to the drawing window's owner handle.
    HWND over = owner ? reinterpret_cast<HWND>(owner) : dlgOwnerOf(window);
    return dlgShowFrame(kDlgSelLtLayout, over, part);
}
