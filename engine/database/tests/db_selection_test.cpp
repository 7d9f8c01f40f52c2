// The selection set of a block: selecting and deselecting, counts and extents, the grips built
// on the selection (per entity and for the whole selection), grip moves, and freed entities.
#include "engine/database/tests/db_selection_test_support.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

// Drives the selection of a block through SetEntity, UpdateGrips, Clear and DropEntity, and
// compares nodes, flags, counts and grips after each stage. SetEntity links or unlinks nodes and
// sets the entity's flag; grips follow when UpdateGrips is called, not by themselves. The
// fixture's two list helpers copy the linked nodes and grips into vectors, so a whole order can be
// compared at once. Those vectors hold plain pointers, so they are taken afresh after a rebuild or
// after an entity is freed.
class DbSelection : public ::testing::Test, protected SelectionDrawing {
protected:
    std::vector<const ZvDbEntity*> Listed() const
    {
        std::vector<const ZvDbEntity*> out;
        for (const ZvEntPtr* node = model->Selection().FirstNode(); node; node = node->NextNode())
            out.push_back(node->entity);
        return out;
    }
    std::vector<const ZvGrip*> GripList() const
    {
        std::vector<const ZvGrip*> out;
        for (const ZvGrip* g = model->Selection().FirstGrip(); g; g = g->NextGrip())
            out.push_back(g);
        return out;
    }
};

void ExpectAt(const CGePoint& p, double x, double y)
{
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so computed midpoints need not match
    // to the bit.
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
}

TEST_F(DbSelection, SelectingKeepsOrderFlagAndCount)
{
    GripEnt* a = AddSegment({0, 0}, {2, 2});
    GripEnt* b = AddSegment({5, 1}, {6, 4});
    GripEnt* c = AddSegment({-3, -1}, {0, 0});

    // b is selected before a although a was added first, so the list shows the order of selection
    // and not that of the block.
    EXPECT_TRUE(Sel().SetEntity(*b, true));
    EXPECT_TRUE(Sel().SetEntity(*a, true));
    // The result tells whether something changed: a second select, or a deselect of an unselected
    // entity, returns false and leaves the list alone.
    EXPECT_FALSE(Sel().SetEntity(*a, true)) << "selected twice";
    EXPECT_FALSE(Sel().SetEntity(*c, false)) << "deselecting an unselected entity";

    EXPECT_EQ(Listed(), (std::vector<const ZvDbEntity*>{b, a}));
    EXPECT_EQ(Sel().FirstNode()->id, b->id);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(c->IsSelected());
    EXPECT_EQ(Sel().Count(), 2);
    EXPECT_EQ(model->CountSelectedEntities(), 2);

    CGeRect ext;
    ASSERT_TRUE(model->GetSelExtents(ext));
    // The box joins a (0,0 to 2,2) and b (5,1 to 6,4). The unselected c would pull left to -3 and
    // bottom to -1.
    EXPECT_EQ(ext.left, 0);
    EXPECT_EQ(ext.bottom, 0);
    EXPECT_EQ(ext.right, 6);
    EXPECT_EQ(ext.top, 4);

    EXPECT_TRUE(Sel().SetEntity(*b, false));
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(Listed(), (std::vector<const ZvDbEntity*>{a}));
    EXPECT_EQ(Sel().Count(), 1);
    ASSERT_TRUE(model->GetSelExtents(ext));
    EXPECT_EQ(ext.right, 2);
}

TEST_F(DbSelection, ToggleAndDeletedEntitiesInTheExtents)
{
    GripEnt* a = AddSegment({0, 0}, {2, 2});
    GripEnt* b = AddSegment({10, 10}, {20, 20});
    // The last pass leaves a selected, which the extents below rely on.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        EXPECT_TRUE(Sel().SetEntity(*a, on));
        EXPECT_EQ(a->IsSelected(), on);
        EXPECT_EQ(Sel().Count(), on ? 1 : 0);
    }
    ASSERT_TRUE(Sel().SetEntity(*b, true));
    // Marking b as deleted neither frees nor deselects it: its node still counts, but its corner
    // at 20 no longer reaches the extents.
    ASSERT_TRUE(b->SetDeleted(true));
    CGeRect ext;
    ASSERT_TRUE(model->GetSelExtents(ext));
    EXPECT_EQ(ext.right, 2) << "a deleted entity adds nothing to the extents";
    EXPECT_EQ(Sel().Count(), 2);

    ASSERT_TRUE(Sel().SetEntity(*a, false));
    ASSERT_TRUE(Sel().SetEntity(*b, false));
    // With no nodes left there is no box to give, and the call says so by returning false.
    EXPECT_FALSE(model->GetSelExtents(ext));
}

TEST_F(DbSelection, DeselectingRemovesDuplicatesAndTheCountFollows)
{
    GripEnt* a = AddSegment({0, 0}, {1, 1});
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    // A reloaded entity comes back unflagged while its node stays.
    a->flags &= ~kEntFlagSelected;
    // SetEntity goes by the flag and does not search the list, so clearing the flag lets the same
    // entity in twice.
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    EXPECT_EQ(Sel().Count(), 2);
    EXPECT_EQ(Listed().size(), 2u);

    // One call has to remove both nodes. A node left behind would point to an entity that no
    // longer carries the flag.
    ASSERT_TRUE(Sel().SetEntity(*a, false));
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Sel().Count(), 0);
}

TEST_F(DbSelection, EntityOfAnotherBlockIsRefused)
{
    ZvDbBlock* other = drw.Blocks().AddBlock(u"Other");
    ASSERT_NE(other, nullptr);
    // Its home is the other block, so this selection must neither link it nor set its flag.
    auto* foreign = static_cast<GripEnt*>(other->AddEntity(std::make_unique<GripEnt>(other)));
    ASSERT_NE(foreign, nullptr);
    EXPECT_FALSE(Sel().SetEntity(*foreign, true));
    EXPECT_FALSE(foreign->IsSelected());
    EXPECT_EQ(Sel().Count(), 0);
}

TEST_F(DbSelection, ClearUnflagsEverythingAndLeavesWholeMode)
{
    GripEnt* a = AddSegment({0, 0}, {1, 1});
    GripEnt* b = AddSegment({2, 2}, {3, 3});
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    ASSERT_TRUE(Sel().SetEntity(*b, true));
    // Two more flags are set so that Clear can be seen to take one and leave the other.
    a->flags |= kEntFlagWork1 | kEntFlagMarked;
    Sel().UpdateGrips(true);
    ASSERT_EQ(Sel().GripCount(), kWholeSelGrips);

    Sel().Clear();
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(a->flags & kEntFlagWork1, 0u);
    EXPECT_NE(a->flags & kEntFlagMarked, 0u) << "only the selected flag and 0x4 go";
    EXPECT_EQ(Sel().Count(), 0);
    EXPECT_EQ(Sel().GripCount(), 0);
    EXPECT_TRUE(GripList().empty());
    EXPECT_FALSE(Sel().WholeMode());
}

TEST_F(DbSelection, BlockThatIsEmptiedOrFilledAgainLosesItsSelection)
{
    GripEnt* a = AddSegment({0, 0}, {1, 1});
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    Sel().UpdateGrips(false);
    model->ClearEntities();
    EXPECT_EQ(Sel().Count(), 0);
    EXPECT_EQ(Sel().GripCount(), 0);

    ZvDbBlock* source = drw.Blocks().AddBlock(u"Source");
    source->AddEntity(std::make_unique<GripEnt>(source));
    GripEnt* b = AddSegment({0, 0}, {1, 1});
    ASSERT_TRUE(Sel().SetEntity(*b, true));
    // The result 1 is the single entity of the source. After this call b is not used again; the
    // block is asked for its first entity instead.
    ASSERT_EQ(model->CopyContentFrom(*source), 1);
    EXPECT_EQ(Sel().Count(), 0);
    EXPECT_FALSE(model->FirstEntity()->IsSelected());
}

TEST_F(DbSelection, GripsOfSelectedEntitiesInSelectionOrder)
{
    GripEnt* a = AddSegment({0, 0}, {4, 0});
    GripEnt* b = AddSegment({0, 1}, {0, 3});
    // Not selected, so its grips must not turn up: the list holds 2 entities with 3 grips each.
    AddSegment({9, 9}, {9, 8});
    ASSERT_TRUE(Sel().SetEntity(*b, true));
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    a->Layer()->flags |= kLayerFlagLocked;
    // b goes to another layer, so the lock set on a's layer shows on the grips of a alone.
    b->StoreLayer(cut);

    Sel().UpdateGrips(false);
    const std::vector<const ZvGrip*> g = GripList();
    ASSERT_EQ(g.size(), 6u);
    EXPECT_EQ(Sel().GripCount(), 6);
    const ZvDbEntity* owners[] = {b, b, b, a, a, a};
    for (size_t i = 0; i < g.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g[i]->entity, owners[i]);
        // Grip numbers start again at 0 for the second entity: i = 4 is grip 1 of a, its end
        // point.
        EXPECT_EQ(g[i]->index, static_cast<int32_t>(i % 3));
        EXPECT_EQ(g[i]->locked, owners[i] == a);
        EXPECT_FALSE(g[i]->hot);
    }
    ExpectAt(g[0]->position, 0, 1);
    ExpectAt(g[1]->startPosition, 0, 3);
    ExpectAt(g[5]->position, 2, 0);
    EXPECT_EQ(g[5]->gripKind, kGripCenRot);
    // The third grip sits at the midpoint and carries the length in further and the direction in
    // angle: a is 4 long, and b runs straight up, which gives half of pi.
    EXPECT_DOUBLE_EQ(g[5]->further, 4.0);
    EXPECT_EQ(g[5]->tag, GripEnt::kTag);
    EXPECT_DOUBLE_EQ(g[2]->angle, std::numbers::pi / 2);
}

TEST_F(DbSelection, EntityWithoutGripsAddsNoneAndSwitchedOffGripsGiveNone)
{
    auto* plain = static_cast<TestEnt*>(model->AddEntity(std::make_unique<TestEnt>(model)));
    GripEnt* a = AddSegment({0, 0}, {1, 0});
    ASSERT_TRUE(Sel().SetEntity(*plain, true));
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    Sel().UpdateGrips(false);
    // All three come from a; the plain entity stays selected without stopping the build.
    EXPECT_EQ(Sel().GripCount(), 3);

    drw.settings.gripsEnabled = false;
    Sel().UpdateGrips(true);
    EXPECT_EQ(Sel().GripCount(), 0);
    EXPECT_TRUE(GripList().empty());
    EXPECT_FALSE(Sel().WholeMode()) << "with grips switched off the set does not enter whole-selection mode";
}

TEST_F(DbSelection, MoreEntitiesThanTheLimitShowNoGrips)
{
    drw.settings.gripsLimit = 10;
    std::vector<GripEnt*> lines;
    for (int i = 0; i < 11; ++i) {
        lines.push_back(AddSegment({0, static_cast<double>(i)}, {5, static_cast<double>(i)}));
        ASSERT_TRUE(Sel().SetEntity(*lines.back(), true));
    }
    Sel().UpdateGrips(false);
    // Eleven entities against a limit of 10 give no grips at all, not those of the first ten.
    EXPECT_EQ(Sel().GripCount(), 0);

    ASSERT_TRUE(Sel().SetEntity(*lines[4], false));
    EXPECT_EQ(Sel().GripCount(), 0) << "grips are not rebuilt by themselves";
    Sel().UpdateGrips(false);
    // Ten entities are exactly at the limit and still allowed: 10 times 3 grips.
    EXPECT_EQ(Sel().GripCount(), 30);
}

TEST_F(DbSelection, EndlessGripsStopAtTheLimitPerEntity)
{
    auto* endless = AddSegment<EndlessGripEnt>({1, 1}, {2, 2});
    ASSERT_TRUE(Sel().SetEntity(*endless, true));
    Sel().UpdateGrips(false);
    // This entity keeps offering grips, so without the cap on each entity the build would not end.
    EXPECT_EQ(Sel().GripCount(), kGripsPerEntityMax);
}

TEST_F(DbSelection, WholeSelectionGripsSurroundTheExtentsAndStayUntilCleared)
{
    GripEnt* a = AddSegment({0, 0}, {4, 2});
    GripEnt* b = AddSegment({2, 1}, {6, 8});
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    ASSERT_TRUE(Sel().SetEntity(*b, true));

    Sel().UpdateGrips(true);
    const std::vector<const ZvGrip*> g = GripList();
    ASSERT_EQ(g.size(), 10u);
    // The extents run from 0,0 to 6,8, with the centre at 3,4. Grips 0 and 1 share that centre and
    // differ in kind; the other eight go clockwise from the lower left corner, taking corners and
    // edge middles in turn.
    const CGePoint expected[] = {{3, 4}, {3, 4}, {0, 0}, {0, 4}, {0, 8}, {3, 8}, {6, 8}, {6, 4}, {6, 0}, {3, 0}};
    for (size_t i = 0; i < g.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g[i]->entity, nullptr);
        EXPECT_EQ(g[i]->index, static_cast<int32_t>(i));
        EXPECT_EQ(g[i]->gripKind, i == 1 ? kGripCenRot : kGripPoint);
        EXPECT_EQ(g[i]->angle, 0.0);
        ExpectAt(g[i]->position, expected[i].x, expected[i].y);
    }

    // Passing false does not leave whole mode, so the same ten handles are built again. Clear is
    // what ends the mode, as the last part shows.
    Sel().UpdateGrips(false);
    EXPECT_TRUE(Sel().WholeMode());
    EXPECT_EQ(Sel().GripCount(), kWholeSelGrips);

    ASSERT_TRUE(Sel().SetEntity(*a, false));
    ASSERT_TRUE(Sel().SetEntity(*b, false));
    Sel().UpdateGrips(false);
    EXPECT_EQ(Sel().GripCount(), 0) << "no handles around an empty selection";

    Sel().Clear();
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    Sel().UpdateGrips(false);
    EXPECT_FALSE(Sel().WholeMode());
    EXPECT_EQ(Sel().GripCount(), 3);
}

TEST_F(DbSelection, GripMovedThroughPutGripShowsAfterRebuild)
{
    GripEnt* a = AddSegment({0, 0}, {4, 0});
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    Sel().UpdateGrips(false);

    const ZvGrip* end = GripList()[1];
    // PutGrip changes the entity and not the grip, so the grips keep their old places until
    // UpdateGrips runs again.
    ASSERT_TRUE(end->entity->PutGrip(end->index, {4, 3}, 0.0, 0));
    ExpectAt(a->end, 4, 3);
    // The segment has grips 0 to 2, so index 3 is refused.
    EXPECT_FALSE(a->PutGrip(3, {1, 1}, 0.0, 0));

    const ZvGrip* mid = GripList()[2];
    // The midpoint of 0,0 to 4,3 is 2,1.5. Putting it at 12,11.5 shifts both ends by 10,10 and
    // keeps the length.
    ASSERT_TRUE(mid->entity->PutGrip(mid->index, {12, 11.5}, mid->angle, 0));
    ExpectAt(a->start, 10, 10);
    ExpectAt(a->end, 14, 13);

    Sel().UpdateGrips(false);
    const std::vector<const ZvGrip*> g = GripList();
    ASSERT_EQ(g.size(), 3u);
    ExpectAt(g[0]->position, 10, 10);
    ExpectAt(g[1]->startPosition, 14, 13);
    // The rebuilt length is that of the vector 4,3, which is 5.
    EXPECT_DOUBLE_EQ(g[2]->further, 5.0);
    CGeRect ext;
    ASSERT_TRUE(model->GetSelExtents(ext));
    EXPECT_EQ(ext.left, 10);
    EXPECT_EQ(ext.top, 13);
}

TEST_F(DbSelection, FindPointNearTakesSelectedPointsInASquareWithItsBounds)
{
    GripEnt* line = AddSegment({5, 5}, {6, 6});
    GripEnt* far = AddSegment({9, 9}, {9, 9}, kEntTypePoint);
    GripEnt* near = AddSegment({5, 5}, {5, 5}, kEntTypePoint);
    GripEnt* unselected = AddSegment({5.5, 5}, {5.5, 5}, kEntTypePoint);
    for (GripEnt* e : {line, far, near})
        ASSERT_TRUE(Sel().SetEntity(*e, true));

    // A distance of 0 still finds a point that lies exactly there. The line also starts at 5,5 and
    // was selected first, but is not of the point type.
    EXPECT_EQ(Sel().FindPointNear({5, 5}, 0.0), near) << "lines are skipped";
    // The point is 0.5 away on both axes, about 0.71 in a straight line, so a circle of 0.5 would
    // miss it while the square takes it.
    EXPECT_EQ(Sel().FindPointNear({5.5, 4.5}, 0.5), near) << "the bounds are included";
    EXPECT_EQ(Sel().FindPointNear({5.5, 5}, 0.25), nullptr) << "unselected points are not found";
    EXPECT_FALSE(unselected->IsSelected());
    EXPECT_EQ(Sel().FindPointNear({9.5, 8.6}, 0.5), far);
}

TEST(ZvGrip, InitAndInitFrom)
{
    ZvGrip t;
    // Values other than zero are put in first, so the reset by Init can be seen.
    t.angle = 3;
    t.further = 4;
    t.Init(nullptr, 5, {1, 2}, kGripArcRad);
    EXPECT_EQ(t.index, 5);
    EXPECT_EQ(t.gripKind, kGripArcRad);
    ExpectAt(t.startPosition, 1, 2);
    EXPECT_EQ(t.angle, 0.0);
    EXPECT_EQ(t.further, 0.0);

    t.position = {7, 8};
    t.angle = 0.5;
    t.further = 2.5;
    t.locked = true;
    t.hot = true;
    t.tag = 9;
    // An index of -1 keeps the source's 5, while 0 and above replace it; 0 is a real index and
    // does not mean keep.
    for (const auto& [index, expected] : {std::pair{-1, 5}, std::pair{0, 0}, std::pair{3, 3}}) {
        SCOPED_TRACE(index);
        ZvGrip copy;
        // Both the source and the target are hot beforehand, so a false afterwards shows that
        // InitFrom clears the mark instead of copying or keeping it.
        copy.hot = true;
        copy.InitFrom(t, index);
        EXPECT_EQ(copy.index, expected);
        ExpectAt(copy.position, 7, 8);
        ExpectAt(copy.startPosition, 1, 2);
        EXPECT_EQ(copy.gripKind, kGripArcRad);
        EXPECT_EQ(copy.angle, 0.5);
        EXPECT_EQ(copy.further, 2.5);
        EXPECT_TRUE(copy.locked);
        EXPECT_EQ(copy.tag, 9);
        EXPECT_FALSE(copy.hot);
    }
}

TEST(ZvGrip, HandlePointLiesAlongTheAngleForTurningKinds)
{
    struct Case {
        uint8_t kind;
        double angle;
        double dx;
        double dy;
    };
    // Grip size 4 pixels, pixel size 0.5.
    const Case cases[] = {
        {kGripPoint, 1.0, 0, 0},   {kGripCenRot, 0.0, 16, 0},     {kGripAngle, 0.0, 8, 0},
        {kGripAngle2, 0.0, 14.5, 0}, {kGripFar, 0.0, 7, 0},       {kGripCenRot, std::numbers::pi / 2, 0, 16},
        {kGripBezier, 0.0, 0, 0},  {kGripBezier0, 0.0, 0, 0},     {kGripArcRad, 2.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ZvGrip g;
        g.Init(nullptr, 0, {10, 20}, c.kind);
        // Set after Init, which puts the angle back to 0.
        g.angle = c.angle;
        // Four pixels of 0.5 make 2 drawing units, and the offsets in the table are drawing units
        // too. A quarter turn moves the 16 of kGripCenRot from x to y, so the handle goes from
        // 26,20 to 10,36. The cosine of the rounded angle is not exactly 0, hence the tolerance.
        const CGePoint h = g.GetHandlePoint(4.0, 0.5);
        EXPECT_NEAR(h.x, 10 + c.dx, 1e-12);
        EXPECT_NEAR(h.y, 20 + c.dy, 1e-12);
    }
}

// Freed entities: the freeing hook takes them out of the selection and the grips.

TEST_F(DbSelection, PurgedEntityLeavesSelectionAndGrips)
{
    GripEnt* a = AddSegment({0, 0}, {4, 0});
    GripEnt* b = AddSegment({0, 5}, {1, 6});
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    ASSERT_TRUE(Sel().SetEntity(*b, true));
    Sel().UpdateGrips(false);
    ASSERT_EQ(Sel().GripCount(), 6);

    ASSERT_TRUE(a->SetDeleted(true));
    // Purge frees a, so the pointer must not be followed from here on; the checks below use b and
    // the lists.
    model->Purge();
    EXPECT_EQ(Listed(), (std::vector<const ZvDbEntity*>{b}));
    EXPECT_EQ(Sel().Count(), 1);
    EXPECT_EQ(Sel().GripCount(), 3);
    for (const ZvGrip* g : GripList())
        EXPECT_EQ(g->entity, b);
    CGeRect ext;
    ASSERT_TRUE(model->GetSelExtents(ext));
    // The bottom is that of b; a node still held for a would have brought it down to 0.
    EXPECT_EQ(ext.bottom, 5);
}

TEST_F(DbSelection, EntityFreedWithoutItsIdentifierIsStillDropped)
{
    GripEnt* a = AddSegment({0, 0}, {4, 0});
    GripEnt* b = AddSegment({0, 5}, {1, 6});
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    ASSERT_TRUE(Sel().SetEntity(*b, true));
    Sel().UpdateGrips(false);

    // The way marked entities are freed: identifier 0, then the list deletes them.
    a->id = 0;
    // The entity has identifier 0 by the time it is freed, while the selection took it in under
    // another. The drop therefore cannot depend on the entity's current identifier.
    ASSERT_EQ(model->Entities().DeleteZeroId(), 1);
    EXPECT_EQ(Listed(), (std::vector<const ZvDbEntity*>{b}));
    EXPECT_EQ(Sel().Count(), 1);
    EXPECT_EQ(Sel().GripCount(), 3);
    // Clear goes over the nodes that are left and unflags their entities, so a node kept for the
    // freed a would be followed here.
    Sel().Clear();
    EXPECT_FALSE(b->IsSelected());
}

TEST_F(DbSelection, DroppingKeepsWholeSelectionGripsAndOtherNodes)
{
    GripEnt* a = AddSegment({0, 0}, {4, 0});
    GripEnt* b = AddSegment({0, 5}, {1, 6});
    GripEnt* unselected = AddSegment({7, 7}, {8, 8});
    ASSERT_TRUE(Sel().SetEntity(*a, true));
    ASSERT_TRUE(Sel().SetEntity(*b, true));
    Sel().UpdateGrips(true);

    // Dropping an entity that has no node must leave the other nodes alone.
    Sel().DropEntity(*unselected);
    EXPECT_EQ(Sel().Count(), 2);
    Sel().DropEntity(*a);
    EXPECT_EQ(Listed(), (std::vector<const ZvDbEntity*>{b}));
    EXPECT_EQ(Sel().GripCount(), kWholeSelGrips) << "whole-selection grips belong to no entity";
    EXPECT_TRUE(a->IsSelected()) << "the entity being freed is not touched";
}

TEST(DbSelectionLifetime, DrawingWithASelectionGoesCleanly)
{
    // Held by pointer so that the drawing can be destroyed at a chosen moment, while a is still
    // selected and has grips.
    auto d = std::make_unique<SelectionDrawing>();
    GripEnt* a = d->AddSegment({0, 0}, {1, 1});
    GripEnt* b = d->AddSegment({2, 2}, {3, 3});
    ASSERT_TRUE(d->Sel().SetEntity(*a, true));
    ASSERT_TRUE(d->Sel().SetEntity(*b, true));
    d->Sel().UpdateGrips(false);
    ASSERT_TRUE(b->SetDeleted(true));
    d->model->Purge();
    EXPECT_EQ(d->Sel().Count(), 1);
    // There is no value to check after this: the test passes if the selection, its grips and the
    // entities can be torn down together without a crash.
    d.reset();
}

} // namespace
