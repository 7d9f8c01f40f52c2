// The start-up order over a recording view: the password gate before the splash, the seven
// steps of the splash bar with their pauses, and the settings written back however the run ends.
#include "app/shell/ks_startup.h"

#include "app/shell/app_settings.h"
#include "app/shell/ks_password.h"
#include "ks_test_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs KelvaroMain against a view that opens no windows and only appends a word for each call, so
// the start-up order can be compared as a list. Each test first makes a scratch folder, where the
// settings file lives, and scripts the answers to dialogs and message boxes; a password needed in
// advance is written before the run. Hooks for the data module and the postprocessor are set
// through scope objects that clear them again. The hooks' lambdas capture nothing and reach the
// tests through globals. After a run, the settings file is read back through a separate
// TKsIniFile.
class RecordingView final : public IKsStartView {
public:
    // Public because the postprocessor hooks write into it too, which puts their calls and the
    // view's in one sequence.
    std::vector<std::u16string> calls;
    void InitApplication() override { calls.push_back(u"init"); }
    void ShowSplash(int32_t barMax, std::u16string_view label) override
    {
        // The maximum becomes a single character, so 6 gives "splash 6 ..."; this works for 0 to 9
        // only.
        calls.push_back(u"splash " + std::u16string(1, static_cast<char16_t>(u'0' + barMax)) + u" " + std::u16string(label));
    }
    void StepSplash() override { calls.push_back(u"step"); }
    // A pause of any length but 500 is recorded as "pause?", which then fails the comparison with
    // the expected list.
    void Pause(int32_t ms) override { calls.push_back(ms == 500 ? u"pause" : u"pause?"); }
    void CreateDataModule() override { calls.push_back(u"frmdmMain"); }
    void CreateMainWindow() override { calls.push_back(u"frmMain"); }
    void CreateToolWindow(std::u16string_view name) override { calls.push_back(std::u16string(name)); }
    void DestroyToolWindow(std::u16string_view name) override
    {
        calls.push_back(u"~" + std::u16string(name));
        // The settings are still open when the tool windows go.
        EXPECT_NE(AppIni, nullptr);
    }
    void HideSplash() override { calls.push_back(u"hide"); }
    void RunMessageLoop() override
    {
        calls.push_back(u"loop");
        // Settings are open while the program runs.
        EXPECT_NE(AppIni, nullptr);
    }
};

// The message loop, then the tool windows destroyed in the reverse order of their making.
const std::vector<std::u16string> kKsRunEnd{u"loop", u"~frmZip", u"~frmMachines", u"~frmDrawingBrowser",
                                           u"~frmMacroMan", u"~frmScripterMain"};

// Compares from the back. The size check must come first, because std::equal takes its length from
// the tail alone and would run past the front of a shorter list.
bool EndsWith(const std::vector<std::u16string>& calls, const std::vector<std::u16string>& tail)
{
    return calls.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), calls.rbegin());
}

TEST(KsStartup, CancelInTheFirstPasswordEndsBeforeAnyWindowAndWritesTheSettings)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    // The fresh folder holds no password, so the start asks for a first one, and this answer
    // cancels it.
    answers.ExpectDialog(kKsIdCancel);
    RecordingView view;
    // Cancelling is an ordinary end with exit code 0, unlike the set-up errors below, which return
    // 1.
    EXPECT_EQ(KelvaroMain(view), 0);
    EXPECT_EQ(view.calls, (std::vector<std::u16string>{u"init"}));
    EXPECT_EQ(AppIni, nullptr);
    const TKsIniFile ini(folder.Ini().u16string());
    EXPECT_EQ(ini.ReadString(u"Admin", u"LoginPromt", u""), u"1");
    EXPECT_EQ(ini.ReadString(u"Admin", u"TraceON", u""), u"1");
    EXPECT_EQ(ini.ReadString(u"UserInterface", u"Language", u""), u"default");
    EXPECT_TRUE(ini.ValueExists(u"DB", u"ConnectionStringFile"));
    EXPECT_TRUE(ini.ValueExists(u"Admin", u"TraceFileName"));
    EXPECT_TRUE(ini.ValueExists(u"GlobalOptions", u"DefaultTemplate"));
    // The defaults are written, but a cancelled dialog must leave no password record behind.
    EXPECT_FALSE(ini.ValueExists(u"Admin", u"Pwd"));
}

TEST(KsStartup, AStoredPasswordShowsNoDialogAndTheStepsRunInOrder)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    {
        // The inner block ends the life of this ini object before KelvaroMain opens the same file.
        TKsIniFile ini(folder.Ini().u16string());
        ini.WriteString(u"Admin", u"Pwd", ksMakePasswordRecord(u"secret1"));
    }
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    RecordingView view;
    EXPECT_EQ(KelvaroMain(view), 0);
    EXPECT_TRUE(answers.Questions().empty());
    // Each of the seven creations is followed by its own step and pause, and the splash is hidden
    // only after the last: 2 + 7 * 3 + 1 = 24 entries before the run's end.
    const std::vector<std::u16string> expected{
        u"init", u"splash 6 Version    ", u"frmdmMain", u"step", u"pause", u"frmMain", u"step", u"pause",
        u"frmScripterMain", u"step", u"pause", u"frmMacroMan", u"step", u"pause", u"frmDrawingBrowser", u"step",
        u"pause", u"frmMachines", u"step", u"pause", u"frmZip", u"step", u"pause", u"hide"};
    // Must stop the test on a mismatch, since std::equal below reads as many calls as expected
    // has. The sum, 24 + 6, also rules out extra calls between the two parts.
    ASSERT_EQ(view.calls.size(), expected.size() + kKsRunEnd.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), view.calls.begin()));
    EXPECT_TRUE(EndsWith(view.calls, kKsRunEnd));
}

TEST(KsStartup, AFirstPasswordLetsTheStartGoOn)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    // The callback plays the user. The form arrives as an untyped pointer, so the cast must name
    // the type of the dialog that is really shown.
    answers.ExpectDialog(kKsIdOk, [](void* data) {
        auto& form = *static_cast<TfrmPasword*>(data);
            form.edtNewPwd = u"secret1";
        form.edtConfirmPwd = u"secret1";
    });
    RecordingView view;
    EXPECT_EQ(KelvaroMain(view), 0);
    EXPECT_TRUE(EndsWith(view.calls, kKsRunEnd));
    const std::u16string stored = TKsIniFile(folder.Ini().u16string()).ReadString(u"Admin", u"Pwd", u"");
    // What is stored is a record and not the typed text, so it is checked with the matching
    // function.
    EXPECT_TRUE(ksPasswordMatches(u"secret1", stored));
}

// The data module's hook for one test; none afterwards.
class DataModuleHookScope {
public:
    explicit DataModuleHookScope(KsDataModuleHook hook) { ksSetDataModuleHook(hook); }
    // Sets no hook rather than the earlier one, so these scopes must not be nested.
    ~DataModuleHookScope() { ksSetDataModuleHook(nullptr); }
    DataModuleHookScope(const DataModuleHookScope&) = delete;
    DataModuleHookScope& operator=(const DataModuleHookScope&) = delete;
};

// Global because the counting lambda captures nothing; the test resets it before its run.
int gDataModuleOpens = 0;

TEST(KsStartup, TheDataModuleOpensOnceAfterTheSplashAndItsErrorEndsTheStartInABox)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    {
        TKsIniFile ini(folder.Ini().u16string());
        ini.WriteString(u"Admin", u"Pwd", ksMakePasswordRecord(u"secret1"));
    }
    {
        gDataModuleOpens = 0;
        const DataModuleHookScope hook([]() -> std::u16string {
            ++gDataModuleOpens;
            // An empty text reports success; any other text is the error to be shown.
            return {};
        });
        CKsScriptedAnswers answers;
        const KsAnswersScope scope(answers);
        RecordingView view;
        EXPECT_EQ(KelvaroMain(view), 0);
        EXPECT_EQ(gDataModuleOpens, 1);
        EXPECT_TRUE(answers.Questions().empty());
        EXPECT_TRUE(EndsWith(view.calls, kKsRunEnd));
    }
    {
        const DataModuleHookScope hook([]() -> std::u16string { return u"no such table: PostProcessors"; });
        CKsScriptedAnswers answers;
        const KsAnswersScope scope(answers);
        RecordingView view;
        EXPECT_EQ(KelvaroMain(view), 1);
        // No later step; the splash stays until the process ends.
        EXPECT_EQ(view.calls, (std::vector<std::u16string>{u"init", u"splash 6 Version    ", u"frmdmMain"}));
        ASSERT_EQ(answers.Questions().size(), 1u);
        // The error appears as a message box and not as a dialog with a form.
        EXPECT_FALSE(answers.Questions()[0].dialog);
        EXPECT_EQ(answers.Questions()[0].text, u"no such table: PostProcessors");
        EXPECT_EQ(answers.Questions()[0].style, kKsMbOk | kKsMbIconError);
        // The settings are written back however the start ends.
        EXPECT_EQ(AppIni, nullptr);
        EXPECT_EQ(TKsIniFile(folder.Ini().u16string()).ReadString(u"Admin", u"LoginPromt", u""), u"1");
    }
}

// The global postprocessor's hooks for one test, recording into the view's calls.
std::vector<std::u16string>* gStartCalls = nullptr;
// The set-up hook reads this when it is called, so a test must fill or clear it before
// KelvaroMain.
std::u16string gPostProcessorError;

class PostProcessorHookScope {
public:
    explicit PostProcessorHookScope(std::vector<std::u16string>& calls)
    {
        // Set before the hooks are installed, and cleared after they are removed, so that no
        // installed hook can meet a null pointer.
        gStartCalls = &calls;
        ksSetPostProcessorHooks(
            []() -> std::u16string {
                gStartCalls->push_back(u"pp");
                return gPostProcessorError;
            },
            [] { gStartCalls->push_back(u"pp freed"); });
    }
    ~PostProcessorHookScope()
    {
        ksSetPostProcessorHooks(nullptr, nullptr);
        gStartCalls = nullptr;
    }
    PostProcessorHookScope(const PostProcessorHookScope&) = delete;
    PostProcessorHookScope& operator=(const PostProcessorHookScope&) = delete;
};

TEST(KsStartup, TheGlobalPostProcessorComesBeforeTheMainWindowAndItsSetUpErrorEndsTheStart)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    {
        TKsIniFile ini(folder.Ini().u16string());
        ini.WriteString(u"Admin", u"Pwd", ksMakePasswordRecord(u"secret1"));
    }
    {
        gPostProcessorError.clear();
        CKsScriptedAnswers answers;
        const KsAnswersScope scope(answers);
        RecordingView view;
        // Declared after the view, so it is destroyed first and the hooks never outlive the list
        // they write to.
        const PostProcessorHookScope hooks(view.calls);
        EXPECT_EQ(KelvaroMain(view), 0);
        // Gives the position of the first match, or the list's size when there is none.
        const auto at = [&](std::u16string_view call) {
            return std::find(view.calls.begin(), view.calls.end(), call) - view.calls.begin();
        };
        // Made once, right after the data module's step and pause, before the main window; freed
        // after the message loop and the tool windows.
        EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), u"pp"), 1);
        EXPECT_EQ(at(u"pp") + 1, at(u"frmMain"));
        EXPECT_EQ(view.calls[static_cast<size_t>(at(u"pp")) - 1], u"pause");
        EXPECT_EQ(view.calls.back(), u"pp freed");
        // The freeing comes after the common end of a run, so it is taken off before the tail is
        // compared.
        view.calls.pop_back();
        EXPECT_TRUE(EndsWith(view.calls, kKsRunEnd));
        EXPECT_TRUE(answers.Questions().empty());
    }
    {
        gPostProcessorError = u"The machine's decimal separator is empty.";
        CKsScriptedAnswers answers;
        const KsAnswersScope scope(answers);
        RecordingView view;
        const PostProcessorHookScope hooks(view.calls);
        EXPECT_EQ(KelvaroMain(view), 1);
        EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), u"frmMain"), 0);
        // The freeing hook runs even when the set-up has reported an error, and it is still the
        // last call.
        EXPECT_EQ(view.calls.back(), u"pp freed");
        ASSERT_EQ(answers.Questions().size(), 1u);
        EXPECT_EQ(answers.Questions()[0].text, gPostProcessorError);
        EXPECT_EQ(answers.Questions()[0].style, kKsMbOk | kKsMbIconError);
    }
}

} // namespace
