// The Input and the Value dialog on Win32: their layouts, built in memory; the Input dialog at a
// client position of the owner or centred over it, the Value dialog at a client position.
#include "engine/dialogs/dlg_values.h"

#include "engine/dialogs/win32/dlg_text_win32.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

namespace {

constexpr WORD kDlgInputEditId = 102;
constexpr WORD kDlgValueEditId = 1001;

HWND DlgOwner(const CBaseWnd& window)
{
    return wndPlatform().IsWindow(window.view) ? static_cast<HWND>(window.view) : nullptr;
}

} // namespace

intptr_t dlgShowInputValue(CBaseWnd& window, DlgInputValueData& data)
{
    DlgTemplate input(data.title, 200, 62);
    input.Control(kDlgClassStatic, kDlgTextPromptId, SS_LEFT, 7, 7, 186, 10, u"");
    input.Control(kDlgClassEdit, kDlgInputEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 20, 186, 14, u"");
    input.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 89, 41, 50, 14, u"OK");
    input.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 143, 41, 50, 14, u"Cancel");
    DlgTextDialog dialog{&data.text, data.maxLength, data.prompt, kDlgInputEditId, data.x, data.y, true, DlgOwner(window)};
    return dlgRunTextDialog(input, dialog);
}

intptr_t dlgShowTypedValue(CBaseWnd& window, DlgTypedValueData& data)
{
    DlgTemplate value(data.title, 160, 46);
    value.Control(kDlgClassEdit, kDlgValueEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 7, 146, 14, u"");
    value.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 49, 26, 50, 14, u"OK");
    value.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 103, 26, 50, 14, u"Cancel");
    DlgTextDialog dialog{&data.text, kWndTypedValueMax, {}, kDlgValueEditId, data.x, data.y, false, DlgOwner(window)};
    return dlgRunTextDialog(value, dialog);
}
