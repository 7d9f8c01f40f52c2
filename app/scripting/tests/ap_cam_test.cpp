// The "CAM" script library driven by scripts through the script engine: its members in their
// order, the numbering and output-list routines, the properties shared by every engine object,
// the object arguments it takes back and the errors it raises into the script.
#include "app/scripting/ap_cam.h"
#include "app/scripting/ap_libraries.h"

#include "app/cam/cam_output.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_answers.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_engine_attach.h"
#include "app/shell/tests/ks_file_limit.h"
#include "include/zorvik.h"
#include "platform/scripter/scripter.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace {

std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::u16string Wide(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

class CamLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        apRegisterLibraries();
        camResetState();
    }
    void TearDown() override { camResetState(); }

    // Compiles the script and calls its function Run, whose text result is returned; a failure
    // gives "error: <message>".
    static std::u16string Run(TatScripter& scripter, std::string_view source)
    {
        EXPECT_TRUE(scripter.SetSourceText(Wide(source)));
        if (!scripter.Compile()) return u"compile: " + scripter.LastError().message;
        TScValue result;
        if (!scripter.ExecuteSubroutine(u"Run", {}, &result)) return u"error: " + scripter.LastError().message;
        return result.ToText();
    }
    std::u16string Run(std::string_view source) { return Run(engine, source); }

    TatScripter engine;
};

TEST_F(CamLibrary, DeclaresItsFunctionsPropertiesAndConstantsInOrder)
{
    ASSERT_EQ(Run("uses cam; function Run: string; begin Result := 'ok'; end;"), u"ok");
    TatScripterLibrary* library = engine.LoadLibrary(u"CAM");
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->Classes().size(), 1u);
    const TatClass& c = *library->Classes()[0];
    std::vector<std::u16string> methods, properties;
    for (const TatMethod& m : c.Methods()) methods.push_back(m.name);
    for (const TatProperty& p : c.Properties()) properties.push_back(p.name);
    EXPECT_EQ(methods, (std::vector<std::u16string>{u"CAM_GetFigureDirection", u"CAM_AddCamLayers", u"CAM_PrintLine",
                                                    u"CAM_FormatOutput", u"CAM_GetNewLineNum", u"CAM_SaveToStrings",
                                                    u"CAM_SaveToFile", u"CAM_RecordCount"}));
    EXPECT_EQ(properties, (std::vector<std::u16string>{u"ValidCharSet", u"fPrintLineNumber", u"fLineNumStart",
                                                       u"fLineNumStep", u"fLineNumPrefix", u"fCurrLineCount",
                                                       u"CNCDataList"}));
    EXPECT_EQ(c.FindMethod(u"CAM_PrintLine")->hints, u"Val1: string; Val2: string");
    EXPECT_EQ(c.FindMethod(u"CAM_GetFigureDirection")->resultKind, tkEnumeration);
    EXPECT_EQ(c.FindProp(u"CNCDataList")->propClass, u"TList");
    ASSERT_EQ(c.Constants().size(), 57u);
    EXPECT_EQ(c.Constants().front().name, u"csNone");
    EXPECT_EQ(c.Constants().back().name, u"COORDS_SEPARATOR");
    // A few values as scripts see them, names in any letter case.
    EXPECT_EQ(Run("uses CAM; function Run: string; begin Result := IntToStr(ccloop) + ',' + IntToStr(rtUnknow) + ',' + "
                  "IntToStr(CAM_DIRECTON_NONE) + ',' + IntToStr(CAM_SIDE_OUTER) + ',' + IntToStr(ktOutsLeft) + ',' + "
                  "IntToStr(J_VALUE) + ',' + CAM_LAYER_INNER_CONTOUR_CCW + ',' + CAM_LAYER_RAPIDMOVE + '[' + "
                  "COORDS_SEPARATOR + ']'; end;"),
              u"21,3,-1,1,4,4,Innercontour-Counterclockwise,RapidMove[ ]");
    // Without a uses clause the library's names are unknown.
    EXPECT_EQ(Run("function Run: string; begin Result := IntToStr(CAM_RecordCount); end;").rfind(u"compile:", 0), 0u);
}

TEST_F(CamLibrary, NumbersLinesAsItsPropertiesSay)
{
    EXPECT_EQ(Run("uses CAM;\n"
                  "function Run: string;\n"
                  "begin\n"
                  "  fPrintLineNumber := True; fLineNumStart := 10; fLineNumStep := 5; fLineNumPrefix := 'N';\n"
                  "  fCurrLineCount := 0;\n"
                  "  Result := CAM_GetNewLineNum + '|' + CAM_GetNewLineNum + '|' + CAM_FormatOutput('G01') + '|' +\n"
                  "    CAM_FormatOutput('G01') + '|' + IntToStr(fCurrLineCount);\n"
                  "end;"),
              u"N10|N10|N10 G01|N15 G01|2");
    EXPECT_EQ(camState().fLineNumPrefix, u"N");
    // Numbering off: the line as given, the count unchanged; the description is the second text.
    EXPECT_EQ(Run("uses CAM;\n"
                  "function Run: string;\n"
                  "begin\n"
                  "  fPrintLineNumber := False;\n"
                  "  CAM_PrintLine('G00 X1', 'rapid'); CAM_PrintLine('M30', '');\n"
                  "  Result := IntToStr(CAM_RecordCount) + '|' + IntToStr(fCurrLineCount);\n"
                  "end;"),
              u"2|2");
    ASSERT_EQ(camState().CNCDataList->size(), 2u);
    EXPECT_EQ((*camState().CNCDataList)[0].CAMLine, "G00 X1");
    EXPECT_EQ((*camState().CNCDataList)[0].Description, u"rapid");
}

TEST_F(CamLibrary, PropertiesAreTheCamUnitsSoEveryEngineSeesThem)
{
    TatScripter other;
    EXPECT_EQ(Run("uses CAM; function Run: string; begin fLineNumStep := 7; fLineNumPrefix := 'L'; Result := ''; end;"),
              u"");
    EXPECT_EQ(Run(other, "uses CAM; function Run: string; begin Result := fLineNumPrefix + "
                         "IntToStr(fLineNumStep); end;"),
              u"L7");
    // The set of valid characters: only printable ones at start, so the low 32 bits are clear;
    // a setting defines members 0 to 31 and leaves the others.
    const bool letterA = camState().ValidCharSet[u'A'];
    EXPECT_EQ(Run("uses CAM; function Run: string; begin Result := IntToStr(ValidCharSet); end;"), u"0");
    EXPECT_EQ(Run("uses CAM; function Run: string; begin ValidCharSet := 5; Result := IntToStr(ValidCharSet); end;"),
              u"5");
    EXPECT_TRUE(camState().ValidCharSet[0]);
    EXPECT_FALSE(camState().ValidCharSet[1]);
    EXPECT_TRUE(camState().ValidCharSet[2]);
    EXPECT_EQ(camState().ValidCharSet[u'A'], letterA);
}

TEST_F(CamLibrary, ObjectArgumentsAreCheckedHandles)
{
    EXPECT_EQ(Run("uses CAM;\n"
                  "function Run: string;\n"
                  "var L: TStringList;\n"
                  "begin\n"
                  "  CAM_PrintLine('G00', ''); CAM_PrintLine('G01 X2', '');\n"
                  "  L := TStringList.Create;\n"
                  "  L.Add('old');\n"
                  "  CAM_SaveToStrings(L);\n"
                  "  Result := L.Text;\n"
                  "  L.Free;\n"
                  "end;"),
              u"G00\r\nG01 X2\r\n");
    // The output list goes out and comes back as itself; nothing else is taken for it.
    EXPECT_EQ(Run("uses CAM; function Run: string; var H: TObject; begin H := CNCDataList; CNCDataList := H; "
                  "Result := IntToStr(CAM_RecordCount); end;"),
              u"2");
    EXPECT_EQ(camState().CNCDataList, &camState().ownList);
    const std::u16string wrongs[] = {
        Run("uses CAM; function Run: string; begin CNCDataList := TStringList.Create; Result := 'taken'; end;"),
        Run("uses CAM; function Run: string; begin CAM_SaveToStrings(CNCDataList); Result := 'taken'; end;"),
        Run("uses CAM; function Run: string; begin CAM_SaveToStrings(nil); Result := 'taken'; end;"),
    };
    for (const std::u16string& result : wrongs) EXPECT_EQ(result.rfind(u"error: ", 0), 0u) << Narrow(result);
    EXPECT_EQ(camState().CNCDataList, &camState().ownList);
}

TEST_F(CamLibrary, FilesAndLineNumbersFailIntoTheScript)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ap_cam_test_" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "out.nc").string();
    // An empty list writes no file.
    EXPECT_EQ(Run("uses CAM; function Run: string; begin CAM_SaveToFile('" + file + "'); Result := 'ok'; end;"), u"ok");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Run("uses CAM; function Run: string; begin CAM_PrintLine('G00', ''); CAM_PrintLine('M30', ''); "
                  "CAM_SaveToFile('" + file + "'); Result := 'ok'; end;"),
              u"ok");
    {
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "G00\r\nM30\r\n");
    }
    const std::string missing = (folder / "no" / "such" / "out.nc").string();
    EXPECT_EQ(Run("uses CAM; function Run: string; begin CAM_SaveToFile('" + missing + "'); Result := 'ok'; end;")
                  .rfind(u"error: ", 0),
              0u);
    // A full disk (the file-size limit lowered) while the script saves over a program: the script
    // gets the error with the system's reason, the old program keeps its bytes, nothing is left.
    const std::string old = std::string(1140, 'o');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << old;
    {
        const KsFileSizeLimit limit(1024);
        if (limit.Active()) {
            const std::u16string said = Run("uses CAM; function Run: string; var i: Integer; begin "
                                            "for i := 1 to 400 do CAM_PrintLine('G01 X' + IntToStr(i) + ' Y1', ''); "
                                            "CAM_SaveToFile('" + file + "'); Result := 'ok'; end;");
            EXPECT_EQ(said.rfind(u"error: ", 0), 0u);
            EXPECT_NE(said.find(u"cannot be written: "), std::u16string::npos);
        }
    }
    EXPECT_EQ(ksReadFileBytes(file), old);
    EXPECT_EQ(ksFolderEntryCount(folder), 1u);
    std::filesystem::remove_all(folder);

    // A line number past the 32-bit range ends the run with its text; the lines before stay.
    camResetState();
    const std::u16string result = Run("uses CAM;\n"
                                      "function Run: string;\n"
                                      "begin\n"
                                      "  fPrintLineNumber := True; fLineNumStart := 2147483646; fLineNumStep := 1;\n"
                                      "  CAM_PrintLine('G00', ''); CAM_PrintLine('G01', '');\n"
                                      "  CAM_PrintLine('M30', '');\n"
                                      "  Result := 'all printed';\n"
                                      "end;");
    EXPECT_EQ(result.rfind(u"error: The line number 2147483648", 0), 0u) << Narrow(result);
    ASSERT_EQ(camState().CNCDataList->size(), 2u);
    EXPECT_EQ((*camState().CNCDataList)[1].CAMLine, "2147483647 G01");
}

// The sample machine's script compiles against the real libraries; its run needs a machine and is
// tested through the postprocessor (pp_sample_test.cpp, pp_rs274_test.cpp).
TEST_F(CamLibrary, TheSampleMachinesScriptCompilesAgainstTheRealLibraries)
{
    std::ifstream in(zvSampleScript, std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    ASSERT_TRUE(engine.SetSourceText(Wide(source.str())));
    ASSERT_TRUE(engine.Compile()) << Narrow(engine.LastError().message) << " at " << engine.LastError().line;
    for (const char16_t* name : {u"OnPgmStart", u"OnLine", u"OnArcCW", u"OnArcCCW", u"OnPgmEnd"})
        EXPECT_NE(engine.FindRoutine(name), nullptr);
}

// The engine handles a script passes reach the figure direction and the CAM layers.
TEST_F(CamLibrary, EngineHandlesReachTheDirectionAndTheLayers)
{
    ksAttachEngine();
    zvInitialize();
    const ZVHANDLE drawing = zvCreateDrawing();
    ASSERT_GT(zvDrwLoad(drawing, cuStrToWChar(Wide(zvFiguresDrawing)).get(), 0), 0);
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    const std::string h = std::to_string(drawing);
    EXPECT_EQ(Run("uses CAM; function Run: string; begin CAM_AddCamLayers(" + h + "); Result := 'ok'; end;"), u"ok");
    EXPECT_TRUE(answers.Questions().empty());
    for (const KsCamLayer& layer : kKsCamLayers)
        EXPECT_NE(zvDrwGetObjectByName(drawing, CAD_OBJ_LAYER, cuStrToWChar(layer.name).get()), 0u);
    // A line has no direction of its own: its layer gives it.
    const ZVHANDLE line = zvDrwGetEntByID(drawing, 12);
    const std::pair<std::u16string_view, const char16_t*> cases[] = {
        {u"Innercontour-Clockwise", u"1"}, {u"Outercontour-Counterclockwise", u"0"}, {u"KerfOFF", u"2"}};
    for (const auto& [layer, direction] : cases) {
        ASSERT_EQ(zvPropPutStr(line, CAD_PROP_ENT_LAYER, cuStrToWChar(layer).get()), 1);
        EXPECT_EQ(Run("uses CAM; function Run: string; begin Result := IntToStr(CAM_GetFigureDirection(" +
                      std::to_string(line) + ")); end;"),
                  direction);
    }
    zvDeleteDrawing(drawing);
    // A handle that is no drawing: every layer is reported as not added.
    EXPECT_EQ(Run("uses CAM; function Run: string; begin CAM_AddCamLayers(0); Result := 'ok'; end;"), u"ok");
    EXPECT_EQ(answers.Questions().size(), 5u);
}

} // namespace
