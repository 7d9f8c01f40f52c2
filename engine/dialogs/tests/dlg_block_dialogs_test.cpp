// The block dialogs through the answer seam: Block Definition's refusals and its preview block
// that no list or lookup sees, Insert Block given back on Cancel, the Blocks manager's comment, the
// rows and checks of the file import, Select Block, and the reload question that holds for one
// import only.
#include "engine/annotations/ann_register.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_insert_choices.h"
#include "engine/database/db_block_ask.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/dialogs/dlg_block_dialogs.h"
#include "engine/dialogs/dlg_blocks.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/dlg_yesnoall.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/tests/wnd_window_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Runs the block dialogs and their helpers on a new drawing whose first block is shown in a
// window. Each test queues scripted answers, and a callback given with an answer plays the user by
// editing the data the dialog hands over. The test then compares the result, the drawing and the
// messages asked. The insert choices are shared beyond the fixture, so they are saved on
// construction and put back on destruction. Many tests run a table of cases over one drawing, so a
// case can depend on what the earlier ones left behind.
class DlgBlockDialogs : public WindowFixture {
protected:
    DlgBlockDialogs()
    {
        annRegisterClasses();
        dlgInstallWindowHooks();
        // The expected messages below are written out in English, so texts loaded by an earlier
        // test must not answer for them.
        yqLangClear();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        window->SetBlock(model, false);
        // A copy, taken before any test changes the choices through the reference that this
        // function returns.
        keptChoices = cmdInsertChoices();
    }
    ~DlgBlockDialogs() override
    {
        // The choices outlive the fixture, and without this a test that changes them would alter
        // the start of the next one.
        cmdInsertChoices() = keptChoices;
        // The window lets go of the block here, before the members, and with them the drawing, are
        // destroyed.
        window->SetBlock(nullptr, false);
    }

    // A block of the drawing holding one line.
    ZvDbBlock* MakeBlock(ZvDbDrawing& in, std::u16string name, double x = 0.0)
    {
        ZvDbBlock* made = in.Blocks().AddBlock(name);
        // The x only serves to tell definitions apart: x = 5 gives a line from 5 to 15, x = 100
        // one from 100 to 110.
        entAddLine(*made, {x, 0}, {x + 10, 0});
        made->Update();
        return made;
    }
    void SelectOneLine()
    {
        // Each call adds another line to the model, and earlier lines stay selected unless the
        // caller unselects them first.
        ZvDbLine* const line = entAddLine(*model, {0, 0}, {5, 5});
        model->SelectEnt(*line, true);
    }
    // Leaves out the questions that were dialogs and copies the texts, so the result stays valid
    // when the answers are cleared.
    std::vector<std::u16string> MessageTexts() const
    {
        std::vector<std::u16string> texts;
        for (const YqQuestion& q : answers.Questions())
            if (q.kind == YqAskKind::Message)
                texts.push_back(q.text);
        return texts;
    }

    // Declared before the window, which is therefore destroyed first.
    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window = MakeWindow();
    CYqScriptedAnswers answers;
    // Refers to the answers, so it has to follow them and end before them.
    YqAnswersScope scope{answers};
    CmdInsertChoices keptChoices;
};

TEST_F(DlgBlockDialogs, BlockDefinitionRefusesNoNameNothingSelectedAndAnExistingNameUnlessRedefined)
{
    ZvDbBlock* const pumpBlock = MakeBlock(drawing, u"Pump");
    struct Case {
        const char* what;
        std::u16string name;
        bool selected;
        std::optional<int32_t> boxAnswer;
        intptr_t result;
        std::u16string message;
        bool redefines;
    };
    // Block names match regardless of case, so "pump" and "PUMP" both meet the existing "Pump",
    // and the message quotes the name as typed. The name full of percent signs must appear
    // unchanged, which fails if it is ever used as a format. A case without a box answer expects
    // no message at all.
    const Case cases[] = {
        {"no name", u"", true, kIdOk, 0, u"You must specify a block name", false},
        {"nothing selected", u"Door", false, kIdOk, 0, u"Nothing selected for block\n\"Door\"", false},
        {"a name that looks like a format", u"%s%n%d", false, kIdOk, 0, u"Nothing selected for block\n\"%s%n%d\"",
         false},
        {"existing, not redefined", u"pump", true, kIdNo, 0,
         u"Block \"pump\" already exist.\n Do you want to redefine it?", false},
        {"existing, redefined", u"PUMP", true, kIdYes, kIdOk,
         u"Block \"PUMP\" already exist.\n Do you want to redefine it?", true},
        {"new name", u"Door", true, std::nullopt, kIdOk, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one model, so the line selected by the previous case would otherwise
        // make "nothing selected" impossible.
        model->Unselect();
        if (c.selected)
            SelectOneLine();
        answers.Clear();
        answers.ExpectDialog(kIdOk, [&c](void* data) { static_cast<ZvBlockParams*>(data)->name = c.name; });
        if (c.boxAnswer)
            answers.ExpectMessageBox(*c.boxAnswer);
        ZvBlockParams params;
        // A name no case types. It must still be there after a refusal, although the callback has
        // already written the typed name into the dialog's data.
        params.name = u"before";
        EXPECT_EQ(wndDialogs().Open(kCmdCreateBlockDialog, *window, params, 0), c.result);
        const std::vector<std::u16string> messages = MessageTexts();
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
        }
        EXPECT_EQ(params.name, c.result == kIdOk ? c.name : u"before");
        // The block to redefine is handed on only after a Yes. A refused name and a new name both
        // leave it null, so the caller can tell redefining from creating.
        EXPECT_EQ(params.existing, c.redefines ? pumpBlock : nullptr);
    }
}

TEST_F(DlgBlockDialogs, ThePreviewBlockIsInNoListNoLookupAndChangesNothing)
{
    MakeBlock(drawing, u"Pump");
    SelectOneLine();
    // Cleared after the block and the line are made, since any change found later can then come
    // only from the dialog.
    drawing.modified = false;
    const int32_t blocks = drawing.Blocks().CountBlocks();
    const size_t records = drawing.Blocks().Count();
    // The checks inside the callback count only if it runs. Without this flag, a dialog that never
    // opened would skip them unnoticed.
    bool lookedAt = false;
    answers.ExpectDialog(kIdOk, [&](void* data) {
        lookedAt = true;
        const ZvDbBlockTable& table = drawing.Blocks();
        EXPECT_EQ(table.FindBlock(kDlgPreviewBlockName), nullptr);
        EXPECT_EQ(dlgFindBlock(table, u"temporary block qsgdkcuyskdpoz"), nullptr);
        // Both counts were taken before opening, so a preview block entered in the table, even one
        // hidden from the lists, would show up as a difference in one of them.
        EXPECT_EQ(table.CountBlocks(), blocks);
        EXPECT_EQ(table.Count(), records);
        for (const ZvDbBlock* b : dlgBlockList(table))
            EXPECT_NE(b->Name(), kDlgPreviewBlockName);
        // Its name is free: a block may be made under it.
        static_cast<ZvBlockParams*>(data)->name = std::u16string(kDlgPreviewBlockName);
    });
    ZvBlockParams params;
    EXPECT_EQ(wndDialogs().Open(kCmdCreateBlockDialog, *window, params, 0), kIdOk);
    EXPECT_TRUE(lookedAt);
    EXPECT_FALSE(drawing.modified) << "opening the dialog changes the drawing";
    EXPECT_EQ(drawing.Blocks().Count(), records);
    EXPECT_EQ(model->CountSelectedEntities(), 1) << "the selection stays as it was";
}

TEST_F(DlgBlockDialogs, InsertBlockCancelledGivesBackTheReferenceTheCurrentBlockAndTheOptions)
{
    ZvDbBlock* const pumpBlock = MakeBlock(drawing, u"Pump");
    ZvDbBlock* const valve = MakeBlock(drawing, u"Valve", 5);
    drawing.Blocks().SetCurrent(pumpBlock);
    // The scales differ from each other and the angle is not 0, so giving back only one scale or a
    // default value is noticed.
    ZvDbBlockRef* const reference = model->AddBlockRef(pumpBlock, {1, 2}, 1.5, 2.5, 0.25);
    ASSERT_NE(reference, nullptr);
    // These three start opposite to what the callback sets, so a choice that is not given back
    // shows. The scale and angle choices keep their starting values, which the cancelled cases
    // expect to be false.
    cmdInsertChoices().pointOnScreen = true;
    cmdInsertChoices().uniformScale = false;
    cmdInsertChoices().explode = false;
    // Edits the live reference and the shared choices while the dialog is open, so a cancel has to
    // undo real changes. Choosing the valve also makes it the current block, and that must be
    // undone too.
    const auto change = [&](void*) {
        EXPECT_TRUE(dlgChooseInsertBlock(*reference, *valve));
        reference->SetPosition({7, 8}, true);
        reference->SetScale(3.0);
        reference->SetAngle(1.0);
        CmdInsertChoices& c = cmdInsertChoices();
        c.pointOnScreen = false;
        c.scaleOnScreen = true;
        c.uniformScale = true;
        c.angleOnScreen = true;
        c.explode = true;
    };
    struct Case {
        const char* what;
        intptr_t answer;
        bool kept;
    };
    // The confirmed case has to come last: all three work on the same reference, and the first two
    // need its original state. Closing the dialog counts as cancelling, and both come back as 0.
    for (const Case c : {Case{"cancelled", 0, false}, Case{"closed", kDlgClosed, false}, Case{"confirmed", kIdOk, true}}) {
        SCOPED_TRACE(c.what);
        answers.ExpectDialog(c.answer, change);
        CmdInsertBlockRecord record{reference};
        EXPECT_EQ(wndDialogs().Open(kCmdInsertBlockDialog, *window, record, 0), c.kept ? kIdOk : 0);
        const CmdInsertChoices& now = cmdInsertChoices();
        EXPECT_EQ(reference->RefBlock(), c.kept ? valve : pumpBlock);
        EXPECT_EQ(drawing.Blocks().CurrentBlock(), c.kept ? valve : pumpBlock);
        EXPECT_EQ(reference->Position(), (c.kept ? CGePoint{7, 8} : CGePoint{1, 2}));
        EXPECT_EQ(reference->ScaleX(), c.kept ? 3.0 : 1.5);
        EXPECT_EQ(reference->ScaleY(), c.kept ? 3.0 : 2.5);
        EXPECT_NEAR(reference->Angle(), c.kept ? 1.0 : 0.25, 1e-12);
        // The only choice that starts true and is switched off, hence the reversed expectation.
        EXPECT_EQ(now.pointOnScreen, !c.kept);
        EXPECT_EQ(now.scaleOnScreen, c.kept);
        EXPECT_EQ(now.uniformScale, c.kept);
        EXPECT_EQ(now.angleOnScreen, c.kept);
        EXPECT_EQ(now.explode, c.kept);
    }
}

TEST_F(DlgBlockDialogs, TheCommentIsWrittenOnlyWhenEditedWholeUpToTheDescriptionsLimit)
{
    const std::u16string longName(45, u'N');
    const std::u16string text600(600, u'c');
    // The box is the text in the comment field when the block is left, and edited tells whether
    // the user changed it. Shown is what the field starts with, and stored is the description
    // afterwards.
    struct Case {
        const char* what;
        std::u16string name;
        std::u16string description;
        std::u16string box;
        bool edited;
        std::u16string shown;
        std::u16string stored;
    };
    // A long name stands in for a missing description, but it is only shown: leaving the field
    // unedited must not store it. An edit is stored even when empty, so "old" can be erased. 600
    // characters are kept whole, while 2000 are cut at kRecordDescriptionMax.
    const Case cases[] = {
        {"long name shown, never stored", longName, u"", longName, false, longName, u""},
        {"short name not shown", u"Pump", u"", u"", false, u"", u""},
        {"browsed past without editing", u"Pump", u"old", u"old", false, u"old", u"old"},
        {"edited", u"Pump", u"old", u"new text", true, u"old", u"new text"},
        {"edited past 500 characters", u"Pump", u"", text600, true, u"", text600},
        {"edited past the limit", u"Pump", u"", std::u16string(2000, u'x'), true, u"",
         std::u16string(kRecordDescriptionMax, u'x')},
        {"edited to empty", u"Pump", u"old", u"", true, u"old", u""},
        {"a format stays text", u"Pump", u"", u"%s%n", true, u"", u"%s%n"},
    };
    // Grows by one with each case, so the eight names end in one to eight underscores and never
    // clash, though most start with "Pump".
    size_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's block of its own; the suffix keeps a long name long and a short one short.
        ZvDbBlock* const block = MakeBlock(drawing, c.name + std::u16string(++made, u'_'));
        ASSERT_NE(block, nullptr);
        block->SetDescription(c.description);
        // The block's real name carries the suffix, so the first case must show 45 letters and one
        // underscore, not longName itself.
        EXPECT_EQ(dlgBlockComment(*block), c.shown == longName ? block->Name() : c.shown);
        dlgLeaveBlockComment(block, c.box, c.edited);
        EXPECT_EQ(block->Description(), c.stored);
    }
    // With no block chosen there is nowhere to write, and even an edited text has to be dropped
    // without touching the null pointer.
    dlgLeaveBlockComment(nullptr, u"nothing chosen", true);
}

TEST_F(DlgBlockDialogs, UnusedBlocksAreMarkedDeletedAndLeaveTheList)
{
    ZvDbBlock* const used = MakeBlock(drawing, u"Used");
    ZvDbBlock* const spare = MakeBlock(drawing, u"Spare");
    MakeBlock(drawing, u"Other");
    // One reference in the model is what makes this block used; the other two have none.
    model->AddBlockRef(used, {0, 0}, 1, 1, 0);
    spare->priority = 5;
    // Counts Spare and Other. The model space has no reference either but is not counted, and a
    // deleted block also loses its priority, here from 5 to 0.
    EXPECT_EQ(dlgDeleteUnusedBlocks(drawing), 2);
    EXPECT_EQ(spare->priority, 0);
    const std::vector<ZvDbBlock*> list = dlgBlockList(drawing.Blocks());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], used);
}

TEST_F(DlgBlockDialogs, ListsHoldOrdinaryLiveBlocksByPriorityThenName)
{
    ZvDbBlock* const b = MakeBlock(drawing, u"beta");
    ZvDbBlock* const a = MakeBlock(drawing, u"Alpha");
    ZvDbBlock* const z = MakeBlock(drawing, u"Zed");
    ZvDbBlock* const gone = MakeBlock(drawing, u"Gone");
    z->priority = 3;
    gone->flags |= kRecFlagDeleted;
    drawing.Blocks().AddLayout(u"Sheet");
    // Zed leads through its priority of 3 despite its name, and the rest follow by name rather
    // than in the order they were made. The deleted block, the layout and the model space are
    // absent.
    EXPECT_EQ(dlgBlockList(drawing.Blocks()), (std::vector<ZvDbBlock*>{z, a, b}));
    EXPECT_EQ(dlgFindBlock(drawing.Blocks(), u"ALPHA"), a);
    EXPECT_EQ(dlgFindBlock(drawing.Blocks(), model->Name()), nullptr) << "the model space is no block to pick";
    EXPECT_EQ(dlgBlockBySerial(drawing.Blocks(), b->Serial()), b);
    // An unknown serial gives null, so callers have to check the result before using it.
    EXPECT_EQ(dlgBlockBySerial(drawing.Blocks(), -1), nullptr);
}

TEST_F(DlgBlockDialogs, SelectBlockAnswersABlockNoneOrNothing)
{
    ZvDbBlock* const pumpBlock = MakeBlock(drawing, u"Pump");
    ZvDbBlock* const gone = MakeBlock(drawing, u"Gone");
    gone->flags |= kRecFlagDeleted;
    struct Case {
        const char* what;
        intptr_t answer;
        int32_t serial;
        bool ok;
        ZvDbBlock* after;
    };
    // A serial of 0 is the blank row: a valid answer that sets the choice to null. A deleted or
    // unknown serial is refused even after OK, and the earlier choice then stays, as it does after
    // a cancel.
    const Case cases[] = {
        {"a block", kIdOk, pumpBlock->Serial(), true, pumpBlock},
        {"the blank row", kIdOk, 0, true, nullptr},
        {"cancelled", 0, 0, false, pumpBlock},
        {"a deleted block", kIdOk, gone->Serial(), false, pumpBlock},
        {"no such block", kIdOk, 999999, false, pumpBlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbBlock* chosen = pumpBlock;
        // Starts at a value the dialog should not show, so the check after the call also proves
        // that the dialog opened on the current choice.
        int32_t shownSerial = -1;
        answers.ExpectDialog(c.answer, [&](void* data) {
            auto* r = static_cast<DlgSelectBlockRecord*>(data);
            shownSerial = r->serial;
            r->serial = c.serial;
        });
        EXPECT_EQ(dlgSelectBlock(*window, 0, chosen), c.ok);
        EXPECT_EQ(shownSerial, pumpBlock->Serial());
        EXPECT_EQ(chosen, c.after);
    }
}

TEST_F(DlgBlockDialogs, TheFileRowsStartWithTheModelSpaceAndSelectAllLeavesItOut)
{
    ZvDbDrawing source;
    source.InitNew();
    ZvDbBlock* const bolt = MakeBlock(source, u"Bolt");
    ZvDbBlock* const nut = MakeBlock(source, u"nut");
    ZvDbBlock* const old = MakeBlock(source, u"Old");
    old->flags |= kRecFlagDeleted;
    DlgBlockFileRows rows(source);
    ASSERT_EQ(rows.Count(), 4u);
    EXPECT_TRUE(rows.Row(0)->IsModelSpace());
    EXPECT_EQ(rows.Row(1), bolt);
    EXPECT_EQ(rows.Row(2), nut);
    EXPECT_EQ(rows.Row(3), old) << "deleted blocks of the file are listed too";
    // One past the last row gives null instead of reading beyond the list.
    EXPECT_EQ(rows.Row(4), nullptr);
    rows.CheckAll(true);
    // Three of the four rows: the model space stays unchecked because it stands for the whole
    // file, which is a different kind of import.
    EXPECT_EQ(rows.CheckedCount(), 3);
    EXPECT_FALSE(rows.Checked(0));
    // Flipping row 0 checks the model space and flipping row 2 unchecks nut, so the count goes
    // from 3 to 4 and back to 3.
    rows.Flip(0);
    rows.Flip(2);
    EXPECT_EQ(rows.CheckedCount(), 3);
    rows.CheckAll(false);
    EXPECT_EQ(rows.CheckedCount(), 1) << "Unselect All leaves the model space's check";
    // A row that does not exist is ignored; the test passes if this call does no harm.
    rows.Flip(99);
}

TEST_F(DlgBlockDialogs, TheModelSpaceRowImportsTheWholeFileAsOneBlockAndNothingElse)
{
    ZvDbDrawing source;
    source.InitNew();
    // The new block takes its name from the file name without folder and extension, here "Plate".
    // Nothing is read from disk, since the rows work on the drawing in memory.
    source.SetFileName(u"C:\\parts\\Plate.zvd");
    entAddLine(*source.Blocks().FirstBlock(), {0, 0}, {1, 1});
    MakeBlock(source, u"Bolt");
    DlgBlockFileRows rows(source);
    rows.CheckAll(true);
    // Has to be flipped by hand, because checking all rows leaves the model space out.
    rows.Flip(0);
    ZvDbBlock* const made = rows.Import(drawing, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), u"Plate");
    EXPECT_EQ(drawing.Blocks().FindBlock(u"Bolt"), nullptr) << "checked with the model space, Bolt is not copied";
}

TEST_F(DlgBlockDialogs, AToAllAnswerHoldsForItsOwnImportOnly)
{
    ZvDbDrawing source;
    source.InitNew();
    MakeBlock(source, u"Bolt");
    MakeBlock(source, u"Nut");
    // Blocks of the same names already in the drawing, so each import meets two conflicts and has
    // two occasions to ask.
    ZvDbBlock* const bolt = MakeBlock(drawing, u"Bolt", 100);
    ZvDbBlock* const nut = MakeBlock(drawing, u"Nut", 100);
    // Builds new rows for each run, so no check or answer can be carried over in the row list
    // itself.
    const auto run = [&] {
        DlgBlockFileRows rows(source);
        rows.CheckAll(true);
        return rows.Import(drawing, 0);
    };
    struct Case {
        const char* what;
        int32_t first;
        size_t questions;
    };
    for (const Case c : {Case{"yes to all", kAskYesToAll, 1}, Case{"no to all", kAskNoToAll, 1}, Case{"no", kAskNo, 2}}) {
        SCOPED_TRACE(c.what);
        answers.Clear();
        // Two answers are queued in every case, though an answer for all uses only one. The number
        // of questions asked is what tells the cases apart, and the unused answer is cleared
        // before the second import.
        answers.ExpectDialog(c.first);
        answers.ExpectDialog(c.first);
        run();
        EXPECT_EQ(answers.Questions().size(), c.questions) << "the first import";
        answers.Clear();
        answers.ExpectDialog(kAskNo);
        answers.ExpectDialog(kAskNo);
        // Even when both blocks are kept, the import returns the drawing's own block for the last
        // checked row. The pointer also has to survive the "yes to all" case, so redefining must
        // not replace the block object.
        EXPECT_EQ(run(), nut);
        ASSERT_EQ(answers.Questions().size(), 2u) << "the next import asks again";
        EXPECT_EQ(answers.Questions()[0].text, kDlgAskBlockReloadName);
        EXPECT_EQ(dbState().blockReloadAnswer, 0) << "nothing is left standing after an import";
    }
    EXPECT_NE(bolt, nullptr);
}

TEST_F(DlgBlockDialogs, TheReloadQuestionIsTheQuestionDialogWithTheQuotedName)
{
    DlgYesNoAllData shown;
    // Copies the data out, so the prompt and caption can be checked after the dialog has ended.
    answers.ExpectDialog(kAskYesToAll, [&](void* data) { shown = *static_cast<DlgYesNoAllData*>(data); });
    const DlgAskBlockReloadData asked{u"Block \"Bolt\" already exist.", u"Redefine"};
    EXPECT_EQ(dlgAskBlockReloadWindow(0, asked), kAskYesToAll);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, kDlgYesNoAllName);
    EXPECT_EQ(shown.prompt, asked.prompt);
    EXPECT_EQ(shown.caption, asked.caption);
    EXPECT_EQ(dbBlockReloadAsker(), &dlgAskBlockReloadWindow) << "the dialogs install the question";
}

TEST_F(DlgBlockDialogs, AFileThatDoesNotLoadIsNamedAndNothingIsImported)
{
    const std::u16string missing = u"/nonexistent/folder/none.zvd";
    // The answer 1 confirms the file dialog, with a path that cannot be loaded. Only a message box
    // is queued after it, as the list of blocks must not open.
    answers.ExpectDialog(1, [&](void* data) { static_cast<DlgDrawingFileData*>(data)->fileName = missing; });
    answers.ExpectMessageBox(kIdOk);
    ZvDbBlock* chosen = nullptr;
    const size_t before = drawing.Blocks().Count();
    dlgAddBlocksFromFile(*window, 0, chosen);
    EXPECT_EQ(chosen, nullptr);
    EXPECT_EQ(drawing.Blocks().Count(), before);
    const std::vector<std::u16string> messages = MessageTexts();
    ASSERT_EQ(messages.size(), 1u);
    // Looks only for the path within the message, so the wording around it may change.
    EXPECT_NE(messages[0].find(missing), std::u16string::npos);
}

TEST_F(DlgBlockDialogs, TheBlocksCheckedInTheFilesListAreCopiedInAndTheLastOneIsChosen)
{
    const ScratchFolder scratch{"zv_dlg_block_file"};
    const std::filesystem::path file = scratch.Path() / "parts.zvd";
    {
        // Lives only in this inner scope, so the source drawing is gone before the import and the
        // blocks can come only from the saved file.
        ZvDbDrawing source;
        source.InitNew();
        MakeBlock(source, u"Bolt");
        MakeBlock(source, u"Nut");
        MakeBlock(source, u"Washer");
        ASSERT_TRUE(source.Save(nullptr, file.u16string(), {}, 0));
    }
    size_t rowsShown = 0;
    answers.ExpectDialog(1, [&](void* data) { static_cast<DlgDrawingFileData*>(data)->fileName = file.u16string(); });
    answers.ExpectDialog(kDlgBlockFileOk, [&](void* data) {
        auto* rows = static_cast<DlgBlockFileRows*>(data);
        rowsShown = rows->Count();
        // Row 0 is the model space, so rows 1 and 3 are Bolt and Washer, and Nut in row 2 stays
        // behind.
        rows->Flip(1);
        rows->Flip(3);
    });
    ZvDbBlock* chosen = nullptr;
    dlgAddBlocksFromFile(*window, 0, chosen);
    EXPECT_EQ(rowsShown, 4u);
    ZvDbBlock* const bolt = drawing.Blocks().FindBlock(u"Bolt");
    ZvDbBlock* const washer = drawing.Blocks().FindBlock(u"Washer");
    ASSERT_NE(bolt, nullptr);
    ASSERT_NE(washer, nullptr);
    EXPECT_EQ(drawing.Blocks().FindBlock(u"Nut"), nullptr);
    EXPECT_EQ(washer->CountLiveEntities(), 1);
    EXPECT_EQ(chosen, washer) << "the last block imported is chosen";

    // Cancelled: nothing is copied, the choice stays.
    answers.ExpectDialog(1, [&](void* data) { static_cast<DlgDrawingFileData*>(data)->fileName = file.u16string(); });
    // Every block is checked before the cancel, so a Nut in the drawing afterwards would mean that
    // the checks were acted on regardless of the answer.
    answers.ExpectDialog(kDlgBlockFileCancel, [](void* data) { static_cast<DlgBlockFileRows*>(data)->CheckAll(true); });
    dlgAddBlocksFromFile(*window, 0, chosen);
    EXPECT_EQ(drawing.Blocks().FindBlock(u"Nut"), nullptr);
    EXPECT_EQ(chosen, washer);
}

} // namespace
