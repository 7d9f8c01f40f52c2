// The hatch entity: the boundary builder, associative boundaries that follow their entities,
// the record of every version and its crafted faults, undo of each edit, the grip and Explode.
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_register.h"
#include "engine/entities/tests/ent_test_support.h"
#include "engine/database/tests/db_file_test_support.h"

#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_file.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

namespace fs = std::filesystem;

// Exercises a hatch from building its boundary to saving, undoing, exploding and drawing it. A
// boundary comes either from points and entities copied in between BoundStart and BoundEnd, or
// from entities the hatch refers to by identifier and follows when they change; Update then
// derives the loops and dashes that the checks read. The record tests write whole drawings or
// hand-built records to memory and load them again, also damaged. Tests share the fixture's model,
// drawing and undo manager, and GetProp and PutProp pass values through the API registers.
class HatchTest : public EntDrawingTest {
protected:
    HatchTest() { annRegisterClasses(); }

    ZvDbHatch* Hatch() { return annNewHatch(*model); }

    ZvDbCircle* Circle(const CGePoint& c, double r)
    {
        ZvDbCircle* circle = entNewCircle(*model);
        circle->StoreClockwise(false);
        // Centre and radius are written as plain fields, so the circle has to be updated by hand
        // afterwards.
        circle->centre = c;
        circle->radius = r;
        circle->Update();
        return circle;
    }

    // A patterned hatch over one square loop of the given size.
    ZvDbHatch* SquareHatch(double size, std::u16string_view pattern = u"45, 0,0, 0,1, 1,-0.5")
    {
        ZvDbHatch* h = Hatch();
        h->SetPatternText(pattern);
        // BoundStart ends the association a new hatch begins with, so the hatch owns the points
        // that follow. Update comes last because the dashes are computed from the finished loop
        // and the pattern.
        h->BoundStart();
        for (const CGePoint& p : {CGePoint{0, 0}, CGePoint{size, 0}, CGePoint{size, size}, CGePoint{0, size}})
            h->BoundPoint(p);
        h->BoundEndLoop();
        h->BoundEnd();
        h->Update();
        return h;
    }

    // Lists the hatches of the drawing's first block in entity order, leaving out deleted ones.
    // Tests index the result by the order in which they created the hatches.
    static std::vector<ZvDbHatch*> HatchesOf(ZvDbDrawing& d)
    {
        std::vector<ZvDbHatch*> out;
        for (ZvDbEntity* e = d.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
            if (auto* h = dynamic_cast<ZvDbHatch*>(e); h && !h->IsDeleted())
                out.push_back(h);
        return out;
    }
};

TEST_F(HatchTest, ANewHatchIsSolidEmptyAndUpdatesToNothing)
{
    ZvDbHatch* h = Hatch();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->IsSolid());
    // Associative is the starting state even without a boundary entity; BoundStart switches it
    // off.
    EXPECT_TRUE(h->IsAssociative());
    EXPECT_TRUE(h->Points().empty());
    h->Update();
    EXPECT_EQ(h->Area(), 0.0);
    EXPECT_EQ(h->Extents().right, 0.0);
    EXPECT_EQ(h->GetTypeName(), u"Hatch");
}

TEST_F(HatchTest, TheBoundaryBuilderTakesPointsCirclesRectanglesAndChainedEdges)
{
    ZvDbHatch* h = Hatch();
    h->BoundStart();
    EXPECT_FALSE(h->IsAssociative());
    EXPECT_TRUE(h->BoundEntity(*Circle({0, 0}, 1)));
    EXPECT_TRUE(h->BoundEntity(*Circle({5, 0}, 1)));
    // Two circles give three loops: an empty one lies between them. Code that walks the loop sizes
    // must therefore accept a size of 0; a circle itself becomes 64 points.
    ASSERT_EQ(h->LoopSizes().size(), 3u);
    EXPECT_EQ(h->LoopSizes()[0], 64u);
    EXPECT_EQ(h->LoopSizes()[1], 0u);
    EXPECT_EQ(h->LoopSizes()[2], 64u);

    ZvDbRect* rect = entAddRect(*model, {20, 0}, 4, 2, 0, 0, false);
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(h->BoundEntity(*rect));
    EXPECT_EQ(h->LoopSizes().back(), 4u);

    // A line and an arc wait and close one loop at its end.
    ZvDbLine* line = entAddLine(*model, {30, 0}, {34, 0});
    // The arc runs over the top from (34,0) back to (30,0), the ends of the line, so the two
    // together enclose a half disc of radius 2 and area 2π.
    ZvDbArc* arc = entAddArc(*model, {32, 0}, 2, 0, std::numbers::pi);
    // False here means that the edge was taken to wait and no loop was made yet.
    EXPECT_FALSE(h->BoundEntity(*line));
    EXPECT_FALSE(h->BoundEntity(*arc));
    const size_t before = h->Points().size();
    EXPECT_TRUE(h->BoundEndLoop());
    // More than three new points show that the arc was broken into several segments, not joined by
    // its ends alone.
    EXPECT_GT(h->Points().size(), before + 3);
    // A point in between discards the waiting edges.
    EXPECT_FALSE(h->BoundEntity(*line));
    EXPECT_TRUE(h->BoundPoint({50, 50}));
    EXPECT_FALSE(h->BoundPoint({50, 50})) << "equal to the previous point";
    EXPECT_TRUE(h->BoundPoint({51, 50}));
    EXPECT_TRUE(h->BoundPoint({51, 51}));
    // The answer tells whether waiting edges were joined, not whether a loop was closed: the three
    // points just given do form a loop, as the next check shows.
    EXPECT_FALSE(h->BoundEndLoop()) << "nothing was chained";
    EXPECT_EQ(h->LoopSizes().back(), 3u);
    h->BoundEnd();
    h->Update();
    // Two unit circles give 2π, the rectangle 4 by 2 gives 8, the half disc 2π and the triangle
    // 0.5, about 21.07 together. The tolerance covers the curves, whose polygons are slightly
    // smaller than the true shapes.
    EXPECT_NEAR(h->Area(), 2 * std::numbers::pi + 8 + 2 * std::numbers::pi + 0.5, 0.1);

    // Saved and read back, the empty loops are gone.
    const auto empties = std::count(h->LoopSizes().begin(), h->LoopSizes().end(), 0u);
    EXPECT_EQ(empties, 2);
    ZvDbHatch* back = Hatch();
    ASSERT_TRUE(EntLoad(*back, EntSave(*h), kZvdVersion));
    // Empty loops hold no points, so losing both of them changes the loop count by two and leaves
    // the point count alone.
    EXPECT_EQ(back->LoopSizes().size(), h->LoopSizes().size() - 2);
    EXPECT_EQ(back->Points().size(), h->Points().size());
}

TEST_F(HatchTest, TheBuilderStopsAtItsLimits)
{
    ZvDbHatch* h = Hatch();
    h->BoundStart();
    // Each point differs from the one before it, since an equal neighbour would be refused for
    // that reason and not because of the limit.
    for (size_t i = 0; i < kHatchBoundPointsLimit; ++i)
        ASSERT_TRUE(h->BoundPoint({static_cast<double>(i), static_cast<double>(i % 2)}));
    EXPECT_EQ(h->Points().size(), size_t{31999});
    EXPECT_FALSE(h->BoundPoint({-1, -1}));
    for (size_t i = 0; i < kHatchBoundLoopsMax; ++i)
        h->BoundEndLoop();
    // The count is what proves the cap. The return value cannot, because BoundEndLoop also answers
    // false whenever no edges are waiting.
    EXPECT_EQ(h->LoopSizes().size(), kHatchBoundLoopsMax);
    EXPECT_FALSE(h->BoundEndLoop());
    // A preview loop replaces whatever loops there were and needs at least three points. The
    // refused call with two points leaves the single loop of the call before.
    EXPECT_TRUE(entHatchPreviewSetLoop(*h, std::vector<CGePoint>{{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_FALSE(entHatchPreviewSetLoop(*h, std::vector<CGePoint>{{0, 0}, {1, 0}}));
    EXPECT_EQ(h->LoopSizes().size(), 1u);
}

TEST_F(HatchTest, AnAssociativeHatchFollowsEachBoundaryKindAndLetsGoOfADeletedOne)
{
    ZvDbCircle* circle = Circle({0, 0}, 2);
    ZvDbRect* rect = entAddRect(*model, {10, 0}, 4, 2, 0, 0, false);
    ZvDbArc* sector = entAddArc(*model, {20, 0}, 2, 0, std::numbers::pi / 2);
    ZvDbArc* plain = entAddArc(*model, {30, 0}, 2, 0, std::numbers::pi / 2);
    sector->SetSector(true);
    ZvDbHatch* h = Hatch();
    h->SetPatternText(u"0, 0,0, 0,0.25");
    EXPECT_TRUE(h->AddBoundaryEntity(*circle));
    EXPECT_TRUE(h->AddBoundaryEntity(*rect));
    EXPECT_TRUE(h->AddBoundaryEntity(*sector));
    EXPECT_FALSE(h->AddBoundaryEntity(*plain)) << "an arc that is no sector";
    // The boundary entity itself is marked too, not just the hatch's list of identifiers.
    EXPECT_NE(circle->flags & kEntFlagHatchBoundary, 0u);
    h->Update();
    EXPECT_EQ(h->LoopSizes().size(), 3u);
    const double area = h->Area();
    // The circle of radius 2 gives 4π, the rectangle 8 and the quarter sector of radius 2 gives π.
    // The refused arc adds nothing.
    EXPECT_NEAR(area, 4 * std::numbers::pi + 8 + std::numbers::pi, 0.1);

    // Each setter and transform of a boundary entity updates the hatch.
    circle->SetRadius(3);
    EXPECT_NEAR(h->Area(), 9 * std::numbers::pi + 8 + std::numbers::pi, 0.1);
    circle->Move({0, 5});
    // The centre is now at y = 5 and the radius is 3, so the top is at 8. No Update of the hatch
    // is called in between: the circle's own Move brings it along.
    EXPECT_NEAR(h->Extents().top, 8.0, 1e-6);
    rect->SetCenter({10, 20});
    EXPECT_NEAR(h->Extents().top, 21.0, 1e-6);
    sector->Move({0, -10});
    // The quarter sector spans 0 to 90 degrees, so its lowest point is its centre, now at y = -10.
    EXPECT_NEAR(h->Extents().bottom, -10.0, 1e-6);
    // The hatch itself does not move while associative.
    const CGeRect was = h->Extents();
    h->Move({100, 100});
    EXPECT_EQ(h->Extents().left, was.left);
    ZvGrip grip;
    EXPECT_FALSE(h->GetGrip(0, grip));

    // Deleting a boundary entity leaves the hatch with its last loops, no longer associative.
    circle->SetDeleted(true);
    // The hatches are told explicitly after the deletion; this call is what makes the hatch notice
    // that its boundary entity is gone.
    model->UpdateHatchesOf(circle);
    EXPECT_FALSE(h->IsAssociative());
    ASSERT_TRUE(h->GetProp(kHatchPropAssoc));
    EXPECT_FALSE(apiRegisters().boolean);
    EXPECT_EQ(h->LoopSizes().size(), 3u);
}

TEST_F(HatchTest, BothKindsSaveAndReadBackAndAnEmptyHatchSurvivesTheReload)
{
    ZvDbCircle* circle = Circle({0, 0}, 2);
    ZvDbHatch* assoc = Hatch();
    assoc->SetPatternText(u"0, 0,0, 0,0.5");
    assoc->AddBoundaryEntity(*circle);
    assoc->Update();
    ZvDbHatch* own = SquareHatch(10);
    ZvDbHatch* empty = Hatch();
    static_cast<void>(empty);
    const EntBytes bytes = ToMemory(drw);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const auto read = HatchesOf(back);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_TRUE(read[0]->IsAssociative());
    EXPECT_EQ(read[0]->BoundaryCount(), 1u);
    EXPECT_NEAR(read[0]->Area(), assoc->Area(), 1e-9);
    EXPECT_EQ(read[0]->Dashes().size(), assoc->Dashes().size());
    EXPECT_EQ(read[1]->Points().size(), own->Points().size());
    EXPECT_EQ(read[1]->Dashes().size(), own->Dashes().size());
    // An empty hatch was associative when it was saved, but with no boundary entity to refer to it
    // comes back as a plain one.
    EXPECT_FALSE(read[2]->IsAssociative());
    EXPECT_TRUE(read[2]->Points().empty());
    const EntBytes again = ToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    // The comparison starts from the second save, not the first, because loading may settle some
    // state, such as the empty hatch's association. From then on saving and loading must not
    // change a byte.
    EXPECT_EQ(ToMemory(third), again);

    // The drawing is written out as a seed for fuzzing only when the environment names a corpus
    // folder; an ordinary run skips this.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "annotations";
        fs::create_directories(folder);
        std::ofstream(folder / "hatches.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Spreads a bit over 211 cuts across the file, so the test's time does not grow with its size:
    // 5000 bytes give a step of 23 and 218 cuts. The lower bound of 1 keeps the loop moving when
    // the file is shorter than 211 bytes.
    const size_t step = std::max<size_t>(1, bytes.size() / 211);
    for (size_t length = 0; length < bytes.size(); length += step) {
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

// A small drawing of a dense pattern over a large square: the pattern would give 100 million
// dashes. It keeps none, shows as its filled boundary and says so in its properties; the drawing
// reads back the same way, and a pattern within the cap keeps its dashes.
TEST_F(HatchTest, ADensePatternPastTheCapShowsAsItsBoundaryNeverHalfDrawn)
{
    ZvDbHatch* dense = SquareHatch(100, u"0, 0,0, 0,0.05, 0.001,-0.001");
    ZvDbHatch* fine = SquareHatch(100, u"0, 0,0, 0,0.5, 0.5,-0.5");
    EXPECT_TRUE(dense->TooDense());
    EXPECT_TRUE(dense->Dashes().empty());
    EXPECT_FALSE(fine->TooDense());
    EXPECT_GT(fine->Dashes().size(), 10000u);
    EXPECT_LT(fine->Dashes().size(), kHatchDashesMax);
    ASSERT_TRUE(dense->GetProp(kHatchPropTooDense));
    EXPECT_TRUE(apiRegisters().boolean);
    ASSERT_TRUE(fine->GetProp(kHatchPropTooDense));
    EXPECT_FALSE(apiRegisters().boolean);

    CYqList items;
    dense->Regen(items, nullptr, {});
    EXPECT_EQ(items.Count(), 1u) << "the boundary's one loop";
    CRegenBuffer buffer;
    buffer.Alloc();
    // With a target buffer the shape goes there as a filled polygon, so this call is checked
    // through the buffer and the list's count is not read again.
    dense->Regen(items, nullptr, {.target = &buffer, .step = kRegenStepNone});
    EXPECT_EQ(buffer.polygonCount, 1u);
    EXPECT_NE(buffer.painterValue, static_cast<uint32_t>(kHatchDashMark)) << "filled, not the painter's dashes";

    // Non-finite values cannot be stored in a pattern; the seed has the dense one.
    const EntBytes bytes = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const auto read = HatchesOf(back);
    ASSERT_EQ(read.size(), 2u);
    // The reloaded hatch reaches the same verdict as the one that was saved, and the fine one gets
    // back the same number of dashes.
    EXPECT_TRUE(read[0]->TooDense());
    EXPECT_TRUE(read[0]->Dashes().empty());
    EXPECT_EQ(read[1]->Dashes().size(), fine->Dashes().size());
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "annotations";
        fs::create_directories(folder);
        std::ofstream(folder / "dense-hatch.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Made solid, the note goes.
    EXPECT_TRUE(dense->MakeSolid());
    EXPECT_FALSE(dense->TooDense());
}

TEST_F(HatchTest, TheBoundaryIsCappedAtWhatTheRecordsCountHoldsAndReadsBackWhole)
{
    ZvDbHatch* h = Hatch();
    size_t taken = 0;
    // Two more lines are offered than fit. Each lies at its own height, so none is refused as a
    // repeat of another, and the refused ones do not disturb those already taken.
    for (size_t i = 0; i < kHatchBoundaryMax + 2; ++i)
        taken += h->AddBoundaryEntity(*entAddLine(*model, {0, double(i)}, {1, double(i)})) ? 1 : 0;
    EXPECT_EQ(taken, kHatchBoundaryMax);
    ASSERT_EQ(h->BoundaryCount(), kHatchBoundaryMax);
    // Every identifier is written and read again, and the record written anew is the same.
    const auto save = [](const ZvDbHatch& hatch) {
        // Eight bytes for each identifier, plus 8192 bytes for the rest of the record. Close
        // returns the length written, to which the buffer is then cut so that the two records can
        // be compared whole.
        EntBytes bytes(sizeof(uint64_t) * (kHatchBoundaryMax + 1024));
        CYqStream out;
        out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        EXPECT_TRUE(hatch.Save(out));
        bytes.resize(out.Close());
        return bytes;
    };
    const EntBytes bytes = save(*h);
    ZvDbHatch* back = Hatch();
    ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
    EXPECT_EQ(save(*back), bytes);
}

TEST_F(HatchTest, AHatchWhoseBoundaryIsMissingAfterReadingIsDeleted)
{
    ZvDbCircle* circle = Circle({0, 0}, 2);
    ZvDbHatch* h = Hatch();
    h->AddBoundaryEntity(*circle);
    h->Update();
    EntBytes bytes = ToMemory(drw);
    // The hatch's record, written after the circle's, names it last: it is made to name an
    // identifier the file does not hold.
    std::array<uint8_t, 8> named{};
    // Identifiers stand in the file with their lowest byte first, so the search pattern is built
    // in that order whatever the machine's own byte order.
    for (size_t i = 0; i < named.size(); ++i)
        named[i] = static_cast<uint8_t>(circle->id >> (8 * i));
    // The last match is needed: the first occurrence is the circle's own identifier, and changing
    // that would damage the circle's record instead of the hatch's reference.
    const auto last = std::find_end(bytes.begin(), bytes.end(), named.begin(), named.end());
    ASSERT_NE(last, bytes.end());
    // Changes the lowest byte alone, without a carry: 0x05 becomes 0x45. The record keeps its
    // length, so the drawing still loads and just the hatch is dropped.
    last[0] = static_cast<uint8_t>(last[0] + 0x40);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_TRUE(HatchesOf(back).empty());
}

TEST_F(HatchTest, ABoundaryFreedUnderTheHatchIsNeverFollowedAndANewEntityAtItsPlaceIsNoBoundary)
{
    ZvDbCircle* circle = Circle({0, 0}, 2);
    ZvDbHatch* h = Hatch();
    h->SetPatternText(u"0, 0,0, 0,0.5");
    ASSERT_TRUE(h->AddBoundaryEntity(*circle));
    h->Update();
    const std::vector<uint32_t> loops(h->LoopSizes().begin(), h->LoopSizes().end());
    // Kept purely as an address to compare with; after the purge it must not be dereferenced.
    const void* const place = circle;
    // Erased and purged without the hatch being told: the hatch holds only the identifier.
    circle->flags |= kEntFlagDeleted;
    EXPECT_EQ(model->Purge(), 1);
    EXPECT_TRUE(h->IsAssociative());
    // The count still includes the lost entity, while looking it up gives null. Code that walks
    // the boundary has to expect a null for an index below the count.
    EXPECT_EQ(h->BoundaryCount(), 1u);
    EXPECT_EQ(h->BoundaryEntity(0), nullptr);
    EXPECT_FALSE(h->BoundaryLive());

    // New circles, one of which may take the freed place: none counts as the boundary.
    bool placeTaken = false;
    for (int i = 0; i < 8; ++i) {
        ZvDbCircle* again = Circle({0, 0}, 3);
        // Whether the allocator reuses the place is up to the platform, so it is recorded as a
        // property of the test and not required. The checks hold in both cases, as the hatch
        // compares identifiers and not addresses.
        placeTaken = placeTaken || static_cast<const void*>(again) == place;
        EXPECT_FALSE(h->HasBoundaryEntity(*again));
        EXPECT_FALSE(model->UpdateHatchesOf(again));
    }
    RecordProperty("freedPlaceTaken", placeTaken ? 1 : 0);

    // Saved now, the hatch keeps its loops in the file and reads back as a plain one.
    const EntBytes bytes = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const auto read = HatchesOf(back);
    ASSERT_EQ(read.size(), 1u);
    // Unlike a record that names an identifier the file lacks, which costs the hatch its life, a
    // save made after the loss writes the loops themselves, so the shape survives.
    EXPECT_FALSE(read[0]->IsAssociative());
    EXPECT_EQ(std::vector<uint32_t>(read[0]->LoopSizes().begin(), read[0]->LoopSizes().end()), loops);

    // Updated, the hatch lets go of its boundary and keeps its last loops.
    h->Update();
    EXPECT_FALSE(h->IsAssociative());
    EXPECT_EQ(std::vector<uint32_t>(h->LoopSizes().begin(), h->LoopSizes().end()), loops);
}

// The record of a hatch in the layout of a file version, after the common header.
EntBytes HatchRecord(const EntBytes& common, int32_t version, uint32_t pointCount, std::vector<uint32_t> loops,
                     uint16_t dashCount = 2)
{
    EntRecordWriter w;
    // The header is passed in ready made; the writes below must keep the exact order and width of
    // the fields, since the offsets computed in the record test depend on them.
    w.bytes = common;
    w.U16(0); // empty name
    w.U8(0);  // not associative
    w.U8(0);  // patterned
    w.U8(0);
    w.U8(1);
    w.Put(1.0);  // size
    w.Put(0.0);  // angle
    w.Put(1.0);  // scale
    if (version < 54)
        w.Put(7.5); // elevation
    // The number of pattern lines takes one byte in versions 100 to 117 and two bytes in the
    // others. Reading the wrong width would shift every field after it; the version 110 case
    // covers the narrow form.
    if (version >= 100 && version <= 117)
        w.U8(1);
    else
        w.U16(1);
    // Six doubles, 48 bytes, for the one pattern line. The last is the dash length, 2.0, matching
    // the default dashes 1 and -1.
    for (const double v : {0.0, 0.0, 0.0, 0.0, 1.0, 2.0})
        w.Put(v);
    w.U16(dashCount);
    for (uint16_t i = 0; i < dashCount; ++i)
        w.Put(i % 2 == 0 ? 1.0 : -1.0);
    w.U32(pointCount);
    // The first four points go round a square of side 10: (0,0), (10,0), (10,10), (0,10).
    for (uint32_t i = 0; i < pointCount; ++i) {
        w.Put(i == 1 || i == 2 ? 10.0 : 0.0);
        w.Put(i >= 2 ? 10.0 : 0.0);
    }
    // Loop sizes are written as given, with no check against the point count, so that a caller can
    // build records in which the two disagree.
    w.U16(static_cast<uint16_t>(loops.size()));
    for (const uint32_t size : loops)
        w.U32(size);
    return w.bytes;
}

TEST_F(HatchTest, OlderRecordsReadAndCraftedOnesFailCleanly)
{
    ZvDbHatch* source = Hatch();
    // An empty hatch ends in 38 bytes of its own: 2 for the name's length, 4 single bytes, 24 for
    // three doubles, 2 for the line count, 4 for the point count and 2 for the loop count. A new
    // field in the record changes this sum and the offset further down.
    const EntBytes full = EntSave(*source);
    // The common header is what precedes the hatch's own fields of an empty hatch.
    const EntBytes common(full.begin(), full.end() - (2 + 4 + 24 + 2 + 4 + 2));
    struct Case {
        int32_t version;
        uint32_t points;
        std::vector<uint32_t> loops;
        uint16_t dashes;
        bool ok;
    };
    // The version 120 case has empty loops around the real one; the reader drops them, which is
    // why one loop is expected in every good case.
    const Case cases[] = {
        {kZvdVersion, 4, {4}, 2, true},
        {120, 4, {0, 4, 0}, 2, true},
        {110, 4, {4}, 2, true},
        {kZvdVersion, 4, {3}, 2, false},    // loop sizes short of the points
        {kZvdVersion, 4, {4, 1}, 2, false}, // and past them
        {kZvdVersion, 4, {4}, 9, false},    // more dashes than slots
    };
    for (const Case& c : cases) {
        ZvDbHatch* h = Hatch();
        EXPECT_EQ(EntLoad(*h, HatchRecord(common, c.version, c.points, c.loops, c.dashes), c.version), c.ok)
            << c.version;
        if (c.ok) {
            EXPECT_EQ(h->Points().size(), 4u);
            EXPECT_EQ(h->LoopSizes().size(), 1u);
            EXPECT_GE(h->Dashes().size(), 3u);
            EXPECT_NEAR(h->Area(), 100.0, 1e-9);
        }
    }
    // Counts far beyond the bytes left fail before anything is allocated.
    EntBytes lie = HatchRecord(common, kZvdVersion, 4, {4});
    // Adds up the fields before the point count: name length, four bytes, three doubles, line
    // count, the line's six doubles, dash count and two dashes. Byte 3 of the count is its
    // highest, so 4 turns into 0x7f000004, over two thousand million points.
    const size_t pointCountAt = common.size() + 2 + 4 + 24 + 2 + 48 + 2 + 16;
    lie[pointCountAt + 3] = 0x7f;
    EXPECT_FALSE(EntLoad(*Hatch(), lie, kZvdVersion));
    // Every cut fails, and a lie in every four-byte field never crashes.
    const EntBytes good = HatchRecord(common, kZvdVersion, 4, {4});
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(EntLoad(*Hatch(), EntBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)),
                             kZvdVersion))
            << cut;
    // The window moves one byte at a time, so it also covers the common header and places that
    // straddle two fields.
    for (size_t at = 0; at + 4 <= good.size(); ++at) {
        EntBytes bad = good;
        for (size_t i = 0; i < 4; ++i)
            bad[at + i] = 0xff;
        ZvDbHatch* h = Hatch();
        // The result is left unchecked because some damage, for example inside a coordinate, need
        // not make the record unreadable.
        EntLoad(*h, bad, kZvdVersion);
        // A point takes 16 bytes, so a record of this size cannot yield more points than this,
        // whatever its count claims.
        EXPECT_LE(h->Points().size(), good.size() / 16);
    }
    // Before version 124 the colour follows the fill colour.
    EntBytes coloured = HatchRecord(common, 120, 4, {4});
    ZvDbHatch* old = Hatch();
    ASSERT_TRUE(EntLoad(*old, coloured, 120));
    EXPECT_EQ(old->Color(), old->FillColor());
}

TEST_F(HatchTest, ASnapshotRestoresOnlyIntoTheSameNumberOfPoints)
{
    ZvDbHatch* h = SquareHatch(10);
    // The caller provides the buffer, sized by the hatch as it is now; a later change in the
    // number of points makes the snapshot unusable.
    std::vector<uint8_t> shot(static_cast<size_t>(h->GetSnapshotSize()));
    ASSERT_TRUE(h->SaveSnapshot(shot));
    h->Move({3, 4});
    EXPECT_TRUE(h->RestoreSnapshot(shot));
    EXPECT_EQ(h->Extents().left, 0.0);
    h->BoundStart();
    h->BoundPoint({0, 0});
    h->BoundPoint({1, 0});
    // The snapshot holds four points and the boundary started anew has a different number, so the
    // restore is refused.
    EXPECT_FALSE(h->RestoreSnapshot(shot));
}

TEST_F(HatchTest, EachHatchEditIsReportedAndUndoneAndRedone)
{
    ZvDbHatch* h = SquareHatch(10);
    CUndoManager& undo = drw.UndoManager();
    // Plain function pointers suffice since the lambdas capture nothing. The changed test is asked
    // after the edit, after the undo and after the redo, so it must be false for the hatch as it
    // starts out.
    struct Edit {
        int32_t id;
        void (*apply)(ZvDbHatch&);
        bool (*changed)(const ZvDbHatch&);
    };
    const Edit edits[] = {
        {kHatchPropScale, [](ZvDbHatch& x) { x.SetScale(2.5); }, [](const ZvDbHatch& x) { return x.ScaleValue() == 2.5; }},
        {kHatchPropAngle, [](ZvDbHatch& x) { x.SetAngle(1.0); }, [](const ZvDbHatch& x) { return x.Angle() == 1.0; }},
        {kHatchPropSolid, [](ZvDbHatch& x) { x.MakeSolid(); }, [](const ZvDbHatch& x) { return x.IsSolid(); }},
    };
    for (const Edit& e : edits) {
        Forget();
        // The group makes the edit one step, so a single Undo takes it back whole.
        undo.BeginGroup();
        e.apply(*h);
        undo.EndGroup();
        EXPECT_TRUE(e.changed(*h)) << e.id;
        EXPECT_TRUE(drw.modified) << e.id;
        const auto seen = SeenProps();
        EXPECT_NE(std::find(seen.begin(), seen.end(), e.id), seen.end()) << e.id;
        ASSERT_TRUE(undo.Undo(*model)) << e.id;
        EXPECT_FALSE(e.changed(*h)) << e.id;
        ASSERT_TRUE(undo.Redo(*model)) << e.id;
        EXPECT_TRUE(e.changed(*h)) << e.id;
        // Takes the edit back once more, so the next one starts from the original hatch. Without
        // it the checks after the loop would find a solid hatch.
        ASSERT_TRUE(undo.Undo(*model)) << e.id;
    }
    EXPECT_FALSE(h->IsSolid()) << "the pattern came back with the undo";
    EXPECT_EQ(h->Lines().size(), 1u);

    // The associative switch through its property, undone with its boundary entity.
    ZvDbCircle* circle = Circle({50, 50}, 1);
    ZvDbHatch* a = Hatch();
    a->AddBoundaryEntity(*circle);
    a->Update();
    undo.BeginGroup();
    // PutProp takes its value from the API registers, so they are filled before the call.
    apiRegisters().boolean = false;
    apiRegisters().integer = 0;
    EXPECT_TRUE(a->PutProp(kHatchPropAssoc, kApiTypeBool));
    undo.EndGroup();
    EXPECT_FALSE(a->IsAssociative());
    // Switching the association off also lets go of the boundary entity, so the undo has to bring
    // back both the flag and the reference.
    ASSERT_TRUE(undo.Undo(*model));
    EXPECT_TRUE(a->IsAssociative());
    EXPECT_EQ(a->BoundaryCount(), 1u);
}

TEST_F(HatchTest, TheGripMovesTheLoopsAndIsOneUndoStep)
{
    ZvDbHatch* h = SquareHatch(10);
    ZvGrip grip;
    ASSERT_TRUE(h->GetGrip(0, grip));
    EXPECT_NEAR(h->Centroid().x, 5.0, 1e-12);
    EXPECT_FALSE(h->GetGrip(1, grip));
    CUndoManager& undo = drw.UndoManager();
    undo.BeginGroup();
    // The grip sits at the centroid, (5,5). Putting it at (15,5) shifts the loop by (10,0), so the
    // left side goes from 0 to 10.
    EXPECT_TRUE(h->PutGrip(0, {15, 5}, 0.0, 1));
    undo.EndGroup();
    EXPECT_NEAR(h->Extents().left, 10.0, 1e-12);
    ASSERT_TRUE(undo.Undo(*model));
    EXPECT_NEAR(h->Extents().left, 0.0, 1e-12);
}

TEST_F(HatchTest, ExplodeMakesABlockOfLinesAndAReferenceOrNothing)
{
    ZvDbHatch* h = SquareHatch(10);
    const size_t dashes = h->Dashes().size();
    ASSERT_GE(dashes, 3u);
    int32_t count = -1;
    ZvDbEntity* made = nullptr;
    ASSERT_TRUE(h->Explode(&count, &made));
    // The count covers what is placed in the drawing, one block reference; the lines are inside
    // the block it refers to.
    EXPECT_EQ(count, 1);
    auto* ref = dynamic_cast<ZvDbBlockRef*>(made);
    ASSERT_NE(ref, nullptr);
    ZvDbBlock* block = drw.Blocks().FindBlock(u"Hatch_1");
    ASSERT_NE(block, nullptr);
    size_t lines = 0;
    for (ZvDbEntity* e = block->FirstEntity(); e; e = e->NextEntity())
        lines += e->TypeCode() == kEntTypeLine ? 1 : 0;
    EXPECT_EQ(lines, dashes);
    // The hatch is still there after Explode, so it can be exploded again, and the second block
    // gets the next number instead of replacing the first.
    ASSERT_TRUE(h->Explode(&count, &made));
    EXPECT_NE(drw.Blocks().FindBlock(u"Hatch_2"), nullptr);

    // A solid hatch and one without dashes make nothing and say so.
    ZvDbHatch* solid = SquareHatch(10);
    solid->MakeSolid();
    EXPECT_FALSE(solid->Explode(&count, &made));
    // The count is set to 0 on failure too; without that it would still hold the 1 from the call
    // before.
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(Hatch()->Explode(&count, &made));
}

TEST_F(HatchTest, ThePainterGetsDashesOrTheFilledLoops)
{
    ZvDbHatch* h = SquareHatch(10);
    CYqList items;
    h->Regen(items, nullptr, {});
    EXPECT_EQ(items.Count(), h->Dashes().size());
    // The flag stays set for the rest of the test, so the export below runs on a selected hatch.
    h->flags |= kEntFlagSelected;
    CYqList selected;
    h->Regen(selected, nullptr, {});
    EXPECT_EQ(selected.Count(), 1u) << "a selected hatch shows its loop";
    CYqList outlines;
    CYqList dashes;
    h->ExportPlines(outlines, dashes);
    EXPECT_EQ(outlines.Count(), 1u);
    EXPECT_EQ(dashes.Count(), h->Dashes().size()) << "the export ignores the selection";
    // Hit tests: a dash, the box inside, nothing.
    EXPECT_TRUE(h->HitRect({-1, -1, 11, 11}, false, true, kRegenStepNone));
    EXPECT_FALSE(h->HitRect({20, 20, 21, 21}, false, true, kRegenStepNone));
    // Takes a dash from the middle of the list and puts a box of 0.02 around its midpoint, a spot
    // that the dash is sure to cross.
    const ZvHatchDash& d = h->Dashes()[h->Dashes().size() / 2];
    const CGePoint m{(d.first.x + d.second.x) / 2, (d.first.y + d.second.y) / 2};
    EXPECT_TRUE(h->HitRect({m.x - 0.01, m.y - 0.01, m.x + 0.01, m.y + 0.01}, false, true, kRegenStepNone));
}

} // namespace
