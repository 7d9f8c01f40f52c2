// The password record and the password dialog's roles and checks.
#include "app/shell/ks_password.h"

#include "app/shell/ks_texts.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_answers.h"
#include "app/shell/ks_sha256.h"
#include "support/text/zv_utf8.h"

#include <array>
#include <optional>
#include <random>
#include <vector>

namespace {

// Passwords are kept as records of four parts joined by '$': scheme, decimal iteration count, salt
// and derived key in hex. ksMakePasswordRecord writes them, PwdParse reads them, and the dialog
// below checks input against AdminPwd through ksPasswordMatches. The prefix includes the first
// '$', leaving two to search for.
constexpr std::u16string_view kPwdPrefix = u"pbkdf2-sha256$";
constexpr size_t kPwdSaltBytes = 16;
constexpr size_t kPwdKeyBytes = 32;
// Lower case only, and PwdUnhex searches this same table, so a record with "A7" for "a7" is
// refused.
constexpr char16_t kPwdHex[] = u"0123456789abcdef";

// Making and checking a record both go through this conversion; changing it would make stored
// records with non-ASCII passwords stop matching.
std::vector<uint8_t> PwdUtf8(std::u16string_view text)
{
    const std::string bytes = zvToUtf8(text, TZvLoneSurrogate::Keep);
    return {bytes.begin(), bytes.end()};
}

std::u16string PwdHex(std::span<const uint8_t> bytes)
{
    std::u16string text;
    for (const uint8_t b : bytes) {
        text += kPwdHex[b >> 4];
        text += kPwdHex[b & 0xF];
    }
    return text;
}

// Gives nothing for an odd length or a foreign character, but an empty vector for empty text, so
// the caller must test for emptiness.
std::optional<std::vector<uint8_t>> PwdUnhex(std::u16string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (const char16_t c : text.substr(i, 2)) {
            const std::u16string_view digits(kPwdHex);
            const size_t at = digits.find(c);
            if (at == std::u16string_view::npos)
                return std::nullopt;
            // For "a7": 0 * 16 + 10 = 10, then 10 * 16 + 7 = 167.
            value = value * 16 + static_cast<int>(at);
        }
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

struct PwdRecord {
    uint32_t iterations = 0;
    std::vector<uint8_t> salt;
    std::vector<uint8_t> key;
};

std::optional<PwdRecord> PwdParse(std::u16string_view record)
{
    if (!record.starts_with(kPwdPrefix))
        return std::nullopt;
    record.remove_prefix(kPwdPrefix.size());
    const size_t first = record.find(u'$');
    // Passing npos on lets one test cover both separators; searching from npos + 1 would wrap
    // round to 0.
    const size_t second = first == std::u16string_view::npos ? first : record.find(u'$', first + 1);
    if (second == std::u16string_view::npos)
        return std::nullopt;
    int32_t iterations = 0;
    // The count comes from stored text and sets how long a check runs, hence the upper bound.
    // Testing for less than 1 first keeps negatives out of the cast.
    if (!cuTryStrToInt(record.substr(0, first), iterations) || iterations < 1 ||
        static_cast<uint32_t>(iterations) > kKsPasswordIterationsMax)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> salt = PwdUnhex(record.substr(first + 1, second - first - 1));
    std::optional<std::vector<uint8_t>> key = PwdUnhex(record.substr(second + 1));
    // The salt may have any length above zero, but the key must be exactly 32 bytes because the
    // comparison indexes that many. A third '$' ends up in the key text and fails as hex.
    if (!salt || salt->empty() || !key || key->size() != kPwdKeyBytes)
        return std::nullopt;
    return PwdRecord{static_cast<uint32_t>(iterations), *std::move(salt), *std::move(key)};
}

} // namespace

namespace {
uint32_t gKsPasswordIterations = kKsPasswordIterations;
}

// Affects new records only, since each stored one carries its own count. The count must lie
// between 1 and kKsPasswordIterationsMax, or PwdParse refuses the records made with it. The
// returned value lets a caller restore the old setting.
uint32_t ksSetPasswordIterations(uint32_t iterations)
{
    const uint32_t previous = gKsPasswordIterations;
    gKsPasswordIterations = iterations;
    return previous;
}

// The salt is drawn anew each time, so one password gives differing records; compare with
// ksPasswordMatches, never by text.
std::u16string ksMakePasswordRecord(std::u16string_view password)
{
    const uint32_t iterations = gKsPasswordIterations;
    std::random_device random;
    std::array<uint8_t, kPwdSaltBytes> salt{};
    for (uint8_t& b : salt)
        b = static_cast<uint8_t>(random());
    const std::vector<uint8_t> key = ksPbkdf2Sha256(PwdUtf8(password), salt, iterations, kPwdKeyBytes);
    return std::u16string(kPwdPrefix) + cuIntToStr(iterations) + u'$' + PwdHex(salt) + u'$' + PwdHex(key);
}

bool ksIsPasswordRecord(std::u16string_view record)
{
    return PwdParse(record).has_value();
}

bool ksPasswordMatches(std::u16string_view password, std::u16string_view record)
{
    const std::optional<PwdRecord> parsed = PwdParse(record);
    if (!parsed)
        return false;
    const std::vector<uint8_t> key = ksPbkdf2Sha256(PwdUtf8(password), parsed->salt, parsed->iterations, kPwdKeyBytes);
    // Differences are gathered over all 32 bytes without an early exit, so the loop's length
    // doesn't tell where the first mismatch lies.
    uint8_t difference = 0;
    for (size_t i = 0; i < kPwdKeyBytes; ++i)
        difference |= static_cast<uint8_t>(key[i] ^ parsed->key[i]);
    return difference == 0;
}

TfrmPasword TfrmPasword::CreateInitialPassword()
{
    TfrmPasword form;
    form.CreateAction = TCreateAction::caSetInitialPwd;
    form.Caption = u"Set initial password for Kelvaro Mode";
    form.CurrentRowVisible = false;
    return form;
}

TfrmPasword TfrmPasword::CreateChangePassword()
{
    TfrmPasword form;
    form.CreateAction = TCreateAction::caChangePwd;
    form.Caption = u"Change password";
    return form;
}

TfrmPasword TfrmPasword::CreateRequestPassword()
{
    TfrmPasword form;
    form.CreateAction = TCreateAction::caRequestPwd;
    form.Caption = u"Enter password";
    form.lbCurrentPwd = u"Password";
    form.NewRowsVisible = false;
    return form;
}

// Sets Retry, which keeps the loop in Run going.
void TfrmPasword::Fail(std::u16string_view message)
{
    // The system's message box has no box with Retry alone; OK stands for it.
    ksMessageBox(0, message, ksText(u"KS_ERROR"), kKsMbOk | kKsMbIconError);
    ModalResult = kKsMrRetry;
}

bool TfrmPasword::CheckNewPassword()
{
    // Tested before the length, as an empty field would otherwise get the message about too few
    // characters.
    if (edtNewPwd.empty() || edtConfirmPwd.empty()) {
        Fail(u"password field cannot be empty!");
        return false;
    }
    if (edtNewPwd.size() < kKsPasswordMinLength || edtConfirmPwd.size() < kKsPasswordMinLength) {
        Fail(u"password must contain at least 6 characters!");
        return false;
    }
    if (edtNewPwd != edtConfirmPwd) {
        Fail(u"Passwords do not match!");
        return false;
    }
    StorePassword(edtNewPwd);
    ModalResult = kKsMrOk;
    return true;
}

void TfrmPasword::btnOKClick()
{
    switch (CreateAction) {
    case TCreateAction::caSetInitialPwd:
        CheckNewPassword();
        break;
    case TCreateAction::caChangePwd:
        if (!ksPasswordMatches(edtCurrenPassword, AdminPwd))
            Fail(u"Incorrect Password!");
        else
            CheckNewPassword();
        break;
    case TCreateAction::caRequestPwd:
        if (!ksPasswordMatches(edtCurrenPassword, AdminPwd))
            Fail(u"Incorrect Password!");
        else
            ModalResult = kKsMrOk;
        break;
    }
}

// A prepared answer from ksAnswers goes through the same button handlers as a click; without one
// the real window opens. The result is reset first so that an earlier Retry doesn't linger.
int32_t TfrmPasword::ShowModal()
{
    ModalResult = kKsMrNone;
    const std::optional<int32_t> button = ksAnswers().AskDialog(u"TfrmPasword", this);
    if (!button)
        return ksShowPasswordWindow(*this);
    if (*button == kKsIdOk)
        btnOKClick();
    else
        btnCancelClick();
    return ModalResult;
}

// Reuses the same form after each Retry until OK or Cancel.
int32_t TfrmPasword::Run()
{
    while (ModalResult != kKsMrOk && ModalResult != kKsMrCancel)
        ShowModal();
    return ModalResult;
}

// Without AppIni the new password holds in memory only, until the program ends.
void TfrmPasword::StorePassword(std::u16string_view newPassword)
{
    AdminPwd = ksMakePasswordRecord(newPassword);
    if (AppIni)
        AppIni->WriteString(u"Admin", u"Pwd", AdminPwd);
}

// With no password set there is nothing to check against, so the answer is no without a dialog.
bool AskKelvaroModePassword()
{
    if (AdminPwd.empty())
        return false;
    TfrmPasword form = TfrmPasword::CreateRequestPassword();
    return form.Run() == kKsMrOk;
}

// Returns the mode now in force, so a cancelled dialog gives the unchanged value.
bool ksToggleKelvaroMode()
{
    if (AskKelvaroModePassword()) {
        KelvaroMode = !KelvaroMode;
        if (AppIni)
            AppIni->WriteBool(u"Admin", u"KelvaroMode", KelvaroMode);
    }
    return KelvaroMode;
}

void ksChangePassword()
{
    if (AdminPwd.empty())
        return;
    TfrmPasword form = TfrmPasword::CreateChangePassword();
    form.Run();
}
