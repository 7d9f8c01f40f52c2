// Debugging sessions driven through the debugger's model without windows, on a project of a
// Pascal and a Basic unit: breakpoints in either, the steps, the call stack, locals and globals
// changed as text, watches, run to cursor, Stop, and the output pane.
#include "app/shell/ks_debug_session.h"

#include "ks_test_folder.h"
#include "platform/scripter/scproject.h"

#include <deque>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Turns UTF-16 into plain ASCII for comparing and printing. A code unit of 0x80 or above becomes
// one '?', so a character stored as a surrogate pair gives two.
std::string Utf8Of(std::u16string_view s)
{
    std::string out;
    for (const char16_t c : s)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

constexpr char kMainUnit[] = R"(uses Helper;
var Total: Integer;
procedure Add(N: Integer);
var Twice: Integer;
begin
  Twice := N * 2;
  Total := Total + Twice;
end;
begin
  Total := 0;
  Add(Square(3));
  ShowMessage('Total ' + IntToStr(Total));
end.
)";

constexpr char kHelperUnit[] = "Function Square(ByVal N As Integer) As Integer\n"
                               "  Dim R As Integer\n"
                               "  R = N * N\n"
                               "  Square = R\n"
                               "End Function\n";

// Each test queues one callback per expected pause and then starts the run. A callback looks at
// the paused session and must end with a step, a run or a stop, which decides where the next
// callback is called.
class KsDebugSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(folder.Path() / "Main.psc") << kMainUnit;
        std::ofstream(folder.Path() / "Helper.bsc") << kHelperUnit;
        std::ofstream(folder.Path() / "Demo.ssproj") << "Name=Demo\nUnit=Main.psc\nUnit=Helper.bsc\n";
        ASSERT_TRUE(project.Open(folder.Path() / "Demo.ssproj"));
        // A pause with nothing queued fails with its place. The assertion returns from this lambda
        // only, so the test body goes on after it.
        session.SetPauseHost([this](TKsDebugSession& s) {
            ASSERT_FALSE(pauses.empty()) << "paused more often than expected at " << Utf8Of(s.CurrentUnit()) << ":"
                                         << s.CurrentLine();
            // The callback is moved out before the pop, which destroys the queue's element, and is
            // therefore still alive while it runs.
            const std::function<void(TKsDebugSession&)> next = std::move(pauses.front());
            pauses.pop_front();
            next(s);
        });
    }

    std::string Where(const TKsDebugSession& s) const { return Utf8Of(s.CurrentUnit()) + ":" + std::to_string(s.CurrentLine()); }

    // Each row ends in a space, the last one too, so expected strings need it. The rows keep the
    // session's order, which makes the order part of what is compared.
    static std::string Rows(const std::vector<TKsVariableRow>& rows)
    {
        std::string text;
        for (const TKsVariableRow& r : rows)
            text += Utf8Of(r.name) + "=" + Utf8Of(r.value) + " ";
        return text;
    }

    // The innermost call comes first. An entry without a routine name is the main block and is
    // written "(main)".
    static std::string Stack(const TKsDebugSession& s)
    {
        std::string text;
        for (const TScStackEntry& e : s.CallStack())
            text += (e.routine.empty() ? std::string("(main)") : Utf8Of(e.routine)) + "@" + Utf8Of(e.unit) + ":"
                  + std::to_string(e.line) + " ";
        return text;
    }

    // Gives an empty string when there is no output, because back() on an empty container is
    // undefined.
    std::string LastOutput() const
    {
        return session.Output().empty() ? std::string() : Utf8Of(session.Output().back().text);
    }

    KsTestFolder folder;
    TatScriptProject project;
    // Built from the project's scripter, so it has to be declared after project. It exists before
    // SetUp opens the project file.
    TKsDebugSession session{project.Scripter()};
    std::deque<std::function<void(TKsDebugSession&)>> pauses;
};

TEST_F(KsDebugSessionTest, BreakpointStepsStackLocalsChangedAndWatchInThePascalUnit)
{
    session.ToggleBreakpoint(u"Main.psc", 6);
    session.AddWatch(u"N * 3");
    pauses.push_back([this](TKsDebugSession& s) {
        EXPECT_EQ(s.State(), TKsDebugState::Paused);
        EXPECT_EQ(Where(s), "Main.psc:6");
        EXPECT_EQ(Stack(s), "Add@Main.psc:6 (main)@Main.psc:11 ");
        EXPECT_EQ(Rows(s.Locals()), "N=9 Twice=0 ");
        EXPECT_EQ(Rows(s.Globals()), "Total=0 ");
        std::u16string error;
        EXPECT_TRUE(s.SetVariable(u"N", u"N + 1", error)) << Utf8Of(error);
        EXPECT_FALSE(s.SetVariable(u"Nobody", u"1", error));
        const std::vector<TKsWatchRow> w = s.Watches();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_TRUE(w[0].valid);
        // N was just changed from 9 to 10, so N * 3 is worked out afresh as 30.
        EXPECT_EQ(Utf8Of(w[0].value), "30");
        s.SelectFrame(1);  // the main block: no locals, the watch cannot see N there
        EXPECT_EQ(Rows(s.Locals()), "");
        EXPECT_FALSE(s.Watches()[0].valid);
        s.StepOver();
        // The step only sets how to go on. The script resumes after this callback returns, so the
        // state is Running while the line has not moved yet.
        EXPECT_EQ(s.State(), TKsDebugState::Running);
    });
    pauses.push_back([this](TKsDebugSession& s) {
        EXPECT_EQ(Where(s), "Main.psc:7");
        EXPECT_EQ(s.SelectedFrame(), 0u);
        EXPECT_EQ(Rows(s.Locals()), "N=10 Twice=20 ");
        s.StepOut();
    });
    pauses.push_back([this](TKsDebugSession& s) {
        EXPECT_EQ(Where(s), "Main.psc:12");
        EXPECT_EQ(Rows(s.Globals()), "Total=20 ");
        std::u16string error;
        EXPECT_TRUE(s.SetVariable(u"Total", u"Total + 1", error)) << Utf8Of(error);
        s.Run();  // continue
    });
    EXPECT_TRUE(session.Run());
    // A callback left over means that the script paused fewer times than expected.
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(session.State(), TKsDebugState::Idle);
    EXPECT_EQ(LastOutput(), "Total 21");
    EXPECT_EQ(Utf8Of(session.Watches()[0].value), "(not paused)");
}

TEST_F(KsDebugSessionTest, BreakpointAndStepInTheBasicUnitThenStop)
{
    session.ToggleBreakpoint(u"helper.BSC", 3);  // any letter case
    EXPECT_TRUE(session.HasBreakpoint(u"Helper.bsc", 3));
    session.AddWatch(u"R + N");
    pauses.push_back([this](TKsDebugSession& s) {
        EXPECT_EQ(Where(s), "Helper.bsc:3");
        EXPECT_EQ(Stack(s), "Square@Helper.bsc:3 (main)@Main.psc:11 ");
        s.StepInto();
    });
    pauses.push_back([this](TKsDebugSession& s) {
        EXPECT_EQ(Where(s), "Helper.bsc:4");
        EXPECT_EQ(Rows(s.Locals()), "N=3 Square=0 R=9 ");  // a Basic function returns through its name
        EXPECT_EQ(Utf8Of(s.Watches()[0].value), "12");  // read in the Basic dialect
        s.Stop();
    });
    // A run ended by Stop returns false, although the script itself had no error.
    EXPECT_FALSE(session.Run());
    EXPECT_TRUE(pauses.empty());
    ASSERT_FALSE(session.Output().empty());
    EXPECT_NE(LastOutput().find("Script stopped"), std::string::npos) << LastOutput();

    // The breakpoint removed, the next run goes through.
    session.ToggleBreakpoint(u"Helper.bsc", 3);
    EXPECT_TRUE(session.Breakpoints().empty());
    EXPECT_TRUE(session.Run());
    // The stopped run leaves nothing behind: Total starts from 0 again and gets 9 * 2 = 18.
    EXPECT_EQ(LastOutput(), "Total 18");
}

// Joins the watch lines, each closed by "|". A valid watch reads "expression = value", the others
// "expression: reason".
std::string KsWatchLines(TKsDebugSession& s)
{
    std::string text;
    for (const TKsWatchRow& w : s.Watches())
        text += Utf8Of(ksWatchLineText(w)) + "|";
    return text;
}

TEST_F(KsDebugSessionTest, WatchesAddedEditedAndRemovedAndValuesChangedWhilePausedReachTheOutput)
{
    session.ToggleBreakpoint(u"Main.psc", 6);
    session.AddWatch(u"N * 2");
    EXPECT_EQ(KsWatchLines(session), "N * 2: (not paused)|");
    pauses.push_back([](TKsDebugSession& s) {
        s.AddWatch(u"Nobody + 1");
        s.AddWatch(u"Twice");
        const std::vector<TKsWatchRow> rows = s.Watches();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(Utf8Of(ksWatchLineText(rows[0])), "N * 2 = 18");
        EXPECT_FALSE(rows[1].valid);
        EXPECT_NE(Utf8Of(rows[1].value).find("Nobody"), std::string::npos) << Utf8Of(rows[1].value);
        // Indexes count from 0, and the edit comes before the removal: index 2 is still "Twice"
        // here, while removing index 1 first would move it down to 1.
        s.SetWatch(2, u"N - 1");
        s.SetWatch(7, u"past the end");  // changes nothing
        s.RemoveWatch(1);
        s.RemoveWatch(7);
        EXPECT_EQ(KsWatchLines(s), "N * 2 = 18|N - 1 = 8|");

        // Values the variable's type refuses are errors and change nothing.
        std::u16string error;
        // In turn a string for an Integer, an unfinished expression, an undeclared name and an
        // array.
        for (const char16_t* refused : {u"'abc'", u"(", u"Nobody", u"[1, 2]"}) {
            // Cleared each time, so that a message from the previous attempt cannot satisfy the
            // check below.
            error.clear();
            EXPECT_FALSE(s.SetVariable(u"Twice", refused, error)) << Utf8Of(refused);
            EXPECT_FALSE(error.empty()) << Utf8Of(refused);
        }
        EXPECT_EQ(Rows(s.Locals()), "N=9 Twice=0 ");
        EXPECT_FALSE(s.SetGlobal(u"Nobody", u"1", error));
        EXPECT_EQ(Utf8Of(error), "Undeclared identifier: 'Nobody'");

        EXPECT_TRUE(s.SetVariable(u"N", u"10", error)) << Utf8Of(error);
        EXPECT_TRUE(s.SetGlobal(u"Total", u"5", error)) << Utf8Of(error);
        EXPECT_EQ(KsWatchLines(s), "N * 2 = 20|N - 1 = 9|");  // the watches see the change at once
        s.StepOver();
    });
    pauses.push_back([](TKsDebugSession& s) {
        EXPECT_EQ(KsWatchLines(s), "N * 2 = 20|N - 1 = 9|");  // and after the step
        EXPECT_EQ(Rows(s.Locals()), "N=10 Twice=20 ");
        s.Run();
    });
    EXPECT_TRUE(session.Run());
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(LastOutput(), "Total 25");
    std::u16string error;
    EXPECT_FALSE(session.SetGlobal(u"Total", u"1", error));
    EXPECT_EQ(Utf8Of(error), "The script is not paused");
}

TEST(KsDebugSession, AGlobalHiddenByALocalIsSetAsTheGlobal)
{
    TatScripter engine;
    ASSERT_TRUE(engine.SetSourceText(u"var X: Integer;\nprocedure P;\nvar X: Integer;\nbegin\n  X := 1;\nend;\n"
                                     u"begin\n  X := 7;\n  P;\n  ShowMessage(IntToStr(X));\nend."));
    TKsDebugSession session(engine);
    session.ToggleBreakpoint(u"", 5);
    int pauses = 0;
    session.SetPauseHost([&](TKsDebugSession& s) {
        ++pauses;
        std::u16string error;
        EXPECT_TRUE(s.SetGlobal(u"X", u"40 + 2", error)) << Utf8Of(error);
        ASSERT_EQ(s.Globals().size(), 1u);
        EXPECT_EQ(Utf8Of(s.Globals()[0].value), "42");
        EXPECT_EQ(Utf8Of(s.Locals()[0].value), "0");  // the local is left alone
        s.Run();
    });
    EXPECT_TRUE(session.Run());
    // Shows that the callback ran at all; without a pause its checks would be skipped silently.
    EXPECT_EQ(pauses, 1);
    ASSERT_FALSE(session.Output().empty());
    EXPECT_EQ(Utf8Of(session.Output().back().text), "42");
}

TEST_F(KsDebugSessionTest, StepsAndRunToCursorStartARunWhenIdle)
{
    pauses.push_back([this](TKsDebugSession& s) {
        EXPECT_EQ(Where(s), "Main.psc:10");  // the first statement
        s.RunToCursor(u"Main.psc", 12);
    });
    pauses.push_back([this](TKsDebugSession& s) {
        EXPECT_EQ(Where(s), "Main.psc:12");
        s.Run();
    });
    EXPECT_TRUE(session.StepInto());
    EXPECT_EQ(LastOutput(), "Total 18");

    pauses.push_back([this](TKsDebugSession& s) {
        EXPECT_EQ(Where(s), "Main.psc:7");
        s.Run();
    });
    EXPECT_TRUE(session.RunToCursor(u"Main.psc", 7));
    EXPECT_TRUE(pauses.empty());
}

TEST_F(KsDebugSessionTest, ErrorsAndNotesGoToTheOutputWithTheirPlace)
{
    std::ofstream(folder.Path() / "Helper.bsc") << "Function Square(ByVal N As Integer) As Integer\n  Square = N \\ 0\nEnd Function\n";
    session.SetNoteBeforeRun(u"The saved source does not compile");
    EXPECT_FALSE(session.Run());
    ASSERT_EQ(session.Output().size(), 2u);
    EXPECT_EQ(Utf8Of(session.Output()[0].text), "The saved source does not compile");
    EXPECT_EQ(Utf8Of(session.Output()[1].unit), "Helper.bsc");
    EXPECT_EQ(session.Output()[1].line, 2);
    // The note is said once.
    session.ClearOutput();
    EXPECT_FALSE(session.Run());
    // Only the error is left, which shows that the first run used up the note.
    EXPECT_EQ(session.Output().size(), 1u);
}

// The loop has no end of its own, so the poll callback is the only way in. If Pause had no effect
// there, the test would hang instead of failing.
TEST(KsDebugSession, PauseFromThePollOfALongRunStopsItWhereItStandsAndStopEndsIt)
{
    TatScripter engine;
    ASSERT_TRUE(engine.SetSourceText(u"var I: Integer;\nbegin\n  I := 0;\n  while True do\n    I := I + 1;\nend."));
    TKsDebugSession session(engine);
    int polls = 0;
    session.SetPollHost([&] {
        if (++polls == 1)
            session.Pause();
    });
    int pauses = 0;
    session.SetPauseHost([&](TKsDebugSession& s) {
        ++pauses;
        // The poll may fall on the loop's condition or its body, so the exact line is left open.
        EXPECT_GE(s.CurrentLine(), 4);
        EXPECT_EQ(s.Globals().size(), 1u);
        s.Stop();
    });
    EXPECT_FALSE(session.Run());
    EXPECT_EQ(pauses, 1);
    // After Stop the script is not polled again.
    EXPECT_EQ(polls, 1);
    ASSERT_FALSE(session.Output().empty());
    EXPECT_NE(Utf8Of(session.Output().back().text).find("Script stopped"), std::string::npos);
}

// A quote inside a text is doubled, as Pascal writes it; numbers and booleans stay bare.
TEST(KsDebugValueText, TextsAreQuotedSoTheyCanBeTypedBack)
{
    EXPECT_EQ(Utf8Of(ksDebugValueText(TScValue::Text(u"it's"))), "'it''s'");
    EXPECT_EQ(Utf8Of(ksDebugValueText(TScValue::Int(-4))), "-4");
    EXPECT_EQ(Utf8Of(ksDebugValueText(TScValue::Bool(true))), "True");
}

}  // namespace
