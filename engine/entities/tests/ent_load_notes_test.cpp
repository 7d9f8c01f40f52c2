// What the read of a block notes of its entities, and drawings read back through the passes that
// take those notes: their used colours, largest identifier, block references, extents and
// relative external references are what the walks over every entity give.
#include "ent_test_support.h"

#include "engine/database/db_blockref.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_read_notes.h"
#include "engine/database/db_xref.h"
#include "engine/database/db_xref_list.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_point.h"

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Feeds entities to a DbReadNoter, or saves whole drawings and reads them back, to show that the
// notes taken during a read give the same result as full passes. Two tests note hand-made entities
// directly and check the DbReadNotes that come out. The other two take a copy of what a load left
// behind, run the full pass on the same drawing and expect no change. Helper functions build the
// entities and take those copies, and a drawing with external references is detached from them
// before it goes out of scope.
bool NotesSameRect(const CGeRect& a, const CGeRect& b)
{
    // Exact equality without a tolerance: updating again from the same data must give identical
    // doubles, so a small drift counts as a difference too.
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

ZvDbCircle* NotesCircle(ZvDbBlock& block, const CGePoint& centre, double radius)
{
    // The centre and radius are set before the single Update, so the circle is updated from its
    // final values.
    ZvDbCircle* circle = entNewCircle(block);
    EXPECT_NE(circle, nullptr);
    circle->SetCenter(centre);
    circle->SetRadius(radius);
    circle->Update();
    return circle;
}

// With vertices 0 the polyline is finished without a point, the case a load is expected to delete.
// Otherwise the points climb by 0.5 per step: 3 vertices from x 10 give (10, 0), (11, 0.5) and
// (12, 1).
ZvDbPolyline* NotesPolyline(ZvDbBlock& block, int32_t vertices, double x)
{
    ZvDbPolyline* pline = entAddPolyline(block, kPlineFitBulge, false, nullptr);
    EXPECT_NE(pline, nullptr);
    for (int32_t i = 0; i < vertices; ++i)
        pline->AddVertex({x + i, i * 0.5}, 0.0, 0.0, 0.0);
    pline->EndConstruction();
    return pline;
}

std::vector<uint32_t> NotesColors(const ZvDbDrawing& d)
{
    // Copied out of the span, since RebuildUsedColors runs on the same drawing before the
    // comparison and the earlier list must survive it.
    const std::span<const uint32_t> used = d.UsedColors();
    return {used.begin(), used.end()};
}

// The file names of the drawing's external references, in block and list order.
std::vector<std::u16string> NotesXrefNames(const ZvDbDrawing& d)
{
    std::vector<std::u16string> names;
    for (const ZvDbBlock* b = d.Blocks().FirstBlock(); b; b = b->NextBlock())
        for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            if (const auto* x = dynamic_cast<const ZvDbXref*>(e))
                names.push_back(x->FileName());
    return names;
}

// Adds nothing to the base fixture, whose drw and model the tests use; the type only gives the
// suite its name.
class EntLoadNotes : public EntDrawingTest {};

TEST_F(EntLoadNotes, EachClassNotesWhatThePassesAfterALoadDoWithIt)
{
    // Lines serve as the neutral case: a plain one needs no pass, so a bit noted for lineOff or
    // boundary can come only from its layer or its flag.
    ZvDbLayer* off = drw.Layers().AddLayer(u"Off");
    off->SetVisible(false);
    ZvDbBlock* part = drw.Blocks().AddBlock(u"Part");
    entAddLine(*part, {0, 0}, {1, 1});
    ZvDbLine* lineOff = entAddLine(*model, {0, 0}, {1, 1});
    lineOff->SetLayer(off);
    ZvDbLine* boundary = entAddLine(*model, {0, 0}, {2, 1});
    boundary->flags |= kEntFlagHatchBoundary;
    struct Case {
        const char* what;
        ZvDbEntity* entity;
        // The exact set of bits, not a minimum: a pass noted without need fails the case as much
        // as one left out.
        uint32_t needs;
    };
    const Case cases[] = {
        {"a line", entAddLine(*model, {0, 0}, {3, 4}), 0},
        {"an arc", entAddArc(*model, {0, 0}, 2.0, 0.0, 1.0), 0},
        {"a line on a layer that is off", lineOff, kDbReadWholeUpdate},
        {"a hatch's boundary", boundary, kDbReadBoundary},
        {"a circle", NotesCircle(*model, {1, 1}, 2.0), kDbReadBlockPass | kDbReadWholeUpdate},
        {"a point", entAddPoint(*model, {4, 4}), kDbReadBlockPass | kDbReadWholeUpdate},
        {"a polyline", NotesPolyline(*model, 3, 0.0), kDbReadCleanup | kDbReadBlockPass | kDbReadWholeUpdate},
        {"a block reference", model->AddBlockRef(part, {5, 5}, 1.0, 1.0, 0.0), kDbReadBlockRefs | kDbReadShowsBlock},
        {"an external reference", model->AddXref(u"outside.zvd", {}, 1.0, 1.0, 0.0),
         kDbReadXrefs | kDbReadBlockPass | kDbReadWholeUpdate},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.entity, nullptr) << c.what;
        // Fresh notes for each case, so that needs and largestId hold what this one entity gave
        // and nothing from the case before.
        DbReadNotes notes;
        DbReadNoter noter(notes);
        noter.Note(*c.entity);
        EXPECT_EQ(notes.needs & kDbReadAll, c.needs) << c.what;
        EXPECT_EQ(notes.largestId, c.entity->id) << c.what;
        EXPECT_FALSE(notes.whole) << "only the block's read makes its notes whole";
    }
    // The external reference made for the last case is let go while the drawing still exists.
    drw.DetachXrefs();
}

TEST_F(EntLoadNotes, ColoursAreNotedOnceFirstSeenFirstAndNoMoreThanTheListHolds)
{
    DbReadNotes notes;
    DbReadNoter noter(notes);
    ZvDbLine* line = entAddLine(*model, {0, 0}, {1, 1});
    // Pairs of colour and fill colour, noted in turn. The first adds 0x0000ff, the second nothing,
    // the third 0x00ff00, the fourth nothing as both are listed, the fifth nothing at all, and the
    // sixth both of its values, colour before fill. By layer, by block, by colour and 0x80000007
    // never enter the list.
    const uint32_t sequence[][2] = {{0x0000ff, kDbColorByLayer}, {0x0000ff, kDbColorByLayer},
                                    {kDbColorByBlock, 0x00ff00}, {0x00ff00, 0x0000ff},
                                    {kDbColorByColor, 0x80000007u}, {0x80000003u, kDbColorBackground}};
    for (const auto& pair : sequence) {
        line->SetColor(pair[0]);
        line->SetFillColor(pair[1]);
        noter.Note(*line);
    }
    EXPECT_EQ(notes.colors, (std::vector<uint32_t>{0x0000ff, 0x00ff00, 0x80000003u, kDbColorBackground}));
    // Twice as many new colours as the list can hold. They start at 0x010000, above both plain
    // colours already listed, so none is a duplicate; the fill colour stays at the background
    // value, which is listed. The size must then stop exactly at the limit.
    for (uint32_t i = 0; i < 2 * kDrwUsedColorsMax; ++i) {
        line->SetColor(0x010000 + i);
        noter.Note(*line);
    }
    EXPECT_EQ(notes.colors.size(), kDrwUsedColorsMax);
}

// Random drawings of lines, arcs, circles, points and polylines (empty ones among them) in model
// space and two blocks, with references to the blocks, colours from a few to more than the list
// holds, and some entities on a layer that is off.
TEST_F(EntLoadNotes, DrawingsReadBackAsTheWalksOverEveryEntityGiveThem)
{
    // The counter runs on across drawings. Comparing it again after the last seed proves that some
    // load did resolve references, so the check inside the loop was not met by empty cases alone.
    const int64_t refVisitsBefore = dbBlockRefVisits();
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        // Seeding with the loop's number lets a failure message name the drawing. The
        // distribution's mapping is left to the standard library, so the same seed may build
        // another drawing with another library.
        std::mt19937 random(seed);
        // Gives 0 to n - 1, so n must be at least 1.
        const auto pick = [&random](int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(random); };
        ZvDbDrawing d;
        d.InitNew();
        ZvDbLayer* off = d.Layers().AddLayer(u"Off");
        off->SetVisible(false);
        std::vector<ZvDbBlock*> blocks{d.Blocks().FirstBlock()};
        // Seeds divisible by 3 keep only the first block and so hold no references, which covers
        // the side where a load must resolve none. The vector therefore has either 1 or 3 entries,
        // never 2.
        if (seed % 3 != 0) {
            blocks.push_back(d.Blocks().AddBlock(u"A"));
            blocks.push_back(d.Blocks().AddBlock(u"B"));
        }
        // With 6 shades in each of the two ranges plus 0x80000003, such a drawing carries at most
        // 13 colours that can be listed, with many repeats; 400 shades push the count up towards
        // the limit.
        const uint32_t palette = seed % 4 == 0 ? 400 : 6;
        // Two kinds means lines and arcs only, the ones that need no pass of their own; other
        // seeds mix in circles, points and polylines.
        const int32_t kinds = seed % 5 == 0 ? 2 : 5;
        int32_t refs = 0;
        for (int32_t i = 0; i < 120; ++i) {
            ZvDbBlock& block = *blocks[static_cast<size_t>(pick(static_cast<int32_t>(blocks.size())))];
            const double x = pick(100);
            ZvDbEntity* e = nullptr;
            switch (pick(kinds)) {
            case 0: e = entAddLine(block, {x, 1.0}, {x + 2.0, 3.0}); break;
            case 1: e = entAddArc(block, {x, -4.0}, 1.5, 0.3, 2.0); break;
            case 2: e = NotesCircle(block, {x, 7.0}, 0.5); break;
            case 3: e = entAddPoint(block, {x, -9.0}); break;
            default: e = NotesPolyline(block, pick(3) == 0 ? 0 : 3, x); break;
            }
            ASSERT_NE(e, nullptr) << seed;
            const uint32_t colors[] = {kDbColorByLayer, kDbColorByBlock, 0x80000003u};
            const auto fromPalette = [&pick, palette] {
                return static_cast<uint32_t>(pick(static_cast<int32_t>(palette)));
            };
            e->SetColor(pick(4) == 0 ? colors[pick(3)] : 0x100000 + fromPalette());
            e->SetFillColor(pick(3) == 0 ? 0x200000 + fromPalette() : kDbColorByLayer);
            if (pick(6) == 0)
                e->SetLayer(off);
            // References only point onward: the first block may show A or B, A may show B, and B
            // shows nothing. No block can thus contain itself by any route. The size test must
            // stand first, because blocks[2] exists only when there are three.
            if (blocks.size() > 1 && pick(10) == 0 && &block != blocks[2]) {
                ZvDbBlock* shown = &block == blocks[0] ? blocks[1 + static_cast<size_t>(pick(2))] : blocks[2];
                ASSERT_NE(block.AddBlockRef(shown, {x, x}, 1.0, 1.0, 0.0), nullptr);
                ++refs;
            }
        }
        const EntBytes bytes = EntDrawingFile(d);
        ZvDbDrawing back;
        // Read after the drawing is built and written, so that the difference counts the load
        // alone.
        const int64_t visits = dbBlockRefVisits();
        ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()))) << seed;
        EXPECT_EQ(dbBlockRefVisits() > visits, refs > 0) << "references resolved only when a block holds any";
        for (const ZvDbBlock* b = back.Blocks().FirstBlock(); b; b = b->NextBlock())
            EXPECT_FALSE(b->ReadNotes().whole) << "the load forgets its notes: the walks below walk";

        // Order counts as well as content: the rebuilt list must hold the same colours in the same
        // sequence as the one made from the notes.
        const std::vector<uint32_t> colors = NotesColors(back);
        back.RebuildUsedColors();
        EXPECT_EQ(NotesColors(back), colors) << seed;
        // The recount starts from 0, so it must find the largest identifier by itself and end
        // where the load left the counter.
        const uint64_t counter = back.IdCounter();
        back.RecomputeIdCounter(0);
        EXPECT_EQ(back.IdCounter(), counter) << seed;

        int32_t refsBack = 0;
        for (ZvDbBlock* b = back.Blocks().FirstBlock(); b; b = b->NextBlock()) {
            for (ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity()) {
                if (const ZvDbBlockRef* ref = dbAsBlockRef(e)) {
                    ++refsBack;
                    // An assertion that ends the test, because the next line reads through the
                    // pointer.
                    ASSERT_NE(ref->RefBlock(), nullptr) << seed;
                    EXPECT_EQ(ref->RefBlock()->id, ref->BlockId()) << seed;
                }
                const auto* pline = dynamic_cast<const ZvDbPolyline*>(e);
                // Deleted exactly when it is a polyline without a first vertex; anything else must
                // stay. Deleted entities are still met by this walk, which is why their state can
                // be checked here.
                EXPECT_EQ(e->IsDeleted(), pline && !pline->FirstVertex()) << seed << " polylines without vertices go";
            }
        }
        EXPECT_EQ(refsBack, refs) << seed;
        // Every entity and block as the whole update leaves them.
        std::vector<CGeRect> entityExtents;
        std::vector<CGeRect> blockExtents;
        for (const ZvDbBlock* b = back.Blocks().FirstBlock(); b; b = b->NextBlock()) {
            // Kept before UpdateAll changes anything. The comparison further down relies on a
            // second walk meeting blocks and entities in this same order.
            blockExtents.push_back(b->extents);
            for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
                entityExtents.push_back(e->Extents());
        }
        back.UpdateAll();
        // k counts entities across all blocks and j counts blocks, so neither is reset when the
        // walk enters the next block.
        size_t k = 0;
        size_t j = 0;
        for (const ZvDbBlock* b = back.Blocks().FirstBlock(); b; b = b->NextBlock()) {
            EXPECT_TRUE(NotesSameRect(b->extents, blockExtents[j++])) << seed;
            for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
                EXPECT_TRUE(NotesSameRect(e->Extents(), entityExtents[k++])) << seed;
        }
    }
    EXPECT_GT(dbBlockRefVisits(), refVisitsBefore);
}

TEST_F(EntLoadNotes, RelativeExternalReferencesInAnyBlockAreBoundInTheDrawingsFolder)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "zv_load_notes";
    fs::create_directories(folder);
    const std::u16string file = (folder / "main.zvd").u16string();
    // Neither near.zvd nor anything under elsewhere is created here; the test is about the names
    // the references carry, not about what they would show.
    const std::u16string absolute = (folder / "elsewhere" / "far.zvd").u16string();
    struct Case {
        const char* what;
        bool inBlock;
        bool lines;
    };
    // In the second case model space holds just a line and a reference to Holder, so the external
    // references can be found only through the other block.
    const Case cases[] = {{"model space", false, false}, {"an ordinary block", true, true}};
    for (const Case& c : cases) {
        {
            ZvDbDrawing d;
            d.InitNew();
            ZvDbBlock* space = d.Blocks().FirstBlock();
            ZvDbBlock* holder = c.inBlock ? d.Blocks().AddBlock(u"Holder") : space;
            if (c.lines)
                entAddLine(*space, {0, 0}, {1, 1});
            ASSERT_NE(holder->AddXref(u"near.zvd", {}, 1.0, 1.0, 0.0), nullptr);
            ASSERT_NE(holder->AddXref(absolute, {}, 1.0, 1.0, 0.0), nullptr);
            if (c.inBlock)
                space->AddBlockRef(holder, {}, 1.0, 1.0, 0.0);
            // Removes what an earlier case or run left, so the load reads the file this case
            // saves; a missing file is no error for this call.
            fs::remove(file);
            ASSERT_TRUE(d.Save(nullptr, file, {}, 0)) << c.what;
            d.DetachXrefs();
        }
        // In the order they were added: the relative name is joined to the folder of the drawing's
        // file, the absolute one is expected back unchanged.
        const std::vector<std::u16string> expected{dbXrefResolvePath(u"near.zvd", file), absolute};
        ZvDbDrawing back;
        std::u16string message;
        ASSERT_TRUE(back.Load(file, message, nullptr)) << c.what;
        const std::vector<std::u16string> names = NotesXrefNames(back);
        EXPECT_EQ(names, expected) << c.what;
        // Guards the comparison above: if resolving returned the name as it was, equal lists would
        // prove nothing.
        EXPECT_NE(expected[0], u"near.zvd");
        // The walk over every entity finds nothing more to bind.
        dbXrefResolveRelative(back);
        EXPECT_EQ(NotesXrefNames(back), names) << c.what;
        back.DetachXrefs();
    }
    // Comes after both drawings of each case have been detached, when nothing here uses the
    // references any more.
    dbXrefUnloadUnused();
    fs::remove(file);
}

} // namespace
