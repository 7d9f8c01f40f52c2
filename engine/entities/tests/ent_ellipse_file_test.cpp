// The ellipse's record: round trips of full ellipses, arcs and sectors, the layouts of older
// file versions written byte by byte, values the reader brings into range, records cut short or
// lying, and a drawing of ellipses saved, read and saved again (also a seed of the fuzz target).
#include "ent_test_support.h"

#include "engine/database/db_file.h"
#include "engine/entities/ent_ellipse.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

namespace fs = std::filesystem;

constexpr double kEllFilePi = std::numbers::pi;

// Works on record bytes: a test saves or hand-writes a record, loads it into a new ellipse from
// Target, and compares the Geometry snapshots byte for byte, with no tolerance.
class EllipseFile : public EntDrawingTest {
protected:
    // A load goes into an ellipse made for it, so values left by an earlier read can't make a
    // later comparison pass.
    ZvDbEllipse* Target()
    {
        ZvDbEllipse* e = entNewEllipse(*model);
        EXPECT_NE(e, nullptr);
        return e;
    }

    static std::array<uint8_t, kEllSnapshotSize> Geometry(const ZvDbEllipse& e)
    {
        std::array<uint8_t, kEllSnapshotSize> bytes{};
        EXPECT_TRUE(e.SaveSnapshot(bytes));
        return bytes;
    }

    // Saves just the common part into a 4096-byte memory stream. The count that Close returns is
    // where the ellipse's own fields begin, so a test can check their size without knowing the
    // common layout.
    size_t EllipseHeaderSize(const ZvDbEllipse& e)
    {
        EntBytes bytes(1 << 12);
        CYqStream out;
        out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        EXPECT_TRUE(e.SaveCommon(out));
        return out.Close();
    }
};

struct EllFileShape {
    CGePoint c;
    double a;
    double b;
    double rot;
    double start;
    double sweep;
    bool sector;
};

// A sweep of 0 stands for a full ellipse and a negative one runs clockwise: the fourth goes from
// 6.0 down to 4.75. 1.0 / 3.0 has no exact binary form, so a value rounded on its way through the
// file would change the bytes. The last shape asks for a sector on a full ellipse.
constexpr EllFileShape kEllFileShapes[] = {
    {{0, 0}, 1, 1, 0, 0, 0, false},
    {{1.5, -2.25}, 4, 1.0 / 3.0, 0.75, 0, 0, false},
    {{1e6, 3}, 2, 5, 1.0, 0.5, 2.0, false},
    {{-3, 7}, 3, 2, 5.5, 6.0, -1.25, false},
    {{0, 0}, 3, 2, 0.1, 1.0, 4.0, true},
    {{2, 2}, 3, 2, 0.1, 0.0, 0.0, true},
};

TEST_F(EllipseFile, FullEllipsesArcsAndSectorsRoundTrip)
{
    for (const EllFileShape& s : kEllFileShapes) {
        SCOPED_TRACE(testing::Message() << s.a << " " << s.sweep << " " << s.sector);
        ZvDbEllipse* e = entAddEllipse(*model, s.c, s.a, s.b, s.rot, s.start, s.sweep);
        ASSERT_NE(e, nullptr);
        e->SetSector(s.sector);
        const EntBytes bytes = EntSave(*e);
        // The ellipse's own fields take exactly the size of a snapshot. An added field would
        // change this sum.
        EXPECT_EQ(bytes.size(), EllipseHeaderSize(*e) + kEllSnapshotSize);
        ZvDbEllipse* back = Target();
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(Geometry(*back), Geometry(*e));
        EXPECT_EQ(back->IsClosed(), e->IsClosed());
        EXPECT_EQ(back->Extents().left, e->Extents().left);
        // Saving the copy again also compares the common part, which the snapshot size leaves out.
        EXPECT_EQ(EntSave(*back), bytes);
    }
}

TEST_F(EllipseFile, OlderLayoutsReadIntoTheSameEllipse)
{
    struct Layout {
        int32_t version;
        bool leading;   // below 41: three values first
        bool elevation; // below 54: the elevation after the centre
    };
    // The versions stand on both sides of each change: 40 and 41 for the leading values, 53 and 54
    // for the elevation.
    const Layout layouts[] = {{31, true, true},   {40, true, true},    {41, false, true}, {48, false, true},
                              {53, false, true},  {54, false, false},  {100, false, false},
                              {144, false, false}, {kZvdVersion, false, false}};
    ZvDbEllipse* current = entAddEllipse(*model, {1, 2}, 3, 1.5, 0.5, 1.0, -2.0);
    current->SetSector(true);
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.version);
        EntRecordWriter w;
        // The header carries elevation 9. A layout with its own elevation field stores 5 there,
        // and that later value must win; the other layouts keep the 9.
        w.CommonHeader(l.version, 9.0);
        // 100, 101 and 102 occur nowhere in the expected geometry, so a reader that took them for
        // the centre or a radius would fail the snapshot comparison.
        if (l.leading)
            for (int i = 0; i < 3; ++i)
                w.F64(100.0 + i);
        w.F64(1.0);
        w.F64(2.0);
        if (l.elevation)
            w.F64(5.0);
        // The order is first radius, second radius, rotation, start, sweep, and then the sector
        // flag as one byte.
        for (const double v : {3.0, 1.5, 0.5, 1.0, -2.0})
            w.F64(v);
        w.U8(1);
        ZvDbEllipse* e = Target();
        ASSERT_TRUE(EntLoad(*e, w.bytes, l.version));
        EXPECT_EQ(Geometry(*e), Geometry(*current));
        EXPECT_TRUE(e->IsClosed());
        EXPECT_EQ(e->Elevation(), l.elevation ? 5.0 : 9.0);
        // Every byte belongs to the record: one fewer is a short read.
        EntBytes cut = w.bytes;
        cut.pop_back();
        EXPECT_FALSE(EntLoad(*Target(), cut, l.version));
    }
}

// Out-of-range values are repaired and the load still succeeds. One bad radius replaces both by 1.
// Angles are brought into one turn, so a start of -1 becomes about 5.283, and a sweep of 7 becomes
// 7 - 6.283, about 0.717. A sweep of a whole turn becomes 0 and takes the start back to 0.
TEST_F(EllipseFile, StoredValuesAreBroughtIntoRange)
{
    struct Case {
        const char* what;
        double a, b, rot, start, sweep;
        uint8_t sector;
        double wantA, wantB, wantRot, wantStart, wantSweep;
        bool wantSector;
    };
    const double twoPi = 2.0 * kEllFilePi;
    const Case cases[] = {
        {"radius 0", 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, 0, false},
        {"negative radius", 3, -2, 0, 0, 0, 0, 1, 1, 0, 0, 0, false},
        {"infinite radius", INFINITY, 2, 0, 0, 0, 0, 1, 1, 0, 0, 0, false},
        {"angles of several turns", 2, 1, twoPi + 1, -1, 1, 0, 2, 1, 1, twoPi - 1, 1, false},
        {"sweep of turns", 2, 1, 0, 1, 7, 0, 2, 1, 0, 1, 7 - twoPi, false},
        {"full sweep resets the start", 2, 1, 0, 3, twoPi, 0, 2, 1, 0, 0, 0, false},
        {"any sector byte", 2, 1, 0, 1, 1, 5, 2, 1, 0, 1, 1, true},
        {"undefined angles", 2, 1, NAN, NAN, NAN, 0, 2, 1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntRecordWriter w;
        w.CommonHeader(kZvdVersion, 0.0);
        for (const double v : {4.0, 5.0, c.a, c.b, c.rot, c.start, c.sweep})
            w.F64(v);
        w.U8(c.sector);
        ZvDbEllipse* e = Target();
        // A new ellipse already has radius 1, the same value the reader puts in for a bad one.
        // Starting from 8 proves that the reader wrote it.
        e->radius1 = 8.0;
        ASSERT_TRUE(EntLoad(*e, w.bytes, kZvdVersion));
        EXPECT_EQ(e->radius1, c.wantA);
        EXPECT_EQ(e->radius2, c.wantB);
        EXPECT_NEAR(e->rotation, c.wantRot, 1e-12);
        EXPECT_NEAR(e->startAngle, c.wantStart, 1e-12);
        EXPECT_NEAR(e->sweep, c.wantSweep, 1e-12);
        EXPECT_EQ(e->IsSector(), c.wantSector);
        EXPECT_EQ(e->IsClosed(), c.wantSweep == 0.0 || c.wantSector);
    }
}

TEST_F(EllipseFile, ARecordCutOrLyingInAnyFieldIsSafe)
{
    ZvDbEllipse* e = entAddEllipse(*model, {1.5, -2}, 4, 2, 0.5, 1.0, 2.5);
    e->SetSector(true);
    const EntBytes bytes = EntSave(*e);
    // Every proper prefix of the record, the empty one included, must be refused.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(EntLoad(*Target(), EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), kZvdVersion)) << length;
    // The pattern moves on by one byte at a time, so it also lands across the border of two
    // neighbouring fields.
    for (const uint32_t lie : {0xFFFFFFFFu, 0x7FF00000u, 0x80000000u}) {
        for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
            EntBytes lying = bytes;
            std::memcpy(lying.data() + at, &lie, 4);
            ZvDbEllipse* read = Target();
            // Refusing a damaged record is a valid outcome. Only those the reader accepts are
            // checked further.
            if (!EntLoad(*read, lying, kZvdVersion))
                continue;
            EXPECT_GT(read->radius1, 0.0);
            EXPECT_GT(read->radius2, 0.0);
            // The reader may have changed the damaged values, so the lying bytes are no reference.
            // What it made of them must be stable instead: saved, read and saved again, it gives
            // the same bytes.
            const EntBytes saved = EntSave(*read);
            ZvDbEllipse* again = Target();
            ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion)) << at;
            EXPECT_EQ(EntSave(*again), saved) << at;
        }
    }
}

// The first call, without a buffer, only returns the size; the second fills a buffer of that size
// and must return the same number. The last kZvdSignatureBytes bytes are then dropped, and
// LoadFromMemory takes what remains.
EntBytes EllipseDrawingToMemory(ZvDbDrawing& drawing)
{
    const uint32_t measured = drawing.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(drawing.MeasureStream(bytes.data(), measured), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

TEST_F(EllipseFile, ADrawingOfEllipsesSavesReadsAndSavesTheSameBytes)
{
    for (const EllFileShape& s : kEllFileShapes)
        entAddEllipse(*model, s.c, s.a, s.b, s.rot, s.start, s.sweep)->SetSector(s.sector);
    const EntBytes bytes = EllipseDrawingToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbEllipse*> read;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* ellipse = dynamic_cast<const ZvDbEllipse*>(e))
            read.push_back(ellipse);
    // Must stop the test on a mismatch, since the loop below indexes read by position.
    ASSERT_EQ(read.size(), std::size(kEllFileShapes));
    size_t i = 0;
    for (const ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity(), ++i)
        EXPECT_EQ(EntSave(*read[i]), EntSave(*e)) << i;
    // The bytes compared are those of the second and the third save, both made from drawings that
    // were themselves read from memory.
    const EntBytes again = EllipseDrawingToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(EllipseDrawingToMemory(third), again);

    // The seeds of the drawing reader's fuzz target with the entity classes registered.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "entities";
        fs::create_directories(folder);
        std::ofstream(folder / "ellipses.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace
