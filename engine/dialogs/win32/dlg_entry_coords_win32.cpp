// The text entry and Input Coordinates dialogs on the frame. The text entry is one multi-line
// edit (Enter a new line in multi-line mode, OK otherwise) at the place it was left at; the
// coordinates dialog shows the point in the cartesian and the polar form of its mode and keeps
// the other form in step while one is typed.
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqformat.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/window/wnd_window.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int kCoordsNumberMax = static_cast<int>(kDlgCoordChars);

// The text entry's layout with Enter pressing OK in place of a new line.
const DlgLayout& TextEntryLayout(bool multiLine)
{
    // Built once, on the first call, and static because the layout below may refer to it for the
    // rest of the run. The copy has no bounds check, so the source table must hold at most three
    // controls.
    static const auto controls = [] {
        std::array<DlgControl, 3> copy{};
        std::copy(kDlgTextEntryLayout.controls.begin(), kDlgTextEntryLayout.controls.end(), copy.begin());
        for (DlgControl& c : copy)
            if (c.id == kDlgTextEntryEditId)
                c.kind = DlgKind::EditNote;
        return copy;
    }();
    static const DlgLayout oneLine{kDlgTextEntryLayout.templateId, kDlgTextEntryLayout.captionKey,
                                   kDlgTextEntryLayout.helpId,     kDlgTextEntryLayout.width,
                                   kDlgTextEntryLayout.height,     controls};
    // The caller gets a reference to a lasting layout in both cases.
    return multiLine ? kDlgTextEntryLayout : oneLine;
}

// Gathers the fields of both forms along with the current mode, so that dlgCoordsRead has all it
// needs to pick the form that counts.
DlgCoordsForm ReadCoords(HWND dialog)
{
    DlgCoordsForm form;
    form.mode = dlgCoordsMode();
    form.x = dlgControlText(dialog, kDlgCoordsXId, kCoordsNumberMax);
    form.y = dlgControlText(dialog, kDlgCoordsYId, kCoordsNumberMax);
    form.angle = dlgControlText(dialog, kDlgCoordsAngleId, static_cast<int>(kAngleTextMax));
    form.distance = dlgControlText(dialog, kDlgCoordsDistId, kCoordsNumberMax);
    return form;
}

// Both forms of the point, or only the one not being typed in.
void ShowCoords(HWND dialog, const CmdInputCoordsRecord& record, const ZvDrwSettings& settings, bool cartesian,
                bool polar)
{
    // The texts are made from the record, not from the fields. Setting an edit's text raises
    // EN_CHANGE, which is why the command handler holds its flag while it calls this.
    const DlgCoordsForm form = dlgCoordsFormOf(record, dlgCoordsMode(), settings);
    if (cartesian) {
        SetDlgItemTextW(dialog, kDlgCoordsXId, yqW(form.x.c_str()));
        SetDlgItemTextW(dialog, kDlgCoordsYId, yqW(form.y.c_str()));
    }
    if (polar) {
        SetDlgItemTextW(dialog, kDlgCoordsAngleId, yqW(form.angle.c_str()));
        SetDlgItemTextW(dialog, kDlgCoordsDistId, yqW(form.distance.c_str()));
    }
    const std::u16string base = dlgLang(u"DG_COORD_BASEPT") + u" : " + dlgNumberText(record.base.x) + u", " +
                                dlgNumberText(record.base.y);
    SetDlgItemTextW(dialog, kDlgCoordsBaseId, yqW(base.c_str()));
}

// The mode's fields enabled, the others not, and both forms shown again.
void ApplyMode(HWND dialog, const CmdInputCoordsRecord& record, const ZvDrwSettings& settings)
{
    const int32_t mode = dlgCoordsMode();
    // Modes 0 and 1 are cartesian, 2 and 3 polar, in the order the combo box is filled.
    const bool polar = mode >= 2;
    for (const int32_t id : {kDlgCoordsCartId, kDlgCoordsXId, kDlgCoordsYId})
        EnableWindow(GetDlgItem(dialog, id), !polar);
    for (const int32_t id :
         {kDlgCoordsPolarId, kDlgCoordsAngleLabelId, kDlgCoordsAngleId, kDlgCoordsDistLabelId, kDlgCoordsDistId})
        EnableWindow(GetDlgItem(dialog, id), polar);
    // The base point matters only to the relative modes, 1 and 3.
    EnableWindow(GetDlgItem(dialog, kDlgCoordsBaseId), mode == 1 || mode == 3);
    ShowCoords(dialog, record, settings, true, true);
}

} // namespace

intptr_t dlgShowTextEntry(CBaseWnd& window, CmdTextEntryRecord& record)
{
    // The size includes one place beyond the text itself, so 0 leaves no valid limit for the edit
    // and the dialog is not shown.
    if (record.size == 0)
        return 0;
    DlgWindowPart part;
    part.title = record.title;
    part.kept = &dlgTextEntryPlace();
    part.fill = [&record](HWND dialog) {
        const HWND edit = GetDlgItem(dialog, kDlgTextEntryEditId);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        // A size of 256 lets the user type 255 characters. The limit applies to typing and
        // pasting, not to the text set on the next line.
        SendMessageW(edit, EM_LIMITTEXT, record.size - 1, 0);
        SetWindowTextW(edit, yqW(record.text.c_str()));
    };
    part.read = [&record](HWND dialog) {
        record.text = dlgItemText(dialog, kDlgTextEntryEditId);
        return true;
    };
    return dlgShowFrame(TextEntryLayout(record.multiLine), dlgOwnerOf(window), part) == kDlgIdOk ? 1 : 0;
}

intptr_t dlgShowInputCoords(CBaseWnd& window, CmdInputCoordsRecord& record)
{
    ZvDrwSettings settings;
    // Without a shown drawing the default settings stay in force. With one, its settings are
    // copied, so the dialog keeps the same number format throughout.
    if (const ZvDbDrawing* drawing = window.ShownDrawing())
        settings = drawing->settings;
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&](HWND dialog) {
        const HWND modes = GetDlgItem(dialog, kDlgCoordsModeId);
        // The row index is used directly as the mode, so the order of these keys must match the
        // numbers tested in ApplyMode.
        for (const std::u16string_view key : {u"DG_COORD_CARTABS", u"DG_COORD_CARTREL", u"DG_COORD_POLABS",
                                              u"DG_COORD_POLREL"})
            SendMessageW(modes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(dlgLang(key).c_str())));
        SendMessageW(modes, CB_SETCURSEL, static_cast<WPARAM>(dlgCoordsMode()), 0);
        // CB_SETCURSEL raises no CBN_SELCHANGE, so the first state of the fields has to be applied
        // by hand.
        ApplyMode(dialog, record, settings);
    };
    // The fields shown by the dialog itself raise change notices too; those do nothing.
    bool showing = false;
    part.command = [&](HWND dialog, int id, int code) {
        // Notices caused by the handler's own SetDlgItemTextW calls arrive while it is still
        // running. Answering true ends them here; otherwise the two forms would keep rewriting
        // each other.
        if (showing)
            return true;
        showing = true;
        bool handled = false;
        if (id == kDlgCoordsModeId && code == CBN_SELCHANGE) {
            const LRESULT row = SendDlgItemMessageW(dialog, kDlgCoordsModeId, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives -1 when nothing is selected; the mode then stays as it was.
            if (row >= 0 && row < kDlgCoordsModes)
                dlgCoordsMode() = static_cast<int32_t>(row);
            ApplyMode(dialog, record, settings);
            handled = true;
        } else if (code == EN_CHANGE) {
            const bool polar = dlgCoordsMode() >= 2;
            // Only a field of the active form counts as typed. In mode 2 a change to the angle
            // sets polarTyped, while a change notice from X or Y is ignored.
            const bool cartesianTyped = !polar && (id == kDlgCoordsXId || id == kDlgCoordsYId);
            const bool polarTyped = polar && (id == kDlgCoordsAngleId || id == kDlgCoordsDistId);
            if (cartesianTyped || polarTyped) {
                // Only the other form is rewritten, so the caret and the half-typed number in the
                // active field are not disturbed. If the text cannot be read, the other form keeps
                // its last value.
                if (dlgCoordsRead(ReadCoords(dialog), record.base, settings, record.point))
                    ShowCoords(dialog, record, settings, polarTyped, cartesianTyped);
                handled = true;
            }
        }
        showing = false;
        return handled;
    };
    part.read = [&](HWND dialog) {
        // The outcome is not checked: OK closes the dialog even when the fields cannot be read.
        dlgCoordsRead(ReadCoords(dialog), record.base, settings, record.point);
        return true;
    };
    // The record's point is already updated while the user types, so a caller may take it as
    // accepted only when the result is 1.
    return dlgShowFrame(kDlgInputCoordsLayout, dlgOwnerOf(window), part) == kDlgIdOk ? 1 : 0;
}
