// The run-time library routines that scripts call most: each with its results and its errors,
// the stop request inside long calls and the text size bound of every routine that builds text.
#include "sctest_util.h"

#include "platform/scripter/sclimits.h"

#include <gtest/gtest.h>

namespace {

// Runs short scripts through the engine and compares what they print, or the error they stop with,
// against fixed expectations. The table-driven tests hand an expression to Evaluate, which wraps
// it in a complete script; tests that need variables, loops or helper functions write their own
// source for RunScript. Failures are reported with the script text, so a broken row can be found
// without a debugger. The text size bound outlasts a single run, so tests that change it must put
// it back.
struct Case {
    const char16_t* expr;  // a text expression printed by the script
    const char* text;
};

// Puts the expression inside Print( ), so it must yield something Print accepts; numbers and
// Booleans are converted in the expression itself. The outcome goes to ran and error and the
// printed text is returned even after a failure, which leaves the caller to decide whether failure
// was expected. The text member of the case is not read here.
std::string Evaluate(const Case& c, bool& ran, std::string& error)
{
    const ScriptResult r = RunScript(u"uses TestOut;\nvar Y, M, D, H, N, S, Z, Code: Integer; V: Double; T: string;\nbegin\n  Print(" +
                                     std::u16string(c.expr) + u");\nend.");
    ran = r.ran;
    error = Utf8(r.error.message);
    return r.output;
}

TEST(ScriptRtl, RoutinesGiveTheResultsScriptsExpect)
{
    // Several results are joined without separators, so read the expected text piecewise: "404" is
    // Pos giving 4, 0 for an empty needle, then 4. That last search has to fall back after
    // matching "abcab" at position 1. Replaced text is not searched again, so 'aaa' with 'a' to
    // 'aa' gives six letters. In ffFixed with precision 4 and 6 decimals, 1.23456789 is first
    // rounded to 1.235, then padded to 1.235000.
    const Case cases[] = {
        {u"'[' + TrimLeft('  a b  ') + '|' + TrimRight('  a b  ') + ']'", "[a b  |  a b]"},
        {u"StringOfChar('*', 3) + StringOfChar('x', 0) + StringOfChar('y', -2)", "***"},
        {u"QuotedStr('it''s')", "'it''s'"},
        {u"StringReplace('aXbxc', 'x', '-', [rfReplaceAll])", "aXb-c"},
        {u"StringReplace('aXbxc', 'x', '-', [rfReplaceAll, rfIgnoreCase])", "a-b-c"},
        {u"StringReplace('aXbxc', 'X', '--', [])", "a--bxc"},
        {u"StringReplace('aaa', 'a', 'aa', [rfReplaceAll])", "aaaaaa"},
        {u"IntToHex(255, 4) + ' ' + IntToHex(-1, 2) + ' ' + IntToHex(0, 0)", "00FF FFFFFFFF 0"},
        {u"BoolToStr(True) + BoolToStr(False) + BoolToStr(1 > 0, True) + BoolToStr(False, True)", "-10TrueFalse"},
        {u"FloatToStr(StrToFloatDef('2.5', 1)) + FloatToStr(StrToFloatDef('x', -1))", "2.5-1"},
        {u"IntToStr(CompareText('abc', 'ABD')) + ' ' + IntToStr(CompareStr('a', 'B') div Abs(CompareStr('a', 'B')))", "-1 1"},
        {u"BoolToStr(SameText('Abc', 'aBC'), True) + BoolToStr(SameText('a', 'ab'), True)", "TrueFalse"},
        {u"AnsiUpperCase('straße ñ я') + AnsiLowerCase('ÀÉ Ω Ж')", "STRAßE Ñ Яàé ω ж"},
        {u"IntToStr(Max(3, 7)) + IntToStr(Min(3, 7)) + FloatToStr(Max(2.5, 1))", "732.5"},
        {u"FormatFloat('0.0000', Tan(Pi / 4)) + FormatFloat(' 0.0000', ArcSin(1)) + FormatFloat(' 0.0000', ArcCos(0))", "1.0000 1.5708 1.5708"},
        {u"FormatFloat('0.0000', ArcTan2(1, -1)) + FormatFloat(' 0.0000', ArcTan2(-1, 0))", "2.3562 -1.5708"},
        {u"IntToStr(Ceil(1.2)) + IntToStr(Ceil(-1.2)) + IntToStr(Floor(-1.2)) + IntToStr(Floor(2.0))", "2-1-22"},
        {u"BoolToStr(Odd(3), True) + BoolToStr(Odd(-4), True) + IntToStr(Sign(-2.5)) + IntToStr(Sign(0)) + IntToStr(Sign(7))", "TrueFalse-101"},
        {u"FloatToStrF(1234.5678, ffFixed, 15, 2) + ' ' + FloatToStrF(1234.5678, ffNumber, 15, 1) + ' ' + FloatToStrF(1234.5678, ffExponent, 4, 2)", "1234.57 1,234.6 1.235E+03"},
        {u"FloatToStrF(1.23456789, ffFixed, 4, 6) + ' ' + FloatToStrF(0.5, ffGeneral, 15, 0)", "1.235000 0.5"},
        {u"FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 7))", "2024-02-29 13:05:09.007"},
        {u"FormatDateTime('d/m/yy ddd mmmm h:mm am/pm', EncodeDate(1999, 12, 31) + EncodeTime(0, 7, 0, 0))", "31/12/99 Fri December 12:07 am"},
        {u"FloatToStr(EncodeDate(1899, 12, 30)) + ' ' + FloatToStr(EncodeDate(2000, 1, 1)) + ' ' + IntToStr(DayOfWeek(EncodeDate(2026, 12, 14)))", "0 36526 2"},
        {u"'' + Copy('abcdef', 2, 3) + Copy('abc', 5, 1) + Copy('abc', 0, 2)", "bcdab"},
        {u"IntToStr(Pos('lo', 'hello world')) + IntToStr(Pos('', 'abc')) + IntToStr(Pos('abcabd', 'abcabcabdx'))", "404"},
    };
    for (const Case& c : cases) {
        bool ran = false;
        std::string error;
        const std::string out = Evaluate(c, ran, error);
        EXPECT_TRUE(ran) << Utf8(c.expr) << ": " << error;
        // Print ends its output with a line break, which the table leaves out and is added here.
        EXPECT_EQ(out, std::string(c.text) + "\n") << Utf8(c.expr);
    }
}

TEST(ScriptRtl, RoutinesWithVarArgumentsWriteBack)
{
    // Val reports through Code: 0 on success, otherwise the 1-based position of the first
    // character it can't use, so '12x' gives 3. The target may be a Double or a Variant, and both
    // are tried.
    const ScriptResult r = RunScript(uR"(uses TestOut;
var Y, M, D, H, N, S, Z, Code: Integer; V: Double; X: Variant;
begin
  DecodeDate(EncodeDate(2026, 12, 14), Y, M, D); DecodeTime(EncodeTime(23, 59, 58, 999), H, N, S, Z);
  Print(IntToStr(Y) + '-' + IntToStr(M) + '-' + IntToStr(D) + ' ' + IntToStr(H) + ':' + IntToStr(N) + ':' + IntToStr(S) + '.' + IntToStr(Z));
  Val('12.5', V, Code); Print(FloatToStr(V) + ' ' + IntToStr(Code));
  Val('12x', X, Code); Print(IntToStr(Code));
  Val('-7', X, Code); Print(IntToStr(X) + ' ' + IntToStr(Code));
end.)");
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "2026-12-14 23:59:58.999\n12.5 0\n3\n-7 0\n");
}

TEST(ScriptRtl, RandomStaysInItsRangeAndRepeatsUntilRandomize)
{
    // The drawn numbers are never printed, just the count of those out of range and the result of
    // Random(0), which must be 0. The expected output is therefore the same whatever sequence is
    // drawn. Randomize comes last and merely has to run without an error.
    const char16_t* source = uR"(uses TestOut;
var I, Bad: Integer; R: Double; S: string;
begin
  Bad := 0; S := '';
  for I := 1 to 1000 do begin
    if (Random(10) < 0) or (Random(10) > 9) then Inc(Bad);
    R := Random; if (R < 0) or (R >= 1) then Inc(Bad);
  end;
  Print(IntToStr(Bad) + ' ' + IntToStr(Random(0)));
  Randomize;
end.)";
    const ScriptResult r = RunScript(source);
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "0 0\n");
}

TEST(ScriptRtl, WrongArgumentsAreRuntimeErrors)
{
    // The messages are compared in full, so rewording one in the engine means changing it here. 29
    // February is refused for 2023, while the results table accepts it for the leap year 2024.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"FloatToStr(ArcSin(2))", "Invalid floating point operation"},
        {u"FloatToStr(ArcCos(-1.5))", "Invalid floating point operation"},
        {u"IntToStr(Ceil(1E300))", "Integer overflow"},
        {u"BoolToStr(Odd(1.5))", "Ordinal type required"},
        {u"StringOfChar('ab', 2)", "Incompatible types: character expected"},
        {u"FloatToStr(EncodeDate(2023, 2, 29))", "Invalid argument to date encode"},
        {u"FloatToStr(EncodeTime(24, 0, 0, 0))", "Invalid argument to time encode"},
        {u"FloatToStrF(1, 9, 1, 1)", "Invalid float format"},
        {u"StringOfChar('x', 100000000)", "Out of memory"},
    };
    for (const auto& [expr, message] : cases) {
        bool ran = true;
        std::string error;
        // The expected text stays empty because these cases are judged by the error alone.
        Evaluate({expr, ""}, ran, error);
        EXPECT_FALSE(ran) << Utf8(expr);
        EXPECT_EQ(error, message) << Utf8(expr);
    }
}

// Texts past the size bound: each routine that builds text fails with the engine's error before
// it grows the host's memory without end. The bound is lowered to 1 Mi units for the routines that
// must first be given texts near it (Half gives a text just over half the bound, made at once);
// requests past the bound in force by default are refused before anything is allocated. A suite of
// its own, so that ctest runs it beside the others.
TEST(ScriptRtlSizeBound, EveryRoutineThatBuildsTextKeepsTheSizeBound)
{
    struct BoundCase {
        const char16_t* body;
        bool lowered;
    };
    // Half gives 524289 units, which fits under 1048576, so the failure comes from the routine
    // under test and not from its input. Two halves make 1048578, two over the bound. QuotedStr
    // doubles each of 524289 quotes and adds the enclosing pair, 1048580 in total. The
    // StringReplace row would grow to 100 * 100000 = 10000000 units.
    const BoundCase cases[] = {
        {u"Big := Half('a'); T := Format('%s%s', [Big, Big]);", true},
        {u"Big := Half('a'); T := Big; Insert(Big, T, 1);", true},
        {u"Big := Half('a'); L := TStringList.Create; L.Add(Big); L.Add(Big); T := L.Text;", true},
        {u"T := StringReplace(StringOfChar('a', 100), 'a', StringOfChar('b', 100000), [rfReplaceAll]);", true},
        {u"T := QuotedStr(Half(''''));", true},
        {u"Big := Half('a'); T := Big + Big;", true},
        {u"T := StringOfChar('a', 70000000);", false},
        {u"SetLength(T, 70000000);", false},
    };
    constexpr size_t kLowered = 1024 * 1024;
    for (const auto& [body, lowered] : cases) {
        // The setter returns the bound it replaces, which is kept for the restore after the run.
        const size_t before = ScSetMaxTextUnits(lowered ? kLowered : kScMaxTextUnits);
        const ScriptResult r = RunScript(u"uses TestOut;\nvar Big, T: string; L: TStringList;\n"
                                         u"function Half(const C: string): string;\n"
                                         u"begin Result := StringOfChar(C[1], 524289); end;\n"
                                         u"begin\n  " +
                                         std::u16string(body) + u"\n  Print('built');\nend.");
        ScSetMaxTextUnits(before);
        EXPECT_FALSE(r.ran) << Utf8(body);
        EXPECT_EQ(Utf8(r.error.message), "Out of memory") << Utf8(body);
        // Print('built') follows the tested statement, so empty output shows that the script never
        // got past it.
        EXPECT_TRUE(r.output.empty()) << Utf8(body);
    }
    // A text of exactly the bound is built.
    const size_t before = ScSetMaxTextUnits(kLowered);
    // 524288 + 524288 is 1048576, equal to the bound, so a check that refused equality would fail
    // here.
    const ScriptResult r = RunScript(u"uses TestOut;\nvar T: string;\nbegin\n"
                                     u"  T := StringOfChar('a', 524288); T := T + T; Print(IntToStr(Length(T)));\nend.");
    // Restore before the ASSERT below: a failed ASSERT leaves the function at once, and later
    // tests would run under the lowered bound.
    ScSetMaxTextUnits(before);
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "1048576\n");
}

// A search whose naive form is quadratic finishes at once, and a stop requested while a long
// library call runs ends the script inside that call.
TEST(ScriptRtl, LongSearchesAreLinearAndHonourTheStopRequest)
{
    // The main block is left open for each script to finish. Needle is 499999 times 'a' and a 'b',
    // so a naive search compares about 500000 characters at each of 500001 starts before giving
    // up. StopNow requests the stop while the arguments are evaluated and returns its text
    // unchanged, so the request already stands when the library routine begins.
    const char16_t* head = u"uses TestOut;\nvar Hay, Needle: string;\n"
                           u"function StopNow(const S: string): string; begin StopEngine; Result := S; end;\nbegin\n"
                           u"  Hay := StringOfChar('a', 1000000); Needle := StringOfChar('a', 499999) + 'b';\n";
    // Here the needle is longer than the three-letter text it is sought in, so StringReplace must
    // return 'aaa' untouched after Pos gives 0.
    ScriptResult r = RunScript(std::u16string(head) + u"  Print(IntToStr(Pos(Needle, Hay)) + StringReplace(Copy(Hay, 1, 3), Needle, '', [rfReplaceAll]));\nend.");
    ASSERT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "0aaa\n");
    // The first two calls search for a needle that never matches; the third matches at each of the
    // million letters and ignores case, so the stop is also tried where replacements are made.
    for (const char16_t* call : {u"Print(IntToStr(Pos(StopNow(Needle), Hay)));",
                                 u"Print(StringReplace(Hay, StopNow(Needle), 'x', [rfReplaceAll]));",
                                 u"Print(StringReplace(Hay, StopNow('a'), 'b', [rfReplaceAll, rfIgnoreCase]));"}) {
        r = RunScript(std::u16string(head) + u"  " + call + u"\nend.");
        EXPECT_FALSE(r.ran) << Utf8(call);
        EXPECT_EQ(Utf8(r.error.message), "Script stopped") << Utf8(call);
        EXPECT_TRUE(r.output.empty()) << Utf8(call);
    }
}

}  // namespace
