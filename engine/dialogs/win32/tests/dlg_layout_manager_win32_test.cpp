// The Layouts Manager's and the Page dialog's windows under Wine, driven by a timer: the page's
// list, the sizes exchanged for the user's paper in landscape, a size that does not read named
// while the dialog stays open; the manager's rows, New, Delete with its warning, Current refused
// for a marked layout, the synchronised zoom applied on OK only; a picture of each.
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_page.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_layout_manager.h"
#include "engine/dialogs/dlg_page.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"

#include <gtest/gtest.h>

namespace {

// Drives both modal dialogs from inside their own message loops and then checks the drawing they
// leave behind. A test queues the answers to the message boxes it expects, then gives RunDriven a
// list of steps and the call that opens the dialog; the steps fill locals that are compared once
// that call has returned. A step that returns false is tried again later, which is how it waits
// for a message box to be answered. Both runs in a test share the fixture's drawing and window, so
// the Cancel run starts from what the OK run stored.
class LayoutDialogsWin32 : public DlgWin32Test {
protected:
    LayoutDialogsWin32()
    {
        entRegisterClasses();
        drw.InitNew();
        // The first block is there to be asked for once InitNew() has set the drawing up. It is
        // kept so that a test can tell whether the window still shows the block it started with.
        model = drw.Blocks().FirstBlock();
        window->SetBlock(model, false);
    }
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

TEST_F(LayoutDialogsWin32, ThePageDialogExchangesTheSizesForTheUsersPaperAndNamesASizeThatDoesNotRead)
{
    ZvDbBlock* paper = drw.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(paper, nullptr);
    ZvDbPage& page = *paper->Page();
    // A4 turned to landscape is 297 wide and 210 high, while the list goes on naming it 210 x 297,
    // so the fields can be told from the paper's name.
    page.InitPaperA4();
    page.SetOrientation(true);
    answers.script.ExpectMessageBox(kIdOk);
    std::wstring listShown, widthAfter, heightAfter;
    // Both flags start at the opposite of what is expected, so a step that never ran fails the
    // test.
    bool sizesBefore = true, sizesAfter = false;
    Drive drive;
    drive.find = ByTemplate(kDlgPageTemplate);
    drive.steps = {
        [&](HWND d) {
            wchar_t text[64] = {};
            GetDlgItemTextW(d, kDlgPgListId, text, 64);
            listShown = text;
            sizesBefore = IsWindowEnabled(GetDlgItem(d, kDlgPgWidthId)) != FALSE;
            KeepDialogPicture(d, "page");
            SendDlgItemMessageW(d, kDlgPgListId, CB_SETCURSEL, 0, 0);
            // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is sent by
            // hand; without it the dialog would not learn of the new choice.
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(kDlgPgListId, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, kDlgPgListId)));
            widthAfter = Field(d, kDlgPgWidthId);
            heightAfter = Field(d, kDlgPgHeightId);
            sizesAfter = IsWindowEnabled(GetDlgItem(d, kDlgPgWidthId)) != FALSE;
            KeepDialogPicture(d, "page-user-size");
            SetField(d, kDlgPgWidthId, L"wide");
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            // Waits until the refusal is on record; typing good sizes earlier could replace the
            // bad text before OK had read it.
            if (answers.script.Questions().empty())
                return false;
            SetField(d, kDlgPgWidthId, L"300");
            SetField(d, kDlgPgHeightId, L"200");
            // The sizes are typed while the paper is still landscape, and turning it afterwards
            // swaps them: 300 by 200 goes in, 200 by 300 is stored.
            SendDlgItemMessageW(d, kDlgPgBookId, BM_CLICK, 0, 0);
            Press(d, kDlgIdOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return dlgPageProps(page, *window) ? 1 : 0; }), 1);
    EXPECT_EQ(listShown, L"A4,  210 x 297 (8.3 x 11.7 in.)");
    EXPECT_FALSE(sizesBefore);
    EXPECT_TRUE(sizesAfter);
    EXPECT_EQ(widthAfter, L"297.0");
    EXPECT_EQ(heightAfter, L"210.0");
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text, dlgBadFieldMessage(u"DG_PG_WIDTH"));
    EXPECT_EQ(page.Paper().code, CAD_PAPER_CUSTOM);
    EXPECT_EQ(page.Paper().width, 200.0);
    EXPECT_EQ(page.Paper().height, 300.0);
    EXPECT_FALSE(page.Paper().Landscape());

    // Cancel keeps the page.
    Drive cancel;
    cancel.find = ByTemplate(kDlgPageTemplate);
    cancel.steps = {[](HWND d) {
        // Another paper is picked before leaving, so that Cancel has a change to drop.
        SendDlgItemMessageW(d, kDlgPgListId, CB_SETCURSEL, kDlgPagePositionUnlimited, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(kDlgPgListId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, kDlgPgListId)));
        PressEscape(d);
        return true;
    }};
    EXPECT_EQ(RunDriven(cancel, [&] { return dlgPageProps(page, *window) ? 1 : 0; }), 0);
    EXPECT_EQ(page.Paper().code, CAD_PAPER_CUSTOM);
}

TEST_F(LayoutDialogsWin32, TheManagerAddsDeletesRefusesAndAppliesTheSynchronisedZoomOnOk)
{
    ZvDbBlock* full = drw.Blocks().AddLayout(u"Full");
    ASSERT_NE(full, nullptr);
    // One line is enough for Delete to refuse this layout; the one that New adds stays empty and
    // can go.
    entAddLine(*full, {0.0, 0.0}, {1.0, 1.0});
    // Rows count from 0, so the number of rows before New is also the index of the row New
    // appends: with 3 rows at first, the new one is row 3.
    const size_t before = DlgLayoutsManager(*window).Rows().size();
    answers.script.ExpectMessageBox(kIdOk);
    answers.script.ExpectMessageBox(kIdOk);
    std::wstring caption, line;
    RECT leftAt{}, reopenedAt{};
    Drive drive;
    drive.find = ByTemplate(kDlgLayoutsTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            line = Field(d, kDlgLoCurrentLineId);
            KeepDialogPicture(d, "layouts");
            Press(d, kDlgLoNewId);
            return true;
        },
        [&](HWND d) {
            // The layout holding a line cannot go.
            const std::vector<int32_t> rows = DlgLayoutsManager(*window).Rows();
            // Rows() gives serials in grid order, so the position of this layout's serial is the
            // grid row to select.
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i] == full->Serial())
                    SelectGridRow(d, kDlgLoGridId, static_cast<int>(i));
            Press(d, kDlgLoDeleteId);
            return true;
        },
        [&](HWND d) {
            if (answers.script.Questions().empty())
                return false;
            // The new, empty layout (the last row) goes, and cannot then be made current.
            SelectGridRow(d, kDlgLoGridId, static_cast<int>(before));
            Press(d, kDlgLoDeleteId);
            // A deleted layout keeps its row and the selection, so Current acts on it at once and
            // brings the second message.
            Press(d, kDlgLoCurrentId);
            return true;
        },
        [&](HWND d) {
            if (answers.script.Questions().size() < 2)
                return false;
            SetCheck(d, kDlgLoSyncZoomId, true);
            KeepDialogPicture(d, "layouts-deleted");
            // SWP_NOSIZE makes the two zero sizes ignored. The rectangle is read back after the
            // move, so the second run is compared with where the window really ended up.
            SetWindowPos(d, nullptr, 140, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            GetWindowRect(d, &leftAt);
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return dlgLayouts(*window) ? 1 : 0; }), 1);
    // The caption was read before New was pressed, so it holds the old count.
    EXPECT_EQ(caption, L"Layouts  (" + std::to_wstring(before) + L")");
    EXPECT_NE(line.find(L" : "), std::wstring::npos);
    ASSERT_EQ(answers.script.Questions().size(), 2u);
    EXPECT_EQ(answers.script.Questions()[0].text,
              std::u16string(yqLangText(u"DG_LO_NODEL")) + std::u16string(yqLangText(u"DG_LO_NODEL3")));
    EXPECT_EQ(answers.script.Questions()[1].text, yqLangText(u"DG_LO_NOCUR"));
    EXPECT_FALSE(full->IsDeleted());
    const std::vector<int32_t> rows = DlgLayoutsManager(*window).Rows();
    ASSERT_EQ(rows.size(), before + 1);
    EXPECT_TRUE(DlgLayoutsManager(*window).BlockOf(rows.back())->IsDeleted());
    EXPECT_TRUE(drw.settings.syncZoom);
    EXPECT_EQ(window->Block(), model);

    // Reopened where it was left; Cancel leaves the switch as it was, puts back the undelete and
    // the window on the block it showed.
    bool undeleted = false;
    bool shownFull = false;
    Drive cancel;
    cancel.find = ByTemplate(kDlgLayoutsTemplate);
    cancel.steps = {
        [&](HWND d) {
            GetWindowRect(d, &reopenedAt);
            SetCheck(d, kDlgLoSyncZoomId, false);
            // Delete on a layout that is already deleted takes the deletion back.
            SelectGridRow(d, kDlgLoGridId, GridRowOf(d, kDlgLoGridId, kDlgLoColumnName, u"Layout1"));
            Press(d, kDlgLoDeleteId);
            return true;
        },
        [&](HWND d) {
            // The rows are serials kept from the first run, so a fresh manager finds the same
            // block by them.
            undeleted = !DlgLayoutsManager(*window).BlockOf(rows.back())->IsDeleted();
            SelectGridRow(d, kDlgLoGridId, GridRowOf(d, kDlgLoGridId, kDlgLoColumnName, u"Full"));
            Press(d, kDlgLoCurrentId);
            return true;
        },
        [&](HWND d) {
            // Current changes the window while the dialog is still open, which is why Cancel has a
            // block to put back.
            shownFull = window->Block() == full;
            KeepDialogPicture(d, "layouts-before-cancel");
            Press(d, kDlgIdCancel);
            return true;
        },
    };
    // Cleared after the first run's changes, so that the flag tells of the cancelled run alone.
    drw.modified = false;
    EXPECT_EQ(RunDriven(cancel, [&] { return dlgLayouts(*window) ? 1 : 0; }), 0);
    EXPECT_TRUE(drw.settings.syncZoom);
    EXPECT_TRUE(undeleted);
    EXPECT_TRUE(shownFull);
    EXPECT_TRUE(DlgLayoutsManager(*window).BlockOf(rows.back())->IsDeleted()) << "the undelete put back";
    EXPECT_EQ(window->Block(), model) << "the window shows the block it showed";
    EXPECT_FALSE(drw.modified);
    EXPECT_EQ(reopenedAt.left, leftAt.left);
    EXPECT_EQ(reopenedAt.top, leftAt.top);
}

} // namespace
