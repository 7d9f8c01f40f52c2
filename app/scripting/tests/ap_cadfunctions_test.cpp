// The "CADFunctions" library: its declarations (names by the naming rule, counts, kinds and
// hints), a script that builds and walks a drawing through the engine, the conversions of each
// argument type, text results kept, and the functions this engine lacks.
#include "app/scripting/ap_cadfunctions.h"
#include "app/scripting/ap_cadfunctions_support.h"
#include "app/scripting/tests/ap_script_run.h"

#include "app/shell/ks_engine_attach.h"
#include "zv_test_paths.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

const TatClass& Declared(TatScripter& engine)
{
    EXPECT_EQ(ApRunScript(engine, "uses CADFunctions; function Run: string; begin Result := 'ok'; end;"), u"ok");
    return *engine.LoadLibrary(u"CADFunctions")->Classes().front();
}

TEST(CadFunctionsLibrary, DeclaresItsFunctionsByTheNamingRule)
{
    TatScripter engine;
    const TatClass& c = Declared(engine);
    ASSERT_EQ(c.Methods().size(), 499u);
    EXPECT_TRUE(c.Properties().empty());
    EXPECT_TRUE(c.Constants().empty());
    std::set<std::u16string> names;
    for (const TatMethod& m : c.Methods()) {
        EXPECT_TRUE(names.insert(m.name).second) << ApAscii(m.name);
        EXPECT_TRUE(m.varArgs.empty());
    }
    for (const char16_t* name : {u"CAD_BlockAddLine", u"CAD_Paint_PtbufAddArc", u"CAD_Mru_Load", u"CAD_Create2",
                                 u"CAD_Initialize", u"CAD_Initialize2", u"CAD_CbCopy2", u"CAD_CbCopy2_2",
                                 u"CAD_ZoomRect"})
        EXPECT_TRUE(names.count(name)) << ApAscii(name);
    // Exports no script may call have no function.
    for (const char16_t* name : {u"CAD_EventSetProc", u"CAD_CoordWndToDrw", u"CAD_EntTransform", u"CAD_ExpGetVertex",
                                 u"CAD_ExpGetVertex2", u"CAD_GetPolarPoint", u"CAD_XDataSet"})
        EXPECT_FALSE(names.count(name)) << ApAscii(name);
    EXPECT_EQ(c.Methods().front().name, u"CAD_EventReturnCode");
    EXPECT_EQ(c.Methods()[482].name, u"CAD_Paint_FontSelect");
    EXPECT_EQ(c.Methods()[483].name, u"CAD_GetFigureDirection");
    EXPECT_EQ(c.Methods().back().name, u"CAD_ZoomRect");

    const auto find = [&](std::u16string_view name) -> const TatMethod& {
        for (const TatMethod& m : c.Methods())
            if (m.name == name)
                return m;
        ADD_FAILURE() << ApAscii(name);
        return c.Methods().front();
    };
    struct Case {
        const char16_t* name;
        int32_t argCount;
        TatTypeKind kind;
        const char16_t* hints;
    };
    const Case cases[] = {
        {u"CAD_BlockAddLine", 5, tkInteger, u"hBlock: integer; X1: Double; Y1: Double; X2: Double; Y2: Double"},
        {u"CAD_WndExeCommand", 3, tkInteger, u"hZvWnd: integer; Command: Integer; CmdParam: Integer"},
        {u"CAD_StrGet", 1, tkVariant, u"szTag: PWideChar"},
        {u"CAD_PropGetFloat", 2, tkVariant, u"hObject: integer; idProp: Integer"},
        {u"CAD_GetErrorStr", 0, tkVariant, u""},
        {u"CAD_EventReturnCode", 1, tkNone, u"Code: Integer"},
        {u"CAD_PropGetStr2", 2, tkInteger, u"hObject: integer; idProp: Integer"},
        {u"CAD_GetFigureDirection", 1, tkEnumeration, u"AhEntity: integer"},
        {u"CAD_CombinedFigures", 3, tkVariant, u"AhEntity: integer; AhEntity2: integer; AMinEntityDistance: TFloatType"},
    };
    for (const Case& k : cases) {
        const TatMethod& m = find(k.name);
        EXPECT_EQ(m.argCount, k.argCount) << ApAscii(k.name);
        EXPECT_EQ(m.resultKind, k.kind) << ApAscii(k.name);
        EXPECT_EQ(m.hints, k.hints) << ApAscii(k.name);
    }
}

// The counts of the full library; exact only where this engine has every export it forwards.
TEST(CadFunctionsLibrary, CountsPerArgumentCountAndResultKind)
{
    std::vector<std::string> missing;
    for (size_t i = 0; i < kApCadFunctionRowCount; ++i)
        if (kApCadFunctionRows[i].argCount < 0)
            missing.push_back(ApAscii(kApCadFunctionRows[i].name));
    TatScripter engine;
    const TatClass& c = Declared(engine);
    std::map<TatTypeKind, int> kinds;
    for (const TatMethod& m : c.Methods())
        ++kinds[m.resultKind];
    EXPECT_EQ(kinds[tkInteger], 480);
    EXPECT_EQ(kinds[tkVariant], 16);
    EXPECT_EQ(kinds[tkNone], 2);
    EXPECT_EQ(kinds[tkEnumeration], 1);
    if (!missing.empty()) {
        std::string list;
        for (const std::string& name : missing)
            list += " " + name;
        GTEST_SKIP() << missing.size() << " exports are not in this engine yet:" << list;
    }
    std::map<int32_t, int> byCount;
    for (const TatMethod& m : c.Methods())
        ++byCount[m.argCount];
    // Three exports take the size of the memory a host hands them beside its address, so it is
    // checked before use: zvFontAddBin (three parameters), zvDrwLoadMem and zvDrwAddImage3 (four).
    const std::map<int32_t, int> expected = {{0, 25}, {1, 109}, {2, 113}, {3, 67}, {4, 44}, {5, 56},  {6, 19}, {7, 28},
                                             {8, 15}, {9, 15},  {10, 2},  {11, 2}, {12, 1}, {13, 1}, {14, 1}, {15, 1}};
    EXPECT_EQ(byCount, expected);
    std::map<std::u16string, int> words;
    for (const TatMethod& m : c.Methods())
        for (size_t at = m.hints.find(u": "); at != std::u16string::npos; at = m.hints.find(u": ", at + 1)) {
            const size_t end = m.hints.find(u';', at);
            ++words[m.hints.substr(at + 2, end == std::u16string::npos ? std::u16string::npos : end - at - 2)];
        }
    const std::map<std::u16string, int> expectedWords = {
        {u"integer", 537}, {u"Integer", 314}, {u"Double", 664}, {u"PWideChar", 135}, {u"TFloatType", 3}};
    EXPECT_EQ(words, expectedWords);
}

class CadFunctionsScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ksAttachEngine();
        zvInitialize();
    }
    std::u16string Run(const std::string& body)
    {
        return ApRunScript(engine, "uses CADFunctions, CADConstants; function Run: string; " + body);
    }
    TatScripter engine;
};

// A host object a script makes counts against its run's memory bound: a loop that makes drawings
// ends by the bound.
TEST_F(CadFunctionsScripts, TheDrawingsAScriptMakesCountAgainstItsMemoryBound)
{
    engine.SetMemoryBound(2 * 1024 * 1024);
    EXPECT_EQ(Run("var D, N: Integer; begin N := 0; while N < 1000 do begin D := CAD_CreateDrawing; N := N + 1; end; "
                  "Result := IntToStr(N); end;"),
              u"error: Script stopped: it holds more than its limit of 2 MB of memory");
}

TEST_F(CadFunctionsScripts, AScriptBuildsWalksEditsAndErasesADrawing)
{
    std::ifstream file(zvCadFunctionsWalk, std::ios::binary);
    const std::string walk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(walk.empty());
    const std::u16string result = ApRunScript(
        engine, "uses CADFunctions, CADConstants;\n" + walk + "function Run: string; begin Result := WalkDrawing(''); end;");
    EXPECT_EQ(result, u"101 103 102 20.5 2.5 0 Cut 1 2");
}

TEST_F(CadFunctionsScripts, ArgumentsConvertByTheirParameterTypes)
{
    // Integers: reals half to even, a text with a comma; texts: an empty one is an empty string.
    EXPECT_EQ(Run("begin CAD_StrAdd('ZV_SCRIPT_T', ''); Result := '[' + CAD_StrGet('ZV_SCRIPT_T') + ']'; end;"), u"[]");
    EXPECT_EQ(Run(R"(var drw, blk, line: Integer; begin
  drw := CAD_CreateDrawing; blk := CAD_DrwGetFirstObject(drw, CAD_OBJ_BLOCK);
  line := CAD_BlockAddLine(blk, 0, 0, 1, 0);
  Result := IntToStr(CAD_PropGetInt(line, 5000.5)) + ' ' + IntToStr(CAD_PropGetInt('5001,4', 5001 + 0.5)) + ' ' +
            IntToStr(CAD_PropGetInt(line, '5029,5'));
  CAD_DeleteDrawing(drw); end;)"),
              u"0 0 101");
    // A handle that a script shows as negative reaches the engine unchanged (and fails there).
    EXPECT_EQ(Run("begin Result := IntToStr(CAD_EntErase(-5, 1)) + ' ' + IntToStr(CAD_GetErrorCode); end;").substr(0, 2),
              u"0 ");
    EXPECT_EQ(Run("begin Result := IntToStr(CAD_BlockAddLine(1, 2, 3)); end;").substr(0, 8), u"compile:");
    EXPECT_EQ(Run("begin CAD_Paint_SetPixel(0, 1, 2, 3); CAD_EventReturnCode(0); Result := 'none'; end;"), u"none");
}

TEST_F(CadFunctionsScripts, MemoryArgumentsAreMadeFromScriptValues)
{
    // A drawing saved into a block the wrapper makes, and loaded from a script's bytes: an
    // address a script hands in is never used.
    EXPECT_EQ(Run(R"(var drw: Integer; begin
  drw := CAD_CreateDrawing;
  Result := IntToStr(CAD_DrwLoadMem(drw, 'not a drawing', 1000000, 0)) + ' ' +
            BoolToStr(CAD_DrwSaveMem(drw, 12345678, 100000) > 0);
  CAD_DeleteDrawing(drw); end;)"),
              u"0 -1");
}

TEST(CadFunctionsMissing, AFunctionTheEngineLacksFailsWhenCalled)
{
    for (size_t i = 0; i < kApCadFunctionRowCount; ++i) {
        if (kApCadFunctionRows[i].argCount >= 0)
            continue;
        const std::string name = ApAscii(kApCadFunctionRows[i].name);
        EXPECT_EQ(ApEvaluate("CADFunctions", "IntToStr(" + name + "(1, 2))"),
                  u"error: " + ApWide(name) + u": not available in this engine");
        return;
    }
    GTEST_SKIP() << "this engine has every export the library forwards";
}

} // namespace
