// The path-ordering dialog on Win32, built in memory: the layer to order with its entity count,
// and the pattern layer; centred at its first opening, then where it was left.
#include "engine/features/tsp_dialog.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_layer.h"
#include "engine/dialogs/win32/dlg_template_win32.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <optional>
#include <string>

namespace {

constexpr WORD kTspLayers = 102;
constexpr WORD kTspCount = 103;
constexpr WORD kTspPatterns = 113;

std::optional<POINT> tspPlace;

std::u16string Text(std::u16string_view key)
{
    return std::u16string(yqLangText(key));
}

void ShowCount(HWND dialog, const TspDlgData& data)
{
    const LRESULT row = SendDlgItemMessageW(dialog, kTspLayers, CB_GETCURSEL, 0, 0);
    const int32_t count = row >= 0 && static_cast<size_t>(row) < data.counts.size() ? data.counts[static_cast<size_t>(row)] : 0;
    const std::u16string text = Text(u"DG_TSP_NUMENTS") + u"  " + yqFormatPrintf(u"%d", {count});
    SetDlgItemTextW(dialog, kTspCount, yqW(text.c_str()));
}

INT_PTR CALLBACK TspProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* data = reinterpret_cast<TspDlgData*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        data = reinterpret_cast<TspDlgData*>(lParam);
        dlgPlaceDialog(dialog, tspPlace, true);
        HWND layers = GetDlgItem(dialog, kTspLayers);
        HWND patterns = GetDlgItem(dialog, kTspPatterns);
        SendMessageW(patterns, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"< Pattern is not used >"));
        SendMessageW(patterns, CB_SETCURSEL, 0, 0);
        for (size_t i = 0; i < data->layers.size(); ++i) {
            const wchar_t* name = yqW(data->layers[i]->Name().c_str());
            SendMessageW(layers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            SendMessageW(patterns, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            if (data->layers[i] == data->layer)
                SendMessageW(layers, CB_SETCURSEL, i, 0);
            if (data->layers[i] == data->pattern)
                SendMessageW(patterns, CB_SETCURSEL, i + 1, 0);
        }
        ShowCount(dialog, *data);
        return TRUE;
    }
    case WM_MOVE:
        if (data)
            dlgRememberPlace(dialog, tspPlace);
        break;
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam);
        if (id == kTspLayers && HIWORD(wParam) == CBN_SELCHANGE) {
            const LRESULT row = SendDlgItemMessageW(dialog, kTspLayers, CB_GETCURSEL, 0, 0);
            if (row >= 0 && static_cast<size_t>(row) < data->layers.size())
                data->layer = data->layers[static_cast<size_t>(row)];
            ShowCount(dialog, *data);
            return TRUE;
        }
        if (id == kTspPatterns && HIWORD(wParam) == CBN_SELCHANGE) {
            const LRESULT row = SendDlgItemMessageW(dialog, kTspPatterns, CB_GETCURSEL, 0, 0);
            data->pattern = row > 0 && static_cast<size_t>(row) <= data->layers.size()
                                ? data->layers[static_cast<size_t>(row - 1)]
                                : nullptr;
            return TRUE;
        }
        if (id == IDOK || id == IDCANCEL) {
            dlgRememberPlace(dialog, tspPlace);
            EndDialog(dialog, id == IDOK ? 1 : 0);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return FALSE;
}

} // namespace

intptr_t tspShowDialog(CBaseWnd& window, TspDlgData& data)
{
    DlgTemplate d(Text(u"DG_TSP"), 200, 112);
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    d.Control(kDlgClassStatic, 101, SS_LEFT, 7, 7, 186, 8, Text(u"DG_TSP_LAYER"));
    d.Control(kDlgClassComboBox, kTspLayers, list, 7, 18, 186, 80, u"");
    d.Control(kDlgClassStatic, kTspCount, SS_LEFT, 7, 36, 186, 8, u"");
    d.Control(kDlgClassStatic, 112, SS_LEFT, 7, 54, 186, 8, Text(u"DG_TSP_LAYER2"));
    d.Control(kDlgClassComboBox, kTspPatterns, list, 7, 65, 186, 80, u"");
    d.Control(kDlgClassButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 88, 91, 50, 14, Text(u"DG_OK"));
    d.Control(kDlgClassButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 143, 91, 50, 14, Text(u"DG_CANCEL"));
    return dlgRunModal(d, window, TspProc, &data) == 1 ? 1 : 0;
}
