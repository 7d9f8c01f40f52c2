// Ordering by picking: the entity picked next turned to continue the previous one (ends that meet,
// the second pick turning the first, ends apart chosen by distance and the click point), and the
// connected entities pulled behind a picked one.
#include "ent_test_support.h"

#include "engine/database/db_block_table.h"
#include "engine/database/db_entity_consts.h"
#include "engine/entities/ent_chain_order.h"
#include "engine/entities/ent_edit.h"
#include "engine/entities/ent_line.h"

#include <vector>

namespace {

using ChainOrderTest = EntDrawingTest;

// Lays lines in the model block and checks the two steps of ordering by picks: turning a pair of
// lines so that one runs on from the other, and moving the lines that connect to a picked one
// behind it in the block's list. Both work on the entities in place, so the tests read back the
// ends, the list order and the sequenced flag. Ends count as meeting within a distance of 0.5.
TEST_F(ChainOrderTest, TheNextPickIsTurnedToContinueThePreviousOne)
{
    struct Case {
        const char* name;
        CGeLine previous;
        CGeLine picked;
        CGePoint click;
        bool notSecondPick;
        // The expected return value, true when either line was turned: in one case below it is
        // true though the picked line keeps its ends.
        bool turned;
        CGeLine previousAfter;
        CGeLine pickedAfter;
    };
    const CGeLine a{{0, 0}, {10, 0}};
    // In the case within a pixel the gap is sqrt(0.3² + 0.2²), about 0.36, under 0.5; the line is
    // turned but its end is not pulled onto the other. In the last case both ends are 10 from (10,
    // 0), and the click at (10, -8) is 2 from the lower one, which becomes the start.
    const std::vector<Case> cases{
        {"starts where the previous ends", a, {{10, 0}, {20, 5}}, {15, 2}, true, false, a, {{10, 0}, {20, 5}}},
        {"ends where the previous ends", a, {{20, 5}, {10, 0}}, {15, 2}, true, true, a, {{10, 0}, {20, 5}}},
        {"within a pixel", a, {{20, 5}, {10.3, 0.2}}, {15, 2}, true, true, a, {{10.3, 0.2}, {20, 5}}},
        {"meets the start, second pick: both turn", a, {{0, 5}, {0, 0}}, {0, 2}, false, true, {{10, 0}, {0, 0}},
         {{0, 0}, {0, 5}}},
        {"meets the start, later pick: the previous stays", a, {{0, 5}, {0, 0}}, {0, 2}, true, true, a,
         {{0, 0}, {0, 5}}},
        {"apart: starts at the end nearer", a, {{40, 0}, {20, 0}}, {30, 0}, true, true, a, {{20, 0}, {40, 0}}},
        {"apart, already nearer", a, {{20, 0}, {40, 0}}, {30, 0}, true, false, a, {{20, 0}, {40, 0}}},
        {"apart, second pick: the first ends nearer the click", a, {{-20, 3}, {-40, 3}}, {-30, 3}, false, true,
         {{10, 0}, {0, 0}}, {{-20, 3}, {-40, 3}}},
        {"apart, later pick: the first never turns", a, {{-20, 3}, {-40, 3}}, {-30, 3}, true, false, a,
         {{-20, 3}, {-40, 3}}},
        {"both ends as near: the end nearer the click starts", a, {{10, 10}, {10, -10}}, {10, -8}, true, true, a,
         {{10, -10}, {10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbLine* previous = AddLine(c.previous.start, c.previous.end);
        ZvDbLine* picked = AddLine(c.picked.start, c.picked.end);
        EXPECT_EQ(editChainTurn(*previous, c.click, c.notSecondPick, 0.5, *picked), c.turned);
        EXPECT_EQ(previous->start, c.previousAfter.start);
        EXPECT_EQ(previous->end, c.previousAfter.end);
        EXPECT_EQ(picked->start, c.pickedAfter.start);
        EXPECT_EQ(picked->end, c.pickedAfter.end);
    }
}

TEST_F(ChainOrderTest, ConnectedEntitiesFollowThePickOnlyWhenVisibleAndNotYetOrdered)
{
    // Two lines start exactly at the picked one's end but are passed over, one hidden, one already
    // sequenced. The next line's far end is about 0.28 away, so it is turned, and its new end (20,
    // 0) then leads to the last one.
    ZvDbLine* picked = AddLine({0, 0}, {10, 0});
    ZvDbLine* hidden = AddLine({10, 0}, {10, 5});
    ZvDbLine* ordered = AddLine({10, 0}, {10, -5});
    ZvDbLine* stray = AddLine({50, 50}, {60, 60});
    ZvDbLine* next = AddLine({20, 0}, {10.2, 0.2});
    ZvDbLine* last = AddLine({20, 0}, {30, 0});
    hidden->flags |= kEntFlagHidden;
    ordered->flags |= kEntFlagSequenced;
    EXPECT_EQ(editChainConnected(0.5, *picked, *model), last);
    std::vector<ZvDbEntity*> order;
    for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        order.push_back(e);
    // The chain closes up behind the pick, and the lines left out keep their order among
    // themselves.
    EXPECT_EQ(order, (std::vector<ZvDbEntity*>{picked, next, last, hidden, ordered, stray}));
    EXPECT_EQ(next->start, (CGePoint{10.2, 0.2})) << "turned to continue";
    EXPECT_TRUE(next->flags & kEntFlagSequenced);
    EXPECT_FALSE(hidden->flags & kEntFlagSequenced);
    EXPECT_FALSE(stray->flags & kEntFlagSequenced);
}

TEST_F(ChainOrderTest, AnEntityOfAnotherBlockPullsNothing)
{
    ZvDbLine* picked = AddLine({0, 0}, {10, 0});
    AddLine({10, 0}, {20, 0});
    ZvDbBlock* other = drw.Blocks().AddBlock(u"other");
    ASSERT_NE(other, nullptr);
    // With nothing pulled, the picked entity itself is returned as the chain's end.
    EXPECT_EQ(editChainConnected(0.5, *picked, *other), picked);
    EXPECT_FALSE(picked->NextEntity()->flags & kEntFlagSequenced);
}

} // namespace
