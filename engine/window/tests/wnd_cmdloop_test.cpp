// The command loop over the scripted pump: starts, ends, queued requests, the quit and destroy
// messages, refusals, the selection state, nesting and the recent list.
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_cmdloop_test_support.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// These identifiers also appear as digits in the expected log texts, such as "start 202 5", so
// changing one here means changing those texts too.
constexpr int32_t kLoopLine = 202;
constexpr int32_t kLoopCircle = 209;
constexpr int32_t kLoopArc = 210;

} // namespace

// The log, the scripted pump and the platform used below come from LoopFixture; the class adds
// nothing but the name of the test suite.
class WndCmdLoop : public LoopFixture {};

TEST_F(WndCmdLoop, ACommandRunsInTheLoopUntilEscAndTheCallReturnsAfterIt)
{
    auto window = MakeLoopWindow();
    // With true the command asks for the run loop and stays until something ends it; with false it
    // ends straight after its start, without a message being pumped.
    AddCmd(*window, kLoopLine, true);
    // A start value the loop cannot produce, so the check below fails if the scripted step did not
    // run at all.
    int32_t nestingSeen = -1;
    CBaseCmd* runningSeen = nullptr;
    pump->Then([&] {
            nestingSeen = wndState().cmdNesting;
            runningSeen = window->CurrentCmd();
        })
        .Then([&] { Esc(*window); })
        .Then([&] { ADD_FAILURE() << "the loop went on after Esc"; });
    // The call blocks: the scripted steps are played inside it, and it returns when the loop has
    // ended. Everything a step should do must therefore be scripted before this line.
    EXPECT_TRUE(window->ExeCommand(kLoopLine, 5));
    EXPECT_EQ(log, (LoopLog{"start 202 5", "finish 202", "ended 202 sel 1"}));
    EXPECT_EQ(nestingSeen, 1);
    EXPECT_EQ(runningSeen, window->FindCommand(kLoopLine));
    EXPECT_EQ(wndState().cmdNesting, 0);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    // Three steps were scripted and two played. The one left over proves that the loop ended with
    // Esc and took no further message.
    EXPECT_EQ(pump->Remaining(), 1u);
    EXPECT_TRUE(platform->TimerRunning(window->view, 350));
}

TEST_F(WndCmdLoop, AOneShotCommandEndsAtOnceWithTheCleanUp)
{
    auto window = MakeLoopWindow();
    LoopCmd& command = AddCmd(*window, kLoopLine, false);
    // From here on the window gets a value in each place the end of a command must reset: the last
    // pick, the ignored click, the prompt, the cursor text and the last point. Without them the
    // checks after the run would pass on a window that was clean anyway.
    CBaseWndTestAccess::StoreLastPick(*window, {1.0, 2.0}, {3, 4});
    window->IgnoreNextClick();
    window->SetPrompt(u"CMD_LINE");
    window->SetCursorText(u"CMD_LINE");
    const CGePoint before{3.0, 4.0};
    window->SetLastPoint(&before);
    // What the command leaves while it starts goes too.
    WndText promptSeen{};
    command.onStart = [&](LoopCmd&) {
        promptSeen = window->Prompt();
        const CGePoint picked{5.0, 6.0};
        window->SetLastPoint(&picked);
        window->SetPrompt(u"CMD_CIRCLE");
    };
    EXPECT_TRUE(window->ExeCommand(kLoopLine, 0));
    // A prompt was still there while the command started, so the empty prompt checked next comes
    // from the end of the command and not from a clearing before it.
    EXPECT_NE(promptSeen[0], u'\0');
    EXPECT_EQ(window->Prompt(), WndText{});
    EXPECT_EQ(window->CursorText(), WndText{});
    CGePoint last{-1.0, -1.0};
    EXPECT_FALSE(window->GetLastPoint(last));
    EXPECT_FALSE(window->LastPoint().set);
    // Two points were set, one before the command and one while it started, so the previous point
    // had a value too. Its flag and its coordinates must both be back at their start values.
    EXPECT_FALSE(window->PrevLastPoint().set);
    EXPECT_EQ(window->PrevLastPoint().point.x, 0.0);
    EXPECT_EQ(window->PrevLastPoint().point.y, 0.0);
    EXPECT_EQ(log, (LoopLog{"start 202 0", "finish 202", "ended 202 sel 1"}));
    // No message was taken from the pump: the whole clean-up happened without entering the loop.
    EXPECT_EQ(pump->pumped, 0);
    EXPECT_EQ(window->LastPick().x, kWndNoPick);
    EXPECT_EQ(window->LastPickPixel().x, kWndNoPickPixel);
    EXPECT_FALSE(window->NextClickIgnored());
    EXPECT_EQ(window->RecentCommands()[0], kLoopLine);
}

TEST_F(WndCmdLoop, ARegisteredOneShotRunsTheBuiltinCommand)
{
    auto window = MakeLoopWindow();
    window->AddOneShotCommand(1011, u"", u"");
    EXPECT_TRUE(window->ExeCommand(1011, 4));
    // There is no "start" or "finish" line because the registered command is not one of the
    // logging test commands; the window's built-in call and the end report are what remains.
    EXPECT_EQ(log, (LoopLog{"builtin 1011 4", "ended 1011 sel 1"}));
    // No prompt key: not a recent command.
    EXPECT_EQ(window->RecentCommands()[0], 0);
}

TEST_F(WndCmdLoop, AStartRequestDuringACommandRunsAfterItInTheFirstCall)
{
    auto window = MakeLoopWindow();
    AddCmd(*window, kLoopCircle, true);
    AddCmd(*window, kLoopLine, true);
    // Starts as true so that the false returned by the nested ExeCommand is visible.
    bool queued = true;
    pump->Then([&] { queued = window->ExeCommand(kLoopLine, 7); })
        .Then([&] {
            log.push_back("line running");
            EXPECT_EQ(window->CurrentCmd(), window->FindCommand(kLoopLine));
            Esc(*window);
        });
    // One call covers both commands. The request made inside the loop returns false at once, ends
    // the circle and waits; the line then starts before this call returns, with the parameter 7
    // given in the request.
    EXPECT_TRUE(window->ExeCommand(kLoopCircle, 0));
    EXPECT_FALSE(queued);
    EXPECT_EQ(log, (LoopLog{"start 209 0", "finish 209", "ended 209 sel 1", "start 202 7", "line running",
                            "finish 202", "ended 202 sel 1"}));
    // The slot must be empty again after the request was taken, or the same command would be
    // waiting once more.
    EXPECT_EQ(wndState().pendingCmd.id, 0);
}

TEST_F(WndCmdLoop, OfTwoRequestsDuringACommandOnlyTheLastRuns)
{
    auto window = MakeLoopWindow();
    AddCmd(*window, kLoopCircle, true);
    AddCmd(*window, kLoopLine, false);
    AddCmd(*window, kLoopArc, false);
    // The first request ends the command after its message; the second comes in the same one.
    pump->Then([&] {
        EXPECT_FALSE(window->ExeCommand(kLoopLine, 1));
        EXPECT_FALSE(window->ExeCommand(kLoopArc, 2));
    });
    EXPECT_TRUE(window->ExeCommand(kLoopCircle, 0));
    // The pending request is a single slot, so arc with 2 replaces line with 1. The line leaves no
    // trace in the log, not even a start.
    EXPECT_EQ(log, (LoopLog{"start 209 0", "finish 209", "ended 209 sel 1", "start 210 2", "finish 210",
                            "ended 210 sel 1"}));
}

TEST_F(WndCmdLoop, ResetDuringACommandEndsItAndCancels)
{
    auto window = MakeLoopWindow();
    AddCmd(*window, kLoopLine, true);
    // While a command runs, a reset is answered with false like any other request made from inside
    // the loop, although it does end the command. The log shows no entry for the reset itself.
    pump->Then([&] { EXPECT_FALSE(window->ExeCommand(CAD_CMD_RESET, 0)); });
    EXPECT_TRUE(window->ExeCommand(kLoopLine, 0));
    EXPECT_EQ(log, (LoopLog{"start 202 0", "finish 202", "ended 202 sel 1"}));
    EXPECT_EQ(window->CurrentCmd(), nullptr);
}

TEST_F(WndCmdLoop, AQuitMessageEndsTheCommandAndIsQueuedAgainWithItsCode)
{
    auto window = MakeLoopWindow();
    AddCmd(*window, kLoopLine, true);
    // The quit code is an arbitrary value that must come out unchanged in the queue below.
    pump->ThenQuit(42).Then([] { ADD_FAILURE() << "the loop went on after the quit message"; });
    EXPECT_TRUE(window->ExeCommand(kLoopLine, 0));
    EXPECT_EQ(log, (LoopLog{"start 202 0", "finish 202", "ended 202 sel 1"}));
    // Behind the step the script still holds: the host's loop sees it.
    EXPECT_EQ(pump->QueuedQuits(), (std::vector<int32_t>{42}));
}

TEST_F(WndCmdLoop, AQuitMessageInANestedLoopEndsBothLoopsAndStaysQueuedOnce)
{
    auto outer = MakeLoopWindow();
    auto inner = MakeLoopWindow();
    AddCmd(*outer, kLoopLine, true);
    AddCmd(*inner, kLoopCircle, true);
    int32_t deepest = 0;
    // This step does not return until the inner command has ended. The steps scripted after it are
    // therefore played by the inner loop, two levels deep.
    pump->Then([&] { EXPECT_TRUE(inner->ExeCommand(kLoopCircle, 0)); })
        .Then([&] { deepest = wndState().cmdNesting; })
        .ThenQuit(3);
    EXPECT_TRUE(outer->ExeCommand(kLoopLine, 0));
    EXPECT_EQ(deepest, 2);
    EXPECT_EQ(log, (LoopLog{"start 202 0", "start 209 0", "finish 209", "ended 209 sel 1", "finish 202",
                            "ended 202 sel 1"}));
    // The inner loop takes the quit, ends and queues it again; the outer loop then takes it, ends
    // and queues it for the host. Without the first repeat the outer command would not learn of
    // it, and a second copy left behind would make this list longer than one.
    EXPECT_EQ(pump->QueuedQuits(), (std::vector<int32_t>{3}));
    EXPECT_EQ(wndState().cmdNesting, 0);
}

TEST_F(WndCmdLoop, APostedDestroyIsDispatchedAndThenEndsTheCommand)
{
    auto window = MakeLoopWindow();
    AddCmd(*window, kLoopLine, true);
    bool dispatched = false;
    // The callback runs when the message is dispatched. The destroy message has to reach its
    // window before the loop ends, which is why `dispatched` is checked along with the log.
    pump->ThenDestroy([&] { dispatched = true; }).Then([] { ADD_FAILURE() << "the loop went on after destroy"; });
    EXPECT_TRUE(window->ExeCommand(kLoopLine, 0));
    EXPECT_TRUE(dispatched);
    EXPECT_EQ(log, (LoopLog{"start 202 0", "finish 202", "ended 202 sel 1"}));
    // Unlike a quit, a destroy leaves nothing queued: it ends the command but not the host's own
    // loop.
    EXPECT_TRUE(pump->QueuedQuits().empty());
}

TEST_F(WndCmdLoop, AScriptThatRunsDryEndsTheCommandWithoutAQuit)
{
    auto window = MakeLoopWindow();
    AddCmd(*window, kLoopLine, true);
    EXPECT_TRUE(window->ExeCommand(kLoopLine, 0));
    // With no step scripted, the first request for a message finds the script empty. That ends the
    // command normally, and it must not be mistaken for a quit with a code.
    EXPECT_EQ(pump->dryRuns, 1);
    EXPECT_EQ(log, (LoopLog{"start 202 0", "finish 202", "ended 202 sel 1"}));
    EXPECT_TRUE(pump->QueuedQuits().empty());
}

TEST_F(WndCmdLoop, RefusalsReturnFalseAndChangeNothing)
{
    // `arrange` brings the window into the refusing state after the common set-up, so one body
    // checks all refusals. `toldPreview` marks the cases in which a message box must appear; in
    // the others a question would be an error.
    struct Case {
        const char* what;
        int32_t id;
        std::function<void(LoopWindow&)> arrange;
        bool toldPreview; // the user hears why
    };
    const Case cases[] = {
        {"frozen", kLoopLine, [](LoopWindow& w) { w.Freeze(true); }, false},
        {"print preview", kLoopLine, [](LoopWindow& w) { w.StartPrintPreview(); }, true},
        {"print preview, a view command", CAD_CMD_ZOOM_IN, [](LoopWindow& w) { w.StartPrintPreview(); }, true},
        {"print preview, a magnifier command", CAD_CMD_MAGZOOM4,
         [](LoopWindow& w) { w.StartPrintPreview(); }, true},
        {"refused by the window", kLoopLine, [](LoopWindow& w) { w.refused.insert(kLoopLine); }, false},
        {"a view command refused by the window", CAD_CMD_ZOOM_IN,
         [](LoopWindow& w) { w.refused.insert(CAD_CMD_ZOOM_IN); }, false},
        {"not in the list", 4711, [](LoopWindow&) {}, false},
    };
    // No command is running when the message appears, so its caption comes from the shared state
    // and not from a command.
    wndState().messageCaption = u"Caption of the loop";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        CYqScriptedAnswers answers;
        YqAnswersScope answering(answers);
        if (c.toldPreview)
            answers.ExpectMessageBox(kIdOk);
        auto window = MakeLoopWindow();
        AddCmd(*window, kLoopLine, true);
        // A known visible area, so that a zoom command that ran in spite of the refusal would
        // change the values compared below.
        window->ZoomRect({0.0, 0.0, 100.0, 100.0}, true);
        c.arrange(*window);
        const CGeRect visible = window->View().visible;
        const uint32_t history = window->View().historyCount;
        EXPECT_FALSE(window->ExeCommand(c.id, 0));
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(window->CurrentCmd(), nullptr);
        EXPECT_EQ(window->RecentCommands()[0], 0);
        EXPECT_EQ(window->View().visible.left, visible.left);
        EXPECT_EQ(window->View().visible.right, visible.right);
        EXPECT_EQ(window->View().historyCount, history);
        EXPECT_EQ(pump->pumped, 0);
        // The magnifier was not touched in the set-up, so a default-constructed one gives the
        // expected index.
        EXPECT_EQ(window->magnifier.zoomIndex, WndMagnifierWindow{}.zoomIndex);
        // Together with the count of questions, this shows that the scripted answer was used
        // exactly where a message is due.
        EXPECT_EQ(answers.PendingAnswers(), 0u);
        ASSERT_EQ(answers.Questions().size(), c.toldPreview ? 1u : 0u);
        if (c.toldPreview) {
            const YqQuestion& told = answers.Questions()[0];
            EXPECT_EQ(told.kind, YqAskKind::Message);
            EXPECT_EQ(told.text, yqLangText(u"NOCMD_PRNPREVIEW"));
            EXPECT_EQ(told.caption, u"Caption of the loop");
            // The style combines an icon and a set of buttons in one number, so each part is
            // masked out and compared on its own.
            EXPECT_EQ(told.style & kMbIconError, kMbIconError);
            EXPECT_EQ(told.style & kMbTypeMask, kMbOk);
            EXPECT_EQ(told.owner, reinterpret_cast<YqWindowRef>(window->view));
        }
    }
}

TEST_F(WndCmdLoop, PrintPreviewLetsOnlyPrintAndResetThrough)
{
    auto window = MakeLoopWindow();
    AddCmd(*window, CAD_CMD_PRINT, false);
    // The window refuses printing otherwise: preview passes before that question.
    window->refused.insert(CAD_CMD_PRINT);
    window->StartPrintPreview();
    // Printing goes through although its identifier is in the refused set, which shows that the
    // window's own refusal is not asked during print preview.
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_PRINT, 0));
    EXPECT_EQ(log, (LoopLog{"start 3 0", "finish 3", "ended 3 sel 1"}));
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_RESET, 0));
}

TEST_F(WndCmdLoop, TheSelectionOptionsKeepTheirStateUntilTheEndReport)
{
    struct Case {
        bool result;
        const char* seenAtEnd;
    };
    for (const Case& c : {Case{true, "ended 104 sel 2"}, Case{false, "ended 104 sel 1"}}) {
        SCOPED_TRACE(c.result);
        log.clear();
        auto window = MakeLoopWindow();
        LoopCmd& selopts = AddCmd(*window, CAD_CMD_SELOPTS, false);
        // Runs while the command starts: it sets the result the command will report and moves the
        // window from picking to a selection box. Which of the two states the end report sees
        // depends on that result.
        selopts.onStart = [&](LoopCmd& self) {
            self.result = c.result;
            window->StartSelectBox(window->CursorPoint());
        };
        window->StartPicking();
        EXPECT_TRUE(window->ExeCommand(CAD_CMD_SELOPTS, 0));
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[2], c.seenAtEnd);
        // The end report differs between the two cases, but afterwards the window is back to
        // picking in both, as it was before the call.
        EXPECT_EQ(window->SelectState(), kWndSelectPick);
    }
}

TEST_F(WndCmdLoop, TheSelectionStateIsZeroWhileACommandRunsAndComesBackAfterIt)
{
    auto window = MakeLoopWindow();
    AddCmd(*window, kLoopLine, true);
    window->StartPicking();
    // Not a selection state expected here, so a step that did not run is told apart from
    // kWndSelectNone.
    int32_t during = -1;
    pump->Then([&] {
        during = window->SelectState();
        Esc(*window);
    });
    EXPECT_TRUE(window->ExeCommand(kLoopLine, 0));
    EXPECT_EQ(during, kWndSelectNone);
    EXPECT_EQ(window->SelectState(), kWndSelectPick);
}

TEST_F(WndCmdLoop, TheRecentListTakesCommandsWithAKeyThatAreNotSelectionBased)
{
    struct Case {
        const char* what;
        std::u16string key;
        bool selectionBased;
        bool recentFlag;
        bool listed;
    };
    // The first case meets all three conditions: a key, not selection-based, and the flag on. Each
    // of the others breaks one of them, and that alone must keep the command off the list.
    const Case cases[] = {
        {"an ordinary command", u"CMD_LINE", false, true, true},
        {"no prompt key", u"", false, true, false},
        {"selection-based", u"CMD_MOVE", true, true, false},
        {"recent-list flag off", u"CMD_BASEPOINT", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = MakeLoopWindow();
        LoopCmd& command = AddCmd(*window, kLoopLine, false, c.key);
        command.selectionBased = c.selectionBased;
        command.recentList = c.recentFlag;
        EXPECT_TRUE(window->ExeCommand(kLoopLine, 0));
        EXPECT_EQ(window->RecentCommands()[0], c.listed ? kLoopLine : 0);
    }
}

TEST_F(WndCmdLoop, TheRecentListAfterLineCircleLineIsLineCircle)
{
    auto window = MakeLoopWindow();
    AddCmd(*window, kLoopLine, false);
    AddCmd(*window, kLoopCircle, false);
    for (const int32_t id : {kLoopLine, kLoopCircle, kLoopLine})
        EXPECT_TRUE(window->ExeCommand(id, 0));
    // Running the line again moves it to the front instead of adding it twice: the list goes from
    // circle, line to line, circle, and the third place stays 0.
    EXPECT_EQ(window->RecentCommands()[0], kLoopLine);
    EXPECT_EQ(window->RecentCommands()[1], kLoopCircle);
    EXPECT_EQ(window->RecentCommands()[2], 0);
}

TEST_F(WndCmdLoop, TheRecentListKeepsDistinctCommandsMostRecentFirst)
{
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(1234);
    auto window = MakeLoopWindow();
    std::vector<int32_t> added;
    for (int round = 0; round < 2000; ++round) {
        // Identifiers run from 1 to 40. Zero is left out because it marks the unused end of the
        // list, and 40 is more than the list keeps, so old entries do fall off.
        const int32_t id = 1 + static_cast<int32_t>(random() % 40);
        // This has to be a copy, since AddRecentCommand changes the list; `now` below can be a
        // reference because nothing changes it after that.
        const auto before = window->RecentCommands();
        window->AddRecentCommand(id);
        added.push_back(id);
        const auto& now = window->RecentCommands();
        ASSERT_EQ(now[0], id);
        // The list ends at the first 0, and the check after it requires that no identifier follows
        // a gap.
        const auto end = std::find(now.begin(), now.end(), 0);
        std::vector<int32_t> listed(now.begin(), end);
        ASSERT_TRUE(std::all_of(end, now.end(), [](int32_t v) { return v == 0; }));
        // Distinct.
        std::vector<int32_t> sorted = listed;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        // The others in their old order, none lost from the first 20 old entries.
        std::vector<int32_t> expected{id};
        // Builds the expected list from the old one: with 5, 9, 3 before and 3 added, it is 3, 5,
        // 9. Old entries past the 20th are dropped even if the new identifier was already listed,
        // so 21 old entries with a repeat among the first 20 give 20, not 21.
        for (size_t i = 0; i < 20 && before[i] != 0; ++i)
            if (before[i] != id)
                expected.push_back(before[i]);
        ASSERT_EQ(listed, expected);
    }
}

TEST_F(WndCmdLoop, ViewCommandsMoveTheViewAndPushTheHistoryExceptPrevious)
{
    struct Case {
        int32_t id;
        // A factor of 0 is a marker, not a width: it stands for going back to the previous view,
        // where the test checks growth instead of an exact ratio.
        double widthFactor;          // the visible width after / before
        double shiftX, shiftY;       // the visible centre's move in visible widths and heights
        int32_t historyChange;
    };
    const double zoom = wndState().zoomFactor;
    const Case cases[] = {
        {CAD_CMD_ZOOM_IN, 1.0 / zoom, 0.0, 0.0, 1},  {CAD_CMD_ZOOM_OUT, kWndZoomFactorStart, 0.0, 0.0, 1},
        {CAD_CMD_PAN_LEFT, 1.0, -0.333, 0.0, 1},     {CAD_CMD_PAN_RIGHT, 1.0, 0.333, 0.0, 1},
        {CAD_CMD_PAN_UP, 1.0, 0.0, 0.333, 1},        {CAD_CMD_PAN_DOWN, 1.0, 0.0, -0.333, 1},
        {CAD_CMD_ZOOM_PREV, 0.0, 0.0, 0.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        log.clear();
        auto window = MakeLoopWindow();
        // The wide view is pushed to the history before the narrow one is set, so that the
        // previous-view command has something to return to. Going back from about 40 to 400 units
        // easily passes the check for more than double the width.
        window->ZoomRect({0.0, 0.0, 400.0, 300.0}, true);
        window->PushZoomHistory(kWndZoomTagCommand);
        window->ZoomRect({100.0, 100.0, 140.0, 130.0}, true);
        const CGeRect before = window->View().visible;
        const uint32_t history = window->View().historyCount;
        EXPECT_TRUE(window->ExeCommand(c.id, 0));
        const CGeRect after = window->View().visible;
        // historyCount is unsigned. Widening to a signed 64-bit value first lets the previous-view
        // case give -1 instead of wrapping to a huge number.
        EXPECT_EQ(static_cast<int64_t>(window->View().historyCount) - history, c.historyChange);
        EXPECT_TRUE(log.empty());
        const double w0 = before.right - before.left;
        const double h0 = before.top - before.bottom;
        if (c.widthFactor == 0.0) {
            EXPECT_GT(after.right - after.left, 2.0 * w0);
            continue;
        }
        EXPECT_NEAR((after.right - after.left) / w0, c.widthFactor, 1e-9);
        // Half the difference of the two edge sums is the move of the centre. For a visible width
        // of 40, a pan to the left moves it by -0.333 * 40 = -13.32. The tolerance grows with the
        // width, so it stays a relative one.
        EXPECT_NEAR((after.left + after.right - before.left - before.right) / 2.0, c.shiftX * w0, 1e-9 * w0);
        EXPECT_NEAR((after.top + after.bottom - before.top - before.bottom) / 2.0, c.shiftY * h0, 1e-9 * h0);
    }
}

TEST_F(WndCmdLoop, ZoomExtentsShowsTheExtentsWithoutACommandObject)
{
    auto window = MakeLoopWindow();
    window->StoreExtents({-500.0, -200.0, 500.0, 200.0});
    window->ZoomRect({0.0, 0.0, 10.0, 10.0}, true);
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_ZOOM_EXT, 0));
    // At least the extents must be visible, not exactly them, because the view also has to fit the
    // shape of the window.
    EXPECT_LE(window->View().visible.left, -500.0);
    EXPECT_GE(window->View().visible.right, 500.0);
    // ZoomRect in the set-up pushed nothing, so this one entry comes from the command.
    EXPECT_EQ(window->View().historyCount, 1u);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
}

TEST_F(WndCmdLoop, MagnifierCommandsReportTheirEnd)
{
    struct Case {
        int32_t id;
        bool shown;
    };
    const Case cases[] = {{CAD_CMD_MAGON, true}, {CAD_CMD_MAGOFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        log.clear();
        auto window = MakeLoopWindow();
        // Starts from the opposite state, so that a command that did nothing would fail the check.
        window->magnifier.shown = !c.shown;
        EXPECT_TRUE(window->ExeCommand(c.id, 0));
        EXPECT_EQ(window->magnifier.shown, c.shown);
        EXPECT_EQ(log, (LoopLog{"ended " + std::to_string(c.id) + " sel 1"}));
    }
    // The loop relies on the identifiers from CAD_CMD_MAGPRM to CAD_CMD_MAGZOOM14 being
    // consecutive. This test registers no dialog for the parameters, and that command must still
    // return true and report its end.
    for (int32_t id = CAD_CMD_MAGPRM; id <= CAD_CMD_MAGZOOM14; ++id) {
        SCOPED_TRACE(id);
        log.clear();
        auto window = MakeLoopWindow();
        EXPECT_TRUE(window->ExeCommand(id, 0));
        EXPECT_EQ(log, (LoopLog{"ended " + std::to_string(id) + " sel 1"}));
    }
}

TEST_F(WndCmdLoop, TheMagnifierZoomCommandsChooseTheZoomIndexAndLeaveTheRest)
{
    struct Case {
        int32_t id;
        int32_t zoomIndex;
    };
    // Each identifier maps to the next index, 434 to 0 up to 439 to 5. The index set beforehand is
    // shifted by 3 within 6, so for 439 it is (5 + 3) % 6 = 2 and cannot match by chance.
    const Case cases[] = {{434, 0}, {435, 1}, {436, 2}, {437, 3}, {438, 4}, {439, 5}};
    for (const bool shown : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            auto window = MakeLoopWindow();
            // Start from another index, so that the command's own shows.
            window->magnifier.zoomIndex = (c.zoomIndex + 3) % 6;
            window->magnifier.shown = shown;
            window->magnifier.flags = 0;
            // Taken after the set-up, so the later comparisons show what the command itself
            // changed. Visibility is run both ways because choosing a zoom must neither open nor
            // close the magnifier.
            const WndMagnifierWindow before = window->magnifier;
            EXPECT_TRUE(window->ExeCommand(c.id, 0));
            EXPECT_EQ(window->magnifier.zoomIndex, c.zoomIndex);
            EXPECT_EQ(window->magnifier.shown, shown);
            EXPECT_EQ(window->magnifier.flags, before.flags);
            EXPECT_EQ(window->magnifier.width, before.width);
            EXPECT_EQ(window->magnifier.height, before.height);
            EXPECT_EQ(window->CurrentCmd(), nullptr);
        }
}

TEST_F(WndCmdLoop, TheMagnifierParametersOpenTheDialogOfTheWindowWhichTakesWhatWasConfirmed)
{
    auto window = MakeLoopWindow();
    const WndMagnifierWindow before = window->magnifier;
    // The cancelled round comes first: it must leave the magnifier as it was, so that the
    // confirmed round still opens with the values in `before`. In the other order the second
    // dialog would show index 3.
    for (const bool confirm : {false, true}) {
        CBaseWnd* asked = nullptr;
        WndMagnifierRecord shown;
        wndDialogs().Register<WndMagnifierRecord>(kWndMagnifierDialog, [&](CBaseWnd& over, WndMagnifierRecord& r) {
            asked = &over;
            // Copied before the handler changes the record, since the record is passed by
            // reference and would otherwise show the new values.
            shown = r;
            r.zoomIndex = 3;
            r.flags = 0;
            return confirm ? kIdOk : 0;
        });
        // The command returns true even when the dialog was cancelled; whether the values are
        // taken depends on the dialog's own answer.
        EXPECT_TRUE(window->ExeCommand(CAD_CMD_MAGPRM, 0));
        EXPECT_EQ(asked, window.get());
        EXPECT_EQ(shown.zoomIndex, before.zoomIndex);
        EXPECT_EQ(shown.width, before.width);
        EXPECT_EQ(window->magnifier.zoomIndex, confirm ? 3 : before.zoomIndex) << confirm;
        EXPECT_EQ(window->magnifier.flags, confirm ? 0 : before.flags) << confirm;
    }
}

TEST_F(WndCmdLoop, ARequestForAnotherWindowWaitsForThatWindowsLoop)
{
    auto first = MakeLoopWindow();
    auto second = MakeLoopWindow();
    AddCmd(*first, kLoopLine, true);
    AddCmd(*first, kLoopArc, false);
    AddCmd(*second, kLoopCircle, true);
    // The first window's command runs; the second's nests in it; a request for the first window
    // comes while the second's loop runs.
    pump->Then([&] { EXPECT_TRUE(second->ExeCommand(kLoopCircle, 0)); })
        .Then([&] { EXPECT_FALSE(first->ExeCommand(kLoopArc, 9)); })
        .Then([&] { Esc(*second); });
    // No step sends Esc to the first window. The circle ends by its Esc, control returns to the
    // first window's loop, and the waiting request ends the line there. The arc then starts with
    // 9, still inside this call.
    EXPECT_TRUE(first->ExeCommand(kLoopLine, 0));
    EXPECT_EQ(log, (LoopLog{"start 202 0", "start 209 0", "finish 209", "ended 209 sel 1", "finish 202",
                            "ended 202 sel 1", "start 210 9", "finish 210", "ended 210 sel 1"}));
}

TEST_F(WndCmdLoop, ARequestDiesWithItsWindow)
{
    auto window = MakeLoopWindow();
    // Written straight into the slot, so no loop is needed to leave a request waiting.
    wndState().pendingCmd = {kLoopLine, 0, window.get()};
    window.reset();
    EXPECT_EQ(wndState().pendingCmd.id, 0);
    // The slot refers to its window by plain pointer. If the destructor did not clear it, the
    // request would go on naming a window that no longer exists.
    EXPECT_EQ(wndState().pendingCmd.window, nullptr);
}
