// The IDE's tabs and file commands without a window: each unit keeps its text, caret, selection,
// undo and modified mark across tab switches; a step into another unit shows that unit's tab; new
// units and projects, Save and Save As of both, with the dialogs and questions answered in advance.
#include "app/shell/ks_ide_tabs.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_answers.h"
#include "app/shell/ks_debug_session.h"
#include "app/shell/ks_platform.h"
#include "ks_test_folder.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Reads in binary so that the checks see "\r\n" and "\n" as they are on the disk. A file that
// cannot be opened reads as an empty string.
std::string KsTabsRead(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Narrows each unit to one char, which is right for ASCII only; the names and messages compared
// here are ASCII.
std::string KsTabsUtf8(std::u16string_view s)
{
    return std::string(s.begin(), s.end());
}

// The next file dialog answered OK with that name.
void KsTabsChoose(CKsScriptedAnswers& answers, const fs::path& file)
{
    // The answer is used later, when the code under test opens its dialog, so the path is captured
    // by value: callers pass temporaries that are gone by then. Answers are taken in the order
    // they were queued.
    answers.ExpectDialog(kKsIdOk, [file](void* data) { static_cast<KsFileDialogData*>(data)->fileName = file.u16string(); });
}

constexpr const char* kKsTabsMain = "uses Helper;\nvar Total: Integer;\nbegin\n  Total := Square(3);\n  ShowMessage('Total ' + IntToStr(Total));\nend.\n";
constexpr const char* kKsTabsHelper = "Function Square(ByVal N As Integer) As Integer\n  Square = N * N\nEnd Function\n";

// One editor buffer serves all tabs: the tests edit through it and call Show to exchange what it
// holds. Questions and dialogs are answered from a queue, so each test must queue them before the
// call that asks.
class KsIdeTabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(folder.Path() / "Main.psc", std::ios::binary) << kKsTabsMain;
        std::ofstream(folder.Path() / "Helper.bsc", std::ios::binary) << kKsTabsHelper;
        std::ofstream(folder.Path() / "Demo.ssproj", std::ios::binary) << "Name=Demo\nUnit=Main.psc\nUnit=Helper.bsc\n";
        ASSERT_TRUE(tabs.OpenProject(folder.Path() / "Demo.ssproj")) << KsTabsUtf8(tabs.LastError());
    }

    const KsTestFolder folder;
    CKsScriptedAnswers answers;
    const KsAnswersScope scope{answers};
    TKsIdeProject project;
    TEdBuffer editor;  // what the editor view shows
    // Takes project and editor, so both have to be declared before it.
    TKsIdeTabs tabs{project, editor, u"begin\r\n  ShowMessage('Hello');\r\nend.\r\n"};
};

TEST_F(KsIdeTabsTest, EachTabKeepsItsTextCaretSelectionUndoAndModifiedMark)
{
    EXPECT_EQ(tabs.Shown(), 0u);
    EXPECT_EQ(tabs.Captions(), (std::vector<std::u16string>{u"Main.psc", u"Helper.bsc"}));
    editor.SetCaret({3, 2});
    editor.ReplaceSelection(u"Total := 1;\n  ");
    editor.SetSelection({0, 5}, {0, 11});

    tabs.Show(1);
    EXPECT_EQ(editor.Line(0), u"Function Square(ByVal N As Integer) As Integer");
    // The buffer was just edited as Main.psc. If that undo history came along, an undo here would
    // put Main's text into Helper.
    EXPECT_FALSE(editor.CanUndo());
    editor.SetSelection({1, 15}, {1, 16});
    editor.ReplaceSelection(u"2 * N");
    EXPECT_EQ(tabs.Captions(), (std::vector<std::u16string>{u"Main.psc *", u"Helper.bsc *"}));

    tabs.Show(0);
    EXPECT_EQ(editor.Line(3), u"  Total := 1;");
    EXPECT_EQ(editor.Anchor(), (TEdPos{0, 5}));
    // Anchor and caret are checked apart, so a selection restored the wrong way round would fail
    // too.
    EXPECT_EQ(editor.Caret(), (TEdPos{0, 11}));
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Line(3), u"  Total := Square(3);");
    // Undoing back to the text as opened takes the mark away as well.
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(tabs.Captions(), (std::vector<std::u16string>{u"Main.psc", u"Helper.bsc *"}));

    // Save writes the shown unit only; the other keeps its mark and its undo.
    ASSERT_TRUE(editor.Redo());
    // The redo before it makes Main.psc modified again, so there is something to save.
    ASSERT_TRUE(tabs.Save()) << KsTabsUtf8(tabs.LastError());
    EXPECT_NE(KsTabsRead(folder.Path() / "Main.psc").find("Total := 1;"), std::string::npos);
    EXPECT_EQ(KsTabsRead(folder.Path() / "Helper.bsc"), kKsTabsHelper);
    EXPECT_EQ(tabs.Captions(), (std::vector<std::u16string>{u"Main.psc", u"Helper.bsc *"}));
    tabs.Show(1);
    EXPECT_TRUE(editor.CanUndo());
    EXPECT_EQ(editor.Line(1), u"  Square = N * 2 * N");
    // Helper.bsc is still unsaved, and one modified unit is enough to mark the project.
    EXPECT_TRUE(project.Modified());
}

TEST_F(KsIdeTabsTest, AStepIntoAnotherUnitShowsItsTabAndTheRunTakesEveryTabsText)
{
    tabs.Show(1);
    editor.SetSelection({1, 11}, {1, 16});
    editor.ReplaceSelection(u"N + N");  // Square(3) = 6, not yet saved
    tabs.Show(0);
    std::u16string why;
    ASSERT_TRUE(project.PrepareRun(why)) << KsTabsUtf8(why);
    // The session runs on the engine that PrepareRun has just given the tabs' texts.
    TKsDebugSession session(project.Engine()->Scripter());
    std::vector<std::pair<size_t, long>> seen;  // the tab shown and the line at each pause
    session.SetPauseHost([&](TKsDebugSession& s) {
        // The tab follows the paused unit, as an IDE window would do it. Main.psc is shown before
        // the run, so the switch to tab 1 can only come from here.
        tabs.ShowUnitFile(s.CurrentUnit());
        seen.emplace_back(tabs.Shown(), s.CurrentLine());
        // The pause is recorded first, so the size is 1 at the breakpoint. The first two pauses
        // step and the third lets the script finish.
        if (seen.size() < 3)
            s.StepInto();
        else
            s.Run();
    });
    session.ToggleBreakpoint(u"Main.psc", 4);
    EXPECT_TRUE(session.Run());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::pair<size_t, long>{0, 4}));
    // Only the tab is checked, not the line on which the step enters Square.
    EXPECT_EQ(seen[1].first, 1u);  // into Square, in the Basic unit
    EXPECT_FALSE(session.Output().empty());
    // N + N makes Square(3) 6; the text first written to the disk would give 9.
    EXPECT_EQ(session.Output().back().text, u"Total 6");
    // The edit had set the star, and it is gone after PrepareRun and the run, although the test
    // itself did not call Save.
    EXPECT_EQ(tabs.Caption(1), u"Helper.bsc");
}

TEST_F(KsIdeTabsTest, SaveAsOfAUnitRenamesItInTheProjectOrRefusesLosingNothing)
{
    tabs.Show(1);
    editor.SetCaret({0, 0});
    // Leaves the unit modified, so that a refused Save As can be seen to keep both the text and
    // the mark.
    editor.ReplaceSelection(u"' squares\n");
    struct Refused {
        fs::path file;
        const char* reason;
    };
    fs::create_directories(folder.Path() / "other");
    // In turn a place outside the project's folder, a name starting with a digit, a foreign
    // extension, and a name taken by Main.psc. The last shows that units clash by name alone,
    // whatever the letter case or extension.
    const Refused refused[] = {
        {folder.Path() / ".." / "Outside.bsc", "folder"},
        {folder.Path() / "1st.bsc", "cannot name a unit"},
        {folder.Path() / "Notes.txt", ".psc (Pascal) or .bsc"},
        {folder.Path() / "MAIN.bsc", "has a unit \"MAIN\" already"},
    };
    for (const Refused& r : refused) {
        KsTabsChoose(answers, r.file);
        EXPECT_FALSE(tabs.SaveAs());
        EXPECT_NE(KsTabsUtf8(tabs.LastError()).find(r.reason), std::string::npos) << KsTabsUtf8(tabs.LastError());
        EXPECT_FALSE(fs::exists(r.file));
    }
    EXPECT_EQ(tabs.Caption(1), u"Helper.bsc *");

    // A file that exists is replaced only when the user says so.
    std::ofstream(folder.Path() / "other" / "Squares.bsc", std::ios::binary) << "kept";
    // Chosen without an extension. The Basic unit gets .bsc, and the question about replacing is
    // asked for that completed name.
    KsTabsChoose(answers, folder.Path() / "other" / "Squares");
    answers.ExpectMessageBox(kKsIdNo);
    EXPECT_FALSE(tabs.SaveAs());
    // Answering No is a choice and not a failure, so there is no message to show.
    EXPECT_TRUE(tabs.LastError().empty());
    EXPECT_EQ(KsTabsRead(folder.Path() / "other" / "Squares.bsc"), "kept");
    KsTabsChoose(answers, folder.Path() / "other" / "Squares");
    answers.ExpectMessageBox(kKsIdYes);
    ASSERT_TRUE(tabs.SaveAs()) << KsTabsUtf8(tabs.LastError());
    EXPECT_EQ(KsTabsRead(folder.Path() / "other" / "Squares.bsc"), "' squares\n" + std::string(kKsTabsHelper));
    // Save As writes the new file and leaves the old one as it was, without the added first line.
    EXPECT_EQ(KsTabsRead(folder.Path() / "Helper.bsc"), kKsTabsHelper);
    EXPECT_EQ(tabs.Caption(1), u"Squares.bsc");
    EXPECT_TRUE(project.Modified());  // the list of units changed

    // Save All writes the project with the new name; the main unit must use it to run.
    tabs.Show(0);
    editor.SetSelection({0, 5}, {0, 11});
    editor.ReplaceSelection(u"Squares");
    ASSERT_TRUE(tabs.SaveAll()) << KsTabsUtf8(tabs.LastError());
    EXPECT_FALSE(project.Modified());
    const TScProjectFile listed = ScReadProjectFile(KsTabsRead(folder.Path() / "Demo.ssproj"));
    EXPECT_EQ(listed.name, u"Demo");
    // The renamed unit keeps its place in the list and is written relative to the project's
    // folder.
    EXPECT_EQ(listed.units, (std::vector<std::u16string>{u"Main.psc", (fs::path("other") / "Squares.bsc").u16string()}));
    // A second project reads everything back from the disk, so the check does not lean on what the
    // first one holds in memory.
    TKsIdeProject again;
    std::u16string why;
    ASSERT_TRUE(again.Open(folder.Path() / "Demo.ssproj", why)) << KsTabsUtf8(why);
    ASSERT_TRUE(again.PrepareRun(why));
    EXPECT_TRUE(again.Engine()->Compile()) << KsTabsUtf8(again.Engine()->LastError().message);
}

// Both commands would replace the open project, so each asks its own question. Cancel must leave
// the text, the undo history, the name and the mark in place, and it counts as no error.
TEST_F(KsIdeTabsTest, NewOrOpenWithChangesAsksFirstAndCancelLosesNothing)
{
    editor.SetCaret({0, 0});
    editor.ReplaceSelection(u"// edited\n");
    answers.ExpectMessageBox(kKsIdCancel);
    answers.ExpectMessageBox(kKsIdCancel);
    EXPECT_FALSE(tabs.NewProject());
    EXPECT_FALSE(tabs.OpenProject(folder.Path() / "Demo.ssproj"));
    EXPECT_TRUE(tabs.LastError().empty());
    EXPECT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(editor.Line(0), u"// edited");
    EXPECT_TRUE(editor.CanUndo());
    EXPECT_EQ(project.Name(), u"Demo");
    EXPECT_EQ(tabs.Caption(0), u"Main.psc *");
}

TEST_F(KsIdeTabsTest, ANewProjectIsNamedOnItsFirstSaveAndRuns)
{
    ASSERT_TRUE(tabs.NewProject());  // nothing changed yet: no question
    EXPECT_EQ(answers.Questions().size(), 0u);
    EXPECT_EQ(tabs.Captions(), (std::vector<std::u16string>{u"Unit1.psc"}));
    ASSERT_TRUE(tabs.NewUnit(TScDialect::Pascal));
    EXPECT_EQ(tabs.Shown(), 1u);
    editor.ReplaceSelection(u"procedure Greet;\nbegin\n  ShowMessage('Hi');\nend;\n");
    EXPECT_EQ(tabs.Captions(), (std::vector<std::u16string>{u"Unit1.psc", u"Unit2.psc *"}));
    tabs.Show(0);
    // Names a unit that does not exist yet: Unit2 becomes Greeter only when it is saved under that
    // name further down.
    editor.SetText(u"uses Greeter;\nbegin\n  Greet;\nend.\n");

    // Cancelling the second unit's name writes nothing.
    const fs::path app = folder.Path() / "App";
    fs::create_directories(app);
    // The dialogs come in a fixed order, the project file first and then the units as listed. All
    // names are asked for before anything is written, so cancelling the third leaves the folder
    // empty.
    KsTabsChoose(answers, app / "Hello.ssproj");
    KsTabsChoose(answers, app / "Hello.psc");
    answers.ExpectDialog(kKsIdCancel);
    EXPECT_FALSE(tabs.SaveAll());
    EXPECT_TRUE(fs::is_empty(app));
    EXPECT_EQ(tabs.Shown(), 0u);

    // A project never saved has no folder: its dialog starts in the current folder, where the
    // IDE's action put the user.
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so the old one is kept and put back.
    fs::current_path(app);
    const bool wasForced = ForceCurrentDirectory;
    ForceCurrentDirectory = true;
    answers.ExpectDialog(kKsIdOk, [&](void* data) {
        auto& d = *static_cast<KsFileDialogData*>(data);
        EXPECT_EQ(fs::path(d.initialDir), fs::current_path());
        d.fileName = (app / "Hello.ssproj").u16string();
    });
    KsTabsChoose(answers, app / "Hello.psc");
    KsTabsChoose(answers, app / "Greeter.psc");
    // The result is held until the folder and the flag are restored. A failing assertion here
    // would leave the test at once and pass both on to the tests after it.
    const bool saved = tabs.Save();
    ForceCurrentDirectory = wasForced;
    fs::current_path(before);
    ASSERT_TRUE(saved) << KsTabsUtf8(tabs.LastError());
    // The project takes its name from the chosen file. The project file is written with "\r\n",
    // while the units keep the "\n" they were typed with.
    EXPECT_EQ(KsTabsRead(app / "Hello.ssproj"), "Name=Hello\r\nUnit=Hello.psc\r\nUnit=Greeter.psc\r\n");
    EXPECT_EQ(KsTabsRead(app / "Greeter.psc"), "procedure Greet;\nbegin\n  ShowMessage('Hi');\nend;\n");
    EXPECT_FALSE(project.Modified());
    EXPECT_EQ(tabs.Captions(), (std::vector<std::u16string>{u"Hello.psc", u"Greeter.psc"}));
    std::u16string why;
    ASSERT_TRUE(project.PrepareRun(why)) << KsTabsUtf8(why);
    TKsDebugSession session(project.Engine()->Scripter());
    // Runs only if the unit's new name matches the uses clause, which ties the saved names to the
    // program.
    EXPECT_TRUE(session.Run());
    EXPECT_EQ(session.Output().back().text, u"Hi");
}

// One dialog is enough, because the units keep their names in the new folder. Main.psc was not
// changed and is copied too; without it the new project would list a unit it does not have. The
// edit to Helper.bsc goes to the copy only.
TEST_F(KsIdeTabsTest, SaveProjectAsElsewhereTakesItsUnitsAlongAndLeavesTheOldOnes)
{
    tabs.Show(1);
    editor.SetCaret({0, 0});
    editor.ReplaceSelection(u"' v2\n");
    const fs::path copy = folder.Path() / "Copy";
    fs::create_directories(copy);
    // Given without an extension; .ssproj is added.
    KsTabsChoose(answers, copy / "Demo2");
    ASSERT_TRUE(tabs.SaveProjectAs()) << KsTabsUtf8(tabs.LastError());
    EXPECT_EQ(project.Path().filename(), "Demo2.ssproj");
    EXPECT_EQ(KsTabsRead(copy / "Main.psc"), kKsTabsMain);
    EXPECT_EQ(KsTabsRead(copy / "Helper.bsc"), "' v2\n" + std::string(kKsTabsHelper));
    EXPECT_EQ(KsTabsRead(folder.Path() / "Helper.bsc"), kKsTabsHelper);
    EXPECT_EQ(KsTabsRead(copy / "Demo2.ssproj"), "Name=Demo2\r\nUnit=Main.psc\r\nUnit=Helper.bsc\r\n");
    EXPECT_EQ(tabs.Caption(1), u"Helper.bsc");
}

TEST_F(KsIdeTabsTest, ClosingWithChangesSavesOnYesAndLetsGoOnNo)
{
    editor.SetCaret({0, 0});
    editor.ReplaceSelection(u"// a\n");
    answers.ExpectMessageBox(kKsIdYes);
    // True means that the window may close, here after the save has worked.
    EXPECT_TRUE(tabs.QueryClose());
    EXPECT_EQ(KsTabsRead(folder.Path() / "Main.psc").substr(0, 5), "// a\n");
    EXPECT_TRUE(tabs.QueryClose());  // nothing left to ask about
    editor.ReplaceSelection(u"// b\n");
    answers.ExpectMessageBox(kKsIdNo);
    EXPECT_TRUE(tabs.QueryClose());
    // Ten characters reach just past the first comment line. Had the No saved as well, "// b"
    // would show among them.
    EXPECT_EQ(KsTabsRead(folder.Path() / "Main.psc").substr(0, 10), "// a\nuses ");
    // Three calls but two questions, since the one in between found nothing changed.
    EXPECT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions().at(0).text, u"Save the changes to the project \"Demo\"?");
}

}  // namespace
