// The library frame: loading by uses, visibility, argument counts, by-reference arguments and
// one library instance per engine object.
#include "sctest_util.h"

#include <gtest/gtest.h>

namespace {

// Checks how scripts reach native code through the TestOut library: finding it by name, matching
// argument counts, writing by-reference arguments back, and turning a wrapper's exception into a
// script error with a position. Most tests pass one source to RunScript and inspect the result's
// flags, error and output. The tests about lifetime and sharing create TatScripter engines
// directly, because they compare counters that outlive a single engine.
TEST(ScriptLibrary, UsesLoadsTheLibraryInAnyLetterCase)
{
    for (const char16_t* source : {u"uses TestOut; begin Print('x'); end.",
                                   u"uses testout; begin Print('x'); end.",
                                   u"uses TESTOUT; begin print('x'); end."}) {
        const ScriptResult r = RunScript(source);
        EXPECT_TRUE(r.ran) << Utf8(r.error.message);
        EXPECT_EQ(r.output, "x\n");
    }
}

TEST(ScriptLibrary, MembersAreInvisibleWithoutUses)
{
    const ScriptResult r = RunScript(u"begin\n  Print('x');\nend.");
    EXPECT_FALSE(r.compiled);
    EXPECT_EQ(r.error.kind, TScErrorKind::Compile);
    EXPECT_EQ(Utf8(r.error.message), "Undeclared identifier: 'Print'");
    EXPECT_EQ(r.error.line, 2);
    EXPECT_EQ(r.error.col, 3);
}

TEST(ScriptLibrary, UnknownLibraryFailsTheCompilation)
{
    const ScriptResult r = RunScript(u"uses TestOut,\n  Missing;\nbegin Print('never'); end.");
    EXPECT_FALSE(r.compiled);
    EXPECT_EQ(Utf8(r.error.message), "Library 'Missing' not found");
    EXPECT_EQ(r.error.line, 2);
    EXPECT_EQ(r.error.col, 3);
    // Print is valid here, yet nothing is printed, because the failure in the uses clause comes
    // before any statement runs.
    EXPECT_EQ(r.output, "");
}

TEST(ScriptLibrary, WrongArgumentCountIsRejectedBeforeTheWrapperRuns)
{
    ResetTestOut();
    // Print('a') stands before the faulty call on purpose: the empty output below shows that the
    // count is checked at compile time and not when Two is reached.
    const ScriptResult fewer = RunScript(u"uses TestOut; begin Print('a'); Two(1); end.");
    EXPECT_FALSE(fewer.compiled);
    EXPECT_EQ(Utf8(fewer.error.message), "Not enough actual parameters");
    EXPECT_EQ(fewer.output, "");
    const ScriptResult more = RunScript(u"uses TestOut; begin Two(1, 2, 3); end.");
    EXPECT_EQ(Utf8(more.error.message), "Too many actual parameters");
    // A routine declared in the script obeys the same count rule as a library method.
    const ScriptResult script = RunScript(u"procedure P(A: Integer); begin end; begin P; end.");
    EXPECT_EQ(Utf8(script.error.message), "Not enough actual parameters");
}

TEST(ScriptLibrary, LiteralForByReferenceArgumentIsRejected)
{
    const ScriptResult r = RunScript(u"uses TestOut;\nvar A: Double;\nbegin SwapPair(A, 2.5); end.");
    EXPECT_FALSE(r.compiled);
    EXPECT_EQ(Utf8(r.error.message), "Method expects argument 2 as variable reference");
    EXPECT_EQ(r.error.line, 3);
    EXPECT_EQ(r.error.col, 19);
    // The value of 1 + 2 has no variable behind it that P could write to, so an expression is
    // refused like a literal.
    const ScriptResult script = RunScript(u"procedure P(var X: Integer); begin end; begin P(1 + 2); end.");
    EXPECT_EQ(Utf8(script.error.message), "Method expects argument 1 as variable reference");
}

TEST(ScriptLibrary, ByReferenceArgumentsAreWrittenBack)
{
    // Write-back is tried on three kinds of storage: globals, array elements and a routine's
    // locals.
    const ScriptResult r = RunScript(uR"(uses TestOut;
var A: Double; B: Integer; Arr: array[0..1] of Double;
procedure Local; var X, Y: Double; begin X := 1; Y := 2; SwapPair(X, Y); Print(FloatToStr(X) + FloatToStr(Y)); end;
begin
  A := 1.5; B := 4;
  SwapPair(A, B);
  Print(FloatToStr(A) + ' ' + IntToStr(B));
  Arr[0] := 3; Arr[1] := 4; SwapPair(Arr[0], Arr[1]);
  Print(FloatToStr(Arr[0]) + FloatToStr(Arr[1]));
  Local;
end.)");
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    // B is an Integer: 1.5 comes back rounded half to even.
    EXPECT_EQ(r.output, "4 2\n43\n21\n");
}

TEST(ScriptLibrary, EachEngineHasItsOwnInstanceButProgramStateIsShared)
{
    ResetTestOut();
    // The counter belongs to the whole test program, so the test measures its growth and not its
    // value.
    const int before = testOut().instancesCreated;
    TatScripter first, second;
    first.SetSourceText(u"uses TestOut; begin Counter := 41; end.");
    second.SetSourceText(u"uses TestOut; begin Print(IntToStr(Counter + 1)); end.");
    // The order matters: first leaves 41 in the shared Counter, and second, with its own library
    // instance, reads it and prints 42.
    ASSERT_TRUE(first.Execute());
    ASSERT_TRUE(second.Execute());
    // Compiling again reuses the instance that the engine already holds.
    ASSERT_TRUE(first.Compile());
    EXPECT_EQ(testOut().instancesCreated - before, 2);
    EXPECT_EQ(PrintedText(), "42\n");
}

TEST(ScriptLibrary, WrapperExceptionEndsTheRunWithItsMessageAndPosition)
{
    const ScriptResult r = RunScript(u"uses TestOut;\nbegin\n  Print('before');\n  Fail('database gone');\n  Print('after');\nend.");
    EXPECT_TRUE(r.compiled);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.error.kind, TScErrorKind::Runtime);
    EXPECT_EQ(Utf8(r.error.message), "database gone");
    EXPECT_EQ(r.error.line, 4);
    EXPECT_EQ(r.error.col, 3);
    // Output printed before the failure is kept, and the statement after Fail is not reached.
    EXPECT_EQ(r.output, "before\n");
}

TEST(ScriptLibrary, SixtyFourBitSentinelSurvivesRoundTrips)
{
    // The sentinel does not fit in 32 bits, so it would change if an Integer variable, an untyped
    // one or the library property cut it down on the way.
    const ScriptResult r = RunScript(uR"(uses TestOut;
var I: Integer; J: Int64; V;
begin
  I := BigSentinel; J := I; V := J;
  if (V = TEST_BIG) and (I = -111111111111111) and (BigSentinel = TEST_BIG) then Print('same');
  Print(IntToStr(V) + ' ' + IntToStr(TEST_BIG - 1));
end.)");
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "same\n-111111111111111 -111111111111112\n");
}

TEST(ScriptLibrary, ObjectHandlesAreCheckedBeforeUse)
{
    // Three bad handles are tried: one already freed, a plain number and nil. The first two share
    // a message, while nil has its own.
    const ScriptResult freed = RunScript(uR"(var L: TStringList;
begin L := TStringList.Create; L.Free; L.Add('x'); end.)");
    EXPECT_FALSE(freed.ran);
    EXPECT_EQ(Utf8(freed.error.message), "Invalid object reference");
    const ScriptResult forged = RunScript(u"var L: TStringList; begin L := 123456; L.Add('x'); end.");
    EXPECT_EQ(Utf8(forged.error.message), "Invalid object reference");
    const ScriptResult nil = RunScript(u"var L: TStringList; begin L := nil; L.Add('x'); end.");
    EXPECT_EQ(Utf8(nil.error.message), "Object reference is nil");
}

TEST(ScriptLibrary, ObjectsLeftByAScriptAreFreedWithTheEngine)
{
    // The object registry is shared by the engines, so the count is compared with its value at the
    // start. The inner block ends the engine's life before the last check.
    const size_t before = scripterState().objects.Count();
    {
        TatScripter s;
        s.SetSourceText(u"var L: TStringList; begin L := TStringList.Create; L.Add('kept'); end.");
        ASSERT_TRUE(s.Execute());
        EXPECT_EQ(scripterState().objects.Count(), before + 1);
    }
    EXPECT_EQ(scripterState().objects.Count(), before);
}

}  // namespace
