// The database login window: user name and password, OK and Cancel. It keeps no history: what
// is typed goes to the caller's data only.
#include "app/cam/fdm_main.h"
#include "app/cam/win32/fdm_login_ids.h"

#include "app/shell/win32/ks_win32.h"

namespace {

// Show builds a modal form over the caller's TDbLoginData and runs it until OK or Cancel puts a
// value in result, whose address the modal loop is given. The messages go through the shared
// OK/Cancel handler, for which OnCreate, OnOk and OnCancel are the hooks. Just OnOk writes to the
// caller's data, so after Cancel or a failed creation it is as it was.
constexpr int kLoginClientW = 340;
constexpr int kLoginClientH = 150;

class LoginWindow {
public:
    explicit LoginWindow(TDbLoginData& model) : data(model) {}

    bool Show()
    {
        if (!ksRegisterClass(kDmClassLogin, &ksFormProc<LoginWindow>, GetSysColorBrush(COLOR_BTNFACE)))
            return false;
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        RECT rect{0, 0, kLoginClientW, kLoginClientH};
        AdjustWindowRectEx(&rect, style, FALSE, WS_EX_DLGMODALFRAME);
        const HWND owner = ksModalOwner();
        const HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, kDmClassLogin, L"Database Login", style,
                                            CW_USEDEFAULT, CW_USEDEFAULT, rect.right - rect.left,
                                            rect.bottom - rect.top, owner, nullptr, GetModuleHandleW(nullptr), this);
        if (!window)
            return false;
        ksCentreWindow(window);
        ShowWindow(window, SW_SHOW);
        SetFocus(GetDlgItem(window, kDmIdLoginUserName));
        ksRunModal(window, owner, &result);
        // The window may already be gone when the modal loop returns, so it is destroyed here just
        // when it still exists.
        if (IsWindow(window))
            DestroyWindow(window);
        return result == IDOK;
    }

private:
    friend LRESULT ksFormProcBody<LoginWindow>(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT ksHandleOkCancelForm<LoginWindow>(LoginWindow&, HWND, UINT, WPARAM, LPARAM);

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ksHandleOkCancelForm(*this, hwnd, message, wParam, lParam);
    }
    void OnCancel() { result = IDCANCEL; }

    void OnCreate(HWND hwnd)
    {
        const HFONT f = font.Font();
        // Labels take their edit's number plus 100, here 201 and 202, so GetDlgItem in OnOk finds
        // the edits and not the labels.
        ksAddControl(hwnd, L"STATIC", L"User name", 0, 20, 23, 100, 20, kDmIdLoginUserName + 100, f);
        ksAddControl(hwnd, L"EDIT", ksW(data.UserName), WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 130, 20, 190, 24,
                     kDmIdLoginUserName, f);
        ksAddControl(hwnd, L"STATIC", L"Password", 0, 20, 63, 100, 20, kDmIdLoginPassword + 100, f);
        // The box starts empty even when data.Password holds something; OK with nothing typed
        // therefore stores an empty password.
        ksAddControl(hwnd, L"EDIT", L"", WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 130, 60, 190, 24,
                     kDmIdLoginPassword, f);
        ksAddControl(hwnd, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 140, 106, 85, 28, IDOK, f);
        ksAddControl(hwnd, L"BUTTON", L"Cancel", WS_TABSTOP, 235, 106, 85, 28, IDCANCEL, f);
    }

    void OnOk(HWND hwnd)
    {
        data.UserName = ksWindowText(GetDlgItem(hwnd, kDmIdLoginUserName));
        data.Password = ksWindowText(GetDlgItem(hwnd, kDmIdLoginPassword));
        result = IDOK;
    }

    TDbLoginData& data;
    // Starts as neither IDOK nor IDCANCEL; Show returns true for IDOK alone.
    int result = 0;
    KsGdiObject font{ksMakeFont(L"Tahoma", 13, false)};
};

} // namespace

bool dmShowLoginWindow(TDbLoginData& data)
{
    LoginWindow window(data);
    return window.Show();
}
