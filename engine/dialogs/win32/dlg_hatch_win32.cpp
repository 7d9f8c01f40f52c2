// The Hatch and Select Hatch Pattern windows on the frame: the pattern rows of the current file,
// the preview hatch painted into its frame, the density that follows the typed scale and the
// "..." button that picks another pattern file.
#include "engine/annotations/ann_hatch.h"
#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_hatch.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kHatPreviewBack = RGB(255, 255, 255);
constexpr COLORREF kHatPreviewInk = RGB(0, 0, 0);
constexpr COLORREF kHatPreviewSolid = RGB(128, 128, 128);

// The device context's state put back when the painting of the preview ends.
class HatSavedDc {
public:
    // SaveDC answers zero when it fails, so saved doubles as the flag that tells the destructor
    // whether there is a state to put back.
    explicit HatSavedDc(HDC painted) : dc(painted), saved(SaveDC(painted)) {}
    ~HatSavedDc()
    {
        if (saved)
            RestoreDC(dc, saved);
    }
    // Copying is forbidden because two holders of one saved level would restore it twice.
    HatSavedDc(const HatSavedDc&) = delete;
    HatSavedDc& operator=(const HatSavedDc&) = delete;

private:
    HDC dc;
    int saved;
};

// The layout is a function static, so it outlives each showing of the dialog and the next opening
// gets the same object through part.kept. The Hatch and Select Hatch Pattern windows have one
// each, so neither takes over the other's.
DlgKeptLayout& HatchKeptPlace()
{
    static DlgKeptLayout kept;
    return kept;
}

DlgKeptLayout& SelectPatternKeptPlace()
{
    static DlgKeptLayout kept;
    return kept;
}

// The preview hatch fitted into the rectangle, y upwards: its outline filled when solid, its
// dashes and dots otherwise.
void HatPaintPreview(HDC dc, const RECT& rect, const DlgHatchPreview& preview)
{
    // The background is painted before any early return, so a preview with nothing to draw still
    // leaves a cleared frame instead of the previous pattern.
    const GdiBrush back(CreateSolidBrush(kHatPreviewBack));
    FillRect(dc, &rect, back.Get());
    const CGeRect ext = preview.Extents();
    const double w = ext.right - ext.left;
    const double h = ext.top - ext.bottom;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The sizes divide below, so empty or flat extents stop here. Written as !(w > 0.0), the test
    // also turns away a NaN, which w <= 0.0 would let through.
    if (!(w > 0.0) || !(h > 0.0) || width <= 0 || height <= 0)
        return;
    // One factor serves both directions, so the pattern keeps its shape, and the spare room is
    // halved on each side. Extents 10 by 5 in a frame 100 by 100 give k = min(10, 20) = 10, x0 =
    // left and y0 = bottom - 25, so the drawing fills the middle 50 pixel rows.
    const double k = std::min(width / w, height / h);
    const double x0 = rect.left + (width - w * k) / 2.0;
    const double y0 = rect.bottom - (height - h * k) / 2.0;
    // Maps a hatch point to device pixels. The y term is subtracted because device rows grow
    // downwards while the hatch's y grows upwards; the cast drops the fraction.
    const auto at = [&](const CGePoint& p) {
        return POINT{static_cast<LONG>(x0 + (p.x - ext.left) * k), static_cast<LONG>(y0 - (p.y - ext.bottom) * k)};
    };
    const ZvDbHatch& hatch = preview.Hatch();
    // Declared before the pens, brushes and selections, so it is destroyed after them and the clip
    // set below is undone last. Keep the same order further down: a selection must end before the
    // pen or brush it selected is deleted.
    const HatSavedDc saved(dc);
    // Pattern lines may run past the extents; the clip keeps them from being drawn over the
    // neighbouring controls.
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    if (hatch.IsSolid()) {
        std::vector<POINT> outline;
        for (const CGePoint& p : hatch.Points())
            outline.push_back(at(p));
        const GdiBrush fill(CreateSolidBrush(kHatPreviewSolid));
        // The pen has the fill's colour, so the outline does not show as a border of its own
        // around the solid area.
        const GdiPen edge(CreatePen(PS_SOLID, 1, kHatPreviewSolid));
        const SelectedObject b(dc, fill.Get());
        const SelectedObject e(dc, edge.Get());
        // Fewer than three points enclose no area. Polygon joins the last point to the first by
        // itself, so the outline need not repeat its start.
        if (outline.size() >= 3)
            Polygon(dc, outline.data(), static_cast<int>(outline.size()));
        return;
    }
    const GdiPen ink(CreatePen(PS_SOLID, 1, kHatPreviewInk));
    const SelectedObject selected(dc, ink.Get());
    for (const ZvHatchDash& dash : hatch.Dashes()) {
        const POINT a = at(dash.first);
        // LineTo leaves out the end pixel, so a line of no length would draw nothing. A dot is
        // therefore set as a single pixel, and its second point is not used.
        if (dash.dot) {
            SetPixel(dc, a.x, a.y, kHatPreviewInk);
            continue;
        }
        const POINT b = at(dash.second);
        MoveToEx(dc, a.x, a.y, nullptr);
        LineTo(dc, b.x, b.y);
    }
}

// Tells the preview how many pixels it has. Both dialogs call it while filling, before the first
// ApplyRow. The rectangle starts zeroed, so a control that cannot be found gives a size of 0 by 0.
void HatPreviewFrame(HWND dialog, DlgHatchPreview& preview)
{
    RECT frame{};
    GetClientRect(GetDlgItem(dialog, kDlgHatPreviewId), &frame);
    preview.SetFrame(frame.right - frame.left, frame.bottom - frame.top);
}

// Shows which pattern file the rows come from. It is called again after another file is picked;
// the box is read-only because the file changes through the browse button, not by typing.
void HatShowFile(HWND dialog)
{
    dlgSetItemText(dialog, kDlgHatFileId, annHatchCurrentFile());
    SendDlgItemMessageW(dialog, kDlgHatFileId, EM_SETREADONLY, TRUE, 0);
}

// The Hatch dialog's working state over the record.
struct HatchWindowState {
    // The caller's own record, not a copy: ApplyRow writes the name into it as soon as a row is
    // chosen, while the scale and angle follow in the read callback.
    ZvHatchParams& params;
    ZvDrwSettings settings;
    // Entry i of the combo box stands for rows[i]; FillRows replaces both together, and they must
    // stay in the same order.
    std::vector<std::u16string> rows;
    DlgHatchPreview preview;

    // Turns the combo's selection into an index into rows. CB_GETCURSEL answers -1 when nothing is
    // selected, and that or an index past the end becomes 0: with three rows, 2 stays 2 while -1
    // and 3 give 0. ApplyRow reads rows at the result, so the list needs at least one row.
    size_t Selected(HWND dialog) const
    {
        const LRESULT row = SendDlgItemMessageW(dialog, kDlgHatPatternId, CB_GETCURSEL, 0, 0);
        return row >= 0 && static_cast<size_t>(row) < rows.size() ? static_cast<size_t>(row) : 0;
    }
    // Reads the current file's rows again and rebuilds the combo from them. CB_SETCURSEL sends no
    // CBN_SELCHANGE, so callers must run ApplyRow afterwards to bring the name, preview and
    // density into line.
    void FillRows(HWND dialog, size_t selected)
    {
        rows = dlgHatchPatternRows(annHatchCurrentFile());
        const HWND list = GetDlgItem(dialog, kDlgHatPatternId);
        SendMessageW(list, CB_RESETCONTENT, 0, 0);
        for (const std::u16string& row : rows)
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(row.c_str())));
        // The remembered row may come from a longer file; an index past the end falls back to the
        // first row.
        SendMessageW(list, CB_SETCURSEL, selected < rows.size() ? selected : 0, 0);
    }
    // Works from the text in the scale box rather than params.scale, which changes only when the
    // dialog is read, so the density can follow each keystroke. It also needs the pattern size of
    // the preview's current row.
    void ShowDensity(HWND dialog) const
    {
        const std::u16string scale = dlgItemText(dialog, kDlgHatScaleId);
        dlgSetItemText(dialog, kDlgHatDensityId,
                       dlgHatchDensityText(params.extents, preview.PatternSize(), scale));
    }
    // The one place where a chosen row takes effect: name, remembered row, preview, enabled boxes
    // and density. ShowDensity must come after preview.ApplyRow, because it asks the preview for
    // the pattern size.
    void ApplyRow(HWND dialog)
    {
        const size_t row = Selected(dialog);
        params.name = dlgHatchRowName(rows[row]);
        // The accessor hands out a reference to a value shared with Select Hatch Pattern, so a row
        // chosen in either window is where the Hatch dialog opens next.
        dlgHatchRememberedRow() = row;
        preview.ApplyRow(rows[row]);
        // Row 0 takes no angle or scale, so both boxes are disabled for it and enabled again for
        // the rows after it.
        EnableWindow(GetDlgItem(dialog, kDlgHatAngleId), row != 0);
        EnableWindow(GetDlgItem(dialog, kDlgHatScaleId), row != 0);
        ShowDensity(dialog);
        // No erase is asked for: HatPaintPreview fills the whole rectangle itself, and erasing
        // first would only make it flicker.
        InvalidateRect(GetDlgItem(dialog, kDlgHatPreviewId), nullptr, FALSE);
    }
};

} // namespace

// Shows the Hatch dialog over the caller's record. The callbacks hold references to state, which
// lives in this function until dlgShowFrame returns.
intptr_t dlgShowHatch(CBaseWnd& window, ZvHatchParams& params)
{
    HatchWindowState state{params, {}, {}, {}};
    // Without a shown drawing the default settings remain, and the angle is then written and read
    // by those.
    if (const ZvDbDrawing* drawing = window.ShownDrawing())
        state.settings = drawing->settings;
    DlgWindowPart part;
    part.window = &window;
    part.kept = &HatchKeptPlace();
    part.cancelResult = kDlgIdCancel;
    part.closeResult = kDlgClosed;
    part.fill = [&state](HWND dialog) {
        // The order counts: the rows and the scale text must be in their controls and the preview
        // must know its frame before ApplyRow, which reads the selection and the scale box.
        state.FillRows(dialog, dlgHatchRememberedRow());
        HatShowFile(dialog);
        dlgSetItemText(dialog, kDlgHatBrowseId, u"...");
        dlgSetItemText(dialog, kDlgHatAngleId, dlgFieldText(DlgFieldKind::Angle, state.params.angle, state.settings));
        dlgSetItemText(dialog, kDlgHatScaleId, dlgNumberText(state.params.scale));
        HatPreviewFrame(dialog, state.preview);
        state.ApplyRow(dialog);
    };
    part.command = [&state](HWND dialog, int id, int code) {
        if (id == kDlgHatPatternId && code == CBN_SELCHANGE) {
            state.ApplyRow(dialog);
            return true;
        }
        if (id == kDlgHatScaleId && code == EN_CHANGE) {
            state.ShowDensity(dialog);
            return true;
        }
        if (id == kDlgHatBrowseId && code == BN_CLICKED) {
            // When no file is chosen, rows, name and preview stay as they are. With a new file the
            // old row index means nothing, so the first row is selected and applied.
            if (dlgHatchChooseFile(reinterpret_cast<YqWindowRef>(dialog))) {
                HatShowFile(dialog);
                dlgHatchRememberedRow() = 0;
                state.FillRows(dialog, 0);
                state.ApplyRow(dialog);
            }
            return true;
        }
        return false;
    };
    part.read = [&state](HWND dialog) {
        double scale = 0.0;
        // A scale that does not read, or a negative one, leaves the former value in place; zero is
        // accepted. The callback answers true either way, so a bad number does not hold the dialog
        // open.
        if (dlgReadNumber(dlgItemText(dialog, kDlgHatScaleId), kDlgHatchScaleChars, scale) && scale >= 0.0)
            state.params.scale = scale;
        // An empty optional means the angle text did not read, and the former angle stays.
        if (const std::optional<double> angle = dlgFieldRead(DlgFieldKind::Angle, dlgItemText(dialog, kDlgHatAngleId),
                                                             kAngleTextMax, nullptr, state.settings))
            state.params.angle = *angle;
        return true;
    };
    part.paint = [&state](int id, HDC dc, const RECT& rect) {
        if (id == kDlgHatPreviewId)
            HatPaintPreview(dc, rect, state.preview);
    };
    const intptr_t ended = dlgShowFrame(kDlgHatchLayout, dlgOwnerOf(window), part);
    // Negative results from the frame are folded into 0; the other codes go to the caller
    // unchanged.
    return ended < 0 ? 0 : ended;
}

// Shows the pattern list for a record that already names a pattern. Unlike the Hatch dialog, it
// may open with no row selected, and record.name is rewritten only once a row is chosen or another
// file picked.
intptr_t dlgShowSelectHatchPattern(CBaseWnd& window, YqWindowRef owner, DlgSelectPatternRecord& record)
{
    std::vector<std::u16string> rows;
    DlgHatchPreview preview;
    // LB_GETCURSEL answers -1 without a selection; that and an index past the end become row 0.
    const auto selected = [&rows](HWND dialog) {
        const LRESULT row = SendDlgItemMessageW(dialog, kDlgHatListId, LB_GETCURSEL, 0, 0);
        return row >= 0 && static_cast<size_t>(row) < rows.size() ? static_cast<size_t>(row) : size_t{0};
    };
    // No row chosen (-1): the hatch's own pattern is not in the file.
    const auto fillRows = [&rows](HWND dialog, std::optional<size_t> chosen) {
        rows = dlgHatchPatternRows(annHatchCurrentFile());
        const HWND list = GetDlgItem(dialog, kDlgHatListId);
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        // What is added is the row's index as item data, not a string. The list is drawn by
        // drawItem, which takes the text from rows by the item's position.
        for (size_t i = 0; i < rows.size(); ++i)
            SendMessageW(list, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
        // For a list box with single selection, an index of -1 clears the selection.
        SendMessageW(list, LB_SETCURSEL, chosen && *chosen < rows.size() ? static_cast<WPARAM>(*chosen) : WPARAM(-1),
                     0);
    };
    // Runs only after the user's choice, since it overwrites record.name and the remembered row.
    // The fill callback sets the preview directly instead.
    const auto applyRow = [&](HWND dialog) {
        const size_t row = selected(dialog);
        record.name = dlgHatchRowName(rows[row]);
        dlgHatchRememberedRow() = row;
        preview.ApplyRow(rows[row]);
        InvalidateRect(GetDlgItem(dialog, kDlgHatPreviewId), nullptr, FALSE);
    };
    DlgWindowPart part;
    part.window = &window;
    part.kept = &SelectPatternKeptPlace();
    part.cancelResult = kDlgIdCancel;
    part.closeResult = kDlgClosed;
    part.fill = [&](HWND dialog) {
        // The row is looked up before the list is filled. fillRows reads the same file again, so
        // the index found here also fits rows.
        const std::vector<std::u16string> listed = dlgHatchPatternRows(annHatchCurrentFile());
        const std::optional<size_t> own = dlgHatchRowOf(listed, record.name);
        fillRows(dialog, own);
        HatShowFile(dialog);
        dlgSetItemText(dialog, kDlgHatBrowseId, u"...");
        HatPreviewFrame(dialog, preview);
        // The hatch keeps its own pattern, whatever its name's form, until the user chooses.
        if (own) {
            dlgHatchRememberedRow() = *own;
            preview.ApplyRow(rows[*own]);
        } else {
            // The pattern is not among the file's rows, so the preview is built from its name
            // alone and the remembered row is left as it was.
            preview.ApplyRow(record.name);
        }
        InvalidateRect(GetDlgItem(dialog, kDlgHatPreviewId), nullptr, FALSE);
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (id == kDlgHatListId && code == LBN_SELCHANGE) {
            applyRow(dialog);
            return true;
        }
        if (id == kDlgHatBrowseId && code == BN_CLICKED) {
            if (dlgHatchChooseFile(reinterpret_cast<YqWindowRef>(dialog))) {
                HatShowFile(dialog);
                // Choosing another file counts as choosing its first row: applyRow then puts that
                // row's name into the record.
                fillRows(dialog, 0);
                applyRow(dialog);
            }
            return true;
        }
        return false;
    };
    // Nothing is left to read, as applyRow has already stored the name.
    part.read = [](HWND) { return true; };
    part.paint = [&preview](int id, HDC dc, const RECT& rect) {
        if (id == kDlgHatPreviewId)
            HatPaintPreview(dc, rect, preview);
    };
    part.drawItem = [&rows](const DRAWITEMSTRUCT& item) {
        // An empty list box asks for its focus to be drawn with itemID -1, which as an unsigned
        // number is larger than any row index and is turned away here.
        if (item.CtlID != static_cast<UINT>(kDlgHatListId) || item.itemID >= rows.size())
            return false;
        const bool chosen = (item.itemState & ODS_SELECTED) != 0;
        FillRect(item.hDC, &item.rcItem, GetSysColorBrush(chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // Without this the text would paint its own background colour over the highlight bar.
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const std::u16string& text = rows[item.itemID];
        RECT box = item.rcItem;
        box.left += 2;
        const SelectedObject font(item.hDC, GetStockObject(DEFAULT_GUI_FONT));
        // DT_NOPREFIX shows an ampersand in a row as it stands instead of underlining the next
        // letter, and a row too long for the list ends in an ellipsis.
        DrawTextW(item.hDC, yqW(text.c_str()), static_cast<int>(text.size()), &box,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        return true;
    };
    // A caller that has a window of its own passes it as owner, and the dialog is shown over that
    // one; otherwise the owner comes from the main window.
    const HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner) : dlgOwnerOf(window);
    const intptr_t ended = dlgShowFrame(kDlgSelectPatternLayout, ownerWindow, part);
    return ended < 0 ? 0 : ended;
}
