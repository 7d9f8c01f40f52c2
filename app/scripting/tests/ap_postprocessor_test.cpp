// The "Postprocessor" script library driven by scripts on the machines database in memory: its
// functions in their order, the 64-bit and other sentinels as scripts receive them, the look-ups,
// a script that sets up and runs a job for another machine, the progress bar and string list it
// takes back by handle, and the errors it raises into the script.
#include "app/scripting/ap_postprocessor.h"
#include "app/scripting/ap_libraries.h"

#include "app/cam/cam_output.h"
#include "app/cam/tests/pp_memory_db.h"
#include "app/cam/tests/pp_test_run.h"
#include "platform/scripter/scripter.h"
#include "platform/scripter/scrtl.h"
#include "platform/scripter/scstate.h"

namespace {

// Compiles small Pascal scripts that use the postprocessor functions, calls their function Run and
// compares the text it returns. The machines come from the memory database of the base fixture,
// while the CAM state, the run entry and the decimal separator are global, so the fixture sets or
// resets them around the tests. Some tests prepare the current machine natively before the script
// starts, others let the script do it. Objects cross between C++ and script as integer handles
// into the scripter's object table. PpSource widens char by char, so sources must be ASCII.
std::u16string PpSource(std::string_view text) { return std::u16string(text.begin(), text.end()); }

class PostprocessorLibrary : public PpMemoryDatabase {
protected:
    void SetUp() override
    {
        apRegisterLibraries();
        camResetState();
        PpMemoryDatabase::SetUp();
        // The run entry is what ppExecute needs to carry out a job; here it is the tests' own
        // PrintingRun.
        ppSetRunEntry(&PrintingRun);
    }
    void TearDown() override
    {
        PpMemoryDatabase::TearDown();
        camResetState();
        // The separator is shared by the whole process, so it goes back to a point for the tests
        // that follow.
        ScSetDecimalSeparator(u'.');
    }
    // Compiles the script and calls its function Run; a failure gives "error: <message>".
    std::u16string Run(std::string_view source)
    {
        // EXPECT and not ASSERT, since googletest's ASSERT macros return without a value and this
        // function returns text.
        EXPECT_TRUE(engine.SetSourceText(PpSource(source)));
        if (!engine.Compile()) return u"compile: " + engine.LastError().message;
        TScValue result;
        if (!engine.ExecuteSubroutine(u"Run", {}, &result)) return u"error: " + engine.LastError().message;
        return result.ToText();
    }

    TatScripter engine;
};

TEST_F(PostprocessorLibrary, DeclaresItsFiftySixFunctionsInOrderAndNothingElse)
{
    ASSERT_EQ(Run("uses postprocessor; function Run: string; begin Result := ppMachineName; end;"), u"Plasma G-code");
    TatScripterLibrary* library = engine.LoadLibrary(u"Postprocessor");
    ASSERT_NE(library, nullptr);
    const TatClass& c = *library->Classes().front();
    // Asserted, because indexes 36 and 37 below would read past the end of a shorter list.
    ASSERT_EQ(c.Methods().size(), 56u);
    EXPECT_TRUE(c.Properties().empty());
    EXPECT_TRUE(c.Constants().empty());
    EXPECT_EQ(c.Methods().front().name, u"ppID");
    EXPECT_EQ(c.Methods()[36].name, u"ppGetPpID");
    EXPECT_EQ(c.Methods()[36].resultKind, tkInteger);
    EXPECT_EQ(c.Methods()[37].hints, u"APpID: Integer; AFieldName: string");
    EXPECT_EQ(c.Methods().back().name, u"ppGetFileExt");
    // The engine is the one that has just used the library, so this also shows that a uses clause
    // does not carry over to the next script.
    EXPECT_EQ(Run("function Run: string; begin Result := ppMachineName; end;").substr(0, 8), u"compile:");
}

TEST_F(PostprocessorLibrary, LookUpsReachTheScriptWithTheirSentinelsWhole)
{
    struct Case {
        const char* expression;
        std::u16string expected;
    };
    // The integer sentinel needs more than 32 bits and would change if cut. Each result type has
    // its own answer for a missing field: -1e-13 for a float, 0.001 for a date,
    // INVALID_STRING_VALUE for text. A missing Boolean reads as false, which a script cannot tell
    // from a stored false.
    const Case cases[] = {
        {"IntToStr(ppGetPpID('nobody'))", u"-111111111111111"},
        {"IntToStr(ppGetIntegerFieldValue(3, 'Nothing'))", u"-111111111111111"},
        {"IntToStr(ppGetPpID('LASER'))", u"3"},
        {"ppGetName(5)", u"INVALID_STRING_VALUE"},
        {"ppGetName(7)", u"Router"},
        {"ppGetStringFieldValue(3, 'gas')", u"N2"},
        {"ppGetStringFieldValue(7, 'Gas')", u"INVALID_STRING_VALUE"},
        {"IntToStr(ppGetIntegerFieldValue(7, 'Power'))", u"300"},
        // BoolToStr gives -1 for true.
        {"BoolToStr(ppGetFloatFieldValue(3, 'Nothing') = -1e-13)", u"-1"},
        {"BoolToStr(ppGetFloatFieldValue(3, 'Focus') = -1.25)", u"-1"},
        {"BoolToStr(ppGetBoolFieldValue(3, 'Pulsed'))", u"-1"},
        {"BoolToStr(ppGetBoolFieldValue(3, 'Nothing'))", u"0"},
        {"BoolToStr(ppGetDateTimeFieldValue(3, 'Nothing') = 0.001)", u"-1"},
        {"IntToStr(Length(ppDecimalSep))", u"1"},
        {"ppGetFileExt(2)", u".txt"},
        {"IntToStr(ppGetIntegerOption('AutoSaveFileNameCounter'))", u"0"},
        {"ppGetStringToolTableValue('Name')", u"45 A nozzle, 3 mm steel"},
    };
    for (const Case& c : cases) {
        // Look-ups may move the current machine, so every case starts again from the same one.
        ppLocate(u"Plasma G-code");
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses.
        ppReset(0, c.expression == std::string_view("ppGetFileExt(2)") ? u"Laser" : u"Plasma G-code", nullptr);
        const std::string source =
            std::string("uses Postprocessor; function Run: string; begin Result := ") + c.expression + "; end;";
        EXPECT_EQ(Run(source), c.expected) << c.expression;
    }
}

TEST_F(PostprocessorLibrary, AScriptSetsUpAndRunsAJobForAnotherMachineAndReadsItsNames)
{
    CountingBar bar;
    // The table owns the wrapper, but the wrapper points to the bar on this stack, so the handle
    // must be removed before the test returns. The script receives the handle as a decimal number
    // written into its source.
    const int32_t handle = scripterState().objects.Add(std::make_unique<TapProgressBarObject>(&bar));
    // The script first moves to Router and then resets to Laser, so the Laser and 3 at the end of
    // the result show that the reset decides the machine. The names are read after ppExecute.
    const std::string source = "uses Postprocessor, CAM; function Run: string; begin ppLocate('router');"
                               " ppReset(0, 'Laser', " + std::to_string(handle) + "); ppExecute;"
                               " Result := ppOutputFileName + '|' + ppProgramName + '|' + IntToStr(CAM_RecordCount) +"
                               " '|' + ppGetCurrPpName + '|' + IntToStr(ppID); end;";
    EXPECT_EQ(Run(source), u"L\\LSR41.lsr|LSR41|1|Laser|3");
    EXPECT_EQ(bar.resets, 1);
    EXPECT_EQ(bar.steps, 1);
    EXPECT_EQ(camState().CNCDataList->front().CAMLine, "%LSR41");
    scripterState().objects.Remove(handle);
}

// Scripts that should fail set Result to 'ran' after the call, so a call that wrongly returned
// would show as that text.
TEST_F(PostprocessorLibrary, ObjectArgumentsAreCheckedHandlesAndRoutineErrorsEndTheScript)
{
    EXPECT_EQ(Run("uses Postprocessor; function Run: string; var L: TStringList; begin L := TStringList.Create;"
                  " PPGetPostprocessorList(L); Result := L.Text; L.Free; end;"),
              u"Plasma G-code\r\nLaser\r\nRouter\r\n");
    // The list is a live object of the wrong class, so its handle is found and the class check
    // must refuse it.
    const std::u16string wrongBar = Run("uses Postprocessor; function Run: string; var L: TStringList;"
                                        " begin L := TStringList.Create; ppReset(0, 'Laser', L); Result := 'ran'; end;");
    EXPECT_EQ(wrongBar, u"error: ppReset takes a progress bar (TProgressBar) or nil.");
    EXPECT_EQ(Run("uses Postprocessor; function Run: string; begin PPGetPostprocessorList(12345); Result := 'ran'; end;")
                  .substr(0, 6),
              u"error:");
    // Power is a field of machine 7 in the look-up test but no option, and an unknown option
    // raises an error where an unknown field gives a sentinel.
    const std::u16string unknown =
        Run("uses Postprocessor; function Run: string; begin Result := IntToStr(ppGetIntegerOption('Power')); end;");
    EXPECT_EQ(unknown.substr(0, 6), u"error:");
    EXPECT_NE(unknown.find(u"Power"), std::u16string::npos);
    // A handle of 0 stands for no progress bar, so the call gets as far as looking for the
    // machine.
    EXPECT_EQ(Run("uses Postprocessor; function Run: string; begin ppReset(0, 'Nobody', 0); Result := 'ran'; end;"),
              u"error: The machine \"Nobody\" is not in the machines database.");
    // The script must go on after ppShowSettings for its result to be "ok".
    EXPECT_EQ(Run("uses Postprocessor; function Run: string; begin ppShowSettings; Result := 'ok'; end;"), u"ok");
}

} // namespace
