// The block's record in the drawing file: round trips through a memory stream with entities of a
// test class, paper layouts with their pages, old versions and broken records.
#include "engine/database/tests/db_block_test_support.h"
#include "engine/database/tests/db_file_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The records stand one after another with nothing between them, and the buffer is cut to the
// length that Close reports. All blocks of a test must fit into the 65536 bytes set aside.
Bytes Write(std::initializer_list<const ZvDbBlock*> blocks)
{
    Bytes bytes(1 << 16);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    for (const ZvDbBlock* b : blocks)
        EXPECT_TRUE(b->Save(out));
    bytes.resize(out.Close());
    return bytes;
}

class DbBlockFile : public ::testing::Test {
protected:
    DbBlockFile()
    {
        source.Blocks().AddModelSpace();
        target.Blocks().AddModelSpace();
    }

    // Reads the bytes into blocks of the target drawing, one per element of into.
    bool Read(Bytes bytes, std::initializer_list<ZvDbBlock*> into, int32_t version = kZvdVersion)
    {
        CYqStream in;
        in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        // The bytes carry no version of their own, so the stream has to be told before the first
        // Load, which chooses the fields to read by it.
        in.SetFileVersion(version);
        // Reading stops at the first failure, because the start of the next record is known only
        // once the one before it has been read completely.
        for (ZvDbBlock* b : into)
            if (!b->Load(in))
                return false;
        return true;
    }

    // Declared before the drawings and so destroyed after them: the test class stays registered
    // until both have let go of their entities.
    TestEntClassScope testClass;
    ZvDbDrawing source;
    ZvDbDrawing target;
};

TEST_F(DbBlockFile, OrdinaryBlockRoundTripsWithItsLiveEntities)
{
    ZvDbBlock* bolt = source.Blocks().AddBlock(u"Bolt");
    bolt->SetBasePoint({2.5, -4});
    ASSERT_TRUE(bolt->SetUnits(6));
    bolt->placement = true;
    // The corners are given the wrong way round on purpose, left 10 and right -10, bottom 20 and
    // top -20. After reading, left is -10 and top is 20.
    bolt->view = {10, 20, -10, -20};
    CTestEnt* a = AddTestEnt(*bolt, 1, 2);
    // The entity to be deleted stands between two live ones, so the test also sees that leaving it
    // out keeps the order and identifiers of its neighbours.
    CTestEnt* gone = AddTestEnt(*bolt, 3, 4);
    CTestEnt* c = AddTestEnt(*bolt, 5, 6);
    ASSERT_TRUE(gone->SetDeleted(true));

    ZvDbBlock* read = target.Blocks().ReadBlock();
    ASSERT_TRUE(Read(Write({bolt}), {read}));

    EXPECT_EQ(read->Name(), u"Bolt");
    EXPECT_EQ(read->id, bolt->id);
    EXPECT_TRUE(read->IsOrdinary());
    EXPECT_EQ(read->BasePoint(), (CGePoint{2.5, -4}));
    EXPECT_EQ(read->GetUnits(), 6);
    EXPECT_TRUE(read->placement);
    EXPECT_EQ(read->view.left, -10) << "the view is stored ordered";
    EXPECT_EQ(read->view.top, 20);
    EXPECT_EQ(read->Page(), nullptr);
    ASSERT_EQ(read->Entities().Count(), 2u) << "the deleted entity is not written";
    const auto* first = static_cast<const CTestEnt*>(read->FirstEntity());
    const auto* second = static_cast<const CTestEnt*>(first->NextEntity());
    // Identifiers come from the file and are not given out anew, which is what lets FindEntityById
    // find the same entity after reading.
    EXPECT_EQ(first->id, a->id);
    EXPECT_EQ(first->at, a->at);
    EXPECT_EQ(second->id, c->id);
    EXPECT_EQ(second->at, c->at);
    EXPECT_EQ(read->FindEntityById(c->id), second);
    EXPECT_GE(target.readCounter, c->id) << "the largest identifier read raises the counter";
}

TEST_F(DbBlockFile, PaperLayoutKeepsItsPageAndTheStreamStaysInStep)
{
    ZvDbBlock* layout = source.Blocks().AddLayout(u"Front");
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(layout->SetPaper(CAD_PAPER_A3, 0, 0, true));
    layout->Page()->SetOrigin(5, 6);
    AddTestEnt(*layout, 7, 8);
    // A second record behind the layout shows whether reading the layout took exactly its own
    // bytes. One byte too many or too few would spoil this block's name or count.
    ZvDbBlock* after = source.Blocks().AddBlock(u"After");
    AddTestEnt(*after, 9, 9);

    // Read into a layout that has a page already, as a reader that makes layouts as such does.
    ZvDbBlock* readLayout = target.Blocks().AddLayout(u"");
    ZvDbBlock* readAfter = target.Blocks().ReadBlock();
    ASSERT_TRUE(Read(Write({layout, after}), {readLayout, readAfter}));

    ASSERT_NE(readLayout->Page(), nullptr);
    EXPECT_EQ(readLayout->Caption(), u"Front");
    EXPECT_EQ(readLayout->Page()->Paper().code, CAD_PAPER_A3);
    EXPECT_TRUE(readLayout->Page()->Paper().Landscape());
    EXPECT_EQ(readLayout->Page()->OriginX(), 5);
    EXPECT_EQ(readLayout->extents.left, 5) << "the paper rectangle becomes the extents";
    // A3 on its side is 420 wide, and the paper starts at the page's origin 5, so the right edge
    // lies at 425.
    EXPECT_EQ(readLayout->extents.right, 5 + 420);
    EXPECT_EQ(readLayout->Entities().Count(), 1u);
    EXPECT_EQ(readAfter->Name(), u"After");
    EXPECT_EQ(readAfter->Entities().Count(), 1u);
}

TEST_F(DbBlockFile, ModelSpaceAndLayoutReadIntoPlainRecordsGetTheirPages)
{
    ZvDbBlock* model = source.Blocks().FirstBlock();
    ZvDbBlock* layout = source.Blocks().AddLayout(u"Sheet");
    // Records from ReadBlock start without a page, so the pages checked below must have been made
    // by Load, with paper space for the layout and without it for the model space.
    ZvDbBlock* readModel = target.Blocks().ReadBlock();
    ZvDbBlock* readLayout = target.Blocks().ReadBlock();
    ASSERT_TRUE(Read(Write({model, layout}), {readModel, readLayout}));
    ASSERT_NE(readModel->Page(), nullptr);
    EXPECT_FALSE(readModel->Page()->PaperSpace());
    ASSERT_NE(readLayout->Page(), nullptr);
    EXPECT_TRUE(readLayout->Page()->PaperSpace());
    EXPECT_EQ(readLayout->Caption(), u"Sheet");
    EXPECT_EQ(readLayout->view.right, 210) << "an all-zero view takes the paper";
}

TEST_F(DbBlockFile, UnitsAboveTwentyAndUnitsOfLayoutsAreNotTaken)
{
    ZvDbBlock* bolt = source.Blocks().AddBlock(u"Bolt");
    // With no entities the record ends in a fixed tail: four doubles of the view, the placement
    // byte, the entity count and the marker count, 32 + 1 + 4 + 4 = 41 bytes. The units byte is
    // the one just before, at size - 42.
    Bytes bytes = Write({bolt});
    // The units byte follows the kind byte and three doubles.
    const size_t unitsAt = bytes.size() - (4 * 8 + 1 + 4 + 4) - 1;
    // The first value out of range. The record still loads and the units merely stay 0, whereas 20
    // is the last value that is taken.
    bytes[unitsAt] = 21;
    ZvDbBlock* read = target.Blocks().ReadBlock();
    ASSERT_TRUE(Read(bytes, {read}));
    EXPECT_EQ(read->GetUnits(), 0);
    bytes[unitsAt] = 20;
    ASSERT_TRUE(Read(bytes, {read}));
    EXPECT_EQ(read->GetUnits(), 20);
}

TEST_F(DbBlockFile, OldVersionsReadTheirOwnLayout)
{
    ZvDbBlock* bolt = source.Blocks().AddBlock(u"Bolt");
    bolt->SetBasePoint({1, 1});
    // Set before writing, so that the check after reading can tell a flag that was cleared from
    // one that was never there.
    bolt->flags |= kBlockFlagHasRefs;
    // Version 99: the common part without priority; no view, no placement switch, no markers.
    CYqStream out;
    Bytes bytes(4096);
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    // Written by hand in the order in which Load reads the old record. A field left out or of the
    // wrong width would shift all that follow, which the units check would show.
    out.WriteU64(bolt->id);
    out.WriteString(bolt->Name());
    out.WriteString(u"");
    out.WriteU32(bolt->flags);
    for (int i = 0; i < kRecordUserValues; ++i)
        out.WriteI32(0);
    for (int i = 0; i < kRecordUserValues; ++i)
        out.WriteDouble(0);
    out.WriteU8(kBlockOrdinary);
    out.WriteDouble(1);
    out.WriteDouble(1);
    out.WriteDouble(0);
    out.WriteU8(4);
    out.WriteI32(0);
    out.WriteU8(0xEE); // what follows the block
    bytes.resize(out.Close());
    ZvDbBlock* read = target.Blocks().ReadBlock();
    CYqStream in;
    in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    in.SetFileVersion(99);
    ASSERT_TRUE(read->Load(in));
    // Had Load looked for the view or the marker count, which this version lacks, it would have
    // swallowed this byte or run off the end of the data.
    EXPECT_EQ(in.ReadU8(), 0xEE) << "nothing past the block was read";
    EXPECT_FALSE(read->placement);
    EXPECT_EQ(read->flags & kBlockFlagHasRefs, 0u) << "cleared on reading";
    EXPECT_EQ(read->GetUnits(), 4);
}

TEST_F(DbBlockFile, BrokenRecordsFailWithoutCrashing)
{
    ZvDbBlock* bolt = source.Blocks().AddBlock(u"Bolt");
    // Without entities the count is followed only by the marker count.
    const size_t countAt = Write({bolt}).size() - 8;
    AddTestEnt(*bolt, 1, 1);
    AddTestEnt(*bolt, 2, 2);
    const Bytes good = Write({bolt});
    // The undamaged bytes must load first; otherwise the failures below would prove nothing about
    // the damage.
    ASSERT_TRUE(Read(good, {target.Blocks().ReadBlock()}));

    // The record is cut at every length from 0 to one byte short, so the data ends once inside or
    // before each field.
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Read(Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(n)), {target.Blocks().ReadBlock()}));
    }

    // An empty patch marks the block kind case, whose place is worked out only below; its field at
    // is not used.
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> patch;
    };
    // The numbers are little-endian: FF FF FF 7F is 2147483647, far more entities than there are
    // bytes, and E7 03 is 999 in the type code of the first entity, right behind the count.
    const std::vector<Case> cases{
        {"negative entity count", countAt, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"entity count past the data", countAt, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"type code without a class", countAt + 4, {0xE7, 0x03}},
        {"block kind 0", 0, {}},
        {"marker count", good.size() - 4, {1, 0, 0, 0}},
    };
    // Counted back from the entity count over the placement byte, the view, the units byte, three
    // doubles and the kind byte itself, 59 bytes in all.
    const size_t kindAt = countAt - (1 + 4 * 8 + 1 + 8 + 8 + 8 + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the good bytes again, so a failure comes from one damage alone.
        Bytes bad = good;
        if (c.patch.empty())
            bad[kindAt] = 0;
        else
            std::copy(c.patch.begin(), c.patch.end(), bad.begin() + static_cast<ptrdiff_t>(c.at));
        EXPECT_FALSE(Read(bad, {target.Blocks().ReadBlock()}));
    }
}

} // namespace

TEST_F(DbBlockFile, ReadEntitiesGoInAnyOrderAndTheOthersStayWhole)
{
    // Read entities share the memory of their block's reading; freeing some of them, in any
    // order, and reading the block again leaves the others as they were read.
    ZvDbBlock* model = source.Blocks().FirstBlock();
    // Entity i lies at (i, -i), so x equals -y in each of them and a survivor whose memory was
    // overwritten would very likely break that rule.
    constexpr int kCount = 500;
    for (int i = 0; i < kCount; ++i)
        AddTestEnt(*model, i, -i);
    const Bytes bytes = Write({model});
    ZvDbBlock* read = target.Blocks().FirstBlock();
    ASSERT_TRUE(Read(bytes, {read}));
    // The fixed seed picks the same entities on every run, so a failure can be repeated.
    std::mt19937 random(3);
    // Entities are only marked here and stay in the list, so stepping on from a deleted one still
    // works. Purge takes them out after the loop.
    for (ZvDbEntity* e = read->FirstEntity(); e; e = e->NextEntity())
        if (random() % 3 == 0)
            e->SetDeleted(true);
    read->Purge();
    for (const ZvDbEntity* e = read->FirstEntity(); e; e = e->NextEntity()) {
        const auto* t = static_cast<const CTestEnt*>(e);
        EXPECT_EQ(t->at.x, -t->at.y);
        // The source block still holds all 500 under the same identifiers and serves as the
        // measure for the survivors.
        EXPECT_EQ(source.Blocks().FirstBlock()->FindEntityById(t->id)->Extents().left, t->Extents().left);
    }
    // Reading again frees what is left of the first reading.
    ASSERT_TRUE(Read(bytes, {read}));
    // Exactly 500 and not 500 plus the survivors: a second reading replaces the contents of the
    // block.
    EXPECT_EQ(read->Entities().Count(), static_cast<size_t>(kCount));
    ZvDbDrawing other;
    other.Blocks().AddModelSpace();
    ZvDbBlock* again = other.Blocks().FirstBlock();
    ASSERT_TRUE(Read(bytes, {again}));
    // Both blocks were read from the same bytes. Clearing one must leave the other's entities
    // alone, so the two readings may not share memory.
    other.Blocks().FirstBlock()->ClearEntities();
    EXPECT_EQ(read->Entities().Count(), static_cast<size_t>(kCount)) << "each reading has memory of its own";
}
