// The path-ordering dialog on Win32, on the frame: the layer to order with its entity count, and
// the pattern layer; centred at its first opening, then where it was left.
#include "engine/features/tsp_dialog.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_layer.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

#include <string>

namespace {

// The first item of the pattern list: no pattern layer.
constexpr std::u16string_view kTspNoPattern = u"TSP_NOPATTERN";

// A function-local static, so the layout outlasts the dialog and the next opening gets the same
// object.
DlgKeptLayout& TspKept()
{
    static DlgKeptLayout kept;
    return kept;
}

void ShowTspCount(HWND dialog, const TspDlgData& data)
{
    // CB_GETCURSEL gives -1 when nothing is selected; that, or a row without a count, shows 0.
    const LRESULT row = SendDlgItemMessageW(dialog, kDlgTspLayersId, CB_GETCURSEL, 0, 0);
    const int32_t count =
        row >= 0 && static_cast<size_t>(row) < data.counts.size() ? data.counts[static_cast<size_t>(row)] : 0;
    dlgSetItemText(dialog, kDlgTspCountId,
                   std::u16string(yqLangText(u"DG_TSP_NUMENTS")) + u"  " + yqFormatPrintf(u"%d", {count}));
}

void AddTspItem(HWND list, std::u16string_view text)
{
    // The view need not end in a null, which CB_ADDSTRING relies on, so the text is copied first.
    const std::u16string held(text);
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(held.c_str())));
}

} // namespace

intptr_t tspShowDialog(CBaseWnd& window, TspDlgData& data)
{
    DlgWindowPart part;
    part.window = &window;
    part.kept = &TspKept();
    // Rows stand for positions in data.layers, so both lists must keep the order of insertion. The
    // pattern list is one ahead because of its first item: a pattern at layers[1] is selected as
    // row 2, and the command handler turns row 2 back into layers[1].
    part.fill = [&data](HWND dialog) {
        const HWND layers = GetDlgItem(dialog, kDlgTspLayersId);
        const HWND patterns = GetDlgItem(dialog, kDlgTspPatternsId);
        AddTspItem(patterns, yqLangText(kTspNoPattern));
        SendMessageW(patterns, CB_SETCURSEL, 0, 0);
        for (size_t i = 0; i < data.layers.size(); ++i) {
            AddTspItem(layers, data.layers[i]->Name());
            AddTspItem(patterns, data.layers[i]->Name());
            if (data.layers[i] == data.layer)
                SendMessageW(layers, CB_SETCURSEL, i, 0);
            if (data.layers[i] == data.pattern)
                SendMessageW(patterns, CB_SETCURSEL, i + 1, 0);
        }
        // Comes after the loop, because the count is that of the selected row.
        ShowTspCount(dialog, data);
    };
    // Writes each choice into data at once, not at OK, so after a cancelled dialog data may differ
    // and the caller has to go by the return value.
    part.command = [&data](HWND dialog, int id, int code) {
        if (code != CBN_SELCHANGE)
            return false;
        const LRESULT row = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
        if (id == kDlgTspLayersId) {
            if (row >= 0 && static_cast<size_t>(row) < data.layers.size())
                data.layer = data.layers[static_cast<size_t>(row)];
            ShowTspCount(dialog, data);
            return true;
        }
        if (id == kDlgTspPatternsId) {
            // Row 0 and a missing selection (-1) both mean no pattern layer.
            data.pattern = row > 0 && static_cast<size_t>(row) <= data.layers.size()
                               ? data.layers[static_cast<size_t>(row - 1)]
                               : nullptr;
            return true;
        }
        return false;
    };
    return dlgShowFrame(kDlgTspLayout, dlgOwnerOf(window), part) == kDlgIdOk ? 1 : 0;
}
