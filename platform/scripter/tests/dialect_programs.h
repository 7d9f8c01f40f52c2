// Small programs written in both dialects: the Pascal-syntax form as declarations and a main
// block (the form the comparison with Free Pascal compiles too) and the Basic-syntax form whole.
// Both print the same lines.
#pragma once

// Holds a table of script sources as string literals; nothing here compiles or runs them. Each
// entry states one program twice, so a statement changed in one dialect needs the matching change
// in the other, or the two outputs part. No expected output is stored beside them, so a difference
// shows only when the forms are run and compared. The Pascal form is split in two and needs a
// frame around it, while the Basic form can be run as it stands.
struct DialectProgram {
    const char* name;
    // Variables and routines without a uses clause; whoever builds the program has to make Print
    // available ahead of them, as each body calls it.
    const char* pascalDecls;
    // Bare statements, to be wrapped in begin and end. The variables they use are declared in
    // pascalDecls, so the two parts belong together.
    const char* pascalBody;
    // Begins with its own Imports line, so nothing goes before it. Operator precedence differs
    // from Pascal: Not A > B negates the whole comparison, where Pascal needs not (A > B), and -2
    // ^ 2 is -(2 ^ 2), or -4, matching -Power(2, 2).
    const char* basic;
    // Entries are filled by position, so with the default an entry names this flag just to opt
    // out, as the last one does for SwapPair, Two and Counter.
    bool freePascal = true;  // false: calls the test library, which Free Pascal has not
};

// Values chosen so that a wrong rule changes the output. Division truncates toward zero: -7 div 2
// is -3 with remainder -1, where flooring would give -4 and 1. The first loop breaks at 8 and so
// sums 1 to 7, giving 28; the stepped one collects 1, 8 and 15. Swap turns 1 and 2 into 2 and 1,
// then Bump logs 102 and 101 while X and Y keep their values, since N is passed by value.
// Short-circuiting calls Hit twice; full evaluation would call it four times.
inline const DialectProgram kDialectPrograms[] = {
    {"arithmetic, integer division and modulo of negatives", R"(var A, B: Integer; X: Double;)", R"(
  A := -7; B := 2;
  Print(IntToStr(A div B) + ' ' + IntToStr(A mod B) + ' ' + IntToStr(7 div -2) + ' ' + IntToStr(7 mod -2));
  Print(IntToStr(-8 div 3) + ' ' + IntToStr(-8 mod 3) + ' ' + IntToStr((A + 1) * (B - 5)) + ' ' + IntToStr(2 + 3 * 4 - 6 div 4));
  X := 7 / 2; Print(FloatToStr(X) + ' ' + FloatToStr(Power(2, 10)) + ' ' + FloatToStr(Power(2, -1)) + ' ' + FloatToStr(-Power(2, 2)));
  Print(IntToStr(17 xor 5) + ' ' + IntToStr(12 and 10) + ' ' + IntToStr(12 or 3) + ' ' + BoolToStr(not (A > B), True));)",
     R"(Imports TestOut
Dim A, B As Integer
Dim X As Double
A = -7
B = 2
Print(IntToStr(A \ B) & " " & IntToStr(A Mod B) & " " & IntToStr(7 \ -2) & " " & IntToStr(7 Mod -2))
Print(IntToStr(-8 \ 3) & " " & IntToStr(-8 Mod 3) & " " & IntToStr((A + 1) * (B - 5)) & " " & IntToStr(2 + 3 * 4 - 6 \ 4))
X = 7 / 2
Print(FloatToStr(X) & " " & FloatToStr(2 ^ 10) & " " & FloatToStr(2 ^ -1) & " " & FloatToStr(-2 ^ 2))
Print(IntToStr(17 Xor 5) & " " & IntToStr(12 And 10) & " " & IntToStr(12 Or 3) & " " & BoolToStr(Not A > B, True))
)"},
    {"texts", R"(var S: string;)", R"(
  S := 'Hello';
  S := S + ', ' + 'World';
  Print(S + ' ' + IntToStr(Length(S)) + ' ' + Copy(S, 1, 4) + ' ' + UpperCase(S));
  Print('it''s ' + IntToStr(Pos('World', S)) + ' ' + IntToStr(3) + 'x' + FloatToStr(2.5));
  if S <> 'Hello' then Print('differs');
  if 'abc' < 'abd' then Print('ordered');)",
     R"(Imports TestOut
Dim S As String
S = "Hello"
S = S & ", " + "World"
Print(S & " " & Length(S) & " " & Copy(S, 1, 4) & " " & UpperCase(S))
Print("it's " & Pos("World", S) & " " & 3 & "x" & 2.5)
If S <> "Hello" Then Print("differs")
If "abc" < "abd" Then Print("ordered")
)"},
    {"control flow", R"(var I, T: Integer; Names: string;
function Fact(N: Integer): Integer;
begin
  if N <= 1 then Result := 1 else Result := N * Fact(N - 1);
end;
function Grade(N: Integer): string;
begin
  case N of
    0: Result := 'zero';
    1, 2: Result := 'few';
    3..9: Result := 'some';
  else Result := 'many';
  end;
end;)", R"(
  T := 0;
  for I := 1 to 10 do begin
    if I = 8 then Break;
    T := T + I;
  end;
  Print(IntToStr(T));
  T := 0;
  for I := 10 downto 1 do T := T * 2 + I;
  Print(IntToStr(T));
  I := 0;
  while I < 100 do I := I * 2 + 1;
  Print(IntToStr(I));
  I := 50;
  repeat I := I - 40 until I < 0;
  Print(IntToStr(I));
  Names := '';
  I := 1;
  while I <= 20 do begin Names := Names + IntToStr(I) + ','; I := I + 7; end;
  I := 0;
  while True do begin I := I + 1; if I > 3 then Break; end;
  Print(Names + ' ' + IntToStr(I) + ' ' + IntToStr(Fact(10)));
  for I := 0 to 10 do
    if I mod 4 = 0 then Print(Grade(I))
    else if I = 5 then Print('five')
    else if I = 7 then Print('seven');)",
     R"(Imports TestOut
Function Fact(N As Integer) As Integer
  If N <= 1 Then
    Fact = 1
  Else
    Fact = N * Fact(N - 1)
  End If
End Function

Function Grade(N As Integer) As String
  Select Case N
    Case 0
      Grade = "zero"
    Case 1, 2
      Grade = "few"
    Case 3 To 9
      Grade = "some"
    Case Else
      Grade = "many"
  End Select
End Function

Dim I, T As Integer
Dim Names As String
T = 0
For I = 1 To 10
  If I = 8 Then Exit For
  T = T + I
Next I
Print(IntToStr(T))
T = 0
For I = 10 To 1 Step -1
  T = T * 2 + I
Next
Print(IntToStr(T))
I = 0
While I < 100
  I = I * 2 + 1
Wend
Print(IntToStr(I))
I = 50
Do
  I = I - 40
Loop Until I < 0
Print(IntToStr(I))
Names = ""
For I = 1 To 20 Step 7
  Names = Names & I & ","
Next
I = 0
Do
  I = I + 1
  If I > 3 Then Exit Do
Loop
Print(Names & " " & I & " " & Fact(10))
For I = 0 To 10
  If I Mod 4 = 0 Then
    Print(Grade(I))
  ElseIf I = 5 Then
    Print("five")
  ElseIf I = 7 Then
    Print("seven")
  End If
Next
)"},
    {"by-reference arguments", R"(var X, Y: Integer; S: string;
procedure Swap(var A, B: Integer);
var T: Integer;
begin
  T := A; A := B; B := T;
end;
procedure Bump(N: Integer; var Log: string);
begin
  N := N + 100;
  Log := Log + IntToStr(N) + ';';
end;)", R"(
  X := 1; Y := 2; S := '';
  Swap(X, Y);
  Bump(X, S); Bump(Y, S);
  Print(IntToStr(X) + ' ' + IntToStr(Y) + ' ' + S);)",
     R"(Imports TestOut
Dim X, Y As Integer, S As String
Sub Swap(ByRef A As Integer, ByRef B As Integer)
  Dim T As Integer = A
  A = B
  B = T
End Sub
Sub Bump(ByVal N As Integer, ByRef Log As String)
  N = N + 100
  Log = Log & N & ";"
End Sub
X = 1
Y = 2
S = ""
Swap(X, Y)
Bump(X, S)
Bump(Y, S)
Print(IntToStr(X) & " " & IntToStr(Y) & " " & S)
)"},
    {"exceptions", R"(var I: Integer;)", R"(
  try
    try I := 0; I := 10 div I; finally Print('finally'); end;
  except
    on E: Exception do Print('caught ' + E.Message);
  end;
  try
    I := StrToInt('12a');
  except
    Print('bad number');
  end;
  try Print('no error'); finally Print('done'); end;)",
     R"(Imports TestOut
Dim I As Integer
Try
  Try
    I = 0
    I = 10 \ I
  Finally
    Print("finally")
  End Try
Catch E As Exception
  Print("caught " & E.Message)
End Try
Try
  I = StrToInt("12a")
Catch
  Print("bad number")
End Try
Try
  Print("no error")
Finally
  Print("done")
End Try
)"},
    {"short-circuit evaluation", R"(var Calls: Integer;
function Hit(V: Boolean): Boolean;
begin
  Calls := Calls + 1;
  Result := V;
end;)", R"(
  Calls := 0;
  if Hit(False) and Hit(True) then Print('no');
  if Hit(True) or Hit(True) then Print('yes');
  Print(IntToStr(Calls));)",
     R"(Imports TestOut
Dim Calls As Integer
Function Hit(V As Boolean) As Boolean
  Calls = Calls + 1
  Hit = V
End Function
Calls = 0
If Hit(False) AndAlso Hit(True) Then Print("no")
If Hit(True) OrElse _
   Hit(True) Then Print("yes")
Print(IntToStr(Calls))
)"},
    {"calls into the test library", R"(var A, B: Double;)", R"(
  A := 1.5; B := 2;
  SwapPair(A, B);
  Counter := Two(4, 2);
  Print(FloatToStr(A) + ' ' + FloatToStr(B) + ' ' + IntToStr(Counter + TEST_INT) + ' ' + TEST_TEXT);)",
     R"(imports testout ' the library's names in any letter case
Dim A As Double = 1.5, B As Double = 2
SWAPPAIR(A, B)
counter = Two(4, 2)
REM the property and a constant
print(FloatToStr(A) & " " & FloatToStr(B) & " " & IntToStr(Counter + Test_Int) & " " & TEST_TEXT)
)", false},
};
