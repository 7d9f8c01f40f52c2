// zvWndExeCommand: runs the window's command in the loop of the call, refuses what the window
// refuses, and zooms to the extents of the block as it is now.
#include "engine/api/api_frame.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/annotations/ann_register.h"
#include "engine/entities/ent_line.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ApiCmdLoopCmd final : public CBaseCmd {
public:
    ApiCmdLoopCmd(CBaseWnd* ownerWindow, bool loop) : CBaseCmd(30001, ownerWindow, u"CUSTOM", u"CMD_TEST"), needsLoop(loop) {}
    bool Start(int32_t param) override
    {
        startParam = param;
        // True takes the call on into the message loop, where the queued messages are handed out
        // before Finish is counted.
        return needsLoop;
    }
    void Finish() override { ++finished; }

    bool needsLoop;
    int32_t startParam = -1;
    int finished = 0;
};

class ApiWindowCmd : public ::testing::Test {
protected:
    ApiWindowCmd()
    {
        annRegisterClasses();
        static int parent = 0;
        window = zvCreateWindow(&parent, 0);
        drawing = zvCreateDrawing();
    }
    ~ApiWindowCmd() override
    {
        zvDeleteWindow(window);
        zvDeleteDrawing(drawing);
    }
    // The lookup result is used without a null check, so this serves while the handle is live;
    // after a delete, ask apiFindWindow instead.
    ZvWindow& Window() const { return *apiFindWindow(window); }

    const WndSettingsScope keptSettings;
    const WndRegistriesScope keptRegistries;
    const WndHooksScope keptHooks;
    const WndTypePaintersScope keptPainters;
    const WndInstallScope<WndStandInPlatform> platformScope;
    const WndInstallScope<WndScriptPump> pumpScope;
    // Must stay below pumpScope: members are initialised in the order they are declared, and this
    // one reads the scope.
    WndScriptPump* const pump = &pumpScope.Get();
    ZVHANDLE window = 0;
    ZVHANDLE drawing = 0;
};

} // namespace

TEST_F(ApiWindowCmd, ACommandRunsInTheCallAndAQueuedOneAnswersZero)
{
    ASSERT_NE(window, 0u);
    auto* command = static_cast<ApiCmdLoopCmd*>(Window().RegisterCommand(std::make_unique<ApiCmdLoopCmd>(&Window(), true)));
    ASSERT_NE(command, nullptr);
    int32_t queued = -1;
    // Runs inside the loop of command 30001, so a second command is asked for while the first is
    // current. The start value -1 tells a message never taken from an answer of 0.
    pump->Then([&] { queued = zvWndExeCommand(window, CAD_CMD_RESET, 0); });
    EXPECT_EQ(zvWndExeCommand(window, 30001, 8), 1);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(command->startParam, 8);
    EXPECT_EQ(command->finished, 1);
}

TEST_F(ApiWindowCmd, RefusalsAnswerZero)
{
    EXPECT_EQ(zvWndExeCommand(0, 30001, 0), 0);
    EXPECT_EQ(apiState().errorCode, 1);
    // A live handle of the wrong kind is refused like handle 0; the next line has a good window
    // but an identifier with no command registered.
    EXPECT_EQ(zvWndExeCommand(drawing, 30001, 0), 0);
    EXPECT_EQ(zvWndExeCommand(window, 4711, 0), 0);
    Window().Freeze(true);
    EXPECT_EQ(zvWndExeCommand(window, CAD_CMD_ZOOM_IN, 0), 0);
}

TEST_F(ApiWindowCmd, ZoomExtentsTakesTheExtentsOfTheBlockAsItIsNow)
{
    ASSERT_EQ(zvWndSetBlock(window, drawing), 1);
    ZvDbBlock* model = apiFindDrawing(drawing)->Blocks().FirstBlock();
    ASSERT_NE(model, nullptr);
    // Added without telling the window.
    ASSERT_NE(entAddLine(*model, {5000.0, 5000.0}, {6000.0, 7000.0}), nullptr);
    // Brings the block's own extents up to date; the window still holds the old ones, so the zoom
    // has to ask the block.
    model->UpdateExtents();
    EXPECT_EQ(zvWndExeCommand(window, CAD_CMD_ZOOM_PAGE, 0), 1);
    EXPECT_GE(Window().View().extents.right, 6000.0);

    ASSERT_NE(entAddLine(*model, {-3000.0, -4000.0}, {0.0, 0.0}), nullptr);
    model->UpdateExtents();
    // Moves the view to a 10 by 10 corner, so the checks below cannot pass on what the first zoom
    // left visible.
    Window().ZoomRect({0.0, 0.0, 10.0, 10.0}, true);
    EXPECT_EQ(zvWndExeCommand(window, CAD_CMD_ZOOM_EXT, 0), 1);
    // The two lines together span -3000 to 6000 and -4000 to 7000. The checks are inequalities
    // because fitting that shape into the window leaves spare room.
    EXPECT_LE(Window().View().visible.left, -3000.0);
    EXPECT_LE(Window().View().visible.bottom, -4000.0);
    EXPECT_GE(Window().View().visible.right, 6000.0);
    EXPECT_GE(Window().View().visible.top, 7000.0);
}

TEST_F(ApiWindowCmd, AWindowWhoseCommandRunsIsNotDeletedUnderItsLoop)
{
    auto* command = static_cast<ApiCmdLoopCmd*>(Window().RegisterCommand(std::make_unique<ApiCmdLoopCmd>(&Window(), true)));
    ASSERT_NE(command, nullptr);
    int32_t deleted = -1;
    // The host deletes the window from a message handled inside the command's loop.
    pump->Then([&] { deleted = zvDeleteWindow(window); });
    pump->Then([] {});
    EXPECT_EQ(zvWndExeCommand(window, 30001, 0), 1);
    EXPECT_EQ(deleted, 0);
    // The refusal ended the command at once: the second message was never taken.
    EXPECT_EQ(pump->Remaining(), 1u);
    EXPECT_EQ(command->finished, 1);
    ASSERT_NE(apiFindWindow(window), nullptr);
    // With the command ended, the same delete is accepted.
    EXPECT_EQ(zvDeleteWindow(window), 1);
    EXPECT_EQ(apiFindWindow(window), nullptr);
}
