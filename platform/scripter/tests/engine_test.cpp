// The engine object: compile and run-time errors with positions, the main block before events,
// globals kept between subroutine calls, skipped subroutines, and the guards against scripts
// that recurse without end or loop.
#include "sctest_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(ScriptEngine, CompileErrorCarriesPositionAndNothingRuns)
{
    struct Case {
        const char16_t* source;
        const char* message;
        int line;
        int col;
    };
    const Case cases[] = {
        {u"uses TestOut;\nbegin\n  Print('a')\n  Print('b');\nend.", "';' expected but identifier found", 4, 3},
        {u"begin\n  X := 1;\nend.", "Undeclared identifier: 'X'", 2, 3},
        {u"var S: string;\nbegin S := 'open\nend.", "Unterminated string", 2, 12},
        {u"begin { never closed\nend.", "Unterminated comment", 1, 7},
        {u"const C = 1;\nbegin\n  C := 2;\nend.", "Left side cannot be assigned to", 3, 3},
        {u"var A: Integer;\nvar A: string;\nbegin end.", "Identifier redeclared: 'A'", 2, 5},
        {u"var X: TNoSuchClass;\nbegin end.", "Undeclared identifier: 'TNoSuchClass'", 1, 8},
        {u"begin\n  if 1 then ? ;\nend.", "Illegal character in input file: '?'", 2, 13},
        {u"begin\n  Foo(1);\nend.", "Undeclared identifier: 'Foo'", 2, 3},
        {u"procedure P; begin end;\nbegin P(1); end.", "Too many actual parameters", 2, 7},
        {u"var A: array[1..100000,\n  1..100000] of Integer;\nbegin end.", "Array too large", 2, 24},
    };
    for (const Case& c : cases) {
        const ScriptResult r = RunScript(c.source);
        EXPECT_FALSE(r.compiled) << Utf8(c.source);
        EXPECT_FALSE(r.ran);
        EXPECT_EQ(r.error.kind, TScErrorKind::Compile);
        EXPECT_EQ(Utf8(r.error.message), c.message) << Utf8(c.source);
        EXPECT_EQ(r.error.line, c.line) << Utf8(c.source);
        EXPECT_EQ(r.error.col, c.col) << Utf8(c.source);
        EXPECT_EQ(r.output, "");
    }
}

TEST(ScriptEngine, RuntimeErrorEndsTheRunAtOnceWithItsPosition)
{
    struct Case {
        const char16_t* source;
        const char* message;
        int line;
        int col;
    };
    const Case cases[] = {
        {u"uses TestOut;\nvar A: Integer;\nbegin\n  Print('x');\n  A := 10 div A;\n  Print('y');\nend.", "Division by zero", 5, 11},
        {u"var A: array[1..3] of Integer;\nbegin\n  A[4] := 1;\nend.", "Index out of bounds (4)", 3, 4},
        {u"var S: string;\nbegin S := 'ab';\n  S := S[3];\nend.", "Index out of bounds (3)", 3, 9},
        {u"begin\n  raise Exception.Create('stop here');\nend.", "stop here", 2, 3},
        {u"var V;\nbegin V := 'x';\n  V := V * 2;\nend.", "Could not convert variant of type (String) into type (Double)", 3, 10},
        {u"procedure P;\nbegin\n  P;\nend;\nbegin P; end.", "Stack overflow", 3, 3},
    };
    for (const Case& c : cases) {
        const ScriptResult r = RunScript(c.source);
        ASSERT_TRUE(r.compiled) << Utf8(r.error.message);
        EXPECT_FALSE(r.ran) << Utf8(c.source);
        EXPECT_EQ(r.error.kind, TScErrorKind::Runtime);
        EXPECT_EQ(Utf8(r.error.message), c.message) << Utf8(c.source);
        EXPECT_EQ(r.error.line, c.line) << Utf8(c.source);
        EXPECT_EQ(r.error.col, c.col) << Utf8(c.source);
        EXPECT_EQ(r.output.find("y\n"), std::string::npos);
    }
}

TEST(ScriptEngine, MainBlockRunsBeforeTheFirstEventAndGlobalsPersist)
{
    ResetTestOut();
    TatScripter s;
    ASSERT_TRUE(s.SetSourceText(uR"(uses TestOut;
var Count: Integer; Last: string;
procedure OnEvent(Name: string);
begin
  Count := Count + 1;
  Print(IntToStr(Count) + ' ' + Name + ' after ' + Last);
  Last := Name;
end;
function Total(A, B: Double): Double; begin Result := A + B + Count; end;
begin
  Count := 100;
  Last := 'main';
end.)"));
    ASSERT_TRUE(s.Compile());
    ASSERT_TRUE(s.Execute());
    ASSERT_TRUE(s.ExecuteSubroutine(u"OnEvent", {TScValue::Text(u"first")}));
    ASSERT_TRUE(s.ExecuteSubroutine(u"onevent", {TScValue::Text(u"second")}));
    TScValue result;
    ASSERT_TRUE(s.ExecuteSubroutine(u"Total", {TScValue::Real(1.5), TScValue::Int(2)}, &result));
    EXPECT_DOUBLE_EQ(result.ToReal(), 105.5);
    EXPECT_EQ(PrintedText(), "101 first after main\n102 second after first\n");
}

TEST(ScriptEngine, SubroutineTheScriptLacksIsSkipped)
{
    TatScripter s;
    s.SetSourceText(u"procedure OnPgmStart; begin end; begin end.");
    TScValue result = TScValue::Int(5);
    EXPECT_TRUE(s.ExecuteSubroutine(u"OnKerfOFF", {TScValue::Int(3)}, &result));
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(s.LastError().kind, TScErrorKind::None);
}

TEST(ScriptEngine, HostCallWithWrongArgumentCountIsAnError)
{
    TatScripter s;
    s.SetSourceText(u"procedure OnLine(A, B: Double); begin end; begin end.");
    EXPECT_FALSE(s.ExecuteSubroutine(u"OnLine", {TScValue::Real(1)}));
    EXPECT_EQ(Utf8(s.LastError().message), "Not enough actual parameters");
}

TEST(ScriptEngine, ErrorInAnEventLeavesEarlierOutputAndLaterEventsStillRun)
{
    ResetTestOut();
    TatScripter s;
    s.SetSourceText(u"uses TestOut;\nprocedure Bad; begin Print('bad'); Fail('broken'); Print('never'); end;\n"
                    u"procedure Good; begin Print('good'); end;\nbegin end.");
    EXPECT_FALSE(s.ExecuteSubroutine(u"Bad", {}));
    EXPECT_EQ(Utf8(s.LastError().message), "broken");
    EXPECT_EQ(s.LastError().line, 2);
    EXPECT_TRUE(s.ExecuteSubroutine(u"Good", {}));
    EXPECT_EQ(PrintedText(), "bad\ngood\n");
}

TEST(ScriptEngine, ReplacedSourceNeedsNoExplicitCompile)
{
    ResetTestOut();
    TatScripter s;
    s.SetSourceText(u"uses TestOut; begin Print('one'); end.");
    ASSERT_TRUE(s.Execute());
    s.SetSourceText(u"uses TestOut; begin Print('two'); end.");
    ASSERT_TRUE(s.Execute());
    s.SetSourceText(u"begin syntax error");
    EXPECT_FALSE(s.Execute());
    EXPECT_EQ(s.LastError().kind, TScErrorKind::Compile);
    EXPECT_FALSE(s.ExecuteSubroutine(u"Anything", {}));
    EXPECT_EQ(PrintedText(), "one\ntwo\n");
}

TEST(ScriptEngine, DeepRecursionEndsWithAnErrorNotACrash)
{
    const ScriptResult r = RunScript(uR"(uses TestOut;
function Depth(N: Integer): Integer; begin Result := Depth(N + 1) + 1; end;
var Caught: Boolean;
begin
  try Depth(0); except Caught := True; end;
  if Caught then Print('caught');
  Depth(0);
end.)");
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(Utf8(r.error.message), "Stack overflow");
    EXPECT_EQ(r.output, "caught\n");
}

TEST(ScriptEngine, DeeplyNestedSourceIsACompileError)
{
    std::u16string source = u"var X: Integer; begin X := ";
    for (int i = 0; i < 500; ++i)
        source += u"(";
    source += u"1";
    for (int i = 0; i < 500; ++i)
        source += u")";
    source += u"; end.";
    const ScriptResult r = RunScript(source);
    EXPECT_FALSE(r.compiled);
    EXPECT_EQ(Utf8(r.error.message), "Nesting too deep");
}

TEST(ScriptEngine, EndlessLoopCanBeStopped)
{
    const ScriptResult r = RunScript(u"uses TestOut;\nvar I: Integer;\nbegin\n  while True do begin I := I + 1; if I = 1000 then StopEngine; end;\nend.");
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(Utf8(r.error.message), "Script stopped");
    // A stopped script cannot catch the stop.
    const ScriptResult caught = RunScript(u"uses TestOut;\nbegin\n  try repeat StopEngine; until False; except Print('caught'); end;\nend.");
    EXPECT_FALSE(caught.ran);
    EXPECT_EQ(caught.output, "");
}

// The host's bounds of a run: the step budget ends a loop without any Cancel (uncatchable, the
// next outermost call counts afresh), and the poll hook runs on the way so a Cancel there stops.
TEST(ScriptEngine, TheStepBudgetAndThePollHookEndALoop)
{
    const std::u16string source = u"var I: Integer;\nprocedure Loop; begin while True do try I := I + 1; except end; end;\n"
                                  u"procedure Count(N: Integer); var K: Integer; begin for K := 1 to N do I := I + 1; end;\n"
                                  u"begin end.";
    TatScripter engine;
    ASSERT_TRUE(engine.SetSourceText(source));
    engine.SetStepBudget(50000);
    EXPECT_FALSE(engine.ExecuteSubroutine(u"Loop", {}));
    EXPECT_EQ(Utf8(engine.LastError().message), "Script stopped: it ran past its budget of 50000 steps");
    // Each outermost call has the whole budget: two calls of 30000 steps each run.
    EXPECT_TRUE(engine.ExecuteSubroutine(u"Count", {TScValue::Int(30000)}));
    EXPECT_TRUE(engine.ExecuteSubroutine(u"Count", {TScValue::Int(30000)}));
    // No budget: the hook's Cancel ends it.
    engine.SetStepBudget(0);
    int polls = 0;
    engine.SetPollHook([&] {
        if (++polls == 5) engine.Stop();
    });
    EXPECT_FALSE(engine.ExecuteSubroutine(u"Loop", {}));
    EXPECT_EQ(Utf8(engine.LastError().message), "Script stopped");
    EXPECT_EQ(polls, 5);
    EXPECT_FALSE(engine.Running());
}

// The memory bound of a run: what its texts, objects, string lists, lists and arrays hold, and what
// a host charges, ends the run past the bound (uncatchable); freed objects give their share back,
// so a loop that adds and clears runs on, and the next outermost call counts afresh.
TEST(ScriptEngine, TheMemoryBoundEndsARunThatHoldsTooMuch)
{
    struct Case {
        const char* name;
        std::u16string source;
        int64_t bound = 1024 * 1024;
        const char* stopped = "Script stopped: it holds more than its limit of 1 MB of memory";
    };
    const Case cases[] = {
        {"string list", u"var L: TStringList; begin L := TStringList.Create; try while True do "
                        u"L.Add('abcdefghijklmnopqrstuvwxyz'); except end; end."},
        {"list of texts", u"var L: TList; begin L := TList.Create; while True do L.Add('abcdefghijklmnopqrstuvwxyz'); end."},
        {"arrays", u"var A: array of array of Integer; I: Integer; begin SetLength(A, 10000); I := 0; "
                   u"while True do begin SetLength(A[I], 1000); I := I + 1; end; end."},
        // Texts stored into the elements of an array, straight, into a record's field, through a
        // var parameter and through a library routine's var argument: 1000 elements of 20000
        // bytes pass the bound long before the last index.
        {"texts into elements", u"var A: array of string; I: Integer; S: string; begin SetLength(A, 1000); "
                                u"S := StringOfChar('x', 10000); I := 0; while True do begin A[I] := S; I := I + 1; end; end."},
        {"texts into fields", u"type R = record T: string; end; var A: array[0..999] of R; I: Integer; S: string; "
                              u"begin S := StringOfChar('x', 10000); I := 0; "
                              u"while True do begin A[I].T := S; I := I + 1; end; end."},
        {"texts through var", u"var A: array of string; I: Integer; S: string;\n"
                              u"procedure Put(var T: string; const V: string); begin T := V; end;\n"
                              u"begin SetLength(A, 1000); S := StringOfChar('x', 10000); I := 0; "
                              u"while True do begin Put(A[I], S); I := I + 1; end; end."},
        {"texts through Insert", u"var A: array of string; I: Integer; S: string; begin SetLength(A, 1000); "
                                 u"S := StringOfChar('x', 10000); I := 0; "
                                 u"while True do begin Insert(S, A[I], 1); I := I + 1; end; end."},
        // Texts wherever a script keeps them: in the locals of a recursion, in one text that grows
        // in place, in exception objects, and objects themselves.
        {"texts in a recursion", u"function R(N: Integer): Integer; var S: string; begin "
                                 u"S := StringOfChar('x', 100000); if N > 0 then Result := R(N - 1) + Length(S) "
                                 u"else Result := 0; end; begin R(900); end."},
        {"a text that grows in place", u"procedure Grow; var S: string; begin S := 'x'; "
                                       u"while True do S := S + 'abcdefghijklmnopqrstuvwxyz'; end; begin Grow; end."},
        {"exception objects", u"var E: Exception; begin while True do E := Exception.Create(StringOfChar('x', 10000)); end."},
        {"objects", u"var L: TStringList; begin while True do L := TStringList.Create; end.", 64 * 1024,
         "Script stopped: it holds more than its limit of 65536 bytes of memory"},
    };
    ResetTestOut();
    const int64_t before = ScHeldBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TatScripter engine;
        engine.SetMemoryBound(c.bound);
        ASSERT_TRUE(engine.SetSourceText(c.source));
        EXPECT_FALSE(engine.Execute());
        EXPECT_EQ(Utf8(engine.LastError().message), c.stopped);
    }
    // The engines are gone with their objects: nothing is held any more.
    EXPECT_EQ(ScHeldBytes(), before);

    // Over a megabyte of texts added, never more than 1000 of them (some 52 KB) held at once.
    TatScripter engine;
    engine.SetMemoryBound(256 * 1024);
    ASSERT_TRUE(engine.SetSourceText(u"uses TestOut; var L: TStringList; I: Integer; begin L := TStringList.Create; "
                                     u"for I := 1 to 20000 do begin L.Add('abcdefghijklmnopqrstuvwxyz'); "
                                     u"if L.Count = 1000 then L.Clear; end; Print('done'); end."));
    EXPECT_TRUE(engine.Execute()) << Utf8(engine.LastError().message);
    engine.SetMemoryBound(1024 * 1024);
    // A host's charge counts as the objects do.
    ASSERT_TRUE(engine.SetSourceText(u"uses TestOut; begin while True do Charge(1000); end."));
    EXPECT_FALSE(engine.Execute());
    EXPECT_EQ(Utf8(engine.LastError().message), "Script stopped: it holds more than its limit of 1 MB of memory");
}

// The poll comes on a clock as well as on steps: a loop of slow steps is polled every
// kScPollInterval or so, and a library routine that waits for the user polls before it shows, so a
// loop of message boxes is stopped from the poll and shows no box after the Stop.
TEST(ScriptEngine, ThePollComesOnAClockAndBeforeEveryWaitForTheUser)
{
    class TNapLibrary : public TatScripterLibrary {
    public:
        using TatScripterLibrary::TatScripterLibrary;
        static std::u16string_view LibraryName() { return u"TestNap"; }
        void Init() override
        {
            DefineClass().DefineMethod(u"Nap", 0, tkNone, {},
                                       [](TatVirtualMachine&) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
        }
    };
    RegisterTestLibrary<TNapLibrary>();
    {
        TatScripter engine;
        ASSERT_TRUE(engine.SetSourceText(u"uses TestNap; var I: Integer; begin for I := 1 to 30 do Nap; end."));
        int polls = 0;
        engine.SetPollHook([&] { ++polls; });
        EXPECT_TRUE(engine.Execute()) << Utf8(engine.LastError().message);
        // 30 steps of 10 ms: far fewer than kScPollSteps, some 300 ms.
        EXPECT_GE(polls, 3);
    }
    class TBoxes : public TScMessageSeam {
    public:
        void ShowMessage(std::u16string_view) override { ++shown; }
        int shown = 0;
    } boxes;
    ScSetMessageSeam(&boxes);
    TatScripter engine;
    ASSERT_TRUE(engine.SetSourceText(u"begin while True do try ShowMessage('x'); except end; end."));
    int polls = 0;
    engine.SetPollHook([&] {
        if (++polls == 20)
            engine.Stop();
    });
    EXPECT_FALSE(engine.Execute());
    ScSetMessageSeam(nullptr);
    EXPECT_EQ(Utf8(engine.LastError().message), "Script stopped");
    EXPECT_GE(boxes.shown, 1);
    EXPECT_LT(boxes.shown, 20);
}

// A host's run of many calls (a job raising one event per entity): the budget, the memory bound
// and a Stop span every call from BeginRun to EndRun; after it each outermost call counts afresh.
TEST(ScriptEngine, CallsBetweenBeginRunAndEndRunShareOneBudgetBoundAndStop)
{
    const std::u16string source = u"var I: Integer; L: TStringList;\n"
                                  u"procedure Count(N: Integer); var K: Integer; begin for K := 1 to N do I := I + 1; end;\n"
                                  u"procedure Grow(N: Integer); var K: Integer; begin for K := 1 to N do "
                                  u"L.Add('abcdefghijklmnopqrstuvwxyz'); end;\n"
                                  u"begin L := TStringList.Create; end.";
    struct Case {
        const char* what;
        std::u16string routine;
        int32_t n;  // each call alone stays within the bounds; three together do not
        std::string stopped;
    };
    const Case cases[] = {
        {"steps", u"Count", 30000, "Script stopped: it ran past its budget of 50000 steps"},
        {"memory", u"Grow", 8000, "Script stopped: it holds more than its limit of 1 MB of memory"},
        {"Stop", u"Count", 10, "Script stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TatScripter engine;
        engine.SetStepBudget(50000);
        engine.SetMemoryBound(1024 * 1024);
        ASSERT_TRUE(engine.SetSourceText(source));
        ASSERT_TRUE(engine.Execute());
        const std::vector<TScValue> args{TScValue::Int(c.n)};
        engine.BeginRun();
        EXPECT_TRUE(engine.ExecuteSubroutine(c.routine, args)) << Utf8(engine.LastError().message);
        if (c.stopped == "Script stopped")
            engine.Stop();
        bool ended = false;
        for (int call = 0; call < 3 && !ended; ++call)
            ended = !engine.ExecuteSubroutine(c.routine, args);
        EXPECT_TRUE(ended);
        EXPECT_EQ(Utf8(engine.LastError().message), c.stopped);
        EXPECT_TRUE(engine.StopRequested());
        engine.EndRun();
        // The run is over: the next call counts afresh.
        EXPECT_TRUE(engine.ExecuteSubroutine(c.routine, args)) << Utf8(engine.LastError().message);
        EXPECT_FALSE(engine.Running());
    }
}

TEST(ScriptEngine, SourceCannotChangeWhileTheScriptRuns)
{
    class TReplaceLibrary : public TatScripterLibrary {
    public:
        using TatScripterLibrary::TatScripterLibrary;
        static std::u16string_view LibraryName() { return u"TestReplace"; }
        void Init() override
        {
            DefineClass().DefineMethod(u"ReplaceMe", 0, tkInteger, {}, [](TatVirtualMachine& vm) {
                const bool replaced = vm.Scripter().SetSourceText(u"begin end.");
                const bool compiled = vm.Scripter().Compile();
                vm.ReturnOutputArg(TScValue::Int((replaced ? 1 : 0) + (compiled ? 2 : 0)));
            });
        }
    };
    RegisterTestLibrary<TReplaceLibrary>();
    const ScriptResult r = RunScript(u"uses TestOut, TestReplace; begin Print(IntToStr(ReplaceMe)); end.");
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "0\n");
}

TEST(ScriptEngine, ShowMessageGoesThroughTheSeam)
{
    struct TSeam : TScMessageSeam {
        std::vector<std::u16string> shown;
        void ShowMessage(std::u16string_view text) override { shown.emplace_back(text); }
    } seam;
    ScSetMessageSeam(&seam);
    const ScriptResult r = RunScript(u"begin ShowMessage('Done: ' + IntToStr(3)); end.");
    ScSetMessageSeam(nullptr);
    ASSERT_TRUE(r.ran);
    ASSERT_EQ(seam.shown.size(), 1u);
    EXPECT_EQ(Utf8(seam.shown[0]), "Done: 3");
}

}  // namespace
