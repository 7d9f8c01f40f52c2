// The Input dialog on Win32: a prompt, one edit box and OK and Cancel, built in memory, placed at a
// client position of the owner or centred over it.
#include "engine/dialogs/dlg_values.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/win32/dlg_template_win32.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

// Both ids stay clear of IDOK (1) and IDCANCEL (2), which share the same template.
constexpr WORD kDlgInputPromptId = 101;
constexpr WORD kDlgInputEditId = 102;

// Travels to the dialog procedure as the creation parameter. It lives in dlgShowInputValue, which
// waits in the modal call, so the pointer holds until the dialog is gone.
struct DlgInputContext {
    DlgInputValueData* data;
    HWND owner;
};

// The dialog's top-left corner on the screen: the client point of the owner, or centred over the
// owner's rectangle (over the screen without an owner).
POINT DlgInputPlace(HWND dialog, const DlgInputContext& context)
{
    const DlgInputValueData& data = *context.data;
    // Both coordinates must be zero or more to count as a position; a negative one in either asks
    // for centring. Without an owner the point is taken as screen coordinates.
    if (data.x >= 0 && data.y >= 0) {
        POINT at{data.x, data.y};
        if (context.owner)
            ClientToScreen(context.owner, &at);
        return at;
    }
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (context.owner)
        GetWindowRect(context.owner, &over);
    RECT own{};
    GetWindowRect(dialog, &own);
    // Half the owner's size less half the dialog's own: an owner from 100 to 900 and a dialog 300
    // wide give 100 + 400 - 150 = 350.
    return {over.left + (over.right - over.left) / 2 - (own.right - own.left) / 2,
            over.top + (over.bottom - over.top) / 2 - (own.bottom - own.top) / 2};
}

INT_PTR CALLBACK DlgInputProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto* context = reinterpret_cast<const DlgInputContext*>(lParam);
        // WM_COMMAND does not bring the context along, so it is stored with the window for the OK
        // branch.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const POINT at = DlgInputPlace(dialog, *context);
        SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetDlgItemTextW(dialog, kDlgInputPromptId, yqW(context->data->prompt.c_str()));
        HWND edit = GetDlgItem(dialog, kDlgInputEditId);
        // A limit of 0 would mean the system's large default rather than no text, so at least 1 is
        // sent.
        SendMessageW(edit, EM_LIMITTEXT, std::max<size_t>(context->data->maxLength, 1), 0);
        SetWindowTextW(edit, yqW(context->data->text.c_str()));
        // Selects the whole text, so the first key typed replaces it.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        // FALSE tells the dialog manager that the focus has been set here; TRUE would let it set
        // its own default.
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* context = reinterpret_cast<DlgInputContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
            // One place more than maxLength for the closing zero: a limit of 8 gives a buffer of
            // 9, and longer text is cut to fit.
            std::vector<wchar_t> text(context->data->maxLength + 1, L'\0');
            GetDlgItemTextW(dialog, kDlgInputEditId, text.data(), static_cast<int>(text.size()));
            // The caller's text is replaced only on OK; Cancel leaves it untouched.
            context->data->text = yqU(text.data());
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

intptr_t dlgShowInputValue(CBaseWnd& window, DlgInputValueData& data)
{
    // Sizes are in dialog units with a margin of 7: the edit box ends at 7 + 186 = 193 of 200, and
    // so does Cancel at 143 + 50.
    DlgTemplate input(data.title, 200, 62);
    input.Control(kDlgClassStatic, kDlgInputPromptId, SS_LEFT, 7, 7, 186, 10, u"");
    input.Control(kDlgClassEdit, kDlgInputEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 20, 186, 14, u"");
    input.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 89, 41, 50, 14, u"OK");
    input.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 143, 41, 50, 14, u"Cancel");
    // A view that is no longer a window gives no owner, and the dialog is then placed against the
    // screen.
    const HWND owner = wndPlatform().IsWindow(window.view) ? static_cast<HWND>(window.view) : nullptr;
    DlgInputContext context{&data, owner};
    const INT_PTR result = DialogBoxIndirectParamW(static_cast<HINSTANCE>(wndPlatform().EngineModule()), input.Get(),
                                                   owner, DlgInputProc, reinterpret_cast<LPARAM>(&context));
    // Cancel gives 0, and a dialog that could not be created gives 0 or -1; all of these return as
    // 0, so 1 means OK alone.
    return result == 1 ? 1 : 0;
}
