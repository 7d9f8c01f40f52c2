// The Magnifier Parameters dialog on Win32, on the frame: shown switch, width, height, zoom and
// centre marker; a size that is no number is named and the dialog stays open.
#include "engine/dialogs/dlg_aids.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/dlg_aids_layouts.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

#include <array>
#include <string>

namespace {

// The zoom items by index; each text is the language text of its key, or the key itself.
constexpr auto kDlgMagZoomKeys = std::to_array<std::u16string_view>({u"x 4", u"x 6", u"x 8", u"x 10", u"x 12", u"x 14"});

} // namespace

intptr_t dlgShowMagnifier(CBaseWnd& window, DlgMagnifierData& data)
{
    DlgWindowPart part;
    part.window = &window;
    part.fill = [&data](HWND dialog) {
        CheckDlgButton(dialog, kDlgMagShownId, data.shown ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kDlgMagCentreId, (data.flags & 1) ? BST_CHECKED : BST_UNCHECKED);
        const HWND zoom = GetDlgItem(dialog, kDlgMagZoomId);
        for (const std::u16string_view key : kDlgMagZoomKeys) {
            const std::u16string text(dlgKeyText(key));
            SendMessageW(zoom, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(text.c_str())));
        }
        const bool known = data.zoomIndex >= 0 && data.zoomIndex < static_cast<int32_t>(kDlgMagZoomKeys.size());
        SendMessageW(zoom, CB_SETCURSEL, known ? static_cast<WPARAM>(data.zoomIndex) : static_cast<WPARAM>(-1), 0);
        SetDlgItemInt(dialog, kDlgMagWidthId, static_cast<UINT>(data.width), TRUE);
        SetDlgItemInt(dialog, kDlgMagHeightId, static_cast<UINT>(data.height), TRUE);
        SendDlgItemMessageW(dialog, kDlgMagWidthId, EM_LIMITTEXT, kDlgMagChars, 0);
        SendDlgItemMessageW(dialog, kDlgMagHeightId, EM_LIMITTEXT, kDlgMagChars, 0);
    };
    part.read = [&data](HWND dialog) {
        const std::optional<std::u16string_view> refused =
            dlgMagnifierRead(data, dlgItemText(dialog, kDlgMagWidthId), dlgItemText(dialog, kDlgMagHeightId));
        if (refused) {
            dlgNameRefusedField(dialog, *refused == u"DG_MAG_W" ? kDlgMagWidthId : kDlgMagHeightId, *refused);
            return false;
        }
        const LRESULT zoom = SendDlgItemMessageW(dialog, kDlgMagZoomId, CB_GETCURSEL, 0, 0);
        if (zoom != CB_ERR)
            data.zoomIndex = static_cast<int32_t>(zoom);
        data.shown = IsDlgButtonChecked(dialog, kDlgMagShownId) == BST_CHECKED;
        data.flags = IsDlgButtonChecked(dialog, kDlgMagCentreId) == BST_CHECKED ? data.flags | 1 : data.flags & ~1;
        return true;
    };
    part.cancelResult = 0;
    part.closeResult = 0;
    return dlgShowFrame(kDlgMagLayout, dlgOwnerOf(window), part) == kDlgIdOk ? 1 : 0;
}
