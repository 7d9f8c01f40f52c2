// The password record (SHA-256, HMAC, PBKDF2 against published values and Python's hashlib) and
// the password dialog's checks in its three roles, answered through the seam.
#include "app/shell/ks_password.h"

#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_answers.h"
#include "app/shell/ks_sha256.h"
#include "ks_test_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Two lower-case digits for each byte, leading zero included, which is how the expected values
// below are written. The buffer holds the two digits and the closing null.
std::string Hex(std::span<const uint8_t> bytes)
{
    std::string text;
    char buffer[3];
    for (const uint8_t b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02x", b);
        text += buffer;
    }
    return text;
}

// A view of the text's own memory, not a copy, so the text must outlive its use. A temporary such
// as password + "NaCl" lasts until the end of the full expression, which is enough for a call that
// takes the span as an argument.
std::span<const uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(KsSha256, PublishedValues)
{
    EXPECT_EQ(Hex(ksSha256(Bytes(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(ksSha256(Bytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes are the shortest input whose padding no longer fits: with the marker byte and the 8
    // length bytes it comes to 65, one more than a block, so a second block is needed.
    EXPECT_EQ(Hex(ksSha256(Bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1,000,000 bytes are exactly 15,625 blocks of 64, so the padding makes up a block of its own
    // after a long run of full ones.
    const std::string million(1000000, 'a');
    EXPECT_EQ(Hex(ksSha256(Bytes(million))), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // HMAC-SHA-256, RFC 4231 test cases 2 and 6 (a key longer than a block).
    EXPECT_EQ(Hex(ksHmacSha256(Bytes("Jefe"), Bytes("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // HMAC first hashes a key longer than 64 bytes down to 32, a branch that the 4-byte key above
    // does not reach.
    const std::string longKey(131, '\xaa');
    EXPECT_EQ(Hex(ksHmacSha256(Bytes(longKey), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    // PBKDF2-HMAC-SHA256 of "password" and "salt" (RFC 7914 style values).
    EXPECT_EQ(Hex(ksPbkdf2Sha256(Bytes("password"), Bytes("salt"), 1, 32)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    // With one iteration the rounds are never chained; 4096 show that each round feeds the next
    // and that all are combined.
    EXPECT_EQ(Hex(ksPbkdf2Sha256(Bytes("password"), Bytes("salt"), 4096, 32)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // 40 bytes are more than one 32-byte digest, so a second block is derived and only its first 8
    // bytes are kept.
    EXPECT_EQ(Hex(ksPbkdf2Sha256(Bytes("passwordPASSWORDpassword"), Bytes("saltSALTsaltSALTsaltSALTsaltSALTsalt"), 4096, 40)),
              "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
}

#ifndef _WIN32
// Python's hashlib over lengths that cross the block and digest sizes.
TEST(KsSha256, AgreesWithPythonHashlib)
{
    // "ok" is printed only if python3 starts and can import hashlib; its error output is thrown
    // away to keep the test log quiet.
    FILE* probe = popen("python3 -c 'import hashlib' 2>/dev/null && echo ok", "r");
    char ok[8] = {};
    // Evaluated from left to right: a pipe that did not open is never read, and one that gave no
    // line counts as no Python. The line still has its line end, hence starts_with.
    const bool python = probe && std::fgets(ok, sizeof ok, probe) && std::string(ok).starts_with("ok");
    if (probe)
        pclose(probe);
    // A machine without Python skips the test and does not fail it. The probe is closed by then,
    // as the skip leaves the function.
    if (!python)
        GTEST_SKIP() << "python3 is missing";
    // The same numbers in the same order as in the script, which prints one line for each; change
    // both together. 55 is the longest input that is padded within one block, 56 the first that is
    // not, and 65 the first password longer than an HMAC block.
    const size_t lengths[] = {0, 1, 31, 32, 55, 56, 63, 64, 65, 100, 200};
    // The shell gets this text between double quotes, so the script itself may use only single
    // ones. Its bytes 97 + i % 26 are the same letters as 'a' + i % 26 below.
    std::string script = "import hashlib\nfor n in (0, 1, 31, 32, 55, 56, 63, 64, 65, 100, 200):\n"
                         "    p = bytes(97 + i % 26 for i in range(n))\n"
                         "    print(hashlib.pbkdf2_hmac('sha256', p, p + b'NaCl', 3, 40).hex(), hashlib.sha256(p).hexdigest())\n";
    FILE* pipe = popen(("python3 -c \"" + script + "\"").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    for (const size_t length : lengths) {
        std::string password;
        for (size_t i = 0; i < length; ++i)
            password += static_cast<char>('a' + i % 26);
        // A line is 80 digits for the 40 derived bytes, a space, 64 digits for the hash and the
        // line end: 146 characters, so one read takes it whole.
        char line[256] = {};
        ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
        // The line end is added because fgets keeps it in what it read.
        const std::string expected = Hex(ksPbkdf2Sha256(Bytes(password), Bytes(password + "NaCl"), 3, 40)) + " " +
                                     Hex(ksSha256(Bytes(password))) + "\n";
        EXPECT_EQ(std::string(line), expected) << length;
    }
    pclose(pipe);
}
#endif

// A record is made, recognised and matched without ever being turned back into the password. The
// near misses differ in case, in length and in being empty.
TEST(KsPasswordRecord, TheRightPasswordPassesAndNothingElse)
{
    const KsQuickPasswords quick;
    const std::u16string record = ksMakePasswordRecord(u"secret1");
    EXPECT_TRUE(ksIsPasswordRecord(record));
    EXPECT_TRUE(ksPasswordMatches(u"secret1", record));
    EXPECT_FALSE(ksPasswordMatches(u"Secret1", record));
    EXPECT_FALSE(ksPasswordMatches(u"secret", record));
    EXPECT_FALSE(ksPasswordMatches(u"", record));
    // The password must not be readable in the record, which is what gets stored.
    EXPECT_EQ(record.find(u"secret1"), std::u16string::npos);
    // A fresh salt each time: the same password gives another record.
    EXPECT_NE(ksMakePasswordRecord(u"secret1"), record);
    // Four UTF-16 units for three characters, the last being a surrogate pair: passwords beyond
    // ASCII have to survive the conversion to bytes.
    EXPECT_TRUE(ksPasswordMatches(u"\u00e9\u4e2d\U0001F600", ksMakePasswordRecord(u"\u00e9\u4e2d\U0001F600")));
}

TEST(KsPasswordRecord, MalformedRecordsMatchNothing)
{
    const KsQuickPasswords quick;
    const std::u16string good = ksMakePasswordRecord(u"secret1");
    // Most are cut from a good record so that one field alone is wrong. "pbkdf2-sha256$" has 14
    // characters, so a search from 14 finds the "$" after the iteration count and keeps the rest,
    // while substr(13) keeps all but the scheme's name. The counts 0, -5 and 999999999 are all
    // refused, as is a last field that is too short or ends in "g", which is no hex digit.
    const std::u16string bad[] = {
        u"",
        u"pbkdf2-sha256$",
        u"pbkdf2-sha256$5$$" + good.substr(good.rfind(u'$') + 1),
        u"pbkdf2-sha256$0" + good.substr(good.find(u'$', 14)),
        u"pbkdf2-sha256$-5" + good.substr(good.find(u'$', 14)),
        u"pbkdf2-sha256$999999999" + good.substr(good.find(u'$', 14)),
        good.substr(0, good.size() - 2),
        good.substr(0, good.size() - 1) + u"g",
        u"pbkdf2-sha1" + good.substr(13),
    };
    for (const std::u16string& record : bad) {
        EXPECT_FALSE(ksIsPasswordRecord(record));
        // Tried with the password the good record was made from, so a refusal comes from the
        // record's form and not from a wrong password.
        EXPECT_FALSE(ksPasswordMatches(u"secret1", record));
    }
}

// Runs the real dialog code with scripted answers: a test queues what is typed with Type, calls
// Run, then reads the recorded questions. Members are built in the order declared and before the
// constructor's body, so the folder and the answers exist when the settings are initialised, and
// they are still there when the destructor finalises them.
class KsPasswordDialog : public ::testing::Test {
protected:
    KsPasswordDialog() : scope(answers) { KsSettingsInitialize(); }
    ~KsPasswordDialog() override { KsSettingsFinalize(); }

    // Queues one showing of the dialog: the fields to fill and the button to press. The texts are
    // captured by value because the function runs later, inside Run, when the arguments are gone.
    void Type(const std::u16string& current, const std::u16string& newPwd, const std::u16string& confirm, int32_t button)
    {
        answers.ExpectDialog(button, [=](void* data) {
            auto& form = *static_cast<TfrmPasword*>(data);
            form.edtCurrenPassword = current;
            form.edtNewPwd = newPwd;
            form.edtConfirmPwd = confirm;
        });
    }
    // The answers record dialogs and message boxes alike; only the boxes are returned, in the
    // order shown.
    std::vector<std::u16string> Messages() const
    {
        std::vector<std::u16string> texts;
        for (const KsQuestion& q : answers.Questions())
            if (!q.dialog)
                texts.push_back(q.text);
        return texts;
    }

    KsTestFolder folder;
    KsQuickPasswords quick;
    CKsScriptedAnswers answers;
    // Declared after the answers it refers to, so it is destroyed before them.
    KsAnswersScope scope;
};

// One form serves three roles that differ in the rows shown: a first password has no current one
// to ask for, a change needs both, and a request uses the current row alone under the shorter
// label "Password".
TEST_F(KsPasswordDialog, RolesSetCaptionsAndRows)
{
    const TfrmPasword initial = TfrmPasword::CreateInitialPassword();
    EXPECT_EQ(initial.Caption, u"Set initial password for Kelvaro Mode");
    EXPECT_FALSE(initial.CurrentRowVisible);
    EXPECT_TRUE(initial.NewRowsVisible);
    const TfrmPasword change = TfrmPasword::CreateChangePassword();
    EXPECT_EQ(change.Caption, u"Change password");
    EXPECT_TRUE(change.CurrentRowVisible && change.NewRowsVisible);
    EXPECT_EQ(change.lbCurrentPwd, u"Current password");
    const TfrmPasword request = TfrmPasword::CreateRequestPassword();
    EXPECT_EQ(request.Caption, u"Enter password");
    EXPECT_EQ(request.lbCurrentPwd, u"Password");
    EXPECT_FALSE(request.NewRowsVisible);
}

// Five showings give four messages, because each refusal opens the dialog again: both fields
// empty, the confirmation empty, 5 characters where 6 are needed, then a difference in case only.
// The fifth is accepted.
TEST_F(KsPasswordDialog, InitialPasswordChecksInOrderUntilAValidOne)
{
    TfrmPasword form = TfrmPasword::CreateInitialPassword();
    Type(u"", u"", u"", kKsIdOk);
    Type(u"", u"secret", u"", kKsIdOk);
    Type(u"", u"abcde", u"abcde", kKsIdOk);
    Type(u"", u"abcdef", u"abcdeF", kKsIdOk);
    Type(u"", u"abcdef", u"abcdef", kKsIdOk);
    EXPECT_EQ(form.Run(), kKsMrOk);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"password field cannot be empty!", u"password field cannot be empty!",
                                                      u"password must contain at least 6 characters!",
                                                      u"Passwords do not match!"}));
    EXPECT_EQ(answers.Questions().front().text, u"TfrmPasword");
    // All five answers were used, so Run went on after each refusal.
    EXPECT_EQ(answers.PendingAnswers(), 0u);
    EXPECT_TRUE(ksPasswordMatches(u"abcdef", AdminPwd));
    // Read through a new settings object, which shows that the record reached the file and not
    // just the variable.
    const std::u16string stored = TKsIniFile(SettingsFileName()).ReadString(u"Admin", u"Pwd", u"");
    EXPECT_EQ(stored, AdminPwd);
    // The typed password must appear nowhere in the settings file, under whatever key.
    EXPECT_EQ(folder.ReadIni().find("abcdef"), std::string::npos);
}

TEST_F(KsPasswordDialog, CancelLeavesThePasswordAlone)
{
    TfrmPasword form = TfrmPasword::CreateInitialPassword();
    // The passwords would be accepted, so it is the button alone that leaves AdminPwd empty, and
    // cancelling brings up no message.
    Type(u"", u"abcdef", u"abcdef", kKsIdCancel);
    EXPECT_EQ(form.Run(), kKsMrCancel);
    EXPECT_EQ(AdminPwd, u"");
    EXPECT_TRUE(Messages().empty());
    // Nobody answers: the dialog is cancelled.
    TfrmPasword unanswered = TfrmPasword::CreateRequestPassword();
    EXPECT_EQ(unanswered.Run(), kKsMrCancel);
}

TEST_F(KsPasswordDialog, ChangeNeedsTheCurrentPasswordBeforeTheNewOnesAreLookedAt)
{
    TfrmPasword::StorePassword(u"oldpass");
    TfrmPasword form = TfrmPasword::CreateChangePassword();
    // Both a wrong current password and empty new ones: the only message is about the current one,
    // which shows that it is checked first.
    Type(u"OldPass", u"", u"", kKsIdOk);
    Type(u"oldpass", u"new", u"new", kKsIdOk);
    Type(u"oldpass", u"newpass", u"newpass", kKsIdOk);
    EXPECT_EQ(form.Run(), kKsMrOk);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Incorrect Password!", u"password must contain at least 6 characters!"}));
    EXPECT_TRUE(ksPasswordMatches(u"newpass", AdminPwd));
    EXPECT_FALSE(ksPasswordMatches(u"oldpass", AdminPwd));
}

TEST_F(KsPasswordDialog, RequestAcceptsOnlyTheStoredPassword)
{
    TfrmPasword::StorePassword(u"rightone");
    TfrmPasword form = TfrmPasword::CreateRequestPassword();
    Type(u"wrongone", u"", u"", kKsIdOk);
    // An empty entry is reported as incorrect here, not as an empty field as in the other role.
    Type(u"", u"", u"", kKsIdOk);
    Type(u"rightone", u"", u"", kKsIdOk);
    EXPECT_EQ(form.Run(), kKsMrOk);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Incorrect Password!", u"Incorrect Password!"}));
    for (const KsQuestion& q : answers.Questions()) {
        if (!q.dialog) {
            EXPECT_EQ(q.style, kKsMbOk | kKsMbIconError);
        }
    }
}

// Follows the mode through the settings file: unchanged without a stored password, unchanged after
// a cancel, then switched on and off, with the password asked for each time.
TEST_F(KsPasswordDialog, KelvaroModeSwitchesOnlyAfterTheRightPassword)
{
    EXPECT_FALSE(ksToggleKelvaroMode()); // no password stored: nothing asked
    EXPECT_TRUE(answers.Questions().empty());
    ksChangePassword();
    EXPECT_TRUE(answers.Questions().empty());

    TfrmPasword::StorePassword(u"rightone");
    // The wrong password does not end the request; the dialog comes back and the second answer
    // cancels it.
    Type(u"wrong", u"", u"", kKsIdOk);
    Type(u"", u"", u"", kKsIdCancel);
    EXPECT_FALSE(ksToggleKelvaroMode());
    // Not just false but absent: a refused switch writes nothing.
    EXPECT_FALSE(TKsIniFile(SettingsFileName()).ValueExists(u"Admin", u"KelvaroMode"));
    Type(u"rightone", u"", u"", kKsIdOk);
    EXPECT_TRUE(ksToggleKelvaroMode());
    // The default is the opposite of what is expected, here and after switching off, so a missing
    // key cannot pass for a written one.
    EXPECT_TRUE(TKsIniFile(SettingsFileName()).ReadBool(u"Admin", u"KelvaroMode", false));
    Type(u"rightone", u"", u"", kKsIdOk);
    EXPECT_FALSE(ksToggleKelvaroMode());
    EXPECT_FALSE(TKsIniFile(SettingsFileName()).ReadBool(u"Admin", u"KelvaroMode", true));
}

} // namespace
