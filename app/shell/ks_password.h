// The developer-mode password: its stored form (a salted PBKDF2-HMAC-SHA256 record) and the one
// dialog that sets the first password, changes it and asks for it, with its checks and messages.
// The window itself is the platform's (ksShowPasswordWindow); tests answer it through the seam.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint32_t kKsPasswordIterations = 120000;
// The work of the records made from now on (tests lower it); returns the one before.
uint32_t ksSetPasswordIterations(uint32_t iterations);
// A record read from the file may ask for no more work than this.
inline constexpr uint32_t kKsPasswordIterationsMax = 10000000;
inline constexpr size_t kKsPasswordMinLength = 6;

// "pbkdf2-sha256$<iterations>$<salt, hex>$<derived key, hex>" of the password's UTF-8 form.
std::u16string ksMakePasswordRecord(std::u16string_view password);
bool ksIsPasswordRecord(std::u16string_view record);
// False for a record that is not well formed.
bool ksPasswordMatches(std::u16string_view password, std::u16string_view record);

enum class TCreateAction { caSetInitialPwd, caChangePwd, caRequestPwd };

// The modal results: none, OK, Cancel and Retry (a failed check shows the dialog again).
inline constexpr int32_t kKsMrNone = 0;
inline constexpr int32_t kKsMrOk = 1;
inline constexpr int32_t kKsMrCancel = 2;
inline constexpr int32_t kKsMrRetry = 4;

class TfrmPasword {
public:
    static TfrmPasword CreateInitialPassword();
    static TfrmPasword CreateChangePassword();
    static TfrmPasword CreateRequestPassword();

    // Runs the role's check; a failure shows its message and sets Retry.
    void btnOKClick();
    void btnCancelClick() { ModalResult = kKsMrCancel; }
    // One modal showing: asked through the answer seam as "TfrmPasword" (the answer is the
    // button pressed after the fields were filled), else the platform's window.
    int32_t ShowModal();
    // Shows the dialog until its result is OK or Cancel, and returns it.
    int32_t Run();

    // AdminPwd becomes the record of the new password, written to [Admin] Pwd at once.
    static void StorePassword(std::u16string_view newPassword);

    TCreateAction CreateAction = TCreateAction::caSetInitialPwd;
    std::u16string Caption = u"Login";
    std::u16string lbCurrentPwd = u"Current password";
    bool CurrentRowVisible = true;
    bool NewRowsVisible = true;
    std::u16string edtCurrenPassword;
    std::u16string edtNewPwd;
    std::u16string edtConfirmPwd;
    int32_t ModalResult = kKsMrNone;

private:
    bool CheckNewPassword();
    void Fail(std::u16string_view message);
};

// The main window's actions. True when a password is stored and the request dialog ended with OK.
bool AskKelvaroModePassword();
// After the password, flips KelvaroMode and writes [Admin] KelvaroMode at once; returns the mode.
bool ksToggleKelvaroMode();
// With a stored password, the change dialog, which stores the new password itself.
void ksChangePassword();

// The platform's modal window for the dialog: sets and returns its ModalResult. Natively there is
// none and the result is Cancel.
int32_t ksShowPasswordWindow(TfrmPasword& form);
