// The clip-rectangle dialogs under Wine, driven by the timer. Divide: the cell sizes follow the
// typed counts, a count outside 1 to 100 leaves the one before, OK divides the block's extents and
// keeps the settings, Cancel changes nothing. The manager: Add and Delete act at once, an edited
// row is written back only by OK and Add OnScreen, the check boxes are taken whatever it ends
// with. Their pictures are kept.
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_crects.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_line.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Sets up a block whose extents are 300 by 100, given by one line, with a single 10 by 10 clip
// rectangle inside them. The divide settings are reset to their defaults, 2 columns and 2 rows, so
// the numbers in the tests do not depend on what ran before.
class DivideWin32 : public DlgWin32Test {
protected:
    DivideWin32()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        entAddLine(*model, {0, 0}, {300, 100});
        annAddClipRect(*model, {5, 5}, 10, 10, 0.0);
        // The cell sizes are worked out from the block's extents, so these are brought up to date
        // before a dialog opens.
        model->UpdateExtents();
        window->SetBlock(model, false);
        dlgDivideSettings() = {};
    }
    int32_t Live() const
    {
        // Walks the block's own list instead of the grid, so it tells what is in the drawing
        // whatever a dialog shows.
        int32_t n = 0;
        for (const ZvDbClipRect* r = annGetFirstClipRect(*model); r; r = r->GetNext())
            ++n;
        return n;
    }

    // Members are initialised before the constructor's body runs, so this holds the settings as
    // they were before the reset there.
    const YqKeep<DlgDivideSettings> kept{dlgDivideSettings()};
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

TEST_F(DivideWin32, TheCellSizesFollowTheCountsAndOkDividesTheExtents)
{
    std::wstring caption, firstWidth, width, height, refusedWidth;
    Drive drive;
    drive.find = ByTemplate(kDlgDivideTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            firstWidth = Field(d, kDlgDivWidthId);
            // The width goes from 300 / 2 = 150 to 300 / 3 = 100, while the height stays at 100 /
            // 2 = 50.
            SetField(d, kDlgDivColumnsId, L"3");
            return true;
        },
        [&](HWND d) {
            width = Field(d, kDlgDivWidthId);
            height = Field(d, kDlgDivHeightId);
            // One above the limit of 100, so the row count must stay at 2.
            SetField(d, kDlgDivRowsId, L"101");
            return true;
        },
        [&](HWND d) {
            // The row count governs the height, so it is the height field that is read here; it
            // must still show 50.
            refusedWidth = Field(d, kDlgDivHeightId);
            KeepDialogPicture(d, "divide");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    // The result is the number of rectangles made: 3 columns by 2 rows gives 6.
    EXPECT_EQ(RunDriven(drive, [&] { return dlgDivide(*window); }), 6);
    EXPECT_EQ(caption, L"Divide...");
    // Compares just the start of the text, so whatever follows the whole number does not matter.
    EXPECT_EQ(firstWidth.substr(0, 12), L"Width  = 150");
    EXPECT_EQ(width.substr(0, 12), L"Width  = 100");
    EXPECT_EQ(height.substr(0, 11), L"Height = 50");
    EXPECT_EQ(refusedWidth, height);
    EXPECT_EQ(dlgDivideSettings().columns, 3);
    EXPECT_EQ(dlgDivideSettings().rows, 2);
    // Six and not seven: the rectangle the fixture added is gone once the extents have been
    // divided.
    EXPECT_EQ(Live(), 6);
}

TEST_F(DivideWin32, CancelAndEscapeChangeNothing)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "cancel");
        Drive drive;
        drive.find = ByTemplate(kDlgDivideTemplate);
        drive.steps = {[&](HWND d) {
            // A valid count, so OK would have taken it; the settings must still say 2 columns
            // after either way out.
            SetField(d, kDlgDivColumnsId, L"5");
            if (escape)
                PressEscape(d);
            else
                Press(d, kDlgIdCancel);
            return true;
        }};
        // 0 means nothing was divided, and the fixture's single rectangle is still there for the
        // next pass.
        EXPECT_EQ(RunDriven(drive, [&] { return dlgDivide(*window); }), 0);
        EXPECT_EQ(dlgDivideSettings().columns, 2);
        EXPECT_EQ(Live(), 1);
    }
}

TEST_F(DivideWin32, TheEditDialogRefusesAWidthThatIsNoNumberAndTakesTheTypedValues)
{
    // The dialog works on this row by reference and is not given the block's rectangle. The height
    // is left untouched, to show that an unedited field comes back as it was.
    CRectRow row{3, u"A5", {10, 20}, 30, 40, 0.0};
    std::wstring caption, name, width;
    bool stayedOpen = false;
    Drive drive;
    drive.find = ByTemplate(kDlgEditCRectTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            name = Field(d, kDlgEcrNameId);
            width = Field(d, kDlgEcrWidthId);
            KeepDialogPicture(d, "editcrect");
            // Not a number, so OK must raise the message box and keep the dialog open; the next
            // step then types a width that is accepted.
            SetField(d, kDlgEcrWidthId, L"wide");
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            stayedOpen = IsWindow(d) != FALSE;
            SetField(d, kDlgEcrWidthId, L"12.5");
            SetField(d, kDlgEcrNameId, L"B6");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    answers.script.ExpectMessageBox(kIdOk);
    EXPECT_EQ(RunDriven(drive, [&] { return dlgEditClipRect(*window, row) ? 1 : 0; }), 1);
    EXPECT_EQ(caption, L"Clipping Rectangle");
    EXPECT_EQ(name, L"A5");
    EXPECT_EQ(width.substr(0, 2), L"30");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(row.name, u"B6");
    EXPECT_DOUBLE_EQ(row.width, 12.5);
    EXPECT_DOUBLE_EQ(row.height, 40.0);
    // No answer is left over, so the refusal box did come up.
    EXPECT_EQ(answers.script.PendingAnswers(), 0u);
    // The rectangle itself changes only when the manager applies the rows.
    EXPECT_EQ(annGetFirstClipRect(*model)->Width(), 10.0);
}

// Drives the manager together with the dialogs it opens. The steps run in one sequence, and a step
// that opens or closes an inner dialog first sets the template wanted, so that the next step is
// handed the right window.
class ClipRectsWin32 : public DivideWin32 {
protected:
    // The manager's rows as its grid lists them.
    static int GridRows(HWND dialog)
    {
        HWND grid = GetDlgItem(dialog, kDlgCrGridId);
        // The list view is a child window of the grid control. If either is missing the result is
        // -1, which cannot be mistaken for an empty grid's 0.
        HWND list = grid ? FindWindowExW(grid, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
        return list ? ListView_GetItemCount(list) : -1;
    }
    // Finds the dialog of the template wanted now.
    Drive Driven()
    {
        Drive drive;
        // The finder is built anew at each call so that it reads the template wanted at that
        // moment; one built once would go on looking for the first dialog.
        drive.find = [this] { return ByTemplate(wanted)(); };
        return drive;
    }
    // The first row edited to a width of 55 through the Edit dialog, then back to the manager.
    void EditFirstRowWidth(Drive& drive)
    {
        drive.steps.push_back([this](HWND d) {
            SelectGridRow(d, kDlgCrGridId, 0);
            // Set before the press, because the Edit dialog opens as a result of it and the next
            // search must already look for that one.
            wanted = kDlgEditCRectTemplate;
            Press(d, kDlgCrEditId);
            return true;
        });
        drive.steps.push_back([this](HWND d) {
            SetField(d, kDlgEcrWidthId, L"55");
            // Closing the Edit dialog returns to the manager, so the search is turned back before
            // OK is pressed.
            wanted = kDlgCRectsTemplate;
            Press(d, kDlgIdOk);
            return true;
        });
    }
    int32_t wanted = kDlgCRectsTemplate;
    // The manager keeps its place and column widths between openings; they are saved here so that
    // a test does not pass its layout on.
    const YqKeep<DlgKeptLayout> keptLayout{dlgClipRectsKept()};
};

TEST_F(ClipRectsWin32, AddActsAtOnceAndOkWritesTheEditedRowBack)
{
    // The number identifies the rectangle after Add has put a second one in the block, without
    // relying on the order of the list.
    const uint32_t first = annGetFirstClipRect(*model)->Number();
    std::wstring caption, added;
    int rows = 0, rowsAfterAdd = 0;
    bool visibleShown = true;
    CmdClipRectsRecord record{false, false};
    // Starts hidden, so the box must open unchecked and the final visible state must come from
    // checking it.
    window->SetClipRectsVisible(false);
    Drive drive = Driven();
    drive.steps.push_back([&](HWND d) {
        caption = Caption(d);
        rows = GridRows(d);
        visibleShown = IsDlgButtonChecked(d, kDlgCrVisibleId) == BST_CHECKED;
        KeepDialogPicture(d, "manager");
        SetCheck(d, kDlgCrVisibleId, true);
        Press(d, kDlgCrAddId);
        return true;
    });
    drive.steps.push_back([&](HWND d) {
        // The new row is in the grid while the manager is still open, before OK has been pressed.
        rowsAfterAdd = GridRows(d);
        added = Caption(d);
        return true;
    });
    EditFirstRowWidth(drive);
    drive.steps.push_back([&](HWND d) {
        KeepDialogPicture(d, "edited");
        Press(d, kDlgCrOkId);
        return true;
    });
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgClipRects(*window, record)); }), kDlgCRectsOk);
    EXPECT_EQ(caption, L"Clipping Rectangles  (1)");
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(visibleShown);
    EXPECT_EQ(rowsAfterAdd, 2);
    EXPECT_EQ(added, L"Clipping Rectangles  (2)");
    EXPECT_EQ(Live(), 2);
    // The width typed in the Edit dialog reaches the rectangle through OK, changing it from 10 to
    // 55.
    EXPECT_DOUBLE_EQ(annFindClipRect(*model, first)->Width(), 55.0);
    EXPECT_TRUE(window->ClipRectsVisible());
    // The edit-mode box was left alone here, so the record must keep its false.
    EXPECT_FALSE(record.editMode);
    // Its place and column widths are kept for the next opening.
    EXPECT_GE(dlgClipRectsKept().x, 0);
    EXPECT_EQ(dlgClipRectsKept().columns[1], dlgClipRectsColumns()[1].width);
}

TEST_F(ClipRectsWin32, AnEditedRowIsWrittenBackOnlyByOkAndAddOnScreen)
{
    const uint32_t first = annGetFirstClipRect(*model)->Number();
    struct Case {
        const char* what;
        intptr_t result;
        double width;
    };
    // Cancel and Escape end with the same code, while the close box has its own. Just Add OnScreen
    // writes the edited width of 55; the others leave 10.
    const Case cases[] = {
        {"cancel", kDlgCRectsCancel, 10.0},
        {"close box", kDlgCRectsClosed, 10.0},
        {"escape", kDlgCRectsCancel, 10.0},
        {"add on screen", kDlgCRectsAddOnScreen, 55.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the width back to 10, so that a case does not start from what the one before it
        // wrote.
        annFindClipRect(*model, first)->SetParams({5, 5}, 10, 10, 0.0);
        wanted = kDlgCRectsTemplate;
        CmdClipRectsRecord record{false, false};
        Drive drive = Driven();
        EditFirstRowWidth(drive);
        drive.steps.push_back([&](HWND d) {
            // Checked in all the cases, because the record must take it even when the row edits
            // are dropped.
            SetCheck(d, kDlgCrEditModeId, true);
            return true;
        });
        drive.steps.push_back([&](HWND d) {
            if (c.result == kDlgCRectsAddOnScreen)
                Press(d, kDlgCrAddOnScreenId);
            else if (c.result == kDlgCRectsClosed)
                PressCloseBox(d);
            else if (std::string_view(c.what) == "escape")
                PressEscape(d);
            else
                Press(d, kDlgIdCancel);
            return true;
        });
        EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgClipRects(*window, record)); }), c.result);
        EXPECT_DOUBLE_EQ(annFindClipRect(*model, first)->Width(), c.width);
        EXPECT_TRUE(record.editMode);
    }
}

TEST_F(ClipRectsWin32, DeleteAsksFirstAndCancelKeepsWhatWasDeleted)
{
    int rowsAfterNo = 0, rowsAfterYes = 0;
    CmdClipRectsRecord record{false, false};
    Drive drive = Driven();
    drive.steps.push_back([&](HWND d) {
        SelectGridRow(d, kDlgCrGridId, 0);
        Press(d, kDlgCrDeleteId);
        return true;
    });
    drive.steps.push_back([&](HWND d) {
        rowsAfterNo = GridRows(d);
        // The row is selected again because Delete acts on the selected row, and the first attempt
        // was answered with No.
        SelectGridRow(d, kDlgCrGridId, 0);
        Press(d, kDlgCrDeleteId);
        return true;
    });
    drive.steps.push_back([&](HWND d) {
        rowsAfterYes = GridRows(d);
        KeepDialogPicture(d, "deleted");
        // Edit and Delete without a row do nothing.
        Press(d, kDlgCrEditId);
        // The grid is empty by now, so no row can be selected. A question from this press would
        // make three, and the test allows two.
        Press(d, kDlgCrDeleteId);
        return true;
    });
    drive.steps.push_back([&](HWND d) {
        Press(d, kDlgIdCancel);
        return true;
    });
    // The first Delete gets No and keeps its row, the second gets Yes and removes it.
    answers.script.ExpectMessageBox(kIdNo);
    answers.script.ExpectMessageBox(kIdYes);
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgClipRects(*window, record)); }), kDlgCRectsCancel);
    EXPECT_EQ(rowsAfterNo, 1);
    EXPECT_EQ(rowsAfterYes, 0);
    // The manager was left by Cancel, yet the rectangle is gone: a confirmed deletion acts on the
    // block itself and is not taken back.
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(answers.script.PendingAnswers(), 0u);
    ASSERT_EQ(answers.script.Questions().size(), 2u);
    EXPECT_NE(answers.script.Questions()[0].text.find(u"(ID="), std::u16string::npos);
}

TEST_F(ClipRectsWin32, DivideFromTheManagerRefillsItsGrid)
{
    int rows = 0;
    CmdClipRectsRecord record{false, false};
    Drive drive = Driven();
    drive.steps.push_back([&](HWND d) {
        // The next step belongs to the Divide dialog, which this button opens on top of the
        // manager.
        wanted = kDlgDivideTemplate;
        Press(d, kDlgCrDivideId);
        return true;
    });
    drive.steps.push_back([&](HWND d) {
        SetField(d, kDlgDivColumnsId, L"3");
        // Divide closes on OK and the manager is in front again, so the last step must look for
        // it.
        wanted = kDlgCRectsTemplate;
        Press(d, kDlgIdOk);
        return true;
    });
    drive.steps.push_back([&](HWND d) {
        // Read while the manager is still open, so the count shows that the grid was filled again
        // after the inner dialog closed.
        rows = GridRows(d);
        KeepDialogPicture(d, "divided");
        Press(d, kDlgCrOkId);
        return true;
    });
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgClipRects(*window, record)); }), kDlgCRectsOk);
    // 3 typed columns by the default 2 rows give 6. The grid and the block must agree, and the
    // earlier rectangle is in neither.
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(Live(), 6);
}

} // namespace
