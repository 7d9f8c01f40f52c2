// Picking, box marking and selection of a block with their events, its extents, the clearing
// operations and the copy of entities between blocks.
#include "engine/base/yqanswer.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_ask.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo.h"
#include "engine/database/tests/db_block_test_support.h"
#include "engine/database/tests/db_event_test_support.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_handles.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>

namespace {

// Segments from (x, y) to (x + 1, y + 1), all in model space.
class DbBlockPick : public EventFixture {
protected:
    // pickAdd lives in dbState(), which does not belong to the fixture's drawing. It is reset
    // before and after each test, so a test that leaves it true, as the SelectMarked table can,
    // does not change how selection works in the next one.
    DbBlockPick() { dbState().pickAdd = false; }
    ~DbBlockPick() override { dbState().pickAdd = false; }

    // Update() runs only after both end points are set, so what it derives belongs to the final
    // segment. Without a code the entity gets the test type. Other codes give it the type of a
    // clip rectangle, viewport or construction line, which the block treats by rules of their own.
    TestEnt* At(double x, double y, uint16_t code = kTestEntType)
    {
        TestEnt* e = Add(code);
        e->start = {x, y};
        e->end = {x + 1.0, y + 1.0};
        e->Update();
        return e;
    }
    // The box for a segment made by At() at the same point, with 2 units of margin on each side.
    // For (0, 0) the segment ends at (1, 1) and the box runs from (-2, -2) to (3, 3).
    static CGeRect Around(double x, double y) { return {x - 2.0, y - 2.0, x + 3.0, y + 3.0}; }
};

TEST_F(DbBlockPick, TopMostEligibleEntityIsPickedAndAVetoGoesOnBelow)
{
    // Both segments cover the same ground, so only their order in the list can decide the pick.
    // The one added later lies on top.
    TestEnt* lower = At(0, 0);
    TestEnt* upper = At(0, 0);
    EXPECT_EQ(model->PickEntity(Around(0, 0), false, kRegenStepNone), upper);

    // Listening starts after the first pick, so the log holds only the events of the pick below.
    Listen(kEventPickEnt);
    // A return code of 1 refuses the candidate named in the event. The handler refuses only the
    // upper entity, so the pick goes on to the lower one, which gets an event of its own and is
    // accepted.
    eventLog().during = [&](ZvEventRec& rec) {
        if (rec.payload.entity == upper->Handle())
            dbEventReturnCode(1);
    };
    EXPECT_EQ(model->PickEntity(Around(0, 0), false, kRegenStepNone), lower);
    // One event per candidate tried, from the top down. The payload also carries the pick box:
    // reals[0] is its left edge, 0 - 2 = -2.
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].payload.entity, upper->Handle());
    EXPECT_EQ(Seen()[1].payload.entity, lower->Handle());
    EXPECT_EQ(Seen()[1].payload.reals[0], -2.0);
}

TEST_F(DbBlockPick, ClipRectanglesArePickedOnlyInTheirOwnMode)
{
    // The clip rectangle is added first and so lies below the plain entity. Picking it with the
    // flag true shows that the plain one on top is passed over, not merely beaten by order.
    TestEnt* clip = At(0, 0, kEntTypeClipRect);
    TestEnt* plain = At(0, 0);
    EXPECT_EQ(model->PickEntity(Around(0, 0), false, kRegenStepNone), plain);
    EXPECT_EQ(model->PickEntity(Around(0, 0), true, kRegenStepNone), clip);
    // Setting the flag erases the entity but leaves it in the list. The pick must skip it and must
    // not fall back to the clip rectangle below, which is still there but belongs to the other
    // mode.
    plain->flags |= kEntFlagDeleted;
    EXPECT_EQ(model->PickEntity(Around(0, 0), false, kRegenStepNone), nullptr);
}

TEST_F(DbBlockPick, LayerAndVisibilityRulesDecideWhatMayBePicked)
{
    // arrange also receives the fixture, because some rules depend on the drawing's settings and
    // current layer and not on the entity. The one expected result holds for picking and for box
    // marking alike.
    struct Case {
        const char* what;
        std::function<void(DbBlockPick&, TestEnt&)> arrange;
        bool picked;
    };
    const Case cases[] = {
        {"plain", [](DbBlockPick&, TestEnt&) {}, true},
        {"hidden", [](DbBlockPick&, TestEnt& e) { e.flags |= kEntFlagHidden; }, false},
        {"layer off", [](DbBlockPick&, TestEnt& e) { e.Layer()->flags |= kLayerBitOff; }, false},
        {"locked", [](DbBlockPick&, TestEnt& e) { e.Layer()->SetLocked(true); }, false},
        {"locked, selectable",
         [](DbBlockPick& f, TestEnt& e) {
             e.Layer()->SetLocked(true);
             f.drw.selectionLocked = true;
         },
         true},
        {"not on the current layer",
         [](DbBlockPick& f, TestEnt&) {
             // The entity is on layer0. With selectByLayer on, making cut current excludes it,
             // while the next case makes layer0 current and gets it back.
             f.drw.settings.selectByLayer = true;
             f.drw.Layers().SetCurrent(f.cut);
         },
         false},
        {"on the current layer",
         [](DbBlockPick& f, TestEnt&) {
             f.drw.settings.selectByLayer = true;
             f.drw.Layers().SetCurrent(f.layer0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Layer flags and drawing settings outlive the entities, so clearing the block is not
        // enough. Each one a case may change is put back here, or a locked layer would carry over
        // into the cases that follow.
        model->ClearEntities();
        layer0->flags &= ~(kLayerBitOff | kLayerBitLocked);
        drw.selectionLocked = false;
        drw.settings.selectByLayer = false;
        TestEnt* e = At(0, 0);
        c.arrange(*this, *e);
        // Comparing the result with e first lets one check serve both outcomes: where picked is
        // false, e must not come back.
        EXPECT_EQ(model->PickEntity(Around(0, 0), false, kRegenStepNone) == e, c.picked);
        EXPECT_EQ(model->MarkEntitiesInBox(Around(0, 0), false, false, kRegenStepNone), c.picked ? 1 : 0);
        model->ClearMarks();
    }
}

TEST_F(DbBlockPick, HiddenViewportOnALayerThatIsOffCanStillBePicked)
{
    // Hidden and on a layer that is off: either condition alone rules out a plain entity in the
    // table above, but a viewport is picked in spite of both.
    TestEnt* viewport = At(0, 0, kEntTypeViewport);
    viewport->flags |= kEntFlagHidden;
    layer0->flags |= kLayerBitOff;
    EXPECT_EQ(model->PickEntity(Around(0, 0), false, kRegenStepNone), viewport);
}

TEST_F(DbBlockPick, BoxMarksWhatLiesInsideAndTheMarksCanBeCleared)
{
    At(0, 0);
    At(10, 10);
    At(50, 50);
    // The segments at 0 and 10 end at 1 and 11 and so fit into the box from -1 to 12. The one at
    // 50 lies outside, which leaves 2.
    EXPECT_EQ(model->MarkEntitiesInBox({-1, -1, 12, 12}, false, false, kRegenStepNone), 2);
    model->ClearMarks();
    for (const ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        EXPECT_EQ(e->flags & kEntFlagMarked, 0u);
}

TEST_F(DbBlockPick, SelectMarkedFollowsPickAddAndShift)
{
    // The last three fields are the expected event values: int1 is 1 when the marked entities are
    // being selected and 0 when they are being taken out, changed counts the boxed entities whose
    // state really changes, and after is the size of the whole selection.
    struct Case {
        bool pickAdd;
        bool shift;
        bool alreadySelected; // the first of the two boxed entities
        int32_t int1;
        int32_t changed;
        int32_t after;
    };
    // An entity outside the box is selected beforehand in every case.
    const Case cases[] = {
        {true, false, true, 1, 1, 3},
        {true, true, true, 0, 1, 1},
        {false, true, false, 1, 2, 3},
        {false, false, false, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pick-add " << c.pickAdd << " shift " << c.shift);
        model->ClearEntities();
        dbState().pickAdd = c.pickAdd;
        TestEnt* outside = At(50, 50);
        TestEnt* first = At(0, 0);
        At(1, 1);
        model->SelectEnt(*outside, true);
        if (c.alreadySelected)
            model->SelectEnt(*first, true);
        // From the second case on, listening is already active while the starting selection is
        // built. Clearing the log here drops those events, so that the single event expected below
        // can only come from the box.
        Listen(kEventSelect);
        eventLog().seen.clear();
        ASSERT_EQ(model->MarkEntitiesInBox({-1, -1, 3, 3}, false, false, kRegenStepNone), 2);
        model->SelectMarked(c.shift, false);
        EXPECT_EQ(model->CountSelectedEntities(), c.after);
        ASSERT_EQ(Seen().size(), 1u);
        const ZvEventPayload& p = Seen()[0].payload;
        EXPECT_EQ(p.block, model->Handle());
        EXPECT_EQ(p.ints[0], c.int1);
        EXPECT_EQ(p.ints[1], c.changed);
        EXPECT_EQ(p.ints[2], c.after);
        // The marks are used up by SelectMarked: none may remain on any entity, or the next box
        // would select entities it does not contain.
        for (const ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            EXPECT_EQ(e->flags & kEntFlagMarked, 0u);
    }
}

TEST_F(DbBlockPick, FirstBoxIntoAnEmptySelectionShowsFrameGripsAndLaterOnesKeepTheMode)
{
    At(0, 0);
    At(10, 10);
    model->MarkEntitiesInBox({-1, -1, 2, 2}, false, false, kRegenStepNone);
    // pickAdd is false here, so it is the true shift argument that makes each box add to the
    // selection instead of replacing it.
    model->SelectMarked(true, false);
    EXPECT_TRUE(model->Selection().WholeMode());
    model->MarkEntitiesInBox({9, 9, 12, 12}, false, false, kRegenStepNone);
    model->SelectMarked(true, false);
    EXPECT_TRUE(model->Selection().WholeMode());
    EXPECT_EQ(model->CountSelectedEntities(), 2);

    // Emptying the selection makes the next box a first one again. Only then can the second
    // argument of SelectMarked, now true, show that it turns whole mode off.
    model->Unselect();
    model->MarkEntitiesInBox({-1, -1, 2, 2}, false, false, kRegenStepNone);
    model->SelectMarked(true, true);
    EXPECT_FALSE(model->Selection().WholeMode());
}

TEST_F(DbBlockPick, ABoxThatMarksNothingChangesNothingAndReportsNothing)
{
    TestEnt* e = At(0, 0);
    model->SelectEnt(*e, true);
    Listen(kEventSelect);
    // Without shift and pick-add a box normally replaces the selection. With nothing marked it
    // must return before doing so, which is why the entity selected beforehand stays selected.
    model->SelectMarked(false, false);
    EXPECT_EQ(model->CountSelectedEntities(), 1);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(DbBlockPick, SelectionOperationsReportOnceWithTheirFields)
{
    TestEnt* a = At(0, 0);
    At(5, 5);
    TestEnt* erased = At(9, 9);
    erased->flags |= kEntFlagDeleted;
    Listen(kEventSelect);
    model->Unselect();
    EXPECT_TRUE(Seen().empty()) << "an empty selection reports nothing";

    // SelectEnt returns whether the state changed. Selecting the same entity again gives false and
    // sends no event, so the log holds one entry after both calls.
    EXPECT_TRUE(model->SelectEnt(*a, true));
    EXPECT_FALSE(model->SelectEnt(*a, true));
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.entity, a->Handle());
    EXPECT_EQ(Seen()[0].payload.ints[0], 1);
    EXPECT_EQ(Seen()[0].payload.ints[1], 1);
    EXPECT_EQ(Seen()[0].payload.ints[2], 1);

    eventLog().seen.clear();
    // Two events follow. The first has a total of 0, as the old selection of one entity is
    // dropped. The second reports all three entities as newly selected, the one that was selected
    // before included.
    EXPECT_EQ(model->SelectAll(), 3) << "erased entities still in the list are included";
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].payload.ints, (std::array<int32_t, kEventValues>{}));
    // The handle is 0 where an event stands for a whole group of entities. Only the selection of a
    // single entity names it.
    EXPECT_EQ(Seen()[1].payload.entity, 0u);
    EXPECT_EQ(Seen()[1].payload.ints[0], 1);
    EXPECT_EQ(Seen()[1].payload.ints[1], 3);
    EXPECT_EQ(Seen()[1].payload.ints[2], 3);

    eventLog().seen.clear();
    model->Unselect();
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.entity, 0u);
    EXPECT_EQ(model->CountSelectedEntities(), 0);
}

TEST_F(DbBlockPick, EntitiesAtAPointStopAtEightInListOrderAndSkipSnapOffLayers)
{
    std::vector<TestEnt*> all;
    for (int i = 0; i < 10; ++i)
        all.push_back(At(0, 0));
    // The size of the array limits the search: ten entities match, eight are returned. They come
    // from the front of the list, oldest first, the reverse of PickEntity, which prefers the
    // newest.
    std::array<ZvDbEntity*, 8> found{};
    ASSERT_EQ(model->GetEntitiesAt(Around(0, 0), found, kRegenStepNone), 8);
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i], all[i]);
    layer0->SetOsnap(false);
    EXPECT_EQ(model->GetEntitiesAt(Around(0, 0), found, kRegenStepNone), 0);
}

TEST_F(DbBlockPick, ExtentsGrownEntityByEntityEqualAFullRecomputation)
{
    // The points push out different edges in turn. The left edge comes from (-7, 2) and the bottom
    // from (10, -5). The right is 10 + 1 = 11 and the top 20 + 1 = 21, because each segment
    // reaches one unit beyond its start. The point (0, 0) adds nothing.
    const std::array<CGePoint, 5> corners = {{{3, 4}, {-7, 2}, {10, -5}, {0, 0}, {2, 20}}};
    for (const CGePoint& p : corners) {
        model->UpdateExtents(At(p.x, p.y));
    }
    // Taken by value, because the recomputation that follows overwrites model->extents.
    const CGeRect grown = model->extents;
    model->UpdateExtents();
    EXPECT_EQ(grown.left, model->extents.left);
    EXPECT_EQ(grown.bottom, model->extents.bottom);
    EXPECT_EQ(grown.right, model->extents.right);
    EXPECT_EQ(grown.top, model->extents.top);
    // Fixed numbers as well, since the comparison above would also pass if both ways went wrong in
    // the same manner.
    EXPECT_EQ(model->extents.left, -7.0);
    EXPECT_EQ(model->extents.top, 21.0);
}

TEST_F(DbBlockPick, ConstructionLinesAndClipRectanglesNeverWidenTheExtents)
{
    // The construction line's class says in its record that it reaches without end.
    const auto make = [](ZvDbBlock& b) -> std::unique_ptr<ZvDbEntity> { return std::make_unique<TestEnt>(&b); };
    // The call hands back the record it replaces, which must be set again at the end because the
    // class table is not part of the drawing. The checks in between are EXPECT and not ASSERT, so
    // a failure does not skip that step.
    const DbEntityClass oldXline = dbSetEntityClass(kEntTypeXline, {.make = make, .caps = kDbClassUnbounded});
    model->UpdateExtents(At(0, 0));
    // If it counted, this line would move the right edge to 101, and the clip rectangle below
    // would move the left edge to -100. Growing by one entity, recomputing and Update() must all
    // leave both out.
    model->UpdateExtents(At(100, 100, kEntTypeXline));
    model->UpdateExtents(At(-100, -100, kEntTypeClipRect));
    EXPECT_EQ(model->extents.right, 1.0);
    model->UpdateExtents();
    EXPECT_EQ(model->extents.left, 0.0);
    EXPECT_EQ(model->extents.right, 1.0);
    model->Update();
    EXPECT_EQ(model->extents.right, 1.0);
    dbSetEntityClass(kEntTypeXline, oldXline);
}

TEST_F(DbBlockPick, EmptyBlockReportsTheDefaultSquareAndHiddenEntitiesDoNotCount)
{
    const CGeRect empty = model->GetExtents();
    EXPECT_EQ(empty.right, 100.0);
    EXPECT_EQ(empty.top, 100.0);
    TestEnt* hidden = At(5, 5);
    hidden->flags |= kEntFlagHidden;
    // The only entity is hidden, so the block counts as empty and reports the default square
    // again.
    model->UpdateExtents();
    EXPECT_EQ(model->GetExtents().right, 100.0);
    // ShowAllHidden returns how many entities it made visible and also brings the extents up to
    // date: the right edge is 5 + 1 = 6 without a further UpdateExtents call.
    EXPECT_EQ(model->ShowAllHidden(), 1);
    EXPECT_EQ(model->GetExtents().right, 6.0);
}

TEST_F(DbBlockPick, ExtentsEventFiresOnlyWhenTheExtentsChange)
{
    TestEnt* e = At(0, 0);
    Listen(kEventExtents);
    // This first recomputation takes in the entity and sends the one event. The second
    // recomputation and the growth by e arrive at the same rectangle and stay silent.
    model->UpdateExtents();
    model->UpdateExtents();
    model->UpdateExtents(e);
    EXPECT_EQ(Seen().size(), 1u);
    model->UpdateExtents(At(5, 5));
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[1].payload.reals[2], 6.0);
}

TEST_F(DbBlockPick, RecomputedModelSpaceGivesTheDefaultViewportItsCentre)
{
    At(2, 4);
    // The scale is set to 0 beforehand so that the 1 found below must come from the recomputation.
    // The centre is that of the segment from (2, 4) to (3, 5), which is (2.5, 4.5).
    drw.viewportScale = 0.0;
    model->UpdateExtents();
    EXPECT_EQ(drw.viewportX, 2.5);
    EXPECT_EQ(drw.viewportY, 4.5);
    EXPECT_EQ(drw.viewportScale, 1.0);
}

TEST_F(DbBlockPick, ClearingAndPurgingCountAndLeaveNoHandleOrUndoRecordBehind)
{
    TestEnt* onCut = At(0, 0);
    onCut->StoreLayer(cut);
    TestEnt* kept = At(1, 1);
    TestEnt* erased = At(2, 2);
    erased->flags |= kEntFlagDeleted;
    // The handles are read while the entities still exist. After the purge and the clearing the
    // pointers must not be used, and only the handle table can be asked.
    const ApiHandle cutHandle = onCut->Handle();
    const ApiHandle erasedHandle = erased->Handle();
    drw.UndoManager().BeginGroup();
    drw.UndoManager().AddEntity(*onCut);
    drw.UndoManager().AddEntity(*erased);
    drw.UndoManager().EndGroup();

    // A null layer counts across all layers. The erased entity is still in the list but is not
    // counted, which leaves onCut and kept.
    EXPECT_EQ(model->CountEntities(nullptr), 2);
    EXPECT_EQ(model->CountEntities(cut), 1);
    EXPECT_EQ(model->Purge(), 1);
    EXPECT_EQ(model->Clear(cut), 1);
    EXPECT_EQ(apiHandles().Find(cutHandle, ApiHandleKind::Entity), nullptr);
    EXPECT_EQ(apiHandles().Find(erasedHandle, ApiHandleKind::Entity), nullptr);
    // The records forgot both entities: undoing touches neither (ASan would see a freed one).
    drw.UndoManager().Undo(*model);
    EXPECT_EQ(model->FirstEntity(), kept);
    // Without a layer the whole block is emptied. The result is 0 although kept goes, so it cannot
    // be used as a count the way the result for a single layer can.
    EXPECT_EQ(model->Clear(nullptr), 0);
    EXPECT_EQ(model->FirstEntity(), nullptr);
}

// Copies between blocks: same drawing, another drawing with the blocks references bring along.
class DbBlockCopyFrom : public ::testing::Test {
protected:
    // The drawings get different identities, because between drawings of the same identity blocks
    // are kept as they are. The entity counts tell the outcomes apart: the source's Bolt has two
    // and the target's BOLT one. The names differ only in case and are meant to match.
    DbBlockCopyFrom() : answersScope(answers)
    {
        yqLangAddDefaults();
        dbState().blockReloadAnswer = 0;
        source.InitNew();
        target.InitNew();
        source.SetIdFromText(u"A1");
        target.SetIdFromText(u"B2");
        sourceModel = source.Blocks().FirstBlock();
        targetModel = target.Blocks().FirstBlock();
        bolt = source.Blocks().AddBlock(u"Bolt");
        AddTestEnt(*bolt, 1, 1);
        AddTestEnt(*bolt, 2, 2);
        AddTestEnt(*sourceModel, 5, 5);
        ref = sourceModel->AddBlockRef(bolt, {0, 0}, 1, 1, 0);
        targetBolt = target.Blocks().AddBlock(u"BOLT");
        AddTestEnt(*targetBolt, 9, 9);
    }
    ~DbBlockCopyFrom() override
    {
        dbState().blockReloadAnswer = 0;
        yqLangInit();
    }

    // The order of these members matters, as they are destroyed in reverse. The test class is set
    // up before the drawings and outlives their entities, and answers exists before the scope that
    // is built from it.
    TestEntClassScope testClass;
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope;
    ZvDbDrawing source;
    ZvDbDrawing target;
    ZvDbBlock* sourceModel = nullptr;
    ZvDbBlock* targetModel = nullptr;
    ZvDbBlock* bolt = nullptr;
    ZvDbBlock* targetBolt = nullptr;
    ZvDbBlockRef* ref = nullptr;
};

TEST_F(DbBlockCopyFrom, ReloadModeDecidesWhetherAnExistingBlockIsRefilled)
{
    struct Case {
        int32_t mode;
        int32_t answer; // 0: no question expected
        size_t boltEntities;
    };
    // A count of 1 means the target's block kept its own entity, 2 that it was refilled from the
    // source's Bolt. Asking must end like one or the other, depending on the answer.
    const Case cases[] = {
        {kBlockOverwriteNo, 0, 1},
        {kBlockOverwriteYes, 0, 2},
        {kBlockOverwriteAsk, kAskYes, 2},
        {kBlockOverwriteAsk, kAskNo, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.answer);
        targetModel->ClearEntities();
        targetBolt->ClearEntities();
        AddTestEnt(*targetBolt, 9, 9);
        // A copy leaves this flag on the block it fills. It is cleared together with the entities
        // so that each case starts from the same block.
        targetBolt->flags &= ~kBlockFlagCopied;
        answers.Clear();
        if (c.answer)
            answers.ExpectDialog(c.answer);
        // Two entities are copied, the segment and the reference. Those that go into the
        // referenced block are not part of the count.
        EXPECT_EQ(targetModel->CopyEntitiesFrom(*sourceModel, true, false, c.mode, 0), 2);
        EXPECT_EQ(targetBolt->Entities().Count(), c.boltEntities);
        // A scripted answer that is still pending would mean that the question was never asked.
        EXPECT_EQ(answers.PendingAnswers(), 0u);
        // The reference was added last to the source and copies keep the order, so its copy is the
        // last entity. It must point to the target's own block, whether that was refilled or not.
        const auto* copiedRef = dbAsBlockRef(targetModel->Entities().Last() ? static_cast<ZvDbEntity*>(targetModel->Entities().Last()) : nullptr);
        ASSERT_NE(copiedRef, nullptr);
        EXPECT_EQ(copiedRef->RefBlock(), targetBolt);
    }
}

TEST_F(DbBlockCopyFrom, DrawingsOfTheSameIdentityKeepTheirBlocks)
{
    // With equal identities even the overwrite mode leaves BOLT alone, while the two entities
    // themselves are still copied.
    target.SetIdFromText(u"A1");
    EXPECT_EQ(targetModel->CopyEntitiesFrom(*sourceModel, false, false, kBlockOverwriteYes, 0), 2);
    EXPECT_EQ(targetBolt->Entities().Count(), 1u);
}

TEST_F(DbBlockCopyFrom, ANewBlockIsMadeAndFilledAndTheCopyIsMarked)
{
    // Renaming the target's block leaves the reference without a match. The mode that forbids
    // overwriting does not prevent a missing block from being made.
    targetBolt->SetName(u"Nut");
    EXPECT_EQ(targetModel->CopyEntitiesFrom(*sourceModel, false, false, kBlockOverwriteNo, 0), 2);
    ZvDbBlock* made = target.Blocks().FindBlock(u"Bolt");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Entities().Count(), 2u);
    EXPECT_EQ(targetModel->flags & (kBlockFlagCopied | kBlockFlagChanged), kBlockFlagCopied | kBlockFlagChanged);
}

TEST_F(DbBlockCopyFrom, ClipboardMarkedEntitiesAreCopiedAndTheirCopiesSelected)
{
    ZvDbEntity* marked = sourceModel->FirstEntity();
    // Only the segment is marked. With the third argument true the reference is left out, so the
    // copies below return 1 and not 2.
    marked->flags |= kEntFlagClipboard;
    EXPECT_EQ(sourceModel->CopyEntitiesFrom(*sourceModel, false, true, kBlockOverwriteNo, 0), 0)
        << "a block is not copied onto itself";
    sourceModel->SetBasePoint({7.0, 9.0});
    sourceModel->SetDescription(u"source");
    targetModel->SetBasePoint({1.0, 2.0});
    EXPECT_EQ(targetModel->CopyEntitiesFrom(*sourceModel, false, true, kBlockOverwriteNo, 0), 1);
    ASSERT_EQ(targetModel->CountSelectedEntities(), 1);
    EXPECT_EQ(targetModel->BasePoint().x, 1.0) << "a paste leaves the block its own base point";
    EXPECT_EQ(targetModel->BasePoint().y, 2.0);
    EXPECT_TRUE(targetModel->Description().empty());
    // The copy drops the clipboard flag, while the original keeps it. That is why the same entity
    // can be pasted once more into the other block below.
    EXPECT_EQ(targetModel->Selection().FirstNode()->entity->flags & kEntFlagClipboard, 0u);

    // Within one drawing, as paste does it.
    ZvDbBlock* other = source.Blocks().AddBlock(u"Other");
    EXPECT_EQ(other->CopyEntitiesFrom(*sourceModel, false, true, kBlockOverwriteNo, 0), 1);
    EXPECT_EQ(other->CountSelectedEntities(), 1);
}

TEST_F(DbBlockCopyFrom, ABlockBeingFilledIsNotFilledAgainFromWithin)
{
    // The source's model space shows "Bolt"; filling the target's "BOLT" from it would find the
    // block being filled as the block its reference needs, and refill it from inside its fill.
    EXPECT_EQ(targetBolt->CopyEntitiesFrom(*sourceModel, true, false, kBlockOverwriteYes, 0), 2);
    // Two and not three: the entity that BOLT held before is replaced by the copied segment and
    // reference. The reference is kept, but without a block to show.
    EXPECT_EQ(targetBolt->Entities().Count(), 2u);
    const auto* copiedRef = dbAsBlockRef(static_cast<ZvDbEntity*>(targetBolt->Entities().Last()));
    ASSERT_NE(copiedRef, nullptr);
    EXPECT_EQ(copiedRef->RefBlock(), nullptr) << "a block never shows itself";
}

TEST_F(DbBlockCopyFrom, InsertingADrawingFileAsksAboutBlocksByTheOverwriteRule)
{
    const ScratchFolder scratch("zv_insert_source");
    const auto file = scratch.Path() / "source.zvd";
    ASSERT_TRUE(source.Save(nullptr, file.u16string(), {}, 0));
    std::u16string message;
    // One answer is supplied for the one block both drawings have. Yes leads to the refill, so
    // BOLT ends with the two entities of the saved Bolt.
    answers.ExpectDialog(kAskYes);
    ASSERT_TRUE(target.InsertFile(file.u16string(), message, kBlockOverwriteAsk, 0, nullptr));
    EXPECT_EQ(answers.PendingAnswers(), 0u);
    EXPECT_EQ(targetBolt->Entities().Count(), 2u);
}

} // namespace
