// The shared procedure of the one-text dialogs: placement, prompt, the edit's text and limit, and
// the text read back on OK.
#include "engine/dialogs/win32/dlg_text_win32.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <vector>

namespace {

// The dialog's top-left corner on the screen.
POINT DlgTextPlace(HWND window, const DlgTextDialog& dialog)
{
    // One coordinate of zero or more is enough to turn centring off: x = -5 with y = 40 is the
    // owner's client point (-5, 40).
    if (!dialog.centreWhenNegative || dialog.x >= 0 || dialog.y >= 0) {
        POINT at{dialog.x, dialog.y};
        if (dialog.owner)
            ClientToScreen(dialog.owner, &at);
        return at;
    }
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (dialog.owner)
        GetWindowRect(dialog.owner, &over);
    // Only the size is used: over an owner from 100 to 900, a dialog 300 wide starts at 100 + 400
    // - 150 = 350.
    RECT own{};
    GetWindowRect(window, &own);
    return {over.left + (over.right - over.left) / 2 - (own.right - own.left) / 2,
            over.top + (over.bottom - over.top) / 2 - (own.bottom - own.top) / 2};
}

INT_PTR CALLBACK DlgTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto* dialog = reinterpret_cast<const DlgTextDialog*>(lParam);
        // Only WM_INITDIALOG carries the pointer, so it is stored here for WM_COMMAND to read
        // back.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        const POINT at = DlgTextPlace(window, *dialog);
        SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        if (HWND prompt = GetDlgItem(window, kDlgTextPromptId)) {
            const std::u16string shown(dialog->prompt);
            SetWindowTextW(prompt, yqW(shown.c_str()));
        }
        HWND edit = GetDlgItem(window, dialog->editId);
        // A limit of 0 would mean the control's own large default, hence at least 1.
        SendMessageW(edit, EM_LIMITTEXT, std::max<size_t>(dialog->maxLength, 1), 0);
        SetWindowTextW(edit, yqW(dialog->text->c_str()));
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        // FALSE keeps the focus just set; TRUE would let the dialog manager choose the control.
        return FALSE;
    }
    case WM_COMMAND:
        return dlgOkCancel(window, wParam, [window] {
            auto* dialog = reinterpret_cast<DlgTextDialog*>(GetWindowLongPtrW(window, DWLP_USER));
            // The extra element holds the terminator, which GetDlgItemTextW counts in the size, so
            // at most maxLength characters come back.
            std::vector<wchar_t> typed(dialog->maxLength + 1, L'\0');
            GetDlgItemTextW(window, dialog->editId, typed.data(), static_cast<int>(typed.size()));
            *dialog->text = yqU(typed.data());
        });
    default:
        break;
    }
    return FALSE;
}

} // namespace

intptr_t dlgRunTextDialog(const DlgTemplate& layout, DlgTextDialog& dialog)
{
    const INT_PTR result = DialogBoxIndirectParamW(static_cast<HINSTANCE>(wndPlatform().EngineModule()), layout.Get(),
                                                   dialog.owner, DlgTextProc, reinterpret_cast<LPARAM>(&dialog));
    // The -1 of a dialog that could not be created counts as cancelled too.
    return result == 1 ? 1 : 0;
}
