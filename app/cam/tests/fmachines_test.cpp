// The machines window's behaviour on the machines database in memory, with a run that prints the
// program's name: generate, save with its reports, the type change, batch output by id with its
// skips, copy, delete, the output folder, the developer-mode rules and the settings bindings.
#include "app/cam/fmachines.h"

#include "app/cam/cam_output.h"
#include "app/cam/tests/pp_memory_db.h"
#include "app/shell/ks_engine_attach.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/common_utils.h"
#include "app/shell/tests/ks_file_limit.h"
#include "app/shell/tests/ks_test_folder.h"
#include "platform/scripter/scstate.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::u16string U(const fs::path& path) { return path.u16string(); }

// Binary mode hands back the bytes as they lie on disk, so a comparison sees CR LF pairs and not
// translated line ends. A file that is missing reads as an empty string, so a wrong path shows up
// as a content mismatch.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "Empty" prints nothing; "Mover" moves the current machine row as a script may; "Broken" fails
// with the script's position; every other machine prints its program's name and one move.
void TestRun(TPostProcessor& job, IPpProgressBar*)
{
    // The machine's name picks the behaviour, so a test that needs an empty or a failing program
    // inserts a row with that name; the row's OutputScript text is not run.
    if (job.fMachineName == u"Empty") return;
    if (job.fMachineName == u"Broken") throw ECamError(u"Script error at line 3, column 7: unknown name \"Foo\"");
    // After a run for the Laser the current row is the Router, so a test that wants a second Laser
    // program has to locate the Laser again. The lines below still carry the Laser's name because
    // they take it from the job and not from the current row.
    if (job.fMachineName == u"Laser") ppLocate(u"Router");
    CAM_PrintLine(u"%" + job.fProgramName, u"");
    CAM_PrintLine(u"G01 X10", u"");
}

// The window's functions run here without a user: answers queued in advance stand for the clicks,
// and Questions() records each box and dialog in the order asked, which is why tests index it and
// compare running totals. The rows used are Plasma G-code (id 1), Laser (3) and Router (7); tests
// insert their own machine as id 8.
class MachinesWindowTest : public PpMemoryDatabase {
protected:
    void SetUp() override
    {
        // The base comes first because Exec below needs the connection and the Laser's row; an
        // UPDATE that matches no row would change nothing and raise no error.
        PpMemoryDatabase::SetUp();
        // Installed afresh before each test, so a test that swaps the run entry or clears it does
        // not affect the next one.
        ppSetRunEntry(&TestRun);
        out = folder.Path() / "out";
        fs::create_directories(out);
        Exec(u"UPDATE PostProcessors SET InitialDir = '" + U(out) + u"' WHERE id = 3");
    }
    void TearDown() override
    {
        PpMemoryDatabase::TearDown();
        // The separator is set through a free function, outside the fixture's objects, so it is
        // put back to a point here; the Laser, which most tests set up, uses a comma.
        ScSetDecimalSeparator(u'.');
    }
    void Exec(const std::u16string& sql)
    {
        dm.FDConnection1.ExecuteScript(sql);
        // The script reaches the database past the open table, so the table is read again before a
        // test locates an inserted row or reads a changed value through it.
        dm.tblPostProcessors.Refresh();
    }
    // Reads the stored value with a query of its own, which leaves the table's current row where
    // it is. The row must exist and its counter must not be null, since the result is dereferenced
    // unchecked.
    int64_t Counter(int id)
    {
        TDsQuery q(dm.FDConnection1);
        q.SetSql("SELECT AutoSaveFileNameCounter FROM PostProcessors WHERE id = ?");
        q.SetParams({TDsValue::Integer(id)});
        q.Open();
        return *q.Field(0).AsInteger();
    }

    // The order of declaration matters: the answers are built before the scope that refers to them
    // and before the form, and are destroyed after both. The form is constructed before SetUp
    // runs, so it starts out on the database as the base's constructor leaves it.
    KsTestFolder folder;
    fs::path out;
    CKsScriptedAnswers answers;
    KsAnswersScope scope{answers};
    TfrmMachines form{dm, 0};
};

TEST_F(MachinesWindowTest, GenerateShowsTheProgramOfTheCurrentMachineAndAdvancesTheCounterEachTime)
{
    ppLocate(u"Laser");
    // The view's text has CR LF between the lines and none after the last; the file written by
    // SaveResult ends with one.
    EXPECT_EQ(form.Generate(0, nullptr), u"%LSR41\r\nG01 X10");
    ppLocate(u"Laser");
    EXPECT_EQ(form.Generate(0, nullptr), u"%LSR42\r\nG01 X10");
    // The counter starts at 41 and goes up by one with each Generate: LSR41 leaves 42, LSR42
    // leaves 43.
    EXPECT_EQ(Counter(3), 43);
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(MachinesWindowTest, AFailedGenerateShowsTheErrorWithItsPositionAndLeavesTheResultEmpty)
{
    Exec(u"INSERT INTO PostProcessors (id, Name, DecimalSep, FileFilter, OutputScript) VALUES (8, 'Broken', '.', 'NC|*.nc', 'x')");
    ppLocate(u"Broken");
    EXPECT_EQ(form.Generate(0, nullptr), u"");
    // No answer was queued for this box, yet it is recorded. The second Generate below adds one
    // more, hence the total of 2 at the end.
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"Script error at line 3, column 7: unknown name \"Foo\"");
    // The mask keeps the icon bits of the style, so the test does not depend on which buttons the
    // box has.
    EXPECT_EQ(answers.Questions()[0].style & 0xF0, kKsMbIconError);
    // Without a run in the build the box says so.
    ppSetRunEntry(nullptr);
    ppLocate(u"Laser");
    EXPECT_EQ(form.Generate(0, nullptr), u"");
    EXPECT_EQ(answers.Questions().size(), 2u);
}

TEST_F(MachinesWindowTest, GenerateOnADrawingWithoutContoursSaysSoAndLeavesNothingToSave)
{
    Exec(u"INSERT INTO PostProcessors (id, Name, DecimalSep, FileFilter, OutputScript) VALUES (8, 'Empty', '.', 'NC|*.nc', '')");
    ppLocate(u"Empty");
    const std::u16string shown = form.Generate(0, nullptr);
    EXPECT_EQ(shown, kFmNoContoursText);
    EXPECT_TRUE(answers.Questions().empty());
    // The notice shown in the view is not a program: handing it back to SaveResult returns false
    // before a dialog opens, so it cannot end up in a file.
    EXPECT_FALSE(form.SaveResult(shown));
    EXPECT_TRUE(answers.Questions().empty()); // no save dialog either
}

// A drawing with a rectangle, an ellipse and a spline on CAM layers: Generate names the three in a
// warning and shows the program of the rest as before.
TEST_F(MachinesWindowTest, GenerateTellsWhatOnTheCamLayersIsNotCut)
{
    // The other tests generate with drawing 0; this one needs a real drawing, whose entities
    // Generate inspects. TestRun does not look at the drawing, so the warning below comes from
    // outside the run.
    ksAttachEngine();
    zvInitialize();
    const ZVHANDLE drawing = zvCreateDrawing();
    zvDrwNew(drawing, cuStrToWChar(u"").get(), 0);
    // The layers are added before the entities are put on them by name.
    CAM_AddCamLayers(drawing);
    const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    const auto onLayer = [](ZVHANDLE e, std::u16string_view layer) {
        zvPropPutStr(e, CAD_PROP_ENT_LAYER, cuStrToWChar(layer).get());
    };
    // The plain line can be cut, so it has no entry in the warning although it shares its layer
    // with the rectangle.
    onLayer(zvBlockAddLine(block, 0, 0, 10, 0), u"Outercontour-Clockwise");
    onLayer(zvBlockAddRect2(block, 0, 0, 40, 20, 0, 0), u"Outercontour-Clockwise");
    onLayer(zvBlockAddEllipse(block, 100, 50, 20, 10, 0, 0, 6.283185307179586), u"Outercontour-Counterclockwise");
    zvPlineAddVer(0, 1, 0, 0);
    // The vertices (0,100), (10,101), (20,102) and (30,103) are collected by the engine first;
    // zvBlockAddPolyline then turns them into one spline-fitted polyline.
    for (const double x : {0.0, 10.0, 20.0, 30.0}) zvPlineAddVer2(0, 0, x, 100 + x / 10, 0, 0, 0);
    const ZVHANDLE spline = zvBlockAddPolyline(block, CAD_PLFIT_SPLINE, 0, 0);
    onLayer(spline, u"Innercontour-Clockwise");
    ppLocate(u"Laser");
    answers.ExpectMessageBox(kKsIdOk);
    EXPECT_EQ(form.Generate(drawing, nullptr), u"%LSR41\r\nG01 X10");
    ASSERT_EQ(answers.Questions().size(), 1u);
    // One line per kind and layer, with its count. The advice differs: a rectangle or an ellipse
    // is exploded into a polyline, a curve-fitted polyline into lines and arcs.
    EXPECT_EQ(answers.Questions()[0].text,
              u"The program does not cut everything as drawn:\r\n"
              u"1 rectangle on Outercontour-Clockwise was not cut: explode it into a polyline.\r\n"
              u"1 ellipse on Outercontour-Counterclockwise was not cut: explode it into a polyline.\r\n"
              u"1 curve-fitted polyline on Innercontour-Clockwise was not cut: explode it into lines and arcs.");
    // Sets the job up with no drawing before the drawing is deleted, so the job is not left with
    // the handle of a drawing that is gone.
    pp->Reset(0, u"Laser");
    zvDeleteDrawing(drawing);
}

TEST_F(MachinesWindowTest, SaveResultWritesTheViewsLinesWithCrLfAndReportsWhatTheFormatCannotHold)
{
    // Refused without a question: the total of 2 further down counts just the dialog and the
    // report of the next save.
    EXPECT_FALSE(form.SaveResult(u"G00")); // nothing generated yet
    ppLocate(u"Laser");
    const std::u16string shown = form.Generate(0, nullptr);
    const fs::path file = out / "saved.lsr";
    TFmSaveDialogData asked;
    // The callback plays the user. It copies what the dialog proposes before putting in its own
    // file name, so the proposal can be checked after the save.
    answers.ExpectDialog(kKsIdOk, [&](void* data) {
        auto* d = static_cast<TFmSaveDialogData*>(data);
        asked = *d;
        d->fileName = U(file);
    });
    answers.ExpectMessageBox(kKsIdOk);
    // Edited in the view: a line past the limit and a character the code page lacks.
    const std::u16string edited = shown + u"\r\n" + std::u16string(300, u'X') + u"\r\nM30 \u4e2d\r\n";
    ASSERT_TRUE(form.SaveResult(edited));
    EXPECT_EQ(asked.fileName, u"LSR41.lsr");
    EXPECT_EQ(asked.initialDir, U(out));
    EXPECT_EQ(asked.filter, u"Laser programs|*.lsr|Text|*.txt");
    // The lines are %LSR41, G01 X10, the 300 X's and M30. The long line is written in full and
    // only reported, the character outside the code page becomes a question mark, and the trailing
    // CR LF of the edited text does not add an empty line.
    EXPECT_EQ(ReadBytes(file), "%LSR41\r\nG01 X10\r\n" + std::string(300, 'X') + "\r\nM30 ?\r\n");
    EXPECT_EQ(pp->fOutputFileName, U(file));
    ASSERT_EQ(answers.Questions().size(), 2u);
    const std::u16string& report = answers.Questions()[1].text;
    EXPECT_NE(report.find(u"longer than 255 characters (the first is line 3)"), std::u16string::npos);
    EXPECT_NE(report.find(u"code page lacks"), std::u16string::npos);
    // A clean program saves without a word; a cancelled dialog writes nothing.
    answers.ExpectDialog(kKsIdOk, [&](void* data) { static_cast<TFmSaveDialogData*>(data)->fileName = U(out / "b.lsr"); });
    EXPECT_TRUE(form.SaveResult(shown));
    EXPECT_EQ(ReadBytes(out / "b.lsr"), "%LSR41\r\nG01 X10\r\n");
    answers.ExpectDialog(kKsIdCancel);
    EXPECT_FALSE(form.SaveResult(shown));
    // Two questions from the first save, one dialog for the clean save and one for the cancelled
    // one: a report box for the clean program would make it five.
    EXPECT_EQ(answers.Questions().size(), 4u);
    // A name typed without an extension gets the chosen type's.
    answers.ExpectDialog(kKsIdOk, [&](void* data) {
        auto* d = static_cast<TFmSaveDialogData*>(data);
        d->fileName = U(out / "bare");
        // File types count from 1, so 2 is the filter's second pair, Text|*.txt, and "bare"
        // becomes "bare.txt".
        d->filterIndex = 2;
    });
    EXPECT_TRUE(form.SaveResult(shown));
    EXPECT_EQ(ReadBytes(out / "bare.txt"), "%LSR41\r\nG01 X10\r\n");
    EXPECT_FALSE(fs::exists(out / "bare"));
    EXPECT_EQ(pp->fOutputFileName, U(out / "bare.txt"));
}

TEST_F(MachinesWindowTest, TheSaveDialogsTypeChangeGivesTheNameTheExtensionOfTheChosenType)
{
    // fmTypeChangedName and fmWithTypeExtension take no filter, so the Laser is set up first; its
    // filter has two types, .lsr and .txt.
    ppReset(0, u"Laser", nullptr);
    // A type change gives back the bare name without its folder and replaces just the last
    // extension, so plate.v2.lsr keeps its .v2. A type number past the filter throws.
    EXPECT_EQ(fmTypeChangedName(u"C:\\NC\\LSR41.lsr", 2), u"LSR41.txt");
    EXPECT_EQ(fmTypeChangedName(u"LSR41.txt", 1), u"LSR41.lsr");
    EXPECT_EQ(fmTypeChangedName(u"plate.v2.lsr", 2), u"plate.v2.txt");
    EXPECT_EQ(fmTypeChangedName(u"noext", 2), u"noext.txt");
    EXPECT_THROW(fmTypeChangedName(u"a.lsr", 3), EDsError);
    // Unlike the type change, this keeps the folder, adds an extension only where the name has
    // none (.v2 counts as one), and returns the name unchanged for a type the filter lacks.
    EXPECT_EQ(fmWithTypeExtension(u"C:\\NC\\plate", 1), u"C:\\NC\\plate.lsr");
    EXPECT_EQ(fmWithTypeExtension(u"C:\\NC\\plate", 2), u"C:\\NC\\plate.txt");
    EXPECT_EQ(fmWithTypeExtension(u"C:\\N.C\\plate.v2", 1), u"C:\\N.C\\plate.v2");
    EXPECT_EQ(fmWithTypeExtension(u"plate", 3), u"plate");
}

TEST_F(MachinesWindowTest, BatchOutputDoesEachFlaggedMachineOnceByIdAndSkipsEmptyAndNamelessPrograms)
{
    // Plasma (flagged, no output folder), Laser (flagged, moves the current row), Router (not
    // flagged), Empty (flagged, prints nothing: its old file stays).
    const fs::path emptyOut = folder.Path() / "empty";
    fs::create_directories(emptyOut);
    std::ofstream(emptyOut / "keep.nc", std::ios::binary) << "old program\r\n";
    Exec(u"INSERT INTO PostProcessors (id, Name, DecimalSep, FileFilter, InitialDir, UseCadFileNameForOutput,"
         u" AutoSaveFileNameFormat, GenerateOutput, OutputScript) VALUES (8, 'Empty', '.', 'NC|*.nc', '" +
         U(emptyOut) + u"', 0, 'keep', 1, '')");
    ppLocate(u"Router");
    answers.ExpectMessageBox(kKsIdOk);
    // The Laser's run moves the current row in the middle of the batch. Finding machines by id
    // keeps that from repeating or dropping one: the counter below goes from 41 to 42, a single
    // run.
    const TFmBatchSummary summary = form.BatchOutput(0, nullptr);
    // The machine's folder joined as the machine names it (with a backslash).
    const std::u16string written = U(out) + u"\\LSR41.lsr";
    EXPECT_EQ(summary.written, (std::vector<std::u16string>{written}));
    ASSERT_EQ(summary.skipped.size(), 2u);
    // Fifteen characters are exactly the name, the colon and the space; the reason after them is
    // left open.
    EXPECT_EQ(summary.skipped[0].substr(0, 15), u"Plasma G-code: ");
    EXPECT_EQ(summary.skipped[1], u"Empty: the program is empty");
    EXPECT_TRUE(summary.error.empty());
    EXPECT_EQ(ReadBytes(fs::path(written)), "%LSR41\r\nG01 X10\r\n");
    EXPECT_EQ(ReadBytes(emptyOut / "keep.nc"), "old program\r\n");
    EXPECT_EQ(ppGetCurrPpName(), u"Router");
    EXPECT_EQ(Counter(3), 42);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, summary.Text());
    // Nothing was written into the process's folder or beside the output folders.
    EXPECT_FALSE(fs::exists(fs::current_path() / "APP_NONAME"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "Noname"));
}

TEST_F(MachinesWindowTest, BatchOutputStopsAtAFailingMachineKeepsTheFilesWrittenAndPutsTheRowBack)
{
    // With Plasma out of the batch, the Laser writes its file first and Broken then fails, so the
    // test can tell that an earlier file survives a later error.
    Exec(u"UPDATE PostProcessors SET GenerateOutput = 0 WHERE id = 1");
    Exec(u"INSERT INTO PostProcessors (id, Name, DecimalSep, FileFilter, GenerateOutput, OutputScript)"
         u" VALUES (8, 'Broken', '.', 'NC|*.nc', 1, 'x')");
    ppLocate(u"Plasma G-code");
    const TFmBatchSummary summary = form.BatchOutput(0, nullptr);
    EXPECT_EQ(summary.written.size(), 1u);
    EXPECT_EQ(summary.error.substr(0, 8), u"Broken: ");
    EXPECT_TRUE(fs::exists(fs::path(U(out) + u"\\LSR41.lsr")));
    // The row is back on Plasma, where the batch started, although the Laser's run had moved it to
    // the Router.
    EXPECT_EQ(ppGetCurrPpID(), 1);
    EXPECT_EQ(answers.Questions().back().style & 0xF0, kKsMbIconError);
}

TEST_F(MachinesWindowTest, CopyAndDeleteAskFirstAndWorkOnTheCurrentMachine)
{
    ppLocate(u"Laser");
    answers.ExpectMessageBox(kKsIdCancel);
    EXPECT_FALSE(form.CopyCurrent());
    answers.ExpectMessageBox(kKsIdOk);
    EXPECT_TRUE(form.CopyCurrent());
    EXPECT_EQ(answers.Questions()[1].text, u"Copy Postprocessor \r\nLaser ?");
    EXPECT_NE(ppGetPpID(u"Copy of Laser"), CAD_INVALID_INTEGER_VALUE);
    // The copy has become the current row, which is why these reads go through the current id and
    // why the delete below asks about the copy and not the Laser.
    EXPECT_EQ(ppGetStringFieldValue(ppGetCurrPpID(), u"Description"), u"");
    EXPECT_EQ(ppGetStringFieldValue(ppGetCurrPpID(), u"AutoSaveFileNameFormat"), u"LSR");
    answers.ExpectMessageBox(kKsIdOk);
    EXPECT_TRUE(form.DeleteCurrent());
    EXPECT_EQ(answers.Questions()[2].text, u"Delete Postprocessor Copy of Laser ?");
    EXPECT_EQ(ppGetPpID(u"Copy of Laser"), CAD_INVALID_INTEGER_VALUE);
}

TEST_F(MachinesWindowTest, TheOutputFolderButtonStoresTheChosenFolderInTheCurrentMachine)
{
    ppLocate(u"Router");
    std::u16string start;
    answers.ExpectDialog(kKsIdOk, [&](void* data) {
        auto* d = static_cast<TFmFolderData*>(data);
        start = d->folder;
        d->folder = u"D:\\Router NC";
    });
    EXPECT_TRUE(form.PickOutputFolder());
    EXPECT_EQ(start, u"C:\\");
    EXPECT_EQ(ppGetStringFieldValue(7, u"InitialDir"), u"D:\\Router NC");
    answers.ExpectDialog(kKsIdCancel);
    EXPECT_FALSE(form.PickOutputFolder());
}

TEST_F(MachinesWindowTest, OutsideDeveloperModeOnlyTheBatchFlagAndTheCounterChange)
{
    ppLocate(u"Laser");
    std::vector<std::u16string> texts;
    // The texts run parallel to kFmSettingsBindings, and the tests address them by position: 0
    // Name, 1 Autor, 2 DecimalSep, 4 UnitFactor, 11 FileFilter, 13 counter, 14 CAD file name.
    // Inserting a binding shifts these numbers.
    for (const TFmBinding& b : kFmSettingsBindings) texts.push_back(fmBoundText(dm.tblPostProcessors, b));
    EXPECT_EQ(texts[0], u"Laser");
    EXPECT_EQ(texts[14], u"0"); // Use CADFilename for Output
    // Unchanged texts post nothing, which the false result says.
    EXPECT_FALSE(fmPostBindings(dm.tblPostProcessors, texts, false));
    texts[0] = u"Renamed";
    texts[13] = u"100"; // Counter
    texts[14] = u"1";
    // Of the three edits only the counter is posted; the name and the CAD file name flag are
    // passed over without an error. The same texts in developer mode, below, post those two as
    // well.
    EXPECT_TRUE(fmPostBindings(dm.tblPostProcessors, texts, false));
    EXPECT_EQ(ppGetStringFieldValue(3, u"Name"), u"Laser");
    EXPECT_EQ(ppGetIntegerFieldValue(3, u"AutoSaveFileNameCounter"), 100);
    EXPECT_FALSE(ppGetBoolFieldValue(3, u"UseCadFileNameForOutput"));
    EXPECT_TRUE(fmPostBindings(dm.tblPostProcessors, texts, true));
    EXPECT_EQ(ppGetStringFieldValue(3, u"Name"), u"Renamed");
    EXPECT_TRUE(ppGetBoolFieldValue(3, u"UseCadFileNameForOutput"));

    const TFmModeRules user = fmModeRules(false), developer = fmModeRules(true);
    EXPECT_FALSE(user.settingsPageEnabled);
    EXPECT_FALSE(user.developerButtonsVisible);
    EXPECT_EQ(user.machineNavigator, (std::vector<TFmNavButton>{nbFirst, nbPrior, nbNext, nbLast, nbRefresh}));
    EXPECT_EQ(developer.machineNavigator.size(), 8u);
    EXPECT_EQ(developer.otherNavigators.size(), 10u);
    // The column's name is matched without regard to case.
    EXPECT_TRUE(fmColumnEditable(u"generateoutput", false));
    EXPECT_FALSE(fmColumnEditable(u"OutputScript", false));
    // Indexed by the page constant itself, so a page added to the enumeration needs its entry
    // here.
    const bool strip[] = {true, true, true, false, false};
    for (int page = fpPostprocessorList; page <= fpBatchOutput; ++page) EXPECT_EQ(fmNavigatorStripVisible(page), strip[page]);
}

// A full disk (the file-size limit lowered): Save Result and batch output keep the old program's
// bytes, say why, and leave no temporary file beside it.
TEST_F(MachinesWindowTest, AWriteThatTheDiskRefusesKeepsTheOldProgramAndSaysWhy)
{
    const fs::path file = fs::path(U(out) + u"\\LSR41.lsr");
    std::string old;
    for (int i = 0; i < 60; ++i) old += "N" + std::to_string(i) + " G01 X" + std::to_string(i * 10) + " Y5\r\n";
    std::ofstream(file, std::ios::binary) << old;
    std::ofstream(out / "saved.lsr", std::ios::binary) << old;
    // Counted with both old programs in place; the same count at the end shows that a failed write
    // left nothing beside them.
    const size_t entries = ksFolderEntryCount(out);
    ppLocate(u"Laser");
    const std::u16string big = std::u16string(2000, u'X');
    {
        // The old program is 999 bytes, so files are limited to 499, which the programs written
        // below exceed. The limit ends with this block, before the files are read back.
        const KsFileSizeLimit limit(old.size() / 2);
        if (!limit.Active()) GTEST_SKIP() << "the file-size limit cannot be lowered here";
        // Save Result: the box names the file and the system's reason.
        const std::u16string shown = form.Generate(0, nullptr);
        answers.ExpectDialog(kKsIdOk, [&](void* data) { static_cast<TFmSaveDialogData*>(data)->fileName = U(out / "saved.lsr"); });
        answers.ExpectMessageBox(kKsIdOk);
        EXPECT_FALSE(form.SaveResult(shown + u"\r\n" + big + u"\r\n" + big));
        ASSERT_EQ(answers.Questions().size(), 2u);
        EXPECT_NE(answers.Questions()[1].text.find(u"saved.lsr\" cannot be written: "), std::u16string::npos);
        EXPECT_EQ(answers.Questions()[1].style & 0xF0, kKsMbIconError);
        // Batch output: the summary stops at the machine whose file cannot be written.
        Exec(u"UPDATE PostProcessors SET GenerateOutput = 0 WHERE id <> 3");
        // TestRun's program would be 17 bytes and fit under the limit, so this run prints a
        // hundred lines instead.
        ppSetRunEntry([](TPostProcessor& job, IPpProgressBar*) {
            for (int i = 0; i < 100; ++i) CAM_PrintLine(u"%" + job.fProgramName + u" G01 X" + cuIntToStr(i), u"");
        });
        answers.ExpectMessageBox(kKsIdOk);
        const TFmBatchSummary summary = form.BatchOutput(0, nullptr);
        EXPECT_TRUE(summary.written.empty());
        EXPECT_NE(summary.error.find(u"cannot be written: "), std::u16string::npos);
        // The script's CAM_SaveToFile, the same writer, reports it in the output state.
        EXPECT_FALSE(CAM_SaveToFile(U(file)));
        EXPECT_NE(camState().ErrorText.find(U(file)), std::u16string::npos);
    }
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(ReadBytes(out / "saved.lsr"), old);
    EXPECT_EQ(ksFolderEntryCount(out), entries);
}

// The file filter and the decimal separator are checked when posted, with the set-up's message;
// nothing is written and the editors keep the text.
TEST_F(MachinesWindowTest, PostingAnEmptyFilterOrSeparatorIsRefusedWithTheSetUpsMessage)
{
    ppLocate(u"Laser");
    std::vector<std::u16string> texts;
    for (const TFmBinding& b : kFmSettingsBindings) texts.push_back(fmBoundText(dm.tblPostProcessors, b));
    struct BadValue {
        size_t binding;
        std::u16string text;
        std::u16string message;
    };
    const BadValue cases[] = {
        {11, u"", u"The machine's file filter \"\" has no file type 1."},
        {11, u"Laser programs", u"The machine's file filter \"Laser programs\" has no file type 1."},
        {2, u"", u"The machine \"Laser\" has no decimal separator (DecimalSep is empty)."},
    };
    for (const BadValue& c : cases) {
        // Ties the position to its column, so a reordered binding table fails here and not with a
        // puzzling message further on.
        ASSERT_EQ(kFmSettingsBindings[c.binding].column, c.binding == 11 ? u"FileFilter" : u"DecimalSep");
        std::vector<std::u16string> edited = texts;
        edited[c.binding] = c.text;
        // A valid change beside the bad value shows that posting is all or nothing: UnitFactor
        // stays 10.
        edited[4] = u"25"; // UnitFactor, changed beside it: not posted either
        try {
            fmPostBindings(dm.tblPostProcessors, edited, true);
            ADD_FAILURE() << DsToUtf8(c.message);
        } catch (const EDsError& error) {
            EXPECT_EQ(error.Text(), c.message);
        }
        EXPECT_EQ(ppGetStringFieldValue(3, u"FileFilter"), u"Laser programs|*.lsr|Text|*.txt");
        EXPECT_EQ(ppGetStringFieldValue(3, u"DecimalSep"), u",");
        EXPECT_EQ(ppGetIntegerFieldValue(3, u"UnitFactor"), 10);
        // The refusal also has to leave the table out of its editing state, or the half-made edit
        // would still be pending.
        EXPECT_FALSE(dm.tblPostProcessors.Editing());
    }
    // A good filter posts.
    texts[11] = u"NC|*.nc";
    EXPECT_TRUE(fmPostBindings(dm.tblPostProcessors, texts, true));
    EXPECT_EQ(ppGetStringFieldValue(3, u"FileFilter"), u"NC|*.nc");
}

// Settings typed for a machine go to its row found by id, whichever row is current, and the
// current row stays; a bad value, the database's refusal and a machine gone are each shown with
// the reason and change no row.
TEST_F(MachinesWindowTest, TypedSettingsGoToTheirMachineByIdAndARefusalIsShownWithItsReason)
{
    ppLocate(u"Laser");
    std::vector<std::u16string> texts;
    for (const TFmBinding& b : kFmSettingsBindings) texts.push_back(fmBoundText(dm.tblPostProcessors, b));
    texts[1] = u"Typed"; // Autor
    // Another machine is made current first, so a post that went to the current row would change
    // the Router instead of id 3.
    ppLocate(u"Router");
    EXPECT_TRUE(fmPostTypedSettings(dm.tblPostProcessors, 3, texts, true, 0));
    EXPECT_EQ(ppGetStringFieldValue(3, u"Autor"), u"Typed");
    EXPECT_EQ(dm.tblPostProcessors.FieldByName(u"Name").AsString(), u"Router");
    EXPECT_TRUE(answers.Questions().empty());

    // The sql, where given, runs before the attempt to make the database itself refuse. Its
    // trigger stays for the cases after it; the last one is not affected because its id has no row
    // to update.
    struct Refusal {
        int64_t id;
        size_t binding;
        std::u16string text;
        std::u16string sql;
        std::u16string message;
    };
    const Refusal cases[] = {
        {3, 11, u"", u"", u"The settings of \"Laser\" were not saved: The machine's file filter \"\" has no file type 1."},
        {3, 1, u"Locked", u"CREATE TRIGGER NoAutors BEFORE UPDATE OF Autor ON PostProcessors BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
         u"The settings of \"Laser\" were not saved: "},
        {99, 1, u"Gone", u"", u"The settings were not saved: The machine no longer exists"},
    };
    for (const Refusal& c : cases) {
        if (!c.sql.empty()) Exec(c.sql);
        std::vector<std::u16string> edited = texts;
        edited[c.binding] = c.text;
        answers.ExpectMessageBox(kKsIdOk);
        EXPECT_FALSE(fmPostTypedSettings(dm.tblPostProcessors, c.id, edited, true, 0));
        ASSERT_FALSE(answers.Questions().empty());
        // A starts-with test, since the database's own wording follows the prefix in the trigger's
        // case; that wording is checked after the loop.
        EXPECT_EQ(answers.Questions().back().text.rfind(c.message, 0), 0u) << DsToUtf8(answers.Questions().back().text);
        EXPECT_EQ(answers.Questions().back().caption, u"Machines");
        EXPECT_EQ(ppGetStringFieldValue(3, u"Autor"), u"Typed");
        EXPECT_EQ(ppGetStringFieldValue(3, u"FileFilter"), u"Laser programs|*.lsr|Text|*.txt");
        EXPECT_FALSE(dm.tblPostProcessors.Editing());
        EXPECT_EQ(dm.tblPostProcessors.FieldByName(u"Name").AsString(), u"Router");
    }
    EXPECT_NE(answers.Questions()[1].text.find(u"disk full"), std::u16string::npos);
    EXPECT_EQ(answers.UnexpectedCount(), 0u);
}

// A copy takes every column from position 3 on, the machine's picture too.
TEST_F(MachinesWindowTest, ACopiedMachinesIconEqualsItsSources)
{
    std::string icon = "\x89PNG\r\n\x1a\n";
    // Multiples of 7 cut to a byte pass through every byte value, zero included, so a copy that
    // treats the picture as text or stops at a zero would differ.
    for (int i = 0; i < 300; ++i) icon += static_cast<char>(i * 7);
    TDsStatement set(dm.FDConnection1, "UPDATE PostProcessors SET Icon = ?1 WHERE id = 3");
    set.Bind(1, TDsValue::Blob(icon));
    set.Step();
    dm.tblPostProcessors.Refresh();
    ppLocate(u"Laser");
    answers.ExpectMessageBox(kKsIdOk);
    ASSERT_TRUE(form.CopyCurrent());
    TDsQuery q(dm.FDConnection1);
    // The type is asked for as well as equality: the copy must hold a blob, not text made from the
    // bytes.
    q.SetSql("SELECT b.Icon, a.Icon = b.Icon, typeof(b.Icon) FROM PostProcessors a, PostProcessors b"
             " WHERE a.id = 3 AND b.Name = 'Copy of Laser'");
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.Field(0).AsBytes(), icon);
    EXPECT_EQ(q.Field(1).AsInteger(), 1);
    EXPECT_EQ(q.Field(2).AsString(), u"blob");
    // Read by position from the current row, which is the copy after CopyCurrent; a column added
    // before Icon moves this index.
    EXPECT_EQ(dm.tblPostProcessors.Field(15).AsBytes(), icon);
}

} // namespace
