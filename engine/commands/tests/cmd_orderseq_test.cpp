// ORDERSEQ over the scripted pump: picks in click order with each line turned to continue the
// one before, a closed chain ordered by one click ending the command, the popup's items and
// choices (undo last, the automatic-sorting switch, exit) and that switch across windows.
#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_orderseq.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/database/db_entity_consts.h"
#include "engine/entities/ent_line.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the command with input queued in advance: clicks, menu answers and callbacks are lined up
// first, and Run plays them while the command waits. A callback placed between two clicks sees the
// step, ordered flags and history of that moment, part of which is gone once Run returns. A
// callback left unplayed shows that the command ended by itself, which is why some tests keep a
// far line unpicked. Step and history belong to the command object that Command() fetches from the
// window, while the automatic-sorting switch sits in wndState(), shared by the windows.
class OrderSeqCommand : public CmdDrawFixture {
protected:
    CCmd_ORDER_SEQ& Command() { return *static_cast<CCmd_ORDER_SEQ*>(window->FindCommand(CAD_CMD_ORDER_SEQ)); }
    static bool Ordered(const ZvDbEntity* e) { return (e->flags & kEntFlagSequenced) != 0; }
    // The line's ends as it runs now.
    static std::pair<CGePoint, CGePoint> Ends(const ZvDbLine* line) { return {line->start, line->end}; }
    // Queues the check instead of making it, so it has to stand in the script right after the
    // click whose result it tests.
    void ExpectStep(int32_t expected)
    {
        pump->Then([this, expected] { EXPECT_EQ(Command().step, expected); });
    }
};

TEST_F(OrderSeqCommand, PicksMoveToTheFrontInClickOrderEachTurnedToStartNearerThePreviousEnd)
{
    // This line is not picked. It leaves something to order after the third click, so the command
    // is still open for the callback that looks at seqMode.
    ZvDbLine* other = entAddLine(*model, {80, 80}, {90, 80});
    ZvDbLine* c = entAddLine(*model, {60, 60}, {50, 50});
    ZvDbLine* b = entAddLine(*model, {30, 20}, {20, 10});
    ZvDbLine* a = entAddLine(*model, {0, 0}, {10, 0});
    ClickThen({5, 0});
    ExpectStep(2);
    ClickThen({25, 15});
    ExpectStep(3);
    ClickThen({55, 55});
    ExpectStep(3);
    pump->Then([this] {
        EXPECT_TRUE(window->seqMode);
        EXPECT_TRUE(window->travel.jumpLines);
    });
    Run(CAD_CMD_ORDER_SEQ, 0);
    EXPECT_EQ(Entities(), (std::vector<ZvDbEntity*>{a, b, c, other}));
    EXPECT_EQ(Ends(a), (std::pair<CGePoint, CGePoint>{{0, 0}, {10, 0}}));
    // The previous end is (10, 0). It lies about 14 from (20, 10) and about 28 from (30, 20), so b
    // is turned to start at (20, 10). In the same way c starts at (50, 50), about 36 from (30,
    // 20), and not at (60, 60), which is 50 away.
    EXPECT_EQ(Ends(b), (std::pair<CGePoint, CGePoint>{{20, 10}, {30, 20}}));
    EXPECT_EQ(Ends(c), (std::pair<CGePoint, CGePoint>{{50, 50}, {60, 60}}));
    EXPECT_FALSE(window->seqMode) << "the sequence display ends with the command";
    EXPECT_TRUE(window->travel.jumpLines) << "the jump lines stay";
    EXPECT_TRUE(Ordered(a) && Ordered(b) && Ordered(c));
    EXPECT_FALSE(Ordered(other));
    EXPECT_TRUE(Command().history.Empty());
    // The next run starts with nothing ordered.
    pump->Then([&] { EXPECT_FALSE(Ordered(a) || Ordered(b) || Ordered(c)); });
    Run(CAD_CMD_ORDER_SEQ, 0);
}

TEST_F(OrderSeqCommand, TheSecondPickMayTurnTheFirstEntityToMeetIt)
{
    ZvDbLine* b = entAddLine(*model, {0, 0}, {0, 10});
    ZvDbLine* a = entAddLine(*model, {0, 0}, {10, 10});
    entAddLine(*model, {80, 80}, {90, 80});
    // Both clicks keep away from the origin, where the two lines meet and either could be hit.
    ClickThen({5, 5});
    ClickThen({0, 6});
    Run(CAD_CMD_ORDER_SEQ, 0);
    // The ends meet at the origin: the first runs into it and the second runs out of it.
    EXPECT_EQ(Ends(a), (std::pair<CGePoint, CGePoint>{{10, 10}, {0, 0}}));
    // Had the first line kept its direction to (10, 10), the nearer end of b would be (0, 10),
    // leaving a gap of 10. Turning the first line closes the gap and b keeps its direction.
    EXPECT_EQ(Ends(b), (std::pair<CGePoint, CGePoint>{{0, 0}, {0, 10}}));
    EXPECT_EQ(Entities()[0], a);
    EXPECT_EQ(Entities()[1], b);
}

TEST_F(OrderSeqCommand, OneClickOnAClosedChainOrdersItWholeAndEndsTheCommand)
{
    // A square listed out of order, two edges running against the travel.
    ZvDbLine* top = entAddLine(*model, {0, 20}, {20, 20});
    ZvDbLine* bottom = entAddLine(*model, {0, 0}, {20, 0});
    ZvDbLine* left = entAddLine(*model, {0, 0}, {0, 20});
    ZvDbLine* right = entAddLine(*model, {20, 0}, {20, 20});
    // Set by a callback queued behind the click. It stays false when the command has ended before
    // asking for more input.
    bool ranOn = false;
    ClickThen({10, 0});
    pump->Then([&] { ranOn = true; });
    Run(CAD_CMD_ORDER_SEQ, 0);
    EXPECT_FALSE(ranOn) << "the command ended after the click";
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    const std::vector<ZvDbEntity*> order = Entities();
    // Bottom ends at (20, 0), where right starts. Top and left are turned to run (20, 20) to (0,
    // 20) and (0, 20) to (0, 0), which leads back to the start of the clicked line.
    EXPECT_EQ(order, (std::vector<ZvDbEntity*>{bottom, right, top, left}));
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const auto* here = static_cast<const ZvDbLine*>(order[i]);
        const auto* next = static_cast<const ZvDbLine*>(order[i + 1]);
        EXPECT_EQ(here->end, next->start) << i;
    }
    // The loop compares neighbours in the list, so the joint from the last line back to the first
    // needs its own check.
    EXPECT_EQ(static_cast<const ZvDbLine*>(order.back())->end, bottom->start);
}

TEST_F(OrderSeqCommand, EntitiesThatCannotBePickedDoNotKeepTheCommandRunning)
{
    ZvDbLine* hidden = entAddLine(*model, {50, 50}, {60, 50});
    // The flags are set by hand on lines that lie clear of the click. If either still counted as
    // waiting to be ordered, the command would stay open and the callback would run.
    hidden->flags |= kEntFlagHidden;
    ZvDbLine* erased = entAddLine(*model, {50, 60}, {60, 60});
    erased->flags |= kEntFlagDeleted;
    entAddLine(*model, {0, 0}, {10, 0});
    bool ranOn = false;
    ClickThen({5, 0});
    pump->Then([&] { ranOn = true; });
    Run(CAD_CMD_ORDER_SEQ, 0);
    EXPECT_FALSE(ranOn) << "the one line that can be picked ended it";
    EXPECT_FALSE(Ordered(hidden));
}

TEST_F(OrderSeqCommand, ClicksOnEmptySpaceOrOnOrderedEntitiesChangeNothing)
{
    ZvDbLine* b = entAddLine(*model, {40, 40}, {50, 40});
    ZvDbLine* a = entAddLine(*model, {0, 0}, {10, 0});
    ClickThen({5, 0});
    ClickThen({70, 70});
    ExpectStep(2);
    // The empty click in between keeps this from being a second press on the same pixel, which
    // would count as a double click.
    ClickThen({5, 0});
    ExpectStep(2);
    // The count is read during the run because the history is empty again once the command has
    // ended.
    pump->Then([&] { EXPECT_EQ(Command().history.Count(), 1u); });
    Run(CAD_CMD_ORDER_SEQ, 0);
    EXPECT_EQ(Entities(), (std::vector<ZvDbEntity*>{a, b}));
}

TEST_F(OrderSeqCommand, UnsortLastRightAfterTheFirstClickGoesBackToTheFirstStep)
{
    ZvDbLine* b = entAddLine(*model, {40, 40}, {50, 40});
    ZvDbLine* a = entAddLine(*model, {0, 0}, {10, 0});
    // With a and b both ordered, this line is still open, so the command goes on and the third
    // popup can appear.
    entAddLine(*model, {80, 80}, {90, 80});
    // Before any click there is nothing to take back.
    answers.ExpectPopupMenu(0);
    RightClickThen({70, 10});
    ClickThen({70, 10});
    ClickThen({5, 0});
    // Menu answers are used up in the order they were queued, one for each right click, so the
    // three here must match the three right clicks.
    answers.ExpectPopupMenu(kOrderSeqMenuUndo);
    RightClickThen({70, 10});
    pump->Then([&] {
        EXPECT_EQ(Command().step, 1);
        EXPECT_FALSE(Ordered(a));
        EXPECT_TRUE(Command().history.Empty());
        EXPECT_EQ(Entities()[0], a) << "it keeps its place";
    });
    // Picked again (elsewhere: a second press on the same pixel would be a double click), it is
    // the first of the order again; then b follows it.
    ClickThen({7, 0});
    ExpectStep(2);
    ClickThen({45, 40});
    ExpectStep(3);
    answers.ExpectPopupMenu(kOrderSeqMenuUndo);
    RightClickThen({70, 10});
    // Undo takes back the newest entry alone: b loses its flag, a keeps it, and the step falls
    // from 3 to 2.
    pump->Then([&] {
        EXPECT_EQ(Command().step, 2);
        EXPECT_FALSE(Ordered(b));
        EXPECT_TRUE(Ordered(a));
    });
    Run(CAD_CMD_ORDER_SEQ, 0);
    const std::vector<YqQuestion>& asked = answers.Questions();
    ASSERT_EQ(asked.size(), 3u);
    const std::vector<YqMenuItem>& first = asked[0].items;
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].command, kOrderSeqMenuUndo);
    EXPECT_EQ(first[0].text, u"Unsort last entity");
    // The history was empty when the first popup opened, so undo is grayed. The second popup,
    // checked further down, came after the click on a and has it enabled.
    EXPECT_EQ(first[0].flags & kMfGrayed, kMfGrayed);
    EXPECT_EQ(first[1].command, kOrderSeqMenuAuto);
    EXPECT_EQ(first[1].text, u"Auto-sort connected entities");
    EXPECT_EQ(first[1].flags & kMfChecked, kMfChecked);
    EXPECT_EQ(first[2].flags & kMfSeparator, kMfSeparator);
    EXPECT_EQ(first[3].command, kOrderSeqMenuExit);
    EXPECT_EQ(first[3].text, u"Exit");
    EXPECT_EQ(asked[1].items[0].flags & kMfGrayed, 0u);
}

TEST_F(OrderSeqCommand, ExitFromThePopupEndsTheCommand)
{
    entAddLine(*model, {0, 0}, {10, 0});
    bool ranOn = false;
    answers.ExpectPopupMenu(kOrderSeqMenuExit);
    RightClickThen({50, 50});
    pump->Then([&] { ranOn = true; });
    Run(CAD_CMD_ORDER_SEQ, 0);
    EXPECT_FALSE(ranOn);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    // Leaving through the popup must not make the window swallow the user's next click.
    EXPECT_FALSE(window->NextClickIgnored());
}

TEST_F(OrderSeqCommand, AutoSortOffStaysOffInEveryWindowUntilANewWindowIsMade)
{
    ZvDbLine* a = entAddLine(*model, {0, 0}, {10, 0});
    ZvDbLine* b = entAddLine(*model, {10, 0}, {20, 0});
    entAddLine(*model, {80, 80}, {90, 80});
    // Made before the switch is turned off, because making a window turns it on again and would
    // spoil the check in the second window.
    const auto second = MakeWindow();
    EXPECT_TRUE(wndState().orderSeqAuto);
    answers.ExpectPopupMenu(kOrderSeqMenuAuto);
    RightClickThen({50, 50});
    pump->Then([] { EXPECT_FALSE(wndState().orderSeqAuto); });
    // Without automatic sorting the connected line stays where it was.
    ClickThen({5, 0});
    pump->Then([&] {
        EXPECT_TRUE(Ordered(a));
        EXPECT_FALSE(Ordered(b));
    });
    Run(CAD_CMD_ORDER_SEQ, 0);
    EXPECT_FALSE(wndState().orderSeqAuto);
    // The next run in another window that was there already keeps it off.
    second->SetBlock(model, false);
    bool ranInSecond = false;
    pump->Then([&] {
        ranInSecond = true;
        EXPECT_FALSE(wndState().orderSeqAuto);
        // This run goes straight to ExeCommand and not through Run, so the callback cancels the
        // command itself.
        second->Cancel(true);
    });
    second->ExeCommand(CAD_CMD_ORDER_SEQ, 0);
    // Without this check the expectation inside the callback could be skipped unnoticed.
    EXPECT_TRUE(ranInSecond);
    EXPECT_FALSE(wndState().orderSeqAuto);
    const auto third = MakeWindow();
    EXPECT_TRUE(wndState().orderSeqAuto) << "a new window switches it on";
}

} // namespace
