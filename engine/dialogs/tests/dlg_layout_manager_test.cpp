// The Layouts Manager and the Page dialog: list positions and paper codes both ways, the choice of
// the user's size exchanging the shown sizes in landscape, sizes stored as (smaller, larger),
// refused size fields, the layouts' rows, renames, deletion and undeletion with the window moving
// off, and the synchronised zoom applied only on OK.
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_page.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_layout_manager.h"
#include "engine/dialogs/dlg_page.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DlgPageForm, ListPositionsAndPaperCodesMapBothWays)
{
    // The code is the paper's constant and the position its place in the list; the two numberings
    // are separate, so both directions need a lookup.
    struct Case {
        int32_t position;
        int32_t code;
    };
    // The samples sit mostly at the ends of each paper series, where a shift by one would show: A0
    // at 1, B0 at 8, C0 at 15, ANSI A at 22, Letter at 27 and the unlimited paper at 31.
    const Case cases[] = {{0, CAD_PAPER_CUSTOM}, {1, CAD_PAPER_A0},      {5, CAD_PAPER_A4},
                          {7, CAD_PAPER_A6},     {8, CAD_PAPER_B0},      {15, CAD_PAPER_C0},
                          {22, CAD_PAPER_ANSI_A}, {26, CAD_PAPER_ANSI_E}, {27, CAD_PAPER_LETTER},
                          {30, CAD_PAPER_LEDGER}, {31, CAD_PAPER_UNLIMITED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(dlgPageCodeOfPosition(c.position), c.code);
        EXPECT_EQ(dlgPagePositionOfCode(c.code), c.position);
    }
    // Every position of the list names a paper; codes no position has show as the user's size.
    for (int32_t position = 0; position <= kDlgPagePositionUnlimited; ++position)
        EXPECT_FALSE(dlgPagePositionText(position).empty()) << position;
    // 99 lies just below 100, the code of unlimited paper, and must not be taken for it.
    for (const int32_t code : {8, 10, 40, 99, -1})
        EXPECT_EQ(dlgPagePositionOfCode(code), kDlgPagePositionCustom) << code;
    // -1 and 32 are the nearest values outside the list of 0 to 31; they give no code.
    for (const int32_t position : {-1, 32, 100})
        EXPECT_FALSE(dlgPageCodeOfPosition(position)) << position;
}

TEST(DlgPageForm, ChoosingAPositionSetsTheCodeAndTheUsersSizeExchangesTheSizesInLandscape)
{
    // A record reads {code, landscape, width, height}, with the sizes as edit-field text. The
    // start and the expected record are given in full, so a field changed by mistake shows up too.
    struct Case {
        const char* name;
        DlgPageRecord start;
        int32_t position;
        DlgPageRecord chosen;
        bool sizesEnabled;
        bool orientationEnabled;
    };
    // Going from A4 in landscape to the user's size turns 210.0 x 297.0 into 297.0 x 210.0. The
    // exchange happens on the way into the user's size only: choosing it again leaves 300.0 x
    // 200.0, and portrait leaves the sizes alone. Position 40 is not in the list and changes
    // nothing.
    const Case cases[] = {
        {"A4 chosen", {0, false, u"200.0", u"300.0"}, 5, {5, false, u"200.0", u"300.0"}, false, true},
        {"the user's size in landscape", {5, true, u"210.0", u"297.0"}, 0, {0, true, u"297.0", u"210.0"}, true, true},
        {"the user's size in portrait", {5, false, u"210.0", u"297.0"}, 0, {0, false, u"210.0", u"297.0"}, true, true},
        {"the user's size again", {0, true, u"300.0", u"200.0"}, 0, {0, true, u"300.0", u"200.0"}, true, true},
        {"unlimited", {5, true, u"210.0", u"297.0"}, 31, {100, true, u"210.0", u"297.0"}, false, false},
        {"no such position", {5, true, u"210.0", u"297.0"}, 40, {5, true, u"210.0", u"297.0"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because dlgPageChoose changes the record in place.
        DlgPageRecord r = c.start;
        dlgPageChoose(r, c.position);
        EXPECT_EQ(r.code, c.chosen.code);
        EXPECT_EQ(r.landscape, c.chosen.landscape);
        EXPECT_EQ(r.width, c.chosen.width);
        EXPECT_EQ(r.height, c.chosen.height);
        // The size fields are open for the user's size alone, and the orientation for every case
        // here but unlimited paper.
        EXPECT_EQ(dlgPageSizesEnabled(r), c.sizesEnabled);
        EXPECT_EQ(dlgPageOrientationEnabled(r), c.orientationEnabled);
    }
}

TEST(DlgPageForm, OkSetsThePaperAndRefusesSizesThatAreNoSides)
{
    // An empty refused key means that the record is accepted. The code and sizes are those the
    // page must have afterwards, in either case.
    struct Case {
        const char* name;
        DlgPageRecord record;
        std::u16string_view refused; // the field's label key
        int32_t code;
        double width;
        double height;
        bool landscape;
    };
    // The sides are stored as smaller and larger, with the orientation kept apart, so 300 x 200 in
    // portrait becomes 200 and 300. A user's size that matches a known paper takes its code: 297 x
    // 210 becomes A4. A listed paper such as A3 does not read the size texts, so "abc" and "0" do
    // no harm there.
    const Case cases[] = {
        {"the user's 300 x 200 in portrait", {0, false, u"300", u"200"}, {}, CAD_PAPER_CUSTOM, 200, 300, false},
        {"the user's 200 x 300 in landscape", {0, true, u"200", u"300"}, {}, CAD_PAPER_CUSTOM, 200, 300, true},
        {"the user's size of A4 finds A4", {0, false, u"297.0", u"210.0"}, {}, CAD_PAPER_A4, 210, 297, false},
        {"A3 ignores the size edits", {4, true, u"abc", u"0"}, {}, CAD_PAPER_A3, 297, 420, true},
        {"a width that is text", {0, false, u"wide", u"200"}, u"DG_PG_WIDTH", CAD_PAPER_A4, 210, 297, false},
        {"a height of 0", {0, false, u"300", u"0"}, u"DG_PG_HEIGHT", CAD_PAPER_A4, 210, 297, false},
        {"a side below a millimetre", {0, false, u"0.5", u"200"}, u"DG_PG_WIDTH", CAD_PAPER_A4, 210, 297, false},
        {"an empty height", {0, false, u"300", u""}, u"DG_PG_HEIGHT", CAD_PAPER_A4, 210, 297, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbPage page(true);
        // Starting from A4 in portrait gives the refused cases something to keep: they expect 210
        // x 297 and the A4 code unchanged.
        page.InitPaperA4();
        const std::optional<std::u16string_view> refused = dlgPageRefusedField(c.record);
        // The check and the apply must agree: a named field means that dlgPageApply returns false.
        EXPECT_EQ(refused.value_or(u""), c.refused);
        EXPECT_EQ(dlgPageApply(c.record, page), c.refused.empty());
        EXPECT_EQ(page.Paper().code, c.code);
        EXPECT_DOUBLE_EQ(page.Paper().width, c.width);
        EXPECT_DOUBLE_EQ(page.Paper().height, c.height);
        EXPECT_EQ(page.Paper().Landscape(), c.landscape);
    }
    // Unlimited paper.
    ZvDbPage page(true);
    page.InitPaperA4();
    // Unlimited paper has no sides, so empty size texts are accepted.
    EXPECT_TRUE(dlgPageApply({CAD_PAPER_UNLIMITED, false, u"", u""}, page));
    EXPECT_TRUE(page.Paper().unlimited);
    EXPECT_EQ(page.Paper().code, CAD_PAPER_UNLIMITED);
    // The record the dialog opens with, sizes as "%.1f".
    page.InitPaperA4();
    // Turning the page to landscape sets the orientation but leaves the shown sizes in stored
    // order, 210.0 and then 297.0.
    page.SetOrientation(true);
    const DlgPageRecord opened = dlgPageRecordOf(page);
    EXPECT_EQ(opened.code, CAD_PAPER_A4);
    EXPECT_TRUE(opened.landscape);
    EXPECT_EQ(opened.width, u"210.0");
    EXPECT_EQ(opened.height, u"297.0");
}

// Gives each test a new drawing and a window showing its first block, the model. The manager takes
// just the window, reaches the drawing's layouts through it and names them by serial.
class LayoutsManager : public WindowFixture {
protected:
    LayoutsManager()
    {
        // Registered before the drawing is made and before the tests add lines.
        entRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
    }
    ZvDbBlock* AddLayout(std::u16string_view caption)
    {
        ZvDbBlock* b = drw.Blocks().AddLayout(caption);
        EXPECT_NE(b, nullptr);
        return b;
    }
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    // Declared after the drawing, so it is destroyed first and does not outlive the blocks it
    // shows.
    std::unique_ptr<ZvWindow> window;
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST_F(LayoutsManager, RowsShowTheLayoutsByNumberWithTheirCells)
{
    // A new drawing may already hold Layout1, so it is looked up before one is added.
    ZvDbBlock* first = drw.Blocks().FindLayoutByCaption(u"Layout1");
    if (!first)
        first = AddLayout(u"Layout1");
    ZvDbBlock* second = AddLayout(u"Second");
    entAddLine(*second, {0.0, 0.0}, {1.0, 1.0});
    // A negative number puts this layout ahead of the others although it was added last. It is set
    // before the manager is made, so the first rows already show the order.
    second->Page()->SetLayoutNumber(-5);
    DlgLayoutsManager m(*window);
    ASSERT_GE(m.Rows().size(), 3u);
    EXPECT_EQ(m.Rows().front(), second->Serial());
    // Status goes by the window before the content: the model is Current because it is shown, and
    // the other two differ by the one line in Second.
    EXPECT_EQ(m.Status(model->Serial()), DlgLoStatus::Current);
    EXPECT_EQ(m.Status(second->Serial()), DlgLoStatus::Holds);
    EXPECT_EQ(m.Status(first->Serial()), DlgLoStatus::Empty);
    EXPECT_EQ(m.CellText(second->Serial(), kDlgLoColumnName), u"Second");
    EXPECT_EQ(m.CellText(second->Serial(), kDlgLoColumnObjects), u"1");
    // The model has no paper, so it shows a fixed text instead of a size.
    EXPECT_EQ(m.CellText(model->Serial(), kDlgLoColumnPaper), yqLangText(u"DG_LO_NOPAPER"));
    EXPECT_EQ(m.CellText(second->Serial(), kDlgLoColumnPaper), second->Page()->GetPaperText());
    EXPECT_EQ(m.Caption(), std::u16string(yqLangText(u"DG_LAYOUTS")) +
                               yqFormatPrintf(u"  (%d)", {static_cast<int32_t>(m.Rows().size())}));
    // Sorting: the current block first by status, captions by code units, counts by number.
    EXPECT_LT(m.Compare(model->Serial(), second->Serial(), kDlgLoColumnStatus), 0);
    // Second holds a line and Layout1 is empty, yet they compare equal; the status column sets
    // apart the current block.
    EXPECT_EQ(m.Compare(first->Serial(), second->Serial(), kDlgLoColumnStatus), 0);
    EXPECT_LT(m.Compare(first->Serial(), second->Serial(), kDlgLoColumnName), 0);
    // The counts compared are 0 and 1.
    EXPECT_LT(m.Compare(first->Serial(), second->Serial(), kDlgLoColumnObjects), 0);
}

TEST_F(LayoutsManager, OnlyALayoutTakesACaptionNoOtherHasCutTo63Characters)
{
    ZvDbBlock* a = AddLayout(u"Alpha");
    ZvDbBlock* b = AddLayout(u"Beta");
    DlgLayoutsManager m(*window);
    const std::u16string long70(70, u'x');
    // The model may have no page; its caption is read before the renames, so the refused case can
    // show that it is unchanged.
    const std::u16string modelCaption = model->Page() ? model->Page()->Caption() : std::u16string();
    struct Case {
        const char* name;
        ZvDbBlock* block;
        std::u16string caption;
        bool taken;
        std::u16string shown;
    };
    // The cases build on each other, all on one manager. "Beta" is refused while b still has it,
    // and a keeps the "Gamma" of the first case. b is then renamed to 63 of the 70 characters. The
    // last case finds a with its 63 letters y, which an empty caption must not replace.
    const Case cases[] = {
        {"a new caption", a, u"Gamma", true, u"Gamma"},
        {"another layout's caption", a, u"Beta", false, u"Gamma"},
        {"70 characters are cut to 63", b, long70, true, std::u16string(63, u'x')},
        {"63 characters are kept", a, std::u16string(63, u'y'), true, std::u16string(63, u'y')},
        {"model space takes none", model, u"Paper", false, modelCaption},
        {"an empty caption", a, u"", false, std::u16string(63, u'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.Rename(c.block->Serial(), c.caption), c.taken);
        EXPECT_EQ(c.block->Page() ? c.block->Page()->Caption() : std::u16string(), c.shown);
    }
}

TEST_F(LayoutsManager, DeletingMarksAnEmptyLayoutAndTheWindowMovesOffItWhileALayoutInUseStays)
{
    ZvDbBlock* b = AddLayout(u"B");
    ZvDbBlock* c = AddLayout(u"C");
    ZvDbBlock* full = AddLayout(u"Full");
    ZvDbBlock* last = AddLayout(u"Last");
    // One line makes Full a layout in use, which Delete must refuse.
    entAddLine(*full, {0.0, 0.0}, {1.0, 1.0});
    // MakeCurrent and Delete return the key of a message when they refuse and nothing when they
    // succeed, so EXPECT_FALSE on them below means that the call worked.
    DlgLayoutsManager m(*window);
    // The rows must end with Last, because the window's moves to the next or the previous layout
    // follow this order.
    ASSERT_EQ(m.Rows().back(), last->Serial());

    // The shown layout goes: the window shows the next one.
    ASSERT_FALSE(m.MakeCurrent(b->Serial()));
    EXPECT_EQ(window->Block(), b);
    EXPECT_FALSE(m.Delete(b->Serial()));
    // Deletion is a mark: the block and its serial stay usable, which lets the same call undo it
    // further down.
    EXPECT_TRUE(b->IsDeleted());
    EXPECT_EQ(window->Block(), c);
    EXPECT_EQ(m.Status(b->Serial()), DlgLoStatus::Deleted);
    // The line under the list follows the window, which has moved to C by itself.
    EXPECT_EQ(m.CurrentLine(), std::u16string(yqLangText(u"DG_LO_CURRENT")) + u" : C");
    // A marked layout cannot be made current.
    EXPECT_EQ(m.MakeCurrent(b->Serial()).value_or(u""), u"DG_LO_NOCUR");
    EXPECT_EQ(window->Block(), c);

    // A layout holding entities stays.
    EXPECT_EQ(m.Delete(full->Serial()).value_or(u""), u"DG_LO_NODEL");
    EXPECT_FALSE(full->IsDeleted());

    // The last layout goes: the window shows the one before.
    ASSERT_FALSE(m.MakeCurrent(last->Serial()));
    EXPECT_FALSE(m.Delete(last->Serial()));
    EXPECT_TRUE(last->IsDeleted());
    // With nothing after it, the window goes back to Full; being in use does not keep a layout
    // from being shown.
    EXPECT_EQ(window->Block(), full);

    // Deleting a marked layout undeletes it; a layout not shown is marked where it is.
    EXPECT_FALSE(m.Delete(b->Serial()));
    // The window stays on Full when B comes back, and also when C, which is not shown, is marked.
    EXPECT_FALSE(b->IsDeleted());
    EXPECT_FALSE(m.Delete(c->Serial()));
    EXPECT_TRUE(c->IsDeleted());
    EXPECT_EQ(window->Block(), full);
}

TEST_F(LayoutsManager, TheSynchronisedZoomIsAppliedOnlyOnOkAndNewLayoutsGoAgainOnCancel)
{
    ZvDbBlock* paper = AddLayout(u"Paper");
    // The two views differ in their corners, so a copied view can be told from an untouched one.
    model->view = CGeRect{1, 2, 30, 40};
    paper->view = CGeRect{0, 0, 5, 5};
    ASSERT_FALSE(drw.settings.syncZoom);
    int32_t made = 0;
    // The script runs while the dialog is open and does three things that Cancel must undo: it
    // switches the zoom, adds a layout and shows it in the window.
    answers.ExpectDialog(kIdCancel, [&made](void* data) {
        auto* m = static_cast<DlgLayoutsManager*>(data);
        m->ToggleSyncZoom();
        EXPECT_TRUE(m->New());
        // A new layout goes to the end of the rows. Its serial is kept because it can still be
        // asked for after the dialog has closed.
        made = m->Rows().back();
        EXPECT_FALSE(m->MakeCurrent(made));
    });
    EXPECT_FALSE(dlgLayouts(*window));
    // The switch is held by the manager until OK, so the drawing's setting has not changed.
    EXPECT_FALSE(drw.settings.syncZoom);
    // A second manager reads the drawing afresh, so the mark it sees lies in the drawing and not
    // in the closed dialog.
    const DlgLayoutsManager after(*window);
    EXPECT_EQ(after.Status(made), DlgLoStatus::Deleted) << "marked, as undo leaves a layout it took back";
    // The window had been moved to the new layout and must be back on the model.
    EXPECT_EQ(window->Block(), model);

    answers.ExpectDialog(kDlgIdGridOk, [](void* data) { static_cast<DlgLayoutsManager*>(data)->ToggleSyncZoom(); });
    EXPECT_TRUE(dlgLayouts(*window));
    EXPECT_TRUE(drw.settings.syncZoom);
    // On OK the paper's view takes the corner of the model, the block in the window: left goes
    // from 0 to 1 and top from 0 to 2.
    EXPECT_EQ(paper->view.left, model->view.left);
    EXPECT_EQ(paper->view.top, model->view.top);

    // The window's layouts command reaches the manager once the engine start registered it.
    dlgInstallWindowHooks();
    answers.ExpectDialog(kDlgIdGridOk);
    WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
    // Opened through the hook, the grid's own OK id comes back as kIdOk.
    EXPECT_EQ(wndDialogs().Open(kWndLayoutsDialog, *window, record, 0), kIdOk);
    EXPECT_EQ(answers.Questions().back().text, kDlgLayoutsName);
}

TEST_F(LayoutsManager, CancelPutsBackRenamesMarksAndTheWindowsBlockAndOkIsOneStepOfUndo)
{
    ZvDbBlock* a = AddLayout(u"Alpha");
    ZvDbBlock* b = AddLayout(u"Beta");
    // The window starts on b, not on the model, so deleting b forces it to move and Cancel has a
    // block to return to.
    ASSERT_TRUE(window->SetBlock(b, true));
    // Used for both runs, so the only difference between them is the button. The order matters: a
    // has to give up "Alpha" before b can take it, and putting things back must cope with the same
    // crossing of captions.
    const auto edit = [&](void* data) {
        auto* m = static_cast<DlgLayoutsManager*>(data);
        EXPECT_TRUE(m->Rename(a->Serial(), u"Gamma"));
        EXPECT_TRUE(m->Rename(b->Serial(), u"Alpha")) << "the caption a gave up";
        EXPECT_FALSE(m->Delete(b->Serial()));
        EXPECT_TRUE(b->IsDeleted());
        EXPECT_NE(window->Block(), b);
    };
    // The state expected twice, after Cancel and after Undo.
    const auto original = [&] {
        EXPECT_EQ(a->Page()->Caption(), u"Alpha");
        EXPECT_EQ(b->Page()->Caption(), u"Beta");
        EXPECT_FALSE(b->IsDeleted());
    };
    // Cleared because adding the layouts may have set it; otherwise the check after Cancel would
    // prove nothing.
    drw.modified = false;
    // Cancel must leave this count as it was, so no step is left for the user to undo.
    const size_t undoRecords = drw.UndoManager().Records().Count();
    answers.ExpectDialog(kIdCancel, edit);
    EXPECT_FALSE(dlgLayouts(*window));
    original();
    EXPECT_EQ(window->Block(), b) << "the window shows the block it showed";
    EXPECT_FALSE(drw.modified);
    EXPECT_EQ(drw.UndoManager().Records().Count(), undoRecords);

    answers.ExpectDialog(kDlgIdGridOk, edit);
    EXPECT_TRUE(dlgLayouts(*window));
    EXPECT_TRUE(drw.modified);
    EXPECT_EQ(a->Page()->Caption(), u"Gamma");
    EXPECT_EQ(b->Page()->Caption(), u"Alpha");
    // One Undo takes back both renames and the deletion together, so OK has recorded them as a
    // single step.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    original();
    // Redo must bring the mark back along with the two captions.
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(a->Page()->Caption(), u"Gamma");
    EXPECT_EQ(b->Page()->Caption(), u"Alpha");
    EXPECT_TRUE(b->IsDeleted());
}

TEST_F(LayoutsManager, ThePageDialogChangesThePageOnlyOnOkWithSizesThatRead)
{
    ZvDbBlock* paper = AddLayout(u"Paper");
    ZvDbPage& page = *paper->Page();
    page.InitPaperA4();
    answers.ExpectDialog(kIdOk, [](void* data) {
        auto* r = static_cast<DlgPageRecord*>(data);
        EXPECT_EQ(r->code, CAD_PAPER_A4);
        // In portrait, choosing the user's size does not exchange the sizes; the script then types
        // 300 x 200 over them, which the page stores as 200 and 300.
        dlgPageChoose(*r, kDlgPagePositionCustom);
        r->width = u"300";
        r->height = u"200";
    });
    EXPECT_TRUE(dlgPageProps(page, *window));
    EXPECT_EQ(page.Paper().code, CAD_PAPER_CUSTOM);
    EXPECT_EQ(page.Paper().width, 200.0);
    EXPECT_EQ(page.Paper().height, 300.0);
    EXPECT_FALSE(page.Paper().Landscape());

    // OK with a width that does not read as a number is refused like a cancel: the call returns
    // false and the page keeps its paper.
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<DlgPageRecord*>(data)->width = u"x"; });
    EXPECT_FALSE(dlgPageProps(page, *window));
    // Position 5 is A4, so had Cancel applied the record, the code checked next would no longer be
    // the user's size.
    answers.ExpectDialog(kIdCancel, [](void* data) { dlgPageChoose(*static_cast<DlgPageRecord*>(data), 5); });
    EXPECT_FALSE(dlgPageProps(page, *window));
    EXPECT_EQ(page.Paper().code, CAD_PAPER_CUSTOM);
    EXPECT_EQ(page.Paper().width, 200.0);
}

} // namespace
