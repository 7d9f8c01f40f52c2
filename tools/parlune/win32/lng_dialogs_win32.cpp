// Parlune's two dialogs: the one-line input (1971), opened at the mouse, and the about box (27900),
// centred on the screen.
#include "tools/parlune/lng_editor.h"
#include "tools/parlune/lng_texts.h"
#include "tools/parlune/lng_title.h"
#include "tools/parlune/win32/lng_ids.h"
#include "tools/parlune/win32/lng_window.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/yqowner_win32.h"
#include "engine/base/yqprintf.h"

#include <array>

namespace {

// The caller's LngInputData arrives only with WM_INITDIALOG, so its pointer is kept in DWLP_USER
// for the later WM_COMMAND. Its text is changed on OK alone; after a cancel the caller still has
// the text it passed in.
INT_PTR CALLBACK lngInputDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto* data = reinterpret_cast<LngInputData*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, yqW(data->title.c_str()));
        SetDlgItemTextW(dialog, LNG_IDC_PROMPT, yqW(data->prompt.c_str()));
        SetDlgItemTextW(dialog, LNG_IDC_INPUT, yqW(data->text.c_str()));
        // Limits what the user types, not what SetDlgItemTextW has just put in; a longer starting
        // text is cut when OK reads it back.
        SendDlgItemMessageW(dialog, LNG_IDC_INPUT, EM_LIMITTEXT, kLngNameChars, 0);
        RECT rect{};
        GetWindowRect(dialog, &rect);
        POINT at{};
        GetCursorPos(&at);
        // The mouse position is replaced only when both coordinates are negative, so one negative
        // coordinate, as on a screen left of the main one, is kept. The dialog is then centred on
        // its parent, or on the desktop without one: a parent from 100 to 900 and a dialog 300
        // wide give a left edge of 350.
        if (at.x < 0 && at.y < 0) {
            RECT owner{};
            GetWindowRect(GetParent(dialog) ? GetParent(dialog) : GetDesktopWindow(), &owner);
            at.x = (owner.left + owner.right - (rect.right - rect.left)) / 2;
            at.y = (owner.top + owner.bottom - (rect.bottom - rect.top)) / 2;
        }
        SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* data = reinterpret_cast<LngInputData*>(GetWindowLongPtrW(dialog, DWLP_USER));
            // One slot more than the typing limit, for the terminator.
            std::array<wchar_t, kLngNameChars + 1> text{};
            GetDlgItemTextW(dialog, LNG_IDC_INPUT, text.data(), static_cast<int>(text.size()));
            data->text = yqU(text.data());
            EndDialog(dialog, 1);
            return TRUE;
        }
        // Esc and the close box arrive here too, as IDCANCEL.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Lives on the stack of lngShowAboutBox, which is enough because the modal call returns only after
// the box has closed.
struct AboutData {
    std::u16string version;
};

INT_PTR CALLBACK lngAboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Needed only while the texts are set, so unlike the input dialog this one does not store
        // the pointer.
        const auto* data = reinterpret_cast<const AboutData*>(lParam);
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        SendMessageW(dialog, WM_SETICON, ICON_BIG,
                     reinterpret_cast<LPARAM>(LoadIconW(instance, MAKEINTRESOURCEW(LNG_IDI_MAIN))));
        SendMessageW(dialog, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(LoadIconW(instance, MAKEINTRESOURCEW(LNG_IDI_SMALL))));
        SetWindowTextW(dialog, yqW(std::u16string(kLngAppTitle).c_str()));
        // The order matters: each entry goes to the control at the same offset from
        // LNG_IDC_ABOUT_FIRST.
        const std::u16string lines[] = {
            yqFormatPrintf(lngText(u"LNG_ABOUT_VERSION"), {kLngAppTitle, data->version}),
            std::u16string(lngText(u"LNG_ABOUT_WHAT")),
            std::u16string(lngText(u"LNG_ABOUT_DOES")),
            std::u16string(lngText(u"LNG_ABOUT_COPYRIGHT")),
        };
        for (int id = LNG_IDC_ABOUT_FIRST; id <= LNG_IDC_ABOUT_LAST; ++id)
            SetDlgItemTextW(dialog, id, yqW(lines[id - LNG_IDC_ABOUT_FIRST].c_str()));
        RECT rect{};
        GetWindowRect(dialog, &rect);
        // These metrics describe the primary screen: 1920 wide with a box of 400 puts the left
        // edge at 760.
        SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

bool lngRunInputDialog(LngInputData& data)
{
    // Only OK ends the dialog with 1. A cancel gives 0 and a dialog that cannot be opened gives 0
    // or -1, so the caller sees both as false and needs no separate error path.
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(LNG_IDD_INPUT),
                           yqDialogOwner(reinterpret_cast<HWND>(data.owner)), lngInputDlgProc,
                           reinterpret_cast<LPARAM>(&data)) == 1;
}

void lngShowAboutBox(HWND owner, std::u16string_view version)
{
    AboutData data{std::u16string(version)};
    // When yqDialogAnswer returns true, the box is not opened at all.
    if (yqDialogAnswer(u"lngAboutBox", &data, IDCANCEL))
        return;
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(LNG_IDD_ABOUT), yqDialogOwner(owner), lngAboutDlgProc,
                    reinterpret_cast<LPARAM>(&data));
}
