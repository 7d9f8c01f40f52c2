// The Drawing's Parameters dialog under Wine, driven by a timer: the seven categories, F1 in the
// tree reaching the host's HELP handler, a category's rows in the grid, a switch flipped by Enter,
// the window held at its minimum size, the splitter taken inside its range and refused beyond it at
// both ends, OK and Escape; pictures at its first and at its smallest size.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/dialogs/dlg_drawing_params.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"

#include <gtest/gtest.h>

namespace {

// The HELP event is given a plain function, which cannot capture the test's locals, so the id and
// the number of calls are left here for the checks.
int32_t gDprHelpId = 0;
int gDprHelpSeen = 0;
void DprHelpProc(ApiHandle record)
{
    ++gDprHelpSeen;
    gDprHelpId = dbEventRecordFromHandle(record)->payload.ints[0];
}

HWND DprTree(HWND dialog)
{
    return GetDlgItem(dialog, kDlgDprTreeId);
}

int DprTreeWidth(HWND dialog)
{
    RECT r{};
    // The outer width in screen pixels, borders included; the splitter checks below compare this
    // measure.
    GetWindowRect(DprTree(dialog), &r);
    return r.right - r.left;
}

// Drags the splitter by dx with the mouse as the dialog sees it.
void DragDprSplitter(HWND dialog, int dx)
{
    RECT tree{};
    GetWindowRect(DprTree(dialog), &tree);
    POINT at{tree.right, tree.top + 10};
    ScreenToClient(dialog, &at);
    // The window rectangle's right edge is already the first pixel past the tree; one more puts
    // the press on the splitter's strip, 10 pixels below the tree's top.
    at.x += 1;
    SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    // No mouse move is sent, so the place of the release alone has to set the splitter. The cast
    // keeps the low 16 bits of a position left of the client area: -5 becomes 0xFFFB, which reads
    // back as -5 when taken as signed.
    SendMessageW(dialog, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(at.x + dx), at.y));
}

void SelectDprCategory(HWND dialog, int index)
{
    HWND tree = DprTree(dialog);
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    // Walks the top-level items, counted from 0. An index past the last leaves item null, and
    // selecting null clears the tree's selection.
    for (int i = 0; i < index && item; ++i)
        item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

int DprGridRows(HWND dialog)
{
    HWND list = FindWindowExW(GetDlgItem(dialog, kDlgDprGridId), nullptr, WC_LISTVIEWW, nullptr);
    // -1 tells a missing list view from a grid with no rows.
    return list ? ListView_GetItemCount(list) : -1;
}

class DrawingParamsWin32 : public DlgWin32Test {
protected:
    DrawingParamsWin32()
    {
        annRegisterClasses();
        drw.InitNew();
        window->SetBlock(drw.Blocks().FirstBlock(), false);
        dbGetEventRecord(kEventHelp)->SetProc(DprHelpProc, 0, 0);
        // The kept layout and last category outlive a dialog and this fixture, so both are set
        // here; otherwise the first size and category would depend on what ran before.
        dlgSavedLayout(kDlgLayoutDrawingParams) = DlgKeptLayout{};
        dlgDprLastCategory() = 1000;
    }
    ~DrawingParamsWin32() override
    {
        // Takes the handler off again, so that help asked for in a later test does not reach this
        // one's counters.
        dbGetEventRecord(kEventHelp)->SetProc(nullptr, 0, 0);
        // The drawing is a member of this class and would be destroyed before the base's window;
        // releasing the window here lets it go while the drawing it shows still exists.
        window.reset();
    }
    ZvDbDrawing drw;
};

TEST_F(DrawingParamsWin32, TheTreeGridAndSplitterWorkAtEverySizeAndF1InTheTreeReachesTheHost)
{
    const bool explodeArcs = drw.settings.explodeArcs;
    int categories = 0, fileRows = 0, resolutionRows = 0, startWidth = 0, farRight = 0, atLeftEnd = 0,
        pastLeftEnd = 0, atRightEnd = 0, smallestWidth = 0, draggedSmall = 0;
    RECT smallest{};
    std::wstring caption;
    Drive drive;
    drive.find = ByTemplate(kDlgDprTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            categories = static_cast<int>(SendMessageW(DprTree(d), TVM_GETCOUNT, 0, 0));
            fileRows = DprGridRows(d);
            KeepDialogPicture(d, "drawing-params");
            SendMessageW(DprTree(d), WM_KEYDOWN, VK_F1, 0);
            return true;
        },
        [&](HWND d) {
            SelectDprCategory(d, 2);
            resolutionRows = DprGridRows(d);
            // Leaves the fourth category open with its first row selected, ready for the Enter of
            // the next step.
            SelectDprCategory(d, 3);
            SelectGridRow(d, kDlgDprGridId, 0);
            return true;
        },
        [&](HWND d) {
            Press(d, kDlgIdOk); // Enter: the current row's value
            return true;
        },
        [&](HWND d) {
            startWidth = DprTreeWidth(d);
            // Far past the right end. The move is refused as a whole, not cut to the limit, so the
            // width must stay the starting one.
            DragDprSplitter(d, 2000);
            farRight = DprTreeWidth(d);
            // The distance is the wanted width less the present one: from 200 the drag is -169,
            // which lands on 31, the last width accepted on the left.
            DragDprSplitter(d, 31 - startWidth);
            atLeftEnd = DprTreeWidth(d);
            DragDprSplitter(d, -1);
            pastLeftEnd = DprTreeWidth(d);
            RECT client{};
            GetClientRect(d, &client);
            // Aims at a tree width of the client width less 201: with a client of 600 and a tree
            // of 31 the drag is 368 and the tree ends at 399.
            DragDprSplitter(d, client.right - 201 - atLeftEnd);
            atRightEnd = DprTreeWidth(d);
            // Asks for far less than the minimum, so the size read next is the one the dialog
            // holds to.
            SetWindowPos(d, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
            GetWindowRect(d, &smallest);
            smallestWidth = DprTreeWidth(d);
            // The splitter must still move at the smallest size, by exactly the 20 pixels asked.
            DragDprSplitter(d, -20);
            draggedSmall = DprTreeWidth(d);
            KeepDialogPicture(d, "drawing-params-smallest");
            // A separate id closes the dialog, since kDlgIdOk acts on the current grid row, as in
            // the step before.
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    WndOneShotDialogRecord record{&drw, drw.Blocks().FirstBlock(), nullptr, 0, nullptr};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgDrawingInfo(*window, record)); }), kIdOk);
    EXPECT_EQ(caption, L"Drawing's Parameters");
    EXPECT_EQ(categories, 7);
    EXPECT_EQ(fileRows, 14);
    EXPECT_EQ(resolutionRows, 3);
    EXPECT_EQ(gDprHelpSeen, 1);
    EXPECT_EQ(gDprHelpId, kDlgHelpDrawingParams);
    EXPECT_NE(drw.settings.explodeArcs, explodeArcs) << "Enter on a switch flips it";
    EXPECT_EQ(startWidth, kDlgDprSplitterStart);
    EXPECT_EQ(farRight, startWidth) << "beyond the right end the splitter stays";
    EXPECT_EQ(atLeftEnd, 31);
    EXPECT_EQ(pastLeftEnd, 31) << "30 is refused";
    EXPECT_GT(atRightEnd, atLeftEnd);
    EXPECT_GE(smallest.right - smallest.left, 399);
    EXPECT_GE(smallest.bottom - smallest.top, 199);
    EXPECT_LT(smallestWidth, atRightEnd) << "the grid keeps its room at the smallest size";
    EXPECT_EQ(draggedSmall, smallestWidth - 20);
    // The category selected last, index 3 in the tree, is kept as 4000.
    EXPECT_EQ(dlgDprLastCategory(), 4000);

    // Reopened in the last category at the kept splitter; Escape cancels.
    int reopenedWidth = 0, reopenedRows = 0;
    // A fresh Drive, because the first one's step counter already stands at its end.
    Drive again;
    again.find = ByTemplate(kDlgDprTemplate);
    again.steps = {[&](HWND d) {
        reopenedWidth = DprTreeWidth(d);
        reopenedRows = DprGridRows(d);
        PressEscape(d);
        return true;
    }};
    EXPECT_EQ(RunDriven(again, [&] { return static_cast<int32_t>(dlgDrawingInfo(*window, record)); }), 0);
    EXPECT_EQ(reopenedWidth, draggedSmall);
    // Four rows, not the 14 of the first category, show that the dialog came back where it was
    // left.
    EXPECT_EQ(reopenedRows, 4);
}

} // namespace
