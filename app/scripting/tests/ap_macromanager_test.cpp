// The "MacroManager" script library driven by scripts on the machines database in memory: its
// functions in their order, the look-ups with their sentinels as scripts receive them (the 64-bit
// ones whole), data errors as run-time errors, and drawing and zooming the preview.
#include "app/scripting/ap_macromanager.h"

#include "app/cam/cad_figures.h"
#include "app/cam/macro_manager.h"
#include "app/cam/tests/macro_memory_db.h"
#include "app/cam/tests/pp_memory_db.h"
#include "app/scripting/tests/ap_script_run.h"
#include "app/shell/ks_engine_attach.h"

namespace {

// Runs short Pascal scripts against a memory database and a preview drawing, and compares the text
// they return. Run wraps a body into a function and hands it to ApRunScript, so a failure comes
// back as text too, beginning with "compile:" or "error:". The scripts pass no database or
// drawing: SetUp registers both with the macro manager through mmSetDataModule and mmSetPreview.
// TearDown withdraws each before the object behind it goes, and that order must stay.
class MacroManagerLibrary : public PpMemoryDatabase {
protected:
    // Runs once for the suite, so the engine is ready before the first SetUp calls
    // zvCreateDrawing.
    static void SetUpTestSuite()
    {
        ksAttachEngine();
        zvInitialize();
    }
    void SetUp() override
    {
        apRegisterLibraries();
        PpMemoryDatabase::SetUp();
        mmInsertTestMacros(dm);
        mmSetDataModule(&dm);
        drawing = zvCreateDrawing();
        mmSetPreview(drawing, 0);
    }
    void TearDown() override
    {
        mmSetPreview(0, 0);
        zvDeleteDrawing(drawing);
        mmSetDataModule(nullptr);
        PpMemoryDatabase::TearDown();
    }
    std::u16string Run(std::string_view body)
    {
        return ApRunScript(engine, "uses MacroManager; function Run: string; begin " + std::string(body) + " end;");
    }

    // Scripts run within one test share this engine; googletest builds a new fixture, and so a new
    // engine, for the next test.
    TatScripter engine;
    ZVHANDLE drawing = 0;
};

TEST_F(MacroManagerLibrary, DeclaresItsFourteenFunctionsInOrderAndNothingElse)
{
    ASSERT_EQ(Run("Result := mmGetCurrMacroName;"), u"Plate");
    TatScripterLibrary* library = engine.LoadLibrary(u"MacroManager");
    ASSERT_NE(library, nullptr);
    const TatClass& c = *library->Classes().front();
    // Asserted, because the fixed indexes up to 9 and back() below would read past the end of a
    // shorter list.
    ASSERT_EQ(c.Methods().size(), 14u);
    EXPECT_TRUE(c.Properties().empty());
    EXPECT_TRUE(c.Constants().empty());
    EXPECT_EQ(c.Methods().front().name, u"mmGetMacroName");
    EXPECT_EQ(c.Methods()[1].resultKind, tkInteger);
    EXPECT_EQ(c.Methods()[4].hints, u"AMacroId: Integer; AFieldName: string");
    EXPECT_EQ(c.Methods()[9].hints, u"x0: TFloatType; y0: TFloatType; x1: TFloatType; x2: TFloatType");
    EXPECT_EQ(c.Methods().back().name, u"mmZoomRect");
    EXPECT_EQ(c.Methods().back().resultKind, tkNone);
    // A second engine has not loaded the library, and without a uses clause the name must stay
    // unknown to the compiler.
    TatScripter other;
    EXPECT_EQ(ApRunScript(other, "function Run: string; begin Result := mmGetCurrMacroName; end;").substr(0, 8),
              u"compile:");
}

TEST_F(MacroManagerLibrary, LookUpsReachTheScriptWithTheirValuesAndSentinelsWhole)
{
    struct Case {
        const char* body;
        std::u16string expected;
    };
    // The integer sentinel and 9000000000 both need more than 32 bits, so a cut to 32 bits on the
    // way would show. Depth of macro 5 reads as empty text but gives the sentinel when a number is
    // asked for. The ID 9.4 is rounded to 9, BoolToStr gives -1 for true, and a date asked of
    // macro 6, which has no name either, comes back as about Now.
    const Case cases[] = {
        {"Result := IntToStr(mmGetMacroID('nobody'));", u"-111111111111111"},
        {"Result := IntToStr(mmGetMacroID('RING'));", u"9"},
        {"Result := mmGetMacroName(6);", u"INVALID_STRING_VALUE"},
        {"Result := mmGetMacroName(9.4);", u"Ring"},
        {"Result := IntToStr(mmGetIntegerFieldValue(5, 'big'));", u"9000000000"},
        {"Result := IntToStr(mmGetIntegerFieldValue(5, 'Depth'));", u"-111111111111111"},
        {"Result := IntToStr(mmGetIntegerFieldValue(6, 'Width'));", u"-111111111111111"},
        {"Result := FloatToStr(mmGetFloatFieldValue(5, 'width'));", u"120.5"},
        {"Result := BoolToStr(mmGetFloatFieldValue(5, 'Depth') = -1e-13);", u"-1"},
        {"Result := '[' + mmGetStringFieldValue(5, 'Depth') + ']';", u"[]"},
        {"Result := mmGetStringFieldValue(9, 'Width') + ' ' + IntToStr(mmGetCurrMacroID) + ' ' + mmGetCurrMacroName;",
         u"30 9 Ring"},
        {"Result := FloatToStr(mmGetDateTimeFieldValue(5, 'When'));", u"45658.5"},
        {"Result := BoolToStr(Abs(mmGetDateTimeFieldValue(6, 'When') - Now) < 1);", u"-1"},
        {"Result := mmGetVariantFieldValue(5, 'Label') + '|' + mmGetVariantFieldValue(5, 'Depth') + '|';", u"Hello||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(Run(c.body), c.expected);
    }
}

TEST_F(MacroManagerLibrary, AValueThatIsNoNumberEndsTheScriptWithARunTimeError)
{
    // The script compiles and fails while it runs, hence "error:"; the message must also quote the
    // text that could not be converted.
    const std::u16string result = Run("Result := FloatToStr(mmGetFloatFieldValue(5, 'Bad'));");
    EXPECT_EQ(result.substr(0, 6), u"error:");
    EXPECT_NE(result.find(u"twelve"), std::u16string::npos);
}

TEST_F(MacroManagerLibrary, DrawingFunctionsAddToThePreviewAndZoomRoundsItsArgumentsToIntegers)
{
    static int parentTag = 0;
    const ZVHANDLE window = zvCreateWindow(&parentTag, CAD_WS_DEFAULT);
    ASSERT_NE(window, 0u);
    zvDrwNew(drawing, nullptr, window);
    // Replaces the preview without a window from SetUp, so that mmZoomRect has a window to act on.
    mmSetPreview(drawing, window);
    const std::u16string handles =
        Run("Result := IntToStr(mmAddLine(0, 0, 10, 5)) + ' ' + IntToStr(mmAddCircle(50, 40, 2, 0)) + ' ' +"
            " IntToStr(mmAddArc(0, 0, 5, 0, 1.5)) + ' ' + IntToStr(mmAddArc3P(0, 0, 1, 1, 2, 2));"
            " mmZoomRect(0.4, 0.6, 10.5, 9.5);");
    const ZVHANDLE line = zvBlockGetFirstEnt(zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK));
    ASSERT_NE(line, 0u);
    // The handle is compared as a signed 32-bit number, so one above 2147483647 is expected as a
    // negative number.
    EXPECT_EQ(handles.substr(0, handles.find(u' ')), ApWide(std::to_string(static_cast<int32_t>(line))));
    EXPECT_EQ(handles.substr(handles.rfind(u' ')), u" 0"); // three points on one line make no arc
    EXPECT_DOUBLE_EQ(CAD_GetFigureEP_X(line), 10);
    EXPECT_DOUBLE_EQ(CAD_GetFigureEP_Y(line), 5);
    // 0.4, 0.6, 10.5, 9.5 become 0, 1, 10, 10 (halves to the even integer). A drawing window without a
    // parent window has no view under Windows: there the macro manager's window test checks the zoom.
#ifndef _WIN32
    EXPECT_NEAR((zvPropGetFloat(window, CAD_PROP_WND_CURLEF) + zvPropGetFloat(window, CAD_PROP_WND_CURRIG)) / 2, 5.0,
                1e-6);
    // The middle of 1 and 10 is 5.5, where the unrounded 0.6 and 9.5 would give 5.05.
    EXPECT_NEAR((zvPropGetFloat(window, CAD_PROP_WND_CURBOT) + zvPropGetFloat(window, CAD_PROP_WND_CURTOP)) / 2, 5.5,
                1e-6);
#endif
    // Takes the window away from the macro manager before it is deleted; the drawing stays
    // registered until TearDown.
    mmSetPreview(drawing, 0);
    zvDeleteWindow(window);
}

} // namespace
