// The shared pieces of the drawing commands, driven through a line command built only from them
// over the scripted pump: Esc at any step, commits, one-entity mode, the option menu, typed
// points, hosts' entities, block switches, the empty-selection message, cursor texts and the
// one-shot commands' actions.
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/annotations/ann_register.h"
#include "engine/entities/ent_line.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_cmd_frame_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_cmdmaker.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Drives a line command through the window's command loop by a scripted pump. A test queues
// clicks, Esc and checks as steps, then calls ExeCommand, which works through them while the
// command runs. Steps therefore have to be queued first, and an Esc is needed unless the command
// ends by itself. Results are read from the two blocks, the drawing's identifier counter, the
// events heard and the questions recorded. The counter's value after the set-up is the base
// against which identifiers are checked.
class WndCmdFrame : public WindowFixture {
protected:
    WndCmdFrame()
    {
        annRegisterClasses();
        // The blocks are fetched after this call, since the window and the tests work on the first
        // block of the new drawing.
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        other = drw.Blocks().AddBlock(u"Other");
        window = MakeWindow();
        window->SetBlock(model, false);
        // Brings the points that the tests click, all between 0 and 100, into the view, so that
        // they map to usable pixels.
        window->ZoomRect({0, 0, 100, 100}, false);
        // The window takes ownership; the raw pointer stays usable as long as the window lives.
        command = static_cast<FrameLine*>(window->RegisterCommand(std::make_unique<FrameLine>(*window)));
        // Read last, so that whatever the set-up took from the counter is left out of the tests'
        // sums.
        startCounter = drw.IdCounter();
    }

    // A click of the left button at the drawing point.
    void Click(const CGePoint& point)
    {
        // The point goes through a pixel and back, so the command sees it slightly moved. That is
        // why clicked points are compared within kClickTolerance.
        const WndPixel pixel = window->DrwToPixel(point);
        window->WmLButtonDown(0, pixel.x, pixel.y);
    }
    void RightClick(const CGePoint& point)
    {
        const WndPixel pixel = window->DrwToPixel(point);
        window->WmRButtonDown(0, pixel.x, pixel.y);
    }
    void ClickThen(const CGePoint& point)
    {
        // The point is captured by value because the step runs after this function has returned.
        pump->Then([this, point] { Click(point); });
    }
    void EscThen()
    {
        pump->Then([this] { window->Cancel(true); });
    }
    std::vector<ZvDbLine*> Lines(ZvDbBlock& block) const
    {
        // The cast is unchecked and holds because the tests put nothing but lines into these
        // blocks.
        std::vector<ZvDbLine*> lines;
        for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
            lines.push_back(static_cast<ZvDbLine*>(e));
        return lines;
    }
    // Nothing left behind: no entity, no identifier taken, no block quiet.
    void ExpectNothingBehind()
    {
        EXPECT_EQ(model->FirstEntity(), nullptr);
        // A preview that is dropped must leave the counter where it was, or the next committed
        // entity would skip an identifier.
        EXPECT_EQ(drw.IdCounter(), startCounter);
        EXPECT_FALSE(model->quiet);
        EXPECT_FALSE(other->quiet);
        EXPECT_EQ(command->Preview(), nullptr);
    }

    // Declared before the window, so the drawing is destroyed after the window that shows its
    // blocks.
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbBlock* other = nullptr;
    std::unique_ptr<ZvWindow> window;
    FrameLine* command = nullptr;
    uint64_t startCounter = 0;
    // Has to precede the scope, which refers to it and is destroyed first.
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
};

TEST_F(WndCmdFrame, EscAtEveryStepLeavesNothingBehind)
{
    // Zero clicks puts Esc at the first step; one click puts it at the second, when a preview line
    // exists and has to be dropped.
    for (const int32_t clicks : {0, 1}) {
        for (const int32_t mode : {kSerial, kSeparate}) {
            SCOPED_TRACE(testing::Message() << clicks << " clicks, mode " << mode);
            if (clicks > 0)
                ClickThen({10, 10});
            EscThen();
            EXPECT_TRUE(window->ExeCommand(kFrameLineId, mode));
            ExpectNothingBehind();
        }
    }
}

// Four clicks in serial mode give three lines, as each end becomes the next start: (10,10) to
// (20,10), on to (20,20), on to (10,20). The line begun by the last click is dropped by Esc.
TEST_F(WndCmdFrame, SerialLinesGetConsecutiveIdentifiersAnEventAndAnUndoStepEach)
{
    Listen(kEventAddEntity);
    for (const CGePoint& p : {CGePoint{10, 10}, CGePoint{20, 10}, CGePoint{20, 20}, CGePoint{10, 20}})
        ClickThen(p);
    EscThen();
    EXPECT_TRUE(window->ExeCommand(kFrameLineId, kSerial));

    const std::vector<ZvDbLine*> lines = Lines(*model);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->id, startCounter + 1 + i);
        EXPECT_FALSE(lines[i]->IsHidden());
    }
    // Three, not four: the dropped preview has used no identifier.
    EXPECT_EQ(drw.IdCounter(), startCounter + 3);
    // Compared exactly, because the start is carried over from the previous line and not clicked
    // again.
    EXPECT_EQ(lines[1]->start, lines[0]->end);
    ASSERT_EQ(Seen().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Seen()[i].payload.entity, lines[i]->Handle());
    EXPECT_TRUE(drw.modified);
    EXPECT_FALSE(model->quiet);

    // Each Undo takes back one line, so the live count goes 3, 2, 1 and then 0.
    for (size_t left = 3; left > 0; --left) {
        EXPECT_EQ(model->CountLiveEntities(), static_cast<int32_t>(left));
        EXPECT_TRUE(drw.UndoManager().Undo(*model));
    }
    EXPECT_EQ(model->CountLiveEntities(), 0);
}

// In separate mode the third click starts a new line, so four clicks give two lines and not three.
// The extents must cover both: 10,10 from the first line and 60,70 from the second.
TEST_F(WndCmdFrame, SeparateLinesStartAfreshAndTheExtentsGrowByEachCommit)
{
    for (const CGePoint& p : {CGePoint{10, 10}, CGePoint{20, 30}, CGePoint{50, 50}, CGePoint{60, 70}})
        ClickThen(p);
    EscThen();
    EXPECT_TRUE(window->ExeCommand(kFrameLineId, kSeparate));
    const std::vector<ZvDbLine*> lines = Lines(*model);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LT(geDistance(lines[1]->start, {50, 50}), kClickTolerance);
    const CGeRect box = model->GetExtents();
    EXPECT_NEAR(box.left, 10.0, kClickTolerance);
    EXPECT_NEAR(box.bottom, 10.0, kClickTolerance);
    EXPECT_NEAR(box.right, 60.0, kClickTolerance);
    EXPECT_NEAR(box.top, 70.0, kClickTolerance);
}

TEST_F(WndCmdFrame, OneEntityModeEndsTheCommandAfterItsCommitAndTheEntityStays)
{
    // Combined with serial mode, which would otherwise go straight on to a next line after the
    // commit.
    window->cmdEnt1 = true;
    ClickThen({10, 10});
    ClickThen({20, 20});
    // This step stays in the queue if the command ends in time; running it is the failure.
    pump->Then([] { ADD_FAILURE() << "the command went on after its one entity"; });
    EXPECT_TRUE(window->ExeCommand(kFrameLineId, kSerial));
    const std::vector<ZvDbLine*> lines = Lines(*model);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->id, startCounter + 1);
    EXPECT_FALSE(lines[0]->IsHidden());
    EXPECT_EQ(drw.IdCounter(), startCounter + 1);
    EXPECT_FALSE(window->NextClickIgnored());
    EXPECT_EQ(window->CurrentCmd(), nullptr);
}

TEST_F(WndCmdFrame, TheOptionMenuListsTheModesCheckedExitLastAtTheScreenPixel)
{
    // The two offsets differ, so swapped axes would show: the menu must open at the window pixel
    // plus 100 across and 50 down.
    platform->screenOffsetX = 100;
    platform->screenOffsetY = 50;
    answers.ExpectPopupMenu(0);
    pump->Then([this] { RightClick({10, 10}); });
    EscThen();
    window->ExeCommand(kFrameLineId, kSeparate);

    ASSERT_EQ(answers.Questions().size(), 1u);
    const YqQuestion& menu = answers.Questions()[0];
    EXPECT_EQ(menu.kind, YqAskKind::Menu);
    ASSERT_EQ(menu.items.size(), 4u);
    // Modes are numbered upwards from kCmdMenuFirstMode in the order of the list, and the mode in
    // use carries the check mark, here the second one.
    EXPECT_EQ(menu.items[0].command, kCmdMenuFirstMode);
    EXPECT_EQ(menu.items[0].flags, 0u);
    EXPECT_EQ(menu.items[1].command, kCmdMenuFirstMode + 1);
    EXPECT_EQ(menu.items[1].flags, kMfChecked);
    EXPECT_EQ(menu.items[2].flags, kMfSeparator);
    EXPECT_EQ(menu.items[3].command, kCmdMenuExit);
    EXPECT_EQ(menu.items[3].text, yqLangText(u"CMD_MENU_EXIT"));
    const WndPixel pixel = window->DrwToPixel({10, 10});
    EXPECT_EQ(menu.x, pixel.x + 100);
    EXPECT_EQ(menu.y, pixel.y + 50);
}

TEST_F(WndCmdFrame, MenuAnswersActByTheirItem)
{
    // The swallow flag tells whether the next click is ignored, and starts counts how often the
    // command began. A change of mode restarts it, so starts goes from 1 to 2 and the flag is off.
    struct Case {
        const char* what;
        int32_t answer;
        bool ends;
        bool swallowAfter;
        int32_t modeAfter;
        int32_t startsAfter;
    };
    // With two modes, kCmdMenuFirstMode + 2 matches no item and has to act like a dismissed menu.
    const Case cases[] = {
        {"exit", kCmdMenuExit, true, false, kSerial, 1},
        {"dismissed", 0, false, true, kSerial, 1},
        {"failed", kYqMenuFailed, false, true, kSerial, 1},
        {"the current mode", kCmdMenuFirstMode, false, true, kSerial, 1},
        {"another mode", kCmdMenuFirstMode + 1, false, false, kSeparate, 2},
        {"an item past the modes", kCmdMenuFirstMode + 2, false, true, kSerial, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same command object serves all cases, so what the last one changed is reset here.
        command->mode = kSerial;
        command->starts = 0;
        answers.Clear();
        answers.ExpectPopupMenu(c.answer);
        // Stays empty when the command exits, because the step that fills it is not reached.
        std::optional<bool> swallow;
        bool ran = false;
        ClickThen({10, 10});
        pump->Then([this] { RightClick({40, 40}); });
        pump->Then([&] {
            ran = true;
            swallow = window->NextClickIgnored();
            window->Cancel(true);
        });
        window->ExeCommand(kFrameLineId, 0);
        EXPECT_EQ(ran, !c.ends);
        if (!c.ends) {
            EXPECT_EQ(swallow, c.swallowAfter);
        }
        EXPECT_EQ(command->mode, c.modeAfter);
        EXPECT_EQ(command->starts, c.startsAfter);
        EXPECT_EQ(command->lastAnswer, c.answer);
        // A restart drops the first preview; Esc then drops the second one.
        ExpectNothingBehind();
        // After "exit" the checking step is still queued and refers to this round's locals. It is
        // run here, while they exist and before the next case queues its own steps.
        while (pump->Remaining() > 0)
            pump->PumpOne();
    }
}

// The click at (40,40) merely closes the menu, so the command still waits for its second point and
// the click at (30,20) supplies it. Had the first one counted, the line would end at (40,40).
TEST_F(WndCmdFrame, TheClickThatClosesADismissedMenuIsNoPick)
{
    answers.ExpectPopupMenu(0);
    ClickThen({10, 10});
    pump->Then([this] { RightClick({40, 40}); });
    ClickThen({40, 40});
    pump->Then([this] { EXPECT_EQ(command->step, 2); });
    ClickThen({30, 20});
    EscThen();
    window->ExeCommand(kFrameLineId, kSeparate);
    const std::vector<ZvDbLine*> lines = Lines(*model);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LT(geDistance(lines[0]->end, {30, 20}), kClickTolerance);
}

TEST_F(WndCmdFrame, ATypedPointGivesTheSameEntityAsAClick)
{
    ClickThen({10, 10});
    ClickThen({25, 35});
    EscThen();
    window->ExeCommand(kFrameLineId, kSeparate);
    ClickThen({10, 10});
    pump->Then([this] { window->CurrentCmd()->OnText(u"25,35"); });
    EscThen();
    window->ExeCommand(kFrameLineId, kSeparate);
    EXPECT_TRUE(command->taken);

    const std::vector<ZvDbLine*> lines = Lines(*model);
    ASSERT_EQ(lines.size(), 2u);
    // Both runs click the same pixel for the start, so the points are equal exactly. The ends
    // differ by the pixel rounding, since the typed one does not pass through a pixel.
    EXPECT_EQ(lines[0]->start, lines[1]->start);
    EXPECT_LT(geDistance(lines[0]->end, lines[1]->end), kClickTolerance);
}

TEST_F(WndCmdFrame, ARefusedTextLeavesTheCommandInItsStep)
{
    // "12" and "1," lack the second coordinate. The texts are literals, so the view captured by
    // the step stays valid.
    for (const std::u16string_view text : {u"", u"abc", u"12", u"1,", u"@"}) {
        ClickThen({10, 10});
        pump->Then([this, text] {
            window->CurrentCmd()->OnText(text);
            EXPECT_FALSE(command->taken);
            // Step 2 is the wait for the second point; a refused text must neither commit the
            // preview nor drop it.
            EXPECT_EQ(command->step, 2);
        });
        EscThen();
        window->ExeCommand(kFrameLineId, kSeparate);
        ExpectNothingBehind();
    }
}

TEST_F(WndCmdFrame, AnEntityAHostAddsDuringTheCommandSurvivesItsEnd)
{
    ZvDbLine* hosts = nullptr;
    ClickThen({10, 10});
    // Added while the command's own preview exists, so the clean-up has to tell the two apart and
    // drop just the preview.
    pump->Then([&] { hosts = entAddLine(*model, {1, 1}, {2, 2}); });
    EscThen();
    window->ExeCommand(kFrameLineId, kSeparate);
    ASSERT_NE(hosts, nullptr);
    const std::vector<ZvDbLine*> lines = Lines(*model);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], hosts);
    EXPECT_FALSE(model->quiet);
}

TEST_F(WndCmdFrame, ABlockSwitchDuringTheCommandLeavesNoBlockQuiet)
{
    ClickThen({10, 10});
    // The preview was begun in the first block, so the command has to clean up there although the
    // window now shows the other one.
    pump->Then([this] { window->SetBlock(other, false); });
    EscThen();
    window->ExeCommand(kFrameLineId, kSeparate);
    EXPECT_FALSE(model->quiet);
    EXPECT_FALSE(other->quiet);
    EXPECT_EQ(model->FirstEntity(), nullptr);
    EXPECT_EQ(other->FirstEntity(), nullptr);
}

TEST_F(WndCmdFrame, TheResumeExitMenuAndItsAnswers)
{
    answers.ExpectPopupMenu(kCmdMenuResume);
    // Turns the flag off first, so that finding it on afterwards proves that showing the menu set
    // it.
    window->AcceptNextClick();
    const int32_t answer = command->TrackResumeExitMenu({5, 6});
    EXPECT_EQ(answer, kCmdMenuResume);
    EXPECT_TRUE(window->NextClickIgnored());
    ASSERT_EQ(answers.Questions().size(), 1u);
    const std::vector<YqMenuItem>& items = answers.Questions()[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].command, kCmdMenuResume);
    EXPECT_EQ(items[0].text, yqLangText(u"CMD_MENU_RESUME"));
    EXPECT_EQ(items[1].flags, kMfSeparator);
    EXPECT_EQ(items[2].command, kCmdMenuExit);
    int32_t noModes = 0;
    // This menu has no modes, hence the count of 0. Resume turns the flag off again, so the next
    // click is a pick, unlike after a dismissed menu.
    command->ActOnMenu(answer, noModes, 0);
    EXPECT_FALSE(window->NextClickIgnored());
    EXPECT_FALSE(command->stop);
}

TEST_F(WndCmdFrame, MenusCanClearOrKeepTheSwallowFlagInstead)
{
    for (const bool before : {false, true}) {
        CBaseWndTestAccess::StoreIgnoreNextClick(*window, before);
        // Keep is tried before Clear, which would wipe the starting value that Keep has to
        // preserve.
        command->TrackOptionMenu({1, 1}, kFrameModes, kSerial, CmdMenuSwallow::Keep);
        EXPECT_EQ(window->NextClickIgnored(), before);
        command->TrackOptionMenu({1, 1}, kFrameModes, kSerial, CmdMenuSwallow::Clear);
        EXPECT_FALSE(window->NextClickIgnored());
    }
}

TEST_F(WndCmdFrame, WithoutASelectionTheMessageSaysSoWithTheCommandsCaption)
{
    answers.ExpectMessageBox(kIdOk);
    EXPECT_FALSE(command->HasSelection());
    ASSERT_EQ(answers.Questions().size(), 1u);
    const YqQuestion& box = answers.Questions()[0];
    EXPECT_EQ(box.text, yqLangText(u"NOSELENTS"));
    EXPECT_EQ(box.caption, yqLangText(u"CMD_LINE"));
    // Compared with the whole constant, so all of its bits must be set and not just one of them.
    EXPECT_EQ(box.style & kMbIconError, kMbIconError);

    ZvDbLine* line = entAddLine(*model, {0, 0}, {1, 1});
    model->SelectEnt(*line, true);
    // Drops the first message, so the empty list below speaks for the second call alone.
    answers.Clear();
    EXPECT_TRUE(command->HasSelection());
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(WndCmdFrame, CursorTextsUseTheDrawingsPrecisionAndAngles)
{
    struct Case {
        int32_t precision;
        CGePoint point;
        const char16_t* coords;
    };
    // Trailing zeros go but one decimal stays, even at precision 0, where 8.6 becomes "9.0". At
    // precision 2, -0.004 rounds to zero and loses its minus sign, while -0.5 keeps its own.
    const Case cases[] = {
        {3, {1.5, 2.0}, u" 1.5, 2.0 "},
        {2, {-0.004, 12.3456}, u" 0.0, 12.35 "},
        {2, {-0.5, -12.0}, u" -0.5, -12.0 "},
        {0, {7.0, 8.6}, u" 7.0, 9.0 "},
    };
    for (const Case& c : cases) {
        drw.settings.linearPrecision = c.precision;
        command->step = 1;
        command->OnMouseMoveCoords(c.point);
        EXPECT_EQ(std::u16string(window->CursorText().data()), c.coords);
    }
    // Changed so that a rewritten text would show: (4, 4) must not replace the " 7.0, 9.0 " left
    // by the last case.
    drw.settings.linearPrecision = 3;
    command->step = 2;
    // Past step 1 the shared mouse move leaves the text to the command.
    command->OnMouseMoveCoords({4, 4});
    EXPECT_EQ(std::u16string(window->CursorText().data()), u" 7.0, 9.0 ");
    command->ShowCursorCoords({1, 2}, u"C: ");
    EXPECT_EQ(std::u16string(window->CursorText().data()), u" C: 1.0, 2.0 ");
    command->ShowCursorMeasures({3, 4}, 5.0, 0.5 * 3.141592653589793);
    EXPECT_EQ(std::u16string(window->CursorText().data()),
              u" 3.0, 4.0 [ L=5.0  A=" + command->FormatAngle(0.5 * 3.141592653589793) + u" ] ");
    // The angle is measured from the drawing's base angle and normalised.
    const std::u16string threeQuarters = command->FormatAngle(1.5 * 3.141592653589793);
    // With a quarter turn as base, an angle of 0 becomes minus a quarter, which normalises to
    // three quarters. The text to compare with was made before this change.
    drw.settings.baseAngle = 0.5 * 3.141592653589793;
    EXPECT_EQ(command->FormatAngle(0.0), threeQuarters);
}

bool RecordingHandler(ZvWindow& /*window*/, int32_t param)
{
    return param > 0;
}

// ExeCommand returns true even when the action fails; the action's own outcome is kept in the
// command's result. The host gets an event for each of the three runs, carrying the command
// identifier and the parameter.
TEST_F(WndCmdFrame, OneShotCommandsRunTheActionRegisteredForTheirIdentifierAndTellTheHost)
{
    Listen(CAD_EVENT_CMD1);
    const WndCmdHandler before = wndSetCmdHandler(CAD_CMD_UNHIDE, RecordingHandler);
    // An action that succeeds needs no run loop.
    bool looped = false;
    pump->Then([&] { looped = true; });
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_UNHIDE, 1));
    EXPECT_TRUE(window->FindCommand(CAD_CMD_UNHIDE)->result);
    // The queued step is still waiting, so the command finished without entering the loop.
    EXPECT_EQ(pump->Remaining(), 1u);
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_UNHIDE, 0));
    EXPECT_FALSE(window->FindCommand(CAD_CMD_UNHIDE)->result);
    EXPECT_FALSE(looped);
    // Runs the step now, while the local it refers to still exists.
    pump->PumpOne();
    // The handler is set by identifier and not on this window, so the former one is put back for
    // whatever uses the command next.
    wndSetCmdHandler(CAD_CMD_UNHIDE, before);
    // Without an action the host still hears of it.
    const WndCmdHandler none = wndSetCmdHandler(CAD_CMD_BPLACE, nullptr);
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_BPLACE, 7));
    wndSetCmdHandler(CAD_CMD_BPLACE, none);

    ASSERT_EQ(Seen().size(), 3u);
    EXPECT_EQ(Seen()[0].payload.window, window->Handle());
    EXPECT_EQ(Seen()[0].payload.ints[0], CAD_CMD_UNHIDE);
    EXPECT_EQ(Seen()[0].payload.ints[1], 1);
    EXPECT_EQ(Seen()[2].payload.ints[0], CAD_CMD_BPLACE);
    EXPECT_EQ(Seen()[2].payload.ints[1], 7);
}

} // namespace
