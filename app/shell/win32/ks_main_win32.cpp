// The main window: for now an empty frame with its caption and the File, Settings and Help menus.
#include "app/shell/win32/ks_main_win32.h"

#include "app/shell/app_settings.h"
#include "app/shell/ks_password.h"

namespace {

LRESULT CALLBACK KsMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kKsCmdExit:
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case kKsCmdAbout:
            ksShowAbout(hwnd);
            return 0;
        case kKsCmdKelvaroMode:
            CheckMenuItem(GetMenu(hwnd), kKsCmdKelvaroMode, ksToggleKelvaroMode() ? MF_CHECKED : MF_UNCHECKED);
            return 0;
        case kKsCmdChangePassword:
            ksChangePassword();
            return 0;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HMENU KsMainMenu()
{
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kKsCmdExit, L"E&xit");
    const HMENU settings = CreatePopupMenu();
    AppendMenuW(settings, MF_STRING | (KelvaroMode ? MF_CHECKED : 0), kKsCmdKelvaroMode, L"Kelvaro Mode");
    AppendMenuW(settings, MF_STRING, kKsCmdChangePassword, L"Change password");
    const HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, kKsCmdAbout, L"&About...");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), L"&Settings");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
    return bar;
}

} // namespace

HWND ksCreateMainWindow()
{
    if (!ksRegisterClass(kKsClassMain, KsMainProc, GetSysColorBrush(COLOR_APPWORKSPACE)))
        return nullptr;
    // On the task bar itself: a top-level window without an owner.
    return CreateWindowExW(WS_EX_APPWINDOW, kKsClassMain, kKsMainCaption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, 900, 600, nullptr, KsMainMenu(), GetModuleHandleW(nullptr), nullptr);
}
