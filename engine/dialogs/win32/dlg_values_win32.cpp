// The Input and the Value dialog on the frame: the Input dialog at a client position of the owner
// or centred over it, the Value dialog at a client position; both return the edited text on OK.
#include "engine/dialogs/dlg_values.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/dlg_place.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

#include <algorithm>

namespace {

// The owner's client point on the screen, or centred over the owner (over the screen without
// one) when both coordinates are negative and centring is asked.
std::optional<POINT> PlaceAt(HWND owner, int32_t x, int32_t y, bool centreWhenNegative, int width, int height)
{
    if (centreWhenNegative && x < 0 && y < 0) {
        RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner)
            GetWindowRect(owner, &over);
        const DlgPoint at = dlgCentreOver({over.left, over.top, over.right, over.bottom}, width, height);
        return POINT{at.x, at.y};
    }
    POINT at{x, y};
    if (owner)
        ClientToScreen(owner, &at);
    return at;
}

void ShowText(HWND dialog, int editId, const std::u16string& text, size_t maxLength)
{
    HWND edit = GetDlgItem(dialog, editId);
    SendMessageW(edit, EM_LIMITTEXT, std::max<size_t>(maxLength, 1), 0);
    SetWindowTextW(edit, yqW(text.c_str()));
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

intptr_t OkOrCancel(intptr_t result)
{
    return result == kDlgIdOk ? 1 : 0;
}

} // namespace

intptr_t dlgShowInputValue(CBaseWnd& window, DlgInputValueData& data)
{
    return dlgShowInputValueOver(reinterpret_cast<YqWindowRef>(dlgOwnerOf(window)), data);
}

intptr_t dlgShowInputValueOver(YqWindowRef ownerRef, DlgInputValueData& data)
{
    const HWND owner = IsWindow(reinterpret_cast<HWND>(ownerRef)) ? reinterpret_cast<HWND>(ownerRef) : nullptr;
    DlgWindowPart part;
    part.title = data.title;
    part.place = [&](HWND, int width, int height) { return PlaceAt(owner, data.x, data.y, true, width, height); };
    part.fill = [&](HWND dialog) {
        SetDlgItemTextW(dialog, kDlgInputPromptId, yqW(data.prompt.c_str()));
        ShowText(dialog, kDlgInputEditId, data.text, data.maxLength);
    };
    part.read = [&](HWND dialog) {
        data.text = dlgItemText(dialog, kDlgInputEditId).substr(0, data.maxLength);
        return true;
    };
    return OkOrCancel(dlgShowFrame(kDlgInputLayout, owner, part));
}

intptr_t dlgShowTypedValue(CBaseWnd& window, DlgTypedValueData& data)
{
    const HWND owner = dlgOwnerOf(window);
    DlgWindowPart part;
    part.title = data.title;
    part.place = [&](HWND, int width, int height) { return PlaceAt(owner, data.x, data.y, false, width, height); };
    part.fill = [&](HWND dialog) { ShowText(dialog, kDlgValueEditId, data.text, kWndTypedValueMax); };
    part.read = [&](HWND dialog) {
        data.text = dlgItemText(dialog, kDlgValueEditId).substr(0, kWndTypedValueMax);
        return true;
    };
    return OkOrCancel(dlgShowFrame(kDlgValueLayout, owner, part));
}
