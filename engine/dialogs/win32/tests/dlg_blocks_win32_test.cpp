// The clipping-rectangle manager of the placing commands, driven by a timer: it answers the code
// of the button pressed and takes its edit-mode box.
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_insert_choices.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_image.h"
#include "engine/dialogs/dlg_blocks.h"
#include "engine/dialogs/dlg_crects.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Shows the first block of a new drawing in a window, with an answers object in place for whatever
// the dialogs ask. The insert choices outlive a test, so they are saved and blanked on entry and
// put back at the end.
class BlockDialogsWin32 : public ::testing::Test {
protected:
    BlockDialogsWin32()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 300, 0);
        window->SetBlock(model, false);
        // The copy has to come before the reset, or the destructor would put back the blanks
        // instead of the earlier choices.
        kept = cmdInsertChoices();
        cmdInsertChoices() = {};
    }
    ~BlockDialogsWin32() override { cmdInsertChoices() = kept; }
    ZvDbBlock* Block(std::u16string name)
    {
        ZvDbLine* const line = entAddLine(*model, {0, 0}, {10, 0});
        model->SelectEnt(*line, true);
        ZvBlockFromSel params;
        params.name = std::move(name);
        return model->SelBlock(params, nullptr, true);
    }

    // Members go in reverse order: the window is destroyed before the drawing whose block it shows
    // and before its parent, and the scope ends before the answers it refers to.
    TestOwnerWindow parent{60, 80, 600, 450};
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    DialogsShow answers;
    YqAnswersScope scope{answers};
    CmdInsertChoices kept;
};

TEST_F(BlockDialogsWin32, TheClipRectsManagerAnswersAddOnScreenWithItsEditMode)
{
    // The Clipping Rectangles manager (on the frame) takes its edit-mode box with Add OnScreen.
    Drive rects;
    rects.find = ByTemplate(kDlgCRectsTemplate);
    rects.steps.push_back([](HWND d) {
        SetCheck(d, kDlgCrEditModeId, true);
        return true;
    });
    rects.steps.push_back([](HWND d) {
        Press(d, kDlgCrAddOnScreenId);
        return true;
    });
    CmdClipRectsRecord rectRecord{false};
    // The manager's own tests compare this button's result with kDlgCRectsAddOnScreen, so that
    // constant and the command's code must stay equal.
    EXPECT_EQ(RunDriven(rects, [&] { return static_cast<int32_t>(dlgClipRects(*window, rectRecord)); }),
              kCmdClipRectsAddOnScreen);
    EXPECT_TRUE(rectRecord.editMode);
}

} // namespace
