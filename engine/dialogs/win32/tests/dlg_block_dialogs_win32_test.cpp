// The block dialogs' windows driven by a timer: Block Definition with its refusals, pick and
// Cancel; Insert Block with its options and Cancel giving everything back; the Blocks manager's
// comment, Delete Block and Close; Select Block; the file's Select blocks dialog; the reload
// question asked again in every import. Pictures of each are kept.
#include "engine/annotations/ann_register.h"
#include "engine/commands/cmd_insert_choices.h"
#include "engine/database/db_block_ask.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_block_dialogs.h"
#include "engine/dialogs/dlg_block_layouts.h"
#include "engine/dialogs/dlg_blocks.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_circle.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Drives the block dialogs against real drawings and checks the blocks, references and choices
// they leave behind. The fixture makes a drawing, shows its first block in the inherited window
// and sets the shared insert choices to their defaults, putting the old ones back at the end.
// Tests add blocks, open a dialog through RunDriven and act on it in steps. Where one dialog opens
// another, the Drive looks for the inner one first, and steps check the template and return false
// until the right window is there.
class BlockFrameWin32 : public DlgWin32Test {
protected:
    BlockFrameWin32()
    {
        annRegisterClasses();
        dlgInstallBlockDialogs();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window->SetBlock(model, false);
        // cmdInsertChoices() gives a reference to one shared record, so the old values are copied
        // aside before the reset. The Insert Block test relies on the defaults, such as uniform
        // scale being on.
        kept = cmdInsertChoices();
        cmdInsertChoices() = {};
    }
    ~BlockFrameWin32() override
    {
        cmdInsertChoices() = kept;
        // The drawing is a member of this class and is destroyed before the base class's window,
        // so the window must let go of the block first or it would be left pointing at a freed
        // one.
        window->SetBlock(nullptr, false);
    }
    // A block of a frame and a circle, to be seen in a preview.
    ZvDbBlock* MakeBlock(ZvDbDrawing& in, std::u16string name, double size = 10.0)
    {
        ZvDbBlock* made = in.Blocks().AddBlock(name);
        entAddLine(*made, {0, 0}, {size, 0});
        entAddLine(*made, {size, 0}, {size, size});
        entAddLine(*made, {size, size}, {0, size});
        entAddLine(*made, {0, size}, {0, 0});
        // The circle sits in the middle and stays inside the frame: with size 10 its centre is (5,
        // 5) and its radius about 3.33. Update comes last, once all five entities are in the
        // block.
        Circle(*made, {size / 2, size / 2}, size / 3);
        made->Update();
        return made;
    }
    static ZvDbCircle* Circle(ZvDbBlock& in, const CGePoint& centre, double radius)
    {
        ZvDbCircle* made = entNewCircle(in);
        made->SetCenter(centre);
        made->SetRadius(radius);
        return made;
    }
    static void SelectRow(HWND dialog, int id, int row)
    {
        // Rows count from zero. LB_SETCURSEL changes the selection without notifying the parent,
        // so LBN_SELCHANGE is sent by hand; without it the dialog would not learn of the new row.
        SendDlgItemMessageW(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    static void ChooseComboRow(HWND dialog, int id, int row)
    {
        // A combo box is as silent as a list box when its row is set by message, so the change
        // notice is sent here too.
        SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    // Text as typed: the edit's whole text replaced, marked changed by the user.
    static void TypeInto(HWND dialog, int id, const wchar_t* text)
    {
        // Selecting from 0 to -1 takes in the whole text. EM_REPLACESEL sets the edit's modified
        // flag, while setting the window text clears it, so SetDlgItemTextW could not stand in for
        // typing.
        SendDlgItemMessageW(dialog, id, EM_SETSEL, 0, -1);
        SendDlgItemMessageW(dialog, id, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    CmdInsertChoices kept;
};

TEST_F(BlockFrameWin32, BlockDefinitionRefusesThenMakesTheNamedBlock)
{
    MakeBlock(drw, u"Pump");
    ZvDbLine* const line = entAddLine(*model, {0, 0}, {20, 5});
    // The line and the circle are selected in the block the window shows; they are the two objects
    // the dialog counts.
    model->SelectEnt(*line, true);
    ZvDbCircle* const circle = Circle(*model, {10, 10}, 4);
    model->SelectEnt(*circle, true);
    std::wstring count;
    std::wstring shownX;
    bool openAfterNoName = false;
    bool openAfterNo = false;
    // The answers are used in the order the boxes appear: OK to the missing name, then No to the
    // question about redefining Pump.
    answers.script.ExpectMessageBox(kIdOk);
    answers.script.ExpectMessageBox(kIdNo);
    Drive drive;
    drive.find = ByTemplate(kDlgCreateBlockTemplate);
    drive.steps = {
        [&](HWND d) {
            count = Field(d, kDlgCbCountId);
            shownX = Field(d, kDlgCbXId);
            // The name is emptied so that the first OK is refused for want of one.
            SetField(d, kDlgCbNameId, L"");
            KeepDialogPicture(d, "main");
            Press(d, IDOK);
            return true;
        },
        [&](HWND d) {
            openAfterNoName = IsWindowVisible(d) != FALSE;
            // The lower-case name meets the existing "Pump", so names are compared without regard
            // to case, and the question quotes the name as typed. Answering No leaves the dialog
            // open.
            SetField(d, kDlgCbNameId, L"pump");
            Press(d, IDOK);
            return true;
        },
        [&](HWND d) {
            openAfterNo = IsWindowVisible(d) != FALSE;
            // "Door" is a new name, so no question follows and params.existing stays null. Just
            // the x of the base point is changed, which turns (12, 3) into (-4.5, 3).
            SetField(d, kDlgCbNameId, L"Door");
            SetField(d, kDlgCbXId, L"-4.5");
            SetCheck(d, kDlgCbDeleteId, true);
            return true;
        },
        [&](HWND d) {
            Press(d, IDOK);
            return true;
        },
    };
    ZvBlockParams params;
    params.basePoint = {12, 3};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgCreateBlock(*window, params)); }), kIdOk);
    EXPECT_EQ(count, L"2 objects selected");
    EXPECT_EQ(shownX, L"12.0000");
    EXPECT_TRUE(openAfterNoName);
    EXPECT_TRUE(openAfterNo);
    ASSERT_GE(answers.script.Questions().size(), 2u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"You must specify a block name");
    EXPECT_EQ(answers.script.Questions()[1].text, u"Block \"pump\" already exist.\n Do you want to redefine it?");
    EXPECT_EQ(params.name, u"Door");
    EXPECT_EQ(params.basePoint, (CGePoint{-4.5, 3}));
    EXPECT_EQ(params.mode, kBlkEntDelete);
    EXPECT_EQ(params.existing, nullptr);
    // The block used for the preview must not stay behind in the drawing's table after the dialog
    // has closed.
    EXPECT_EQ(drw.Blocks().FindBlock(kDlgPreviewBlockName), nullptr);

    // The pick comes first and stores "Gate" in params; the Cancel round then starts from that
    // record and must leave the name as it is.
    for (const int button : {kDlgCbPickId, IDCANCEL}) {
        Drive again;
        again.find = ByTemplate(kDlgCreateBlockTemplate);
        again.steps = {[&](HWND d) {
            SetField(d, kDlgCbNameId, L"Gate");
            Press(d, button);
            return true;
        }};
        const int32_t result = RunDriven(again, [&] { return static_cast<int32_t>(dlgCreateBlock(*window, params)); });
        EXPECT_EQ(result, button == IDCANCEL ? 0 : kCmdCreateBlockPick);
        EXPECT_EQ(params.name, u"Gate") << "the pick keeps what was typed; Cancel leaves the record";
    }
}

TEST_F(BlockFrameWin32, InsertBlockTakesItsFieldsAndCancelGivesEverythingBack)
{
    ZvDbBlock* const pump = MakeBlock(drw, u"Pump");
    MakeBlock(drw, u"Valve", 4);
    // The current block decides which name the dialog shows first, here Pump.
    drw.Blocks().SetCurrent(pump);
    // The dialog works on this reference in place, so the test reads the results from it and not
    // from the record passed in.
    ZvDbBlockRef* const reference = model->AddBlockRef(pump, {1, 2}, 1.0, 1.0, 0.0);
    ASSERT_NE(reference, nullptr);
    std::wstring shownName;
    bool yEnabledAfterUniform = true;
    Drive drive;
    drive.find = ByTemplate(kDlgInsertBlockTemplate);
    drive.steps = {
        [&](HWND d) {
            shownName = Field(d, kDlgIbNameId);
            SetField(d, kDlgIbXId, L"7");
            // Y is left alone: with uniform scale on, the 2 typed for X becomes the Y scale as
            // well. The angle is typed in degrees, and 90 becomes half of pi in the reference.
            SetField(d, kDlgIbScaleXId, L"2");
            SetField(d, kDlgIbAngleId, L"90");
            SetCheck(d, kDlgIbExplodeId, true);
            return true;
        },
        [&](HWND d) {
            yEnabledAfterUniform = Enabled(d, kDlgIbScaleYId);
            KeepDialogPicture(d, "main");
            Press(d, IDOK);
            return true;
        },
    };
    CmdInsertBlockRecord record{reference};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgInsertBlock(*window, record)); }), kIdOk);
    EXPECT_EQ(shownName, L"Pump");
    EXPECT_FALSE(yEnabledAfterUniform) << "uniform scale is on at first";
    EXPECT_EQ(reference->Position().x, 7.0);
    EXPECT_EQ(reference->ScaleX(), 2.0);
    EXPECT_EQ(reference->ScaleY(), 2.0);
    EXPECT_NEAR(reference->Angle(), kGePi / 2, 1e-9);
    EXPECT_TRUE(cmdInsertChoices().explode);

    Drive cancel;
    cancel.find = ByTemplate(kDlgInsertBlockTemplate);
    cancel.steps = {
        [&](HWND d) {
            // Row 1 is Valve. Together with the two check boxes this changes the referenced block
            // and the shared choices, which Cancel then has to give back.
            ChooseComboRow(d, kDlgIbNameId, 1);
            SetCheck(d, kDlgIbUniformId, false);
            SetCheck(d, kDlgIbPointOnScreenId, true);
            return true;
        },
        [&](HWND d) {
            // The same flag is used again: Y being enabled now shows that switching uniform scale
            // off took effect before Cancel undid it.
            yEnabledAfterUniform = Enabled(d, kDlgIbScaleYId);
            Press(d, IDCANCEL);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(cancel, [&] { return static_cast<int32_t>(dlgInsertBlock(*window, record)); }), 0);
    EXPECT_TRUE(yEnabledAfterUniform);
    EXPECT_EQ(reference->RefBlock(), pump);
    EXPECT_EQ(drw.Blocks().CurrentBlock(), pump);
    EXPECT_TRUE(cmdInsertChoices().uniformScale);
    EXPECT_FALSE(cmdInsertChoices().pointOnScreen);
    // Explode was switched on by the earlier OK, so Cancel returns to the choices as they were at
    // opening and not to the defaults.
    EXPECT_TRUE(cmdInsertChoices().explode);
}

TEST_F(BlockFrameWin32, TheBlocksManagerWritesOnlyAnEditedCommentAndDeletesAnUnusedBlock)
{
    // This block gets no description, so the comment field shows its name instead, and that name
    // must not be stored as a comment.
    const std::u16string longName = u"A block whose name is longer than forty characters";
    ZvDbBlock* const named = MakeBlock(drw, longName);
    ZvDbBlock* const bee = MakeBlock(drw, u"Bee", 6);
    ZvDbBlock* const spare = MakeBlock(drw, u"Spare", 3);
    bee->SetDescription(u"bee");
    // References keep the first two blocks in use, while Spare has none and can be deleted.
    model->AddBlockRef(named, {0, 0}, 1, 1, 0);
    model->AddBlockRef(bee, {0, 0}, 1, 1, 0);
    drw.Blocks().SetCurrent(named);
    std::wstring caption;
    std::wstring shownComment;
    bool deleteEnabled = true;
    Drive drive;
    // The Delete Block dialog opens over the manager, which still exists beneath it, so it is
    // looked for first.
    drive.find = [] {
        const HWND asked = ByTemplate(kDlgDeleteBlockTemplate)();
        return asked ? asked : ByTemplate(kDlgBlocksTemplate)();
    };
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            shownComment = Field(d, kDlgBmCommentId);
            deleteEnabled = Enabled(d, kDlgBmDeleteId);
            KeepDialogPicture(d, "main");
            // Row 1 is Bee and row 2 is Spare. Moving to Spare leaves the edited comment behind,
            // and the text must still end up in Bee and not in the row chosen next.
            SelectRow(d, kDlgBmListId, 1);
            TypeInto(d, kDlgBmCommentId, L"a bee, edited");
            SelectRow(d, kDlgBmListId, 2);
            Press(d, kDlgBmDeleteId);
            return true;
        },
        [&](HWND d) {
            // The question may not have opened yet when this step first runs; until then the
            // window found is the manager.
            if (dlgTemplateOf(d) != kDlgDeleteBlockTemplate)
                return false;
            KeepDialogPicture(d, "main");
            Press(d, IDOK);
            return true;
        },
        [&](HWND d) {
            if (dlgTemplateOf(d) != kDlgBlocksTemplate)
                return false;
            // Read again once the manager is back in front, replacing the caption from opening.
            // Three blocks less the deleted one give the (2).
            caption = Caption(d);
            Press(d, kDlgBmCloseId);
            return true;
        },
    };
    CmdBlocksRecord record{&drw};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgBlocks(*window, record)); }), 0);
    EXPECT_EQ(shownComment, std::wstring(longName.begin(), longName.end())) << "a long name is shown";
    EXPECT_FALSE(deleteEnabled) << "a block with references cannot be deleted";
    EXPECT_EQ(named->Description(), u"") << "the name shown is not stored";
    EXPECT_EQ(bee->Description(), u"a bee, edited");
    // The pointer can still be asked, because a deleted block is marked as such and not freed.
    EXPECT_TRUE(spare->IsDeleted());
    EXPECT_EQ(caption, L"Blocks  (2)");

    // Delete Block cancelled, or every unused block deleted with the count told.
    ZvDbBlock* const loose = MakeBlock(drw, u"Loose");
    ZvDbBlock* const extra = MakeBlock(drw, u"Extra");
    // The cancelled round comes first, so Loose and Extra are still there to be deleted in the
    // second.
    for (const bool confirm : {false, true}) {
        ZvDbBlock* chosen = loose;
        // Queued just for the confirmed round, where a box reports how many blocks were deleted.
        if (confirm)
            answers.script.ExpectMessageBox(kIdOk);
        Drive asked;
        asked.find = ByTemplate(kDlgDeleteBlockTemplate);
        asked.steps = {[&](HWND d) {
            if (!confirm) {
                Press(d, IDCANCEL);
                return true;
            }
            SetCheck(d, kDlgDbUnusedId, true);
            return true;
        }};
        if (confirm)
            asked.steps.push_back([&](HWND d) {
                Press(d, IDOK);
                return true;
            });
        // Use is counted afresh before each opening, since deleting the unused blocks depends on
        // which ones have references.
        drw.CountRecordUsage();
        EXPECT_EQ(RunDriven(asked, [&] { return static_cast<int32_t>(dlgDeleteBlock(0, drw, chosen)); }),
                  confirm ? kDlgIdOk : kDlgIdCancel);
        // When the chosen block is deleted the caller's pointer is set to null, so it does not go
        // on naming it; Cancel leaves it alone.
        EXPECT_EQ(chosen, confirm ? nullptr : loose);
        EXPECT_EQ(loose->IsDeleted(), confirm);
        EXPECT_EQ(extra->IsDeleted(), confirm);
        EXPECT_FALSE(named->IsDeleted());
    }
    EXPECT_EQ(answers.script.Questions().back().text, u"3 blocks have been deleted")
        << "the spare one marked before is counted again";
}

TEST_F(BlockFrameWin32, RenamingToANameTakenInAnyCaseIsRefusedAndAskedAgain)
{
    ZvDbBlock* const pump = MakeBlock(drw, u"Pump");
    ZvDbBlock* const valve = MakeBlock(drw, u"Valve", 4);
    drw.Blocks().SetCurrent(pump);
    // Two refusals are expected, for "VALVE" and "pump"; the third name goes through without a
    // box.
    answers.script.ExpectMessageBox(kIdOk);
    answers.script.ExpectMessageBox(kIdOk);
    int asked = 0;
    Drive drive;
    drive.find = [] {
        const HWND input = ByTemplate(kDlgInputTemplate)();
        return input ? input : ByTemplate(kDlgBlocksTemplate)();
    };
    // Builds one step for each name to try. The name is captured by value, because the parameter
    // is gone by the time the step runs; the locals of the test outlive the drive and are taken by
    // reference.
    const auto rename = [&](const wchar_t* name) {
        return [&, name](HWND d) {
            if (dlgTemplateOf(d) != kDlgInputTemplate)
                return false;
            ++asked;
            SetField(d, kDlgInputEditId, name);
            Press(d, IDOK);
            return true;
        };
    };
    drive.steps = {
        [&](HWND d) {
            // One press of Rename leads to three inputs, as each refusal asks again. "VALVE"
            // belongs to the other block, and "pump" is refused too although it is this block's
            // own name in another case.
            Press(d, kDlgBmRenameId);
            return true;
        },
        rename(L"VALVE"),
        rename(L"pump"),
        rename(L"Impeller"),
        [&](HWND d) {
            if (dlgTemplateOf(d) != kDlgBlocksTemplate)
                return false;
            Press(d, kDlgBmCloseId);
            return true;
        },
    };
    CmdBlocksRecord record{&drw};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgBlocks(*window, record)); }), 0);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(pump->Name(), u"Impeller");
    EXPECT_EQ(valve->Name(), u"Valve");
    ASSERT_EQ(answers.script.Questions().size(), 2u);
    EXPECT_EQ(answers.script.Questions()[0].text, u"The specified block name already exist");
}

TEST_F(BlockFrameWin32, TheManagerOpenedFromInsertBlockHasNoEditOrInsert)
{
    ZvDbBlock* const pump = MakeBlock(drw, u"Pump");
    ZvDbBlock* const valve = MakeBlock(drw, u"Valve", 4);
    ZvDbBlockRef* const reference = model->AddBlockRef(pump, {1, 2}, 1.0, 1.0, 0.0);
    bool editEnabled = true;
    bool closedBack = false;
    std::wstring nameAfter;
    Drive drive;
    // The manager is looked for before Insert Block, which stays open beneath it.
    drive.find = [] {
        const HWND manager = ByTemplate(kDlgBlocksTemplate)();
        return manager ? manager : ByTemplate(kDlgInsertBlockTemplate)();
    };
    drive.steps = {
        [&](HWND d) {
            Press(d, kDlgIbBrowseId);
            return true;
        },
        [&](HWND d) {
            if (dlgTemplateOf(d) != kDlgBlocksTemplate)
                return false;
            editEnabled = Enabled(d, kDlgBmEditId);
            // Row 1 is Valve. Choosing it and closing the manager is enough to carry it back to
            // Insert Block; no other button is needed.
            SelectRow(d, kDlgBmListId, 1);
            Press(d, kDlgBmCloseId);
            return true;
        },
        [&](HWND d) {
            // Waits for the manager to go, since the name field read next belongs to the Insert
            // Block dialog.
            if (dlgTemplateOf(d) != kDlgInsertBlockTemplate)
                return false;
            closedBack = true;
            nameAfter = Field(d, kDlgIbNameId);
            Press(d, IDOK);
            return true;
        },
    };
    CmdInsertBlockRecord record{reference};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgInsertBlock(*window, record)); }), kIdOk);
    EXPECT_FALSE(editEnabled);
    EXPECT_TRUE(closedBack);
    EXPECT_EQ(nameAfter, L"Valve") << "the block chosen in the manager";
    // The name shown was more than a display: OK moves the reference from Pump to the block chosen
    // in the manager.
    EXPECT_EQ(reference->RefBlock(), valve);
}

TEST_F(BlockFrameWin32, SelectBlockAnswersTheChosenRowOrNone)
{
    MakeBlock(drw, u"Anchor");
    ZvDbBlock* const bolt = MakeBlock(drw, u"Bolt", 5);
    // Row 0 is the blank row, so Anchor is row 1 and Bolt row 2. A row of -1 stands for pressing
    // Cancel.
    struct Case {
        const char* what;
        int row;
        bool ok;
        ZvDbBlock* after;
    };
    for (const Case c : {Case{"a block", 2, true, bolt}, Case{"the blank row", 0, true, nullptr},
                         Case{"cancelled", -1, false, bolt}}) {
        SCOPED_TRACE(c.what);
        // Each case starts from Bolt, so the two outcomes without a block differ: the blank row
        // with OK sets the pointer to null, and Cancel leaves Bolt in it.
        ZvDbBlock* chosen = bolt;
        int shownRow = -1;
        Drive drive;
        drive.find = ByTemplate(kDlgSelectBlockTemplate);
        drive.steps = {[&](HWND d) {
            shownRow = static_cast<int>(SendDlgItemMessageW(d, kDlgSbListId, LB_GETCURSEL, 0, 0));
            if (c.row < 0) {
                Press(d, IDCANCEL);
                return true;
            }
            SelectRow(d, kDlgSbListId, c.row);
            // Just the case that chooses a real block keeps a picture.
            if (c.row > 0)
                KeepDialogPicture(d, "main");
            Press(d, IDOK);
            return true;
        }};
        EXPECT_EQ(RunDriven(drive, [&] { return dlgSelectBlock(*window, 0, chosen) ? 1 : 0; }), c.ok ? 1 : 0);
        EXPECT_EQ(shownRow, 2) << "the given block's row is selected";
        EXPECT_EQ(chosen, c.after);
    }
}

TEST_F(BlockFrameWin32, TheFilesBlocksAreCheckedAndTheQuestionIsAskedAgainInTheNextImport)
{
    ZvDbDrawing source;
    source.InitNew();
    MakeBlock(source, u"Bolt", 4);
    MakeBlock(source, u"Nut", 7);
    // Both names are also in the receiving drawing, so an import of the two has to ask about each
    // of them.
    MakeBlock(drw, u"Bolt");
    MakeBlock(drw, u"Nut");
    std::wstring count;
    std::wstring row;
    Drive drive;
    drive.find = ByTemplate(kDlgBlockFileTemplate);
    drive.steps = {[&](HWND d) {
        // Read before a row is chosen, so 1/3 is the state at opening.
        row = Field(d, kDlgBfRowId);
        SelectRow(d, kDlgBfListId, 1);
        Press(d, kDlgBfAllId);
        return true;
    },
                   [&](HWND d) {
                       // The count is read in the step after All was pressed and shows the two
                       // checked blocks.
                       count = Field(d, kDlgBfCountId);
                       KeepDialogPicture(d, "main");
                       Press(d, IDOK);
                       return true;
                   }};
    // One object serves every opening and both imports below, so the two blocks checked here are
    // still checked when Import runs.
    DlgBlockFileRows rows(source);
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowBlockFile(0, u"parts.zvd", rows)); }),
              kDlgBlockFileOk);
    EXPECT_EQ(row, L"1/3");
    EXPECT_EQ(count, L"2");
    EXPECT_EQ(rows.CheckedCount(), 2);

    // Cancel, Escape and the close box import nothing.
    struct Ending {
        // Cancel and Escape share one result, while the close box has its own, so a caller can
        // tell them apart.
        const char* what;
        std::function<void(HWND)> end;
        intptr_t result;
    };
    const Ending endings[] = {
        {"cancel", [](HWND d) { Press(d, IDCANCEL); }, kDlgBlockFileCancel},
        {"escape", [](HWND d) { PressEscape(d); }, kDlgBlockFileCancel},
        {"close box", [](HWND d) { PressCloseBox(d); }, kDlgClosed},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        Drive ending;
        ending.find = ByTemplate(kDlgBlockFileTemplate);
        ending.steps = {[&](HWND d) {
            e.end(d);
            return true;
        }};
        EXPECT_EQ(RunDriven(ending, [&] { return static_cast<int32_t>(dlgShowBlockFile(0, u"parts.zvd", rows)); }),
                  e.result);
    }

    // Yes to All in the first import answers its second block; the next import asks again.
    for (const int button : {kAskYesToAll, kAskNo}) {
        int asked = 0;
        std::wstring prompt;
        std::wstring caption;
        Drive question;
        question.find = ByTemplate(kDlgYesNoAllTemplate);
        question.steps = {[&](HWND d) {
            ++asked;
            // The first step alone writes the prompt and the caption, so in both rounds they
            // belong to the question about Bolt.
            prompt = Field(d, kDlgYesNoAllPromptId);
            caption = Caption(d);
            if (button == kAskYesToAll)
                KeepDialogPicture(d, "reload");
            Press(d, button);
            return true;
        }};
        // Answering No settles one block, so a second question comes for Nut and needs a step of
        // its own. Yes to All covers both blocks with a single question.
        if (button == kAskNo)
            question.steps.push_back([&](HWND d) {
                ++asked;
                Press(d, kAskNo);
                return true;
            });
        RunDriven(question, [&] { return rows.Import(drw, 0) ? 1 : 0; });
        // The second round would count no questions if Yes to All were remembered from one import
        // to the next.
        EXPECT_EQ(asked, button == kAskYesToAll ? 1 : 2);
        EXPECT_EQ(prompt, L"Block \"Bolt\" already exist.\n Do you want to redefine it?");
        EXPECT_EQ(caption, L"Redefine Block");
    }
}

} // namespace
