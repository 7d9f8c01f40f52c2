// The password dialog's window: three rows of label and masked edit, OK and Cancel. Each modal
// showing creates the window with the form's fields and ends when the form has a result.
#include "app/shell/ks_password.h"

#include "app/shell/win32/ks_win32.h"

namespace {

// Puts a TfrmPasword on the screen and carries its text both ways: OnCreate fills the edits from
// the form's strings, and OnOk reads them back before the form judges them. The form alone decides
// the outcome; the window copies ModalResult into result, which ksRunModal is given to watch.
constexpr int kPwdClientW = 396;
// The client area without the frame. The rows start at 24, 64 and 104, and the buttons end at 150
// + 28 = 178.
constexpr int kPwdClientH = 204;

class PasswordWindow {
public:
    explicit PasswordWindow(TfrmPasword& model) : form(model) {}

    int32_t Show()
    {
        // A class or window that cannot be made counts as Cancel, so the caller always gets an
        // answer.
        if (!ksRegisterClass(kKsClassPassword, &ksFormProc<PasswordWindow>, GetSysColorBrush(COLOR_BTNFACE)))
            return form.ModalResult = kKsMrCancel;
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        RECT rect{0, 0, kPwdClientW, kPwdClientH};
        // Grows the client size by the frame and caption. Left and top turn negative, so the width
        // is right - left, not right.
        AdjustWindowRectEx(&rect, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_TOPMOST);
        const HWND owner = ksModalOwner();
        window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kKsClassPassword, ksW(form.Caption), style,
                                 CW_USEDEFAULT, CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, owner,
                                 nullptr, GetModuleHandleW(nullptr), this);
        if (!window)
            return form.ModalResult = kKsMrCancel;
        ksCentreWindow(window);
        ShowWindow(window, SW_SHOW);
        SetFocus(GetDlgItem(window, form.CreateAction == TCreateAction::caSetInitialPwd ? kKsIdNewPwd : kKsIdCurrentPwd));
        ksRunModal(window, owner, &result);
        // The window may already be gone when the loop ends.
        if (IsWindow(window))
            DestroyWindow(window);
        // The loop ended without a result from OK or Cancel; the form then reports Cancel.
        if (result == 0)
            form.ModalResult = kKsMrCancel;
        return form.ModalResult;
    }

private:
    // The shared form templates need the private handlers and result.
    friend LRESULT ksFormProcBody<PasswordWindow>(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT ksHandleOkCancelForm<PasswordWindow>(PasswordWindow&, HWND, UINT, WPARAM, LPARAM);

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ksHandleOkCancelForm(*this, hwnd, message, wParam, lParam);
    }

    void OnCreate(HWND hwnd)
    {
        const HFONT f = font.Font();
        const DWORD edit = WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL;
        struct Row {
            // References, so the form's strings are not copied; they only have to last through
            // OnCreate.
            const std::u16string& label;
            std::u16string& text;
            int id;
            bool visible;
        };
        const Row rows[] = {{form.lbCurrentPwd, form.edtCurrenPassword, kKsIdCurrentPwd, form.CurrentRowVisible},
                            {newLabel, form.edtNewPwd, kKsIdNewPwd, form.NewRowsVisible},
                            {confirmLabel, form.edtConfirmPwd, kKsIdConfirmPwd, form.NewRowsVisible}};
        int y = 24;
        for (const Row& row : rows) {
            const HWND label = ksAddControl(hwnd, L"STATIC", ksW(row.label), 0, 24, y + 3, 160, 20, row.id + 100, f);
            const HWND field = ksAddControl(hwnd, L"EDIT", ksW(row.text), edit, 190, y, 180, 24, row.id, f);
            if (!row.visible) {
                ShowWindow(label, SW_HIDE);
                ShowWindow(field, SW_HIDE);
            }
            // Hidden rows keep their space, so the other rows and the buttons have fixed places.
            y += 40;
        }
        ksAddControl(hwnd, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 190, 150, 85, 28, IDOK, f);
        ksAddControl(hwnd, L"BUTTON", L"Cancel", WS_TABSTOP, 285, 150, 85, 28, IDCANCEL, f);
    }

    void OnOk(HWND hwnd)
    {
        // Hidden edits exist too, and give back the text they were filled with.
        form.edtCurrenPassword = ksWindowText(GetDlgItem(hwnd, kKsIdCurrentPwd));
        form.edtNewPwd = ksWindowText(GetDlgItem(hwnd, kKsIdNewPwd));
        form.edtConfirmPwd = ksWindowText(GetDlgItem(hwnd, kKsIdConfirmPwd));
        form.btnOKClick();
        // Stays 0 when the form sets no result, and the dialog remains open for another try.
        result = form.ModalResult;
    }

    void OnCancel()
    {
        form.btnCancelClick();
        result = form.ModalResult;
    }

    TfrmPasword& form;
    HWND window = nullptr;
    int result = 0;
    KsGdiObject font{ksMakeFont(L"Tahoma", 13, false)};
    const std::u16string newLabel = u"New Password";
    const std::u16string confirmLabel = u"Confirm new password";
};

} // namespace

int32_t ksShowPasswordWindow(TfrmPasword& form)
{
    PasswordWindow window(form);
    return window.Show();
}
