// The Coordinate Grid and Object Snap dialogs on Win32, on the frame: centred on the screen; the
// grid's boxes read on OK, the snap modes, the engine-wide marker colour and sizes with their
// previews drawn by the window's own marker routines.
#include "engine/dialogs/dlg_aids.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/dlg_aids_layouts.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/window/win32/wnd_canvas_gdi.h"
#include "engine/window/wnd_snap_draw.h"
#include "engine/window/wnd_state.h"

#include <windows.h>
#include <commctrl.h>

#include <array>

namespace {

// Runs two modal dialogs on the shared frame: each show function fills a DlgWindowPart with
// lambdas over the caller's settings and hands it to dlgShowFrame, which calls them back. The
// grid's check boxes and numbers go into the ZvGrid when OK reads them, its colours as soon as
// they are chosen. The snap dialog has no read step: its modes go into the ZvOsnap at each click,
// the marker colour and sizes into the engine-wide state its previews are painted from. The
// lambdas hold references to locals and arguments, so they must not outlive the show call.
void SetGridCheck(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Only BST_CHECKED counts as on; an indeterminate box reads as off.
bool GridChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// A "..." button beside a swatch opens the swatch's chooser, as a press on the swatch does.
bool PressSwatchOf(HWND dialog, int button, int swatch, int id, int code)
{
    if (id != button || code != BN_CLICKED)
        return false;
    // Posted, not sent: the button's own command returns first, and the swatch's click then
    // arrives through the message loop like a real press.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(swatch, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, swatch)));
    return true;
}

void FillGrid(HWND dialog, const ZvGrid& grid)
{
    SetGridCheck(dialog, kDlgGridShowId, grid.shown);
    SetGridCheck(dialog, kDlgGridSnapId, grid.snap);
    SetGridCheck(dialog, kDlgGridDottedId, grid.dotted);
    SetGridCheck(dialog, kDlgGridDotted2Id, grid.dotted2);
    const std::array<std::pair<int, double>, 4> reals{{{kDlgGridBaseXId, grid.baseX},
                                                       {kDlgGridBaseYId, grid.baseY},
                                                       {kDlgGridStepXId, grid.stepX},
                                                       {kDlgGridStepYId, grid.stepY}}};
    for (const auto& [id, value] : reals) {
        dlgSetItemText(dialog, id, dlgNumberText(value));
        // The limit applies to what the user types, not to text set by the program, so it can
        // follow the filling. The same kDlgGridRealChars is given to dlgReadNumber when OK looks
        // for a refused field.
        SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, kDlgGridRealChars, 0);
    }
    for (const auto& [id, value] : {std::pair{kDlgGridBoldXId, grid.boldX}, std::pair{kDlgGridBoldYId, grid.boldY}}) {
        // TRUE has the number shown as signed, so a negative value survives the cast to UINT: -3
        // becomes 4294967293 and is still shown as -3.
        SetDlgItemInt(dialog, id, static_cast<UINT>(value), TRUE);
        SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, kDlgGridBoldChars, 0);
    }
}

// Track bar positions and the previews of the object-snap dialog.
void FillOsnapModes(HWND dialog, const ZvOsnap& osnap)
{
    SetGridCheck(dialog, kDlgOsnapOnId, osnap.running);
    // A box is ticked when its bit is set in modes: with modes 5, a box whose mode is 4 is ticked
    // (5 & 4 = 4) and one whose mode is 2 is not.
    for (const DlgOsnapModeBox& box : dlgOsnapModeBoxes())
        SetGridCheck(dialog, box.checkId, (osnap.modes & box.mode) != 0);
}

void SetTrack(HWND dialog, int id, int32_t position)
{
    // The range goes first, because a track bar keeps its position inside the range it has at that
    // moment.
    SendDlgItemMessageW(dialog, id, TBM_SETRANGE, TRUE, MAKELPARAM(kDlgOsnapSizeMin, kDlgOsnapSizeMax));
    SendDlgItemMessageW(dialog, id, TBM_SETPOS, TRUE, position);
}

int32_t TrackPosition(HWND dialog, int id)
{
    return static_cast<int32_t>(SendDlgItemMessageW(dialog, id, TBM_GETPOS, 0, 0));
}

// Serves every picture control of the snap dialog, told apart by id: the two size previews stand
// on the drawing window's background colour, the mode icons on the button face.
void PaintOsnapPicture(const CBaseWnd& window, int id, HDC dc, const RECT& rect)
{
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    WndGdiCanvas canvas(dc, width, height);
    // The centre is in the coordinates of the device context, so the rectangle's corner is added:
    // left 10 and width 40 give 30.
    const WndPixel centre{rect.left + width / 2, rect.top + height / 2};
    const WndState& state = wndState();
    if (id == kDlgOsnapMarkPreviewId) {
        canvas.FillRect({rect.left, rect.top, rect.right, rect.bottom}, window.ColorBg());
        const int32_t half = state.osnapMarkSize;
        // The extra 1 suits rectangles that leave out their right and bottom edges, as GDI's do:
        // size 5 around 20 gives 15 to 26, five pixels on each side of the centre.
        canvas.FrameRect({centre.x - half, centre.y - half, centre.x + half + 1, centre.y + half + 1},
                         state.osnapMarkColour, false);
        return;
    }
    if (id == kDlgOsnapAperPreviewId) {
        canvas.FillRect({rect.left, rect.top, rect.right, rect.bottom}, window.ColorBg());
        wndDrawAperture(centre, canvas, state.osnapAperSize);
        return;
    }
    // A mode's icon: its snap marker on the button face.
    canvas.FillRect({rect.left, rect.top, rect.right, rect.bottom}, GetSysColor(COLOR_BTNFACE));
    // The marker's half size leaves about three pixels free on each side: width 22 gives (22 - 6)
    // / 2 = 8. An id that no mode has leaves the plain button face.
    for (const DlgOsnapModeBox& box : dlgOsnapModeBoxes())
        if (box.iconId == id)
            wndDrawSnapMarker(centre, canvas, box.mode, (width - 6) / 2, state.osnapMarkColour, true);
}

} // namespace

intptr_t dlgShowGrid(CBaseWnd& window, ZvGrid& grid)
{
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&grid](HWND dialog) { FillGrid(dialog, grid); };
    part.command = [](HWND dialog, int id, int code) {
        return PressSwatchOf(dialog, kDlgGridColorButtonId, kDlgGridColorId, id, code) ||
               PressSwatchOf(dialog, kDlgGridColor2ButtonId, kDlgGridColor2Id, id, code);
    };
    part.swatch = [&grid](int id) -> std::optional<uint32_t> {
        if (id == kDlgGridColorId)
            return grid.color;
        if (id == kDlgGridColor2Id)
            return grid.color2;
        return std::nullopt;
    };
    part.swatchChosen = [&grid](int id, uint32_t colour) {
        (id == kDlgGridColorId ? grid.color : grid.color2) = colour;
        // Fired after the colour is stored, so whoever is told of the change finds the new value
        // in the grid.
        grid.FireChanged(id == kDlgGridColorId ? kWndPropGridColor : kWndPropGridColor2);
    };
    part.read = [&grid](HWND dialog) {
        grid.shown = GridChecked(dialog, kDlgGridShowId);
        grid.snap = GridChecked(dialog, kDlgGridSnapId);
        grid.dotted = GridChecked(dialog, kDlgGridDottedId);
        grid.dotted2 = GridChecked(dialog, kDlgGridDotted2Id);
        // The texts are fetched through a callback by control id, which keeps dlgGridRead free of
        // window calls. It gives nothing when all were taken, else the label key of the refused
        // field.
        const std::optional<std::u16string_view> refused =
            dlgGridRead(grid, [dialog](int32_t id) { return dlgItemText(dialog, id); });
        if (!refused)
            return true;
        for (const int id : {kDlgGridBaseXId, kDlgGridBaseYId, kDlgGridStepXId, kDlgGridStepYId, kDlgGridBoldXId,
                             kDlgGridBoldYId}) {
            double ignored = 0.0;
            if (!dlgReadNumber(dlgItemText(dialog, id), kDlgGridRealChars, ignored)) {
                dlgNameRefusedField(dialog, id, *refused);
                break;
            }
        }
        return false;
    };
    // Cancelling and a dialog that could not be made (-1) both come back as 0.
    return dlgShowFrame(kDlgGridLayout, dlgOwnerOf(window), part) == kDlgIdOk ? kDlgIdOk : 0;
}

intptr_t dlgShowOsnap(CBaseWnd& window, ZvOsnap& osnap)
{
    DlgWindowPart part;
    part.window = &window;
    // Kept for swatchChosen, which gets no dialog handle; null until fill has run.
    HWND shown = nullptr;
    part.fill = [&osnap, &shown](HWND dialog) {
        shown = dialog;
        FillOsnapModes(dialog, osnap);
        // Setting a track bar by message raises no WM_HSCROLL, so filling does not store the sizes
        // again.
        SetTrack(dialog, kDlgOsnapMarkSizeId, wndState().osnapMarkSize);
        SetTrack(dialog, kDlgOsnapAperSizeId, wndState().osnapAperSize);
    };
    part.command = [&osnap](HWND dialog, int id, int code) {
        if (PressSwatchOf(dialog, kDlgOsnapMarkColorButtonId, kDlgOsnapMarkColorId, id, code))
            return true;
        if (code != BN_CLICKED)
            return false;
        if (id == kDlgOsnapOnId) {
            // The flag is taken from the box, not flipped, so it cannot drift from what the user
            // sees.
            osnap.running = GridChecked(dialog, kDlgOsnapOnId);
            osnap.FireChanged();
            return true;
        }
        if (id == kDlgOsnapSelAllId || id == kDlgOsnapClearId) {
            dlgOsnapSetAll(osnap, id == kDlgOsnapSelAllId);
            // The boxes are set again from the new modes; setting them by program raises no click,
            // so this does not come back here.
            FillOsnapModes(dialog, osnap);
            return true;
        }
        for (const DlgOsnapModeBox& box : dlgOsnapModeBoxes()) {
            if (box.checkId != id)
                continue;
            const bool on = GridChecked(dialog, id);
            // Stores and tells of a change only when the bit really differs. With modes 5 and a
            // box of mode 4, unticking gives 5 & ~4 = 1, ticking it again 1 | 4 = 5.
            if (((osnap.modes & box.mode) != 0) != on) {
                osnap.modes = on ? (osnap.modes | box.mode) : (osnap.modes & ~box.mode);
                osnap.FireChanged();
            }
            return true;
        }
        return false;
    };
    part.swatch = [](int id) -> std::optional<uint32_t> {
        if (id == kDlgOsnapMarkColorId)
            return wndState().osnapMarkColour;
        return std::nullopt;
    };
    part.swatchChosen = [&shown](int, uint32_t colour) {
        wndState().osnapMarkColour = colour;
        // No erasing is needed, as PaintOsnapPicture fills the whole rectangle before it draws the
        // marker.
        if (shown)
            InvalidateRect(GetDlgItem(shown, kDlgOsnapMarkPreviewId), nullptr, FALSE);
    };
    part.paint = [&window](int id, HDC dc, const RECT& rect) { PaintOsnapPicture(window, id, dc, rect); };
    // The sizes are the engine's at once, whether the dialog ends with OK or not.
    part.message = [](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message != WM_HSCROLL)
            return std::nullopt;
        // Both positions are read whichever bar moved, so the sender of the message need not be
        // looked up. The sizes must be stored before the previews are invalidated, since painting
        // takes them from the shared state.
        dlgOsnapStoreSizes(TrackPosition(dialog, kDlgOsnapMarkSizeId), TrackPosition(dialog, kDlgOsnapAperSizeId));
        InvalidateRect(GetDlgItem(dialog, kDlgOsnapMarkPreviewId), nullptr, FALSE);
        InvalidateRect(GetDlgItem(dialog, kDlgOsnapAperPreviewId), nullptr, FALSE);
        return TRUE;
    };
    return dlgShowFrame(kDlgOsnapLayout, dlgOwnerOf(window), part) == kDlgIdOk ? kDlgIdOk : 0;
}
