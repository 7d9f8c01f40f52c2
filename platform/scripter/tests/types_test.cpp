// Declared types and the language features built on them: records, enumerations, dynamic arrays,
// nested routines and `with`, each with the errors a script can make.
#include "sctest_util.h"

#include <gtest/gtest.h>

namespace {

// Runs short scripts through RunScript and checks them against two tables. The first holds
// programs that must run to the end, with the exact text they print. The second holds faulty
// scripts, with the stage at which they fail, the message and the line. Each case gets its own
// scripter and cleared output, so cases don't depend on one another.
struct TypesCase {
    const char* name;
    const char16_t* source;
    const char* output;
};

TEST(ScriptTypes, ProgramsUsingTheFeaturesPrintTheirResults)
{
    // Each expected text shows whether storage is shared. In the record case Move changes only a
    // copy, so P.X still prints 1.5, while MoveRef sets it to 7 and Mid gives (7 + 3) / 2 = 5. In
    // the array case B[0] := 5 shows through A, but C has its own elements: Copy from index 1 asks
    // for 5, gets the remaining 2, and C[0] := -1 leaves A alone. Outer(4) adds 4 + 3 + 2 + 1 =
    // 10, then Twice adds 2 * 1, giving 12.
    const TypesCase cases[] = {
        {"records are values, copied on assignment and as arguments", uR"(uses TestOut;
type TPoint = record X, Y: Double; Name: string; end;
     TSeg = record A, B: TPoint; end;
var P, Q: TPoint; S: TSeg;
procedure Move(V: TPoint); begin V.X := 99; end;
procedure MoveRef(var V: TPoint); begin V.X := 7; end;
function Mid(const G: TSeg): TPoint;
begin Result.X := (G.A.X + G.B.X) / 2; Result.Y := (G.A.Y + G.B.Y) / 2; end;
begin
  P.X := 1.5; P.Name := 'p'; Q := P; Q.X := 2; Move(P); Print(FloatToStr(P.X) + P.Name + FloatToStr(Q.X));
  MoveRef(P); S.A := P; S.B.X := 3; S.B.Y := 4; Print(FloatToStr(Mid(S).X) + ' ' + FloatToStr(Mid(S).Y));
end.)", "1.5p2\n5 2\n"},
        {"enumerations are ordinal constants", uR"(uses TestOut;
type TKind = (kLine, kArc, kCircle);
var K: TKind; A: array[kLine..kCircle] of Integer;
begin
  K := kCircle; A[kArc] := 5;
  Print(IntToStr(Ord(K)) + IntToStr(A[1]));
  case K of kLine: Print('line'); kCircle: Print('circle'); end;
end.)", "25\ncircle\n"},
        {"dynamic arrays: SetLength keeps elements, assignment shares, Copy copies", uR"(uses TestOut;
type TList = array of Integer;
var A, B, C: TList; I: Integer; R: array of string;
begin
  Print(IntToStr(Length(A)) + ' ' + IntToStr(High(A)));
  SetLength(A, 3); for I := 0 to High(A) do A[I] := I * 10;
  B := A; B[0] := 5; C := Copy(A, 1, 5); C[0] := -1;
  SetLength(A, 4);
  Print(IntToStr(A[0]) + ' ' + IntToStr(A[2]) + ' ' + IntToStr(A[3]) + ' ' + IntToStr(Length(C)) + ' ' + IntToStr(C[1]));
  SetLength(R, 2); R[1] := 'x'; Print('[' + R[0] + R[1] + ']' + IntToStr(Low(R)));
end.)", "0 -1\n5 20 0 2 20\n[x]0\n"},
        {"nested routines see the locals of the routines around them", uR"(uses TestOut;
function Outer(N: Integer): Integer;
var Total: Integer;
  procedure Add(V: Integer);
    procedure Twice; begin Total := Total + 2 * V; end;
  begin
    Total := Total + V;
    if V > 1 then Add(V - 1) else Twice;
  end;
begin
  Total := 0; Add(N); Result := Total;
end;
procedure Swap(var A, B: Integer);
  procedure Go; var T: Integer; begin T := A; A := B; B := T; end;
begin Go; end;
var X, Y: Integer;
begin
  X := 1; Y := 2; Swap(X, Y);
  Print(IntToStr(Outer(4)) + ' ' + IntToStr(X) + IntToStr(Y));
end.)", "12 21\n"},
        {"with reaches fields of records, the innermost first", uR"(uses TestOut;
type TP = record X, Y: Integer; end; TQ = record X: Integer; P: TP; end;
var Q: TQ; Arr: array[0..1] of TP; Y: Integer;
begin
  Y := 9;
  with Q do begin X := 1; with P do begin X := 2; Y := 3; end; end;
  with Arr[1] do X := 4;
  Print(IntToStr(Q.X) + IntToStr(Q.P.X) + IntToStr(Q.P.Y) + IntToStr(Arr[1].X) + IntToStr(Y));
end.)", "12349\n"},
        {"Str with width and decimals", uR"(uses TestOut;
var S: string;
begin
  Str(3.14159:8:3, S); Print('[' + S + ']'); Str(42:5, S); Print('[' + S + ']'); Str(7, S); Print(S);
end.)", "[   3.142]\n[   42]\n7\n"},
    };
    for (const TypesCase& c : cases) {
        const ScriptResult r = RunScript(c.source);
        // The checks don't stop the loop, so one failing program still lets the rest run, and the
        // case name tells which one it was.
        EXPECT_TRUE(r.ran) << c.name << ": " << Utf8(r.error.message) << " at " << r.error.line << ":" << r.error.col;
        EXPECT_EQ(r.output, c.output) << c.name;
    }
}

// Compile and runtime failures share one table because RunScript reports both through the same
// error record; the compiles flag tells them apart.
TEST(ScriptTypes, WrongUsesAreCompileOrRuntimeErrorsAtTheirPlace)
{
    struct ErrorCase {
        const char16_t* source;
        bool compiles;
        const char* message;
        int line;
    };
    const ErrorCase cases[] = {
        {u"type TP = record X: Integer; end;\nvar P: TP;\nbegin P.Z := 1; end.", false, "Undeclared identifier: 'Z'", 3},
        {u"type TP = record X, X: Integer; end;\nbegin end.", false, "Duplicate identifier 'X'", 1},
        {u"type TP = record end;\nbegin end.", false, "Record has no fields", 1},
        {u"type T = Integer;\ntype T = Double;\nbegin end.", false, "Identifier redeclared: 'T'", 2},
        {u"var I: Integer;\nbegin\n  with I do I := 1;\nend.", false, "Record variable expected", 3},
        {u"procedure A;\n  procedure B; begin end;\n  procedure B; begin end;\nbegin end;\nbegin end.", false,
         "Identifier redeclared: 'B'", 3},
        {u"procedure A;\n  procedure B; begin end;\nbegin end;\nbegin\n  B;\nend.", false, "Undeclared identifier: 'B'", 5},
        {u"var A: array of Integer;\nbegin\n  A[0] := 1;\nend.", true, "Index out of bounds (0)", 3},
        {u"var A: array of Integer;\nbegin\n  SetLength(A, -1);\nend.", true, "Range check error", 3},
        {u"var A: array of Integer;\nbegin\n  SetLength(A, 2000000);\nend.", true, "Array too large", 3},
        {u"var A: array[0..2] of Integer;\nbegin\n  SetLength(A, 5);\nend.", true, "Dynamic array expected", 3},
        {u"type TP = record X: Integer; end;\nvar P: TP;\nbegin\n  P := 5;\nend.", true, "Incompatible types: record expected", 4},
    };
    for (const ErrorCase& c : cases) {
        const ScriptResult r = RunScript(c.source);
        EXPECT_EQ(r.compiled, c.compiles) << Utf8(c.source);
        // Holds for both kinds of case: a script that doesn't compile is never executed, and one
        // that compiles must stop with an error.
        EXPECT_FALSE(r.ran) << Utf8(c.source);
        // The whole message is compared, including the quoted identifier or index, so rewording an
        // engine message means changing this table.
        EXPECT_EQ(Utf8(r.error.message), c.message) << Utf8(c.source);
        EXPECT_EQ(r.error.line, c.line) << Utf8(c.source);
    }
}

}  // namespace
