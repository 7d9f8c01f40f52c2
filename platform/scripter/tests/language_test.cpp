// The language: small scripts whose printed output is compared with what Pascal gives.
#include "sctest_util.h"

#include <gtest/gtest.h>

namespace {

// Runs short Pascal scripts through RunScript and compares their whole printed text with the text
// expected of Pascal. A table holds most of the scripts; the parameterized test turns each row
// into a test of its own, which demands in turn that the script compiles, that it runs to its end
// and that its output matches. A separate test at the end of the file handles index expressions
// that change the variable being indexed, with its expected values traced step by step.
struct LanguageCase {
    // Becomes the last part of the test's name through the generator at the bottom of the table's
    // instantiation. GoogleTest accepts letters, digits and underscores there and refuses
    // duplicates, so a new row needs a fresh name of that form.
    const char* name;
    // Raw literals keep their line breaks, so script positions in a failure message count from the
    // literal's first line. The characters )" end such a literal and cannot appear inside a
    // script.
    const char16_t* source;
    // Holds the complete output, with one line end after the text of each Print call: two calls
    // that print or and xor are written "or\nxor\n".
    const char* output;
};

// Several rows fix a rule through their numbers. -7 div 2 is -3 and -7 mod 3 is -1, so division
// cuts towards zero; Round gives 2, 4 and -2 for 2.5, 3.5 and -2.5, so halves go to the even
// number. 3000000000 * 3000000000 is 9 * 10^18, which still fits in a signed 64-bit integer before
// the div. In the array row 11 + 21 + 31 gives 63, and the bounds -2 and 2 with length 5 print as
// -225. Short circuit shows as Calls staying 0, because Touch would raise it.
const LanguageCase kCases[] = {
    {"ProgramWithUsesConstAndVar", uR"(program Demo;
uses TestOut;
const Greeting = 'Hello'; Count = 3;
var I: Integer; S: string;
begin
  S := '';
  for I := 1 to Count do S := S + IntToStr(I);
  Print(Greeting + ' ' + S);
end.)", "Hello 123\n"},
    {"PlainScriptWithoutProgramHeader", uR"(uses TestOut;
begin Print('plain'); end.)", "plain\n"},
    {"IdentifiersIgnoreCase", uR"(USES testout;
VAR Total: INTEGER;
BEGIN total := 4; TOTAL := Total * 2; print(IntToStr(tOtAl)); END.)", "8\n"},
    {"IntegerArithmetic", uR"(uses TestOut;
begin
  Print(IntToStr(7 div 2) + ' ' + IntToStr(-7 div 2) + ' ' + IntToStr(7 mod 3) + ' ' +
        IntToStr(-7 mod 3) + ' ' + IntToStr(2 + 3 * 4) + ' ' + IntToStr((2 + 3) * 4));
  Print(IntToStr(1 shl 4) + ' ' + IntToStr(255 shr 4) + ' ' + IntToStr(6 and 3) + ' ' +
        IntToStr(6 or 3) + ' ' + IntToStr(6 xor 3));
end.)", "3 -3 1 -1 14 20\n16 15 2 7 5\n"},
    {"IntegerOverflowPromotesTo64Bit", uR"(uses TestOut;
var A: Integer;
begin
  A := 2147483647;
  Print(IntToStr(A + 1));
  Print(IntToStr(3000000000 * 3000000000 div 1000000));
end.)", "2147483648\n9000000000000\n"},
    {"RealArithmetic", uR"(uses TestOut;
var X: Double;
begin
  X := 7 / 2;
  Print(FloatToStr(X) + ' ' + FloatToStr(X * 2 - 0.5) + ' ' + FloatToStr(1 / 3));
end.)", "3.5 6.5 0.333333333333333\n"},
    {"TextConcatenationAndIndexing", uR"(uses TestOut;
var S: string;
begin
  S := 'abc' + 'def';
  Print(S[1] + S[6] + IntToStr(Length(S)));
  S[2] := 'X';
  Print(S);
  Print('it''s' + #33 + #$41);
end.)", "af6\naXcdef\nit's!A\n"},
    {"ComparisonsOfEveryKind", uR"(uses TestOut;
procedure B(V: Boolean); begin if V then Print('T') else Print('F'); end;
begin
  B(1 < 2); B(2.5 >= 2.5); B('abc' < 'abd'); B('a' = 'a'); B(3 <> 3.0);
  B(TEST_BIG = -111111111111111); B(TEST_BIG < -2147483648);
end.)", "T\nT\nT\nT\nF\nT\nT\n"},
    {"BooleanOperatorsShortCircuit", uR"(uses TestOut;
var Calls: Integer;
function Touch(V: Boolean): Boolean; begin Calls := Calls + 1; Result := V; end;
begin
  Calls := 0;
  if False and Touch(True) then Print('wrong');
  if True or Touch(True) then Print('or');
  if not (True xor True) then Print('xor');
  Print(IntToStr(Calls));
end.)", "or\nxor\n0\n"},
    {"IfElseAndCase", uR"(uses TestOut;
procedure Kind(N: Integer);
begin
  case N of
    0: Print('zero');
    1, 2: Print('small');
    3..9: Print('digit');
  else
    Print('big');
  end;
end;
begin
  Kind(0); Kind(2); Kind(5); Kind(42);
  if 1 > 2 then Print('a') else if 2 > 1 then Print('b') else Print('c');
end.)", "zero\nsmall\ndigit\nbig\nb\n"},
    {"CaseOnTexts", uR"(uses TestOut;
var C: string;
begin
  C := 'G';
  case C of 'A'..'F': Print('hex'); 'G', 'M': Print('code'); end;
end.)", "code\n"},
    {"Loops", uR"(uses TestOut;
var I, S: Integer; T: string;
begin
  S := 0; I := 0;
  while I < 5 do begin I := I + 1; S := S + I; end;
  Print(IntToStr(S));
  repeat I := I - 2; until I < 0;
  Print(IntToStr(I));
  T := '';
  for I := 5 downto 1 do T := T + IntToStr(I);
  Print(T);
  for I := 3 to 1 do Print('never');
end.)", "15\n-1\n54321\n"},
    {"BreakAndContinue", uR"(uses TestOut;
var I: Integer; T: string;
begin
  T := '';
  for I := 1 to 10 do begin
    if I mod 2 = 0 then Continue;
    if I > 7 then Break;
    T := T + IntToStr(I);
  end;
  Print(T);
end.)", "1357\n"},
    {"ExitLeavesRoutine", uR"(uses TestOut;
function Sign(X: Integer): Integer;
begin
  Result := 0;
  if X > 0 then begin Result := 1; Exit; end;
  if X < 0 then Exit(-1);
end;
procedure P; begin Print('in'); Exit; Print('never'); end;
begin
  Print(IntToStr(Sign(5)) + IntToStr(Sign(-5)) + IntToStr(Sign(0)));
  P;
end.)", "1-10\nin\n"},
    {"FunctionsRecursionAndNameAsResult", uR"(uses TestOut;
function Fact(N: Integer): Int64;
begin
  if N <= 1 then Fact := 1 else Fact := N * Fact(N - 1);
end;
begin Print(IntToStr(Fact(20))); end.)", "2432902008176640000\n"},
    {"VarParametersWriteBack", uR"(uses TestOut;
var A, B: Integer; Arr: array[1..3] of Integer;
procedure Swap(var X, Y: Integer); var T: Integer; begin T := X; X := Y; Y := T; end;
procedure Bump(var V: Integer); begin V := V + 100; end;
begin
  A := 1; B := 2; Swap(A, B);
  Arr[2] := 5; Bump(Arr[2]);
  Print(IntToStr(A) + IntToStr(B) + ' ' + IntToStr(Arr[2]));
end.)", "21 105\n"},
    {"ValueParametersAreCopies", uR"(uses TestOut;
var A: array[0..1] of Integer; N: Integer;
procedure Change(V: Integer; W: array[0..1] of Integer); begin V := 9; W[0] := 9; end;
begin N := 1; A[0] := 1; Change(N, A); Print(IntToStr(N) + IntToStr(A[0])); end.)", "11\n"},
    {"ArraysWithBoundsAndTwoDimensions", uR"(uses TestOut;
const N = 3;
var M: array[1..N, 0..1] of Integer; I, J, S: Integer; B: array[-2..2] of string;
begin
  for I := 1 to N do for J := 0 to 1 do M[I, J] := I * 10 + J;
  S := 0;
  for I := 1 to N do S := S + M[I][1];
  B[-2] := 'lo'; B[2] := 'hi';
  Print(IntToStr(S) + ' ' + B[-2] + B[2] + ' ' + IntToStr(Low(B)) + IntToStr(High(B)) + IntToStr(Length(B)));
end.)", "63 lohi -225\n"},
    {"UntypedVariablesHoldAnyValue", uR"(uses TestOut;
var V;
begin
  V := 5; Print(IntToStr(V + 1));
  V := 'text'; Print(V + '!');
  V := 2.5; Print(FloatToStr(V * 2));
end.)", "6\ntext!\n5\n"},
    {"TypedVariablesConvertOnAssignment", uR"(uses TestOut;
var I: Integer; S: string; D: Double; B: Boolean;
begin
  I := 2.5; S := 12; D := '1,5'; B := 1;
  Print(IntToStr(I) + ' ' + S + ' ' + FloatToStr(D));
  if B then Print('true');
end.)", "2 12 1.5\ntrue\n"},
    {"LocalVariablesStartFreshEachCall", uR"(uses TestOut;
procedure P; var Count: Integer; begin Count := Count + 1; Print(IntToStr(Count)); end;
begin P; P; end.)", "1\n1\n"},
    {"RoutinesMayBeCalledBeforeTheirDeclaration", uR"(uses TestOut;
procedure First; begin Second; end;
procedure Second; begin Print('second'); end;
begin First; end.)", "second\n"},
    {"TryExceptCatchesRaise", uR"(uses TestOut;
begin
  try
    raise Exception.Create('boom');
    Print('never');
  except
    on E: Exception do Print('caught ' + E.Message);
  end;
  try
    Print(IntToStr(1 div 0));
  except
    Print('div');
  end;
end.)", "caught boom\ndiv\n"},
    {"TryFinallyRunsOnExitAndError", uR"(uses TestOut;
procedure P;
begin
  try
    Exit;
  finally
    Print('finally 1');
  end;
end;
begin
  P;
  try
    try
      Fail('inner');
    finally
      Print('finally 2');
    end;
  except
    on E: Exception do Print(E.Message);
  end;
end.)", "finally 1\nfinally 2\ninner\n"},
    {"ReraiseKeepsTheMessage", uR"(uses TestOut;
begin
  try
    try raise Exception.Create('first'); except Print('handler'); raise; end;
  except
    on E: Exception do Print('outer ' + E.Message);
  end;
end.)", "handler\nouter first\n"},
    {"InOperatorWithRanges", uR"(uses TestOut;
var C: string;
begin
  C := '5';
  if C in ['0'..'9', '.'] then Print('digit');
  if not (7 in [1, 2, 3]) then Print('no');
end.)", "digit\nno\n"},
    {"StringList", uR"(uses TestOut;
var L: TStringList; I: Integer;
begin
  L := TStringList.Create;
  try
    L.Add('one'); L.Add('two');
    L.Strings[1] := 'TWO';
    L[0] := 'ONE';
    for I := 0 to L.Count - 1 do Print(L[I]);
    L.Text := 'a' + #13#10 + 'b';
    Print(IntToStr(L.Count) + L.Strings[1]);
  finally
    L.Free;
  end;
end.)", "ONE\nTWO\n2b\n"},
    {"LibraryPropertiesAndConstants", uR"(uses TestOut;
begin
  Counter := TEST_INT;
  Counter := Counter + 1;
  Print(IntToStr(Counter) + ' ' + TEST_TEXT + ' ' + FloatToStr(TEST_REAL));
end.)", "8 INVALID_STRING_VALUE -1E-13\n"},
    {"IncDecAndTextRoutines", uR"(uses TestOut;
var I: Integer; S: string;
begin
  I := 5; Inc(I); Inc(I, 10); Dec(I, 2); Dec(I);
  S := 'Hello World';
  Delete(S, 6, 6); Insert(' there', S, 6);
  Print(IntToStr(I) + ' ' + S + ' ' + Copy('abcdef', 2, 3) + Copy('abcdef', 5) + ' ' +
        IntToStr(Pos('lo', 'Hello')) + ' ' + UpperCase('aBc') + LowerCase('DeF') + '[' + Trim('  x ') + ']' +
        Chr(65) + IntToStr(Ord('a')));
end.)", "13 Hello there bcdef 4 ABCdef[x]A97\n"},
    {"MathsRoutines", uR"(uses TestOut;
begin
  Print(IntToStr(Round(2.5)) + IntToStr(Round(3.5)) + IntToStr(Round(-2.5)) + ' ' + IntToStr(Trunc(-2.7)) + ' ' +
        FloatToStr(Int(2.7)) + ' ' + FloatToStr(Frac(2.75)) + ' ' + IntToStr(Abs(-4)) + ' ' + FloatToStr(Abs(-1.5)) + ' ' +
        IntToStr(Sqr(12)) + ' ' + FloatToStr(Sqrt(2.25)) + ' ' + FloatToStr(Power(2, 10)));
  Print(FormatFloat('0.000000', Sin(Pi / 2)) + ' ' + FormatFloat('0.000000', Cos(0)) + ' ' +
        FormatFloat('0.000000', ArcTan(1) * 4) + ' ' + FormatFloat('0.0000', Exp(1)) + ' ' + FloatToStr(Ln(1)));
end.)", "24-2 -2 2 0.75 4 1.5 144 1.5 1024\n1.000000 1.000000 3.141593 2.7183 0\n"},
    {"CommentsOfAllThreeKinds", uR"(uses TestOut; { braces }
(* parens
   over lines *)
begin // line
  Print('ok'); { Print('no'); }
end.)", "ok\n"},
};

class ScriptLanguage : public testing::TestWithParam<LanguageCase> {};

// The three checks go from cause to effect: a script that does not compile cannot run, and one
// that stops early has incomplete output. The first two are ASSERTs, so a failure is reported
// once, with the script's own error, and not again as an output mismatch.
TEST_P(ScriptLanguage, PrintsWhatPascalPrints)
{
    const LanguageCase& c = GetParam();
    const ScriptResult r = RunScript(c.source);
    // Line and column refer to the script's text, not to this C++ file, which is what finds the
    // faulty statement inside a long literal.
    ASSERT_TRUE(r.compiled) << Utf8(r.error.message) << " at " << r.error.line << ":" << r.error.col;
    ASSERT_TRUE(r.ran) << Utf8(r.error.message) << " at " << r.error.line << ":" << r.error.col;
    // The comparison is exact, so it also catches code that should not have run: texts such as
    // 'never' and 'wrong' in the scripts would appear as extra lines here.
    EXPECT_EQ(r.output, c.output);
}

// A new row in the table becomes a test without further registration. The lambda replaces
// GoogleTest's default index suffixes with the row's name, so inserting a row in the middle does
// not rename the tests after it.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptLanguage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LanguageCase>& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// An index expression that replaces the very variable being indexed: as in Pascal, the index
// is computed first and the variable's new value is indexed.
TEST(ScriptLanguageSafety, IndexExpressionThatReassignsTheIndexedVariable)
{
    // Clobber replaces A, V and S and then returns 2. A[Clobber] therefore reads B's 9, not the
    // old 7. V holds an array when the expression starts but the number 5 when it is indexed,
    // hence the type error. S has shrunk from 'abc' to 'x', so index 2 lies past its end. An
    // engine that kept a pointer or a length from before the call would read replaced storage in
    // these places.
    const ScriptResult r = RunScript(uR"(uses TestOut;
var A, B: array[1..3] of Integer; V; S: string;
function Clobber: Integer; begin A := B; V := 5; S := 'x'; Result := 2; end;
begin
  A[2] := 7; B[2] := 9; S := 'abc';
  Print(IntToStr(A[Clobber]));
  A[2] := 7;
  V := A;
  try Print(IntToStr(V[Clobber])); except on E: Exception do Print(E.Message); end;
  S := 'abc';
  try Print(S[Clobber]); except on E: Exception do Print(E.Message); end;
  A[Clobber] := 1;
  Print(IntToStr(A[2]) + IntToStr(B[2]));
end.)");
    // The two failing index expressions are caught by the script's own try blocks, so the run as a
    // whole must still succeed.
    ASSERT_TRUE(r.ran) << Utf8(r.error.message) << " at " << r.error.line << ":" << r.error.col;
    // The final 19 is two values: the assignment A[Clobber] := 1 first copies B into A and then
    // sets A[2] to 1, while B[2] keeps its 9. It shows both that the write lands in the new array
    // and that A := B made a copy, not a shared array.
    EXPECT_EQ(r.output, "9\nArray type required\nIndex out of bounds (2)\n19\n");
}

}  // namespace
