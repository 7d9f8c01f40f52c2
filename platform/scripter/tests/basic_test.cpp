// The Basic-syntax dialect: the same programs print the same lines in both dialects, each
// construct's syntax errors with their positions, and what Basic adds to the tree.
#include "dialect_programs.h"
#include "sctest_util.h"

#include "platform/scripter/scbasic.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// When the test command names a seeds folder (ZV_FUZZ_CORPUS), a Basic source becomes a seed of
// the Basic front end's fuzz target (its UTF-16 units, low byte first).
void WriteBasicSeed(std::u16string_view source)
{
    // Numbers the seeds across all tests of one process, so each source gets a file of its own. It
    // advances only when a folder is named.
    static int index = 0;
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const std::filesystem::path folder = std::filesystem::path(corpus) / "basic";
    std::error_code ec;
    // The error code overload keeps a folder that cannot be made from throwing. The stream below
    // then fails to open and writes nothing, so a test's result does not depend on its seed.
    std::filesystem::create_directories(folder, ec);
    std::string bytes;
    // Splitting each unit by hand fixes the byte order whatever the host uses: "A" becomes 0x41,
    // 0x00.
    for (const char16_t c : source) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    std::ofstream(folder / ("seed" + std::to_string(index++)), std::ios::binary) << bytes;
}

ScriptResult RunBasic(std::u16string_view source)
{
    // Written before the run, so a source that crashes the parser is already on disk.
    WriteBasicSeed(source);
    return RunScript(source, TScDialect::Basic);
}

TEST(ScriptBasic, ProgramsPrintWhatTheirPascalFormsPrint)
{
    // The table stores Pascal declarations and body apart, so the uses clause, `begin` and `end.`
    // are added here. The Basic form is run as it stands and has to import its own units.
    for (const DialectProgram& p : kDialectPrograms) {
        SCOPED_TRACE(p.name);
        const ScriptResult pascal =
            RunScript(u"uses TestOut;\n" + ScAscii(p.pascalDecls) + u"\nbegin" + ScAscii(p.pascalBody) + u"\nend.");
        EXPECT_TRUE(pascal.ran) << Utf8(pascal.error.message) << " at " << pascal.error.line << ":" << pascal.error.col;
        const ScriptResult basic = RunBasic(ScAscii(p.basic));
        EXPECT_TRUE(basic.ran) << Utf8(basic.error.message) << " at " << basic.error.line << ":" << basic.error.col;
        // Without this, a pair of programs that print nothing would pass the comparison below.
        EXPECT_FALSE(pascal.output.empty());
        EXPECT_EQ(basic.output, pascal.output);
    }
}

// One faulty source with the exact message and the place expected for it. Lines and columns count
// from 1, and an error at the end of a line stands one column past its last character: "Imports"
// has 7 characters, so its error is at column 8. An error at the end of the file, after a final
// line break, is at column 1 of the line that follows.
struct SyntaxCase {
    const char* construct;
    const char16_t* source;
    const char* message;
    int line;
    int col;
};

TEST(ScriptBasic, EachConstructReportsItsSyntaxErrorAtItsPosition)
{
    const SyntaxCase cases[] = {
        {"Imports", u"Imports\n", "Identifier expected but end of line found", 1, 8},
        {"Imports of a dotted name", u"Imports System.IO\n", "End of line expected but '.' found", 1, 15},
        {"Dim without a name", u"Dim As Integer\n", "Identifier expected but 'As' found", 1, 5},
        {"Dim without a type", u"Dim X As\n", "Identifier expected but end of line found", 1, 9},
        {"Dim of an unknown type", u"Dim X As TNothing\n", "Undeclared identifier: 'TNothing'", 1, 10},
        {"Const without a value", u"Const C\n", "'=' expected but end of line found", 1, 8},
        {"Sub without a parameter name", u"Sub P(ByVal)\nEnd Sub\n", "Identifier expected but ')' found", 1, 12},
        {"Sub without its end", u"Sub P()\n  X = 1\n", "'End Sub' expected but end of file found", 3, 1},
        {"Function ended as a Sub", u"Function F() As Integer\n  F = 1\nEnd Sub\n", "Statement expected but 'End' found", 3, 1},
        {"Sub inside a Sub", u"Sub P()\n  Sub Q()\n  End Sub\nEnd Sub\n", "Statement expected but 'Sub' found", 2, 3},
        {"If without Then", u"If 1 > 0\nEnd If\n", "'Then' expected but end of line found", 1, 9},
        {"If without End If", u"If 1 > 0 Then\n  Print(1)\n", "'End If' expected but end of file found", 3, 1},
        {"ElseIf without a condition", u"If 1 > 0 Then\nElseIf Then\nEnd If\n", "Expression expected but 'Then' found", 2, 8},
        {"one-line If holding a block", u"If 1 > 0 Then For I = 1 To 2\n", "Statement expected but 'For' found", 1, 15},
        {"Select without Case", u"Select 1\nEnd Select\n", "'Case' expected but number found", 1, 8},
        {"Select with a statement before its first Case", u"Dim X\nSelect Case 1\n  X = 1\nEnd Select\n",
         "'Case' expected but identifier found", 3, 3},
        {"Select without End Select", u"Select Case 1\n  Case 1\n", "'End Select' expected but end of file found", 3, 1},
        {"For without an end value", u"Dim I\nFor I = 1 To\nNext\n", "Expression expected but end of line found", 2, 13},
        {"For without To", u"Dim I\nFor I = 1, 2\nNext\n", "'To' expected but ',' found", 2, 10},
        {"Next of another variable", u"Dim I, J\nFor I = 1 To 3\nNext J\n", "'I' expected but identifier found", 3, 6},
        {"For without Next", u"Dim I\nFor I = 1 To 3\n", "'Next' expected but end of file found", 3, 1},
        {"While without Wend", u"While False\n", "'Wend' expected but end of file found", 2, 1},
        {"Do with two conditions", u"Do While False\nLoop Until True\n", "Loop cannot have a condition when Do has one", 2, 6},
        {"Do without Loop", u"Do\n", "'Loop' expected but end of file found", 2, 1},
        {"Exit For outside a For", u"Exit For\n", "'Exit For' outside a For loop", 1, 6},
        {"Exit Do inside a For", u"Dim I\nDo\n  For I = 1 To 2\n    Exit Do\n  Next\nLoop\n", "'Exit Do' outside a Do loop", 4, 10},
        {"Exit Function inside a Sub", u"Sub P()\n  Exit Function\nEnd Sub\n", "'Exit Function' outside a Function", 2, 8},
        {"Exit of nothing", u"Exit Loop\n", "'Sub', 'Function', 'For' or 'Do' expected but 'Loop' found", 1, 6},
        {"Try without Catch or Finally", u"Try\n  Print(1)\nEnd Try\n", "'Catch' or 'Finally' expected but 'End' found", 3, 1},
        {"Catch without a type name", u"Try\nCatch E As\nEnd Try\n", "Identifier expected but end of line found", 2, 11},
        {"Try without End Try", u"Try\nFinally\n", "'End Try' expected but end of file found", 3, 1},
        {"open text", u"Dim X\nX = \"abc\n", "Unterminated string", 2, 5},
        {"operator without its right operand", u"Dim X\nX = 1 +\n", "Expression expected but end of line found", 2, 8},
        {"continued line", u"Dim X\nX = 1 _\n  + 2 +\n", "Expression expected but end of line found", 3, 8},
        {"character outside the dialect", u"Dim X\nX = 1 ; 2\n", "Illegal character in input file: ';'", 2, 7},
        {"open parenthesis", u"Dim X\nX = (1 + 2\n", "')' expected but end of line found", 2, 11},
        {"two statements on a line", u"Rem a comment\nDim X\nX = 1 X = 2\n", "End of line expected but identifier found", 3, 7},
        {"a keyword as a value", u"Dim X\nX = Loop\n", "Expression expected but 'Loop' found", 2, 5},
        {"Step that is no whole number", u"Dim I\nFor I = 1 To 2 Step 0.5\nNext\n", "For loop step must be a whole number", 2, 21},
        {"Step of zero", u"Dim I\nFor I = 1 To 2 Step 0\nNext\n", "For loop step must not be zero", 2, 21},
    };
    for (const SyntaxCase& c : cases) {
        // Names the construct in a failure, since the checks below are shared by all the cases.
        SCOPED_TRACE(c.construct);
        const ScriptResult r = RunBasic(c.source);
        // The sources hold statements that could run, such as Print(1) in an unclosed If, so this
        // checks that a syntax error stops the whole program.
        EXPECT_FALSE(r.ran);
        EXPECT_EQ(Utf8(r.error.message), c.message);
        EXPECT_EQ(r.error.line, c.line);
        EXPECT_EQ(r.error.col, c.col);
    }
    // 300 open parentheses have to hit the nesting limit before the parser can notice that none of
    // them is closed. Only the message is checked, so the limit may move as long as 300 levels
    // exceed it.
    const ScriptResult deep = RunBasic(u"Dim X\nX = " + std::u16string(300, u'(') + u"1");
    EXPECT_EQ(Utf8(deep.error.message), "Nesting too deep");
}

TEST(ScriptBasic, UntypedDimHoldsAnyValueAndNamesIgnoreCase)
{
    const ScriptResult r = RunBasic(u"Imports TestOut\nDim v\nv = 3\nV = V & \"x\"\nprint(v)\nDIM n As integer = 7 \\ 2\nPrint(N ^ 2)\n");
    EXPECT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "3x\n9\n");
}

TEST(ScriptBasic, AFunctionReturnsThroughItsNameAndResultIsAnOrdinaryName)
{
    // A local called Result is the function's own variable, not its result.
    const ScriptResult r = RunBasic(u"Imports TestOut\nFunction F(ByVal N As Integer) As Integer\n  Dim Result As Integer\n"
                                    u"  F = N\n  Result = 5\n  Print(Result)\nEnd Function\nPrint(F(2))\n");
    EXPECT_TRUE(r.ran) << Utf8(r.error.message);
    // The 5 is printed inside the call, from the local variable. The 2 is what F returns, so
    // assigning to Result left the function's value alone.
    EXPECT_EQ(r.output, "5\n2\n");
    // Without a declaration, Result names nothing.
    const ScriptResult undeclared = RunBasic(u"Function G() As Integer\n  Result = 1\nEnd Function\nG()\n");
    EXPECT_FALSE(undeclared.ran);
    // Looks only for the name within the message, so the rest of the wording may change without
    // breaking this test.
    EXPECT_NE(Utf8(undeclared.error.message).find("Result"), std::string::npos) << Utf8(undeclared.error.message);
}

TEST(ScriptBasic, StepCountsBothWaysAndStopsAtTheEndOfTheRange)
{
    // The first loop passes 10, 7, 4 and 1 and stops because -2 lies below the end value. The
    // second starts 7 below the largest 64-bit integer: it runs for ...800 and ...805, and the
    // next step would be ...810, past the range. It has to end there, after two plus signs,
    // without wrapping around or raising an overflow.
    const ScriptResult r = RunBasic(u"Imports TestOut\nDim I, S\nS = \"\"\nFor I = 10 To 1 Step -3\n  S = S & I & \" \"\nNext\n"
                                    u"For I = 9223372036854775800 To 9223372036854775807 Step 5\n  S = S & \"+\"\nNext\nPrint(S)\n");
    EXPECT_TRUE(r.ran) << Utf8(r.error.message);
    EXPECT_EQ(r.output, "10 7 4 1 ++\n");
}

TEST(ScriptBasic, SubroutinesAreCalledByTheHostByName)
{
    ResetTestOut();
    TatScripter s;
    s.SetLanguage(TScDialect::Basic);
    // The source has declarations but no statements of its own, and the parameter is written
    // without ByVal.
    s.SetSourceText(u"Imports TestOut\nFunction Twice(X As Integer) As Integer\n  Twice = X * 2\nEnd Function\n");
    TScValue result;
    // The host asks for "twice" although the source declares "Twice", so the lookup has to ignore
    // case. ASSERT ends the test on failure, before `result` is read without having been set.
    ASSERT_TRUE(s.ExecuteSubroutine(u"twice", {TScValue::Int(21)}, &result)) << Utf8(s.LastError().message);
    EXPECT_EQ(result.ToInteger(), 42);
}

}  // namespace
