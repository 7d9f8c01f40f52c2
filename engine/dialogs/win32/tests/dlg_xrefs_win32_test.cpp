// The External References dialog's window under Wine, driven by a timer: its rows and caption, the
// path of a clicked row, Unload and Delete from the menu (the deletion one undo step), a refused
// deletion, Exit, Escape and the close box; the place and size it was left at kept; Reload File
// from a missing, a bad and a good file; pictures.
#include "engine/base/win32/wide_cast.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_xref.h"
#include "engine/database/db_xref_list.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_xrefs.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;

// Tests a modal dialog by queuing the answers first and clicking second. The fixture builds a host
// drawing whose first block the window shows, and gives each test a scratch folder for the files
// its references point to. A test adds references, scripts its menu and message box answers in the
// order the clicks will ask for them, then runs the dialog under a Drive whose steps click and
// copy what they see into locals. The checks on those locals, the records and the questions asked
// follow once the dialog has closed.
class XrefsDialogWin32 : public DlgWin32Test {
protected:
    XrefsDialogWin32()
    {
        entRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window->SetBlock(model, false);
        // The test's own name is in the path, so the two tests do not touch each other's files;
        // remove_all then clears what an aborted run left behind.
        folder = fs::temp_directory_path() /
                 ("zv_xrefs_win32_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~XrefsDialogWin32() override
    {
        // The window is inherited and would outlive drw, a member of this class, while still
        // showing its block. It therefore goes first; unused references are unloaded only after
        // Clear has dropped the entities that used them.
        window.reset();
        drw.Clear(true);
        dbXrefUnloadUnused();
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program inside a destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::u16string Path(const char* name) const { return (folder / name).u16string(); }
    // A drawing file of lines from the origin to (1, 1) up to (n, n).
    void Write(const char* name, int lines)
    {
        ZvDbDrawing made;
        made.InitNew();
        // The count shows in the result twice: 5 lines give 5 entities and a farthest corner at
        // (5, 5), which tells one file from another after a reload.
        for (int i = 1; i <= lines; ++i)
            entAddLine(*made.Blocks().FirstBlock(), {0.0, 0.0}, {double(i), double(i)});
        EXPECT_TRUE(made.Save(nullptr, Path(name), {}, 0));
    }
    ZvDbXref* Reference(const char* name, int lines)
    {
        // With 0 lines nothing is written: the reference then shares a file made earlier, or names
        // one that does not exist.
        if (lines > 0)
            Write(name, lines);
        ZvDbXref* x = model->AddXref(Path(name), {0.0, 0.0}, 1.0, 1.0, 0.0);
        EXPECT_NE(x, nullptr);
        return x;
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    fs::path folder;
};

TEST_F(XrefsDialogWin32, TheMenuUnloadsAndDeletesAndExitEscapeAndTheCloseBoxEndIt)
{
    // Four references but three files: both part.zvd references share one row, beside plate.zvd
    // and the missing gone.zvd, hence the 3 expected in caption and grid.
    ZvDbXref* part = Reference("part.zvd", 2);
    Reference("part.zvd", 0);
    ZvDbXref* plate = Reference("plate.zvd", 1);
    Reference("gone.zvd", 0);
    ASSERT_TRUE(part->Record()->Load());
    ASSERT_TRUE(plate->Record()->Load());
    // Kept for the lookup after the deletion, where it serves as an address only and must not be
    // dereferenced.
    const ZvXrefDrw* partRecord = part->Record();

    // One Unload, a Delete refused with No, a Delete confirmed with Yes and followed by one more
    // message box, then Exit. A new click that asks something needs its answer at the same place
    // in this order.
    answers.script.ExpectPopupMenu(kDlgXreMenuUnload);
    answers.script.ExpectPopupMenu(kDlgXreMenuDelete);
    answers.script.ExpectMessageBox(kIdNo);
    answers.script.ExpectPopupMenu(kDlgXreMenuDelete);
    answers.script.ExpectMessageBox(kIdYes);
    answers.script.ExpectMessageBox(kIdOk);
    answers.script.ExpectPopupMenu(kDlgXreMenuExit);
    // The -1 values cannot pass the checks, so a step that never ran is noticed.
    std::wstring caption, path, statusAfterUnload, captionAfterDelete;
    int rows = -1, columns = -1, rowsAfterDelete = -1;
    size_t exitItems = 0;
    RECT leftAt{};
    // Rows are found by name at each use, since a deletion can shift their numbers.
    const auto rowOf = [](HWND d, const char16_t* name) { return GridRowOf(d, kDlgXreGridId, kDlgXreColName, name); };
    Drive drive;
    drive.find = ByTemplate(kDlgXrefsTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            rows = GridRowCount(d, kDlgXreGridId);
            columns = GridColumnCount(d, kDlgXreGridId);
            ClickGridCell(d, kDlgXreGridId, rowOf(d, u"plate.zvd"), kDlgXreColName);
            path = Field(d, kDlgXrePathId);
            KeepDialogPicture(d, "xrefs");
            ClickGridCell(d, kDlgXreGridId, rowOf(d, u"plate.zvd"), kDlgXreColStatus, NM_RCLICK);
            return true;
        },
        [&](HWND d) {
            statusAfterUnload = std::wstring(yqW(DlgXrefs::CellText(*plate->Record(), kDlgXreColStatus).c_str()));
            // Delete answered No, then Yes.
            ClickGridCell(d, kDlgXreGridId, rowOf(d, u"part.zvd"), kDlgXreColName, NM_RCLICK);
            // Searching for part.zvd again relies on the refused deletion having left its row in
            // place.
            ClickGridCell(d, kDlgXreGridId, rowOf(d, u"part.zvd"), kDlgXreColName, NM_RCLICK);
            return true;
        },
        [&](HWND d) {
            rowsAfterDelete = GridRowCount(d, kDlgXreGridId);
            captionAfterDelete = Caption(d);
            GetWindowRect(d, &leftAt);
            SetWindowPos(d, nullptr, leftAt.left + 20, leftAt.top + 10, 700, 450, SWP_NOZORDER);
            // Read back after the move, so that the later comparison uses the rectangle the window
            // really got and not the one requested.
            GetWindowRect(d, &leftAt);
            // Below the rows: only Exit.
            ClickGridCell(d, kDlgXreGridId, -1, 0, NM_RCLICK);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return dlgXrefs(*window) ? 1 : 0; }), 0);
    EXPECT_EQ(caption, L"External References  (3)");
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(path, std::wstring(yqW(Path("plate.zvd").c_str())));
    EXPECT_EQ(statusAfterUnload, L"Unloaded");
    // Unload drops the drawing but keeps the record, so plate.zvd still counts among the 2 rows
    // left.
    EXPECT_EQ(plate->Record()->Drawing(), nullptr);
    EXPECT_EQ(rowsAfterDelete, 2);
    EXPECT_EQ(captionAfterDelete, L"External References  (2)");
    EXPECT_FALSE(dbXrefContains(partRecord));
    EXPECT_TRUE(part->IsDeleted());
    const std::vector<YqQuestion>& asked = answers.script.Questions();
    // Each menu overwrites the count, so the last one stays: the menu opened below the rows.
    for (const YqQuestion& q : asked)
        if (q.kind == YqAskKind::Menu)
            exitItems = q.items.size();
    EXPECT_EQ(exitItems, 1u);
    // Nothing left over means that every scripted menu and message box really came up.
    EXPECT_EQ(answers.script.PendingAnswers(), 0u);
    // A single Undo must bring back the entity, its record and the loaded drawing together.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(part->IsDeleted());
    ASSERT_NE(part->Record(), nullptr);
    EXPECT_NE(part->Record()->Drawing(), nullptr);

    // Escape ends it as Cancel, the close box as Exit; it reopens where and as large as it was left.
    for (const bool escape : {true, false}) {
        RECT reopenedAt{};
        Drive close;
        close.find = ByTemplate(kDlgXrefsTemplate);
        close.steps = {[&](HWND d) {
            // Read before closing, while the window exists. Neither pass moves it, so the second
            // also shows that Escape kept the stored place.
            GetWindowRect(d, &reopenedAt);
            if (escape)
                PressEscape(d);
            else
                PressCloseBox(d);
            return true;
        }};
        EXPECT_EQ(RunDriven(close, [&] { return dlgXrefs(*window) ? 1 : 0; }), 0);
        EXPECT_EQ(reopenedAt.left, leftAt.left);
        EXPECT_EQ(reopenedAt.top, leftAt.top);
        EXPECT_EQ(reopenedAt.right - reopenedAt.left, leftAt.right - leftAt.left);
        EXPECT_EQ(reopenedAt.bottom - reopenedAt.top, leftAt.bottom - leftAt.top);
    }
}

TEST_F(XrefsDialogWin32, ReloadFromAMissingOrABadFileSaysSoAndKeepsTheDrawingAndAGoodOneReplacesIt)
{
    ZvDbXref* part = Reference("part.zvd", 2);
    Write("bigger.zvd", 5);
    {
        // The inner block closes the stream, so the text is on disk before the dialog tries to
        // load it.
        std::ofstream bad(folder / "bad.zvd", std::ios::binary);
        bad << "not a drawing";
    }
    ZvXrefDrw* record = part->Record();
    ASSERT_TRUE(record->Load());
    // Compared by address later: the same pointer after two failed reloads means the drawing was
    // not replaced.
    const ZvDbDrawing* held = record->Drawing();
    // The open-drawing dialog chooses these files in turn.
    const std::vector<std::u16string> files{Path("missing.zvd"), Path("bad.zvd"), Path("bigger.zvd")};
    size_t next = 0;
    answers.dialogs = [&](std::u16string_view name, void* data) -> std::optional<intptr_t> {
        // Any other dialog, or a fourth request for a file, gets no answer from here.
        if (name != kDlgOpenDrawingName || next >= files.size())
            return std::nullopt;
        static_cast<DlgDrawingFileData*>(data)->fileName = files[next++];
        return 1;
    };
    for (int i = 0; i < 2; ++i) {
        answers.script.ExpectPopupMenu(kDlgXreMenuReload);
        answers.script.ExpectMessageBox(kIdOk);
    }
    answers.script.ExpectPopupMenu(kDlgXreMenuReload);
    answers.script.ExpectPopupMenu(kDlgXreMenuExit);
    std::wstring pathsAfterFailures, pathAfterReload;
    const ZvDbDrawing* afterFailures = nullptr;
    Drive drive;
    drive.find = ByTemplate(kDlgXrefsTemplate);
    drive.steps = {
        [&](HWND d) {
            // Looked up once, because the last reload changes the record's file name and a search
            // for part.zvd need not succeed afterwards.
            const int row = GridRowOf(d, kDlgXreGridId, kDlgXreColName, u"part.zvd");
            ClickGridCell(d, kDlgXreGridId, row, kDlgXreColName, NM_RCLICK);
            ClickGridCell(d, kDlgXreGridId, row, kDlgXreColName, NM_RCLICK);
            // Taken between the second failure and the good reload, the last moment at which the
            // old drawing must still be held.
            afterFailures = record->Drawing();
            pathsAfterFailures = Field(d, kDlgXrePathId);
            ClickGridCell(d, kDlgXreGridId, row, kDlgXreColName, NM_RCLICK);
            pathAfterReload = Field(d, kDlgXrePathId);
            KeepDialogPicture(d, "xrefs-reloaded");
            ClickGridCell(d, kDlgXreGridId, row, kDlgXreColName, NM_RCLICK);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return dlgXrefs(*window) ? 1 : 0; }), 0);
    EXPECT_EQ(afterFailures, held);
    EXPECT_EQ(pathsAfterFailures, std::wstring(yqW(Path("part.zvd").c_str())));
    EXPECT_EQ(pathAfterReload, std::wstring(yqW(Path("bigger.zvd").c_str())));
    std::vector<std::u16string> errors;
    for (const YqQuestion& q : answers.script.Questions())
        if (q.kind == YqAskKind::Message)
            errors.push_back(q.text);
    // Fatal on a wrong count, since the next lines index both entries.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], u"Can not load the file\n" + Path("missing.zvd"));
    EXPECT_EQ(errors[1], u"Can not load the file\n" + Path("bad.zvd"));
    EXPECT_EQ(record->FileName(), Path("bigger.zvd"));
    ASSERT_NE(record->Drawing(), nullptr);
    EXPECT_EQ(record->Drawing()->Blocks().FirstBlock()->CountLiveEntities(), 5);
    // The reference stands at the origin unscaled, so its right edge is the end of the longest
    // line: 2 before the reload, 5 after it.
    EXPECT_EQ(part->Extents().right, 5.0);
}

} // namespace
