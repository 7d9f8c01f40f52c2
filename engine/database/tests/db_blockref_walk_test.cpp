// The walk of a block reference's shown entities: nested arrays in list order where the
// regeneration puts them, hidden and deleted entities left out, and the bounds it shares with the
// regeneration (nesting depth, cells, one budget under DbRegenBudget), also for a caller that
// walks the references it is handed itself.
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/tests/db_blockref_bounds_support.h"
#include "engine/database/tests/db_ref_test_support.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The first vertex of every outline in the list, in order.
std::vector<CGePoint> WalkTestFirstVertices(const CYqList& items)
{
    // Items that are no outline, and outlines without a vertex, are passed over, so the result can
    // be shorter than the list. Comparing two results therefore needs a check of their sizes
    // first.
    std::vector<CGePoint> points;
    for (const CYqObject* item = items.First(); item; item = item->Next())
        if (const auto* pline = dynamic_cast<const CItemPline*>(item); pline && pline->FirstVertex())
            points.push_back(pline->FirstVertex()->point);
    return points;
}

// Members are constructed in the order they are declared and destroyed in reverse, so boxClass is
// in place before the drawing exists and is still there while the drawing and its boxes are torn
// down. Moving it below drw would break that.
struct WalkTestDrawing {
    WalkTestDrawing()
    {
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
    }
    ZvDbBlock* Block(const std::string& name)
    {
        // Each char is widened to one UTF-16 unit by itself, which is right for plain ASCII names
        // and for nothing beyond them.
        ZvDbBlock* b = drw.Blocks().AddBlock(std::u16string(name.begin(), name.end()));
        // An ASSERT macro returns without a value and so can't be used in a function that returns
        // a pointer. A failed add is reported here and the null still reaches the caller.
        EXPECT_NE(b, nullptr);
        return b;
    }

    BoxEntClassScope boxClass;
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

} // namespace

// Leaf shows two of its four boxes. One cell of the outer reference gives Mid's own box and then
// two columns of Leaf, 1 + 2 * 2 = 5 visits, and its two rows make the 10 entries of the expected
// list.
TEST(DbBlockRefWalk, NestedArraysAreWalkedInListOrderWhereTheRegenerationPutsThem)
{
    WalkTestDrawing d;
    ZvDbBlock* leaf = d.Block("Leaf");
    CBoxEnt* shownFirst = AddBox(*leaf, 0.0, 0.0);
    AddBox(*leaf, 5.0, 0.0)->flags |= kEntFlagHidden;
    AddBox(*leaf, 0.0, 5.0)->SetDeleted(true);
    CBoxEnt* shownLast = AddBox(*leaf, 1.0, 1.0, 0.5);
    ZvDbBlock* mid = d.Block("Mid");
    CBoxEnt* own = AddBox(*mid, 10.0, 10.0);
    ZvDbBlockRef* inner = mid->AddBlockRefUniform(leaf, {100.0, 0.0}, 1.0, 0.0);
    ASSERT_NE(inner, nullptr);
    inner->SetArrayColumns(2);
    inner->SetArrayColDist(20.0);
    // Unequal factors 2 and 3 together with a turn make the order in which the transforms are
    // combined matter. With equal factors and no turn, a link composed the wrong way round could
    // still land on the right points.
    ZvDbBlockRef* outer = d.model->AddBlockRef(mid, {0.0, 1000.0}, 2.0, 3.0, 0.25);
    ASSERT_NE(outer, nullptr);
    outer->SetArrayRows(2);
    outer->SetArrayRowDist(50.0);

    std::vector<const ZvDbEntity*> visited;
    CYqList placed;
    // Each entity handed out is regenerated through the link it came with, so placed holds the
    // outlines where the walk puts them. The reference's own regeneration below is the yardstick
    // for those positions.
    EXPECT_TRUE(outer->ForEachShownEntity(nullptr, [&](ZvDbEntity& e, const CGeXform& link) {
        visited.push_back(&e);
        e.Regen(placed, &link, {});
    }));
    EXPECT_FALSE(dbBlockRefWalkFailed());
    const std::vector<const ZvDbEntity*> expected = {own, shownFirst, shownLast, shownFirst, shownLast,
                                                     own, shownFirst, shownLast, shownFirst, shownLast};
    EXPECT_EQ(visited, expected);
    CYqList regenerated;
    outer->Regen(regenerated, nullptr, {});
    const std::vector<CGePoint> walked = WalkTestFirstVertices(placed);
    const std::vector<CGePoint> drawn = WalkTestFirstVertices(regenerated);
    // This has to stop the test, since the loop below indexes both vectors by the size of the
    // first.
    ASSERT_EQ(walked.size(), drawn.size());
    for (size_t i = 0; i < walked.size(); ++i) {
        EXPECT_DOUBLE_EQ(walked[i].x, drawn[i].x) << i;
        EXPECT_DOUBLE_EQ(walked[i].y, drawn[i].y) << i;
    }
}

TEST(DbBlockRefWalk, TooManyCellsGiveUpAndADeepChainEndsAtTheBound)
{
    WalkTestDrawing d;
    // The outer array alone has 1,000,000 cells and each holds another 1,000,000, so a full walk
    // would need 10^12 cells. Only a bound on the cells lets this test end.
    ZvDbBlockRef* arrays = dbTestAddArraysPastTheCells(*d.model, [](ZvDbBlock& b) { AddBox(b, 0.0, 0.0); });
    ASSERT_NE(arrays, nullptr);
    // Every level gets its own box, placed at x = level, so the number of visits tells how many
    // levels the walk went down. Ending at the nesting bound counts as a whole walk and not as a
    // failure, unlike running out of cells.
    ZvDbBlockRef* deep = dbTestAddChainPastTheBound(*d.model, [](ZvDbBlock& b, int32_t level) { AddBox(b, level, 0.0); });
    ASSERT_NE(deep, nullptr);

    struct Case {
        const char* what;
        ZvDbBlockRef* ref;
        bool whole;
        // What the walk hands out: exactly these when whole, at most these when it gives up.
        int64_t visits;
    };
    const Case cases[] = {
        {"1000 x 1000 arrays of 1000 x 1000 arrays", arrays, false, 1},
        {"a chain deeper than the bound", deep, true, kBlockRefNestingMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int64_t visits = 0;
        EXPECT_EQ(c.ref->ForEachShownEntity(nullptr, [&](ZvDbEntity&, const CGeXform&) { ++visits; }), c.whole);
        // The flag is the opposite of the walk's own answer. It is read before the regeneration
        // below, which shares the bounds and might change it.
        EXPECT_EQ(dbBlockRefWalkFailed(), !c.whole);
        // A walk that gives up may already have handed out an entity, so only an upper limit can
        // be checked for it.
        if (c.whole)
            EXPECT_EQ(visits, c.visits);
        else
            EXPECT_LE(visits, c.visits);
        // The regeneration draws exactly what the walk hands out, or nothing when it gives up.
        CYqList items;
        c.ref->Regen(items, nullptr, {});
        EXPECT_EQ(static_cast<int64_t>(items.Count()), c.whole ? visits : 0);
    }

    // Under one budget, a walk after a spent one gives up at its first cell.
    const DbRegenBudget budget;
    EXPECT_FALSE(arrays->ForEachShownEntity(nullptr, [](ZvDbEntity&, const CGeXform&) {}));
    int64_t afterSpent = 0;
    // The same chain was walked whole in the loop above, where no common budget spanned the walks.
    // It fails here because the walk of the arrays has used up what both share while budget is in
    // scope.
    EXPECT_FALSE(deep->ForEachShownEntity(nullptr, [&](ZvDbEntity&, const CGeXform&) { ++afterSpent; }));
    EXPECT_EQ(afterSpent, 0);
    EXPECT_TRUE(dbBlockRefWalkFailed());
}

// For the first case one cell of nested gives Mid's box and three columns of Leaf's two shown
// boxes, 1 + 3 * 2 = 7, and two rows make 14 entries. Both ways of walking must list them in the
// same order.
TEST(DbBlockRefWalk, ACallerThatWalksTheReferencesItIsHandedKeepsTheSameOrderAndBounds)
{
    WalkTestDrawing d;
    ZvDbBlock* leaf = d.Block("Leaf");
    AddBox(*leaf, 0.0, 0.0);
    AddBox(*leaf, 5.0, 0.0)->flags |= kEntFlagHidden;
    AddBox(*leaf, 1.0, 1.0, 0.5);
    ZvDbBlock* mid = d.Block("Mid");
    AddBox(*mid, 10.0, 10.0);
    ZvDbBlockRef* inner = mid->AddBlockRefUniform(leaf, {100.0, 0.0}, 1.0, 0.0);
    ASSERT_NE(inner, nullptr);
    inner->SetArrayColumns(3);
    ZvDbBlockRef* nested = d.model->AddBlockRef(mid, {0.0, 0.0}, 2.0, 3.0, 0.25);
    ASSERT_NE(nested, nullptr);
    nested->SetArrayRows(2);
    ZvDbBlockRef* arrays = dbTestAddArraysPastTheCells(*d.model, [](ZvDbBlock& b) { AddBox(b, 0.0, 0.0); });
    ASSERT_NE(arrays, nullptr);
    ZvDbBlockRef* deep = dbTestAddChainPastTheBound(*d.model, [](ZvDbBlock& b, int32_t level) { AddBox(b, level, 0.0); });
    ASSERT_NE(deep, nullptr);

    // The shown entities found by hand: each reference handed out is walked from inside the
    // visit, and what that walk answers is left unread, as a painter leaves it.
    struct Placed {
        const ZvDbEntity* entity;
        CGePoint origin;
        // Equality covers the entity and its place, so two lists match only if the same entities
        // come in the same order through links that put them at the same point.
        bool operator==(const Placed&) const = default;
    };
    const auto origin = [](const CGeXform& link) {
        CGePoint p;
        geXformPoint(p, &link);
        return p;
    };
    std::vector<Placed> byHand;
    // A std::function is used because the lambda calls itself by name, which a lambda held in an
    // auto variable can't do. It captures walk by reference, so it may be called only while that
    // variable lives.
    std::function<bool(const ZvDbBlockRef&, const CGeXform*)> walk = [&](const ZvDbBlockRef& ref,
                                                                         const CGeXform* outer) {
        return ref.ForEachCellEntity(outer, [&](ZvDbEntity& e, const CGeXform& link) {
            EXPECT_FALSE(e.IsDeleted());
            // Unlike ForEachShownEntity, this walk leaves the visibility test to its caller.
            // Returning true goes on with the next entity; a hidden one must not end the walk of
            // its siblings.
            if (!e.IsVisible())
                return true;
            if (const ZvDbBlockRef* held = dbAsBlockRef(&e))
                (void)walk(*held, &link);
            else
                byHand.push_back({&e, origin(link)});
            return true;
        });
    };
    const struct {
        const char* what;
        ZvDbBlockRef* ref;
        bool whole;
    } cases[] = {
        {"arrays in arrays", nested, true},
        {"1000 x 1000 arrays of 1000 x 1000 arrays", arrays, false},
        {"a chain deeper than the bound", deep, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Placed> shown;
        EXPECT_EQ(c.ref->ForEachShownEntity(nullptr, [&](ZvDbEntity& e, const CGeXform& link) {
            shown.push_back({&e, origin(link)});
        }),
                  c.whole);
        // All cases share byHand, because the walk lambda captured it, so what the previous case
        // left has to go first.
        byHand.clear();
        EXPECT_EQ(walk(*c.ref, nullptr), c.whole);
        EXPECT_EQ(dbBlockRefWalkFailed(), !c.whole);
        // The lists are compared for the arrays as well, so a walk that gives up must have handed
        // out the same entities either way.
        EXPECT_EQ(byHand, shown);
    }
}
