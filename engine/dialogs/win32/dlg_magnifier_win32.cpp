// The magnifier parameters dialog on Win32: shown switch, zoom, width, height and centre mark,
// built in memory over the drawing window.
#include "engine/dialogs/dlg_values.h"

#include "engine/dialogs/win32/dlg_template_win32.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr WORD kDlgMagShownId = 1101;
constexpr WORD kDlgMagZoomId = 1102;
constexpr WORD kDlgMagWidthId = 1103;
constexpr WORD kDlgMagHeightId = 1104;
constexpr WORD kDlgMagCentreId = 1105;
// The zoom factors by index.
constexpr std::array<const wchar_t*, 6> kDlgMagZooms{L"4x", L"6x", L"8x", L"10x", L"12x", L"14x"};

INT_PTR CALLBACK DlgMagnifierProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto* data = reinterpret_cast<const DlgMagnifierData*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        CheckDlgButton(dialog, kDlgMagShownId, data->shown ? BST_CHECKED : BST_UNCHECKED);
        HWND zoom = GetDlgItem(dialog, kDlgMagZoomId);
        for (const wchar_t* text : kDlgMagZooms)
            SendMessageW(zoom, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        const bool known = data->zoomIndex >= 0 && data->zoomIndex < static_cast<int32_t>(kDlgMagZooms.size());
        SendMessageW(zoom, CB_SETCURSEL, known ? data->zoomIndex : 0, 0);
        SetDlgItemInt(dialog, kDlgMagWidthId, static_cast<UINT>(data->width), FALSE);
        SetDlgItemInt(dialog, kDlgMagHeightId, static_cast<UINT>(data->height), FALSE);
        CheckDlgButton(dialog, kDlgMagCentreId, (data->flags & 1) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    case WM_COMMAND:
        return dlgOkCancel(dialog, wParam, [dialog] {
            auto* data = reinterpret_cast<DlgMagnifierData*>(GetWindowLongPtrW(dialog, DWLP_USER));
            BOOL widthRead = FALSE;
            BOOL heightRead = FALSE;
            const UINT width = GetDlgItemInt(dialog, kDlgMagWidthId, &widthRead, FALSE);
            const UINT height = GetDlgItemInt(dialog, kDlgMagHeightId, &heightRead, FALSE);
            // A size the box cannot read stays as it was; the window judges the rest.
            if (widthRead && width <= INT32_MAX)
                data->width = static_cast<int32_t>(width);
            if (heightRead && height <= INT32_MAX)
                data->height = static_cast<int32_t>(height);
            const LRESULT zoom = SendDlgItemMessageW(dialog, kDlgMagZoomId, CB_GETCURSEL, 0, 0);
            if (zoom != CB_ERR)
                data->zoomIndex = static_cast<int32_t>(zoom);
            data->shown = IsDlgButtonChecked(dialog, kDlgMagShownId) == BST_CHECKED;
            data->flags = IsDlgButtonChecked(dialog, kDlgMagCentreId) == BST_CHECKED ? data->flags | 1 : data->flags & ~1;
        });
    default:
        break;
    }
    return FALSE;
}

} // namespace

intptr_t dlgShowMagnifier(CBaseWnd& window, DlgMagnifierData& data)
{
    DlgTemplate dialog(u"Magnifier", 150, 110);
    dialog.Control(kDlgClassButton, kDlgMagShownId, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 136, 10, u"Show the magnifier");
    dialog.Control(kDlgClassStatic, 0xFFFF, SS_LEFT, 7, 24, 50, 8, u"Zoom");
    dialog.Control(kDlgClassComboBox, kDlgMagZoomId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 63, 22, 80, 80, u"");
    dialog.Control(kDlgClassStatic, 0xFFFF, SS_LEFT, 7, 42, 50, 8, u"Width");
    dialog.Control(kDlgClassEdit, kDlgMagWidthId, WS_BORDER | WS_TABSTOP | ES_NUMBER, 63, 40, 80, 12, u"");
    dialog.Control(kDlgClassStatic, 0xFFFF, SS_LEFT, 7, 58, 50, 8, u"Height");
    dialog.Control(kDlgClassEdit, kDlgMagHeightId, WS_BORDER | WS_TABSTOP | ES_NUMBER, 63, 56, 80, 12, u"");
    dialog.Control(kDlgClassButton, kDlgMagCentreId, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 74, 136, 10, u"Centre mark");
    dialog.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 39, 90, 50, 14, u"OK");
    dialog.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 93, 90, 50, 14, u"Cancel");
    return dlgRunModal(dialog, window, DlgMagnifierProc, &data) == 1 ? 1 : 0;
}
