// Fillings: the standard fillings, the add rules, the line families and their setters, the file
// record, the properties and deleting fillings that entities use.
#include "db_entity_test_support.h"

#include "engine/database/tests/db_file_test_support.h"
#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_filling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Count, two families of 65 bytes, the relative flag and 16 reserved bytes.
constexpr size_t kLinesPart = 1 + 2 * 65 + 1 + 16;

// The stream writes into a fixed 4096-byte buffer. Close gives the number of bytes written and the
// vector is cut to it, so the tests can compare record sizes and count offsets back from the end.
Bytes WriteFilling(const ZvDbFilling& filling)
{
    Bytes bytes(4096);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    EXPECT_TRUE(filling.Save(out));
    bytes.resize(out.Close());
    return bytes;
}

// The bytes come in by value because the stream works on a writable buffer, which leaves the
// caller's record intact for the next damage case. The file version is set by hand before Load, as
// the bytes hold a bare record. Load's verdict goes back unchecked, so that a test can expect
// failure.
bool ReadFilling(Bytes bytes, ZvDbFilling& into)
{
    CYqStream in;
    in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    in.SetFileVersion(kZvdVersion);
    return into.Load(in);
}

// Stores the value low byte first, whatever the byte order of the machine. For 1.0, which is
// 0x3FF0000000000000, bytes[at + 6] becomes 0xF0 and bytes[at + 7] becomes 0x3F. The caller must
// leave eight bytes from at onwards.
void PutDouble(Bytes& bytes, size_t at, double value)
{
    uint64_t u = 0;
    std::memcpy(&u, &value, sizeof u);
    for (size_t i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

} // namespace

TEST(DbFillingTable, StandardFillingsComeFirstWithNoneCurrent)
{
    // The drawing's flag decides whether AddStandard adds the six brush kinds 1 to 6, so it is set
    // before that call. None (100) and solid (0) are added either way.
    for (const bool brushes : {false, true}) {
        ZvDbDrawing drw;
        drw.brushFillsAllowed = brushes;
        ZvDbFillingTable& fills = drw.Fillings();
        fills.AddStandard();

        std::vector<int32_t> kinds;
        // The walk follows the table's own order, so the comparison below checks the sequence as
        // well as the presence of each kind.
        for (const ZvDbFilling* f = fills.FirstFilling(); f; f = static_cast<const ZvDbFilling*>(f->NextRecord()))
            kinds.push_back(f->fillKind);
        const std::vector<int32_t> expected =
            brushes ? std::vector<int32_t>{100, 0, 1, 2, 3, 4, 5, 6} : std::vector<int32_t>{100, 0};
        EXPECT_EQ(kinds, expected);

        const ZvDbFilling* none = fills.FirstFilling();
        EXPECT_EQ(fills.CurrentRecord(), none);
        EXPECT_EQ(none->Name(), yqLangText(u"FILL_NONE"));
        EXPECT_EQ(none->priority, 2);
        const auto* solid = static_cast<const ZvDbFilling*>(none->NextRecord());
        EXPECT_EQ(solid->Name(), yqLangText(u"FILL_SOLID"));
        EXPECT_EQ(solid->priority, 1);
        if (brushes) {
            EXPECT_NE(fills.FindByName(u"Brush \\ 45-degree downward left-to-right hatch"), nullptr);
            EXPECT_EQ(static_cast<const ZvDbFilling*>(fills.FindByName(u"Brush | Vertical hatch"))->fillKind, 6);
        }
        // The index is built before it is read. None and solid take its first two places, in line
        // with their priorities of 2 and 1.
        fills.BuildSortedIndex();
        EXPECT_EQ(fills.SortedIndex()[0], none);
        EXPECT_EQ(fills.SortedIndex()[1], solid);
    }
}

TEST(DbFillingTable, AddRefusesLateNoneLateSolidAndTakenNames)
{
    ZvDbDrawing drw;
    ZvDbFillingTable& fills = drw.Fillings();
    // None is accepted in the empty table and refused once a record stands there. Solid is
    // accepted as the second record and refused as the third.
    ASSERT_NE(fills.Add(u"none", kFillNone), nullptr);
    EXPECT_EQ(fills.Add(u"again", kFillNone), nullptr);
    ASSERT_NE(fills.Add(u"solid", kFillSolid), nullptr);
    EXPECT_EQ(fills.Add(u"solid 2", kFillSolid), nullptr);
    // The kind is lines, which may come at this point, so the refusal is due to the name alone:
    // names are compared without regard to case.
    EXPECT_EQ(fills.Add(u"SOLID", kFillLines), nullptr);

    // An empty name makes the table invent one. The new filling starts with its first family
    // enabled and the second disabled, though the second already holds the default distance of
    // 0.05.
    ZvDbFilling* lines = fills.Add(u"", kFillLines);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Name(), u"HatchStyle1");
    EXPECT_EQ(lines->priority, 0);
    EXPECT_TRUE(lines->Line(0).enabled);
    EXPECT_FALSE(lines->Line(1).enabled);
    EXPECT_EQ(lines->Line(1).distance, 0.05);
    EXPECT_TRUE(lines->relativeAngle);

    EXPECT_FALSE(fills.RenameFilling(nullptr, *lines));
    // The first record is called "none", so this name is taken as well, again without regard to
    // case.
    EXPECT_FALSE(fills.RenameFilling(u"None", *lines));
    EXPECT_TRUE(fills.RenameFilling(u"Stripes", *lines));
    EXPECT_EQ(lines->Name(), u"Stripes");
}

TEST(DbFilling, SetLineEditsOneFamily)
{
    ZvDbDrawing drw;
    ZvDbFilling* f = drw.Fillings().Add(u"Lines", kFillLines);
    ASSERT_TRUE(f->SetLine(1, 2.0, 0.5, 0.25));
    // This setter takes no family index. After SetLine(1, ...) its value lands in family 1; in the
    // next test SetDistance follows SetLine(0, ...) and lands in family 0.
    ASSERT_TRUE(f->SetEndOffset(0.75));
    EXPECT_TRUE(f->Line(1).enabled);
    EXPECT_EQ(f->Line(1).distance, 2.0);
    EXPECT_EQ(f->Line(1).angle, 0.5);
    EXPECT_EQ(f->Line(1).borderGap, 0.25);
    EXPECT_EQ(f->Line(1).endOffset, 0.75);

    // A distance of 0 disables the second family only and keeps its values.
    ASSERT_TRUE(f->SetLine(1, 0.0, 9.0, 9.0));
    EXPECT_FALSE(f->Line(1).enabled);
    EXPECT_EQ(f->Line(1).distance, 2.0);
    EXPECT_TRUE(f->Line(0).enabled);

    // A new enabling puts the offsets back to 0.
    ASSERT_TRUE(f->SetLine(1, 3.0, 0.0, 0.0));
    // The family held an end offset of 0.75 before it was disabled, so the 0 comes from the
    // enabling and not from an untouched default.
    EXPECT_EQ(f->Line(1).endOffset, 0.0);

    // The valid indices are 0 and 1, one for each family.
    EXPECT_FALSE(f->SetLine(2, 1.0, 0.0, 0.0));
    EXPECT_FALSE(f->SetLine(-1, 1.0, 0.0, 0.0));
}

TEST(DbFilling, SettersRefuseValuesOutOfRange)
{
    ZvDbDrawing drw;
    ZvDbFilling* f = drw.Fillings().Add(u"Lines", kFillLines);
    ASSERT_TRUE(f->SetLine(0, 1.0, 0.0, 0.0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN needs a case of its own because every ordering comparison with it is false: a plain test
    // for "less than or equal to 0" would let it through.
    for (const double bad : {0.0, -1.0, nan})
        EXPECT_FALSE(f->SetDistance(bad)) << bad;
    // Gaps and offsets may be 0, as SetStartOffset(0.0) shows below, while a distance has to be
    // greater than 0.
    for (const double bad : {-0.5, nan}) {
        EXPECT_FALSE(f->SetBorderGap(bad));
        EXPECT_FALSE(f->SetStartOffset(bad));
        EXPECT_FALSE(f->SetEndOffset(bad));
    }
    // A refused value leaves the family as it was.
    EXPECT_EQ(f->Line(0).distance, 1.0);
    EXPECT_TRUE(f->SetDistance(0.5));
    EXPECT_TRUE(f->SetStartOffset(0.0));
    EXPECT_EQ(f->Line(0).distance, 0.5);
}

TEST(DbFilling, LinesFillingRoundTripsWithBothFamilies)
{
    ZvDbDrawing drw;
    ZvDbFilling* f = drw.Fillings().Add(u"Lines", kFillLines);
    // Each value differs from its counterpart in the other family, so a mix-up of fields or
    // families would show after loading.
    f->SetLine(0, 1.5, 0.25, 0.1);
    f->SetStartOffset(0.2);
    f->SetLine(1, 2.5, 1.25, 0.3);
    f->relativeAngle = false;

    ZvDbFilling loaded(drw);
    // The counter is cleared so that the check below shows Load bringing it to the id found in the
    // record.
    drw.readCounter = 0;
    ASSERT_TRUE(ReadFilling(WriteFilling(*f), loaded));
    EXPECT_EQ(loaded.Name(), u"Lines");
    EXPECT_EQ(loaded.fillKind, kFillLines);
    EXPECT_FALSE(loaded.relativeAngle);
    EXPECT_EQ(drw.readCounter, f->id);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded.Line(i).enabled, f->Line(i).enabled);
        EXPECT_EQ(loaded.Line(i).distance, f->Line(i).distance);
        EXPECT_EQ(loaded.Line(i).angle, f->Line(i).angle);
        EXPECT_EQ(loaded.Line(i).borderGap, f->Line(i).borderGap);
        EXPECT_EQ(loaded.Line(i).startOffset, f->Line(i).startOffset);
        EXPECT_EQ(loaded.Line(i).endOffset, f->Line(i).endOffset);
    }

    // Only a lines filling carries the families.
    ZvDbFilling* solid = drw.Fillings().Add(u"Solid", kFillSolid);
    // Solid is accepted here because it is the second record, even though the first is a lines
    // filling and there is no none filling.
    ASSERT_NE(solid, nullptr);
    const Bytes solidBytes = WriteFilling(*solid);
    // Both names have five letters, so the records differ only by the lines part: 1 + 130 + 1 + 16
    // = 148 bytes. A name of another length would break this sum.
    EXPECT_EQ(solidBytes.size() + kLinesPart, WriteFilling(*f).size());
    ZvDbFilling loadedSolid(drw);
    ASSERT_TRUE(ReadFilling(solidBytes, loadedSolid));
    EXPECT_EQ(loadedSolid.fillKind, kFillSolid);
}

TEST(DbFilling, DamagedRecordsFail)
{
    ZvDbDrawing drw;
    ZvDbFilling* f = drw.Fillings().Add(u"Lines", kFillLines);
    const Bytes good = WriteFilling(*f);
    // The offsets are counted from the end, which keeps them independent of the name's length. The
    // kind fills the four bytes before the lines part, and the family count is the first byte of
    // that part.
    const size_t kindAt = good.size() - kLinesPart - 4;
    const size_t countAt = kindAt + 4;

    // Every shorter prefix must fail, from no bytes at all to a record that lacks just the last
    // reserved byte.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        ZvDbFilling loaded(drw);
        EXPECT_FALSE(ReadFilling(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), loaded)) << cut;
    }

    Bytes three = good;
    // A filling has room for two families, so a count of 3 has to be refused before a third one is
    // read.
    three[countAt] = 3;
    ZvDbFilling loaded(drw);
    EXPECT_FALSE(ReadFilling(three, loaded));

    // A spacing of 0 would never end the family's lines.
    Bytes zeroDistance = good;
    // The two added ones step over the count byte and the byte that precedes the distance in the
    // first family.
    PutDouble(zeroDistance, countAt + 1 + 1, 0.0);
    EXPECT_FALSE(ReadFilling(zeroDistance, loaded));

    // A count of 0 or less reads no family: the relative flag follows at once.
    Bytes none(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(countAt));
    // As a signed byte 0xFF is -1. Read as unsigned it would be 255 and fail like the count of 3
    // above.
    none.push_back(0xFF);
    none.push_back(0);
    none.insert(none.end(), 16, 0);
    ASSERT_TRUE(ReadFilling(none, loaded));
    EXPECT_FALSE(loaded.relativeAngle);
    // The same object went through the failed load with a distance of 0, yet it shows the default
    // 0.05 afterwards.
    EXPECT_EQ(loaded.Line(0).distance, 0.05);
}

TEST(DbFilling, Properties)
{
    ZvDbDrawing drw;
    drw.Fillings().AddStandard();
    const auto* none = drw.Fillings().FirstFilling();
    auto* solid = static_cast<ZvDbFilling*>(none->NextRecord());
    // GetProp leaves its result in these shared registers and PutProp takes its input from them,
    // so each result has to be read before the next call.
    ApiValueRegisters& regs = apiState().apiValueRegisters;

    ASSERT_TRUE(solid->GetProp(kFillPropSolid));
    EXPECT_TRUE(regs.boolean);
    ASSERT_TRUE(solid->GetProp(kFillPropNone));
    EXPECT_FALSE(regs.boolean);
    ASSERT_TRUE(solid->GetProp(kFillPropType));
    EXPECT_EQ(regs.integer, 0);
    regs.integer = 101;
    // The register holds 101, but the call fails and the kind stays solid.
    EXPECT_FALSE(solid->PutProp(kFillPropType, kApiTypeInt));
    EXPECT_EQ(solid->fillKind, kFillSolid);
    apiSetResultText(u"Full");
    EXPECT_TRUE(solid->PutProp(kRecPropName, kApiTypeText));
    EXPECT_EQ(solid->Name(), u"Full");
}

TEST(DbFillingTable, FillingsThatEntitiesUseAreNotDestroyed)
{
    EntityDrawing d;
    ZvDbFillingTable& fills = d.drw.Fillings();
    TestEnt* ent = d.Add();
    ASSERT_TRUE(ent->SetFilling(d.solid));
    ZvDbFilling* spare = fills.Add(u"Spare", kFillLines);
    // With the spare filling current, its deletion at the end also shows that the table falls back
    // to none.
    ASSERT_TRUE(fills.SetCurrent(spare));

    EXPECT_FALSE(fills.DeleteRecord(d.solid));
    // The refusal has to hold through the base table type too, otherwise the entity would be left
    // pointing at a destroyed filling.
    EXPECT_FALSE(static_cast<ZvDbSymbolTable&>(fills).DeleteObject(d.solid));
    // Marking is allowed while the filling is in use. It is the purge that passes over it,
    // returning 0, and the entity keeps its filling.
    ASSERT_TRUE(fills.MarkDeleted(*d.solid));
    EXPECT_EQ(fills.PurgeDeleted(), 0);
    EXPECT_EQ(ent->Filling(), d.solid);

    EXPECT_TRUE(fills.DeleteRecord(spare));
    EXPECT_EQ(fills.CurrentRecord(), d.none);
}

TEST(DbFillingTable, FindOrCopyTakesNameAndKind)
{
    ZvDbDrawing source;
    ZvDbFilling* lines = source.Fillings().Add(u"Stripes", kFillLines);
    lines->SetDescription(u"thin");
    ZvDbDrawing target;
    target.Fillings().AddStandard();

    ZvDbFilling* copy = target.Fillings().FindOrCopy(*lines);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->fillKind, kFillLines);
    EXPECT_EQ(copy->Description(), u"thin");
    // The second call finds the copy made by the first, so repeated calls add no duplicates.
    EXPECT_EQ(target.Fillings().FindOrCopy(*lines), copy);
}
