// The Value dialog on Win32: a title, one edit box and OK and Cancel, built in memory and placed
// at a client position of the drawing window.
#include "engine/dialogs/dlg_values.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/win32/dlg_template_win32.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace {

constexpr WORD kDlgValueEditId = 1001;
struct DlgValueContext {
    DlgTypedValueData* data;
    HWND owner;
};

INT_PTR CALLBACK DlgValueProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto* context = reinterpret_cast<const DlgValueContext*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        POINT at{context->data->x, context->data->y};
        if (context->owner)
            ClientToScreen(context->owner, &at);
        SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        HWND edit = GetDlgItem(dialog, kDlgValueEditId);
        SendMessageW(edit, EM_LIMITTEXT, kWndTypedValueMax, 0);
        SetWindowTextW(edit, yqW(context->data->text.c_str()));
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* context = reinterpret_cast<DlgValueContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
            wchar_t text[kWndTypedValueMax + 1] = {};
            GetDlgItemTextW(dialog, kDlgValueEditId, text, static_cast<int>(std::size(text)));
            context->data->text = yqU(text);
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

intptr_t dlgShowTypedValue(CBaseWnd& window, DlgTypedValueData& data)
{
    DlgTemplate value(data.title, 160, 46);
    value.Control(kDlgClassEdit, kDlgValueEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 7, 146, 14, u"");
    value.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 49, 26, 50, 14, u"OK");
    value.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 103, 26, 50, 14, u"Cancel");
    const HWND owner = wndPlatform().IsWindow(window.view) ? static_cast<HWND>(window.view) : nullptr;
    DlgValueContext context{&data, owner};
    return dlgRunModal(value, window, DlgValueProc, &context) == 1 ? 1 : 0;
}
