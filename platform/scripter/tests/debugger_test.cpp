// The debugger driven by a test: breakpoints, every step kind, the call stack and the locals at
// each pause, a variable changed while paused, watches, the line hook, and Stop while paused.
#include "sctest_util.h"

#include "platform/scripter/scdebugger.h"

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

constexpr char16_t kScript[] = uR"(uses TestOut;
var G: Integer;
function Sq(N: Integer): Integer;
var T: Integer;
begin
  T := N * N;
  Result := T;
end;
procedure Show(V: Integer);
begin
  Print(IntToStr(V));
end;
begin
  G := 3;
  Show(Sq(G));
  G := G + 1;
  Show(G);
end.
)";

// Entries come innermost first, and each ends in a space that the expected texts must include. A
// source without a file name leaves the unit empty, as in "Sq@:6 (main)@:15 ".
std::string StackText(const TScDebugger& d)
{
    std::string s;
    for (const TScStackEntry& e : d.CallStack())
        s += (e.routine.empty() ? std::string("(main)") : Utf8(e.routine)) + "@" + Utf8(e.unit) + ":" + std::to_string(e.line) + " ";
    return s;
}

// Frame 0 is the innermost routine. Globals are not among the locals, so a pause in the main block
// gives an empty text.
std::string LocalsText(const TScDebugger& d)
{
    std::string s;
    for (const auto& [name, value] : d.Locals(0))
        s += Utf8(name) + "=" + Utf8(value.ToText()) + " ";
    return s;
}

// One pause: what the test expects to see and what it does next.
struct PauseStep {
    const char* stack;
    const char* locals;
    // Has to step, continue or stop: while the script stays paused the handler is called again,
    // which would use up the next entry.
    std::function<void(TScDebugger&)> act;
};

// Runs the script, checking each pause in turn; returns what it printed.
std::string Drive(TatScripter& s, TScDebugger& d, const std::vector<PauseStep>& steps, bool expectOk = true)
{
    size_t at = 0;
    d.SetPauseHandler([&] {
        // An unexpected pause must still be resumed, and must not index past the end of the steps.
        if (at >= steps.size()) {
            ADD_FAILURE() << "paused once more at " << StackText(d);
            d.Continue();
            return;
        }
        EXPECT_EQ(StackText(d), steps[at].stack) << "pause " << at;
        EXPECT_EQ(LocalsText(d), steps[at].locals) << "pause " << at;
        steps[at++].act(d);
    });
    ResetTestOut();
    EXPECT_EQ(s.Execute(), expectOk) << Utf8(s.LastError().message);
    // The handler holds references to this function's locals, so it has to be removed before they
    // go away.
    d.SetPauseHandler(nullptr);
    // Catches the opposite mistake, a pause that was expected but never came.
    EXPECT_EQ(at, steps.size());
    EXPECT_FALSE(d.Paused());
    return PrintedText();
}

TEST(ScriptDebugger, BreakpointStepsStackLocalsAndAChangedLocal)
{
    ResetTestOut();
    TatScripter s;
    s.SetSourceText(kScript);
    TScDebugger d(s);
    d.SetBreakpoint(u"", 6);
    const std::vector<PauseStep> steps = {
        {"Sq@:6 (main)@:15 ", "N=3 Result=0 T=0 ", [](TScDebugger& dbg) { dbg.StepOver(); }},
        {"Sq@:7 (main)@:15 ", "N=3 Result=0 T=9 ", [](TScDebugger& dbg) {
             std::u16string error;
             TScValue v;
             EXPECT_TRUE(dbg.Evaluate(0, u"N * 10 + T", v, error)) << Utf8(error);
             EXPECT_EQ(v.ToInteger(), 39);
             // Frame 1 is the main block, which sees the global G, so G + 1 is 4.
             EXPECT_TRUE(dbg.Evaluate(1, u"G + 1", v, error)) << Utf8(error);
             EXPECT_EQ(v.ToInteger(), 4);
             EXPECT_FALSE(dbg.Evaluate(0, u"Missing + 1", v, error));
             EXPECT_EQ(Utf8(error), "Undeclared identifier: 'Missing'");
             EXPECT_FALSE(dbg.Evaluate(1, u"T", v, error)) << "the main block sees no locals of Sq";
             // The new value is an expression evaluated in the frame: N + 2 is 5, which replaces
             // the 9 and becomes Sq's result.
             ASSERT_TRUE(dbg.WriteVariable(0, u"T", u"N + 2", error)) << Utf8(error);
             ASSERT_TRUE(dbg.ReadVariable(0, u"t", v));
             EXPECT_EQ(v.ToInteger(), 5);
             EXPECT_FALSE(dbg.WriteVariable(0, u"T", u"'five'", error));
             EXPECT_FALSE(dbg.WriteVariable(0, u"Nothing", u"1", error));
             dbg.StepOut();
         }},
        {"(main)@:16 ", "", [](TScDebugger& dbg) {
             TScValue v;
             ASSERT_TRUE(dbg.ReadVariable(0, u"G", v));
             EXPECT_EQ(v.ToInteger(), 3);
             dbg.StepInto();
         }},
        {"(main)@:17 ", "", [](TScDebugger& dbg) { dbg.StepInto(); }},
        {"Show@:11 (main)@:17 ", "V=4 ", [](TScDebugger& dbg) {
             std::u16string error;
             ASSERT_TRUE(dbg.WriteVariable(1, u"G", u"100", error)) << Utf8(error);
             dbg.Continue();
         }},
    };
    // The 5 comes from the changed T. The second line stays 4 although G became 100, because Show
    // had already received its V.
    EXPECT_EQ(Drive(s, d, steps), "5\n4\n");
    TScValue g;
    // The breakpoint in Sq still stands, but Drive has removed the handler, so this call runs
    // through.
    EXPECT_TRUE(s.ExecuteSubroutine(u"Sq", {TScValue::Int(2)}, &g));
}

TEST(ScriptDebugger, StepOverPassesOverCallsAndRunToLineStopsThere)
{
    TatScripter s;
    s.SetSourceText(kScript);
    TScDebugger d(s);
    d.SetBreakpoint(u"", 14);
    const std::vector<PauseStep> steps = {
        {"(main)@:14 ", "", [](TScDebugger& dbg) { dbg.StepOver(); }},
        {"(main)@:15 ", "", [](TScDebugger& dbg) { dbg.StepOver(); }},
        {"(main)@:16 ", "", [](TScDebugger& dbg) { dbg.RunToLine(u"", 11); }},
        {"Show@:11 (main)@:17 ", "V=4 ", [](TScDebugger& dbg) { dbg.Continue(); }},
    };
    EXPECT_EQ(Drive(s, d, steps), "9\n4\n");
}

TEST(ScriptDebugger, StopWhilePausedEndsTheScript)
{
    TatScripter s;
    s.SetSourceText(kScript);
    TScDebugger d(s);
    d.SetBreakpoint(u"", 16);
    const std::vector<PauseStep> steps = {
        {"(main)@:16 ", "", [&s](TScDebugger& dbg) {
             dbg.StepInto();  // a step asked for, then the stop: the next run does not pause
             s.Stop();
         }},
    };
    EXPECT_EQ(Drive(s, d, steps, false), "9\n");
    EXPECT_EQ(Utf8(s.LastError().message), "Script stopped");
    EXPECT_EQ(s.LastError().line, 16);
    // The engine runs again afterwards, from the start.
    d.ClearBreakpoints();
    // The empty list demands a run without any pause, so a StepInto left over from the stopped run
    // would fail here.
    EXPECT_EQ(Drive(s, d, {}), "9\n4\n");
}

TEST(ScriptDebugger, PauseFromTheHostAndAPauseHandlerThatPumpsUntilResumed)
{
    TatScripter s;
    s.SetSourceText(u"uses TestOut;\nvar I: Integer;\nbegin\n  I := 0;\n  while I < 100000 do\n    I := I + 1;\n  Print(IntToStr(I));\nend.\n");
    TScDebugger d(s);
    // The first polls come within the first steps; the fifth is well into the loop.
    int polls = 0;
    s.SetPollHook([&] {
        if (++polls == 5)
            d.Pause();
    });
    int pumps = 0;
    // Returning without resuming keeps the script paused and brings another call; the third one
    // continues it, hence exactly 3 pumps.
    d.SetPauseHandler([&] {
        // The host's message loop: it runs several times before the user resumes.
        if (++pumps == 3) {
            TScValue v;
            ASSERT_TRUE(d.ReadVariable(0, u"I", v));
            EXPECT_GT(v.ToInteger(), 0);
            EXPECT_LT(v.ToInteger(), 100000);
            d.Continue();
        }
    });
    ResetTestOut();
    EXPECT_TRUE(s.Execute()) << Utf8(s.LastError().message);
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(PrintedText(), "100000\n");
}

TEST(ScriptDebugger, LineHookSeesEveryStatementAndTheStackSurvivesExceptions)
{
    TatScripter s;
    s.SetSourceText(u"uses TestOut;\nprocedure Fail;\nbegin\n  raise Exception.Create('x');\nend;\nbegin\n"
                    u"  try\n    Fail;\n  except\n    Print('caught');\n  end;\n  Print('after');\nend.\n");
    TScDebugger d(s);
    std::vector<int> lines;
    d.SetLineHook([&](std::u16string_view unit, int line) {
        EXPECT_TRUE(unit.empty());
        lines.push_back(line);
    });
    d.SetBreakpoint(u"", 12);
    // Fail was left by its exception, not by a normal return, so its frame must be gone from the
    // stack here.
    const std::vector<PauseStep> steps = {
        {"(main)@:12 ", "", [](TScDebugger& dbg) { dbg.Continue(); }},
    };
    EXPECT_EQ(Drive(s, d, steps), "caught\nafter\n");
    EXPECT_EQ(lines, (std::vector<int>{7, 8, 4, 10, 12}));
}

TEST(ScriptDebugger, UnitsOfBothDialectsShowInTheStackAndWatchesUseTheFramesDialect)
{
    struct TLoader : TScUnitLoader {
        bool LoadUnit(std::u16string_view name, TScUnitSource& unit) override
        {
            if (!ScSameText(name, u"Shapes"))
                return false;
            // The stack shows this file name, Shapes.bsc, while the breakpoint below names the
            // unit, in another letter case.
            unit = {u"Shapes.bsc", u"Function Area(W As Double, H As Double) As Double\n  Dim A As Double\n"
                                   u"  A = W * H\n  Area = A\nEnd Function\n", TScDialect::Basic};
            return true;
        }
    } loader;
    TatScripter s;
    s.SetUnitLoader(&loader);
    s.SetSourceFileName(u"Main.psc");
    s.SetSourceText(u"uses TestOut, Shapes;\nbegin\n  Print(FloatToStr(Area(2, 3)));\nend.\n");
    TScDebugger d(s);
    d.SetBreakpoint(u"shapes", 4);
    const std::vector<PauseStep> steps = {
        // The Basic function's result goes by the function's name, and is written through it.
        {"Area@Shapes.bsc:4 (main)@Main.psc:3 ", "W=2 H=3 Area=0 A=6 ", [](TScDebugger& dbg) {
             TScValue v;
             std::u16string error;
             EXPECT_TRUE(dbg.WriteVariable(0, u"Area", u"A + 1", error)) << Utf8(error);
             EXPECT_TRUE(dbg.ReadVariable(0, u"area", v));
             EXPECT_EQ(v.ToReal(), 7.0);
             // Frame 0 takes Basic's & and double quotes; frame 1 belongs to the Pascal main block
             // and takes its single quotes.
             EXPECT_TRUE(dbg.Evaluate(0, u"A & \"!\"", v, error)) << Utf8(error);
             EXPECT_EQ(Utf8(v.ToText()), "6!");
             EXPECT_TRUE(dbg.Evaluate(1, u"'pascal' + 'frame'", v, error)) << Utf8(error);
             EXPECT_EQ(Utf8(v.ToText()), "pascalframe");
             dbg.Continue();
         }},
    };
    EXPECT_EQ(Drive(s, d, steps), "6\n");
}

TEST(ScriptDebugger, WithoutAPauseHandlerABreakpointDoesNotHang)
{
    TatScripter s;
    s.SetSourceText(kScript);
    TScDebugger d(s);
    d.SetBreakpoint(u"", 6);
    ResetTestOut();
    EXPECT_TRUE(s.Execute());
    EXPECT_EQ(PrintedText(), "9\n4\n");
}

}  // namespace
