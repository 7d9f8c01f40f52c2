// The zip utility's form driven without its window: the drop rules, the five actions through the
// answer seam with their German reports, sources and archives deleted only after a whole result,
// the options of the settings file, and the refusal to close while busy.
#include "app/shell/ks_zip_form.h"

#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_answers.h"
#include "app/shell/ks_inifile.h"
#include "app/shell/ks_platform.h"
#include "app/shell/ks_zip_dialogs.h"
#include "app/shell/tests/ks_file_limit.h"
#include "ks_test_folder.h"
#include "platform/zip/zip_extract.h"
#include "platform/zip/zip_writer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Creates the folders on the way, so a test can name a deep path at once, and replaces what the
// file held. The temporary stream closes at the end of its statement, so the bytes are in the file
// before the next line runs.
void ZipWrite(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// An archive of one entry (none when the name is empty); false when it could not be written.
bool ZipOne(const fs::path& archive, std::u16string_view name, const std::string& bytes)
{
    std::u16string error;
    const auto writer = TZipWriter::Open(archive, false, error);
    // The chain stops at the first failure. An empty name skips AddBytes but still closes the
    // writer, which gives an archive without entries.
    return writer &&
           (name.empty() ||
            writer->AddBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, name, 9, 0x5A21, 0, error)) &&
           writer->Close(error);
}

// The error text is dropped, so a failure to list shows only when the names are compared.
std::vector<std::u16string> Names(const fs::path& archive)
{
    std::u16string error;
    return zipListNames(archive, error);
}

// Gives each test a form whose settings file and program folder lie in a temporary folder, with
// its dialogs and message boxes answered from a script. A test queues its answers first and then
// calls Start, which takes them in the order in which the action asks.
class ZipForm : public ::testing::Test {
protected:
    ZipForm() : form((dir.Path() / "Kelvaro.ini").u16string(), dir.Path().u16string()), scope(answers) {}
    fs::path At(const char* name) const { return dir.Path() / name; }
    std::u16string W(const char* name) const { return At(name).u16string(); }
    // Queues one OK for the file dialog. The path is captured by value because the function runs
    // later, within Start. The cast is unchecked, so the answers must be queued in the order of
    // the dialogs.
    void AnswerFile(const fs::path& file)
    {
        answers.ExpectDialog(kKsIdOk, [file](void* data) { static_cast<KsFileDialogData*>(data)->fileName = file.u16string(); });
    }
    // Does the same for the folder picker, which hands over a form object instead of a plain data
    // record.
    void AnswerFolder(const fs::path& folder)
    {
        answers.ExpectDialog(kKsIdOk, [folder](void* data) { static_cast<TfrmSelectFolder*>(data)->fFolder = folder.u16string(); });
    }

    // The order of these members matters: the form takes its paths from dir, and the scope refers
    // to answers. They are destroyed in reverse, so the scope ends while its answers still exist.
    KsTestFolder dir;
    TfrmZip form;
    CKsScriptedAnswers answers;
    KsAnswersScope scope;
};

TEST_F(ZipForm, DropRulesFollowTheAction)
{
    ZipWrite(At("a.txt"), "a");
    ZipWrite(At("b.Zip"), "");
    ZipWrite(At("c.EXE"), "");
    // Of the four drops two are kept: the missing file is passed over without a word, "C:" becomes
    // the root of the drive, and the second a.txt is refused and named in the status.
    form.DropItems({W("a.txt"), W("missing.txt"), u"C:", W("a.txt")});
    EXPECT_EQ(form.list, (std::vector<std::u16string>{W("a.txt"), u"C:\\"}));
    EXPECT_EQ(form.status, u"Eintrag existiert bereits! " + W("a.txt"));
    EXPECT_EQ(form.report.back(), form.status);
    // Changing the action empties the list, because what one action takes as a source another may
    // not.
    form.SetAction(1);
    EXPECT_TRUE(form.list.empty());
    EXPECT_EQ(form.sourceLabel, u"ZipFiles");
    // Unzipping takes archives only, by extension and whatever its letter case, so "b.Zip" stays
    // and the text file and the program are dropped.
    form.DropItems({W("a.txt"), W("b.Zip"), W("c.EXE")});
    EXPECT_EQ(form.list, (std::vector<std::u16string>{W("b.Zip")}));
    form.SetAction(3);
    EXPECT_EQ(form.sourceLabel, u"SFX-Files");
    form.DropItems({W("b.Zip"), W("c.EXE")});
    EXPECT_EQ(form.list, (std::vector<std::u16string>{W("c.EXE")}));
    // An empty selection changes nothing but the status; the indices are positions in the list,
    // counted from zero.
    form.DeleteSelected({});
    EXPECT_EQ(form.status, u"Wählen Sie bitte zuerst zu löschenden Einträge aus!");
    form.DeleteSelected({0});
    EXPECT_TRUE(form.list.empty());
    // Without a source Start ends before any dialog, which is why no answer is queued and no
    // question may have been asked.
    form.Start();
    EXPECT_EQ(form.status, u"Wählen Sie bitte zuerst zu bearbeitenden Datei/en aus!");
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(ZipForm, ZipsAFolderAndTwoFilesIntoOneArchive)
{
    ZipWrite(At("src/dir/one.nc"), "G00");
    ZipWrite(At("src/dir/sub/two.nc"), "G01");
    ZipWrite(At("src/x.txt"), "x");
    ZipWrite(At("src/y.txt"), "y");
    form.DropItems({W("src/dir"), W("src/x.txt"), W("src/y.txt")});
    AnswerFile(At("out.zip"));
    form.Start();
    // Names are stored relative to the dropped folder, so "dir/" does not appear in them, while
    // the folder below it has an entry of its own.
    const std::vector<std::u16string> expected = {u"one.nc", u"sub/", u"sub/two.nc", u"x.txt", u"y.txt"};
    std::vector<std::u16string> names = Names(At("out.zip"));
    // Sorted because the order in which a folder's files are visited is not part of the check.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    // The two counts differ in kind: 3 is what was dropped, a folder and two files, and 4 is the
    // files packed, without the entry "sub/".
    EXPECT_EQ(form.report, (std::vector<std::u16string>{u"Daten komprimierung begonnen",
                                                         u"   3 Dateien/Verzeichnisse  ausgewählt",
                                                         u"Komprimierung beendet, 4 Dateien/Verzeichnisse komprimiert"}));
    EXPECT_EQ(form.status, u"Zip OK!");
    EXPECT_FALSE(form.busy);
    EXPECT_TRUE(fs::exists(At("src/x.txt")));
}

TEST_F(ZipForm, SourcesAreDeletedOnlyAfterAWholeArchive)
{
    // Large enough that progress is reported while the archive is still being written.
    ZipWrite(At("src/x.txt"), std::string(400000, 'x'));
    ZipWrite(At("src/y.txt"), "y");
    form.options.DeleteSourceFiles = true;
    form.DropItems({W("src/x.txt"), W("src/y.txt")});
    // Cancelled halfway and a close refused meanwhile: no archive, the sources stay.
    bool refused = false;
    // Runs inside Start, while the form is busy. Cancel only asks for the end; Start then finishes
    // by itself and writes the closing line of the report.
    form.onProgress = [&] {
        refused = refused || !form.CanClose();
        form.Cancel();
    };
    AnswerFile(At("cut.zip"));
    form.Start();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(fs::exists(At("cut.zip")));
    EXPECT_EQ(form.status, u"Aktion abgebrochen!");
    EXPECT_EQ(form.report, (std::vector<std::u16string>{u"Daten komprimierung begonnen",
                                                         u"   2 Dateien/Verzeichnisse  ausgewählt", u"  Aktion abgebrochen!",
                                                         u"Komprimierung beendet, 0 Dateien/Verzeichnisse komprimiert"}));
    EXPECT_TRUE(fs::exists(At("src/x.txt")));
    // Once Start has returned the form may be closed again, after a cancelled run too.
    EXPECT_TRUE(form.CanClose());
    // Left in place, the hook would cancel the second run as well. That run drops nothing new, so
    // it also shows that a cancelled run keeps its list.
    form.onProgress = {};
    AnswerFile(At("whole.zip"));
    form.Start();
    EXPECT_EQ(Names(At("whole.zip")).size(), 2u);
    EXPECT_FALSE(fs::exists(At("src/x.txt")));
    EXPECT_FALSE(fs::exists(At("src/y.txt")));
}

TEST_F(ZipForm, UnzipDeletesOnlyAnArchiveExtractedWhole)
{
    std::u16string error;
    // Both archives first get one ordinary entry and one whose name climbs out of the target
    // folder.
    for (const char* name : {"good.zip", "bad.zip"}) {
        const auto writer = TZipWriter::Open(At(name), false, error);
        const std::string bytes = "payload";
        writer->AddBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, u"p.txt", 6, 0x5A21, 0, error);
        writer->AddBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, u"../evil.txt", 6, 0x5A21, 0, error);
        ASSERT_TRUE(writer->Close(error));
    }
    // Writes good.zip anew with the ordinary entry alone, so that only bad.zip has something to
    // refuse.
    const auto clean = TZipWriter::Open(At("good.zip"), false, error);
    const std::string bytes = "payload";
    clean->AddBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, u"p.txt", 6, 0x5A21, 0, error);
    ASSERT_TRUE(clean->Close(error));
    form.options.DeleteSourceFiles = true;
    form.SetAction(1);
    form.DropItems({W("good.zip"), W("bad.zip")});
    AnswerFolder(At("out"));
    form.Start();
    // Deleting depends on each archive by itself: good.zip came out whole and goes, bad.zip lost
    // an entry and stays. The closing line counts archives worked through, so it still says 2.
    EXPECT_FALSE(fs::exists(At("good.zip")));
    EXPECT_TRUE(fs::exists(At("bad.zip")));
    // From the folder "out" the name "../evil.txt" leads to the test folder itself, so that is
    // where the file would have appeared.
    EXPECT_FALSE(fs::exists(dir.Path() / "evil.txt"));
    EXPECT_EQ(form.report, (std::vector<std::u16string>{u"Daten Dekomprimierung begonnen", u"  2 Dateien ausgewählt",
                                                         u"  ../evil.txt: the name leads outside the folder",
                                                         u"  Dekomprimierung beendet, 2 Dateien dekomprimiert"}));
    // A cancelled folder picker does nothing.
    answers.ExpectDialog(kKsIdCancel);
    form.DropItems({W("bad.zip")});
    form.Start();
    // The lines of the run before are gone and no new one was added, so nothing was begun.
    EXPECT_TRUE(form.report.empty());
}

TEST_F(ZipForm, SearchComparesWholeStoredNamesIgnoringCase)
{
    std::u16string error;
    const auto writer = TZipWriter::Open(At("a.zip"), false, error);
    const std::string bytes = "x";
    // One entry lies in a folder and one is in capitals: the first is for the search that must
    // fail, the second for the one that must succeed.
    writer->AddBytes({reinterpret_cast<const uint8_t*>(bytes.data()), 1}, u"dir/a.txt", 0, 0x5A21, 0, error);
    writer->AddBytes({reinterpret_cast<const uint8_t*>(bytes.data()), 1}, u"B.TXT", 0, 0x5A21, 0, error);
    ASSERT_TRUE(writer->Close(error));
    form.SetAction(4);
    form.DropItems({W("a.zip")});
    answers.ExpectDialog(kKsIdOk, [](void* data) {
        auto& dialog = *static_cast<TfrmGetString*>(data);
        EXPECT_EQ(dialog.label, u"Dateiname:");
        dialog.text = u"a.txt";
    });
    form.Start();
    // "a.txt" is only the tail of the stored "dir/a.txt", and a part of a name is no match.
    EXPECT_EQ(form.status, u"Nicht gefunden!  Datei = a.txt");
    EXPECT_EQ(form.report.back(), u"nicht gefunden!");
    answers.ExpectDialog(kKsIdOk, [](void* data) { static_cast<TfrmGetString*>(data)->text = u"b.txt"; });
    form.Start();
    // The status repeats the name as it was typed, while the report below shows it in capitals.
    EXPECT_EQ(form.status, u"Gefunden!  Datei = b.txt  ZipFile = " + W("a.zip"));
    std::u16string upper = W("a.zip");
    // The report names the searched archive in capitals. Only a to z are raised here, by 32, so
    // 'a' (97) becomes 'A' (65); this expects a test folder without other small letters.
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    EXPECT_EQ(form.report, (std::vector<std::u16string>{u"Suchen für die Datei B.TXT begonnen",
                                                         u"  Durchsuche die Datei " + upper,
                                                         u"  ////////Datei gefunden in der ZipFile " + W("a.zip"),
                                                         u"1 mal gefunden"}));
    // A name of blanks counts as none: no search is begun and the old report is emptied.
    answers.ExpectDialog(kKsIdOk, [](void* data) { static_cast<TfrmGetString*>(data)->text = u" "; });
    form.Start();
    EXPECT_TRUE(form.report.empty());
}

TEST_F(ZipForm, SelfExtractingProgramsThereAndBack)
{
    // The stub is read from the program folder given to the form's constructor, here the test
    // folder. Any bytes will do, since the finished program is only read as an archive and not
    // run.
    ZipWrite(At("zipsfx32.bin"), "MZ stub");
    ASSERT_TRUE(ZipOne(At("job.zip"), u"job.nc", "G00 X0"));
    fs::create_directories(At("sfx"));
    form.SetAction(2);
    form.DropItems({W("job.zip")});
    AnswerFolder(At("sfx"));
    form.Start();
    ASSERT_TRUE(fs::exists(At("sfx/job.exe")));
    EXPECT_EQ(form.report.back(), u"   konventierung beendet, 1 Dateien konventiert.");
    fs::create_directories(At("back"));
    // The way back takes the program just made and must give the same entry under the name with
    // ".zip" again.
    form.SetAction(3);
    form.DropItems({W("sfx/job.exe")});
    AnswerFolder(At("back"));
    form.Start();
    EXPECT_EQ(Names(At("back/job.zip")), (std::vector<std::u16string>{u"job.nc"}));
    // The closing line of this direction has no full stop, unlike the one for making programs; the
    // texts are compared exactly.
    EXPECT_EQ(form.report.back(), u"   konventierung beendet, 1 Dateien konventiert");
}

TEST_F(ZipForm, AnArchiveInsideTheZippedFolderNeverHoldsItselfAndReZippingReplaces)
{
    ZipWrite(At("src/a.txt"), "a");
    ZipWrite(At("src/b.txt"), "b");
    form.options.DeleteSourceFiles = true;
    form.options.ZipSaveRelativePath = false;
    // The whole folder is the source and the archive is written into it, so the archive must
    // neither be packed into itself nor be deleted along with the sources.
    form.DropItems({W("src")});
    AnswerFile(At("src/jobs.zip"));
    form.Start();
    EXPECT_EQ(form.status, u"Zip OK!");
    std::vector<std::u16string> names = Names(At("src/jobs.zip"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"a.txt", u"b.txt"}));
    EXPECT_FALSE(fs::exists(At("src/a.txt")));
    // The second run over the same folder: the archive stays, a changed file replaces its entry.
    ZipWrite(At("src/a.txt"), "a, changed");
    // b.txt was deleted after the first run and is not written again, so it can be in the second
    // archive only if the old entries are carried over.
    ZipWrite(At("src/c.txt"), "c");
    // A file of the user's own whose name looks like that of an unfinished archive: it has to be
    // packed like the others, not overwritten or left out.
    ZipWrite(At("src/jobs.zip.part"), "the user's");
    AnswerFile(At("src/jobs.zip"));
    form.Start();
    EXPECT_EQ(form.status, u"Zip OK!");
    // Three files were packed this time, a.txt, c.txt and jobs.zip.part; the fourth name below,
    // b.txt, comes from the old archive and is not counted.
    EXPECT_EQ(form.report.back(), u"Komprimierung beendet, 3 Dateien/Verzeichnisse komprimiert");
    names = Names(At("src/jobs.zip"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"a.txt", u"b.txt", u"c.txt", u"jobs.zip.part"}));
    // Unpacking shows which bytes are stored under a.txt; the list of names alone would not tell
    // the new file from the old.
    const TZipExtractReport out = zipExtractAll(At("src/jobs.zip"), At("out"), {});
    EXPECT_TRUE(out.Complete());
    EXPECT_EQ(ksReadFileBytes(At("out/a.txt")), "a, changed");
    EXPECT_TRUE(fs::exists(At("src/jobs.zip")));
    // What is left in the folder shows two things at once: the packed sources are gone and no
    // temporary file of the writer remains.
    std::vector<std::string> left;
    for (const auto& item : fs::directory_iterator(At("src")))
        left.push_back(item.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"jobs.zip"});
}

TEST_F(ZipForm, ConvertingAsksBeforeReplacingAndWritesOnlyIntoTheChosenFolder)
{
    ZipWrite(At("zipsfx32.bin"), "MZ stub");
    ASSERT_TRUE(ZipOne(At("job.zip"), u"job.nc", "G00 X0"));
    // Two programs of the same name with different texts, so that the checks can tell which of
    // them was written over.
    ZipWrite(At("job.exe"), "another program beside the source");
    ZipWrite(At("sfx/job.exe"), "the program already in the chosen folder");
    form.options.DeleteSourceFiles = true;
    form.SetAction(2);
    form.DropItems({W("job.zip")});
    AnswerFolder(At("sfx"));
    // Answered "no", the conversion leaves both the existing program and the source alone, and the
    // count stays at 0.
    answers.ExpectMessageBox(kKsIdNo);
    form.Start();
    EXPECT_EQ(answers.Questions().back().text,
              u"Die Datei " + (At("sfx") / "job.exe").u16string() + u" existiert bereits. Ersetzen?");
    EXPECT_EQ(ksReadFileBytes(At("sfx/job.exe")), "the program already in the chosen folder");
    EXPECT_TRUE(fs::exists(At("job.zip")));
    EXPECT_EQ(form.report.back(), u"   konventierung beendet, 0 Dateien konventiert.");
    AnswerFolder(At("sfx"));
    answers.ExpectMessageBox(kKsIdYes);
    // Works from the same list: the archive refused in the first run is still selected.
    form.Start();
    // Names reads the archive behind the stub, so the replaced file is known to be the new
    // program.
    EXPECT_EQ(Names(At("sfx/job.exe")), (std::vector<std::u16string>{u"job.nc"}));
    EXPECT_EQ(ksReadFileBytes(At("job.exe")), "another program beside the source");
    EXPECT_FALSE(fs::exists(At("job.zip")));
    EXPECT_EQ(form.report.back(), u"   konventierung beendet, 1 Dateien konventiert.");
    // Back into a folder whose archive name is taken too: refused, the program kept.
    ZipWrite(At("back/job.zip"), "taken");
    form.SetAction(3);
    form.DropItems({W("sfx/job.exe")});
    AnswerFolder(At("back"));
    answers.ExpectMessageBox(kKsIdNo);
    form.Start();
    EXPECT_EQ(ksReadFileBytes(At("back/job.zip")), "taken");
    EXPECT_TRUE(fs::exists(At("sfx/job.exe")));
    // Had the result been written beside its source, it would be here and not in the chosen
    // folder.
    EXPECT_FALSE(fs::exists(At("sfx/job.zip")));
}

TEST_F(ZipForm, AFailedConversionSaysSoAndKeepsTheSource)
{
    // No stub file is written in this test, so the conversion fails on reading it, before the
    // archive's own content matters.
    ASSERT_TRUE(ZipOne(At("job.zip"), u"", ""));
    form.options.DeleteSourceFiles = true;
    form.SetAction(2);
    form.DropItems({W("job.zip")});
    AnswerFolder(At("sfx"));
    answers.ExpectMessageBox(kKsIdOk);
    form.Start();
    ASSERT_FALSE(answers.Questions().empty());
    EXPECT_EQ(answers.Questions().back().text, u"The self-extracting stub cannot be read: " + W("zipsfx32.bin"));
    // The last line is the error itself; no closing count follows it.
    EXPECT_NE(form.report.back().find(u"stub cannot be read"), std::u16string::npos);
    EXPECT_TRUE(fs::exists(At("job.zip")));
    EXPECT_FALSE(fs::exists(At("sfx/job.exe")));
}

TEST_F(ZipForm, AFullDiskWhileUnzippingIsReportedWithItsReasonNotAsACancel)
{
    // Equal letters pack into an archive far below the limit set later, while the unpacked file of
    // 300000 bytes goes well above it.
    ASSERT_TRUE(ZipOne(At("big.zip"), u"big.txt", std::string(300000, 'q')));
    form.options.DeleteSourceFiles = true;
    form.SetAction(1);
    form.DropItems({W("big.zip")});
    AnswerFolder(At("out"));
    fs::create_directories(At("out"));
    answers.ExpectMessageBox(kKsIdOk);
    {
        // The limit holds to the end of this block only, so the checks after it run under normal
        // conditions.
        const KsFileSizeLimit limit(100000);
        if (!limit.Active())
            GTEST_SKIP() << "the file-size limit cannot be lowered here";
        form.Start();
    }
    ASSERT_FALSE(answers.Questions().empty());
    const std::u16string text = answers.Questions().back().text;
    // A search from the end that may start only at position 0 tests for a beginning. The reason
    // after the colon comes from the system and differs, so it is not compared.
    EXPECT_EQ(text.rfind(u"big.txt: The file \"" + W("out/big.txt") + u"\" cannot be written: ", 0), 0u);
    EXPECT_NE(form.status, u"UnZip OK!");
    EXPECT_TRUE(fs::exists(At("big.zip")));
    // The part written before the disk was full has been removed again.
    EXPECT_TRUE(fs::is_empty(At("out")));
}

TEST_F(ZipForm, OptionsRoundTripThroughTheSettingsFile)
{
    // No settings file exists yet, so these are the defaults: level 9 and the overwrite choice 1.
    form.LoadOptions();
    EXPECT_EQ(form.options.ZipCompressLevel, 9);
    EXPECT_EQ(form.options.UnZipOverwriteDestination, 1);
    form.options.DeleteSourceFiles = true;
    form.options.ZipCompressLevel = 3;
    form.options.MSDOS83FileFormat = true;
    form.SaveOptions();
    // A second form on the same file, so that the values can only come from the file and not from
    // the first form's memory.
    TfrmZip again((dir.Path() / "Kelvaro.ini").u16string(), dir.Path().u16string());
    again.LoadOptions();
    EXPECT_TRUE(again.options.DeleteSourceFiles);
    EXPECT_EQ(again.options.ZipCompressLevel, 3);
    EXPECT_TRUE(again.options.MSDOS83FileFormat);
    const TKsIniFile ini((dir.Path() / "Kelvaro.ini").u16string());
    // Options this test did not touch are written too, and a true one is stored as "1".
    EXPECT_EQ(ini.ReadString(u"Zip", u"ZipSaveRelativePath", u""), u"1");
}

TEST_F(ZipForm, ANameTypedWithoutExtensionBecomesAZipArchive)
{
    ZipWrite(At("src/x.txt"), "x");
    form.DropItems({W("src/x.txt")});
    // The name has no extension, so ".zip" is added and nothing is written under the bare name.
    AnswerFile(At("typed"));
    form.Start();
    EXPECT_EQ(Names(At("typed.zip")), (std::vector<std::u16string>{u"x.txt"}));
    EXPECT_FALSE(fs::exists(At("typed")));
    // A name with an extension of its own is kept as it is.
    AnswerFile(At("kept.arc"));
    form.Start();
    EXPECT_EQ(Names(At("kept.arc")), (std::vector<std::u16string>{u"x.txt"}));
}

// The program holds its settings file open for the whole run and writes it whole at every change:
// options saved meanwhile must be part of what it writes, not lost at its next change.
TEST_F(ZipForm, SavedOptionsOutliveTheNextChangeOfTheProgramsSettings)
{
    KsSettingsInitialize();
    // The test means something only if the program's settings and the form's options share one
    // file.
    ASSERT_EQ(SettingsFileName(), dir.Ini().u16string());
    form.LoadOptions();
    form.options.ZipCompressLevel = 2;
    form.options.UnZipOverwriteDestination = 4;
    form.SaveOptions();
    // This change writes the whole file from what the program holds in memory. Options saved past
    // it, straight to the disk, would be gone after this line.
    AppIni->WriteString(u"OnAppStart", u"LeftPanelVisible", u"1");
    // The program's settings are closed before the file is read back, so the second form sees its
    // final state.
    KsSettingsFinalize();
    TfrmZip again(dir.Ini().u16string(), dir.Path().u16string());
    again.LoadOptions();
    EXPECT_EQ(again.options.ZipCompressLevel, 2);
    EXPECT_EQ(again.options.UnZipOverwriteDestination, 4);
    const TKsIniFile ini(dir.Ini().u16string());
    EXPECT_EQ(ini.ReadString(u"OnAppStart", u"LeftPanelVisible", u""), u"1");
}

// Bytes that deflate little, so an archive of them takes many blocks to copy.
std::string ZipNoise(size_t size, uint32_t seed)
{
    std::string out(size, '\0');
    for (char& c : out) {
        // The unsigned arithmetic wraps at 32 bits, so the same seed gives the same bytes on every
        // platform. The top byte is taken because the low bits of such a generator repeat after a
        // few steps.
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// "Abbruch" while the first of three archives is converted ends that one (nothing of it written)
// and the run; pressed between two, the next is never started. The report counts what was done.
TEST_F(ZipForm, CancelEndsAConversionAndTheRunWithAReportOfWhatWasDone)
{
    ZipWrite(At("zipsfx32.bin"), "MZ stub");
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(ZipOne(At((std::string(name) + ".zip").c_str()), u"job.nc", ZipNoise(300000, name[0])));
    fs::create_directories(At("programs"));
    form.SetAction(2);
    form.DropItems({W("a.zip"), W("b.zip"), W("c.zip")});
    // This first run is not cancelled and makes the three programs that the cases of action 3
    // convert back. Deleting sources is still off, so the archives remain for the cases of action
    // 2.
    AnswerFolder(At("programs"));
    form.Start();
    ASSERT_EQ(form.report.back(), u"   konventierung beendet, 3 Dateien konventiert.");
    struct Case {
        int32_t action;
        const char* from;
        const char* extension;
        bool betweenArchives;  // else within the first
    };
    // For each action the cancel within the first archive comes before the one between two: the
    // first deletes no source, the second deletes the first of them, which the other case needs.
    const Case cases[] = {{2, "", ".zip", false}, {2, "", ".zip", true}, {3, "programs/", ".exe", false},
                          {3, "programs/", ".exe", true}};
    int run = 0;
    for (const Case& c : cases) {
        // A fresh target folder for each case avoids the question about replacing. The number has
        // already moved on when it is printed, so a failure marked 1 belongs to out0.
        const fs::path out = At(("out" + std::to_string(run++)).c_str());
        fs::create_directories(out);
        form.options.DeleteSourceFiles = true;
        form.SetAction(c.action);
        std::vector<std::u16string> sources;
        for (const char* name : {"a", "b", "c"})
            sources.push_back(W((std::string(c.from) + name + c.extension).c_str()));
        form.DropItems(sources);
        const std::string first = c.action == 2 ? "a.exe" : "a.zip";
        // Within the first: its file is being written in the target folder; between: it is done.
        form.onProgress = [&] {
            // Telling the two moments apart relies on the finished name appearing only when the
            // conversion is whole; until then the folder holds just the unfinished file.
            if (c.betweenArchives ? fs::exists(out / first) : !fs::is_empty(out))
                form.Cancel();
        };
        AnswerFolder(out);
        form.Start();
        // The hook refers to variables of this pass of the loop, so it must not outlive it.
        form.onProgress = {};
        const size_t done = c.betweenArchives ? 1 : 0;
        std::vector<std::string> made;
        for (const auto& item : fs::directory_iterator(out))
            made.push_back(item.path().filename().string());
        EXPECT_EQ(made, c.betweenArchives ? std::vector<std::string>{first} : std::vector<std::string>{}) << run;
        // Only a source whose result is complete is deleted; the two after it were not reached and
        // stay in both kinds of case.
        EXPECT_EQ(fs::exists(fs::path(sources[0])), !c.betweenArchives) << run;
        EXPECT_TRUE(fs::exists(fs::path(sources[1])) && fs::exists(fs::path(sources[2]))) << run;
        EXPECT_EQ(form.status, u"Aktion abgebrochen!") << run;
        // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
        // number.
        ASSERT_GE(form.report.size(), 2u);
        EXPECT_EQ(form.report[form.report.size() - 2], u"  Aktion abgebrochen!") << run;
        EXPECT_EQ(form.report.back(), u"   konventierung beendet, " + cuIntToStr(static_cast<int64_t>(done)) +
                                          (c.action == 2 ? u" Dateien konventiert." : u" Dateien konventiert"))
            << run;
        EXPECT_FALSE(form.busy);
    }
}

// An archive holding "Plan.nc" and "plan.nc", unzipped with "Ersetzen" and "Quelldateien löschen":
// where the folder keeps both names both programs are there; where it folds letter case
// (Windows) the second is refused and reported, the status is no "OK" and the archive stays.
TEST_F(ZipForm, NamesTheFolderFoldsTogetherAreNeverMergedAndTheArchiveStays)
{
    std::u16string error;
    {
        const auto writer = TZipWriter::Open(At("plans.zip"), false, error);
        ASSERT_TRUE(writer);
        // The two programs differ in one digit, so the bytes read back tell which entry was
        // written.
        for (const auto& [name, bytes] : {std::pair{u"Plan.nc", std::string("G00 X1")}, std::pair{u"plan.nc", std::string("G00 X2")}})
            ASSERT_TRUE(writer->AddBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, name, 6, 0x5A21, 0,
                                         error));
        ASSERT_TRUE(writer->Close(error));
    }
    form.options.DeleteSourceFiles = true;
    // Even with replacing switched on, an entry may not replace a file that the same run has just
    // written.
    form.options.UnZipOverwriteDestination = 0;
    form.SetAction(1);
    form.DropItems({W("plans.zip")});
    AnswerFolder(At("out"));
    form.Start();
    EXPECT_EQ(ksReadFileBytes(At("out/Plan.nc")), "G00 X1");
    // The folder itself decides which branch applies: where letter case is folded, this name opens
    // Plan.nc and gives "G00 X1" instead.
    if (ksReadFileBytes(At("out/plan.nc")) == "G00 X2") {
        EXPECT_EQ(form.status, u"UnZip OK!");
        EXPECT_FALSE(fs::exists(At("plans.zip")));
    } else {
        EXPECT_EQ(form.status, u"Nicht alle Dateien entpackt: " + W("plans.zip"));
        EXPECT_TRUE(fs::exists(At("plans.zip")));
        // Four lines: the start, the number selected, the refused entry and the closing count.
        ASSERT_EQ(form.report.size(), 4u);
        EXPECT_EQ(form.report[2].rfind(u"  plan.nc: another entry of the archive was written to the same file", 0), 0u);
    }
    EXPECT_EQ(form.report.back(), u"  Dekomprimierung beendet, 1 Dateien dekomprimiert");
}

} // namespace
