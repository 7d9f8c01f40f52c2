// The postprocessor's job set-up, job names, filter extensions, option lookups and machine list,
// copy and delete, on the first start's database of a scratch program folder.
#include "app/cam/cpost_processor.h"

#include "app/cam/cam_output.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_engine_attach.h"
#include "platform/scripter/scstate.h"
#include "app/shell/tests/ks_test_folder.h"
#include "include/zorvik.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A seed of the machine values' fuzz target: the kind byte (3 a text) and the text in UTF-16.
void WriteMachineSeed(const std::string& name, std::u16string_view text)
{
    // Seeds are written just for runs that name a corpus folder in the environment; an ordinary
    // test run leaves no files behind.
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const fs::path folder = fs::path(corpus) / "machine";
    fs::create_directories(folder);
    std::string bytes(1, '\x03');
    for (const char16_t c : text) {
        // Low byte first, whatever the byte order of the host: 'N', 0x004E, becomes 4E 00.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Builds a fresh database for each test and opens it through dm. Tests change the sample machine's
// row with SetMachine and read its counter back with StoredCounter.
class PostProcessorSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These two are globals that outlive the test, so their values are kept here and put back
        // in TearDown; tests running later would otherwise see the changed ones.
        savedLogin = LoginPromt;
        savedFile = ConnectionStringFile;
        LoginPromt = false;
        ConnectionStringFile.clear();
        const fs::path sqlite = fs::path(dmDatabaseFileName()).parent_path();
        fs::create_directories(sqlite);
        // Both files must be in place before DataModuleCreate runs. copy_file fails when its
        // target exists, so this also relies on the folder being new for each test.
        fs::copy_file(fs::path(zvCamDataDir) / "MainDB.sql", sqlite / "MainDB.sql");
        fs::copy_file(zvSampleScript, sqlite / "plasma_gcode.psc");
        dm.DataModuleCreate();
    }
    void TearDown() override
    {
        LoginPromt = savedLogin;
        ConnectionStringFile = savedFile;
    }

    // Sets columns of the sample machine by SQL, bound, and reads the tables again.
    void SetMachine(std::string_view column, const TDsValue& value)
    {
        // A placeholder can stand for a value but not for a column name, so the name is joined
        // into the text and must be a literal from the test. The row is always the one with id 1.
        TDsStatement s(dm.FDConnection1, "UPDATE PostProcessors SET " + std::string(column) + " = ?1 WHERE id = 1");
        s.Bind(1, value);
        s.Step();
        // The update goes past the open table, so without this the postprocessor would go on
        // reading the old row.
        dm.tblPostProcessors.Refresh();
    }

    // Asks the database with a query of its own, so a counter advanced merely in memory would be
    // noticed. The column must hold an integer, because the result is dereferenced without a test.
    int64_t StoredCounter()
    {
        TDsQuery q(dm.FDConnection1);
        q.SetSql("SELECT AutoSaveFileNameCounter FROM PostProcessors WHERE id = 1");
        q.Open();
        return *q.Field(0).AsInteger();
    }

    // Declared before dm, so it is built first and destroyed last: the data module is gone before
    // its folder is.
    KsTestFolder folder;
    bool savedLogin = true;
    std::u16string savedFile;
    TfrmdmMain dm;
};

TEST_F(PostProcessorSetupTest, ACounterNamesTheProgramAndAdvancesInTheDatabase)
{
    // With this off the counter names the program, even though MakeJobNames is handed a drawing's
    // path below.
    SetMachine("UseCadFileNameForOutput", TDsValue::Integer(0));
    SetMachine("AutoSaveFileNameFormat", TDsValue::Text(u"P"));
    SetMachine("AutoSaveFileNameCounter", TDsValue::Integer(7));
    SetMachine("InitialDir", TDsValue::Text(u"D:\\NC"));
    TPostProcessor pp(dm);
    // MakeJobNames is called here without Reset, so the fields it works from are filled by hand.
    pp.fFileFilter = dm.tblPostProcessors.FieldByName(u"FileFilter").AsString();
    pp.fInitialDir = u"D:\\NC";
    struct Step {
        std::u16string program;
        int32_t used;
        int64_t stored;
    };
    // The name takes the counter's value before the increment: 7 gives P7 and leaves 8 in the
    // database, and the next call starts from that 8.
    const Step steps[] = {{u"P7", 7, 8}, {u"P8", 8, 9}, {u"P9", 9, 10}};
    for (const Step& s : steps) {
        pp.MakeJobNames(u"C:\\Jobs\\plate.zvd");
        EXPECT_EQ(pp.fProgramName, s.program);
        EXPECT_EQ(pp.fAutoSaveFileNameCounter, s.used);
        EXPECT_EQ(pp.fOutputFileName, u"D:\\NC\\" + s.program + u".nc");
        EXPECT_EQ(StoredCounter(), s.stored);
    }
    // The counter's last value fails the set-up rather than wrapping.
    SetMachine("AutoSaveFileNameCounter", TDsValue::Integer(2147483647));
    // 2147483647 is the largest 32-bit signed value, so there is no next number to store. The call
    // must fail, leave the column alone and clear the output name that the P9 step had set.
    EXPECT_THROW(pp.MakeJobNames(u""), EDsError);
    EXPECT_EQ(StoredCounter(), 2147483647);
    EXPECT_TRUE(pp.fOutputFileName.empty());
}

TEST_F(PostProcessorSetupTest, TheDrawingsFileNameNamesTheProgram)
{
    struct Case {
        std::u16string drawing;
        std::u16string folder;
        std::u16string program;
        std::u16string output;
    };
    // Just the last extension is cut, so "plate.v2.zvd" gives "plate.v2". A folder that already
    // ends in a backslash gets no second one, and an empty folder gives the bare file name.
    // Without a drawing the output is "Noname", with neither folder nor extension.
    const Case cases[] = {
        {u"C:\\Jobs\\plate.zvd", u"D:\\NC", u"plate", u"D:\\NC\\plate.nc"},
        {u"C:\\Jobs\\plate.zvd", u"D:\\NC\\", u"plate", u"D:\\NC\\plate.nc"},
        {u"plate.v2.zvd", u"", u"plate.v2", u"plate.v2.nc"},
        {u"", u"D:\\NC", u"", u"Noname"},
    };
    // The engine's language table gives the name of a program without a name.
    zvInitialize();
    TPostProcessor pp(dm);
    pp.fFileFilter = u"NC files, a bar|*.nc";
    for (const Case& c : cases) {
        pp.fInitialDir = c.folder;
        pp.MakeJobNames(c.drawing);
        EXPECT_EQ(pp.fProgramName, c.program) << DsToUtf8(c.drawing);
        EXPECT_EQ(pp.fOutputFileName, c.output) << DsToUtf8(c.drawing);
    }
    // Naming by the drawing spends no number, so the counter is still 0 after four calls.
    EXPECT_EQ(StoredCounter(), 0);
    zvUninitialize(0);
}

TEST_F(PostProcessorSetupTest, FiltersGiveTheWholeExtensionOfEachType)
{
    struct Case {
        std::u16string filter;
        std::vector<std::u16string> byIndex; // GetFileExtention(0), (1), (2), ...; empty: fails
    };
    // A filter alternates descriptions and patterns between bars. Index 0 and index 1 both mean
    // the first type and 2 the second. Of several patterns in one type the first counts, so
    // "*.tap;*.nc" gives ".tap", and blanks around a pattern are dropped. A filter without a bar
    // has no pattern to offer.
    const Case cases[] = {
        {u"NC|*.nc", {u".nc", u".nc"}},
        {u"G-code programs|*.gcode|Text|*.txt", {u".gcode", u".gcode", u".txt"}},
        {u"Two words, \"quoted\"|*.tap;*.nc|A|*.a|B| *.eia ", {u".tap", u".tap", u".a", u".eia"}},
        {u"*.nc", {}},
        {u"", {}},
    };
    TPostProcessor pp(dm);
    int seed = 0;
    for (const Case& c : cases) {
        WriteMachineSeed("filter" + std::to_string(seed++), c.filter);
        pp.fFileFilter = c.filter;
        // GetFileExtention works on the split parts, so the split has to follow each change of
        // fFileFilter.
        pp.SplitFileFilter();
        for (size_t i = 0; i < c.byIndex.size(); ++i) {
            EXPECT_EQ(pp.GetFileExtention(static_cast<int>(i)), c.byIndex[i]) << DsToUtf8(c.filter) << " " << i;
        }
        // The first index past the end must fail: 2 for a filter of one type, 3 for one of two. A
        // filter without any type has an empty list, and max raises its index to 1.
        EXPECT_THROW(pp.GetFileExtention(static_cast<int>(std::max<size_t>(c.byIndex.size(), 1))), EDsError)
            << DsToUtf8(c.filter);
        // Doubling this index to find a pattern's place would overflow a 32-bit int, so it checks
        // that large indices are refused and not wrapped into range.
        EXPECT_THROW(pp.GetFileExtention(1 << 30), EDsError);
    }
}

TEST_F(PostProcessorSetupTest, AFilterOfOneItemFailsBeforeTheCounterIsSpent)
{
    SetMachine("UseCadFileNameForOutput", TDsValue::Integer(0));
    SetMachine("AutoSaveFileNameCounter", TDsValue::Integer(4));
    TPostProcessor pp(dm);
    pp.fFileFilter = u"NC|*.nc";
    // A good call first: it spends number 4 and leaves a file name, which the failing call below
    // has to clear.
    pp.MakeJobNames(u"");
    EXPECT_EQ(pp.fOutputFileName, u"PGM4.nc");
    pp.fFileFilter = u"*.nc";
    EXPECT_THROW(pp.MakeJobNames(u""), EDsError);
    EXPECT_TRUE(pp.fOutputFileName.empty());
    // Still 5, as the good call left it: the missing extension was noticed before a number was
    // taken.
    EXPECT_EQ(StoredCounter(), 5);
}

TEST_F(PostProcessorSetupTest, OptionsReadTheCurrentMachineAndToolRows)
{
    TPostProcessor pp(dm);
    EXPECT_EQ(pp.GetIntegerOption(u"LineNumStep"), 10);
    EXPECT_EQ(pp.GetStringOption(u"name"), u"Plasma G-code");
    EXPECT_DOUBLE_EQ(pp.GetFloatOption(u"KerfValue"), 1.5);
    EXPECT_TRUE(pp.GetBoolOption(u"PrintLineNumber"));
    EXPECT_FALSE(pp.GetBoolOption(u"IsPgmIncremental"));
    // A text column asked for as an integer is an error rather than a silent 0, and so is a column
    // that does not exist.
    EXPECT_THROW(pp.GetIntegerOption(u"Name"), EDsError);
    EXPECT_THROW(pp.GetStringOption(u"NoSuchColumn"), EDsError);
    EXPECT_EQ(pp.GetIntegerToolTableValue(u"Current"), 45);
    EXPECT_EQ(pp.GetStringToolTableValue(u"Name"), u"45 A nozzle, 3 mm steel");
    EXPECT_DOUBLE_EQ(pp.GetFloatToolTableValue(u"Feed"), 2400);
    EXPECT_TRUE(pp.GetBoolToolTableValue(u"PierceTime"));
    EXPECT_THROW(pp.GetFloatToolTableValue(u"Missing"), EDsError);
    // With the tool table closed there is no current row; the lookup must fail instead of
    // returning an empty text.
    dm.tblToolTable.Close();
    EXPECT_THROW(pp.GetStringToolTableValue(u"Name"), EDsError);
}

TEST_F(PostProcessorSetupTest, CopyTakesEveryColumnFromTheFourthOnAndAFreshId)
{
    // Filled so that the null found in the copy shows the column was left out, not that the source
    // had nothing in it.
    SetMachine("Description", TDsValue::Text(u"kept out of the copy"));
    TPostProcessor pp(dm);
    // The source is found without regard to case, unlike in Reset, which wants the exact name.
    ASSERT_TRUE(pp.CopyPP(u"PLASMA g-code", u"Copy of Plasma"));
    EXPECT_FALSE(pp.CopyPP(u"Nobody", u"X"));
    TDsQuery q(dm.FDConnection1);
    q.SetSql("SELECT * FROM PostProcessors ORDER BY id");
    q.Open();
    // Two rows, the sample and one copy: the attempt to copy "Nobody" has added nothing.
    ASSERT_EQ(q.RecordCount(), 2);
    // Field reads the current row, so the source's values must be saved before Next moves on to
    // the copy.
    std::vector<TDsValue> source;
    for (int i = 0; i < q.FieldCount(); ++i) source.push_back(q.Field(i));
    q.Next();
    EXPECT_EQ(q.Field(0).AsInteger(), 2);
    EXPECT_EQ(q.Field(1).AsString(), u"Copy of Plasma");
    EXPECT_TRUE(q.Field(2).IsNull());
    // Compared by position up to the last column, so a column added to the table later is covered
    // without a change here.
    for (int i = 3; i < q.FieldCount(); ++i) EXPECT_EQ(q.Field(i), source[static_cast<size_t>(i)]) << DsToUtf8(q.FieldName(i));
    // CopyPP leaves the table standing on the new machine.
    EXPECT_EQ(dm.tblPostProcessors.FieldByName(u"Name").AsString(), u"Copy of Plasma");

    // The leftover entry shows that the list is emptied before it is filled.
    std::vector<std::u16string> names{u"stale"};
    dm.tblPostProcessors.First();
    pp.GetPostprocessorList(names);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Plasma G-code", u"Copy of Plasma"}));
    // Listing the names walks the table but must return it to the row it stood on, here row 0 as
    // set by First.
    EXPECT_EQ(dm.tblPostProcessors.RecNo(), 0);

    // Delete by name ignoring case; the details of the deleted machine stay.
    EXPECT_TRUE(pp.DeletePP(u"plasma g-CODE"));
    // The second call finds no such machine any more and says so with false instead of an error.
    EXPECT_FALSE(pp.DeletePP(u"plasma g-CODE"));
    pp.GetPostprocessorList(names);
    EXPECT_EQ(names, std::vector<std::u16string>{u"Copy of Plasma"});
    TDsQuery details(dm.FDConnection1);
    details.SetSql("SELECT count(*) FROM PpExtFields WHERE ppID = ?");
    details.SetParams({TDsValue::Integer(1)});
    details.Open();
    EXPECT_EQ(details.Field(0).AsInteger(), 3);
}

// A second machine beside the sample one, made by SQL with its own values.
void AddMachine(TfrmdmMain& dm, std::u16string_view name, std::u16string_view separator)
{
    // The id is left out so that the database assigns it. Values such as start 100 and step 5
    // differ from the sample machine's 10 and 10, so a setting taken from the wrong row shows up.
    TDsStatement s(dm.FDConnection1,
                   "INSERT INTO PostProcessors (Name, Description, Autor, DecimalSep, UnitFactor, MinEntityDistance, "
                   "FileFilter, InitialDir, PrintLineNumber, LineNumPrefix, LineNumStart, LineNumStep, "
                   "AutoSaveFileNameFormat, AutoSaveFileNameCounter, OutputScript, UseCadFileNameForOutput) "
                   "VALUES (?1, 'second', 'tests', ?2, 25, 0.5, 'Programs|*.cnc', 'E:\\Out', 0, 'L', 100, 5, 'Q', 40, "
                   "'begin end.', 0)");
    s.Bind(1, TDsValue::Text(std::u16string(name)));
    s.Bind(2, TDsValue::Text(std::u16string(separator)));
    s.Step();
    // The row was inserted past the open table, which would not list the new machine without this.
    dm.tblPostProcessors.Refresh();
}

// Adds what a full job set-up touches beyond the database: the output list with its numbering, and
// the scripter's decimal separator. Both are process-wide and must not leak into other tests.
class PostProcessorJobTest : public PostProcessorSetupTest {
protected:
    void SetUp() override
    {
        PostProcessorSetupTest::SetUp();
        camResetState();
    }
    void TearDown() override
    {
        ScSetDecimalSeparator(savedSeparator);
        camResetState();
        PostProcessorSetupTest::TearDown();
    }
    // Initialised when the fixture is constructed, hence before SetUp and before any Reset can
    // change the separator.
    char16_t savedSeparator = ScDecimalSeparator();
};

TEST_F(PostProcessorJobTest, ASetUpLoadsTheWholeMachineAndEmptiesTheOutput)
{
    AddMachine(dm, u"Laser", u",");
    // Planted so that the count of 0 below shows the set-up emptied the list.
    CAM_PrintLine(u"left from the last job", u"");
    TPostProcessor pp(dm);
    pp.Reset(0, u"Laser");
    EXPECT_TRUE(pp.JobReady());
    EXPECT_EQ(CAM_RecordCount(), 0);
    EXPECT_EQ(camState().fCurrLineCount, 0);
    EXPECT_EQ(pp.fID, 2);
    EXPECT_EQ(pp.fDescription, u"second");
    EXPECT_EQ(pp.fAutor, u"tests");
    EXPECT_EQ(pp.fDecimalSep, u',');
    // Exact comparison holds because 25 and 0.5 are represented without rounding in both float and
    // double.
    EXPECT_EQ(pp.fUnitFactor, 25.0f);
    EXPECT_EQ(pp.fMinEntityDistance, 0.5);
    EXPECT_EQ(pp.fInitialDir, u"E:\\Out");
    EXPECT_EQ(pp.fOutputScript, u"begin end.");
    EXPECT_EQ(pp.atScripter1.SourceText(), u"begin end.");
    // Numbering settings reach the output list; the separator every later formatting.
    EXPECT_FALSE(camState().fPrintLineNumber);
    EXPECT_EQ(camState().fLineNumPrefix, u"L");
    EXPECT_EQ(camState().fLineNumStart, 100);
    EXPECT_EQ(camState().fLineNumStep, 5);
    EXPECT_EQ(ScDecimalSeparator(), u',');
    // Format "Q" and counter 40 give Q40; the folder is the machine's own and ".cnc" comes from
    // its filter.
    EXPECT_EQ(pp.fProgramName, u"Q40");
    EXPECT_EQ(pp.fOutputFileName, u"E:\\Out\\Q40.cnc");

    // The sample machine: its script from the program folder, a point as separator.
    pp.SetMachineName(u"Plasma G-code");
    EXPECT_EQ(pp.fID, 1);
    EXPECT_EQ(ScDecimalSeparator(), u'.');
    EXPECT_EQ(pp.atScripter1.SourceText(), dm.tblPostProcessors.FieldByName(u"OutputScript").AsString());
    // Rules out that the comparison above passed on two empty or stub scripts.
    EXPECT_GT(pp.atScripter1.SourceText().size(), 100u);
    EXPECT_TRUE(camState().fPrintLineNumber);
    EXPECT_EQ(camState().fLineNumPrefix, u"N");
}

TEST_F(PostProcessorJobTest, WritingTheSameNameSetsTheJobUpAgain)
{
    SetMachine("UseCadFileNameForOutput", TDsValue::Integer(0));
    SetMachine("AutoSaveFileNameCounter", TDsValue::Integer(7));
    TPostProcessor pp(dm);
    pp.Reset(0, u"Plasma G-code");
    EXPECT_EQ(pp.fProgramName, u"PGM7");
    CAM_PrintLine(u"G00 X0 Y0", u"");
    ASSERT_EQ(CAM_RecordCount(), 1);
    // Setting a name is a request for a new set-up, not an assignment that may be skipped when
    // nothing changed: the counter goes from 8 to 9, PGM8 replaces PGM7 and the printed line is
    // gone.
    pp.SetMachineName(pp.GetMachineName());
    EXPECT_EQ(pp.fProgramName, u"PGM8");
    EXPECT_EQ(pp.fAutoSaveFileNameCounter, 8);
    EXPECT_EQ(StoredCounter(), 9);
    EXPECT_EQ(CAM_RecordCount(), 0);
}

// A machine that is not found or not read whole fails the set-up and leaves the loaded one as it
// was: its values, its script, the separator and the numbering; no names, no counter spent.
TEST_F(PostProcessorJobTest, AMachineNotLoadedWholeFailsTheSetUpAndKeepsThePreviousOne)
{
    // This machine lacks a separator and has a text for its first line number. That second change
    // becomes visible through the Refresh inside the next AddMachine.
    AddMachine(dm, u"NoSeparator", u"");
    {
        TDsStatement s(dm.FDConnection1, "UPDATE PostProcessors SET LineNumStart = 'ten' WHERE Name = 'NoSeparator'");
        s.Step();
    }
    AddMachine(dm, u"BadNumber", u".");
    {
        // Just the step is unreadable here, while the start of 100 is valid. If settings were
        // applied one by one, that 100 would reach the numbering and the check for 10 below would
        // catch it.
        TDsStatement s(dm.FDConnection1, "UPDATE PostProcessors SET LineNumStep = 'five' WHERE Name = 'BadNumber'");
        s.Step();
        dm.tblPostProcessors.Refresh();
    }
    // A comma on the good machine, so that keeping its separator can be told from falling back to
    // a point.
    SetMachine("DecimalSep", TDsValue::Text(u","));
    SetMachine("UseCadFileNameForOutput", TDsValue::Integer(0));
    TPostProcessor pp(dm);
    pp.Reset(0, u"Plasma G-code");
    // Taken after the successful set-up, which spends a number itself; the failed ones must add
    // nothing to it.
    const int64_t counter = StoredCounter();
    const std::u16string script = pp.atScripter1.SourceText();
    // The second name differs from the sample machine's in case alone and must still count as
    // unknown.
    const std::u16string names[] = {u"Unknown machine", u"plasma g-code", u"NoSeparator", u"BadNumber"};
    for (const std::u16string& name : names) {
        try {
            pp.Reset(0, name);
            ADD_FAILURE() << DsToUtf8(name) << " was set up";
        } catch (const EDsError& error) {
            // The message has to contain the name for machines that are not found; the two
            // unreadable ones need just fail.
            if (name == u"Unknown machine" || name == u"plasma g-code") {
                EXPECT_NE(error.Text().find(name), std::u16string::npos) << DsToUtf8(error.Text());
            }
        }
        // The old machine's values stay, but they do not make a job: after a failed set-up the job
        // is not ready and its names are empty.
        EXPECT_FALSE(pp.JobReady()) << DsToUtf8(name);
        EXPECT_EQ(pp.fID, 1) << DsToUtf8(name);
        EXPECT_EQ(pp.fDescription, u"Sample plasma cutter with a G-code control") << DsToUtf8(name);
        EXPECT_EQ(pp.fDecimalSep, u',') << DsToUtf8(name);
        EXPECT_EQ(ScDecimalSeparator(), u',') << DsToUtf8(name);
        EXPECT_EQ(pp.atScripter1.SourceText(), script) << DsToUtf8(name);
        EXPECT_EQ(camState().fLineNumStart, 10) << DsToUtf8(name);
        EXPECT_TRUE(pp.fProgramName.empty()) << DsToUtf8(name);
        EXPECT_TRUE(pp.fOutputFileName.empty()) << DsToUtf8(name);
        EXPECT_EQ(StoredCounter(), counter) << DsToUtf8(name);
    }
}

// The program name comes from the drawing the job is set up for, read through the engine.
TEST_F(PostProcessorJobTest, TheJobsDrawingNamesTheProgram)
{
    ksAttachEngine();
    zvInitialize();
    SetMachine("InitialDir", TDsValue::Text(u"D:\\NC"));
    const ZVHANDLE drawing = zvCreateDrawing();
    ASSERT_NE(drawing, 0);
    zvDrwNew(drawing, cuStrToWChar(u"").get(), 0);
    // The path is set as a property of the drawing, not passed to the postprocessor, so the name
    // can come out right only if Reset asks the engine for it.
    zvPropPutStr(drawing, CAD_PROP_DRW_FILENAME, cuStrToWChar(u"C:\\Jobs\\plate.zvd").get());
    TPostProcessor pp(dm);
    pp.Reset(drawing, u"Plasma G-code");
    EXPECT_EQ(pp.fProgramName, u"plate");
    EXPECT_EQ(pp.fOutputFileName, u"D:\\NC\\plate.nc");
    // The drawing is deleted before the next set-up, which gets handle 0 and so must not keep the
    // name "plate" from this one.
    zvDeleteDrawing(drawing);
    // No drawing: no name, the engine's text for an unnamed file.
    pp.Reset(0, u"Plasma G-code");
    EXPECT_EQ(pp.fProgramName, u"");
    EXPECT_EQ(pp.fOutputFileName, u"Noname");
}

// The job's file holds every line, also none; a file that cannot be written is an error and the
// old file stays.
TEST_F(PostProcessorJobTest, TheJobsFileHoldsEveryLineAlsoNone)
{
    TPostProcessor pp(dm);
    const fs::path file = folder.Path() / "job.nc";
    // Existing content shows that saving replaces the file: with an empty output list it must
    // shrink to 0 bytes.
    std::ofstream(file, std::ios::binary) << "old content";
    pp.SaveCAMToFile(file.u16string());
    EXPECT_EQ(fs::file_size(file), 0u);
    CAM_PrintLine(u"G00 X0", u"");
    CAM_PrintLine(u"M30", u"");
    pp.SaveCAMToFile(file.u16string());
    {
        std::ifstream in(file, std::ios::binary);
        // Each line ends in CR LF, the last one too. The file is opened in binary so that no
        // platform translates the breaks before the comparison.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "G00 X0\r\nM30\r\n");
    }
    // Missing parent folders are not created; the save fails with an error instead.
    EXPECT_THROW(pp.SaveCAMToFile((folder.Path() / "no" / "such" / "job.nc").u16string()), ECamError);
}

} // namespace
