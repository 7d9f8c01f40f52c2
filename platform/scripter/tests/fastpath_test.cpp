// The interpreter's compile-time fast paths against its general path: the same operations on
// variables declared as whole numbers and reals (fast) and on variants (general), over random
// and edge values, must print the same results and fail with the same errors.
#include "sctest_util.h"

#include "platform/scripter/scnumfmt.h"

#include <random>

#include <gtest/gtest.h>

namespace {

// Generates Pascal script text in which an operation is written twice, once on typed variables and
// once on untyped variants holding the same values, then runs it and compares the printed lines
// two by two. The literal writers feed the Add helpers, which append statements to a body; the
// arithmetic test wraps its two bodies into programs and reads the result from the shared
// testOut() lines. That pairing works only if a statement prints exactly one line whether it
// succeeds or fails. The other two tests use fixed programs: one checks the message and line of
// errors that escape, the other the text built by chained sums.
std::u16string Lit(int64_t v)
{
    return v == INT64_MIN ? u"(-9223372036854775807 - 1)" : ScIntToStr(v);
}

// The value must be a multiple of 1/1024, because the cast drops what is left: 0.5 becomes (512 /
// 1024) and -2.25 becomes (-2304 / 1024), while 0.1 would turn into 102 / 1024. The product must
// also fit in 64 bits.
std::u16string Lit(double v)
{
    // Written as a quotient of whole numbers, so that no decimal reading stands between.
    return u"(" + ScIntToStr(static_cast<int64_t>(v * 1024.0)) + u" / 1024)";
}

// One line per evaluation; the fast and the general form are printed one after the other.
void AddStatements(std::u16string& body, const std::u16string& fast, const std::u16string& general)
{
    // Each form gets its own try, so a failing fast form cannot keep the general one from running.
    // A statement passed in must print exactly once on success, since its failure prints exactly
    // one message; anything else would shift every later pair.
    for (const std::u16string* e : {&fast, &general})
        body += u"  try " + *e + u" except on E: Exception do Print(E.Message); end;\n";
}

void AddPair(std::u16string& body, const std::u16string& fast, const std::u16string& general)
{
    AddStatements(body, u"Print(" + fast + u");", u"Print(" + general + u");");
}

// A comparison as an if's condition, which the fast path fuses with the if.
void AddIfPair(std::u16string& body, const std::u16string& fast, const std::u16string& general)
{
    // Both branches print, so a wrong jump shows up as a different word and the line count stays
    // the same either way.
    for (const std::u16string* c : {&fast, &general})
        body += u"  try if " + *c + u" then Print('then') else Print('else'); except on E: Exception do Print(E.Message); end;\n";
}

TEST(ScriptFastPath, TypedAndVariantArithmeticAgree)
{
    // The fixed seed repeats the same programs on every run with a given standard library. Another
    // library may map the generator's output to other numbers, as the distribution's algorithm is
    // not prescribed.
    std::mt19937_64 rng(7);
    // 3037000499 is the largest whole number whose square fits in a signed 64-bit integer; the
    // square of 3037000500 is just beyond it. The other large entries sit at the limits of 32 and
    // 64 bits.
    std::vector<int64_t> wholes{0, 1, -1, 2, -7, 7, 3, INT32_MAX, INT32_MIN, 65536, 3037000499LL, -3037000500LL,
                                INT64_MAX, INT64_MIN, 1LL << 40};
    std::uniform_int_distribution<int64_t> small(-1000, 1000);
    for (int i = 0; i < 12; ++i)
        wholes.push_back(small(rng));
    // All of these are multiples of 1/1024, as Lit requires.
    const std::vector<double> reals{0.0, 0.5, -2.25, 1e6, -3.75, 1024.0};
    // Half the cases run on globals of the main block, half on locals of a routine: the fast
    // nodes read both kinds of slot.
    std::u16string bodies[2];
    size_t turn = 0;
    const char16_t* intOps[] = {u"+", u"-", u"*", u"div", u"mod", u"shl", u"shr", u"/"};
    const char16_t* cmpOps[] = {u"<", u"<=", u"=", u"<>", u">", u">="};
    // A takes the even positions of the list and B those divisible by three, which keeps the
    // program small: 27 values give 14 times 9, or 126 pairs. Inserting a value in the middle
    // therefore changes which pairs are formed.
    for (size_t i = 0; i < wholes.size(); i += 2) {
        for (size_t j = 0; j < wholes.size(); j += 3) {
            std::u16string& body = bodies[turn++ % 2];
            // The variants are assigned from A and B rather than from the literals again, so both
            // forms start from the same stored values.
            body += u"  A := " + Lit(wholes[i]) + u"; B := " + Lit(wholes[j]) + u"; VA := A; VB := B;\n";
            for (const char16_t* op : intOps) {
                const std::u16string o(op);
                // The operator / yields a real even for two whole numbers, so its result needs
                // FloatToStr.
                const bool real = o == u"/";
                const std::u16string conv = real ? u"FloatToStr" : u"IntToStr";
                AddPair(body, conv + u"(A " + o + u" B)", conv + u"(VA " + o + u" VB)");
                // The literal 3 is never zero, so div, mod and / are also tried without a division
                // error in the rounds where B is 0 and the forms above print a message instead.
                AddPair(body, conv + u"(A " + o + u" 3)", conv + u"(VA " + o + u" 3)");
            }
            for (const char16_t* op : cmpOps) {
                const std::u16string o(op);
                AddPair(body, u"BoolToStr(A " + o + u" B, True)", u"BoolToStr(VA " + o + u" VB, True)");
                // turn was already advanced when the body was chosen, so this picks the 6th, 12th
                // and so on up to the 126th pair. Those all lie in bodies[1], which means that
                // these conditions run on locals of the routine.
                if (turn % 6 == 0) {
                    AddIfPair(body, u"A " + o + u" B", u"VA " + o + u" VB");
                    AddIfPair(body, u"A div 2 " + o + u" 3", u"VA div 2 " + o + u" 3");
                }
            }
            AddPair(body, u"IntToStr(-A)", u"IntToStr(-VA)");
            // If the sum fails, the exception skips the Print and the handler prints the message,
            // so there is still one line for each form.
            AddStatements(body, u"C := A * 2 + B; Print(IntToStr(C));", u"VC := VA * 2 + VB; Print(IntToStr(VC));");
        }
    }
    // Literal divisors, which divide by multiplying with their reciprocal.
    for (size_t i = 0; i < wholes.size(); ++i) {
        // Every entry serves as a dividend here, including INT64_MIN, which the pairs above do not
        // reach.
        std::u16string& body = bodies[turn++ % 2];
        body += u"  A := " + Lit(wholes[i]) + u"; VA := A;\n";
        for (const char16_t* d : {u"2", u"7", u"1000", u"65537", u"2147483647"})
            for (const char16_t* op : {u" div ", u" mod "})
                AddPair(body, u"IntToStr(A" + std::u16string(op) + d + u")", u"IntToStr(VA" + std::u16string(op) + d + u")");
    }
    for (const double x : reals) {
        for (const double y : reals) {
            std::u16string& body = bodies[turn++ % 2];
            // A is 3 throughout this loop and stands for the whole-number operand in the mixed
            // expressions below, on the right of X and on the left of Y.
            body += u"  X := " + Lit(x) + u"; Y := " + Lit(y) + u"; VX := X; VY := Y; A := 3; VA := 3;\n";
            for (const char16_t* op : {u"+", u"-", u"*", u"/"}) {
                const std::u16string o(op);
                AddPair(body, u"FloatToStr(X " + o + u" Y)", u"FloatToStr(VX " + o + u" VY)");
                AddPair(body, u"FloatToStr(X " + o + u" A)", u"FloatToStr(VX " + o + u" VA)");
                AddPair(body, u"FloatToStr(A " + o + u" Y)", u"FloatToStr(VA " + o + u" VY)");
            }
            for (const char16_t* op : cmpOps) {
                const std::u16string o(op);
                AddPair(body, u"BoolToStr(X " + o + u" Y, True)", u"BoolToStr(VX " + o + u" VY, True)");
                AddPair(body, u"BoolToStr(A " + o + u" Y, True)", u"BoolToStr(VA " + o + u" VY, True)");
                AddIfPair(body, u"X " + o + u" Y", u"VX " + o + u" VY");
                AddIfPair(body, u"X * 2 " + o + u" 1", u"VX * 2 " + o + u" 1");
            }
            // For the negative values of X the root fails before Y is subtracted, so the messages
            // are compared instead of the numbers.
            AddPair(body, u"FloatToStr(Sqrt(X) - Y)", u"FloatToStr(Sqrt(VX) - VY)");
            AddStatements(body, u"Z := X * Y - A; Print(FloatToStr(Z));", u"VZ := VX * VY - VA; Print(FloatToStr(VZ));");
        }
    }
    // Names declared without a type are variants. The same declarations serve both programs:
    // before the main block they make globals, inside Run they make locals.
    const std::u16string vars = u"var A, B, C: Integer; X, Y, Z: Double; VA, VB, VC, VX, VY, VZ;\n";
    for (const std::u16string& source : {u"uses TestOut;\n" + vars + u"begin\n" + bodies[0] + u"end.",
                                         u"uses TestOut;\nprocedure Run;\n" + vars + u"begin\n" + bodies[1] + u"end;\nbegin Run; end."}) {
        // Starts from an empty list, so that the pairs counted below belong to this program alone.
        ResetTestOut();
        const ScriptResult r = RunScript(source);
        // Errors of single operations are caught inside the script, so a failure here means that
        // the program as a whole did not compile or run.
        ASSERT_TRUE(r.ran) << Utf8(r.error.message) << " at " << r.error.line;
        const std::vector<std::u16string>& lines = testOut().lines;
        // With an odd count some statement printed too little or too much, and the pairs would no
        // longer line up.
        ASSERT_EQ(lines.size() % 2, 0u);
        // At most ten differences are reported for each program, since one broken operation can
        // spoil hundreds of pairs. The k / 2 in the message is the pair's number counted from
        // zero.
        int failures = 0;
        for (size_t k = 0; k + 1 < lines.size(); k += 2)
            if (lines[k] != lines[k + 1] && ++failures <= 10)
                ADD_FAILURE() << "pair " << k / 2 << ": fast " << Utf8(lines[k]) << ", general " << Utf8(lines[k + 1]);
    }
}

TEST(ScriptFastPath, FastOperationsReportErrorsWhereTheyHappen)
{
    // In each source the failing statement stands on the fourth line, after var, begin and the
    // assignments, which is what the check of error.line relies on. There is no try, so the error
    // ends the script.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"var A, B: Integer;\nbegin\n  A := 5; B := 0;\n  A := A div B;\nend.", "Division by zero"},
        {u"var A: Integer;\nbegin\n  A := 9223372036854775807;\n  A := A + 1;\nend.", "Integer overflow"},
        {u"var X: Double;\nbegin\n  X := 1;\n  X := X / 0;\nend.", "Division by zero"},
        {u"var X: Double;\nbegin\n  X := -1;\n  X := Sqrt(X) + 1;\nend.", "Invalid floating point operation"},
    };
    for (const auto& [source, message] : cases) {
        const ScriptResult r = RunScript(source);
        EXPECT_FALSE(r.ran) << Utf8(source);
        EXPECT_EQ(Utf8(r.error.message), message) << Utf8(source);
        EXPECT_EQ(r.error.line, 4) << Utf8(source);
    }
}

}  // namespace

// Sums of three or more operands and texts grown in place (S := S + ... on a local text) give what
// the operators give one by one: texts, numbers and variants mixed, a failing part that leaves S
// as it was, and parts that read S itself.
TEST(ScriptFastPath, TextsBuiltInPlaceAgreeWithTheOperators)
{
    ResetTestOut();
    // S is printed again after each try, which shows that a failing sum has not left a half-built
    // text behind: after S + 'c' + IntToStr(StrToInt('q')) it must still be ab, not abc. Where S
    // occurs again on the right, its old value counts: 'x' + S + 'y' + S gives xabyab.
    const ScriptResult r = RunScript(uR"(uses TestOut;
var G: string;
procedure Run;
var S: string; V; I: Integer; X: Double;
begin
  S := 'ab'; S := S + 'c' + 'd'; Print(S);
  S := 'ab'; S := S + IntToStr(5) + ' ' + 'x'; Print(S);
  S := 'ab'; try S := S + 'c' + IntToStr(StrToInt('q')); except on E: Exception do Print(E.Message); end; Print(S);
  S := 'ab'; try S := S + 1 + 'c'; except on E: Exception do Print(E.Message); end; Print(S);
  S := 'ab'; try S := S + 'c' + 1.5; except on E: Exception do Print(E.Message); end; Print(S);
  S := 'ab'; X := 2.5; try S := S + 'c' + X; except on E: Exception do Print(E.Message); end; Print(S);
  V := 1; S := 'ab'; try S := S + V + V; except on E: Exception do Print(E.Message); end; Print(S);
  V := True; S := 'ab'; try S := S + 'c' + V; except on E: Exception do Print(E.Message); end; Print(S);
  S := '4'; S := S + '5' + 1; Print(S);
  S := '4'; try S := S + 1 + '5' + 'x'; except on E: Exception do Print(E.Message); end; Print(S);
  S := '4'; S := S + 1 + '5'; Print(S);
  S := '4'; try S := S + 'x' + 1 + '5'; except on E: Exception do Print(E.Message); end; Print(S);
  S := 'ab'; S := S + S + S; Print(S);
  S := 'ab'; S := 'x' + S + 'y' + S; Print(S);
  S := 'ab'; S := S + 'c'; Print(S);
  V := 2; I := 3;
  try Print(V + I + 'z'); except on E: Exception do Print(E.Message); end;
  try Print(V + I + '7'); except on E: Exception do Print(E.Message); end;
  try Print('z' + V + I); except on E: Exception do Print(E.Message); end;
  Print(V + V + V); Print(I + I + I);
  S := ''; for I := 1 to 5 do S := S + IntToStr(I) + ','; Print(S);
  G := 'g'; G := G + 'h' + 'i'; Print(G);
end;
begin Run; end.)");
    ASSERT_TRUE(r.ran) << Utf8(r.error.message) << " at " << r.error.line;
    // A text added to a number is converted to a number, and the sum goes from left to right. So
    // '4' + '5' + 1 joins first and gives 46, while '4' + 1 + '5' gives 5 and then 10, and 'ab' +
    // 1 fails with this message.
    const std::string noNumber = "Could not convert variant of type (String) into type (Double)\n";
    EXPECT_EQ(r.output, "abcd\nab5 x\n'q' is not a valid integer value\nab\n" + noNumber + "ab\n" + noNumber + "ab\n" +
                            noNumber + "ab\n" + noNumber + "ab\n" + noNumber + "ab\n46\n" + noNumber + "4\n10\n" + noNumber +
                            "4\nababab\nxabyab\nabc\n" + noNumber + "12\n" + noNumber + "6\n9\n1,2,3,4,5,\nghi\n");
}
