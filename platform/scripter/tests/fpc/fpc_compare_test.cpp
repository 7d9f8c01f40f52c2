// The engine beside an independent Pascal compiler: small programs run through the engine and,
// compiled together into one program, through Free Pascal in Delphi mode; their printed lines
// must agree. Where the engine differs on purpose, the case gives the engine's output and why.
// Skipped when fpc is not installed.
#include "../sctest_util.h"
#include "fpc_runner.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

// Runs a table of small Pascal programs through the script engine and through Free Pascal and
// compares what they print. An entry is split into declarations and main-block statements, because
// each side wraps them differently: the engine gets a complete program, Free Pascal one procedure
// per entry in a single program. RunFpc returns the output keyed by case number, which is the
// entry's position in the table. An entry that carries its own expected output is instead held to
// that text, and must still differ from Free Pascal.
struct Program {
    const char* name;
    const char* decls;  // types, constants, variables and routines
    const char* body;   // statements of the main block
    // Set this together with reason, which is written into the failure message whenever this is
    // not null.
    const char* ours = nullptr;    // the engine's output where it differs on purpose
    const char* reason = nullptr;  // and why
};

// The declarations become globals in the engine but locals of a procedure under Free Pascal, where
// plain locals start with undefined contents. A program must therefore assign what it later
// prints. Output goes through Print, which both sides provide with a text argument. As an example
// of what is compared, the control flow entry sums 1, 2, 4, 5, 6 and 7 to 25 and prints mid 25,
// while J climbs to 127 and then drops by 40 at a time to -33.
const Program kPrograms[] = {
    {"integer arithmetic and division of negatives", R"(var A, B: Integer;)", R"(
  A := -7; B := 2;
  Print(IntToStr(A div B) + ' ' + IntToStr(A mod B) + ' ' + IntToStr(7 div -2) + ' ' + IntToStr(7 mod -2));
  Print(IntToStr(-8 div 3) + ' ' + IntToStr(-8 mod 3) + ' ' + IntToStr(1 shl 10) + ' ' + IntToStr(1024 shr 3));
  Print(IntToStr(Abs(-5)) + ' ' + IntToStr(Sqr(12)) + ' ' + IntToStr((A + 1) * (B - 5)) + ' ' + IntToStr(17 xor 5));
  Print(IntToStr(High(Integer)) + ' ' + IntToStr(Low(Integer)));)"},
    {"64-bit values", R"(var X, Y: Int64;)", R"(
  X := 2147483647; X := X * 4; Print(IntToStr(X));
  Y := 3000000000; Y := Y * 3 + 1; Print(IntToStr(Y) + ' ' + IntToStr(Y div 7) + ' ' + IntToStr(Y mod 7));
  X := 9223372036854775807; Print(IntToStr(X) + ' ' + IntToStr(-X - 1));
  Print(IntToHex(X, 16) + ' ' + IntToStr(StrToInt64('-123456789012')));)"},
    {"32-bit products grow into 64 bits", R"(var I: Integer;)", R"(
  I := 100000; Print(IntToStr(I * I) + ' ' + IntToStr(I * 3 div 7));)"},
    {"rounding", "", R"(
  Print(IntToStr(Round(2.5)) + ' ' + IntToStr(Round(3.5)) + ' ' + IntToStr(Round(-2.5)) + ' ' + IntToStr(Round(-2.6)));
  Print(IntToStr(Trunc(-2.7)) + ' ' + IntToStr(Trunc(2.7)) + ' ' + FloatToStr(Int(-2.7)) + ' ' + FloatToStr(Frac(2.75)));
  Print(IntToStr(Ceil(-1.5)) + ' ' + IntToStr(Floor(-1.5)) + ' ' + IntToStr(Ceil(1.0)));)"},
    {"real arithmetic and FloatToStr", "", R"(
  Print(FloatToStr(0.1 + 0.2) + ' ' + FloatToStr(1 / 3) + ' ' + FloatToStr(2 / 3) + ' ' + FloatToStr(-2.5));
  Print(FloatToStr(1E20) + ' ' + FloatToStr(1.5E-7) + ' ' + FloatToStr(123456789012345.0) + ' ' + FloatToStr(0.0001));
  Print(FloatToStr(Sqrt(2)) + ' ' + FloatToStr(Power(2, 10)) + ' ' + FloatToStr(Exp(1)) + ' ' + FloatToStr(Ln(10)));
  Print(FloatToStr(Sin(1)) + ' ' + FloatToStr(Cos(1)) + ' ' + FloatToStr(ArcTan(1)) + ' ' + FloatToStr(ArcTan2(1, 2)));
  Print(FloatToStr(Max(2.5, 1)) + ' ' + FloatToStr(Min(-1.5, 3)) + ' ' + IntToStr(Max(3, 9)) + ' ' + FormatFloat('0.000000', Tan(0.5)));)"},
    {"formatting", "", R"(
  Print(FormatFloat('0.000', 1.23451) + ' ' + FormatFloat('0.000', 0.0104) + ' ' + FormatFloat('0.0000', -0.00081) + ' ' + FormatFloat('0', 0.6));
  Print(FormatFloat('#,##0.00', 1234567.891) + ' ' + FormatFloat('0.###', 2.5) + ' ' + FormatFloat('000', 7) + ' ' + FormatFloat('0.00', -0.006));
  Print(Format('%d|%5d|%-5d|%.3d|%x|%s|%6.2f|%.1f|%.0f', [42, 7, 7, 5, 255, 'abc', 3.14159, 0.06, 0.6]));
  Print(FloatToStrF(1234.5678, ffFixed, 15, 2) + ' ' + FloatToStrF(0.5, ffGeneral, 15, 0));)"},
    {"halves of exact binary values", "", R"(
  Print(FormatFloat('0.00', 0.125) + ' ' + FormatFloat('0.0', 0.25) + ' ' + FormatFloat('0', 2.5) + ' ' + Format('%.2f', [0.375]));)"},
    {"values just below a decimal half", "", R"(
  Print(Format('%.2f %.3f %.2f', [1.005, -0.0005, 2.675]) + ' ' + FormatFloat('0.00', 1.005));)",
     "1.00 -0.001 2.67 1.00\n",
     "1.005 and 2.675 are stored just below the half and -0.0005 just beyond it; the engine rounds the "
     "stored value, Free Pascal a shortened decimal form of it"},
    {"values that round to zero", "", R"(
  Print(FormatFloat('0.00', -0.001) + ' ' + FormatFloat('0.0', -0.04));)",
     "0.00 0.0\n",
     "the engine drops the sign of a value printed as zero, so that no machine receives -0.00"},
    {"strings", R"(var S: string;)", R"(
  S := 'Hello, World';
  Print(Copy(S, 1, 5) + '|' + Copy(S, 8, 100) + '|' + IntToStr(Pos('World', S)) + '|' + IntToStr(Length(S)));
  Insert('big ', S, 8); Print(S); Delete(S, 1, 7); Print(S);
  Print(UpperCase('abc') + LowerCase('DEF') + '[' + Trim('  x  ') + '][' + TrimLeft('  x ') + '][' + TrimRight(' x  ') + ']');
  Print(StringReplace('a-b-c', '-', '+', [rfReplaceAll]) + ' ' + StringReplace('a-b-c', '-', '+', []) + ' ' + StringReplace('aAa', 'a', 'x', [rfReplaceAll, rfIgnoreCase]));
  Print(QuotedStr('it''s') + ' ' + StringOfChar('*', 4) + ' ' + IntToHex(255, 4) + ' ' + IntToStr(Ord('A')) + Chr(66));
  Print(BoolToStr(SameText('ab', 'AB'), True) + ' ' + IntToStr(StrToIntDef('x', -1)) + ' ' + FloatToStr(StrToFloat('2.5')) + ' ' + S[1]);)"},
    {"control flow", R"(var I, J, T: Integer;
function Fact(N: Integer): Integer;
begin
  if N <= 1 then Exit(1);
  Result := N * Fact(N - 1);
end;)", R"(
  T := 0;
  for I := 1 to 10 do begin
    if I = 3 then Continue;
    if I = 8 then Break;
    T := T + I;
  end;
  J := 0;
  while J < 100 do J := J * 2 + 1;
  repeat Dec(J, 40) until J < 0;
  case T of 0..10: Print('small'); 11..30: Print('mid ' + IntToStr(T)); else Print('big'); end;
  for I := 3 downto 1 do Print(IntToStr(I) + ' ' + IntToStr(Fact(I + 3)));
  Print(IntToStr(J));)"},
    {"exceptions", R"(var I: Integer;)", R"(
  try
    raise Exception.Create('boom');
  except
    on E: Exception do Print('caught ' + E.Message);
  end;
  try
    try I := 0; I := 10 div I; finally Print('finally'); end;
  except
    on E: Exception do Print(E.Message);
  end;
  try
    I := StrToInt('12a');
  except
    Print('bad number');
  end;)"},
    {"arrays", R"(type TInts = array of Integer;
var A: array[1..5] of Integer; M: array[0..2, 0..2] of Integer; D, E: TInts; I, J: Integer;)", R"(
  for I := Low(A) to High(A) do A[I] := I * I;
  for I := 0 to 2 do for J := 0 to 2 do M[I, J] := I * 3 + J;
  Print(IntToStr(A[3]) + ' ' + IntToStr(M[2, 1]) + ' ' + IntToStr(Length(A)) + ' ' + IntToStr(Low(A)) + ' ' + IntToStr(High(A)));
  SetLength(D, 4); for I := 0 to High(D) do D[I] := 10 - I;
  E := Copy(D, 1, 2); E[0] := 99;
  SetLength(D, 6);
  Print(IntToStr(Length(D)) + ' ' + IntToStr(D[1]) + ' ' + IntToStr(D[5]) + ' ' + IntToStr(Length(E)) + ' ' + IntToStr(E[0]) + ' ' + IntToStr(E[1]));)"},
    {"records, enumerations, with and nested routines", R"(type
  TKind = (kLine, kArc, kCircle);
  TPoint = record X, Y: Double; end;
  TSeg = record A, B: TPoint; Kind: TKind; end;
var S, T: TSeg;
function Len(const G: TSeg): Double;
  function Sq(V: Double): Double; begin Result := V * V; end;
begin
  Result := Sqrt(Sq(G.B.X - G.A.X) + Sq(G.B.Y - G.A.Y));
end;)", R"(
  S.A.X := 1; S.A.Y := 1; S.Kind := kArc;
  with S.B do begin X := 4; Y := 5; end;
  T := S; T.B.X := 0;
  Print(FloatToStr(Len(S)) + ' ' + FloatToStr(S.B.X) + ' ' + FloatToStr(T.B.X) + ' ' + IntToStr(Ord(S.Kind)) + ' ' + IntToStr(Ord(kCircle)));)"},
};

// Copies byte by byte, one UTF-16 unit for each char, so the program texts must stay within ASCII.
// A UTF-8 sequence would fall apart into wrong characters.
std::u16string Widen(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

TEST(ScriptFreePascal, ProgramsPrintWhatFreePascalPrints)
{
    if (!FpcInstalled())
        GTEST_SKIP() << "fpc is not installed";
    std::vector<FpcCase> cases;
    // Cases are added in table order and none is left out, because the loop below finds the output
    // by counting through the same table.
    for (const Program& p : kPrograms)
        cases.push_back({p.decls, p.body});
    std::string log;
    const std::map<int, std::string> fpc = RunFpc(cases, log);
    // An empty map is how RunFpc reports that the build or the run failed; only then does log hold
    // the compiler's and the program's output. Without this stop every entry would be reported as
    // a difference.
    ASSERT_FALSE(fpc.empty()) << "fpc failed:\n" << log;
    int n = 0;
    for (const Program& p : kPrograms) {
        const std::u16string source = u"uses TestOut;\n" + Widen(p.decls) + u"\nbegin" + Widen(p.body) + u"\nend.";
        const ScriptResult r = RunScript(source);
        // A script that fails is reported and the loop goes on, so one broken entry does not hide
        // the results of the others.
        EXPECT_TRUE(r.ran) << p.name << ": " << Utf8(r.error.message) << " at " << r.error.line << ":" << r.error.col;
        // The counter must advance for every entry, also for those with their own expected output,
        // or all later ones would be compared with the wrong case.
        const auto it = fpc.find(n++);
        // A case that printed nothing has no entry in the map. The placeholder makes that readable
        // in the failure message.
        const std::string theirs = it != fpc.end() ? it->second : std::string("(no output)");
        // Two checks keep a deliberate difference honest. The engine must still print the recorded
        // text, and Free Pascal must still print something else; once both agree, the second check
        // fails and shows the reason, so that the exception can be dropped from the table.
        if (p.ours != nullptr) {
            EXPECT_EQ(r.output, p.ours) << p.name;
            EXPECT_NE(theirs, p.ours) << p.name << ": Free Pascal now agrees; the reason given was: " << p.reason;
        } else {
            EXPECT_EQ(r.output, theirs) << p.name;
        }
    }
}

}  // namespace
