// The polyline's record: round trips of each optional field, the layouts of older file versions
// written byte by byte, the loading rules for few vertices and closed two-vertex polylines,
// lying vertex counts and cut records, and a drawing of polylines as seeds for the fuzz target.
#include "ent_test_support.h"

#include "engine/database/db_file.h"
#include "engine/entities/ent_pline.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Brace initialisation relies on this field order: x, y, value, z, then the two widths, so {3, 4,
// 0, 0, 2, 2} is a vertex at (3, 4) with both widths 2. The defaulted comparison is exact on every
// double, which suits a record that stores them in full.
struct PV {
    double x;
    double y;
    double value = 0.0;
    double z = 0.0;
    double w0 = 0.0;
    double w1 = 0.0;
    bool operator==(const PV&) const = default;
};

// Copies the vertices in PV's own field order, so that one comparison of vectors covers the count
// and all six numbers of each vertex.
std::vector<PV> VerticesOf(const ZvDbPolyline& p)
{
    std::vector<PV> out;
    for (int32_t i = 0; i < p.VertexCount(); ++i) {
        const ZvVertex* v = p.Vertex(i);
        out.push_back({v->point.x, v->point.y, v->value, v->z, v->startWidth, v->endWidth});
    }
    return out;
}

class PlineFile : public EntDrawingTest {
protected:
    // Gives an empty bulge polyline to load into. Whatever fit, flags or vertices it has after a
    // load must therefore come from the record, and each call makes another one, so nothing
    // carries over from an earlier load.
    ZvDbPolyline* Target()
    {
        ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
        p->EndConstruction();
        Forget();
        return p;
    }
    // Measures the common part by saving only that into a 4096-byte scratch buffer; Close gives
    // the number of bytes written. The polyline's own fields start at this offset, which the tests
    // use for sizes and for patching.
    size_t HeaderSize(const ZvDbEntity& e)
    {
        EntBytes bytes(1 << 12);
        CYqStream out;
        out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        EXPECT_TRUE(e.SaveCommon(out));
        return out.Close();
    }
};

TEST_F(PlineFile, RoundTripsOfEachOptionalField)
{
    struct Case {
        const char* what;
        int32_t fit;
        bool closed;
        double constWidth;
        bool angles;
        double defaultRadius;
        std::vector<PV> vertices;
        // The fixed part is 9 bytes: flags 4, fit 1, vertex count 4. A constant width or default
        // radius adds 8, the two angles 16. Each vertex takes 24 for x, y and z, plus 8 if values
        // are stored and 16 if widths are.
        size_t classBytes; // after the common header
    };
    // The constant width case shows the saving: 17 + 3 * 24 = 89 bytes, where widths stored per
    // vertex would take 9 + 3 * 40 = 129. The default radius case still stores a value with each
    // vertex, hence 17 + 3 * 32.
    const Case cases[] = {
        {"plain", kPlineFitBulge, false, 0, false, 0, {{0, 0, 0, 1.5}, {3, 4}, {-2, 7}}, 9 + 3 * 24},
        {"bulges", kPlineFitBulge, true, 0, false, 0, {{0, 0, 0.5}, {3, 4, -1}, {-2, 7}}, 9 + 3 * 32},
        {"constant width", kPlineFitBulge, false, 2, false, 0, {{0, 0, 0, 0, 2, 2}, {3, 4, 0, 0, 2, 2}, {5, 5, 0, 0, 2, 2}}, 17 + 3 * 24},
        {"vertex widths", kPlineFitBulge, false, 0, false, 0, {{0, 0, 0, 0, 1, 2}, {3, 4, 0, 0, 0, 0.5}}, 9 + 2 * 40},
        {"spline angles", kPlineFitSpline, false, 0, true, 0, {{0, 0}, {3, 4}, {5, 0}}, 25 + 3 * 24},
        {"cubic weights", kPlineFitCubic, false, 0, false, 0, {{0, 0, 2}, {3, 4, 3}, {5, 0, 4}}, 9 + 3 * 32},
        {"default radius", kPlineFitRound, true, 0, false, 1.25, {{0, 0, 1.25}, {9, 0, 1.25}, {9, 9, 1.25}}, 17 + 3 * 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbPolyline* p = entAddPolyline(*model, c.fit, false, nullptr);
        for (const PV& v : c.vertices) {
            // AddVertex takes no z, so it is set through the returned vertex.
            ZvVertex* made = p->AddVertex({v.x, v.y}, v.value, v.w0, v.w1);
            made->z = v.z;
        }
        if (c.constWidth > 0)
            p->SetConstWidth(c.constWidth);
        if (c.angles) {
            p->SetHasStartAngle(true);
            p->SetHasEndAngle(true);
            p->SetStartAngle(0.25);
            p->SetEndAngle(-7.5);
        }
        if (c.defaultRadius > 0) {
            p->SetHasDefaultRadius(true);
            p->SetDefaultRadius(c.defaultRadius);
        }
        p->SetClosed(c.closed);
        p->EndConstruction();
        const EntBytes bytes = EntSave(*p);
        // The size shows which optional fields were written; a field stored needlessly would
        // survive the round trip and be noticed only here.
        EXPECT_EQ(bytes.size(), HeaderSize(*p) + c.classBytes);

        ZvDbPolyline* back = Target();
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(VerticesOf(*back), c.vertices);
        EXPECT_EQ(back->Fit(), c.fit);
        EXPECT_EQ(back->IsPlineClosed(), c.closed);
        EXPECT_EQ(back->IsClosed(), c.closed);
        EXPECT_EQ(back->ConstWidth(), c.constWidth);
        EXPECT_EQ(back->StartAngle(), c.angles ? 0.25 : 0.0);
        EXPECT_EQ(back->EndAngle(), c.angles ? -7.5 : 0.0);
        EXPECT_EQ(back->DefaultRadius(), c.defaultRadius);
        EXPECT_DOUBLE_EQ(back->Length(), p->Length());
        // Saving the loaded polyline must give the same bytes, which also covers state that has no
        // getter checked above.
        EXPECT_EQ(EntSave(*back), bytes);
    }
}

TEST_F(PlineFile, OlderLayoutsAreReadByTheirVersionGates)
{
    // The versions stand in pairs on both sides of each change of layout: 40 and 41, 53 and 54, 61
    // and 62, 145 and 146. After the common header, version 31 takes 49 + 3 * 25 = 124 bytes,
    // version 54 takes 17 + 3 * 33 = 116, and version 146 takes 17 + 3 * 32 = 113.
    for (const int32_t version : {31, 40, 41, 53, 54, 61, 62, 145, 146, kZvdVersion}) {
        SCOPED_TRACE(version);
        EntRecordWriter w;
        w.CommonHeader(version, 9.0);
        // A closed spline with start angle, values, the extra byte of older files.
        w.U32(kPlineClosed | kPlineHasStartAngle | kPlineFileValues | kPlineFileExtraByte);
        w.U8(static_cast<uint8_t>(kPlineFitSpline));
        if (version < 41)
            for (int i = 0; i < 3; ++i)
                w.F64(99.0);
        // Before 54 the record has one elevation of its own and no z per vertex. It differs from
        // the 9.0 in the common header so that the check below can tell which of the two was used.
        if (version < 54)
            w.F64(4.5);
        w.F64(0.75);
        w.U32(3);
        const PV points[] = {{0, 0, 0.5, 1.0}, {5, 5, 0.25, 2.0}, {9, 1, 0.125, 3.0}};
        for (const PV& v : points) {
            w.F64(v.x);
            w.F64(v.y);
            if (version >= 54)
                w.F64(v.z);
            w.F64(v.value);
            // The extra byte's flag is set for all versions, but from 146 on no byte follows the
            // vertex, so the reader must go by the version as well as the flag.
            if (version < 146)
                w.U8(0xEE);
        }
        ZvDbPolyline* p = Target();
        ASSERT_TRUE(EntLoad(*p, w.bytes, version));
        // Files before 62 get the closing vertex of the closed spline on reading.
        ASSERT_EQ(p->VertexCount(), version < 62 ? 4 : 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p->Vertex(i)->point.x, points[i].x);
            EXPECT_EQ(p->Vertex(i)->value, points[i].value);
            EXPECT_EQ(p->Vertex(i)->z, version >= 54 ? points[i].z : 0.0);
        }
        EXPECT_EQ(p->Elevation(), version < 54 ? 4.5 : 9.0);
        EXPECT_EQ(p->StartAngle(), 0.75);
        // No end angle flag is set. Before 62 the end angle takes the start angle's 0.75; later it
        // stays 0.
        EXPECT_EQ(p->EndAngle(), version < 62 ? 0.75 : 0.0);
        // Every byte belongs to the record: one fewer is a short read.
        EntBytes cut = w.bytes;
        cut.pop_back();
        EXPECT_FALSE(EntLoad(*Target(), cut, version));
    }
}

TEST_F(PlineFile, LoadingRulesOfFewVerticesClosedPairsAndDefaultRadius)
{
    // Builds a record in the current layout by hand, so that it can hold combinations a save might
    // not produce. It writes no widths or angles, so the flags passed in must not announce any.
    const auto record = [&](uint32_t flags, int32_t fit, std::vector<PV> vertices, double radius) {
        EntRecordWriter w;
        w.CommonHeader(kZvdVersion, 0.0);
        w.U32(flags);
        w.U8(static_cast<uint8_t>(fit));
        if (fit == kPlineFitRound && (flags & kPlineDefaultRadius))
            w.F64(radius);
        w.U32(static_cast<uint32_t>(vertices.size()));
        for (const PV& v : vertices) {
            w.F64(v.x);
            w.F64(v.y);
            w.F64(v.z);
            if (flags & kPlineFileValues)
                w.F64(v.value);
        }
        return w.bytes;
    };
    // A closed pair of straight segments opens; with a value it stays closed.
    ZvDbPolyline* pair = Target();
    ASSERT_TRUE(EntLoad(*pair, record(kPlineClosed, kPlineFitBulge, {{0, 0}, {1, 0}}, 0), kZvdVersion));
    EXPECT_FALSE(pair->IsPlineClosed());
    ZvDbPolyline* arcPair = Target();
    // Only the first vertex has a value, and that is enough to keep the pair closed.
    ASSERT_TRUE(EntLoad(*arcPair, record(kPlineClosed | kPlineFileValues, kPlineFitBulge, {{0, 0, 1}, {1, 0}}, 0), kZvdVersion));
    EXPECT_TRUE(arcPair->IsPlineClosed());
    // Tiny bulges read as none.
    ZvDbPolyline* tiny = Target();
    ASSERT_TRUE(EntLoad(*tiny, record(kPlineFileValues, kPlineFitBulge, {{0, 0, 0.00005}, {1, 0}}, 0), kZvdVersion));
    EXPECT_EQ(tiny->FirstVertex()->value, 0.0);
    // The default radius is every vertex's, whatever the file's values.
    ZvDbPolyline* round = Target();
    // The values flag is set so that 3, 4 and 5 really are in the record and have to be overridden
    // by 0.5.
    ASSERT_TRUE(EntLoad(*round, record(kPlineDefaultRadius | kPlineFileValues, kPlineFitRound, {{0, 0, 3}, {5, 0, 4}, {5, 5, 5}}, 0.5), kZvdVersion));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(round->Vertex(i)->value, 0.5);
    // One vertex keeps it and marks the polyline deleted; none as well.
    ZvDbPolyline* one = Target();
    // The load itself succeeds; too few vertices show only in the deleted mark.
    ASSERT_TRUE(EntLoad(*one, record(0, kPlineFitBulge, {{2, 3}}, 0), kZvdVersion));
    EXPECT_EQ(one->VertexCount(), 1);
    EXPECT_TRUE(one->IsDeleted());
    ZvDbPolyline* none = Target();
    ASSERT_TRUE(EntLoad(*none, record(0, kPlineFitBulge, {}, 0), kZvdVersion));
    EXPECT_TRUE(none->IsDeleted());
}

TEST_F(PlineFile, ALyingVertexCountFailsWithoutAllocatingForIt)
{
    ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
    for (int i = 0; i < 5; ++i)
        p->AddVertex({double(i), double(i * i)}, 0, 0, 0);
    p->EndConstruction();
    const EntBytes bytes = EntSave(*p);
    // The count follows the flags (4 bytes) and the fit (1 byte).
    const size_t countAt = HeaderSize(*p) + 5;
    // 6 is the smallest lie, one vertex or 24 bytes beyond the data. 0x80000000 and 0xFFFFFFFF are
    // negative when taken as signed, and 0x10000000 * 24 wraps in 32 bits to 0x80000000.
    for (const uint32_t lie : {6u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x10000000u}) {
        SCOPED_TRACE(lie);
        EntBytes lying = bytes;
        std::memcpy(lying.data() + countAt, &lie, 4);
        ZvDbPolyline* back = Target();
        EXPECT_FALSE(EntLoad(*back, lying, kZvdVersion));
        // A failed load must leave no vertices behind, not even the five that are really there.
        EXPECT_EQ(back->VertexCount(), 0);
    }
    // Cut anywhere, the record fails; a lie in any 4-byte field never crashes, and what loads
    // saves and loads again alike.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(EntLoad(*Target(), EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), kZvdVersion)) << length;
    // The step is one byte, so the lie also straddles neighbouring fields and hits the upper half
    // of doubles, where all ones make a NaN.
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        EntBytes lying = bytes;
        const uint32_t lie = 0xFFFFFFFFu;
        std::memcpy(lying.data() + at, &lie, 4);
        ZvDbPolyline* read = Target();
        if (!EntLoad(*read, lying, kZvdVersion))
            continue;
        // Loading may change what it read, so the first save need not equal the lying bytes; from
        // then on the bytes must be stable. Bytes are compared rather than values because a NaN is
        // unequal to itself.
        const EntBytes saved = EntSave(*read);
        ZvDbPolyline* again = Target();
        ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion)) << at;
        EXPECT_EQ(EntSave(*again), saved) << at;
    }
}

// The first call, without a buffer, only gives the size; the second writes and must report the
// same size. The signature at the end is cut off, and the loads below take the bytes in that form.
EntBytes PlineDrawingToMemory(ZvDbDrawing& drw)
{
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(drw.MeasureStream(bytes.data(), measured), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

TEST_F(PlineFile, ADrawingOfPolylinesSavesReadsAndSavesTheSameBytes)
{
    const std::vector<std::vector<PV>> shapes{
        {{0, 0, 0.5}, {10, 0}, {10, 10, -0.25}, {0, 10}},
        {{0, 0, 0, 1, 1, 2}, {5, 5, 0, 2}, {9, 0}},
    };
    const int32_t fits[] = {kPlineFitBulge, kPlineFitRound, kPlineFitSpline, kPlineFitQuad};
    for (const int32_t fit : fits)
        for (const auto& shape : shapes) {
            ZvDbPolyline* p = entAddPolyline(*model, fit, fit != kPlineFitQuad, nullptr);
            for (const PV& v : shape)
                p->AddVertex({v.x, v.y}, v.value, v.w0, v.w1)->z = v.z;
            p->EndConstruction();
        }
    const EntBytes bytes = PlineDrawingToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    size_t n = 0;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        n += dynamic_cast<const ZvDbPolyline*>(e) != nullptr;
    // Four fits times two shapes make eight polylines, and all must be found again in the first
    // block.
    EXPECT_EQ(n, std::size(fits) * shapes.size());
    const EntBytes again = PlineDrawingToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    // The second and third saves are compared, so anything the first load changes is already in
    // both.
    EXPECT_EQ(PlineDrawingToMemory(third), again);

    // A polyline left without vertices does not stay in a drawing that is read.
    entAddPolyline(*model, kPlineFitBulge, false, nullptr)->EndConstruction();
    const EntBytes withEmpty = PlineDrawingToMemory(drw);
    ZvDbDrawing fourth;
    ASSERT_TRUE(fourth.LoadFromMemory(withEmpty.data(), static_cast<uint32_t>(withEmpty.size())));
    for (const ZvDbEntity* e = fourth.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity()) {
        const auto* p = dynamic_cast<const ZvDbPolyline*>(e);
        // An empty polyline may still be met in the list, but only marked deleted, as the loading
        // rules above leave it.
        EXPECT_TRUE(!p || p->VertexCount() > 0 || p->IsDeleted());
    }

    // The seed is written only when the variable is set, so an ordinary run leaves no files. It
    // holds the first save, made before the empty polyline was added.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "entities";
        fs::create_directories(folder);
        // The temporary stream is flushed and closed at the end of this statement.
        std::ofstream(folder / "polylines.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace
