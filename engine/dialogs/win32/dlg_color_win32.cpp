// Select Color on the frame: the index palette and the standard colours painted and picked by a
// click, true and index colour, the system colour chooser, by layer and by block where allowed,
// the typed colour read on OK, and the palette menu of a right click.
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_palette_file.h"
#include "engine/database/db_state.h"
#include "engine/dialogs/dlg_color.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <optional>
#include <string>

namespace {

// Numbers start at 1 because the separator in PaletteMenu carries 0.
constexpr int32_t kMenuSave = 1;
constexpr int32_t kMenuLoad = 2;
constexpr int32_t kMenuDefault = 3;

// Where the dialog was left, for the process.
DlgKeptLayout& ColorPlace()
{
    static DlgKeptLayout kept;
    return kept;
}

// The bits above the RGB ones are masked off before the brush is made. The brush lives for one
// call, so painting many cells leaves no GDI objects behind.
void Fill(HDC dc, const DlgRect& r, uint32_t rgb)
{
    const RECT box{r.left, r.top, r.right, r.bottom};
    const HBRUSH brush = CreateSolidBrush(rgb & kDbColorRgbMask);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

// Four nested outlines round the chosen cell: white on its edge, then black, black and white.
void FrameChosen(HDC dc, const DlgRect& cell)
{
    const uint32_t rings[] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)};
    for (int i = 0; i < 4; ++i) {
        // FrameRect draws a border one pixel wide, so each ring is one pixel further out. A cell
        // from 10 to 20 gets rings from 10 to 20, 9 to 21, 8 to 22 and 7 to 23, the last ones over
        // its neighbours.
        const RECT r{cell.left - i, cell.top - i, cell.right + i, cell.bottom + i};
        const HBRUSH brush = CreateSolidBrush(rings[i]);
        FrameRect(dc, &r, brush);
        DeleteObject(brush);
    }
}

// The state behind the dialog's callbacks. Clicks, the two radio buttons and the colour chooser
// change state, and Refresh then writes it to the controls. The caller's record is written in
// part.read alone, so a dialog closed without OK leaves the colour it was given.
struct ColorWindow {
    CBaseWnd& window;
    DlgColorState state;

    const ZvDbDrawing* Drawing() const { return window.ShownDrawing(); }

    // Writes the whole state to the controls and puts the focus in the new colour's field. Text
    // typed there but not yet read is replaced by the state's own text, so call it after state has
    // changed. The last step repaints the dialog, which brings the cells and the sample up to
    // date.
    void Refresh(HWND dialog) const
    {
        const bool indexed = state.IsIndexed();
        CheckDlgButton(dialog, kDlgColIndexId, indexed ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kDlgColRgbId, indexed ? BST_UNCHECKED : BST_CHECKED);
        EnableWindow(GetDlgItem(dialog, kDlgColRgbSelId), !indexed);
        SetDlgItemTextW(dialog, kDlgColRgbTextId, yqW(state.RgbText().c_str()));
        SetDlgItemTextW(dialog, kDlgColNewId, yqW(state.Text().c_str()));
        SetDlgItemTextW(dialog, kDlgColActiveId, yqW(std::u16string(dbColorToDisplayText(state.active)).c_str()));
        EnableWindow(GetDlgItem(dialog, kDlgColByLayerId), state.allowByLayer);
        // By block follows the same switch as by layer; there is no separate one.
        EnableWindow(GetDlgItem(dialog, kDlgColByBlockId), state.allowByLayer);
        SetFocus(GetDlgItem(dialog, kDlgColNewId));
        InvalidateRect(dialog, nullptr, TRUE);
    }

    void PaintCells(HDC dc, const std::vector<DlgColorCell>& cells) const
    {
        const DbPalette& palette = dbState().palette;
        const ZvDbDrawing* drawing = Drawing();
        for (const DlgColorCell& c : cells) {
            // Index 7 is not looked up in the palette: it takes the drawing's foreground colour,
            // or black when no drawing is shown.
            const uint32_t rgb = c.index == 7 ? (drawing ? drawing->ForegroundRgb() : 0u)
                                              : palette[static_cast<size_t>(c.index)];
            Fill(dc, c.rect, rgb);
        }
        // A second pass, after all cells are filled: the rings reach three pixels outside their
        // cell, and a neighbour filled later would cover them. A true colour has no cell to mark.
        if (state.IsIndexed())
            for (const DlgColorCell& c : cells)
                if (c.index == dbColorGetIndex(state.edited))
                    FrameChosen(dc, c.rect);
    }

    // Paints one owner-drawn control by its id. The cells are laid out from the control's size by
    // the same functions that IndexAt uses, so a click finds the cell that was painted; a change
    // of layout must reach both.
    void Paint(int id, HDC dc, const RECT& rect) const
    {
        const int32_t width = rect.right - rect.left;
        const int32_t height = rect.bottom - rect.top;
        FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
        if (id == kDlgColGridId) {
            PaintCells(dc, dlgColorGridCells(width, height));
        } else if (id == kDlgColStandardId) {
            PaintCells(dc, dlgColorStandardCells(width, height));
        } else if (id == kDlgColSampleId) {
            const ZvDbDrawing* drawing = Drawing();
            // Two overlapping boxes, the edited colour over the active one. In a sample of 100 by
            // 50 the active box runs from (20, 0) to (100, 40) and the edited one from (0, 10) to
            // (80, 50), covering the part they share.
            Fill(dc, {width / 5, 0, width, height - height / 5}, dbColorToRgb(state.active, drawing));
            Fill(dc, {0, height / 5, width - width / 5, height}, dbColorToRgb(state.edited, drawing));
        }
    }

    // The palette index under a point of the dialog, in the grid or the standard colours.
    std::optional<int32_t> IndexAt(HWND dialog, POINT at) const
    {
        for (const int id : {kDlgColGridId, kDlgColStandardId}) {
            HWND control = GetDlgItem(dialog, id);
            RECT r{};
            GetClientRect(control, &r);
            POINT local = at;
            // The cells are laid out from the control's own corner, so the dialog point is
            // converted for each control in turn. The copy keeps the original point for the second
            // round.
            MapWindowPoints(dialog, control, &local, 1);
            const auto cells = id == kDlgColGridId ? dlgColorGridCells(r.right, r.bottom)
                                                   : dlgColorStandardCells(r.right, r.bottom);
            if (const std::optional<int32_t> index = dlgColorHit(cells, {local.x, local.y}))
                return index;
        }
        return std::nullopt;
    }

    void Tell(HWND dialog, std::u16string_view key, std::u16string_view file) const
    {
        const std::u16string text = yqLangFormat(key, {u"s"}, {file});
        yqMessageBox(reinterpret_cast<YqWindowRef>(dialog), text, wndState().messageCaption, kMbOk | kMbIconWarning);
    }

    void PaletteMenu(HWND dialog, POINT at)
    {
        // The mouse point is in the dialog's client coordinates, while the popup menu is placed in
        // screen coordinates.
        ClientToScreen(dialog, &at);
        const YqMenuItem items[] = {{kMenuSave, std::u16string(dlgKeyText(u"DG_COL_PALSAVE")), 0},
                                    {kMenuLoad, std::u16string(dlgKeyText(u"DG_COL_PALLOAD")), 0},
                                    {0, {}, kMfSeparator},
                                    {kMenuDefault, std::u16string(dlgKeyText(u"DG_COL_PALDEF")), 0}};
        const YqWindowRef owner = reinterpret_cast<YqWindowRef>(dialog);
        const int32_t chosen = yqPopupMenu(owner, items, at.x, at.y);
        // Filled in by the save or load and then named in the message. An outcome other than Done
        // shows no message here.
        std::u16string file;
        if (chosen == kMenuSave) {
            if (dlgSavePaletteFile(owner, file) == DlgPaletteFile::Done)
                Tell(dialog, u"DG_COL_PALSAVE2", file);
        } else if (chosen == kMenuLoad) {
            if (dlgLoadPaletteFile(owner, file) == DlgPaletteFile::Done)
                Tell(dialog, u"DG_COL_PALLOAD2", file);
        } else if (chosen == kMenuDefault) {
            // The text asks whether to restore: only Yes restores the built-in palette.
            if (yqMessageBox(owner, dlgKeyText(u"DG_COL_PALDEF2"), wndState().messageCaption,
                             kMbYesNo | kMbIconQuestion) == kIdYes)
                dbPaletteSetDefault();
        }
        // A loaded or restored palette changes the colours of the cells, so the dialog is drawn
        // again, even when nothing was chosen.
        Refresh(dialog);
    }
};

} // namespace

// Runs the dialog and returns 1 for OK, otherwise 0. The callbacks hold references to locals of
// this function, which works because dlgShowFrame returns only when the dialog has ended.
intptr_t dlgShowSelectColor(CBaseWnd& window, DlgColorRecord& record)
{
    // The colour before and the colour being edited both start as the record's.
    ColorWindow shown{window, {record.colour, record.colour, record.allowByLayer, kDlgColorStartIndex}};
    DlgWindowPart part;
    part.window = &window;
    part.kept = &ColorPlace();
    part.fill = [&shown](HWND dialog) { shown.Refresh(dialog); };
    part.paint = [&shown](int id, HDC dc, const RECT& rect) { shown.Paint(id, dc, rect); };
    part.command = [&shown](HWND dialog, int id, int code) {
        if (code != BN_CLICKED)
            return false;
        DlgColorState& s = shown.state;
        switch (id) {
        case kDlgColRgbId:
            s.TrueColor();
            break;
        case kDlgColIndexId:
            s.IndexColor();
            break;
        case kDlgColRgbSelId: {
            uint32_t rgb = dbColorToRgb(s.edited, nullptr);
            // A cancelled chooser leaves the edited colour as it was, so there is nothing to
            // refresh.
            if (!yqChooseColor(nullptr, reinterpret_cast<YqWindowRef>(dialog), rgb))
                return true;
            s.edited = rgb & kDbColorRgbMask;
            break;
        }
        case kDlgColByLayerId:
        case kDlgColByBlockId:
            // The buttons are disabled when this is not allowed; the test also covers a command
            // that comes without a click on them.
            if (s.allowByLayer)
                s.edited = id == kDlgColByLayerId ? kDbColorByLayer : kDbColorByBlock;
            break;
        default:
            return false;
        }
        // Each case that changed the state ends here, so the controls and the sample follow at
        // once.
        shown.Refresh(dialog);
        return true;
    };
    part.mouse = [&shown](HWND dialog, UINT message, POINT at) {
        if (message == WM_RBUTTONDOWN) {
            shown.PaletteMenu(dialog, at);
            return true;
        }
        // Messages other than the right click pick the colour under the point. A point on no cell
        // is reported as not handled.
        const std::optional<int32_t> index = shown.IndexAt(dialog, at);
        if (!index)
            return false;
        dbColorFromIndex(*index, shown.state.edited);
        shown.Refresh(dialog);
        return true;
    };
    part.read = [&](HWND dialog) {
        // Read works on a copy, so text that is refused cannot leave a half-changed colour in the
        // state that is painted.
        DlgColorState typed = shown.state;
        if (!typed.Read(dlgItemText(dialog, kDlgColNewId))) {
            yqMessageBox(reinterpret_cast<YqWindowRef>(dialog), dlgKeyText(u"DG_COL_INVALID"),
                         wndState().messageCaption, kMbOk | kMbIconWarning);
            SetFocus(GetDlgItem(dialog, kDlgColNewId));
            return false;
        }
        record.colour = typed.edited;
        return true;
    };
    // An owner given in the record goes before the drawing window's own.
    HWND owner = record.owner ? reinterpret_cast<HWND>(record.owner) : dlgOwnerOf(window);
    return dlgShowFrame(kDlgColorLayout, owner, part) == kDlgIdOk ? 1 : 0;
}
