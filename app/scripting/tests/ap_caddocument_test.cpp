// The "CADDocument" and "CADTypes" libraries: the current-document registration read and set by
// scripts and by the program, handles bit for bit, the progress bar by handle, and the direction
// values.
#include "app/scripting/ap_caddocument.h"
#include "app/scripting/ap_postprocessor.h"
#include "app/scripting/tests/ap_script_run.h"

#include "app/cam/cad_figures.h"
#include "app/shell/ks_document.h"
#include "platform/scripter/scstate.h"

namespace {

// Scripts register a document and read it back, while the tests compare the same values in
// CADDocument from C++. The registration is program state shared by scripts and C++ code, not held
// by a script engine, so the fixture clears it around its tests. A progress bar crosses into
// scripts as an integer handle of the scripterState() object table, and that handle must be
// removed while the bar still exists. The direction values need no registration and are evaluated
// without the fixture.
class TestBar final : public IPpProgressBar {
public:
    void ResetBar() override {}
    void StepBar() override {}
};

class CadDocumentLibrary : public ::testing::Test {
protected:
    void SetUp() override { RegisterDocumet(u"", 0, 0, 0, nullptr); }
    // The tests register bars that live on their own stack, so the pointer must be cleared before
    // the next test.
    void TearDown() override { RegisterDocumet(u"", 0, 0, 0, nullptr); }

    std::u16string Run(const std::string& body)
    {
        return ApRunScript(engine, "uses CADDocument; function Run: string; begin " + body + " end;");
    }

    TatScripter engine;
};

TEST_F(CadDocumentLibrary, AScriptRegistersADocumentAndReadsItBack)
{
    TestBar bar;
    // The table owns the wrapper object, while the bar itself stays on the stack.
    const int32_t handle = scripterState().objects.Add(std::make_unique<TapProgressBarObject>(&bar));
    const std::string call = "RegisterDocumet('ignored', 'C:\\parts\\a.zvd', 11, 12, -13, " + std::to_string(handle) + "); ";
    EXPECT_EQ(Run(call + "Result := CADFileName + ' ' + IntToStr(hZvWnd) + ' ' + IntToStr(hZvDrw) + ' ' + "
                         "IntToStr(hBlock) + ' ' + IntToStr(ProgressBar);"),
              u"C:\\parts\\a.zvd 11 12 -13 " + ApWide(std::to_string(handle)));
    EXPECT_EQ(CADDocument::CADFileName, u"C:\\parts\\a.zvd");
    EXPECT_EQ(CADDocument::hZvWnd, 11u);
    EXPECT_EQ(CADDocument::hBlock, static_cast<ZVHANDLE>(-13));
    // The field is a void pointer, so the expected address is first converted to the interface, as
    // the registration does.
    EXPECT_EQ(CADDocument::ProgressBar, static_cast<void*>(static_cast<IPpProgressBar*>(&bar)));
    scripterState().objects.Remove(handle);
}

TEST_F(CadDocumentLibrary, OnePropertySetLeavesTheOthersAndTheProgramsValuesReachScripts)
{
    // 0x80000001 is 2147483649 unsigned; less 2^32 it is the -2147483647 that the script shows.
    RegisterDocumet(u"b.zvd", 0x80000001u, 22, 23, nullptr);
    EXPECT_EQ(Run("hZvDrw := -1; Result := IntToStr(hZvWnd) + ' ' + IntToStr(hZvDrw) + ' ' + IntToStr(hBlock) + "
                  "' ' + CADFileName + ' ' + IntToStr(ProgressBar);"),
              u"-2147483647 -1 23 b.zvd 0");
    EXPECT_EQ(CADDocument::hZvDrw, 0xFFFFFFFFu);
    EXPECT_EQ(CADDocument::hZvWnd, 0x80000001u);
    EXPECT_EQ(Run("CADFileName := 'c.zvd'; Result := CADFileName;"), u"c.zvd");
    EXPECT_EQ(CADDocument::CADFileName, u"c.zvd");
}

TEST_F(CadDocumentLibrary, TheProgressBarIsTakenOnlyByALiveHandle)
{
    TestBar bar;
    // A bar the program registered gets a handle that scripts can hand back.
    RegisterDocumet(u"", 0, 0, 0, static_cast<IPpProgressBar*>(&bar));
    const std::u16string shown = Run("Result := IntToStr(ProgressBar);");
    // The digits are ASCII, so narrowing keeps them; an error text here would make stoi throw.
    const int32_t handle = std::stoi(std::string(shown.begin(), shown.end()));
    ASSERT_NE(handle, 0);
    // The same text again shows that one bar keeps its handle across reads and runs.
    EXPECT_EQ(Run("ProgressBar := ProgressBar; Result := IntToStr(ProgressBar);"), shown);
    EXPECT_EQ(CADDocument::ProgressBar, static_cast<void*>(static_cast<IPpProgressBar*>(&bar)));
    EXPECT_EQ(Run("ProgressBar := nil; Result := IntToStr(ProgressBar);"), u"0");
    EXPECT_EQ(CADDocument::ProgressBar, nullptr);

    scripterState().objects.Remove(handle);
    const std::string stale = std::to_string(handle);
    EXPECT_EQ(Run("ProgressBar := " + stale + "; Result := 'set';"),
              u"error: ProgressBar takes a progress bar (TProgressBar) or nil.");
    EXPECT_EQ(Run("RegisterDocumet(0, 'x', 1, 2, 3, " + stale + "); Result := 'set';"),
              u"error: RegisterDocumet takes a progress bar (TProgressBar) or nil.");
    // The refused call passed 'x', yet the name is still empty.
    EXPECT_EQ(CADDocument::CADFileName, u"");
    EXPECT_EQ(Run("ProgressBar := TStringList.Create; Result := 'set';").substr(0, 6), u"error:");
}

TEST(CadTypesLibrary, GivesTheDirectionValues)
{
    EXPECT_EQ(ApEvaluate("CADTypes", "IntToStr(edCCW) + IntToStr(edCW) + IntToStr(edNone)"), u"012");
    // Entity 0 gives edNone, and -1 is the text of True.
    EXPECT_EQ(ApEvaluate("cadtypes, CAM", "BoolToStr(CAM_GetFigureDirection(0) = edNone)"), u"-1");
    EXPECT_EQ(ApEvaluate("CAM", "IntToStr(edCW)").substr(0, 8), u"compile:");
}

} // namespace
