// The common entity header in the drawing file: the current form round-trips, and records of the
// older versions read with their identifier widths, missing and dropped fields and end mark.
#include "db_entity_test_support.h"

#include "engine/database/db_consts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Passed to the stream before reading the current form; the field layout a reader expects depends
// on it.
inline constexpr int32_t kEntityFileVersion = 147;
// Written straight after each hand-made record. If the reader stops a byte early or late, the next
// 32-bit read gives some other value.
inline constexpr uint32_t kSentinel = 0x5A5A5A5Au;

// Little-endian bytes of an entity record made by hand.
class RecordBytes {
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { Le(v, 2); }
    void U32(uint32_t v) { Le(v, 4); }
    void U64(uint64_t v) { Le(v, 8); }
    // Copies the bit pattern. A cast to an integer would convert the value instead, turning 2.5
    // into 2.
    void F32(float v)
    {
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
    void Fill(size_t n, uint8_t v) { bytes.insert(bytes.end(), n, v); }
    std::vector<uint8_t> bytes;

private:
    // Appends the low n bytes of the value, lowest first, whatever the byte order of the machine:
    // 0x1234 with n = 2 gives 34 12. Signed fields are cast to the unsigned type of their width by
    // the callers, so a lineweight of -3 becomes FD FF.
    void Le(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

// The values a hand-made record carries.
struct OldRecord {
    // Most of these values differ from what a reader falls back to, so a field that was skipped
    // shows up in the comparisons. The record identifiers start at 0 and are filled in by the
    // tests that need them.
    uint64_t id = 0x1234;
    uint64_t layerId = 0;
    uint64_t linetypeId = 0;
    uint32_t color = 0x80000005u;
    float ltScale = 2.5f;
    uint32_t flags = 0;
    int16_t lineweight = 350;
    double elevation = 7.25;
    int16_t resolution = 64;
    uint64_t fillingId = 0;
    uint32_t fillColor = 0x00112233u;
    uint8_t fillAlpha = 128;
    int32_t key = 4711;
    std::vector<uint8_t> xdata; // written when flags has 0x80000
    uint16_t xdataKind = 7;
    uint16_t xdataSubKind = 9;
};

// The record as a file of that version holds it, followed by a sentinel.
std::vector<uint8_t> MakeRecord(int32_t version, const OldRecord& r)
{
    // A current record without extended data comes to 69 bytes before the sentinel: 24 for the
    // identifiers, 41 for the fields from colour to key, and 4 for the end mark.
    RecordBytes b;
    // The three identifiers share one of three forms: 8 bytes, 4 bytes and 4 of padding, or 4
    // bytes alone. The widest form is tested first because its versions also satisfy the second
    // limit.
    for (uint64_t id : {r.id, r.layerId, r.linetypeId}) {
        if (version >= kStreamWideIdVersion) {
            b.U64(id);
            continue;
        }
        b.U32(static_cast<uint32_t>(id));
        // Filler is made of 0xDD bytes here and below, so a reader that takes it for data gets a
        // conspicuous value.
        if (version >= kStreamPaddedIdVersion)
            b.U32(0xDDDDDDDDu);
    }
    b.U32(r.color);
    b.F32(r.ltScale);
    // The flags grew from 16 to 32 bits at version 41. Higher bits, among them the one for
    // extended data, cannot be stored in the narrow form.
    if (version >= 41)
        b.U32(r.flags);
    else
        b.U16(static_cast<uint16_t>(r.flags));
    b.U16(static_cast<uint16_t>(r.lineweight));
    // Present only when the flag is set and the version is below 100. From 100 on the same bit may
    // still be set, but no bytes follow for it.
    if (version < 100 && (r.flags & kEntFlagOldDropped))
        b.U32(0xDDDDDDDDu);
    if (version >= 54)
        b.F64(r.elevation);
    if (version >= 104)
        b.U16(static_cast<uint16_t>(r.resolution));
    if (version >= 106) {
        b.U64(r.fillingId);
        b.U32(r.fillColor);
        b.U8(r.fillAlpha);
    }
    // Both ends of the range count: 63 and 99 have the byte, 62 and 100 do not.
    if (version >= 63 && version <= 99)
        b.U8(0xDD);
    b.U32(static_cast<uint32_t>(r.key));
    if (version == 51 && (r.flags & kEntFlagOld16Bytes))
        b.Fill(16, 0xDD);
    // The flag alone is not enough: before version 51 no data follows it. The header in front of
    // the data is 8 bytes from version 131 (kind, sub-kind, size) and 6 before that (size, then
    // two filler bytes), so the size also changes place.
    if ((r.flags & kEntFlagXData) && version >= 51) {
        if (version >= 131) {
            b.U16(r.xdataKind);
            b.U16(r.xdataSubKind);
            b.U32(static_cast<uint32_t>(r.xdata.size()));
        } else {
            b.U32(static_cast<uint32_t>(r.xdata.size()));
            b.U16(0xDDDD);
        }
        b.bytes.insert(b.bytes.end(), r.xdata.begin(), r.xdata.end());
    }
    if (version >= 41 && version <= 53)
        b.Fill(24, 0xDD);
    // The mark closes the header and comes after the extended data, so a wrong data size shifts it
    // as well.
    if (version >= 100)
        b.U32(static_cast<uint32_t>(kEntEndMark));
    b.U32(kSentinel);
    return b.bytes;
}

// Inherits the drawing with its layers, linetypes and fillings from EntityDrawing, so each test
// starts with records of its own to refer to.
class DbEntityFile : public ::testing::Test, public EntityDrawing {
protected:
    // Reads the common header and then the sentinel, so that a reader that took too few or too
    // many bytes shows.
    bool ReadCommon(std::vector<uint8_t>& bytes, ZvDbEntity& ent, int32_t version, bool sentinel = true)
    {
        CYqStream in;
        in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        in.SetFileVersion(version);
        // Set for hand-made records of every version. SaveAndRead, which reads what the current
        // code has just written, does without it.
        in.SetOldIdReading(true);
        const bool ok = ent.LoadCommon(in);
        // The sentinel is read only after a successful load: a failed one may have stopped
        // anywhere. Callers that expect a failure pass false. A wrong sentinel is reported here
        // and does not change the result.
        if (ok && sentinel) {
            EXPECT_EQ(in.ReadU32(), kSentinel) << "version " << version;
        }
        return ok;
    }
    // Writes the whole source entity, points included, and loads it into the target. The byte
    // count must match the size written, which takes the place of the sentinel here. The bytes are
    // returned for tests that want to compare them.
    std::vector<uint8_t> SaveAndRead(const TestEnt& source, TestEnt& target)
    {
        std::vector<uint8_t> bytes = SaveEntity(source);
        CYqStream in;
        in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        in.SetFileVersion(kEntityFileVersion);
        EXPECT_TRUE(target.Load(in));
        EXPECT_EQ(in.ByteCount(), bytes.size());
        return bytes;
    }
};

TEST_F(DbEntityFile, CurrentFormRoundTripsEveryCommonField)
{
    TestEnt* ent = Add();
    ent->start = {1.5, -2.0};
    ent->StoreLayer(cut);
    ent->StoreLinetype(dashed);
    // The record stores the scale as a 32-bit float. 0.25 is exact in that form, so it comes back
    // equal; a value such as 0.1 would not.
    ent->StoreLtScale(0.25);
    ent->StoreLineweight(350);
    ent->SetColor(0x00336699u);
    ent->SetElevation(-3.5);
    ent->StoreCurveResolution(256);
    ent->SetFilling(solid);
    ent->SetFillColor(0x80000003u);
    ent->SetFillAlpha(77);
    ent->StoreKey(-42);
    ent->flags |= kEntFlagClosed | kEntFlagImmortal;
    // The arguments are the size, the kind and the sub-kind, in that order.
    ASSERT_TRUE(ent->AllocXData(5, 30000, 12));
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    ent->SetXDataBytes(data);

    TestEnt* back = Add();
    SaveAndRead(*ent, *back);
    // The identifier is taken from the record, so both entities carry the same one after the load.
    EXPECT_EQ(back->id, ent->id);
    EXPECT_EQ(back->Layer(), cut);
    EXPECT_EQ(back->Linetype(), dashed);
    EXPECT_EQ(back->LtScale(), 0.25);
    EXPECT_EQ(back->Lineweight(), 350);
    EXPECT_EQ(back->Color(), 0x00336699u);
    EXPECT_EQ(back->Elevation(), -3.5);
    EXPECT_EQ(back->CurveResolution(), 256);
    EXPECT_EQ(back->Filling(), solid);
    EXPECT_EQ(back->FillColor(), 0x80000003u);
    EXPECT_EQ(back->FillAlpha(), 77);
    EXPECT_EQ(back->Key(), -42);
    // The whole flag word is compared. The extended data bit was not set by hand; it comes from
    // the data being there.
    EXPECT_EQ(back->flags, kEntFlagClosed | kEntFlagImmortal | kEntFlagXData);
    ASSERT_NE(back->XData(), nullptr);
    EXPECT_EQ(back->XData()->Kind(), 30000);
    EXPECT_EQ(back->XData()->SubKind(), 12);
    EXPECT_EQ(std::vector<uint8_t>(back->XData()->Bytes().begin(), back->XData()->Bytes().end()),
              std::vector<uint8_t>(data, data + 5));
    EXPECT_EQ(back->start.x, 1.5);
    EXPECT_TRUE(model->alphaSwitch);
}

// Each value an entity may hold beside itself, set alone on an entity of defaults (and none, and
// all of them), is written where the record holds it, and reads back to the same bytes (all but
// no filling at all, which reads back as the first filling).
struct DbOptionalFieldCase {
    const char* name;
    // Each case describes one value twice: set gives it to the entity and expect puts it into the
    // hand-made record. The two must agree. Both are plain function pointers, so the lambdas
    // cannot capture and get the drawing as an argument.
    void (*set)(TestEnt&, const EntityDrawing&);
    void (*expect)(OldRecord&, const EntityDrawing&);
    bool readsBackAlike = true;
};

// The order of the rows matters for the entity that collects them all: "no filling at all" comes
// after "filling", so the collected record ends with filling identifier 0.
const DbOptionalFieldCase kDbOptionalFieldCases[] = {
    {"none", [](TestEnt&, const EntityDrawing&) {}, [](OldRecord&, const EntityDrawing&) {}},
    {"extended data",
     [](TestEnt& e, const EntityDrawing&) {
         // ASSERT_TRUE returns from the enclosing function on failure, so the lambda has to return
         // void.
         ASSERT_TRUE(e.AllocXData(3, 30001, 5));
         const uint8_t data[3] = {7, 8, 9};
         e.SetXDataBytes(data);
     },
     [](OldRecord& r, const EntityDrawing&) {
         // MakeRecord writes the data only when the flag is set, so the expected record needs
         // both.
         r.flags |= kEntFlagXData;
         r.xdata = {7, 8, 9};
         r.xdataKind = 30001;
         r.xdataSubKind = 5;
     }},
    {"key", [](TestEnt& e, const EntityDrawing&) { e.StoreKey(-9); },
     [](OldRecord& r, const EntityDrawing&) { r.key = -9; }},
    {"elevation", [](TestEnt& e, const EntityDrawing&) { e.StoreElevation(12.5); },
     [](OldRecord& r, const EntityDrawing&) { r.elevation = 12.5; }},
    {"linetype scale", [](TestEnt& e, const EntityDrawing&) { e.StoreLtScale(0.5); },
     [](OldRecord& r, const EntityDrawing&) { r.ltScale = 0.5f; }},
    {"lineweight", [](TestEnt& e, const EntityDrawing&) { e.StoreLineweight(-3); },
     [](OldRecord& r, const EntityDrawing&) { r.lineweight = -3; }},
    {"curve resolution", [](TestEnt& e, const EntityDrawing&) { e.StoreCurveResolution(512); },
     [](OldRecord& r, const EntityDrawing&) { r.resolution = 512; }},
    {"fill alpha", [](TestEnt& e, const EntityDrawing&) { e.SetFillAlpha(1); },
     [](OldRecord& r, const EntityDrawing&) { r.fillAlpha = 1; }},
    {"filling", [](TestEnt& e, const EntityDrawing& d) { e.SetFilling(d.solid); },
     [](OldRecord& r, const EntityDrawing& d) { r.fillingId = d.solid->id; }},
    {"no filling at all", [](TestEnt& e, const EntityDrawing&) { e.SetFilling(nullptr); },
     [](OldRecord& r, const EntityDrawing&) { r.fillingId = 0; }, false},
    {"sort key (not in the record)", [](TestEnt& e, const EntityDrawing&) { e.StoreSortKey(77); },
     [](OldRecord&, const EntityDrawing&) {}},
    {"handle (not in the record)", [](TestEnt& e, const EntityDrawing&) { EXPECT_NE(e.Handle(), 0u); },
     [](OldRecord&, const EntityDrawing&) {}},
};

TEST_F(DbEntityFile, EachOptionalValueIsWrittenWhereTheRecordHoldsIt)
{
    // Builds the record expected for an untouched entity. OldRecord starts with values that are
    // not defaults, so every field that the current version writes is replaced here.
    const auto defaults = [&](const TestEnt& e) {
        OldRecord r;
        r.id = e.id;
        r.layerId = layer0->id;
        r.linetypeId = continuous->id;
        // As the factory gave them from the drawing's current settings.
        r.color = e.Color();
        r.fillColor = e.FillColor();
        r.ltScale = 1.0f;
        r.lineweight = -1;
        r.elevation = 0.0;
        // A new entity writes -1, stored as FF FF. This differs from an old record without the
        // field, which reads as 0.
        r.resolution = -1;
        r.fillingId = none->id;
        r.fillAlpha = 255;
        r.key = 0;
        return r;
    };
    // The record as made by hand, without the sentinel, then the test entity's two points.
    const auto expected = [](const OldRecord& r, const TestEnt& e) {
        std::vector<uint8_t> bytes = MakeRecord(kEntityFileVersion, r);
        // SaveEntity writes no sentinel, so its four bytes are cut off before the points are
        // added.
        bytes.resize(bytes.size() - sizeof kSentinel);
        RecordBytes points;
        for (const CGePoint& p : {e.start, e.end}) {
            points.F64(p.x);
            points.F64(p.y);
        }
        bytes.insert(bytes.end(), points.bytes.begin(), points.bytes.end());
        return bytes;
    };
    OldRecord all;
    TestEnt* every = Add();
    // Taken before the loop changes the entity; the cases are then applied to both side by side.
    all = defaults(*every);
    for (const DbOptionalFieldCase& c : kDbOptionalFieldCases) {
        SCOPED_TRACE(c.name);
        TestEnt* ent = Add();
        OldRecord r = defaults(*ent);
        c.set(*ent, *this);
        c.expect(r, *this);
        const std::vector<uint8_t> bytes = SaveEntity(*ent);
        // Comparing with hand-made bytes catches a field written in the wrong place, which a round
        // trip alone would miss if the reader made the same mistake.
        EXPECT_EQ(bytes, expected(r, *ent));
        if (c.readsBackAlike) {
            TestEnt* back = Add();
            SaveAndRead(*ent, *back);
            // Saving the copy again compares everything in the record at once, the identifier
            // included, since the load took that over too.
            EXPECT_EQ(SaveEntity(*back), bytes);
        }

        // The same case is also added to the collecting entity, which is checked after the loop
        // with all values present together.
        c.set(*every, *this);
        c.expect(all, *this);
    }
    SCOPED_TRACE("all together");
    EXPECT_EQ(SaveEntity(*every), expected(all, *every));
}

// A value set back to its default leaves the entity as one that never had it.
TEST_F(DbEntityFile, ValuesSetBackToTheirDefaultsWriteTheDefaultRecord)
{
    TestEnt* plain = Add();
    TestEnt* ent = Add();
    // The identifier is the first thing in the record, so without this the two byte strings would
    // differ whatever the other fields held.
    ent->id = plain->id;
    ent->StoreKey(3);
    ent->StoreElevation(1.0);
    ent->StoreLtScale(2.0);
    ent->SetFilling(solid);
    ASSERT_TRUE(ent->AllocXData(4, 1, 1));
    ent->StoreKey(0);
    ent->StoreElevation(0.0);
    ent->StoreLtScale(1.0);
    ent->SetFilling(none);
    ent->FreeXData();
    EXPECT_EQ(SaveEntity(*ent), SaveEntity(*plain));
    EXPECT_EQ(ent->XData(), nullptr);
    EXPECT_EQ(ent->Filling(), none);
}

TEST_F(DbEntityFile, WorkingSelectedAndMarkedBitsReadBackCleared)
{
    TestEnt* ent = Add();
    // kEntFlagHidden is the control: it has to survive while the other four bits are dropped on
    // the way through the file.
    ent->flags |= kEntFlagSelected | kEntFlagWork1 | kEntFlagMarked | kEntFlagWork2 | kEntFlagHidden;
    TestEnt* back = Add();
    SaveAndRead(*ent, *back);
    EXPECT_EQ(back->flags, kEntFlagHidden);
}

TEST_F(DbEntityFile, EndMarkClosesTheHeaderAndIsNotChecked)
{
    TestEnt ent(model);
    std::vector<uint8_t> bytes = SaveEntity(ent);
    // The point pair follows the header; the end mark sits just before it.
    const size_t markAt = bytes.size() - 4 * sizeof(double) - 4;
    int32_t mark = 0;
    std::memcpy(&mark, bytes.data() + markAt, 4);
    EXPECT_EQ(mark, kEntEndMark);

    // Flipping every bit of the byte guarantees a different mark, whatever its value was.
    bytes[markAt] ^= 0xFF;
    TestEnt back(model);
    CYqStream in;
    in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    in.SetFileVersion(kEntityFileVersion);
    EXPECT_TRUE(back.Load(in));
}

TEST_F(DbEntityFile, FlagTellsExtendedDataOnlyWhenThereIsSome)
{
    TestEnt* ent = Add();
    // Had the bit been written as it stands, the reader would take the bytes after the key for a
    // data header and lose its place.
    ent->flags |= kEntFlagXData; // a stray bit without data
    TestEnt* back = Add();
    SaveAndRead(*ent, *back);
    EXPECT_EQ(back->XData(), nullptr);
    EXPECT_EQ(back->flags & kEntFlagXData, 0u);
}

TEST_F(DbEntityFile, UnknownRecordIdsFallBackToDefaults)
{
    OldRecord r;
    r.layerId = 999;
    r.linetypeId = 998;
    r.fillingId = 997;
    std::vector<uint8_t> bytes = MakeRecord(kEntityFileVersion, r);
    TestEnt* ent = Add();
    // The layer and filling are first set to something else, so the defaults found afterwards must
    // have come from the load and not from the entity's starting state.
    ent->StoreLayer(cut);
    ent->SetFilling(solid);
    ASSERT_TRUE(ReadCommon(bytes, *ent, kEntityFileVersion));
    EXPECT_EQ(ent->Layer(), layer0);
    EXPECT_EQ(ent->Linetype(), continuous);
    EXPECT_EQ(ent->Filling(), none);
    // The entity's own identifier, 0x1234 (4660), is what the counter holds after the load; the
    // unknown references 997 to 999 are smaller.
    EXPECT_EQ(drw.readCounter, 0x1234u);
}

TEST_F(DbEntityFile, RememberedSolidFillingIdGivesTheSolidFilling)
{
    // The number belongs to no filling record by itself. It resolves because the drawing lists it
    // among the identifiers that stand for the solid filling.
    drw.solidFillingIds[3] = 0xABCDEF;
    OldRecord r;
    r.fillingId = 0xABCDEF;
    std::vector<uint8_t> bytes = MakeRecord(kEntityFileVersion, r);
    TestEnt* ent = Add();
    ASSERT_TRUE(ReadCommon(bytes, *ent, kEntityFileVersion));
    EXPECT_EQ(ent->Filling(), solid);
}

TEST_F(DbEntityFile, EntityWithoutBlockReadsWithoutRecords)
{
    OldRecord r;
    // A valid layer identifier, yet it stays unresolved: without a block the entity has no drawing
    // whose tables could be searched. Plain values such as the key are still read.
    r.layerId = cut->id;
    std::vector<uint8_t> bytes = MakeRecord(kEntityFileVersion, r);
    TestEnt ent(nullptr);
    ASSERT_TRUE(ReadCommon(bytes, ent, kEntityFileVersion));
    EXPECT_EQ(ent.Layer(), nullptr);
    EXPECT_EQ(ent.Filling(), nullptr);
    EXPECT_EQ(ent.Key(), 4711);
    // Written back, its record identifiers are 0.
    const std::vector<uint8_t> out = SaveEntity(ent);
    // Starts at 1 so that the 0 expected below must come from the record. Offset 8 is the second
    // of the 64-bit identifiers, the layer.
    uint64_t layerId = 1;
    std::memcpy(&layerId, out.data() + 8, 8);
    EXPECT_EQ(layerId, 0u);
}

// Each accepted version: the fields it carries are read, the ones it lacks take their defaults,
// and the reader ends exactly at the record's end.
struct VersionCase {
    // The three booleans say which optional fields the version has. They are written out by hand,
    // not worked out from the version, so the test does not repeat the reader's conditions.
    int32_t version;
    uint32_t flags;
    bool hasElevation;
    bool hasResolution;
    bool hasFilling;
};

class DbEntityFileVersions : public DbEntityFile, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(DbEntityFileVersions, OlderRecordReadsByItsVersion)
{
    const VersionCase c = GetParam();
    OldRecord r;
    r.layerId = cut->id;
    r.linetypeId = dashed->id;
    r.fillingId = solid->id;
    r.flags = c.flags;
    // Begins with 5D 01, the little-endian 349 that marks old point data, but the test expects the
    // data to keep its raw kind here.
    r.xdata = {0x5D, 0x01, 0x02, 0x00, 9, 9, 9, 9, 9};
    std::vector<uint8_t> bytes = MakeRecord(c.version, r);
    TestEnt* ent = Add();
    ASSERT_TRUE(ReadCommon(bytes, *ent, c.version));
    EXPECT_EQ(ent->id, 0x1234u);
    EXPECT_EQ(ent->Layer(), cut);
    EXPECT_EQ(ent->Linetype(), dashed);
    EXPECT_EQ(ent->Color(), 0x80000005u);
    EXPECT_EQ(ent->LtScale(), 2.5);
    EXPECT_EQ(ent->Lineweight(), 350);
    EXPECT_EQ(ent->Key(), 4711);
    EXPECT_EQ(ent->Elevation(), c.hasElevation ? 7.25 : 0.0);
    // A record without the field gives 0, not the -1 of a newly made entity.
    EXPECT_EQ(ent->CurveResolution(), c.hasResolution ? 64 : 0);
    if (c.hasFilling) {
        EXPECT_EQ(ent->Filling(), solid);
        EXPECT_EQ(ent->FillColor(), 0x00112233u);
        EXPECT_EQ(ent->FillAlpha(), 128);
    } else {
        EXPECT_EQ(ent->Filling(), none);
        // Files older than the fill fields take the fill colour from the entity's own colour, so
        // the colour has to be read first.
        EXPECT_EQ(ent->FillColor(), ent->Color());
        EXPECT_EQ(ent->FillAlpha(), 255);
    }
    // The same condition MakeRecord uses for writing the data.
    const bool xdataForm = (c.flags & kEntFlagXData) && c.version >= 51;
    ASSERT_EQ(ent->XData() != nullptr, xdataForm);
    EXPECT_EQ((ent->flags & kEntFlagXData) != 0, xdataForm);
    if (xdataForm) {
        // Before version 131 the record has no kind, so the reader has to supply one.
        EXPECT_EQ(ent->XData()->Kind(), c.version >= 131 ? 7 : kXDataKindOldRaw);
        EXPECT_EQ(ent->XData()->Size(), 9);
        EXPECT_EQ(ent->XData()->Bytes()[0], 0x5D);
    }
    // Below version 58 the bit is dropped on reading; from 58 on it is kept. Cases 45 and 53 set
    // it to test the first, 58 and 147 the second.
    EXPECT_EQ(ent->flags & kEntFlagOldBit17, c.version < 58 ? 0u : c.flags & kEntFlagOldBit17);
}

// The versions stand on both sides of most limits, such as 53 and 54, 99 and 100, 105 and 106, 130
// and 131, so a limit that is off by one fails a case.
INSTANTIATE_TEST_SUITE_P(
    Versions, DbEntityFileVersions,
    ::testing::Values(
        // Narrow identifiers, 16-bit flags, the dropped int32 of flag 0x20.
        VersionCase{35, kEntFlagOldDropped, false, false, false},
        // Narrow identifiers with four padding bytes; 32-bit flags; three dropped doubles.
        VersionCase{45, kEntFlagOldDropped | kEntFlagOldBit17, false, false, false},
        // Wide identifiers, the 16 bytes of flag 0x1000 and the old extended data.
        VersionCase{51, kEntFlagOld16Bytes | kEntFlagXData, false, false, false},
        VersionCase{53, kEntFlagXData | kEntFlagOldBit17, false, false, false},
        VersionCase{54, 0, true, false, false},
        VersionCase{58, kEntFlagOldBit17, true, false, false},
        // One dropped byte after the fill fields' place.
        VersionCase{63, kEntFlagOldDropped, true, false, false},
        VersionCase{99, kEntFlagXData, true, false, false},
        // The end mark, and no dropped int32 any more.
        VersionCase{100, kEntFlagOldDropped, true, false, false},
        VersionCase{104, 0, true, true, false},
        VersionCase{105, kEntFlagXData, true, true, false},
        VersionCase{106, 0, true, true, true},
        VersionCase{130, kEntFlagXData, true, true, true},
        // Extended data with kind and sub-kind.
        VersionCase{131, kEntFlagXData, true, true, true},
        VersionCase{kEntityFileVersion, kEntFlagXData | kEntFlagOldBit17, true, true, true}),
    [](const ::testing::TestParamInfo<VersionCase>& param) {
        // Names the cases V35, V45 and so on, so a failure shows its version. The name may hold
        // only letters, digits and underscores and must be unique, so each version can appear
        // once.
        std::string name(1, 'V');
        name += std::to_string(param.param.version);
        return name;
    });

TEST_F(DbEntityFile, SixteenBitFlagsOfOldFilesAreNotSignExtended)
{
    OldRecord r;
    // 0x8000 is the sign bit of a 16-bit value. Widened as signed it would become 0xFFFF8000,
    // which also contains the extended data bit 0x80000, and the reader would look for data that
    // is not there.
    r.flags = 0x8000 | kEntFlagHidden;
    std::vector<uint8_t> bytes = MakeRecord(35, r);
    TestEnt* ent = Add();
    ASSERT_TRUE(ReadCommon(bytes, *ent, 35));
    EXPECT_EQ(ent->flags, 0x8000u | kEntFlagHidden);
    EXPECT_EQ(ent->XData(), nullptr);
}

TEST_F(DbEntityFile, OldPointDataWithItsMarkBecomesPlacementData)
{
    OldRecord r;
    r.flags = kEntFlagXData;
    r.xdata = {0x5D, 0x01, 0x00, 0x00}; // 349, then a count of 0
    // The same bytes are read into both types: the mark counts only for a point entity, and other
    // types keep the data as raw.
    for (const uint16_t type : {kEntTypePoint, kTestEntType}) {
        std::vector<uint8_t> bytes = MakeRecord(120, r);
        TestEnt* ent = Add(type);
        ASSERT_TRUE(ReadCommon(bytes, *ent, 120));
        ASSERT_NE(ent->XData(), nullptr);
        EXPECT_EQ(ent->XData()->Kind(), type == kEntTypePoint ? kXDataKindPointBlocks : kXDataKindOldRaw);
    }
}

TEST_F(DbEntityFile, BadExtendedDataSizeFailsTheStream)
{
    for (const int32_t version : {120, kEntityFileVersion}) {
        // Zero, one byte over the maximum, a value that is -1 when read as signed, and a size
        // within the limit that the stream cannot supply.
        for (const uint32_t size : {0u, static_cast<uint32_t>(kXDataMaxBytes) + 1, 0xFFFFFFFFu, 1000u}) {
            OldRecord r;
            r.flags = kEntFlagXData;
            r.xdata = {1, 2, 3};
            std::vector<uint8_t> bytes = MakeRecord(version, r);
            // Patch the stored size; 1000 is more than the record holds.
            const size_t sizeAt = bytes.size() - 4 - (version >= 100 ? 4 : 0) - 3 - 4 - (version >= 131 ? 0 : 2);
            // Seen from the end come the sentinel (4), the end mark (4), the data (3), then in
            // older versions two filler bytes, then the size. The field therefore starts 15 bytes
            // before the end in the current version and 17 before it in version 120.
            std::memcpy(bytes.data() + sizeAt, &size, 4);
            if (size == 1000u)
                bytes.resize(bytes.size() - 8); // cut the end mark and the sentinel
            TestEnt* ent = Add();
            EXPECT_FALSE(ReadCommon(bytes, *ent, version, false)) << version << " " << size;
            // A failed load must not leave half-read data or a flag that claims there is some.
            EXPECT_EQ(ent->XData(), nullptr);
            EXPECT_EQ(ent->flags & kEntFlagXData, 0u);
        }
    }
}

TEST_F(DbEntityFile, TruncatedHeaderFailsAtEveryLength)
{
    TestEnt* ent = Add();
    ASSERT_TRUE(ent->AllocXData(3, 1, 1));
    const std::vector<uint8_t> full = SaveEntity(*ent);
    // With three data bytes the header is 69 + 8 + 3 = 80 bytes, so the loop cuts it at every
    // length from 0 to 79, inside each field as well as between them.
    const size_t header = full.size() - 4 * sizeof(double);
    for (size_t n = 0; n < header; ++n) {
        std::vector<uint8_t> part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        // The extra byte only keeps the vector from being empty at n = 0; the stream is still
        // given n as its size.
        part.push_back(0); // a memory stream needs a block
        TestEnt back(model);
        CYqStream in;
        in.OpenMemory(static_cast<uint32_t>(n), part.data());
        in.SetFileVersion(kEntityFileVersion);
        EXPECT_FALSE(back.LoadCommon(in)) << n;
    }
}

TEST_F(DbEntityFile, SaveOnAFailedStreamWritesNoEndMark)
{
    TestEnt* ent = Add();
    // Ten bytes hold the first identifier and two bytes of the second, so writing fails early in
    // the header.
    std::vector<uint8_t> bytes(10);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    EXPECT_FALSE(ent->SaveCommon(out));
}

} // namespace
