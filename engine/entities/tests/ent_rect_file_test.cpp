// The rectangle's record: round trips, the layouts of older file versions written byte by byte,
// damaged records that load safely, cut and lying records, and a drawing of rectangles as seeds
// for the fuzz target.
#include "ent_test_support.h"

#include "engine/database/db_aids.h"
#include "engine/database/db_file.h"
#include "engine/entities/ent_rect.h"
#include "engine/runtime/api_state.h"
#include "engine/geometry/ge_pointgrid.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

namespace fs = std::filesystem;

// The values of a rectangle's record as a plain aggregate. The defaulted comparison goes member by
// member without a tolerance, so the tests that use it ask for exactly the stored doubles. A NaN
// would be unequal even to itself.
struct RectFields {
    double x;
    double y;
    double w;
    double h;
    double a;
    double r;
    bool chamfer;
    bool grid;
    int32_t columns;
    int32_t rows;
    bool cw;
    int32_t start;
    bool operator==(const RectFields&) const = default;
};

RectFields RectFieldsOf(const ZvDbRect& r)
{
    // The values are matched to the members by position, so this list must keep the order in which
    // RectFields declares them.
    return {r.Centre().x, r.Centre().y, r.Width(),   r.Height(),   r.Angle(),       r.Radius(),
            r.IsChamfered(), r.HasGrid(), r.GridColumns(), r.GridRows(), r.IsClockwise(), r.StartCorner()};
}

// Fixture with two ways to a record: Made builds a rectangle through the entity's own calls so
// that it can be saved, and RectRecord writes the bytes by hand for a chosen version. Target gives
// the rectangle such bytes are loaded into.
class RectFile : public EntDrawingTest {
protected:
    ZvDbRect* Target()
    {
        ZvDbRect* r = entNewRect(*model);
        EXPECT_NE(r, nullptr);
        Forget();
        return r;
    }
    ZvDbRect* Made(const RectFields& f)
    {
        // The radius goes before the angle here, the reverse of their order in RectFields.
        ZvDbRect* r = entAddRect(*model, {f.x, f.y}, f.w, f.h, f.r, f.a, f.chamfer);
        EXPECT_NE(r, nullptr);
        r->StoreGrid(f.grid);
        // The cell counts pass through the checking setters, so a case given to Made must keep
        // them within 2 to 100; values outside need RectRecord.
        EXPECT_TRUE(r->StoreGridColumns(f.columns));
        EXPECT_TRUE(r->StoreGridRows(f.rows));
        r->StoreClockwise(f.cw);
        EXPECT_TRUE(r->SetStartCorner(static_cast<uint32_t>(f.start)));
        return r;
    }
    static size_t RectHeaderSize(const ZvDbEntity& e)
    {
        // Only the part common to entities is written, into a scratch buffer of 4096 bytes, and
        // Close gives the length used. The round trip test subtracts it to pin down the size of
        // the class part.
        EntBytes bytes(1 << 12);
        CYqStream out;
        out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        EXPECT_TRUE(e.SaveCommon(out));
        return out.Close();
    }
    // A record of that version with the given class fields, as the file holds it.
    static EntBytes RectRecord(int32_t version, const RectFields& f, uint16_t columns, uint16_t rows, uint8_t start)
    {
        // Cell counts and start corner come from the separate parameters, and those in f are not
        // looked at, so a record can hold counts and a corner that differ from the expected
        // fields. The 9.0 is the elevation in the common header.
        EntRecordWriter w;
        w.CommonHeader(version, 9.0);
        // Before version 41 three more doubles come first. The reader has to pass over them; if it
        // took them for fields, 77 would turn up as the centre.
        if (version < 41)
            for (int i = 0; i < 3; ++i)
                w.F64(77.0);
        w.F64(f.x);
        w.F64(f.y);
        // Before version 54 the class part has an elevation of its own, which replaces the
        // header's: 4.5 is then expected instead of 9.0.
        if (version < 54)
            w.F64(4.5);
        w.F64(f.w);
        w.F64(f.h);
        w.F64(f.a);
        w.F64(f.r);
        // Cut corners are written as 2, not 1, and must still load as true.
        w.U8(f.chamfer ? 2 : 0);
        if (version >= 131) {
            w.U8(f.grid ? 1 : 0);
            w.U16(columns);
            w.U16(rows);
        }
        if (version >= 139) {
            w.U8(f.cw ? 1 : 0);
            w.U8(start);
        }
        return w.bytes;
    }
};

TEST_F(RectFile, RecordsRoundTripWithEveryField)
{
    // The cases reach the ends of the ranges: 100 rows, 2 by 2 cells, and a radius of 0.25 that is
    // exactly half of the 0.5 wide side.
    const RectFields cases[] = {
        {0, 0, 1, 1, 0, 0, false, false, 3, 3, true, 0},
        {-3.5, 12.25, 40, 7, 5.5, 2.5, true, true, 7, 100, false, 3},
        {1e6, -1e-6, 0.5, 9, 1.25, 0.25, false, true, 2, 2, true, 2},
    };
    for (const RectFields& f : cases) {
        ZvDbRect* r = Made(f);
        const EntBytes bytes = EntSave(*r);
        // The class part has six doubles (48 bytes), the chamfer byte, five bytes for the grid
        // switch and its two counts, and two for direction and start corner: 48 + 1 + 5 + 2 = 56.
        EXPECT_EQ(bytes.size(), RectHeaderSize(*r) + 56);
        ZvDbRect* back = Target();
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(RectFieldsOf(*back), f);
        EXPECT_TRUE(back->IsClosed());
        EXPECT_EQ(back->Extents().left, r->Extents().left);
        EXPECT_EQ(EntSave(*back), bytes);
        // A copy keeps the direction, the start corner and the grid.
        ZvDbEntity* copy = r->CloneTo(model);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(RectFieldsOf(*static_cast<ZvDbRect*>(copy)), f);
    }
}

TEST_F(RectFile, OlderLayoutsAreReadByTheirVersionGates)
{
    // The grid, direction, start corner and counts differ from what a record without them loads
    // as, so a field read at the wrong version shows up in the comparison.
    const RectFields f{2, 3, 8, 4, 0.5, 1, true, true, 5, 6, false, 2};
    // The versions stand in pairs on both sides of each gate, 40 and 41, 53 and 54, 130 and 131,
    // 138 and 139, with the current one last.
    for (const int32_t version : {40, 41, 53, 54, 130, 131, 138, 139, kZvdVersion}) {
        SCOPED_TRACE(version);
        const EntBytes bytes = RectRecord(version, f, 5, 6, 2);
        ZvDbRect* r = Target();
        ASSERT_TRUE(EntLoad(*r, bytes, version));
        RectFields expected = f;
        if (version < 131) {
            expected.grid = false;
            expected.columns = expected.rows = 3;
        }
        if (version < 139) {
            expected.cw = true;
            expected.start = 0;
        }
        EXPECT_EQ(RectFieldsOf(*r), expected);
        EXPECT_EQ(r->Elevation(), version < 54 ? 4.5 : 9.0);
        // Every byte belongs to the record: one fewer is a short read.
        EXPECT_FALSE(EntLoad(*Target(), EntBytes(bytes.begin(), bytes.end() - 1), version));
    }
}

TEST_F(RectFile, DamagedRecordsLoadAsRectanglesTheSettersCouldMake)
{
    // One damaged record: stored supplies the fields up to the grid switch and the direction, the
    // three integers are written raw, and loaded is what the rectangle must hold afterwards.
    struct Case {
        const char* what;
        RectFields stored;
        uint16_t columns;
        uint16_t rows;
        uint8_t start;
        RectFields loaded;
    };
    // A 4 x 2 rectangle with a grid, and a 2 x 1 one without.
    const RectFields gridded{0, 0, 4, 2, 0, 0, false, true, 3, 3, true, 1};
    const RectFields plain{0, 0, 2, 1, 0, 10, false, false, 3, 3, true, 0};
    // A start corner of 255 lies outside 0 to 3 and loads as 0, while the direction and the 4 by 5
    // cells of the same record are kept.
    RectFields anyStart = gridded;
    anyStart.cw = false;
    anyStart.start = 0;
    RectFields ownCells = anyStart;
    ownCells.columns = 4;
    ownCells.rows = 5;
    RectFields limited = plain;
    // The stored radius of 10 is limited to half the shorter side of the 2 x 1 rectangle, which is
    // 0.5.
    limited.r = 0.5;
    // Counts of 0, 1, 101 and 65535 lie outside 2 to 100, and each of them loads as 3.
    const Case cases[] = {
        {"start corner 255", anyStart, 4, 5, 255, ownCells},
        {"no cells", gridded, 0, 0, 1, gridded},
        {"65535 cells", gridded, 65535, 65535, 1, gridded},
        {"one and 101 cells", gridded, 1, 101, 1, gridded},
        {"oversized radius", plain, 3, 3, 0, limited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbRect* r = Target();
        ASSERT_TRUE(EntLoad(*r, RectRecord(kZvdVersion, c.stored, c.columns, c.rows, c.start), kZvdVersion));
        EXPECT_EQ(RectFieldsOf(*r), c.loaded);
        // The loaded rectangle draws, snaps and saves like any other.
        ZvRectOutline points{};
        EXPECT_GT(r->MakeOutline(points, false, 64), 0);
        CGePointGrid nodes;
        // Nodes lie on cell corners, so there is one more each way than there are cells: 3 by 3
        // cells give 16 nodes, 4 by 5 give 30.
        EXPECT_EQ(r->MakeGridLines(nodes), c.loaded.grid ? (c.loaded.columns + 1) * (c.loaded.rows + 1) : 0);
        ZvDbRect* again = Target();
        ASSERT_TRUE(EntLoad(*again, EntSave(*r), kZvdVersion));
        EXPECT_EQ(RectFieldsOf(*again), c.loaded);
    }
}

TEST_F(RectFile, NonFiniteValuesFromAFileDrawSnapAndPickWithoutFault)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Infinite sides, an infinite angle, NaN in several fields, sides of 1e308 whose sum overflows
    // to infinity, and a zero with a negative side. The loads must succeed; after that the test
    // asks only that each call returns.
    const RectFields cases[] = {
        {0, 0, inf, inf, 0, inf, false, true, 3, 3, true, 0},
        {0, 0, 4, 2, inf, 1, false, true, 3, 3, false, 1},
        {nan, 0, nan, 2, nan, nan, false, true, 3, 3, true, 2},
        {0, 0, 1e308, 1e308, 0.5, 1e308, false, true, 100, 100, true, 3},
        {0, 0, 0, -5, 0, 1, false, true, 3, 3, true, 0},
    };
    for (const RectFields& f : cases) {
        ZvDbRect* r = Target();
        ASSERT_TRUE(EntLoad(*r, RectRecord(kZvdVersion, f, 3, 3, static_cast<uint8_t>(f.start)), kZvdVersion));
        // A usual step, a negative one and zero, each regenerated once into a buffer and once into
        // a list of items.
        for (const double step : {0.01, -1.0, 0.0}) {
            CRegenBuffer buffer;
            buffer.Alloc();
            {
                CRegenBuffer* const regenTarget = &buffer;
                CYqList items;
                r->Regen(items, nullptr, {.target = regenTarget, .step = step});
            }
            CYqList items;
            r->Regen(items, nullptr, {.target = nullptr, .step = step});
            CYqList points;
            r->GetPath(items, &points, nullptr);
            items.Clear();
            points.Clear();
        }
        ZvSnapQuery query;
        query.modes = kOsnapAll;
        query.aperture = 1;
        // A base point is given because the perpendicular snap does nothing without one.
        query.hasBase = true;
        r->Osnap(query);
        r->HitRect({-1, -1, 1, 1}, true, true, kRegenStepNone);
        double d = 0.0;
        r->SignedDistance({1, 1}, d);
        r->ContainsPoint({0, 0});
        CGePolyline outline;
        r->AddOutlineTo(outline);
        int32_t count = 0;
        ZvDbEntity* made = nullptr;
        r->Explode(&count, &made);
        r->Offset(1, &count, &made);
        // The grips are put one after another on the same rectangle, so each starts from what the
        // last one left. Even grips run with the proportional flag set.
        for (int32_t grip = 2; grip <= kRectGripLast; ++grip) {
            apiState().wndGripCtrl = grip % 2 == 0;
            r->PutGrip(grip, {1, 1}, 0, 0);
        }
        // The flag belongs to state shared beyond this rectangle, so it is put back before the
        // next case.
        apiState().wndGripCtrl = false;
    }
}

TEST_F(RectFile, CutAndLyingRecordsNeverLoadUnsafely)
{
    ZvDbRect* r = Made({1, 2, 6, 3, 0.75, 1, false, true, 4, 5, false, 1});
    const EntBytes bytes = EntSave(*r);
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(EntLoad(*Target(), EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)),
                             kZvdVersion))
            << length;
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        EntBytes lying = bytes;
        const uint32_t lie = 0xFFFFFFFFu;
        // Four bytes of ones slide over the record one offset at a time. On the upper half of a
        // double they make a NaN, on the cell counts 65535 and on the start corner 255.
        std::memcpy(lying.data() + at, &lie, 4);
        ZvDbRect* read = Target();
        // A refusal is as good an answer as a load; the limits below are asked only of what did
        // load.
        if (!EntLoad(*read, lying, kZvdVersion))
            continue;
        EXPECT_LE(read->StartCorner(), 3) << at;
        EXPECT_GE(read->GridColumns(), kRectGridMin) << at;
        EXPECT_LE(read->GridRows(), kRectGridMax) << at;
        CGePointGrid nodes;
        EXPECT_LE(read->MakeGridLines(nodes), (kRectGridMax + 1) * (kRectGridMax + 1)) << at;
        ZvRectOutline points{};
        read->MakeOutline(points, false, 256);
        const EntBytes saved = EntSave(*read);
        ZvDbRect* again = Target();
        ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion)) << at;
        // Saved bytes are compared rather than fields, since a NaN that survived the load would
        // fail a comparison by value.
        EXPECT_EQ(EntSave(*again), saved) << at;
    }
}

EntBytes RectDrawingToMemory(ZvDbDrawing& drw)
{
    // The first call, without a buffer, gives the length, and the second writes into a buffer of
    // that size and must report the same number.
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(drw.MeasureStream(bytes.data(), measured), measured);
    // The last kZvdSignatureBytes are dropped, and LoadFromMemory is given the shortened form in
    // the test below.
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

TEST_F(RectFile, ADrawingOfRectanglesSavesReadsAndSavesTheSameBytes)
{
    const RectFields shapes[] = {
        {0, 0, 10, 5, 0, 0, false, false, 3, 3, true, 0},
        {20, 0, 10, 5, 0.3, 1, false, true, 4, 2, false, 3},
        {0, 20, 8, 8, 1.2, 2, true, true, 100, 100, true, 2},
    };
    for (const RectFields& f : shapes)
        Made(f);
    const EntBytes bytes = RectDrawingToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<RectFields> read;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* r = dynamic_cast<const ZvDbRect*>(e))
            read.push_back(RectFieldsOf(*r));
    // The vectors are compared in order, so the rectangles must also come back in the sequence in
    // which they were made.
    EXPECT_EQ(read, std::vector<RectFields>(std::begin(shapes), std::end(shapes)));
    // What a drawing that was read writes, it reads back and writes alike.
    const EntBytes again = RectDrawingToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    // Equal bytes are asked of the second and third writing; the first was compared by its
    // rectangles' fields only.
    EXPECT_EQ(RectDrawingToMemory(third), again);

    // Only when the environment variable names a folder is the first writing also stored as a
    // file; an ordinary run leaves the disk alone.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "entities";
        fs::create_directories(folder);
        std::ofstream(folder / "rectangles.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace
