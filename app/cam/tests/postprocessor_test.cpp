// The postprocessor's plain routines on the machines database in memory: getters of the loaded
// machine, the row and field look-ups with their sentinels, the option getters and the operations.
#include "app/cam/postprocessor.h"

#include "app/cam/cam_output.h"
#include "app/cam/tests/pp_memory_db.h"
#include "app/cam/tests/pp_test_run.h"
#include "platform/scripter/scstate.h"

#include <functional>
#include <limits>

namespace {

class PostprocessorUnitTest : public PpMemoryDatabase {
protected:
    void TearDown() override
    {
        PpMemoryDatabase::TearDown();
        ScSetDecimalSeparator(u'.');
    }
};

TEST_F(PostprocessorUnitTest, GettersAnswerForTheMachineLoadedAtTheLastSetUp)
{
    ppReset(0, u"Laser", nullptr);
    ppLocate(u"router"); // moves the current row, not the loaded machine
    EXPECT_EQ(ppGetCurrPpName(), u"Router");
    EXPECT_EQ(ppID(), 3);
    EXPECT_EQ(ppMachineName(), u"Laser");
    EXPECT_EQ(ppDescription(), u"CO2 laser");
    EXPECT_EQ(ppAutor(), u"Maker");
    EXPECT_EQ(ppDecimalSep(), u",");
    EXPECT_DOUBLE_EQ(ppUnitFactor(), 10.0);
    EXPECT_DOUBLE_EQ(ppMinEntityDistance(), 0.05);
    EXPECT_EQ(ppFileFilter(), u"Laser programs|*.lsr|Text|*.txt");
    EXPECT_EQ(ppInitialDir(), u"L");
    EXPECT_EQ(ppAutoSaveFileNameFormat(), u"LSR");
    EXPECT_EQ(ppAutoSaveFileNameTriger(), 41);
    EXPECT_TRUE(ppGenerateOutput());
    EXPECT_FALSE(ppUseCadFileNameForOutput());
    EXPECT_EQ(ppScript(), u"begin end.");
    EXPECT_EQ(ppToolTableName(), u"PlasmaTools");
    EXPECT_EQ(ppProgramName(), u"LSR41");
    EXPECT_EQ(ppOutputFileName(), u"L\\LSR41.lsr");
    EXPECT_EQ(ppProcessName(), u"");
    EXPECT_EQ(ppToolName(), u"");
    EXPECT_EQ(ppGetFileExt(2), u".txt");
    EXPECT_EQ(ppGetFileExt(0), u".lsr");
    // The next set-up takes the next number.
    ppReset(0, u"Laser", nullptr);
    EXPECT_EQ(ppProgramName(), u"LSR42");
}

TEST_F(PostprocessorUnitTest, RowLookUpsFindByIdOrByNameIgnoringCaseAndStayWhenNothingIsFound)
{
    EXPECT_EQ(ppGetCurrPpID(), 1);
    EXPECT_EQ(ppGetName(7), u"Router");
    EXPECT_EQ(ppGetCurrPpID(), 7);
    EXPECT_EQ(ppGetName(5), u"INVALID_STRING_VALUE");
    EXPECT_EQ(ppGetCurrPpID(), 7);
    EXPECT_EQ(ppGetPpID(u"LASER"), 3);
    EXPECT_EQ(ppGetCurrPpName(), u"Laser");
    EXPECT_EQ(ppGetPpID(u"Lase"), CAD_INVALID_INTEGER_VALUE);
    EXPECT_EQ(ppGetCurrPpName(), u"Laser");
    ppLocate(u"nobody");
    EXPECT_EQ(ppGetCurrPpName(), u"Laser");
    ppLocate(u"plasma g-CODE");
    EXPECT_EQ(ppGetCurrPpID(), 1);
    // Two machines of one name: the first in id order wins.
    dm.FDConnection1.ExecuteScript(u"INSERT INTO PostProcessors (id, Name, DecimalSep) VALUES (9, 'laser', '.')");
    dm.tblPostProcessors.Refresh();
    EXPECT_EQ(ppGetPpID(u"Laser"), 3);
    // The list keeps the current row.
    std::vector<std::u16string> names;
    PPGetPostprocessorList(names);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Plasma G-code", u"Laser", u"Router", u"laser"}));
    EXPECT_EQ(ppGetCurrPpID(), 3);
}

TEST_F(PostprocessorUnitTest, FieldLookUpsAnswerForTheMachineOfTheIdColumnFirstThenItsExtraOptions)
{
    ppLocate(u"Router"); // the current row plays no part
    struct Case {
        int64_t id;
        std::u16string_view field;
        int64_t integer;
        std::u16string_view text;
        double real;
        bool boolean;
        double dateTime;
    };
    const double badFloat = CAD_INVALID_FLOAT_VALUE;
    const int64_t badInt = CAD_INVALID_INTEGER_VALUE;
    const Case cases[] = {
        {3, u"Power", 1200, u"1200", 1200.0, false, 1200.0},           // extra option; the first of its name
        {3, u"POWER", 1200, u"1200", 1200.0, false, 1200.0},           // names ignore case
        {7, u"Power", 300, u"300", 300.0, false, 300.0},               // the machine of the id
        {3, u"Focus", badInt, u"-1.25", -1.25, false, -1.25},          // no whole number: see below
        {3, u"Pulsed", badInt, u"true", badFloat, true, badFloat},     // see below
        {3, u"Calibrated", badInt, u"45658.5", 45658.5, false, 45658.5},
        {3, u"MinEntityDistance", 0, u"0.05", 0.05, true, 0.05},      // a column of that machine's row
        {3, u"unitfactor", 10, u"10", 10.0, true, 10.0},
        {7, u"KerfValue", 0, u"0", 0.0, false, 0.0},                    // the column wins over the option
        {3, u"Nothing", badInt, u"INVALID_STRING_VALUE", badFloat, false, 0.001},
        {5, u"Name", badInt, u"INVALID_STRING_VALUE", badFloat, false, 0.001}, // no machine 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DsToUtf8(c.field) + " of " + std::to_string(c.id));
        EXPECT_EQ(ppGetStringFieldValue(c.id, c.field), c.text);
        EXPECT_EQ(ppGetBoolFieldValue(c.id, c.field), c.boolean);
        if (c.field == u"Focus" || c.field == u"Pulsed" || c.field == u"Calibrated") {
            EXPECT_THROW(ppGetIntegerFieldValue(c.id, c.field), EDsError);
        } else {
            EXPECT_EQ(ppGetIntegerFieldValue(c.id, c.field), c.integer);
        }
        if (c.field == u"Pulsed") {
            EXPECT_THROW(ppGetFloatFieldValue(c.id, c.field), EDsError);
            EXPECT_THROW(ppGetDateTimeFieldValue(c.id, c.field), EDsError);
        } else {
            EXPECT_DOUBLE_EQ(ppGetFloatFieldValue(c.id, c.field), c.real);
            EXPECT_DOUBLE_EQ(ppGetDateTimeFieldValue(c.id, c.field), c.dateTime);
        }
    }
    EXPECT_THROW(ppGetIntegerFieldValue(3, u"Bad"), EDsError);
    // The 64-bit sentinel comes whole.
    EXPECT_LT(ppGetIntegerFieldValue(3, u"Nothing"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ppGetCurrPpName(), u"Router");
}

TEST_F(PostprocessorUnitTest, OptionsReadTheCurrentRowAndAnUnknownColumnIsAnError)
{
    ppLocate(u"Laser");
    EXPECT_EQ(ppGetIntegerOption(u"AutoSaveFileNameCounter"), 41);
    EXPECT_EQ(ppGetStringOption(u"decimalsep"), u",");
    EXPECT_DOUBLE_EQ(ppGetFloatOption(u"MinEntityDistance"), 0.05);
    EXPECT_TRUE(ppGetBoolOption(u"GenerateOutput"));
    EXPECT_THROW(ppGetIntegerOption(u"Power"), EDsError);
    EXPECT_EQ(ppGetIntegerToolTableValue(u"Current"), 45);
    EXPECT_EQ(ppGetStringToolTableValue(u"Name"), u"45 A nozzle, 3 mm steel");
    EXPECT_DOUBLE_EQ(ppGetFloatToolTableValue(u"Kerf"), 1.5);
    EXPECT_TRUE(ppGetBoolToolTableValue(u"id"));
    EXPECT_THROW(ppGetStringToolTableValue(u"Nothing"), EDsError);
    ppShowSettings();
}

TEST_F(PostprocessorUnitTest, ExecuteRunsTheJobOfTheLastSetUpThroughTheRunEntry)
{
    ppReset(0, u"Laser", nullptr);
    EXPECT_THROW(ppExecute(), ECamError); // no run in this build yet
    ppSetRunEntry(&PrintingRun);
    CountingBar bar;
    ppReset(0, u"Laser", &bar);
    ppExecute();
    ASSERT_EQ(CAM_RecordCount(), 1);
    EXPECT_EQ(camState().CNCDataList->front().CAMLine, "%LSR42");
    EXPECT_EQ(bar.resets, 1);
    EXPECT_EQ(bar.steps, 1);
    // A bar whose window goes away is not stepped again.
    ppDropProgressBar(&bar);
    ppExecute();
    EXPECT_EQ(bar.steps, 1);
    EXPECT_EQ(CAM_RecordCount(), 2);
    // A failed set-up runs nothing.
    EXPECT_THROW(ppReset(0, u"Nobody", nullptr), EDsError);
    EXPECT_THROW(ppExecute(), ECamError);
    EXPECT_EQ(CAM_RecordCount(), 0);
    // Every value stays the loaded machine's, its name too: a job run prints no other name.
    EXPECT_EQ(ppMachineName(), u"Laser");
    EXPECT_EQ(ppID(), 3);
    dm.FDConnection1.ExecuteScript(u"INSERT INTO PostProcessors (id, Name, DecimalSep, FileFilter, OutputScript)"
                                   u" VALUES (9, 'NoSep', '', 'NC|*.nc', '')");
    dm.tblPostProcessors.Refresh();
    EXPECT_THROW(ppReset(0, u"NoSep", nullptr), EDsError);
    EXPECT_EQ(ppMachineName(), u"Laser");
    EXPECT_EQ(ppID(), 3);
}

TEST(PostprocessorUnit, EveryRoutineFailsCleanlyBeforeThePostprocessorIsMade)
{
    ASSERT_EQ(pp, nullptr);
    const std::vector<std::function<void()>> calls = {
        [] { ppID(); }, [] { ppGetCurrPpID(); }, [] { ppGetName(1); }, [] { ppLocate(u"x"); },
        [] { ppGetIntegerFieldValue(1, u"x"); }, [] { ppExecute(); }, [] { ppReset(0, u"x", nullptr); },
    };
    for (const auto& call : calls) EXPECT_THROW(call(), ECamError);
}

} // namespace
