// The block table: model space first, ordinary blocks and their names, paper layouts with their
// names, captions and numbers, the current block and the walk over layouts.
#include "engine/runtime/api_state.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/tests/db_block_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Exercises a drawing's block table through its public calls: model space has to go in before
// anything else, then ordinary blocks and paper layouts take given or generated names. The fixture
// builds a drawing with default language texts and model space; the tests add to it and read the
// state back from the table, its blocks and the drawing. Refusals are checked by their return
// value and often by what they leave unchanged. The last test compares the identifier lookup with
// a plain walk of the entity list over random edits. Layout builds expected captions: 3 gives
// Layout3.
std::u16string Layout(int n)
{
    std::u16string text(u"Layout");
    for (const char c : std::to_string(n))
        text.push_back(static_cast<char16_t>(c));
    return text;
}

class DbBlockTable : public ::testing::Test {
protected:
    DbBlockTable()
    {
        // The texts are loaded before the first block is added, because block captions come from
        // the language table; the destructor resets that table for the next test.
        yqLangAddDefaults();
        model = blocks.AddModelSpace();
    }
    ~DbBlockTable() override { yqLangInit(); }
    ZvDbDrawing drw;
    // Bound to drw, so it must stay declared after it: members are initialised in declaration
    // order.
    ZvDbBlockTable& blocks = drw.Blocks();
    ZvDbBlock* model = nullptr;
};

// A plain TEST, since the fixture would already have added model space and the table would not be
// empty.
TEST(DbBlockTableEmpty, NothingButModelSpaceGoesIntoAnEmptyTable)
{
    ZvDbDrawing drw;
    EXPECT_EQ(drw.Blocks().AddBlock(u"Bolt"), nullptr);
    EXPECT_EQ(drw.Blocks().AddLayout(u""), nullptr);
    ZvDbBlock* model = drw.Blocks().AddModelSpace();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name(), u"*Model_Space");
    EXPECT_TRUE(model->IsModelSpace());
    EXPECT_EQ(drw.Blocks().CurrentRecord(), model);
    EXPECT_EQ(drw.Blocks().AddModelSpace(), nullptr) << "only once";
    ASSERT_NE(model->Page(), nullptr);
    EXPECT_EQ(model->GetDisplayName(), yqLangText(u"BLK_MODEL"));
    EXPECT_EQ(model->Caption(), yqLangText(u"BLK_MODEL"));
}

TEST_F(DbBlockTable, LayoutsAreNamedAndCaptionedInTurn)
{
    ZvDbBlock* first = blocks.AddLayout(u"");
    ZvDbBlock* second = blocks.AddLayout(u"");
    ZvDbBlock* third = blocks.AddLayout(u"");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->Name(), u"*Paper_Space");
    // The name suffix runs two behind the layout number: the first layout has no suffix, the
    // second gets 0, the third gets 1 while its number and caption say 3.
    EXPECT_EQ(second->Name(), u"*Paper_Space0");
    EXPECT_EQ(third->Name(), u"*Paper_Space1");
    EXPECT_EQ(first->Caption(), Layout(1));
    EXPECT_EQ(second->Caption(), Layout(2));
    EXPECT_EQ(third->GetDisplayName(), Layout(3)) << "a layout shows its caption";
    EXPECT_EQ(first->Page()->LayoutNumber(), 1);
    EXPECT_EQ(third->Page()->LayoutNumber(), 3);
    EXPECT_EQ(blocks.MaxLayoutNumber(), 3);
    EXPECT_EQ(first->view.right, 210) << "a new layout shows its paper";
    EXPECT_EQ(first->GetUnits(), kInsUnitMillimetres);
}

TEST_F(DbBlockTable, LayoutCaptionsDecideTheNames)
{
    ZvDbBlock* front = blocks.AddLayout(u"Front");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->Name(), u"*Paper_Space");
    EXPECT_EQ(front->Caption(), u"Front");
    EXPECT_EQ(blocks.AddLayout(u"Front"), nullptr) << "caption taken";
    EXPECT_NE(blocks.AddLayout(u"front"), nullptr) << "captions compare exactly";

    // A text that has the form of a paper space name, in whatever case, is taken as the block name
    // and stored in the standard spelling. The caption is then generated, and it is Layout1
    // although two layouts exist, because neither of them uses that caption.
    ZvDbBlock* seven = blocks.AddLayout(u"*paper_space7");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->Name(), u"*Paper_Space7");
    EXPECT_EQ(seven->Caption(), Layout(1));
    EXPECT_EQ(blocks.AddLayout(u"*PAPER_SPACE7"), nullptr) << "block name taken";

    EXPECT_EQ(blocks.FindLayoutByCaption(u"Front"), front);
    EXPECT_EQ(blocks.FindLayoutByCaption(u"FRONT"), nullptr);
}

TEST_F(DbBlockTable, LayoutCaptionsStayUniqueAndShort)
{
    ZvDbBlock* a = blocks.AddLayout(u"A");
    ZvDbBlock* b = blocks.AddLayout(u"B");
    ZvDbBlock* bolt = blocks.AddBlock(u"Bolt");
    EXPECT_FALSE(blocks.SetLayoutCaption(*a, u"B"));
    EXPECT_FALSE(blocks.SetLayoutCaption(*a, u"A")) << "its own caption counts";
    EXPECT_FALSE(blocks.SetLayoutCaption(*bolt, u"C"));
    EXPECT_FALSE(blocks.SetLayoutCaption(*model, u"C"));
    // The caption is cut to 63 characters instead of being refused. The uniqueness check sees the
    // cut text, so 70 and 71 characters that differ only at the end collide.
    const std::u16string longCaption(70, u'x');
    EXPECT_TRUE(blocks.SetLayoutCaption(*a, longCaption));
    EXPECT_EQ(a->Caption().size(), 63u);
    EXPECT_FALSE(blocks.SetLayoutCaption(*b, longCaption + u"y")) << "the same once cut";

    ZvDbDrawing other;
    other.Blocks().AddModelSpace();
    ZvDbBlock* foreign = other.Blocks().AddLayout(u"Z");
    EXPECT_FALSE(blocks.SetLayoutCaption(*foreign, u"Q")) << "a layout of another drawing";
    EXPECT_EQ(foreign->Caption(), u"Z");
}

// The table order is model space, Bolt, Front, Nut, Back. Model space counts as a layout in the
// walk, and the walk may also start from an ordinary block, as it does from Bolt.
TEST_F(DbBlockTable, LayoutWalkSkipsOrdinaryBlocks)
{
    ZvDbBlock* bolt = blocks.AddBlock(u"Bolt");
    ZvDbBlock* front = blocks.AddLayout(u"Front");
    blocks.AddBlock(u"Nut");
    ZvDbBlock* back = blocks.AddLayout(u"Back");
    EXPECT_EQ(model->NextLayout(), front);
    EXPECT_EQ(front->NextLayout(), back);
    EXPECT_EQ(back->NextLayout(), nullptr);
    EXPECT_EQ(back->PrevLayout(), front);
    EXPECT_EQ(bolt->PrevLayout(), model);
    EXPECT_EQ(model->PrevLayout(), nullptr);

    EXPECT_TRUE(drw.SetVisibleBlock(back, true)) << "a layout may be the one shown";
    EXPECT_FALSE(drw.SetVisibleBlock(bolt, true));
}

TEST_F(DbBlockTable, OnlyLiveOrdinaryBlocksOfTheTableBecomeCurrent)
{
    ZvDbBlock* bolt = blocks.AddBlock(u"Bolt");
    ZvDbBlock* nut = blocks.AddBlock(u"Nut");
    ZvDbBlock* front = blocks.AddLayout(u"Front");
    EXPECT_TRUE(blocks.SetCurrent(bolt));
    EXPECT_EQ(blocks.CurrentBlock(), bolt);
    EXPECT_FALSE(blocks.SetCurrent(front));
    EXPECT_FALSE(blocks.SetCurrent(model));
    // A deleted block stays in the table and can still be passed in, so SetCurrent has to check
    // the mark itself.
    ASSERT_TRUE(blocks.MarkDeleted(*nut));
    EXPECT_FALSE(blocks.SetCurrent(nut));
    EXPECT_EQ(blocks.CurrentBlock(), bolt) << "refused blocks of the table change nothing";

    // SetCurrentByName has no parameter; it reads the name from the API result text. NUT finds the
    // deleted Nut without regard to case, so this counts as a refused block and Bolt stays
    // current.
    apiSetResultText(u"NUT");
    EXPECT_FALSE(blocks.SetCurrentByName());
    EXPECT_EQ(blocks.CurrentBlock(), bolt);
    apiSetResultText(u"no such block");
    EXPECT_FALSE(blocks.SetCurrentByName());
    EXPECT_EQ(blocks.CurrentBlock(), nullptr) << "a name no block has leaves none current";
    apiSetResultText(u"bolt");
    EXPECT_TRUE(blocks.SetCurrentByName());
    EXPECT_EQ(blocks.CurrentBlock(), bolt);

    // A block of another drawing is handled like an unknown name: the call fails and also clears
    // the current block, unlike a refused block of this table.
    ZvDbDrawing other;
    other.Blocks().AddModelSpace();
    EXPECT_FALSE(blocks.SetCurrent(other.Blocks().AddBlock(u"Bolt")));
    EXPECT_EQ(blocks.CurrentBlock(), nullptr);
    EXPECT_TRUE(drw.SetCurrentBlockIfIn(bolt));
}

TEST_F(DbBlockTable, BlockNamesAreFreeOnesOrGenerated)
{
    // Starts as true so that the check below proves the call wrote false.
    bool existed = true;
    ZvDbBlock* first = blocks.AddBlock(u"", &existed);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(existed);
    EXPECT_EQ(first->Name(), u"Block 1");
    ZvDbBlock* bolt = blocks.AddBlock(u"Bolt");
    // Without the flag pointer a taken name gives null; with it the caller gets the existing block
    // and the flag set to true. Names compare without regard to case.
    EXPECT_EQ(blocks.AddBlock(u"BOLT"), nullptr);
    EXPECT_EQ(blocks.AddBlock(u"BOLT", &existed), bolt);
    EXPECT_TRUE(existed);
    EXPECT_FALSE(blocks.SetBlockName(u"Block 1", *bolt));
    EXPECT_FALSE(blocks.SetBlockName(u"Bolt", *bolt)) << "its own name counts";
    // An empty name asks for a generated one. Block 1 is in use, so Bolt becomes Block 2.
    EXPECT_TRUE(blocks.SetBlockName(u"", *bolt));
    EXPECT_EQ(bolt->Name(), u"Block 2");
    // Model space is not counted, which leaves the two ordinary blocks.
    EXPECT_EQ(blocks.CountBlocks(), 2);
    blocks.MarkDeleted(*bolt);
    EXPECT_EQ(blocks.CountBlocks(), 1);
}

TEST_F(DbBlockTable, CountsAndIdentifiersCoverAllBlocks)
{
    ZvDbBlock* bolt = blocks.AddBlock(u"Bolt");
    ZvDbBlock* nut = blocks.AddBlock(u"Nut");
    AddTestEnt(*model, 0, 0);
    CTestEnt* gone = AddTestEnt(*bolt, 0, 0);
    AddTestEnt(*bolt, 0, 0);
    CTestEnt* last = AddTestEnt(*nut, 0, 0);
    gone->SetDeleted(true);
    // Four entities were added and one is marked deleted: one live entity remains in each of model
    // space, Bolt and Nut.
    EXPECT_EQ(blocks.CountLiveEntities(), 3);
    EXPECT_EQ(blocks.GetMaxEntityId(), last->id);
    blocks.MarkDeleted(*nut);
    EXPECT_EQ(blocks.CountLiveEntities(), 2) << "a deleted block's entities are not counted";
    EXPECT_EQ(blocks.GetMaxEntityId(), last->id) << "but its identifiers are";
    // Copied out before Purge, which removes the entity from the list, so that gone need not be
    // read afterwards.
    const uint64_t goneId = gone->id;
    bolt->Purge();
    EXPECT_EQ(bolt->Entities().Count(), 1u);
    EXPECT_EQ(bolt->FindEntityById(goneId), nullptr);

    // The entity sits in the deleted block Nut, so the recomputed counter shows that deleted
    // blocks are searched too.
    last->id = 1000;
    ASSERT_TRUE(drw.RecomputeIdCounter(0));
    EXPECT_EQ(drw.IdCounter(), 1000u) << "entity identifiers count when the counter is recomputed";
}

TEST_F(DbBlockTable, BlockCopyTakesLiveEntitiesOfThisDrawingOnly)
{
    ZvDbBlock* bolt = blocks.AddBlock(u"Bolt");
    bolt->SetBasePoint({3, 4});
    bolt->SetUnits(1);
    AddTestEnt(*bolt, 1, 2)->StoreKey(77);
    AddTestEnt(*bolt, 5, 6)->SetDeleted(true);
    // Each live entity is cloned into the new block. Clone of the test entity carries over the
    // point alone, so key 77 stays behind, and the deleted entity at (5, 6) is skipped.
    ZvDbBlock* copy = blocks.AddBlockCopy(u"Bolt2", *bolt);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Entities().Count(), 1u);
    EXPECT_EQ(static_cast<CTestEnt*>(copy->FirstEntity())->at, (CGePoint{1, 2}));
    EXPECT_EQ(copy->FirstEntity()->Key(), 0) << "copies have no key";
    EXPECT_EQ(copy->BasePoint(), (CGePoint{3, 4}));
    EXPECT_EQ(copy->GetUnits(), 1);
    EXPECT_EQ(blocks.AddBlockCopy(u"bolt2", *bolt), nullptr);

    ZvDbDrawing other;
    other.Blocks().AddModelSpace();
    ZvDbBlock* foreign = other.Blocks().AddBlock(u"Foreign");
    AddTestEnt(*foreign, 0, 0);
    EXPECT_EQ(blocks.AddBlockCopy(u"Foreign", *foreign), nullptr)
        << "copies would keep the other drawing's layers";
    // The refused copy must not leave an empty block under the new name.
    EXPECT_EQ(blocks.FindBlock(u"Foreign"), nullptr);
}

TEST_F(DbBlockTable, WholeBlockMoveScaleAndRotateTouchLiveEntities)
{
    ZvDbBlock* bolt = blocks.AddBlock(u"Bolt");
    CTestEnt* e = AddTestEnt(*bolt, 1, 1);
    CTestEnt* gone = AddTestEnt(*bolt, 1, 1);
    gone->SetDeleted(true);
    bolt->MoveAll(2, 3);
    EXPECT_EQ(e->at, (CGePoint{3, 4}));
    EXPECT_EQ(gone->at, (CGePoint{1, 1}));
    // One zero factor refuses the whole call; the x factor of 2 is not applied either, or x would
    // be 6.
    bolt->ScaleAll({0, 0}, 2, 0);
    EXPECT_EQ(e->at, (CGePoint{3, 4})) << "a factor of 0 scales nothing";
    // About (1, 0): x = 1 + (3 - 1) * 2 = 5 and y = 0 + 4 * 3 = 12.
    bolt->ScaleAll({1, 0}, 2, 3);
    EXPECT_EQ(e->at, (CGePoint{5, 12}));
    bolt->RotateAll({0, 0}, 0);
    EXPECT_EQ(e->at, (CGePoint{5, 12}));
    bolt->Update();
    // The live entity at (5, 12) reaches one unit to each side, giving left 4 and top 13, the
    // larger y. The deleted one at (1, 1) would have pulled left to 0.
    EXPECT_EQ(bolt->extents.left, 4);
    EXPECT_EQ(bolt->extents.top, 13);
}

} // namespace

TEST_F(DbBlockTable, FindingAnEntityByIdentifierAgreesWithASearchOfTheList)
{
    // Entities are added, erased and purged, and identifiers rewritten as a file reader does, in
    // random order; every lookup answers what a search of the list from its start finds.
    const auto search = [](const ZvDbBlock& block, uint64_t id) -> ZvDbEntity* {
        // Deleted entities are not skipped: until a purge the lookup has to find them as well.
        for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
            if (e->id == id)
                return e;
        return nullptr;
    };
    // The fixed seed repeats the same sequence in each run, so a reported step can be reproduced.
    std::mt19937 random(7);
    std::vector<uint64_t> asked;
    for (int step = 0; step < 3000; ++step) {
        // Of ten values, four add, one deletes, one adds with a repeated identifier, one renumbers
        // and three look up. Deleting or renumbering in an empty block falls through to a lookup.
        const unsigned what = random() % 10;
        if (what < 4) {
            asked.push_back(AddTestEnt(*model, 0, 0)->id);
        } else if (what == 4 && model->FirstEntity()) {
            ZvDbEntity* e = model->FirstEntity();
            for (unsigned n = random() % 20; n > 0 && e->NextEntity(); --n)
                e = e->NextEntity();
            e->SetDeleted(true);
            if (random() % 4 == 0)
                model->Purge();
        } else if (what == 5) {
            // A read entity takes its identifier from the file, and two may share one: the first
            // in the list is found.
            AddTestEnt(*model, 0, 0)->id = random() % 64 + 1;
        } else if (what == 6 && model->FirstEntity()) {
            // An entity already in the block takes a new identifier of its own.
            ZvDbEntity* e = model->FirstEntity();
            for (unsigned n = random() % 20; n > 0 && e->NextEntity(); --n)
                e = e->NextEntity();
            // Distinct for each step. The old identifier stays in asked, so later lookups also try
            // numbers whose entity has moved away from them.
            e->id = 1000000 + static_cast<uint64_t>(step);
            asked.push_back(e->id);
        } else if (!asked.empty()) {
            // About a third of the lookups use 1 to 64, the range the repeated identifiers are
            // drawn from; the others use a recorded one, whose entity may be purged by now.
            const uint64_t id = random() % 3 == 0 ? random() % 64 + 1 : asked[random() % asked.size()];
            ASSERT_EQ(model->FindEntityById(id), search(*model, id)) << "step " << step << " id " << id;
        }
    }
}
