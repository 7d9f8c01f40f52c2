// Move by keyboard on the frame: centred over the drawing window, the switch and the three steps;
// OK names a step that does not read and stays open.
#include "engine/dialogs/dlg_kbmove.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/dlg_place.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

// Returns 1 when the frame ends with OK and 0 for any other result. The lambdas hold references to
// settings and to locals of this function, so they may be called only while dlgShowFrame runs.
intptr_t dlgShowKbMove(CBaseWnd& window, WndKbMove& settings)
{
    const HWND owner = dlgOwnerOf(window);
    const ZvDrwSettings angles = dlgKbMoveSettings(window);
    DlgWindowPart part;
    part.window = &window;
    // Gives no point when there is no owner window or its rectangle cannot be read; otherwise the
    // corner that centres a dialog of the given size over the owner.
    part.place = [owner](HWND, int width, int height) -> std::optional<POINT> {
        RECT over{};
        if (!owner || !GetWindowRect(owner, &over))
            return std::nullopt;
        const DlgPoint at = dlgCentreOver({over.left, over.top, over.right, over.bottom}, width, height);
        return POINT{at.x, at.y};
    };
    part.fill = [&](HWND dialog) {
        CheckDlgButton(dialog, kDlgKbMoveEnableId, settings.enabled ? BST_CHECKED : BST_UNCHECKED);
        for (const DlgNumberField<WndKbMove>& f : dlgKbMoveFields()) {
            // Written with the same angle settings that part.read passes on, so that a step is
            // shown and read back in one notation.
            const std::u16string text = dlgFieldText(f.kind, settings.*f.value, angles);
            SetDlgItemTextW(dialog, f.controlId, yqW(text.c_str()));
            SendDlgItemMessageW(dialog, f.controlId, EM_LIMITTEXT, f.maxChars, 0);
        }
    };
    part.command = [&](HWND dialog, int id, int code) {
        if (id != kDlgKbMoveEnableId || code != BN_CLICKED)
            return false;
        settings.enabled = IsDlgButtonChecked(dialog, kDlgKbMoveEnableId) == BST_CHECKED;
        return true;
    };
    part.read = [&](HWND dialog) {
        settings.enabled = IsDlgButtonChecked(dialog, kDlgKbMoveEnableId) == BST_CHECKED;
        const auto fields = dlgKbMoveFields();
        // A refused field comes back as its label key, not as its control, so the loop below
        // searches the fields for that key to find the control to name.
        const std::optional<std::u16string_view> refused = dlgReadFields<WndKbMove>(
            fields, settings, [dialog](int32_t id) { return dlgItemText(dialog, id); }, angles);
        if (!refused)
            return true;
        for (const DlgNumberField<WndKbMove>& f : fields)
            if (f.labelKey == *refused)
                dlgNameRefusedField(dialog, f.controlId, f.labelKey);
        return false;
    };
    return dlgShowFrame(kDlgKbMoveLayout, owner, part) == kDlgIdOk ? 1 : 0;
}
