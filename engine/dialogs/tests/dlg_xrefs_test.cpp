// The External References dialog: the rows' cells and order, the caption and the menu, deletion of
// a record's references as one undo step, reloading from a missing, a bad and a good file (the
// drawing held before kept on failure), reloading a moved folder, unloading, and the window's
// command reaching the dialog.
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqpath.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_xref.h"
#include "engine/database/db_xref_list.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/dlg_xrefs.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// Fixture in which each test gets its own drawing, a window over the drawing's first block, a
// folder of its own and scripted answers in place of real dialogs. The list of file records is
// reached through free functions and not through the drawing, so the destructor has to empty it as
// well, or one test's records could show up in the next one's counts.
class XrefsDialog : public WindowFixture {
protected:
    XrefsDialog()
    {
        // The texts are reset to the defaults first, since the tests compare whole English
        // sentences.
        yqLangClear();
        yqLangAddDefaults();
        entRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        folder = fs::temp_directory_path() /
                 ("zv_dlg_xrefs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by a run that ended before its destructor would spoil the missing-file cases.
        // Creating "moved" creates its parent folder too.
        fs::remove_all(folder);
        fs::create_directories(folder / "moved");
    }
    ~XrefsDialog() override
    {
        // The order matters: the window lets go of the block before the drawing is emptied, and
        // the unused records are dropped once the drawing's references no longer hold them.
        window.reset();
        drw.Clear(true);
        dbXrefUnloadUnused();
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        yqLangClear();
    }
    std::u16string Path(const std::string& name) const { return (folder / name).u16string(); }
    // A drawing file holding lines from the origin to (1, 1) up to (n, n).
    void WriteDrawing(const std::string& name, int lines)
    {
        ZvDbDrawing made;
        made.InitNew();
        for (int i = 1; i <= lines; ++i)
            entAddLine(*made.Blocks().FirstBlock(), {0.0, 0.0}, {double(i), double(i)});
        // A failed ASSERT leaves this helper and not the test that called it, and it needs a
        // function returning void.
        ASSERT_TRUE(made.Save(nullptr, Path(name), {}, 0));
    }
    ZvDbXref* AddReference(const std::string& name)
    {
        // Placed at the origin with factors of 1 and no turn, so the reference's extents equal
        // those of the file's lines: five lines give a right edge of 5.0.
        ZvDbXref* x = model->AddXref(Path(name), {0.0, 0.0}, 1.0, 1.0, 0.0);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(x, nullptr);
        return x;
    }
    static int32_t Lines(const ZvXrefDrw& record)
    {
        // -1 tells a record without a drawing from one whose drawing is empty, which gives 0.
        return record.Drawing() ? record.Drawing()->Blocks().FirstBlock()->CountLiveEntities() : -1;
    }
    void ChooseFile(const std::u16string& file)
    {
        // The callback plays the user: it writes the file into the dialog's data, and the dialog
        // then answers 1. The name is captured by value because the callback runs after this
        // function has returned.
        answers.ExpectDialog(1, [file](void* data) { static_cast<DlgDrawingFileData*>(data)->fileName = file; });
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    CYqScriptedAnswers answers;
    // Declared after the answers it refers to, so it is destroyed before them. Both are ready
    // before the constructor's body makes the window.
    YqAnswersScope scope{answers};
    fs::path folder;
};

TEST_F(XrefsDialog, RowsShowNameStatusCounterAndFolderAndTheMenuOffersOnlyExitWithoutARow)
{
    EXPECT_EQ(DlgXrefs::Caption(0), u"External References  (0)");
    ASSERT_EQ(DlgXrefs::MenuItems(false).size(), 1u);
    EXPECT_EQ(DlgXrefs::MenuItems(false)[0].command, kDlgXreMenuExit);
    const std::vector<YqMenuItem> full = DlgXrefs::MenuItems(true);
    // Separators are the entries with command 0 and no text; the loop below derives the expected
    // flag from that 0.
    const std::vector<std::pair<int32_t, std::u16string>> menu{
        {kDlgXreMenuReload, u"Reload File"}, {kDlgXreMenuFolder, u"Reload Directory"}, {0, u""},
        {kDlgXreMenuUnload, u"Unload File"}, {kDlgXreMenuDelete, u"Delete"},         {0, u""},
        {kDlgXreMenuExit, u"Exit"}};
    ASSERT_EQ(full.size(), menu.size());
    for (size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(full[i].command, menu[i].first) << i;
        EXPECT_EQ(full[i].text, menu[i].second) << i;
        EXPECT_EQ(full[i].flags, menu[i].first == 0 ? kMfSeparator : 0u) << i;
    }
    EXPECT_EQ(dlgKeyText(u"DG_XRE_H_NAME"), u"FileName");
    EXPECT_EQ(dlgKeyText(u"DG_XRE_H_REFS"), u"Counter");

    WriteDrawing("Loaded.zvd", 1);
    WriteDrawing("b-there.zvd", 1);
    ZvDbXref* loaded = AddReference("Loaded.zvd");
    // A second reference to the same file shares the first one's record. That is why the counter
    // is 2 and four references give three rows.
    AddReference("Loaded.zvd");
    ZvDbXref* there = AddReference("b-there.zvd");
    // This file is never written: adding the reference still works, and its record reports "Not
    // found".
    ZvDbXref* gone = AddReference("a-gone.zvd");
    // Loading just this one gives the three states: loaded, on disk but not loaded, and not on
    // disk.
    ASSERT_TRUE(loaded->Record()->Load());
    struct Case {
        const ZvXrefDrw* record;
        const char16_t* name;
        const char16_t* status;
        const char16_t* counter;
    };
    const Case cases[] = {{loaded->Record(), u"Loaded.zvd", u"Loaded", u"2"},
                          {there->Record(), u"b-there.zvd", u"Unloaded", u"1"},
                          {gone->Record(), u"a-gone.zvd", u"Not found", u"1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(fs::path(std::u16string(c.name)).string()));
        EXPECT_EQ(DlgXrefs::CellText(*c.record, kDlgXreColName), c.name);
        EXPECT_EQ(DlgXrefs::CellText(*c.record, kDlgXreColStatus), c.status);
        EXPECT_EQ(DlgXrefs::CellText(*c.record, kDlgXreColRefs), c.counter);
        EXPECT_EQ(DlgXrefs::CellText(*c.record, kDlgXreColPath), yqFileDir(c.record->FileName(), true));
    }
    EXPECT_EQ(DlgXrefs::Records().size(), 3u);
    EXPECT_EQ(DlgXrefs::Caption(3), u"External References  (3)");
    // Names without regard to case, counters by value, status Loaded before Unloaded before Not found.
    EXPECT_LT(DlgXrefs::Compare(*gone->Record(), *loaded->Record(), kDlgXreColName), 0);
    // Holds only if case is ignored: by character codes "L" (76) would come before "b" (98).
    EXPECT_LT(DlgXrefs::Compare(*there->Record(), *loaded->Record(), kDlgXreColName), 0);
    EXPECT_GT(DlgXrefs::Compare(*loaded->Record(), *there->Record(), kDlgXreColRefs), 0);
    EXPECT_LT(DlgXrefs::Compare(*loaded->Record(), *there->Record(), kDlgXreColStatus), 0);
    // Sorted as texts, "Not found" would come before "Unloaded"; the order follows the state and
    // not its wording.
    EXPECT_LT(DlgXrefs::Compare(*there->Record(), *gone->Record(), kDlgXreColStatus), 0);
    // Both files lie in the same folder, so the path column finds them equal although their names
    // differ.
    EXPECT_EQ(DlgXrefs::Compare(*there->Record(), *gone->Record(), kDlgXreColPath), 0);

    // A click makes the row's record current and shows its path; a record that left, none.
    EXPECT_EQ(DlgXrefs::Pick(there->Record()), Path("b-there.zvd"));
    EXPECT_EQ(dbXrefCurrent(), there->Record());
    EXPECT_EQ(DlgXrefs::Pick(nullptr), u"");
    EXPECT_EQ(dbXrefCurrent(), nullptr);
}

TEST_F(XrefsDialog, DeleteAskedNoKeepsAllAndYesDeletesTheReferencesInOneUndoStep)
{
    WriteDrawing("part.zvd", 3);
    WriteDrawing("kept.zvd", 1);
    ZvDbXref* first = AddReference("part.zvd");
    ZvDbXref* second = AddReference("part.zvd");
    ZvDbXref* other = AddReference("kept.zvd");
    ASSERT_TRUE(first->Record()->Load());
    ASSERT_TRUE(other->Record()->Load());
    first->Update();
    // Taken while the file is loaded, to be compared with the extents after the undo.
    const CGeRect shown = first->Extents();
    DlgXrefs state(*window);
    // The checks count from this number and not from zero, since the list of records does not
    // belong to this drawing.
    const int32_t before = dbXrefCount();

    struct Case {
        const char* name;
        int32_t answer;
        bool deleted;
    };
    const Case cases[] = {{"answered No", kIdNo, false}, {"answered Yes", kIdYes, true}};
    // No has to come before Yes: the second round deletes the references that the first one must
    // find untouched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.Clear();
        // Delete is given no record; it works on the one that Pick made current.
        DlgXrefs::Pick(first->Record() ? first->Record() : second->Record());
        answers.ExpectMessageBox(c.answer);
        answers.ExpectMessageBox(kIdOk);
        EXPECT_EQ(state.Delete(0), c.deleted);
        ASSERT_GE(answers.Questions().size(), 1u);
        EXPECT_EQ(answers.Questions()[0].text,
                  u"Are you sure to delete the external reference?\n" + Path("part.zvd"));
        EXPECT_EQ(answers.Questions()[0].style, kMbYesNo | kMbIconQuestion);
        EXPECT_EQ(first->IsDeleted(), c.deleted);
        EXPECT_EQ(second->IsDeleted(), c.deleted);
        EXPECT_FALSE(other->IsDeleted());
        // Two references go but just one record, the one they shared; the record of kept.zvd stays
        // listed.
        EXPECT_EQ(dbXrefCount(), c.deleted ? before - 1 : before);
        if (c.deleted) {
            ASSERT_EQ(answers.Questions().size(), 2u);
            EXPECT_EQ(answers.Questions()[1].text, u"2 Xref entities have been deleted");
            EXPECT_EQ(answers.Questions()[1].style, kMbOk | kMbIconInformation);
        }
    }

    // One undo step brings both back showing their file; the other reference never moved.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(first->IsDeleted());
    EXPECT_FALSE(second->IsDeleted());
    ASSERT_NE(first->Record(), nullptr);
    // The record returns with its drawing and not as a bare name: part.zvd was written with three
    // lines.
    EXPECT_EQ(Lines(*first->Record()), 3);
    EXPECT_EQ(first->Extents().right, shown.right);
    EXPECT_EQ(dbXrefCount(), before);
    // A second undo finds nothing, which proves that both deletions were in the one step and that
    // adding the references left no step of its own.
    EXPECT_FALSE(drw.UndoManager().Undo(*model));
}

// A reference erased before no longer keeps a deleted record listed; an immortal one stays, showing
// its file, and so does the record it uses.
TEST_F(XrefsDialog, DeleteRemovesTheRecordThatOnlyErasedReferencesHoldAndKeepsOneAnImmortalShows)
{
    WriteDrawing("part.zvd", 1);
    WriteDrawing("fixed.zvd", 1);
    ZvDbXref* live = AddReference("part.zvd");
    ZvDbXref* erased = AddReference("part.zvd");
    ZvDbXref* plain = AddReference("fixed.zvd");
    ZvDbXref* immortal = AddReference("fixed.zvd");
    ASSERT_TRUE(erased->SetDeleted(true));
    ASSERT_TRUE(immortal->SetImmortal(true));
    // Both records are noted before any deletion. Afterwards the list is merely asked whether it
    // holds part, while fixed is read again because it stays listed.
    ZvXrefDrw* const part = live->Record();
    ZvXrefDrw* const fixed = plain->Record();
    DlgXrefs state(*window);
    const int32_t before = dbXrefCount();

    struct Case {
        const char* name;
        ZvXrefDrw* record;
        ZvDbXref* deleted;
        bool listed;
    };
    const Case cases[] = {{"erased before", part, live, false}, {"immortal", fixed, plain, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.Clear();
        DlgXrefs::Pick(c.record);
        answers.ExpectMessageBox(kIdYes);
        answers.ExpectMessageBox(kIdOk);
        EXPECT_TRUE(state.Delete(0));
        EXPECT_TRUE(c.deleted->IsDeleted());
        EXPECT_EQ(dbXrefContains(c.record), c.listed);
        ASSERT_EQ(answers.Questions().size(), 2u);
        // One in both rounds: neither the reference erased earlier nor the immortal one is
        // counted.
        EXPECT_EQ(answers.Questions()[1].text, u"1 Xref entities have been deleted");
    }
    EXPECT_EQ(dbXrefCount(), before - 1);
    EXPECT_FALSE(immortal->IsDeleted());
    EXPECT_EQ(immortal->Record(), fixed);
    // Two references used this record; with the plain one deleted the immortal one is left, and
    // the counter cell follows.
    EXPECT_EQ(fixed->UseCount(), 1);
    EXPECT_EQ(DlgXrefs::CellText(*fixed, kDlgXreColRefs), u"1");
}

TEST_F(XrefsDialog, AFailedReloadKeepsTheOldDrawingAndSaysSoAndAGoodOneReplacesIt)
{
    WriteDrawing("part.zvd", 2);
    WriteDrawing("bigger.zvd", 5);
    {
        // The inner block closes the stream, so the bytes are on disk before the reload reads
        // them.
        std::ofstream bad(folder / "bad.zvd", std::ios::binary);
        bad << "not a drawing at all, only some bytes";
    }
    ZvDbXref* x = AddReference("part.zvd");
    ZvXrefDrw* record = x->Record();
    ASSERT_TRUE(record->Load());
    x->Update();
    DlgXrefs state(*window);

    struct Case {
        const char* name;
        std::string file;
        bool loads;
    };
    const Case cases[] = {{"a missing file", "missing.zvd", false},
                          {"a file that is no drawing", "bad.zvd", false},
                          {"a drawing", "bigger.zvd", true}};
    // The two failures come first, while the record still holds part.zvd; the good file replaces
    // it and so has to be last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.Clear();
        // The address is kept to show that a failed reload leaves the very same drawing in place,
        // not a fresh copy read from the old file.
        const ZvDbDrawing* held = record->Drawing();
        DlgXrefs::Pick(record);
        ChooseFile(Path(c.file));
        answers.ExpectMessageBox(kIdOk);
        EXPECT_EQ(state.ReloadFile(0), c.loads);
        // Stops the test if the record left the list, because the lines below read through the
        // pointer.
        ASSERT_TRUE(dbXrefContains(record));
        if (c.loads) {
            EXPECT_EQ(answers.Questions().size(), 1u); // only the file dialog
            EXPECT_EQ(record->FileName(), Path(c.file));
            EXPECT_EQ(Lines(*record), 5);
            // The test does not call Update here: the reload itself brings the reference's extents
            // from 2.0 to 5.0.
            EXPECT_EQ(x->Extents().right, 5.0);
            continue;
        }
        ASSERT_EQ(answers.Questions().size(), 2u);
        EXPECT_EQ(answers.Questions()[1].text, u"Can not load the file\n" + Path(c.file));
        EXPECT_EQ(answers.Questions()[1].style, kMbOk | kMbIconError);
        EXPECT_EQ(record->Drawing(), held);
        EXPECT_EQ(record->FileName(), Path("part.zvd"));
        EXPECT_EQ(Lines(*record), 2);
        EXPECT_EQ(x->Extents().right, 2.0);
    }

    // The file dialog cancelled: nothing asked further, nothing changed.
    answers.Clear();
    answers.ExpectDialog(0);
    EXPECT_FALSE(state.ReloadFile(0));
    EXPECT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(Lines(*record), 5);
}

TEST_F(XrefsDialog, AMovedFolderIsReloadedWholeAndUnloadKeepsTheRecordListed)
{
    WriteDrawing("one.zvd", 1);
    WriteDrawing("two.zvd", 2);
    ZvDbXref* one = AddReference("one.zvd");
    ZvDbXref* two = AddReference("two.zvd");
    // The files move after the references were made, so the records still name the old folder.
    fs::rename(folder / "one.zvd", folder / "moved" / "one.zvd");
    fs::rename(folder / "two.zvd", folder / "moved" / "two.zvd");
    EXPECT_EQ(DlgXrefs::Status(*one->Record()), DlgXrefStatus::NotFound);
    DlgXrefs state(*window);

    // Cancelled, nothing is read.
    DlgXrefs::Pick(one->Record());
    answers.ExpectDialog(0);
    EXPECT_FALSE(state.ReloadFolder(0));

    const std::u16string moved = (folder / "moved").u16string();
    // Capturing by reference works here, unlike in ChooseFile, because the callback runs inside
    // ReloadFolder while these locals exist. The dialog starts at the folder of the picked record.
    answers.ExpectDialog(1, [&](void* data) {
        auto* d = static_cast<YqFolderDialogData*>(data);
        EXPECT_EQ(d->folder, folder.u16string());
        d->folder = moved;
    });
    EXPECT_TRUE(state.ReloadFolder(0));
    EXPECT_EQ(Lines(*one->Record()), 1);
    // Only the first record was picked, yet the second, from the same folder, is loaded too.
    EXPECT_EQ(Lines(*two->Record()), 2);
    EXPECT_EQ(yqFileDir(two->Record()->FileName(), false), moved);
    EXPECT_EQ(two->Extents().right, 2.0);

    // The result is false although the drawing is let go, so it does not tell whether the
    // unloading worked.
    EXPECT_FALSE(state.Unload());
    EXPECT_TRUE(dbXrefContains(one->Record()));
    EXPECT_EQ(one->Record()->Drawing(), nullptr);
    // Unloaded and not "Not found", because the record now names the file in the moved folder,
    // where it exists.
    EXPECT_EQ(DlgXrefs::Status(*one->Record()), DlgXrefStatus::Unloaded);
    EXPECT_EQ(Lines(*two->Record()), 2);
}

TEST_F(XrefsDialog, TheWindowsCommandOpensTheDialogWhichEndsWithoutConfirming)
{
    dlgInstallWindowHooks();
    answers.ExpectDialog(kDlgXrefsExit, [](void* data) { EXPECT_NE(static_cast<DlgXrefs*>(data), nullptr); });
    WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
    // The dialog ends with its exit answer, but the window's command gets 0 back, so nothing
    // counts as confirmed.
    EXPECT_EQ(wndDialogs().Open(kWndXrefsDialog, *window, record, 0), 0);
    // Calling back() on an empty list is undefined, so the test must stop here if no dialog was
    // asked for.
    ASSERT_FALSE(answers.Questions().empty());
    EXPECT_EQ(answers.Questions().back().text, kDlgXrefsName);
}

} // namespace
