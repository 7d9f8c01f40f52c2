// The records of arcs and circles: round trips, the layouts of older file versions written byte by
// byte, stored values the reader corrects (the sweep rule, unusable radii), records cut short or
// lying in any field, and a drawing of arcs and circles saved, read and saved again (also the
// seeds of the drawing reader's fuzz target).
#include "ent_test_support.h"

#include "engine/database/db_file.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>

namespace {

namespace fs = std::filesystem;

constexpr double kArcFilePi = std::numbers::pi;

class ArcCircleFile : public EntDrawingTest {
protected:
    // A fresh arc for EntLoad() to fill. It holds the defaults (radius 1, start 0, sweep 1) that
    // remain where the reader rejects a stored value.
    ZvDbArc* ArcTarget() { return entNewArc(*model); }
    ZvDbCircle* CircleTarget() { return entNewCircle(*model); }

    ZvDbArc* Arc(const CGePoint& c, double r, double start, double sweep)
    {
        model->skipNextReport = true;
        ZvDbArc* arc = entAddArc(*model, c, r, start, sweep);
        EXPECT_NE(arc, nullptr);
        return arc;
    }
    // Starts from a default circle and calls Update() only after both centre and radius are set,
    // so that it works from the final values.
    ZvDbCircle* Circle(const CGePoint& c, double r)
    {
        ZvDbCircle* circle = entNewCircle(*model);
        circle->SetCenter(c);
        circle->SetRadius(r);
        circle->Update();
        return circle;
    }
};

// The class fields of an arc record of that version.
EntBytes ArcRecord(int32_t version, double elevation, const CGePoint& c, double r, double start, double sweep,
                   uint8_t sector)
{
    EntRecordWriter w;
    w.CommonHeader(version, elevation);
    // Versions before 41 carry three extra doubles ahead of the centre. They are filled with 99, a
    // value no test expects, so a reader that fails to skip them shows it in the centre.
    if (version < 41)
        for (int i = 0; i < 3; ++i)
            w.F64(99.0);
    w.F64(c.x);
    w.F64(c.y);
    // Up to version 53 the elevation stands a second time between centre and radius. A reader that
    // misses it would take the elevation for the radius and shift all that follows.
    if (version < 54)
        w.F64(elevation);
    w.F64(r);
    w.F64(start);
    w.F64(sweep);
    // The sector byte exists from version 39 on. After the common header a record thus has nine
    // doubles in version 38, six doubles and a byte in version 53, and five doubles and a byte
    // from version 54.
    if (version >= 39)
        w.U8(sector);
    return w.bytes;
}

// Circles share the extra doubles and the second elevation with arcs, under the same version
// limits. The start angle and the direction byte are written only from version 100, so for older
// versions those two arguments have no effect.
EntBytes CircleRecord(int32_t version, double elevation, const CGePoint& c, double r, double start, uint8_t cw)
{
    EntRecordWriter w;
    w.CommonHeader(version, elevation);
    if (version < 41)
        for (int i = 0; i < 3; ++i)
            w.F64(99.0);
    w.F64(c.x);
    w.F64(c.y);
    if (version < 54)
        w.F64(elevation);
    w.F64(r);
    if (version >= 100) {
        w.F64(start);
        w.U8(cw);
    }
    return w.bytes;
}

TEST_F(ArcCircleFile, ArcsAndCirclesRoundTrip)
{
    // The values strain the round trip: a centre far from the origin, a fraction with no exact
    // binary form, a clockwise sweep, and a full turn, the largest sweep the reader accepts
    // unchanged.
    ZvDbArc* arcs[]{Arc({1.5, -2.25}, 3.0, 0.25, 1.0), Arc({1e6, 3.0 / 7.0}, 0.5, 6.0, -2.5),
                    Arc({0, 0}, 1.0, 0.0, 2 * kArcFilePi)};
    arcs[1]->SetSector(true);
    for (const ZvDbArc* arc : arcs) {
        const EntBytes bytes = EntSave(*arc);
        ZvDbArc* back = ArcTarget();
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        // The comparisons are exact because a double written and read back must keep all its bits,
        // and none of these values needs correcting.
        EXPECT_EQ(back->centre, arc->centre);
        EXPECT_EQ(back->radius, arc->radius);
        EXPECT_EQ(back->startAngle, arc->startAngle);
        EXPECT_EQ(back->sweep, arc->sweep);
        EXPECT_EQ(back->IsSector(), arc->IsSector());
        // Only the sector flag makes an arc closed. The third arc sweeps a full turn and still
        // counts as open.
        EXPECT_EQ(back->IsClosed(), arc->IsSector());
        EXPECT_EQ(EntSave(*back), bytes);
    }
    ZvDbCircle* circle = Circle({-4, 8}, 2.5);
    // A negative start angle is chosen because an arc's would be brought into the range from 0 to
    // a full turn on reading, while a circle's is kept.
    circle->StoreStartAngle(-1.0);
    circle->StoreClockwise(true);
    const EntBytes bytes = EntSave(*circle);
    ZvDbCircle* back = CircleTarget();
    ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
    EXPECT_EQ(back->centre, circle->centre);
    EXPECT_EQ(back->radius, 2.5);
    // A loaded start angle stays as stored.
    EXPECT_EQ(back->StartAngle(), -1.0);
    EXPECT_TRUE(back->IsClockwise());
    EXPECT_TRUE(back->IsClosed());
    EXPECT_EQ(EntSave(*back), bytes);
}

TEST_F(ArcCircleFile, OlderArcRecordsReadByTheirVersion)
{
    // The list has versions on both sides of each layout change: 38 and 39 for the sector byte, 40
    // and 41 for the extra doubles, 53 and 54 for the second elevation.
    for (const int32_t version : {38, 39, 40, 41, 53, 54, 64, 100, 146, kZvdVersion}) {
        SCOPED_TRACE(version);
        const EntBytes bytes = ArcRecord(version, 2.5, {3, 4}, 5.0, 1.0, -2.0, 1);
        ZvDbArc* arc = ArcTarget();
        // The record is read to its last byte and no further.
        ASSERT_TRUE(EntLoad(*arc, bytes, version));
        // One byte less must fail. This also proves that the layout built here is no longer than
        // what the reader consumes, since an unread last byte would not be missed.
        EXPECT_FALSE(EntLoad(*ArcTarget(), EntBytes(bytes.begin(), bytes.end() - 1), version));
        EXPECT_EQ(arc->centre, (CGePoint{3, 4}));
        EXPECT_EQ(arc->radius, 5.0);
        EXPECT_EQ(arc->startAngle, 1.0);
        EXPECT_EQ(arc->sweep, -2.0);
        EXPECT_EQ(arc->Elevation(), 2.5);
        // The builder is always given sector 1 but leaves the byte out for version 38, where the
        // arc must come back as an open one.
        EXPECT_EQ(arc->IsSector(), version >= 39);
        EXPECT_EQ(arc->IsClosed(), version >= 39);
    }
}

TEST_F(ArcCircleFile, OlderCircleRecordsReadByTheirVersion)
{
    // Versions 40 and 41, 53 and 54, and 64 and 100 stand around the changes in the circle's
    // layout.
    for (const int32_t version : {40, 41, 53, 54, 64, 100, kZvdVersion}) {
        SCOPED_TRACE(version);
        const EntBytes bytes = CircleRecord(version, 1.5, {3, 4}, 5.0, 2.0, 1);
        ZvDbCircle* circle = CircleTarget();
        ASSERT_TRUE(EntLoad(*circle, bytes, version));
        EXPECT_FALSE(EntLoad(*CircleTarget(), EntBytes(bytes.begin(), bytes.end() - 1), version));
        EXPECT_EQ(circle->centre, (CGePoint{3, 4}));
        EXPECT_EQ(circle->radius, 5.0);
        EXPECT_EQ(circle->Elevation(), 1.5);
        // Records before version 100 have neither field, so the circle reads as starting at 0 and
        // counterclockwise, although the builder was given 2.0 and 1.
        EXPECT_EQ(circle->StartAngle(), version >= 100 ? 2.0 : 0.0);
        EXPECT_EQ(circle->IsClockwise(), version >= 100);
        EXPECT_TRUE(circle->IsClosed());
    }
}

TEST_F(ArcCircleFile, StoredValuesTheReaderCorrects)
{
    // The stored values come first, then what the arc must hold after reading. The sector needs no
    // expected value of its own, as any nonzero byte means true.
    struct Case {
        const char* what;
        double r;
        double start;
        double sweep;
        uint8_t sector;
        double radiusRead;
        double startRead;
        double sweepRead;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A sweep beyond a full turn loses one turn and keeps its sign: 7 becomes about 0.717 and -7
    // about -0.717. A negative start gains a turn, so -pi/2 becomes 3/2 pi. Values that can't be
    // corrected this way, such as NaN or a radius that is not positive and finite, give way to the
    // default of that field alone, and the load still succeeds.
    const Case cases[]{
        {"no sweep keeps the default", 2.0, 0.0, 0.0, 0, 2.0, 0.0, 1.0},
        {"a sweep past a turn", 2.0, 0.0, 7.0, 0, 2.0, 0.0, 7.0 - 2 * kArcFilePi},
        {"a clockwise sweep past a turn", 2.0, 0.0, -7.0, 0, 2.0, 0.0, -(7.0 - 2 * kArcFilePi)},
        {"a negative start angle", 2.0, -kArcFilePi / 2, 1.0, 0, 2.0, 3 * kArcFilePi / 2, 1.0},
        {"a sweep that is no number", 2.0, 0.0, nan, 0, 2.0, 0.0, 1.0},
        {"a start that is no number", 2.0, nan, 1.0, 0, 2.0, 0.0, 1.0},
        {"radius 0", 0.0, 0.0, 1.0, 0, 1.0, 0.0, 1.0},
        {"a negative radius", -3.0, 0.0, 1.0, 0, 1.0, 0.0, 1.0},
        {"a radius that is no number", nan, 0.0, 1.0, 0, 1.0, 0.0, 1.0},
        {"an infinite radius", inf, 0.0, 1.0, 0, 1.0, 0.0, 1.0},
        {"any sector byte", 2.0, 0.0, 1.0, 7, 2.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbArc* arc = ArcTarget();
        ASSERT_TRUE(EntLoad(*arc, ArcRecord(kZvdVersion, 0.0, {1, 1}, c.r, c.start, c.sweep, c.sector), kZvdVersion));
        EXPECT_EQ(arc->radius, c.radiusRead);
        EXPECT_NEAR(arc->startAngle, c.startRead, 1e-12);
        EXPECT_NEAR(arc->sweep, c.sweepRead, 1e-12);
        EXPECT_EQ(arc->IsSector(), c.sector != 0);
        // Whatever was stored, the extents are those of a real arc.
        EXPECT_TRUE(std::isfinite(arc->ExtentsDiagonal()));
        EXPECT_GT(arc->ExtentsDiagonal(), 0.0);
    }
    // Circles follow the same radius rule. The direction byte 7 also shows that a corrected radius
    // does not upset the reading of the fields after it.
    for (const double r : {0.0, -3.0, nan, inf}) {
        SCOPED_TRACE(r);
        ZvDbCircle* circle = CircleTarget();
        ASSERT_TRUE(EntLoad(*circle, CircleRecord(kZvdVersion, 0.0, {1, 1}, r, 0.0, 7), kZvdVersion));
        EXPECT_EQ(circle->radius, 1.0);
        EXPECT_TRUE(circle->IsClockwise());
    }
}

TEST_F(ArcCircleFile, ARecordCutAtAnyLengthFails)
{
    const EntBytes arc = EntSave(*Arc({1, 2}, 3.0, 1.0, -1.0));
    // The loop stops one short of the full length, so every proper prefix is tried, the empty one
    // included. A record has no optional tail: each missing byte makes the load fail.
    for (size_t length = 0; length < arc.size(); ++length)
        EXPECT_FALSE(EntLoad(*ArcTarget(), EntBytes(arc.begin(), arc.begin() + static_cast<std::ptrdiff_t>(length)),
                             kZvdVersion))
            << length;
    const EntBytes circle = EntSave(*Circle({1, 2}, 3.0));
    for (size_t length = 0; length < circle.size(); ++length)
        EXPECT_FALSE(EntLoad(*CircleTarget(),
                             EntBytes(circle.begin(), circle.begin() + static_cast<std::ptrdiff_t>(length)), kZvdVersion))
            << length;
}

TEST_F(ArcCircleFile, ARecordWithALieInAnyFieldFailsOrReadsBackAsItSaves)
{
    const EntBytes arcBytes = EntSave(*Arc({1, 2}, 3.0, 1.0, -1.0));
    // The four bytes slide along one at a time, so they fall within fields as well as across their
    // borders.
    for (size_t at = 0; at + 4 <= arcBytes.size(); ++at) {
        SCOPED_TRACE(at);
        EntBytes lie = arcBytes;
        // Over the sign and exponent end of a double these bytes make a NaN; elsewhere they may
        // only alter its value. The damage can therefore be rejected, corrected or accepted as an
        // ordinary number.
        std::fill_n(lie.begin() + static_cast<std::ptrdiff_t>(at), 4, uint8_t{0xFF});
        ZvDbArc* read = ArcTarget();
        // A refused load is a valid outcome. Only a record that was accepted has to meet the
        // conditions below.
        if (!EntLoad(*read, lie, kZvdVersion))
            continue;
        EXPECT_TRUE(read->radius > 0.0 && std::isfinite(read->radius));
        // These are the limits a loaded sweep keeps whatever was stored: neither almost zero nor
        // more than a full turn, in either direction.
        EXPECT_TRUE(std::abs(read->sweep) > 0.0001 && std::abs(read->sweep) <= 2 * kArcFilePi);
        const EntBytes saved = EntSave(*read);
        ZvDbArc* again = ArcTarget();
        ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion));
        // The comparison is with the first save and not with the damaged bytes, because the reader
        // may have corrected values. What it made of them must then be stable.
        EXPECT_EQ(EntSave(*again), saved);
    }
    const EntBytes circleBytes = EntSave(*Circle({1, 2}, 3.0));
    for (size_t at = 0; at + 4 <= circleBytes.size(); ++at) {
        SCOPED_TRACE(at);
        EntBytes lie = circleBytes;
        std::fill_n(lie.begin() + static_cast<std::ptrdiff_t>(at), 4, uint8_t{0xFF});
        ZvDbCircle* read = CircleTarget();
        if (!EntLoad(*read, lie, kZvdVersion))
            continue;
        EXPECT_TRUE(read->radius > 0.0 && std::isfinite(read->radius));
        const EntBytes saved = EntSave(*read);
        ZvDbCircle* again = CircleTarget();
        ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion));
        EXPECT_EQ(EntSave(*again), saved);
    }
}

// The drawing as its file in memory.
EntBytes ArcDrawingToMemory(ZvDbDrawing& d)
{
    // The first call has no buffer and only returns the size; the second writes into a buffer of
    // that size and must report the same number.
    const uint32_t measured = d.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(d.MeasureStream(bytes.data(), measured), measured);
    // The measured size includes a signature at the end. It is cut off here, and the callers hand
    // the shortened bytes to LoadFromMemory().
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

TEST_F(ArcCircleFile, ADrawingOfArcsAndCirclesSavesReadsAndSavesTheSameBytes)
{
    // The order of creation matters: the entities are read back in this order, and the type checks
    // below expect arc, arc, circle.
    Arc({0, 0}, 2.0, 0.5, 1.5);
    Arc({5, 5}, 1.0, 3.0, -4.0)->SetSector(true);
    Circle({-3, 2}, 4.0)->StoreClockwise(true);
    const EntBytes bytes = ArcDrawingToMemory(drw);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbEntity*> read;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        read.push_back(e);
    std::vector<const ZvDbEntity*> sources;
    for (const ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        sources.push_back(e);
    ASSERT_EQ(read.size(), 3u);
    ASSERT_NE(dynamic_cast<const ZvDbArc*>(read[0]), nullptr);
    ASSERT_NE(dynamic_cast<const ZvDbArc*>(read[1]), nullptr);
    ASSERT_NE(dynamic_cast<const ZvDbCircle*>(read[2]), nullptr);
    // Each entity is compared through its own record, which covers every stored field without
    // naming them.
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(EntSave(*read[i]), EntSave(*sources[i])) << i;
    const EntBytes again = ArcDrawingToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    // The whole-file comparison is between the save of the first drawing read and the save of a
    // drawing read from that, so it shows that saving has settled.
    EXPECT_EQ(ArcDrawingToMemory(third), again);

    // The seed file is written only when the environment variable names a folder; an ordinary run
    // leaves the disk untouched.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "entities";
        fs::create_directories(folder);
        std::ofstream(folder / "arcs-circles.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // About 211 cut lengths are spread over the file, since loading at every length would take
    // long. A file of 5000 bytes gives a step of 23. The lower bound of 1 keeps a file under 211
    // bytes from giving a step of 0, with which the loop would never end.
    const size_t step = std::max<size_t>(1, bytes.size() / 211);
    for (size_t length = 0; length < bytes.size(); length += step) {
        // A new drawing for each length, so nothing left by an earlier failed load can affect the
        // next one.
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

} // namespace
