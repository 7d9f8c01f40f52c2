// The emulator's parameters dialog on the frame: X, Y and the speed with three decimals; the first
// object's start fills X and Y.
#include "engine/features/emu_run.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/dlg_place.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/window/wnd_window.h"

#include <windows.h>

namespace {

// Values pass through text at this precision both ways, so a coordinate held more finely comes
// back from the dialog as the shortened number its box showed.
constexpr int kDecimals = 3;
constexpr size_t kNumberChars = 30;

void SetNumber(HWND dialog, int id, double value)
{
    const std::u16string text = dlgNumberText(value, kDecimals);
    SetDlgItemTextW(dialog, id, yqW(text.c_str()));
}

// A text that is no number reads as 0.
double ReadNumber(HWND dialog, int id)
{
    double value = 0.0;
    if (!dlgReadNumber(dlgItemText(dialog, id), kNumberChars, value))
        return 0.0;
    return value;
}

} // namespace

// Fills the boxes from params and writes them back through the read callback; returns 1 when the
// frame ends with OK, 0 for any other result.
intptr_t emuShowParams(ZvWindow& window, EmuParams& params)
{
    const HWND owner = dlgOwnerOf(window);
    DlgWindowPart part;
    part.window = &window;
    part.place = [owner](HWND, int width, int height) -> std::optional<POINT> {
        // Without an owner window, or when its rectangle cannot be had, no position is given.
        RECT over{};
        if (!owner || !GetWindowRect(owner, &over))
            return std::nullopt;
        const DlgPoint at = dlgCentreOver({over.left, over.top, over.right, over.bottom}, width, height);
        return POINT{at.x, at.y};
    };
    part.fill = [&](HWND dialog) {
        SetNumber(dialog, kDlgEmuXId, params.x);
        SetNumber(dialog, kDlgEmuYId, params.y);
        SetNumber(dialog, kDlgEmuSpeedId, params.speed);
        EnableWindow(GetDlgItem(dialog, kDlgEmuFirstId), params.hasFirst);
    };
    part.command = [&](HWND dialog, int id, int code) {
        // Other controls and other notices of this button are reported as not handled.
        if (id != kDlgEmuFirstId || code != BN_CLICKED)
            return false;
        if (params.hasFirst) {
            // Only the boxes change here; params keeps its old X and Y until read runs, and the
            // speed box is left as it is.
            SetNumber(dialog, kDlgEmuXId, params.first.x);
            SetNumber(dialog, kDlgEmuYId, params.first.y);
        }
        return true;
    };
    // No entry is refused: a speed typed as "abc" is stored as 0.
    part.read = [&](HWND dialog) {
        params.x = ReadNumber(dialog, kDlgEmuXId);
        params.y = ReadNumber(dialog, kDlgEmuYId);
        params.speed = ReadNumber(dialog, kDlgEmuSpeedId);
        return true;
    };
    return dlgShowFrame(kDlgEmuParamsLayout, owner, part) == kDlgIdOk ? 1 : 0;
}
