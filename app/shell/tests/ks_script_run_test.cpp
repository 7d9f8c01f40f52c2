// The one runner of the program's script runs: a looping or allocating Apps script ends by the step
// budget, by the memory bound or by Stop in the box that shows after a second, with nothing written;
// a loop of message boxes ends by Stop, and a pause in the debugger does not bring the box;
// the IDE's runs go through the same runner; a script that deletes its document's window leaves a
// tab that closes, and Exit says why it cannot end while a script runs.
#include "app/shell/ks_apps.h"
#include "app/shell/ks_debug_session.h"
#include "app/shell/ks_script_run.h"
#include "app/shell/tests/ks_engine_fixture.h"
#include "app/shell/tests/ks_test_folder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The Stop box and the messages as a test sees them: every poll moves the clock by 100 ms, Stop is
// pressed after the box was seen for `pressAfter` polls (never when negative).
class KsRecordingRunHost final : public IKsScriptRunHost {
public:
    explicit KsRecordingRunHost(int pressAfterPolls) : pressAfter(pressAfterPolls) { ksSetScriptRunHost(this); }
    ~KsRecordingRunHost() override { ksSetScriptRunHost(nullptr); }
    KsRecordingRunHost(const KsRecordingRunHost&) = delete;
    KsRecordingRunHost& operator=(const KsRecordingRunHost&) = delete;

    std::chrono::steady_clock::time_point Now() const override { return clock; }
    bool ProcessMessages() override
    {
        ++polls;
        clock += std::chrono::milliseconds(100);
        if (shown)
            ++pollsWithBox;
        return true;
    }
    void ShowStopBox(std::u16string_view title) override
    {
        shown = true;
        titles.emplace_back(title);
        pollsBeforeBox = polls;
    }
    bool StopPressed() const override { return pressAfter >= 0 && pollsWithBox >= pressAfter; }
    void HideStopBox() override { shown = false; }

    std::chrono::steady_clock::time_point clock{};
    int pressAfter;
    int polls = 0;
    int pollsWithBox = 0;
    int pollsBeforeBox = -1;
    bool shown = false;
    std::vector<std::u16string> titles;
};

// A bound of the runner lowered for one case.
class KsLoweredBounds {
public:
    KsLoweredBounds(uint64_t steps, int64_t bytes)
        : stepsBefore(ksSetScriptStepBudget(steps)), bytesBefore(ksSetScriptMemoryBound(bytes))
    {
    }
    ~KsLoweredBounds()
    {
        ksSetScriptStepBudget(stepsBefore);
        ksSetScriptMemoryBound(bytesBefore);
    }
    KsLoweredBounds(const KsLoweredBounds&) = delete;
    KsLoweredBounds& operator=(const KsLoweredBounds&) = delete;

private:
    uint64_t stepsBefore;
    int64_t bytesBefore;
};

void WriteRunFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class KsScriptRunTest : public KsEngineFormTest {
protected:
    KsScriptRunTest()
    {
        const fs::path apps = folder.Path() / "data" / "Applications";
        for (const auto& [name, body] : std::vector<std::pair<std::string, std::string>>{
                 {"Loop", "var I: Integer;\nbegin\n  while True do I := I + 1;\n  ShowMessage('written');\nend.\n"},
                 {"Grow", "var L: TStringList;\nbegin\n  L := TStringList.Create;\n"
                          "  while True do L.Add('abcdefghijklmnopqrstuvwxyz');\n  ShowMessage('written');\nend.\n"},
                 {"Recurse", "function R(N: Integer): Integer;\nvar S: string;\nbegin\n"
                             "  S := StringOfChar('x', 100000);\n  if N > 0 then Result := R(N - 1) + Length(S) else Result := 0;\n"
                             "end;\nbegin\n  R(900);\n  ShowMessage('written');\nend.\n"},
                 {"Raise", "var E: Exception;\nbegin\n  while True do E := Exception.Create(StringOfChar('x', 10000));\n"
                           "  ShowMessage('written');\nend.\n"},
                 {"Boxes", "begin\n  while True do ShowMessage('again');\nend.\n"}}) {
            WriteRunFile(apps / name / (name + ".ssproj"), "Name=" + name + "\nUnit=" + name + ".psc\n");
            WriteRunFile(apps / name / (name + ".psc"), body);
        }
    }
    ~KsScriptRunTest() override
    {
        std::error_code error;
        fs::current_path(startFolder, error);
    }
    bool RunApp(std::u16string_view name)
    {
        const std::vector<KsAppItem>& items = form->AppItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].folder == name)
                return form->RunAppMenuItem(kKsActAppsFirst + static_cast<int32_t>(i));
        ADD_FAILURE() << "no app";
        return false;
    }
    // The message boxes' texts from the question of that number on.
    std::vector<std::u16string> BoxTexts(size_t from = 0) const
    {
        std::vector<std::u16string> texts;
        for (size_t i = from; i < answers.Questions().size(); ++i)
            if (!answers.Questions()[i].dialog)
                texts.push_back(answers.Questions()[i].text);
        return texts;
    }

    fs::path startFolder = fs::current_path();
    KsTestFolder folder;
};

bool TextEndsWith(const std::u16string& text, std::u16string_view end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Each way a run of an Apps script ends: its last line (which would write) never runs, the error
// box says why, and the runner is left as it was for the next run.
TEST_F(KsScriptRunTest, AnAppsScriptThatLoopsOrGrowsEndsByItsBoundsOrByStop)
{
    struct Case {
        const char* what;
        std::u16string app;
        uint64_t steps;
        int64_t bytes;
        int pressAfter;  // -1: no host, no box
        std::u16string_view message;
    };
    const Case cases[] = {
        {"loop, budget", u"Loop", 100000, kKsScriptMemoryBound, -1, u"Script stopped: it ran past its budget of 100000 steps"},
        {"loop, Stop", u"Loop", kKsScriptStepBudget, kKsScriptMemoryBound, 3, u"Script stopped"},
        {"growing list, bound", u"Grow", kKsScriptStepBudget, 2 * 1024 * 1024, -1,
         u"Script stopped: it holds more than its limit of 2 MB of memory"},
        {"growing list, Stop", u"Grow", kKsScriptStepBudget, kKsScriptMemoryBound, 2, u"Script stopped"},
        {"texts in a recursion, bound", u"Recurse", kKsScriptStepBudget, 2 * 1024 * 1024, -1,
         u"Script stopped: it holds more than its limit of 2 MB of memory"},
        {"exceptions holding texts, bound", u"Raise", kKsScriptStepBudget, 2 * 1024 * 1024, -1,
         u"Script stopped: it holds more than its limit of 2 MB of memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t asked = answers.Questions().size();
        const KsLoweredBounds bounds(c.steps, c.bytes);
        std::optional<KsRecordingRunHost> host;
        if (c.pressAfter >= 0)
            host.emplace(c.pressAfter);
        EXPECT_TRUE(RunApp(c.app));
        const std::vector<std::u16string> texts = BoxTexts(asked);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(TextEndsWith(texts[0], c.message)) << std::string(texts[0].begin(), texts[0].end());
        EXPECT_FALSE(ksScriptRunActive());
        if (host) {
            // The box came after a second of running, named after the app, and went with the run.
            EXPECT_EQ(host->titles, std::vector<std::u16string>{c.app});
            EXPECT_EQ(host->pollsBeforeBox, 10);
            EXPECT_FALSE(host->shown);
        }
    }
}

// A loop of message boxes: the runner polls before each box, so the Stop box shows after a second
// of them and Stop ends the run at the next box, which does not show.
TEST_F(KsScriptRunTest, ALoopOfMessageBoxesEndsByStopAtTheNextBox)
{
    const size_t asked = answers.Questions().size();
    const KsRecordingRunHost host(2);
    EXPECT_TRUE(RunApp(u"Boxes"));
    const std::vector<std::u16string> texts = BoxTexts(asked);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_TRUE(TextEndsWith(texts.back(), u"Script stopped")) << std::string(texts.back().begin(), texts.back().end());
    // Each box is one poll or more: a second's worth of them, then two with the Stop box.
    EXPECT_LE(texts.size() - 1, 12u);
    EXPECT_EQ(host.titles, std::vector<std::u16string>{u"Boxes"});
    EXPECT_FALSE(ksScriptRunActive());
}

// The time a user spends in a pause of the debugger is no time the script runs: no Stop box
// follows a long pause.
TEST_F(KsScriptRunTest, ALongPauseInTheDebuggerIsNotFollowedByTheStopBox)
{
    TatScripter engine;
    // A few polls after the pause, less than a second of the host's clock.
    ASSERT_TRUE(engine.SetSourceText(u"var I, J: Integer;\nbegin\n  J := 0;\n  for I := 1 to 20 do J := J + 1;\nend.\n"));
    TKsDebugSession session(engine);
    KsRecordingRunHost host(-1);
    int pauses = 0;
    session.SetPauseHost([&](TKsDebugSession& paused) {
        ++pauses;
        host.clock += std::chrono::seconds(5);
        paused.Run();
    });
    EXPECT_TRUE(session.StepInto());
    EXPECT_EQ(pauses, 1);
    EXPECT_GE(host.polls, 2);
    EXPECT_TRUE(host.titles.empty());
}

// Every question of the answer seam while a script runs (a message box, a dialog of a library)
// polls the run first: the Stop box shows after a second of them, and after Stop none is asked.
TEST_F(KsScriptRunTest, EveryQuestionWhileAScriptRunsPollsAndNoneIsAskedAfterStop)
{
    TatScripter engine;
    ASSERT_TRUE(engine.SetSourceText(u"begin end."));
    const KsRecordingRunHost host(1);
    const size_t asked = answers.Questions().size();
    int cancelled = 0;
    {
        const TKsScriptRun run(engine, u"Asking");
        for (int i = 0; i < 40; ++i) {
            const int32_t answer = i % 2 == 0 ? ksMessageBox(0, u"again", u"Kelvaro", kKsMbOkCancel)
                                              : ksAnswers().AskDialog(u"TfrmGetString", nullptr).value_or(kKsIdOk);
            cancelled += answer == kKsIdCancel ? 1 : 0;
        }
        EXPECT_TRUE(run.Stopped());
        EXPECT_TRUE(engine.StopRequested());
    }
    // Ten polls make the second; the eleventh sees Stop pressed.
    EXPECT_EQ(answers.Questions().size() - asked, 10u);
    EXPECT_EQ(host.titles, std::vector<std::u16string>{u"Asking"});
    // The thirty questions after Stop, and the five dialogs asked before it that nobody answered.
    EXPECT_EQ(cancelled, 35);
    // With no run, the questions are asked again.
    ksMessageBox(0, u"again", u"Kelvaro", kKsMbOk);
    EXPECT_EQ(answers.Questions().size() - asked, 11u);
}

// The IDE's runs go through the runner: a loop there ends by Stop in the box as well.
TEST_F(KsScriptRunTest, TheIdesRunsGoThroughTheRunner)
{
    TatScripter engine;
    ASSERT_TRUE(engine.SetSourceText(u"var I: Integer;\nbegin\n  while True do I := I + 1;\nend.\n"));
    TKsDebugSession session(engine);
    int pumps = 0;
    session.SetPollHost([&] { ++pumps; });
    const KsRecordingRunHost host(1);
    EXPECT_FALSE(session.Run());
    EXPECT_EQ(session.Output().back().text.find(u"Script stopped") != std::u16string::npos, true);
    EXPECT_GT(pumps, 10);
    EXPECT_EQ(host.titles.size(), 1u);
}

// A script deletes the window of its document: the tab closes all the same, and so does the
// program. While a script runs, Exit says why it does not end.
TEST_F(KsScriptRunTest, ATabWhoseWindowAScriptDeletedClosesAndExitSaysWhyNot)
{
    ASSERT_TRUE(form->Actions().Execute(u"acFileNew"));
    const size_t sheets = view.Sheets().size();
    ASSERT_GE(sheets, 1u);
    ASSERT_EQ(zvDeleteWindow(Window()), 1);
    {
        TatScripter engine;
        ASSERT_TRUE(engine.SetSourceText(u"begin end."));
        const TKsScriptRun run(engine, u"Busy");
        EXPECT_FALSE(form->FormClose());
        ASSERT_EQ(BoxTexts().size(), 1u);
        EXPECT_NE(BoxTexts()[0].find(u"A script is running"), std::u16string::npos);
        EXPECT_EQ(view.Sheets().size(), sheets);
    }
    EXPECT_TRUE(form->FormClose());
    EXPECT_TRUE(view.Sheets().empty());
}

} // namespace
