// Block references: array cells and extents, setters and their limits, grip drags, transforms
// with their reports, explode, the record and its lies, bindings that would close a cycle, and
// blocks that stay while a reference shows them; deep chains kept by a load, a load's work and
// the extents of arrays.
#include "engine/base/yqstream.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_file.h"
#include "engine/database/db_grip.h"
#include "engine/database/tests/db_block_test_support.h"
#include "engine/database/tests/db_file_test_support.h"
#include "engine/database/tests/db_ref_test_support.h"
#include "engine/geometry/ge_tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Fixture for one drawing with its first block as model space and an ordinary block to show. The
// class scope is declared before the drawing, so it is built first and destroyed last; keep that
// order, because the drawing holds test entities for its whole life.
struct RefDrawing {
    RefDrawing()
    {
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        part = drw.Blocks().AddBlock(u"Part");
        // One test entity: a box from (0, 0) to (2, 2) in block coordinates.
        AddTestEnt(*part, 1.0, 1.0);
    }

    // Creates the reference in holder and binds it when a block is given. With a null block it
    // stays unbound, which lets a test try a refused SetBlock on it or write an identifier
    // straight in with StoreBlockId.
    ZvDbBlockRef* Ref(ZvDbBlock& holder, ZvDbBlock* shown)
    {
        auto* ref = static_cast<ZvDbBlockRef*>(holder.NewEntity(kEntTypeBlockRef));
        if (ref && shown) {
            EXPECT_TRUE(ref->SetBlock(shown));
        }
        return ref;
    }

    TestEntClassScope testClass;
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbBlock* part = nullptr;
};

// Writes one entity into a 4096-byte buffer and cuts the result to the length that Close returns.
// A record larger than the buffer would need a bigger one here.
Bytes SaveRecord(const ZvDbEntity& ent)
{
    Bytes bytes(1 << 12);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    EXPECT_TRUE(ent.Save(out));
    bytes.resize(out.Close());
    return bytes;
}

// Takes the bytes by value because it pads them. The 16 zero bytes lie beyond the size told to the
// stream, so a cut record still ends where it was cut, and a record cut to nothing still has a
// buffer behind it.
bool LoadRecord(ZvDbEntity& ent, Bytes bytes, int32_t version = kZvdVersion)
{
    bytes.resize(bytes.size() + 16);
    CYqStream in;
    in.OpenMemory(static_cast<uint32_t>(bytes.size() - 16), bytes.data());
    in.SetFileVersion(version);
    return ent.Load(in);
}

// Measures with a null buffer first, then writes into a buffer of exactly that size and expects
// the same count from both passes. The signature at the end is cut off, and the tests pass what
// remains to LoadFromMemory.
Bytes DrawingBytes(ZvDbDrawing& drw)
{
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    Bytes bytes(measured);
    EXPECT_EQ(drw.MeasureStream(bytes.data(), measured), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

// Walks the entities of all blocks, not just the model space. Deleted entities can still be in the
// lists, so the flag has to be tested; the comparison yields 0 or 1 and is added directly.
int32_t CountLiveRefs(const ZvDbDrawing& drw)
{
    int32_t n = 0;
    for (const ZvDbBlock* b = drw.Blocks().FirstBlock(); b; b = b->NextBlock())
        for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            n += e->TypeCode() == kEntTypeBlockRef && !e->IsDeleted();
    return n;
}

// Does nothing unless ZV_FUZZ_CORPUS names a directory, so an ordinary test run writes no file. An
// existing seed of the same name is replaced.
void WriteSeed(const char* name, const Bytes& bytes)
{
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        std::ofstream out(std::filesystem::path(corpus) / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}
} // namespace

TEST(DbBlockRef, ArrayCellsTurnWithTheArrayAngle)
{
    RefDrawing d;
    ZvDbBlockRef* ref = d.Ref(*d.model, d.part);
    ASSERT_NE(ref, nullptr);
    ref->SetX(100.0);
    ref->SetY(50.0);
    ASSERT_TRUE(ref->SetArrayColumns(3));
    ASSERT_TRUE(ref->SetArrayRows(2));
    ASSERT_TRUE(ref->SetArrayColDist(10.0));
    ASSERT_TRUE(ref->SetArrayRowDist(5.0));
    ASSERT_TRUE(ref->SetArrayAngle(kGePi / 2));
    // Arguments are row, then column. Row 1 and column 2 give the offset (2 * 10, 1 * 5) = (20,
    // 5); a quarter turn makes it (-5, 20), and the position (100, 50) brings it to (95, 70).
    const CGePoint cell = ref->CellPoint(1, 2);
    EXPECT_NEAR(cell.x, 95.0, 1e-9);
    EXPECT_NEAR(cell.y, 70.0, 1e-9);
}

// The scale acts on the block's box but not on the array spacing. The box 0..2 doubles to 0..4 and
// lands at 100..104; the second column adds a plain 50, so the array ends at 154, where a scaled
// spacing would give 204.
TEST(DbBlockRef, ExtentsCoverEveryCellWithScale)
{
    RefDrawing d;
    ZvDbBlockRef* ref = d.Ref(*d.model, d.part);
    ref->SetX(100.0);
    ASSERT_TRUE(ref->SetScale(2.0));
    ASSERT_TRUE(ref->SetArrayColumns(2));
    ASSERT_TRUE(ref->SetArrayColDist(50.0));
    ref->Update();
    const CGeRect s = ref->SingleExtents();
    EXPECT_NEAR(s.left, 100.0, 1e-9);
    EXPECT_NEAR(s.right, 104.0, 1e-9);
    EXPECT_NEAR(s.top, 4.0, 1e-9);
    const CGeRect all = ref->Extents();
    EXPECT_NEAR(all.left, 100.0, 1e-9);
    EXPECT_NEAR(all.right, 154.0, 1e-9);
    EXPECT_NEAR(all.bottom, 0.0, 1e-9);
}

// A setter returns false both for a refused value and for one that changes nothing. The cases
// share one reference and run in order: "rows 1 unchanged" holds because the case before it has
// just set 1.
TEST(DbBlockRef, SettersTakeOnlyValuesInTheirLimits)
{
    RefDrawing d;
    ZvDbBlockRef* ref = d.Ref(*d.model, d.part);
    struct Case {
        const char* what;
        bool (*apply)(ZvDbBlockRef&);
        bool accepted;
    };
    const Case cases[] = {
        {"rows 1000", [](ZvDbBlockRef& r) { return r.SetArrayRows(1000); }, true},
        {"rows back to 1", [](ZvDbBlockRef& r) { return r.SetArrayRows(1); }, true},
        {"rows 1 unchanged", [](ZvDbBlockRef& r) { return r.SetArrayRows(1); }, false},
        {"rows 0", [](ZvDbBlockRef& r) { return r.SetArrayRows(0); }, false},
        {"columns 1001", [](ZvDbBlockRef& r) { return r.SetArrayColumns(1001); }, false},
        {"row spacing -2", [](ZvDbBlockRef& r) { return r.SetArrayRowDist(-2.0); }, true},
        {"row spacing 0", [](ZvDbBlockRef& r) { return r.SetArrayRowDist(0.0); }, false},
        {"column spacing NaN", [](ZvDbBlockRef& r) { return r.SetArrayColDist(std::nan("")); }, false},
        {"scales 2 and 1e-8", [](ZvDbBlockRef& r) { return r.SetScaleXY(2.0, 1e-8); }, false},
        {"scale 1e9", [](ZvDbBlockRef& r) { return r.SetScaleX(1e9); }, false},
        {"scales 2 and -3", [](ZvDbBlockRef& r) { return r.SetScaleXY(2.0, -3.0); }, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.apply(*ref), c.accepted) << c.what;
    // These are the values left by the last accepted cases, so a refused call that had stored its
    // value after them would show up here. Negative scales and spacings are kept with their sign.
    EXPECT_EQ(ref->ScaleX(), 2.0);
    EXPECT_EQ(ref->ScaleY(), -3.0);
    EXPECT_EQ(ref->RowDist(), -2.0);
    // The angle is stored reduced by a full turn: 7.0 - 6.2832 is about 0.7168.
    ref->SetAngle(7.0);
    EXPECT_NEAR(ref->Angle(), 7.0 - kGeTwoPi, 1e-12);
}

TEST(DbBlockRef, OnlyAnOrdinaryBlockOfTheSameDrawingThatClosesNoCycleIsBound)
{
    RefDrawing d;
    ZvDbBlock* a = d.drw.Blocks().AddBlock(u"A");
    ZvDbBlock* b = d.drw.Blocks().AddBlock(u"B");
    ZvDbBlock* layout = d.drw.Blocks().AddLayout(u"Sheet");
    RefDrawing other;
    // The graph starts as model -> A -> B. A reference inside B to A would therefore close a
    // cycle, while one to Part does not, since Part shows nothing.
    ZvDbBlockRef* inA = d.Ref(*a, b);
    ZvDbBlockRef* inB = d.Ref(*b, nullptr);
    ZvDbBlockRef* alsoInA = d.Ref(*a, nullptr);
    ZvDbBlockRef* inModel = d.Ref(*d.model, a);
    ASSERT_TRUE(inA && inB && alsoInA && inModel);
    EXPECT_FALSE(inB->SetBlock(a)) << "B -> A -> B";
    EXPECT_FALSE(inB->SetBlockByName(u"a")) << "by name, other case";
    EXPECT_FALSE(inB->SetBlockBySerial(a->Serial()));
    EXPECT_FALSE(alsoInA->SetBlock(a)) << "the block that holds it";
    EXPECT_FALSE(alsoInA->SetBlock(d.model));
    EXPECT_FALSE(alsoInA->SetBlock(layout));
    EXPECT_FALSE(alsoInA->SetBlock(other.part)) << "another drawing's block";
    // The earlier refusals leave the reference usable: a permitted block can still be bound to it.
    EXPECT_TRUE(inB->SetBlock(d.part));
    EXPECT_EQ(inB->RefBlock(), d.part);
    // A deleted reference still counts: undo may bring it back.
    inA->SetDeleted(true);
    EXPECT_FALSE(d.Ref(*b, nullptr)->SetBlock(a));
}

// The nesting bound limits how deep a walk goes, not what may be bound. Binding, copying, saving
// and loading must all keep a chain that is eight or more levels past it, and the cycle check has
// to look further than the bound too.
TEST(DbBlockRef, ChainsDeeperThanTheBoundAreSetCopiedAndRebound)
{
    RefDrawing d;
    std::vector<ZvDbBlock*> chain;
    for (int i = 0; i < kBlockRefNestingMax + 8; ++i) {
        const std::string name = "L" + std::to_string(i);
        chain.push_back(d.drw.Blocks().AddBlock(std::u16string(name.begin(), name.end())));
        ASSERT_NE(chain.back(), nullptr);
    }
    AddTestEnt(*chain.back(), 1.0, 2.0);
    // From the deepest up: each block shows the next, as a loaded drawing may.
    for (size_t i = chain.size() - 1; i-- > 0;)
        EXPECT_TRUE(d.Ref(*chain[i], nullptr)->SetBlock(chain[i + 1])) << i;
    ZvDbBlockRef* top = d.Ref(*d.model, chain[0]);
    ASSERT_EQ(top->RefBlock(), chain[0]);
    // A cycle is found however deep it closes.
    EXPECT_FALSE(d.Ref(*chain.back(), nullptr)->SetBlock(chain[0]));
    // A copy keeps its block; saved and read again, so do both.
    auto* copy = dynamic_cast<ZvDbBlockRef*>(top->CloneTo(d.model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->RefBlock(), chain[0]);
    const Bytes bytes = DrawingBytes(d.drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    int shown = 0;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const ZvDbBlockRef* r = dbAsBlockRef(e); r && !r->IsDeleted() && r->RefBlock())
            ++shown;
    EXPECT_EQ(shown, 2);
    // Rebound into a drawing that has a block of the same name, it shows that block.
    ZvDbDrawing other;
    other.InitNew();
    ZvDbBlock* same = other.Blocks().AddBlock(u"L0");
    AddTestEnt(*same, 0.0, 0.0);
    // Cloning into another drawing cannot carry the block pointer along. The name L0 is looked up
    // there, and the block already present is used although its contents differ.
    auto* moved = dynamic_cast<ZvDbBlockRef*>(top->CloneToDrawing(*other.Blocks().FirstBlock()));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->RefBlock(), other.Blocks().FindBlock(u"L0"));
}

TEST(DbBlockRef, GripDragScalesAboutTheOppositeCorner)
{
    RefDrawing d;
    ZvDbBlock* tall = d.drw.Blocks().AddBlock(u"Tall");
    CTestEnt* e = AddTestEnt(*tall, 0.0, 0.0);
    // A box from (0, 0) to (10, 20): two entities spanning it.
    e->at = {1.0, 1.0};
    // The position was written straight into the field, so the entity has to be updated before its
    // box is used. The two boxes are then (0, 0)-(2, 2) and (8, 18)-(10, 20), which together span
    // 10 by 20.
    e->Update();
    AddTestEnt(*tall, 9.0, 19.0);
    ZvDbBlockRef* ref = d.Ref(*d.model, tall);
    ref->Update();
    // The drag asks for 20 / 10 = 2 in width but 10 / 20 = 0.5 in height. Both scales must become
    // 2, so the block keeps its proportions, and the insertion point at the opposite corner stays
    // where it is.
    ASSERT_TRUE(ref->PutGrip(6, {20.0, 10.0}, 0.0, 0));
    EXPECT_EQ(ref->ScaleX(), 2.0);
    EXPECT_EQ(ref->ScaleY(), 2.0);
    EXPECT_EQ(ref->Position(), (CGePoint{0.0, 0.0}));
    ZvGrip grip;
    // The drawing setting decides how many grips a reference offers. Index 9 is the last one with
    // setting 0, and index 1 is the last one with setting 2.
    d.drw.blockRefGrips = 0;
    EXPECT_TRUE(ref->GetGrip(9, grip));
    EXPECT_FALSE(ref->GetGrip(10, grip));
    d.drw.blockRefGrips = 2;
    EXPECT_TRUE(ref->GetGrip(1, grip));
    EXPECT_FALSE(ref->GetGrip(2, grip));
}

// The steps build on each other: the move gives (10, 0), the quarter turn about the origin (0,
// 10), and the mirror in the x axis (0, -10). The mirror is held as a negative y scale, so the x
// scale is still 1 when it is multiplied by 2.
TEST(DbBlockRef, TransformsChangeOnlyTheReferenceAndExplodeCopiesTheBlock)
{
    RefDrawing d;
    ZvDbBlockRef* ref = d.Ref(*d.model, d.part);
    ref->Move({10.0, 0.0});
    ref->Rotate({0.0, 0.0}, kGePi / 2);
    EXPECT_NEAR(ref->Position().x, 0.0, 1e-9);
    EXPECT_NEAR(ref->Position().y, 10.0, 1e-9);
    EXPECT_NEAR(ref->Angle(), kGePi / 2, 1e-12);
    ref->Mirror({0.0, 0.0}, {1.0, 0.0});
    EXPECT_NEAR(ref->Position().y, -10.0, 1e-9);
    EXPECT_EQ(ref->ScaleY(), -1.0);
    ref->Scale({0.0, 0.0}, 2.0, 3.0);
    EXPECT_EQ(ref->ScaleX(), 2.0);
    int32_t counter = 0;
    ZvDbEntity* first = nullptr;
    // Explode puts copies into the block that holds the reference and reports their number and the
    // first of them. The shown block must keep its own entity, since other references may show it.
    ASSERT_TRUE(ref->Explode(&counter, &first));
    EXPECT_EQ(counter, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Block(), d.model);
    EXPECT_EQ(d.part->CountLiveEntities(), 1);
}

TEST(DbBlockRef, RecordRoundTripsAndRefusesLies)
{
    RefDrawing d;
    ZvDbBlockRef* ref = d.Ref(*d.model, d.part);
    ref->SetX(3.5);
    ref->SetY(-4.25);
    ref->SetScaleXY(2.0, -0.5);
    ref->SetAngle(1.0);
    ref->SetArrayRows(4);
    ref->SetArrayColumns(5);
    ref->SetArrayRowDist(-7.0);
    ref->SetArrayColDist(8.0);
    ref->SetArrayAngle(0.25);
    const Bytes bytes = SaveRecord(*ref);
    ZvDbBlockRef back(d.model);
    // A load stores just the block's identifier. The pointer stays null until the drawing resolves
    // references, yet saving again must give the same bytes, so the save cannot depend on the
    // resolved block.
    ASSERT_TRUE(LoadRecord(back, bytes));
    EXPECT_EQ(back.BlockId(), d.part->id);
    EXPECT_EQ(back.RefBlock(), nullptr) << "unresolved until the pass after loading";
    EXPECT_EQ(SaveRecord(back), bytes);
    // Cut at every length.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A fresh reference is used for each length, so nothing left over from an earlier partial
        // read can affect the next one. The full length is excluded because that record is valid.
        ZvDbBlockRef cut(d.model);
        EXPECT_FALSE(LoadRecord(cut, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)))) << n;
    }
    // The fields of the class from the end: attribute count, array angle, spacings, counts, scales.
    const size_t end = bytes.size();
    struct Lie {
        size_t offsetFromEnd;
        Bytes value;
    };
    const Lie lies[] = {
        {2, {1, 0}},                                  // an attribute the reader cannot take
        {2 + 8 + 8 + 8 + 4 + 4, {0, 0, 0, 0}},        // rows 0
        {2 + 8 + 8 + 8 + 4, {0xE9, 0x03, 0, 0}},      // columns 1001
        {2 + 8 + 8, {0, 0, 0, 0, 0, 0, 0, 0}},        // row spacing 0
        {2 + 8 + 8 + 8 + 8 + 8, {0, 0, 0, 0, 0, 0, 0, 0}}, // y scale 0
    };
    for (const Lie& lie : lies) {
        // Each lie is written into a clean copy, so a refusal can be put down to that one field.
        Bytes bad = bytes;
        std::copy(lie.value.begin(), lie.value.end(), bad.begin() + static_cast<std::ptrdiff_t>(end - lie.offsetFromEnd));
        ZvDbBlockRef lied(d.model);
        EXPECT_FALSE(LoadRecord(lied, bad)) << lie.offsetFromEnd;
    }
}

// Loading a drawing with bad references must succeed as a whole and drop the bad references, not
// fail. The test does not fix which reference of the A and B cycle is dropped, just that those
// left are resolved and close no cycle.
TEST(DbBlockRef, DrawingKeepsReferencesAndDropsThoseThatCycle)
{
    ZvDbDrawing drw;
    Bytes bytes;
    {
        RefDrawing d;
        ZvDbBlock* a = d.drw.Blocks().AddBlock(u"A");
        ZvDbBlock* b = d.drw.Blocks().AddBlock(u"B");
        AddTestEnt(*a, 0.0, 0.0);
        AddTestEnt(*b, 0.0, 0.0);
        d.Ref(*d.model, d.part);
        d.Ref(*a, b);
        // Only a crafted file can hold these: B shows A, and A shows A.
        d.Ref(*b, nullptr)->StoreBlockId(a->id);
        d.Ref(*a, nullptr)->StoreBlockId(a->id);
        // And one whose block is gone.
        d.Ref(*d.model, nullptr)->StoreBlockId(987654);
        bytes = DrawingBytes(d.drw);
        WriteSeed("blockrefs.zvd", bytes);
        TestEntClassScope testClass;
        ASSERT_TRUE(drw.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    // Both earlier scopes ended with the block above, so the checks on the loaded drawing open one
    // of their own.
    TestEntClassScope testClass;
    // The reference to Part stays; of A -> B, B -> A and A -> A none that closes a cycle stays.
    ZvDbBlock* a = drw.Blocks().FindBlock(u"A");
    ZvDbBlock* b = drw.Blocks().FindBlock(u"B");
    ASSERT_TRUE(a && b);
    for (const ZvDbBlock* blk : {a, b})
        for (const ZvDbEntity* e = blk->FirstEntity(); e; e = e->NextEntity())
            if (e->TypeCode() == kEntTypeBlockRef && !e->IsDeleted()) {
                // The block pointer is dereferenced here, so a live reference in A or B must have
                // been resolved by the load. One with a null block would break the test at this
                // point.
                EXPECT_TRUE(dbBlockRefBindable(*blk, *static_cast<const ZvDbBlockRef*>(e)->RefBlock()));
            }
    EXPECT_GE(CountLiveRefs(drw), 1);
    // Updating and regenerating whatever survived must come to an end; a cycle left in place would
    // make these walks descend again and again.
    drw.UpdateAll();
    CYqList items;
    for (ZvDbBlock* blk = drw.Blocks().FirstBlock(); blk; blk = blk->NextBlock())
        for (ZvDbEntity* e = blk->FirstEntity(); e; e = e->NextEntity())
            e->Regen(items, nullptr, {});
}

// A block without live entities is normally a candidate for removal, but a reference holds a
// pointer to it. Removing it would leave that pointer dangling, and this applies to a deleted
// reference as well, because it can be restored.
TEST(DbBlockRef, ShownBlockSurvivesRemovalOfEmptyAndUnusedBlocks)
{
    RefDrawing d;
    ZvDbBlock* empty = d.drw.Blocks().AddBlock(u"Empty");
    CTestEnt* only = AddTestEnt(*empty, 0.0, 0.0);
    ZvDbBlockRef* ref = d.Ref(*d.model, empty);
    ref->SetImmortal(true);
    only->SetDeleted(true);
    empty->Purge();
    EXPECT_EQ(d.drw.RemoveEmptyBlocks(), 0);
    ASSERT_EQ(d.drw.Blocks().FindBlock(u"Empty"), empty);
    ref->SetDeleted(true);
    d.drw.PurgeUnusedBlocks();
    d.drw.RemoveEmptyBlocks();
    EXPECT_EQ(d.drw.Blocks().FindBlock(u"Empty"), empty);
    EXPECT_FALSE(empty->IsDeleted());
    EXPECT_EQ(ref->RefBlock(), empty);
    // The update runs last, on a reference whose block no longer has any live entity, so it must
    // cope with having no contents to measure.
    ref->Update();
}

// Rebinding goes by block name and does not copy blocks. Part exists in both drawings, so the copy
// takes the target's block and identifier. Lone exists only in the source: the call still returns
// true, but pointer and identifier are cleared, as the old number could match an unrelated block
// in the target.
TEST(DbBlockRef, RebindInAnotherDrawingKeepsNoForeignIdentifier)
{
    RefDrawing source;
    RefDrawing target;
    ZvDbBlockRef* ref = source.Ref(*source.model, source.part);
    ZvDbBlock* lone = source.drw.Blocks().AddBlock(u"Lone");
    AddTestEnt(*lone, 0.0, 0.0);
    ZvDbBlockRef* loneRef = source.Ref(*source.model, lone);

    ZvDbBlockRef copied(target.model);
    copied.CopyFrom(*ref);
    ASSERT_TRUE(copied.RebindTables(*ref, target.drw));
    EXPECT_EQ(copied.RefBlock(), target.part);
    EXPECT_EQ(copied.BlockId(), target.part->id);

    ZvDbBlockRef orphan(target.model);
    orphan.CopyFrom(*loneRef);
    ASSERT_TRUE(orphan.RebindTables(*loneRef, target.drw));
    EXPECT_EQ(orphan.RefBlock(), nullptr);
    EXPECT_EQ(orphan.BlockId(), 0u);
}

// Copying a block, unlike rebinding a single reference, also brings the blocks its references
// show. Only Outer is asked for, yet Part arrives with its entity, and the copied reference points
// to the target's Part.
TEST(DbBlockRef, CopyIntoAnotherDrawingBringsTheShownBlock)
{
    RefDrawing source;
    ZvDbBlock* outer = source.drw.Blocks().AddBlock(u"Outer");
    source.Ref(*outer, source.part);
    ZvDbDrawing target;
    target.InitNew();
    ASSERT_NE(target.Blocks().CopyBlock(*outer, kBlockOverwriteNo, {}), nullptr);
    ZvDbBlock* brought = target.Blocks().FindBlock(u"Part");
    ASSERT_NE(brought, nullptr);
    EXPECT_EQ(brought->CountLiveEntities(), 1);
    const auto* copiedRef = static_cast<const ZvDbBlockRef*>(target.Blocks().FindBlock(u"Outer")->FirstEntity());
    ASSERT_NE(copiedRef, nullptr);
    EXPECT_EQ(copiedRef->RefBlock(), brought);
}

namespace {

// Leaves the reference unbound: the caller then chooses SetBlock, with its checks, or
// StoreBlockId, which can write what only a file would hold.
ZvDbBlockRef* NewLoadRef(ZvDbBlock& holder)
{
    return static_cast<ZvDbBlockRef*>(holder.NewEntity(kEntTypeBlockRef));
}

// Widens the text one char at a time, which is correct for the ASCII stems and digits used here.
std::u16string LevelName(const char* stem, int i)
{
    const std::string text = stem + std::to_string(i);
    return {text.begin(), text.end()};
}

// A model space holding `count` arrays of 1000 x 1000 cells of one small block.
Bytes ArraysDrawing(int count)
{
    TestEntClassScope testClass;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ZvDbBlock* part = drw.Blocks().AddBlock(u"Part");
    AddTestEnt(*part, 1.0, 1.0);
    for (int k = 0; k < count; ++k) {
        ZvDbBlockRef* ref = NewLoadRef(*model);
        EXPECT_TRUE(ref->SetBlock(part));
        // An array is saved as counts and spacings, so a reference takes the same room in the file
        // whether it has one cell or a million. That is what lets the tests set file size against
        // cell count.
        ref->SetArrayRows(kBlockRefArrayMax);
        ref->SetArrayColumns(kBlockRefArrayMax);
        ref->SetArrayRowDist(3.0);
        ref->SetArrayColDist(3.0);
    }
    return DrawingBytes(drw);
}

// The visit counter runs on from one drawing to the next, so only the difference across the load
// means anything. The drawing is created before the first reading to keep its setup out of the
// result.
int64_t VisitsToLoad(const Bytes& bytes)
{
    TestEntClassScope testClass;
    ZvDbDrawing drw;
    const int64_t before = dbBlockRefVisits();
    EXPECT_TRUE(drw.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return dbBlockRefVisits() - before;
}

} // namespace

TEST(DbBlockRefLoad, AChainSixtyLevelsDeepSavesTheReferencesItLoaded)
{
    constexpr int kLevels = 60;
    // Keeps the test meaningful if the bound is raised: a chain within the bound would not show
    // that a load keeps deeper references.
    static_assert(kLevels > kBlockRefNestingMax);
    Bytes first;
    {
        TestEntClassScope testClass;
        ZvDbDrawing drw;
        drw.InitNew();
        std::vector<ZvDbBlock*> chain;
        for (int i = 0; i < kLevels; ++i) {
            chain.push_back(drw.Blocks().AddBlock(LevelName("L", i)));
            AddTestEnt(*chain.back(), i, 0.0);
        }
        // Only a file can hold such a chain: each level shows the next by its identifier.
        for (int i = 0; i + 1 < kLevels; ++i)
            NewLoadRef(*chain[i])->StoreBlockId(chain[i + 1]->id);
        NewLoadRef(*drw.Blocks().FirstBlock())->StoreBlockId(chain[0]->id);
        first = DrawingBytes(drw);
    }
    TestEntClassScope testClass;
    ZvDbDrawing loaded;
    ASSERT_TRUE(loaded.LoadFromMemory(first.data(), static_cast<uint32_t>(first.size())));
    // 59 references link the 60 levels and one in the model space shows the first level, which
    // makes 60. A load that dropped references below the bound would return fewer.
    EXPECT_EQ(CountLiveRefs(loaded), kLevels);
    const ZvDbBlock* model = loaded.Blocks().FirstBlock();
    const ZvDbBlockRef* top = dbAsBlockRef(model->FirstEntity());
    ASSERT_NE(top, nullptr);
    EXPECT_NE(top->RefBlock(), nullptr);
    EXPECT_FALSE(top->IsDeleted());
    // A walk through the chain passes one cell per level down to the bound and ends there.
    CYqList items;
    const int64_t before = dbBlockRefVisits();
    loaded.Blocks().FirstBlock()->FirstEntity()->Regen(items, nullptr, {});
    EXPECT_EQ(dbBlockRefVisits() - before, kBlockRefNestingMax);

    const Bytes second = DrawingBytes(loaded);
    ZvDbDrawing again;
    ASSERT_TRUE(again.LoadFromMemory(second.data(), static_cast<uint32_t>(second.size())));
    EXPECT_EQ(CountLiveRefs(again), kLevels);
    // The second and third saves are compared, because the first was made from identifiers written
    // by hand. Equal bytes show that loading and saving again loses nothing more.
    EXPECT_EQ(DrawingBytes(again), second);
}

TEST(DbBlockRefLoad, TheWorkOfALoadGrowsWithTheFileNotWithTheCellsOfItsArrays)
{
    const Bytes small = ArraysDrawing(50);
    const Bytes large = ArraysDrawing(200);
    const int64_t smallWork = VisitsToLoad(small);
    const int64_t largeWork = VisitsToLoad(large);
    // Each array has a million cells; a load visits a handful of things per reference.
    EXPECT_LT(smallWork, 50 * 20);
    // Guards the ratio below against a counter that stands still.
    EXPECT_GT(largeWork, smallWork);
    const double fileRatio = static_cast<double>(large.size()) / static_cast<double>(small.size());
    // Four times the references give a file about four times as large at most, so the work may
    // grow about sixfold. Work growing with the square of the count would be near sixteenfold and
    // fail.
    EXPECT_LT(static_cast<double>(largeWork) / static_cast<double>(smallWork), fileRatio * 1.5);
}

TEST(DbBlockRefLoad, BindingsAreCheckedOncePerDrawingNotOncePerReferenceAndEntity)
{
    // Many references in a block of many entities, each shown by many references from the model
    // space: a check per reference would walk the block once per reference.
    TestEntClassScope testClass;
    Bytes bytes;
    {
        ZvDbDrawing drw;
        drw.InitNew();
        ZvDbBlock* model = drw.Blocks().FirstBlock();
        ZvDbBlock* leaf = drw.Blocks().AddBlock(u"Leaf");
        AddTestEnt(*leaf, 0.0, 0.0);
        ZvDbBlock* wide = drw.Blocks().AddBlock(u"Wide");
        for (int k = 0; k < 400; ++k)
            EXPECT_TRUE(NewLoadRef(*wide)->SetBlock(leaf));
        for (int k = 0; k < 400; ++k)
            EXPECT_TRUE(NewLoadRef(*model)->SetBlock(wide));
        bytes = DrawingBytes(drw);
    }
    const int64_t work = VisitsToLoad(bytes);
    // 801 entities: the resolve pass and the updates visit each a few times, and each of the 400
    // references of the model space walks the 400 entities of its block once to update.
    EXPECT_LT(work, 400 * 400 + 20 * 801);
}

TEST(DbBlockRefLoad, ArrayExtentsAreThoseOfTheCornerCellsAtAnyAngle)
{
    TestEntClassScope testClass;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* part = drw.Blocks().AddBlock(u"Part");
    AddTestEnt(*part, 1.0, 1.0);
    ZvDbBlockRef* ref = NewLoadRef(*drw.Blocks().FirstBlock());
    ASSERT_TRUE(ref->SetBlock(part));
    for (const double degrees : {0.0, 30.0, 90.0, 135.0, 200.0, 315.0}) {
        // The setter results are not checked: from the second angle on, the counts and spacings
        // are unchanged and the setters return false.
        ref->SetArrayRows(4);
        ref->SetArrayColumns(7);
        ref->SetArrayRowDist(-2.5);
        ref->SetArrayColDist(3.0);
        ref->SetArrayAngle(degrees * kGePi / 180.0);
        ref->Update();
        // Every cell's box, united one by one.
        const CGeRect& s = ref->SingleExtents();
        CGeRect expected = s;
        for (int i = 0; i < ref->Rows(); ++i)
            for (int j = 0; j < ref->Columns(); ++j) {
                // CellPoint includes the insertion point, and so does the single box. Subtracting
                // the position leaves the bare cell offset, which would otherwise be counted twice
                // once the reference is moved.
                const CGePoint o = ref->CellPoint(i, j) - ref->Position();
                expected.left = std::min(expected.left, s.left + o.x);
                expected.bottom = std::min(expected.bottom, s.bottom + o.y);
                expected.right = std::max(expected.right, s.right + o.x);
                expected.top = std::max(expected.top, s.top + o.y);
            }
        // A cell offset is linear in row and column, so the extremes lie in the corner cells and
        // Extents need not visit the rest. At 0 degrees the rows reach 3 * -2.5 = -7.5 and the
        // columns 6 * 3 = 18, so the box 0..2 grows to (0, -7.5)-(20, 2).
        const CGeRect& got = ref->Extents();
        EXPECT_NEAR(got.left, expected.left, 1e-9) << degrees;
        EXPECT_NEAR(got.bottom, expected.bottom, 1e-9) << degrees;
        EXPECT_NEAR(got.right, expected.right, 1e-9) << degrees;
        EXPECT_NEAR(got.top, expected.top, 1e-9) << degrees;
    }
}

TEST(DbBlockRefLoad, RegenerationAndContourPastTheLimitsGiveUpAndTakeBackWhatTheyWrote)
{
    BoxEntClassScope boxClass;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ZvDbBlock* part = drw.Blocks().AddBlock(u"Part");
    AddBox(*part, 1.0, 1.0);
    ZvDbBlock* grid = drw.Blocks().AddBlock(u"Grid");
    ZvDbBlockRef* inner = grid->AddBlockRef(part, {0.0, 0.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(inner, nullptr);
    ZvDbBlockRef* outer = model->AddBlockRef(grid, {0.0, 0.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(outer, nullptr);

    struct Case {
        int32_t innerSide;
        int32_t outerSide;
        bool whole;
    };
    // 100 boxes, 10,000 boxes (within the buffer's polygons), 40,000 boxes (past them), and
    // 1000 x 1000 arrays of arrays (past the cells a walk passes).
    const Case cases[] = {{10, 1, true}, {100, 1, true}, {100, 2, false}, {kBlockRefArrayMax, kBlockRefArrayMax, false}};
    // The sides are used for both rows and columns, so the number of boxes is the product of the
    // squares: {100, 2} gives 10,000 * 4 = 40,000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerSide * c.outerSide);
        inner->SetArrayRows(c.innerSide);
        inner->SetArrayColumns(c.innerSide);
        outer->SetArrayRows(c.outerSide);
        outer->SetArrayColumns(c.outerSide);
        CYqList items;
        // A polyline already in the list stands for the caller's own data. A regeneration that
        // gives up must remove what it added and leave this one, so the count returns to 1, not 0.
        gePlineListAddPoints(items, std::array<CGePoint, 2>{{{0.0, 0.0}, {1.0, 1.0}}}, false, 0);
        outer->Regen(items, nullptr, {});
        // The formula leaves out the outer side because it is 1 in both cases that succeed. A new
        // successful case with a larger outer side would need its square here.
        const size_t expected = c.whole ? 1u + static_cast<size_t>(c.innerSide) * c.innerSide : 1u;
        EXPECT_EQ(items.Count(), expected);
        EXPECT_EQ(dbBlockRefWalkFailed(), !c.whole);

        CYqList pathItems;
        CYqList points;
        const int32_t counted = outer->GetPath(pathItems, &points, nullptr);
        // The contour gives up in the same way: it returns 0 and leaves the list empty, so a
        // caller does not receive part of an outline.
        EXPECT_EQ(counted, c.whole ? c.innerSide * c.innerSide : 0);
        EXPECT_EQ(pathItems.Count(), c.whole ? static_cast<size_t>(c.innerSide) * c.innerSide : 0u);
    }
}
// Many large arrays in one block: its display polylines walk one budget of cells for them all,
// the references past it giving up at their first cell; each alone still walks its own.
TEST(DbBlockRefLoad, OneRegenerationOfManyReferencesSharesOneBudgetOfCells)
{
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ZvDbBlock* empty = drw.Blocks().AddBlock(u"Empty");
    // One reference has 600 * 600 = 360,000 cells and all six have 2,160,000. Two must fit in the
    // budget and three must not, so kSide has to change if kBlockRefWalkCellsMax moves outside
    // 720,000 to 1,080,000.
    constexpr int32_t kSide = 600;
    constexpr int32_t kRefs = 6;
    std::vector<ZvDbBlockRef*> refs;
    for (int32_t i = 0; i < kRefs; ++i) {
        refs.push_back(model->AddBlockRef(empty, {i * 10.0, 0.0}, 1.0, 1.0, 0.0));
        ASSERT_NE(refs.back(), nullptr);
        refs.back()->SetArrayRows(kSide);
        refs.back()->SetArrayColumns(kSide);
    }
    CYqList out;
    int64_t before = dbBlockRefVisits();
    model->GetPlines(out, nullptr, 0.0);
    const int64_t shared = dbBlockRefVisits() - before;
    // Cells count against the budget even though the block is empty. The slack of one visit per
    // reference covers the cell at which a reference finds the budget used up.
    EXPECT_LE(shared, kBlockRefWalkCellsMax + kRefs);
    EXPECT_GE(shared, kBlockRefWalkCellsMax);
    EXPECT_TRUE(dbBlockRefWalkFailed());

    // Outside such a regeneration each reference has a budget of its own and walks it whole.
    before = dbBlockRefVisits();
    CYqList items;
    refs.back()->Regen(items, nullptr, {});
    EXPECT_EQ(dbBlockRefVisits() - before, int64_t{kSide} * kSide);
    // The failure flag was set by the regeneration above, so this also shows that a later
    // successful walk clears it.
    EXPECT_FALSE(dbBlockRefWalkFailed());
    {
        // While these objects live, separate Regen calls draw on one budget. The first two
        // references use 720,000 cells and the third runs out, although a single reference passes
        // when it has a budget to itself.
        const DbRegenBudget outer;
        const DbRegenBudget inner;
        refs[0]->Regen(items, nullptr, {});
        refs[1]->Regen(items, nullptr, {});
        EXPECT_FALSE(dbBlockRefWalkFailed());
        refs[2]->Regen(items, nullptr, {});
        EXPECT_TRUE(dbBlockRefWalkFailed()) << "the nested budget joined the outer one";
    }
}

// The model space is first in the table, so updating blocks strictly in table order would measure
// the outer reference before the inner array had its extents. The load must update the inner
// reference first or take its extents on demand.
TEST(DbBlockRefLoad, AReferenceTakesTheExtentsOfTheReferencesInsideItsBlockWhateverTheTableOrder)
{
    // The block that holds the inner array comes after the model space that shows it.
    BoxEntClassScope boxClass;
    ZvDbDrawing drawing;
    drawing.InitNew();
    ZvDbBlock* part = drawing.Blocks().AddBlock(u"Part");
    AddBox(*part, 1.0, 1.0);
    ZvDbBlock* grid = drawing.Blocks().AddBlock(u"Grid");
    ZvDbBlockRef* cells = grid->AddBlockRef(part, {0.0, 0.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(cells, nullptr);
    cells->SetArrayRows(100);
    cells->SetArrayColumns(100);
    cells->SetArrayRowDist(3.0);
    cells->SetArrayColDist(3.0);
    ZvDbBlockRef* top = drawing.Blocks().FirstBlock()->AddBlockRef(grid, {0.0, 0.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(top, nullptr);
    top->SetArrayRows(6);
    top->SetArrayColumns(6);
    top->SetArrayRowDist(300.0);
    top->SetArrayColDist(300.0);
    const Bytes bytes = DrawingBytes(drawing);
    ZvDbDrawing loaded;
    ASSERT_TRUE(loaded.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const ZvDbBlockRef* shown = dbAsBlockRef(loaded.Blocks().FirstBlock()->FirstEntity());
    ASSERT_NE(shown, nullptr);
    const CGeRect& single = shown->SingleExtents();
    // The inner array is 99 steps of 3 plus one box of width 2, so 299. The outer one adds 5 steps
    // of 300, which puts its right edge at 1799.
    EXPECT_NEAR(single.right - single.left, 3.0 * 99 + 2.0, 1e-9);
    EXPECT_NEAR(shown->Extents().right, 5 * 300.0 + 3.0 * 99 + 2.0, 1e-9);
}
