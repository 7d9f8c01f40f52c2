// The "CommonUtils" library driven by scripts: its declarations, each routine with its edge cases,
// the two swaps writing into the script's variables, single-character and string-list arguments,
// argument counts, and the dialogs through the answer seam.
#include "app/scripting/ap_commonutils.h"
#include "app/scripting/tests/ap_script_run.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_answers.h"
#include "app/shell/ks_platform.h"

namespace {

// Small scripts call the library's routines through the script engine, and their text results are
// compared with expected values. Failures come back as text too: "compile:" for a script that does
// not compile, "error:" for one that stops while running. The declaration test reads the library's
// class directly, and its indexes depend on the order in which the routines are declared. The
// dialog test replaces the user with scripted answers, which must be queued before the script that
// opens the dialog runs.
TEST(CommonUtilsLibrary, DeclaresThirtyFunctionsAndThreeConstantsInOrder)
{
    TatScripter engine;
    ASSERT_EQ(ApRunScript(engine, "uses CommonUtils; function Run: string; begin Result := ErrSubStr; end;"),
              u"SubStringError");
    // The lower-case name finds the library that the script called CommonUtils.
    TatScripterLibrary* library = engine.LoadLibrary(u"commonutils");
    ASSERT_NE(library, nullptr);
    const TatClass& c = *library->Classes().front();
    ASSERT_EQ(c.Methods().size(), 30u);
    EXPECT_TRUE(c.Properties().empty());
    ASSERT_EQ(c.Constants().size(), 3u);
    EXPECT_EQ(c.Constants()[0].name, u"ErrStrToInt");
    EXPECT_EQ(c.Constants()[2].name, u"ErrSubStr");
    EXPECT_EQ(c.Methods().front().name, u"EncodeStr");
    EXPECT_EQ(c.Methods().front().hints, u"AStr: str255");
    EXPECT_EQ(c.Methods()[4].hints, u"AStr: string; startPos: integer; endPos: integer");
    EXPECT_EQ(c.Methods()[5].resultKind, tkInteger);
    EXPECT_EQ(c.Methods()[16].name, u"cuSwapPoints");
    // varArgs lists the zero-based positions of arguments passed by reference; here all four
    // coordinates are written back.
    EXPECT_EQ(c.Methods()[16].varArgs, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(c.Methods()[17].varArgs, (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(c.Methods()[18].varArgs.empty());
    EXPECT_EQ(c.Methods().back().name, u"cuSaveFileDialog");
}

TEST(CommonUtilsLibrary, EachRoutineAsAScriptCallsIt)
{
    struct Case {
        const char* expression;
        std::u16string expected;
    };
    // Substring positions count from 1 and include both ends: 2 to 4 of 'machine' is 'ach'. An end
    // past the text is cut to its length, but a start after the end gives ErrSubStr. Failures are
    // ordinary return values: -999999 for a text that is no 32-bit integer, -500 for a character
    // not found, -1 for no sign. Angles run counterclockwise from the X axis, so straight down is
    // 1.5 Pi. In the last case 2.5 rounds to 2 and '3,5' to 4, which selects 'bcd'.
    const Case cases[] = {
        {"DecodeStr(EncodeStr('Plasma 45 A'))", u"Plasma 45 A"},
        {"IntToStr(Length(DecodeStr(EncodeStr(StringOfChar('x', 300)))))", u"255"},
        {"cuStrToWChar('abc')", u"abc"},
        {"BoolToStr(cuFileIsNamed('a.zvd', 'Noname'))", u"-1"},
        {"BoolToStr(cuFileIsNamed('Noname', 'Noname'))", u"0"},
        {"cuSubString('machine', 2, 4)", u"ach"},
        {"cuSubString('machine', 5, 99)", u"ine"},
        {"cuSubString('machine', 5, 2)", u"SubStringError"},
        {"cuSubString('machine', -2147483647, 2147483647)", u"machine"},
        {"cuSubString('', 1, 1)", u"SubStringError"},
        {"IntToStr(cuConvStrToInt('-42'))", u"-42"},
        {"IntToStr(cuConvStrToInt('4x'))", u"-999999"},
        {"IntToStr(cuConvStrToInt('99999999999'))", u"-999999"},
        {"IntToStr(cuStrLength('12345'))", u"5"},
        {"IntToStr(cuCharIndex('G01 X5', 'X'))", u"5"},
        {"IntToStr(cuCharIndex('G01', 'Xyz'))", u"-500"},
        {"IntToStr(cuCharCount('a,b,c', ','))", u"2"},
        {"IntToStr(cuSignIdx('X10-5'))", u"4"},
        {"IntToStr(cuSignIdx('X10'))", u"-1"},
        {"FloatToStr(cuSqrt(2.25))", u"1.5"},
        {"FloatToStr(cuSqr(-3))", u"9"},
        {"BoolToStr(cuPi = Pi)", u"-1"},
        {"FloatToStr(cuRadToDeg(cuDegToRad(90)))", u"90"},
        {"FloatToStr(cuGetAngleFromPoints(0, 0, 0, -1) / Pi)", u"1.5"},
        {"FloatToStr(cuGetAngleFromPoints(1, 1, 1, 1))", u"0"},
        {"cuFileExt('C:\\cut\\part.nc')", u".nc"},
        {"cuFileName('C:\\cut\\part.nc')", u"part"},
        {"cuFileNameFileExt('C:\\cut\\part.nc')", u"part.nc"},
        {"cuFilePath('C:\\cut\\part.nc')", u"C:\\cut\\"},
        {"IntToStr(ErrCharIdxNotFound)", u"-500"},
        // Integer arguments take the engine's conversion: halves to the even one, a comma as the point.
        {"cuSubString('abcdef', 2.5, '3,5')", u"bcd"},
    };
    // The expression is printed on failure, since every case shares this one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(ApEvaluate("CommonUtils", c.expression), c.expected) << c.expression;
}

TEST(CommonUtilsLibrary, SwapsWriteIntoTheScriptsVariables)
{
    TatScripter engine;
    // cuSwapPoints exchanges the first pair with the second, so 1 2 3 4 becomes 3 4 1 2;
    // cuSwapAngle then exchanges a and b, which gives 4 3 1 2.
    EXPECT_EQ(ApRunScript(engine, "uses CommonUtils; function Run: string; var a, b, c, d: Double; "
                                  "begin a := 1; b := 2; c := 3; d := 4; cuSwapPoints(a, b, c, d); "
                                  "cuSwapAngle(a, b); Result := FloatToStr(a) + FloatToStr(b) + FloatToStr(c) + "
                                  "FloatToStr(d); end;"),
              u"4312");
    TatScripter literal;
    // The literal 2.0 is no variable that the swap could write back to, so the script is refused.
    const std::u16string refused = ApRunScript(literal, "uses CommonUtils; function Run: string; var a: Double; "
                                                        "begin cuSwapAngle(a, 2.0); Result := ''; end;");
    // Only part of the message is matched, so the test does not depend on the rest of its wording.
    EXPECT_NE(refused.find(u"as variable reference"), std::u16string::npos) << std::string(refused.begin(), refused.end());
}

TEST(CommonUtilsLibrary, RefusesEmptyCharactersWrongCountsAndOtherObjects)
{
    // An empty text has no character to pass, which shows up only when the call runs.
    EXPECT_EQ(ApEvaluate("CommonUtils", "IntToStr(cuCharIndex('abc', ''))"), u"error: Range check error");
    EXPECT_EQ(ApEvaluate("CommonUtils", "IntToStr(cuCharCount('abc', ''))"), u"error: Range check error");
    // A wrong argument count is caught earlier, at compile time: two of three arguments here, one
    // for a routine without any below.
    EXPECT_EQ(ApEvaluate("CommonUtils", "cuSubString('abc', 1)").substr(0, 8), u"compile:");
    EXPECT_EQ(ApEvaluate("CommonUtils", "FloatToStr(cuPi(1))").substr(0, 8), u"compile:");
    EXPECT_EQ(ApEvaluate("CAM", "FloatToStr(cuPi)").substr(0, 8), u"compile:");
    TatScripter engine;
    // The list is a live object of another class, so the call is refused by class and not for a
    // missing object.
    EXPECT_EQ(ApRunScript(engine, "uses CommonUtils; function Run: string; var l: TList; "
                                  "begin l := TList.Create; cuGetDirList('*', l); Result := ''; end;"),
              u"error: cuGetDirList takes a string list (TStringList).");
}

TEST(CommonUtilsLibrary, DialogsAskTheSeam)
{
    CKsScriptedAnswers answers;
    // Declared after the answers, the scope ends first, so the answers outlive their use.
    const KsAnswersScope scope(answers);
    // The callback stands in for the user: it checks the filter that reached the dialog and fills
    // in the chosen name, which the script then gets as its result.
    answers.ExpectDialog(kKsIdOk, [](void* data) {
        auto& dialog = *static_cast<KsFileDialogData*>(data);
        EXPECT_EQ(dialog.filter, u"NC|*.nc");
        dialog.fileName = u"C:\\out\\p.nc";
    });
    EXPECT_EQ(ApEvaluate("CommonUtils", "cuOpenFileDialog('NC|*.nc', 'C:\\out\\')"), u"C:\\out\\p.nc");
    // A cancelled dialog gives the script an empty text, not an error.
    answers.ExpectDialog(kKsIdCancel, [](void*) {});
    EXPECT_EQ(ApEvaluate("CommonUtils", "cuSaveFileDialog('', '')"), u"");
}

} // namespace
