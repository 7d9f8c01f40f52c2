// Block and external reference records of older file versions, written byte by byte as such a
// file holds them: identifier widths, the dropped doubles, the z values, the missing array and
// attribute count, each followed by a sentinel that shows a reader taking too few or too many
// bytes. Every form is cut at every length, and goes to the fuzz seeds.
#include "engine/base/yqstream.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_xref.h"
#include "engine/database/db_xref_list.h"
#include "engine/database/tests/db_ref_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Checks that ZvDbBlockRef and ZvDbXref load records laid out as older versions hold them.
// RefBytes appends little-endian fields and picks their widths by its version; OldBlockRefRecord
// and OldXrefRecord build whole records with it and close them with this sentinel. ReadRecord
// loads the bytes into an entity and can then read the sentinel, so a layout that is one byte off
// shows even where the fields look right. The version given to a builder must also go to
// ReadRecord, since both sides choose their fields by it.
inline constexpr uint32_t kRefSentinel = 0x5A5A5A5Au;

class RefBytes {
public:
    explicit RefBytes(int32_t fileVersion) : version(fileVersion) {}
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { Le(v, 2); }
    void U32(uint32_t v) { Le(v, 4); }
    void U64(uint64_t v) { Le(v, 8); }
    void F32(float v)
    {
        // The bit pattern goes through an integer, so the byte order comes from Le and not from
        // the machine: 1.0f is 0x3F800000 and lands as 00 00 80 3F.
        uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void F64(double v)
    {
        uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        U64(u);
    }
    // An identifier as the version writes it: 4 bytes, 4 plus 4 dropped, or 8.
    void Id(uint64_t id)
    {
        // Below the wide version the cast cuts off the upper half, so identifiers given here must
        // fit in 32 bits, as 0x42 and 0x77 do. The filler after a padded identifier is not zero,
        // so a reader that takes all 8 bytes as the number gets a wrong one.
        if (version >= kStreamWideIdVersion) {
            U64(id);
            return;
        }
        U32(static_cast<uint32_t>(id));
        if (version >= kStreamPaddedIdVersion)
            U32(0xDDDDDDDDu);
    }
    // The common entity header without flags or extended data.
    void CommonHeader(double elevation)
    {
        // The order of the writes is the layout, as nothing in the record names its fields.
        // Besides the three identifiers the header takes 16 bytes at version 36, 42 at 41, 27 at
        // 99 and 45 at 147.
        Id(0x77);
        Id(0);
        Id(0);
        U32(0x80000005u);
        F32(1.0f);
        if (version >= 41)
            U32(0);
        else
            U16(0);
        U16(static_cast<uint16_t>(-1));
        if (version >= 54)
            F64(elevation);
        if (version >= 104)
            U16(0);
        if (version >= 106) {
            U64(0);
            U32(0);
            U8(255);
        }
        if (version >= 63 && version <= 99)
            U8(0xDD);
        U32(0);
        if (version >= 41 && version <= 53)
            for (int i = 0; i < 24; ++i)
                U8(0xDD);
        if (version >= 100)
            U32(static_cast<uint32_t>(kEntEndMark));
    }

    int32_t version;
    std::vector<uint8_t> bytes;

private:
    void Le(uint64_t v, int n)
    {
        // Lowest byte first: Le(0x1234, 2) appends 0x34 and then 0x12.
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

// The values differ from one another and from the defaults expected without an array (1 and 0), so
// a swapped or skipped field cannot pass unseen.
struct OldRef {
    uint64_t blockId = 0x42;
    double x = 12.5, y = -7.0, z = 3.25;
    double angle = 0.75;
    double sx = 2.0, sy = -0.5, sz = 9.0;
    int32_t rows = 3, columns = 4;
    double rowDist = 5.0, colDist = -6.0, arrayAngle = 0.25;
};

std::vector<uint8_t> OldBlockRefRecord(int32_t version, const OldRef& r)
{
    RefBytes b(version);
    // The header carries this 99 from version 54 on, where the test expects an elevation of 0, so
    // a reader that lets the header value through is caught.
    b.CommonHeader(99.0);
    b.Id(r.blockId);
    if (version < 41)
        for (int i = 0; i < 3; ++i)
            b.F64(1e300); // dropped: a value no field could take
    b.F64(r.x);
    b.F64(r.y);
    if (version < 54)
        b.F64(r.z);
    b.F64(r.angle);
    b.F64(r.sx);
    b.F64(r.sy);
    if (version < 54)
        b.F64(r.sz);
    if (version >= 73) {
        b.U32(static_cast<uint32_t>(r.rows));
        b.U32(static_cast<uint32_t>(r.columns));
        b.F64(r.rowDist);
        b.F64(r.colDist);
        b.F64(r.arrayAngle);
    }
    // A count of zero attributes. It has to stay the last field before the sentinel, because the
    // attribute test patches it by its distance from the end.
    if (version >= 37)
        b.U16(0);
    b.U32(kRefSentinel);
    return b.bytes;
}

std::vector<uint8_t> OldXrefRecord(int32_t version, std::u16string_view file)
{
    RefBytes b(version);
    b.CommonHeader(0.0);
    // The length counts UTF-16 units and no terminator follows. A name of 16 characters takes 2 +
    // 32 bytes, and the five doubles after it another 40.
    b.U16(static_cast<uint16_t>(file.size()));
    for (const char16_t c : file)
        b.U16(c);
    for (const double v : {1.0, 2.0, 3.0, 4.0, 0.5})
        b.F64(v);
    b.U32(kRefSentinel);
    return b.bytes;
}

// Reads the record and then the sentinel.
bool ReadRecord(ZvDbEntity& ent, std::vector<uint8_t> bytes, int32_t version, bool sentinel)
{
    CYqStream in;
    in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    // Version and identifier mode must be set before Load, which picks the field widths by them.
    in.SetFileVersion(version);
    in.SetOldIdReading(true);
    if (!ent.Load(in))
        return false;
    if (sentinel) {
        EXPECT_EQ(in.ReadU32(), kRefSentinel) << "version " << version;
    }
    // A load that reports success but leaves the stream in error still counts as failed. A wrong
    // sentinel does not change this result; it is reported by the expectation above.
    return !in.Error();
}

// A seed of the record fuzz target: the class (0 block reference, 1 external reference), the
// version in two bytes, then the record.
void WriteRefSeed(const std::string& name, bool xref, int32_t version, const std::vector<uint8_t>& bytes)
{
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const std::filesystem::path folder = std::filesystem::path(corpus) / "refs";
    std::error_code ignored;
    // With the error code overload a folder that cannot be made throws nothing; the write then
    // fails silently and the test goes on.
    std::filesystem::create_directories(folder, ignored);
    // The version goes low byte first: an external reference of version 147 starts with 01 93 00.
    std::vector<uint8_t> seed{static_cast<uint8_t>(xref ? 1 : 0), static_cast<uint8_t>(version & 0xFF),
                              static_cast<uint8_t>(version >> 8)};
    seed.insert(seed.end(), bytes.begin(), bytes.end() - 4); // without the sentinel
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
}

struct RefDrawingForVersions {
    RefDrawingForVersions()
    {
        drw.InitNew();
        // InitNew has to run first, so that there is a block to fetch. The drawing owns it, so
        // model is valid as long as this struct lives.
        model = drw.Blocks().FirstBlock();
    }
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

struct BlockRefVersionCase {
    int32_t version;
    bool hasArray;
    bool hasZ;
};

class DbBlockRefVersions : public ::testing::TestWithParam<BlockRefVersionCase> {};
} // namespace

TEST_P(DbBlockRefVersions, OlderRecordReadsByItsVersion)
{
    const BlockRefVersionCase c = GetParam();
    RefDrawingForVersions d;
    const OldRef r;
    const std::vector<uint8_t> bytes = OldBlockRefRecord(c.version, r);
    // Written before the first assertion, so the seed exists even when reading the record fails.
    WriteRefSeed("blockref_v" + std::to_string(c.version), false, c.version, bytes);
    ZvDbBlockRef ref(d.model);
    ASSERT_TRUE(ReadRecord(ref, bytes, c.version, true));
    EXPECT_EQ(ref.BlockId(), r.blockId);
    // Loading just stores the identifier 0x42; no block is looked up for it here.
    EXPECT_EQ(ref.RefBlock(), nullptr);
    EXPECT_EQ(ref.Position(), (CGePoint{r.x, r.y}));
    EXPECT_EQ(ref.Angle(), r.angle);
    EXPECT_EQ(ref.ScaleX(), r.sx);
    EXPECT_EQ(ref.ScaleY(), r.sy);
    EXPECT_EQ(ref.Elevation(), c.hasZ ? r.z : 0.0) << "the z before version 54, otherwise 0";
    EXPECT_EQ(ref.Rows(), c.hasArray ? r.rows : 1);
    EXPECT_EQ(ref.Columns(), c.hasArray ? r.columns : 1);
    EXPECT_EQ(ref.RowDist(), c.hasArray ? r.rowDist : 1.0);
    EXPECT_EQ(ref.ColDist(), c.hasArray ? r.colDist : 1.0);
    EXPECT_EQ(ref.ArrayAngle(), c.hasArray ? r.arrayAngle : 0.0);
    // A record of L bytes has 4 sentinel bytes behind it, so n runs from 0, an empty buffer, to L
    // - 1, where just the last byte is missing.
    for (size_t n = 0; n + 4 < bytes.size(); ++n) {
        ZvDbBlockRef cut(d.model);
        EXPECT_FALSE(ReadRecord(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                                c.version, false))
            << "version " << c.version << " cut at " << n;
    }
}

// The versions sit on both sides of the layout changes: 40 and 41 for the dropped doubles, 53 and
// 54 for the z values, 72 and 73 for the array. Version 36 is the one case without an attribute
// count.
INSTANTIATE_TEST_SUITE_P(Versions, DbBlockRefVersions,
                         ::testing::Values(BlockRefVersionCase{36, false, true}, BlockRefVersionCase{39, false, true},
                                           BlockRefVersionCase{40, false, true}, BlockRefVersionCase{41, false, true},
                                           BlockRefVersionCase{49, false, true}, BlockRefVersionCase{53, false, true},
                                           BlockRefVersionCase{54, false, false}, BlockRefVersionCase{72, false, false},
                                           BlockRefVersionCase{73, true, false}, BlockRefVersionCase{99, true, false},
                                           BlockRefVersionCase{100, true, false}, BlockRefVersionCase{147, true, false}),
                         [](const ::testing::TestParamInfo<BlockRefVersionCase>& param) {
                             // Test names must be unique within the suite, so a version can be
                             // listed once.
                             return "v" + std::to_string(param.param.version);
                         });

TEST(DbRefVersions, OldBlockRefWithAnAttributeCountIsRefusedBeforeItsAttributes)
{
    // Version 37 is the first with the count: a reference that carries attributes cannot be read
    // in step without the attribute class, and is refused rather than read out of step.
    RefDrawingForVersions d;
    std::vector<uint8_t> bytes = OldBlockRefRecord(37, {});
    // The record ends in two count bytes and four sentinel bytes, so this is the low byte of the
    // count, which becomes 1.
    bytes[bytes.size() - 6] = 1;
    ZvDbBlockRef ref(d.model);
    EXPECT_FALSE(ReadRecord(ref, bytes, 37, false));
}

TEST(DbRefVersions, OldXrefRecordsBindByNameAtEveryVersion)
{
    RefDrawingForVersions d;
    const std::u16string file = u"C:\\parts\\Old.zvd";
    for (const int32_t version : {36, 40, 49, 53, 99, 100, 147}) {
        const std::vector<uint8_t> bytes = OldXrefRecord(version, file);
        WriteRefSeed("xref_v" + std::to_string(version), true, version, bytes);
        ZvDbXref x(d.model);
        ASSERT_TRUE(ReadRecord(x, bytes, version, true)) << version;
        EXPECT_EQ(x.FileName(), file);
        ASSERT_NE(x.Record(), nullptr);
        EXPECT_EQ(x.Position(), (CGePoint{1.0, 2.0}));
        EXPECT_EQ(x.ScaleY(), 4.0);
        EXPECT_EQ(x.Angle(), 0.5);
        for (size_t n = 0; n + 4 < bytes.size(); ++n) {
            ZvDbXref cut(d.model);
            EXPECT_FALSE(ReadRecord(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                                    version, false))
                << version << " cut at " << n;
        }
    }
    // A name longer than 259 characters is a lie of the record.
    ZvDbXref longName(d.model);
    // 260 is the first refused length. The record is otherwise complete, so the length alone
    // causes the refusal.
    EXPECT_FALSE(ReadRecord(longName, OldXrefRecord(147, std::u16string(260, u'a')), 147, false));
    EXPECT_EQ(longName.Record(), nullptr);
    // The references made in the loop are gone by now and longName has no record, so no reference
    // of this test still uses one.
    dbXrefUnloadUnused();
}
