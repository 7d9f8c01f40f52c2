// The line's record: round trips with and without each optional group, the layouts of older
// file versions written byte by byte, records cut short or naming unknown styles, and whole
// drawings of lines saved, read and saved again.
#include "ent_test_support.h"

#include "engine/database/db_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Checks the binary record of a line in both directions: records saved by a line are read into
// another line and saved again, and records assembled field by field stand for the layouts of
// given versions. The version handed to EntLoad must be the one the bytes were laid out for,
// because it selects the fields that are read. Each record goes into a newly added line, so
// nothing from an earlier read can hide a missing field. The last test does the same with a whole
// drawing in memory, where arrow styles must resolve to those of the drawing that was read.
class LineFile : public EntDrawingTest {
protected:
    // Every value of the line that its record carries.
    struct Values {
        CGePoint start;
        CGePoint end;
        double z0 = 0.0;
        double z1 = 0.0;
        double w0 = 0.0;
        double w1 = 0.0;
        const ZvDbDimStyle* arrow0 = nullptr;
        const ZvDbDimStyle* arrow1 = nullptr;
        double elevation = 0.0;
        // The numbers are compared exactly and the arrow styles by pointer, so two equal sets of
        // values must come from lines of the same drawing.
        bool operator==(const Values&) const = default;
    };
    static Values ValuesOf(const ZvDbLine& l)
    {
        // The list is positional and has to follow the order in which the members are declared;
        // swapping two of the doubles would still compile.
        return {l.start,        l.end, l.Z0(), l.Z1(), l.StartWidth(), l.EndWidth(), l.ArrowStyle(kLineArrowStart),
                l.ArrowStyle(kLineArrowEnd), l.Elevation()};
    }
    // A line of the drawing to read records into.
    ZvDbLine* Target() { return AddLine({0, 0}, {1, 0}); }

    // Saves only the common part into a scratch buffer of 4096 bytes and takes the size from
    // Close(). Measuring it keeps the size check on the line's own fields free of assumptions
    // about the common part.
    size_t HeaderSize(const ZvDbLine& line)
    {
        EntBytes bytes(1 << 12);
        CYqStream out;
        out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        EXPECT_TRUE(line.SaveCommon(out));
        return out.Close();
    }
};

TEST_F(LineFile, RoundTripsWithAndWithoutEachOptionalGroup)
{
    ZvDbDimStyle* open = AddStyle(u"Open", 6);
    // Each bit of the counter switches on one optional group, so 0 to 7 covers every combination
    // of z, widths and arrows.
    for (int groups = 0; groups < 8; ++groups) {
        SCOPED_TRACE(groups);
        // 3/7 has no exact binary form, so any detour through fewer digits or a smaller type would
        // show up in the exact comparison.
        ZvDbLine* line = AddLine({1.5, -2.25}, {1e6, 3.0 / 7.0});
        if (groups & 1)
            line->SetZ1(4.5);
        if (groups & 2)
            line->SetStartWidth(0.75);
        if (groups & 4)
            line->SetArrowStyle(open, kLineArrowEnd);
        const EntBytes bytes = EntSave(*line);
        // The fixed part is four doubles and one flag byte, 32 + 1 = 33. A group adds 16 bytes,
        // two doubles or two 8-byte ids, and is written whole even if only one of its values is
        // set. With groups = 5, z and arrows, that makes 33 + 16 + 16 = 65.
        const size_t expected = 33 + ((groups & 1) ? 16 : 0) + ((groups & 2) ? 16 : 0) + ((groups & 4) ? 16 : 0);
        EXPECT_EQ(bytes.size(), HeaderSize(*line) + expected);

        {
            ZvDbLine* back = Target();
            ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
            EXPECT_TRUE(ValuesOf(*back) == ValuesOf(*line));
            // Saving again compares the whole record, including the common part that Values does
            // not fully cover.
            EXPECT_EQ(EntSave(*back), bytes);
        }
    }
}

TEST_F(LineFile, OlderLayoutsAreReadByTheirVersionGates)
{
    struct Layout {
        int32_t version;
        bool endsHaveZ;  // below 54: a z after each end, the end's becomes the elevation
        bool endZ;       // 59 to 143: z0 and z1
        bool droppedByte;  // 111
        bool droppedShort; // 112 to 143
        bool arrows;       // 123 to 143
    };
    // The versions sit on both sides of each change of layout: 53 and 54, 58 and 59, 110 to 112,
    // 122 and 123, and 143 as the last one before the flag byte. From 54 to 58 the record holds no
    // z at all.
    const std::vector<Layout> layouts{
        {31, true, false, false, false, false},  {39, true, false, false, false, false},
        {40, true, false, false, false, false},  {48, true, false, false, false, false},
        {53, true, false, false, false, false},  {54, false, false, false, false, false},
        {58, false, false, false, false, false}, {59, false, true, false, false, false},
        {64, false, true, false, false, false},  {100, false, true, false, false, false},
        {110, false, true, false, false, false}, {111, false, true, true, false, false},
        {112, false, true, false, true, false},  {122, false, true, false, true, false},
        {123, false, true, false, true, true},   {143, false, true, false, true, true},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.version);
        EntRecordWriter w;
        // The header's elevation of 9 survives unless the ends carry a z; then the end's z of 5
        // replaces it.
        w.CommonHeader(l.version, 9.0);
        w.F64(1.0);
        w.F64(2.0);
        // The start's z of -7 has to be read past to reach the end point, but it is not kept: Z0()
        // is 0 afterwards.
        if (l.endsHaveZ)
            w.F64(-7.0);
        w.F64(3.0);
        w.F64(4.0);
        if (l.endsHaveZ)
            w.F64(5.0);
        if (l.endZ) {
            w.F64(0.5);
            w.F64(0.25);
        }
        // In version 111 nothing follows this byte, so the values read cannot show whether it was
        // consumed. The shortened record further down does.
        if (l.droppedByte)
            w.U8(0xAB);
        // From version 123 the arrow ids come after these two bytes, so leaving them unread would
        // shift both ids.
        if (l.droppedShort)
            w.U16(0xABCD);
        if (l.arrows) {
            w.Id(l.version, standard->id);
            // An id of 0 stands for no arrow and loads as a null style, not as a failure.
            w.Id(l.version, 0);
        }
        ZvDbLine* line = Target();
        ASSERT_TRUE(EntLoad(*line, w.bytes, l.version));
        EXPECT_EQ(line->start, (CGePoint{1, 2}));
        EXPECT_EQ(line->end, (CGePoint{3, 4}));
        EXPECT_EQ(line->Z0(), l.endZ ? 0.5 : 0.0);
        EXPECT_EQ(line->Z1(), l.endZ ? 0.25 : 0.0);
        EXPECT_EQ(line->Elevation(), l.endsHaveZ ? 5.0 : 9.0);
        EXPECT_EQ(line->ArrowStyle(kLineArrowStart), l.arrows ? standard : nullptr);
        EXPECT_EQ(line->ArrowStyle(kLineArrowEnd), nullptr);
        EXPECT_FALSE(line->HasWidth());
        // Every byte belongs to the record: one fewer is a short read.
        EntBytes cut = w.bytes;
        // If the reader left any trailing byte unread, the shortened record would still load, so
        // this check catches a field that was skipped.
        cut.pop_back();
        EXPECT_FALSE(EntLoad(*Target(), cut, l.version));
    }
}

TEST_F(LineFile, ANewerRecordReadsItsGroupsByTheirFlags)
{
    // 144 is the first version with the flag byte, and the current version must read the same
    // layout.
    for (const int32_t version : {144, kZvdVersion}) {
        SCOPED_TRACE(version);
        EntRecordWriter w;
        w.CommonHeader(version, 2.0);
        for (const double v : {1.0, 2.0, 3.0, 4.0})
            w.F64(v);
        // All three bits are set: 1 for z, 2 for widths and 4 for arrows. The groups follow in
        // that order.
        w.U8(0x7);
        w.F64(-1.0);
        w.F64(1.0);
        w.F64(0.0);
        w.F64(2.0);
        // Within a group that is present, an id of 0 still means no arrow at that end.
        w.U64(0);
        w.U64(standard->id);
        ZvDbLine* line = Target();
        ASSERT_TRUE(EntLoad(*line, w.bytes, version));
        EXPECT_EQ(line->Z0(), -1.0);
        EXPECT_EQ(line->Z1(), 1.0);
        EXPECT_EQ(line->StartWidth(), 0.0);
        EXPECT_EQ(line->EndWidth(), 2.0);
        EXPECT_EQ(line->ArrowStyle(kLineArrowStart), nullptr);
        EXPECT_EQ(line->ArrowStyle(kLineArrowEnd), standard);
        EXPECT_EQ(line->Elevation(), 2.0);
        // The extents cover the wide outline.
        EXPECT_NEAR(line->Extents().top, 4.0 + std::sqrt(0.5), 1e-12);
    }
}

TEST_F(LineFile, RecordsThatNameNoStyleOrHoldNoWidthFail)
{
    struct Bad {
        std::string what;
        int32_t version;
        uint64_t arrowId;
        double width;
    };
    const std::vector<Bad> cases{
        {"unknown start arrow", kZvdVersion, 999999, 0.0},
        {"unknown arrow of an older file", 130, 999999, 0.0},
        {"negative width", kZvdVersion, 0, -1.0},
        {"width not a number", kZvdVersion, 0, std::nan("")},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        EntRecordWriter w;
        w.CommonHeader(c.version, 0.0);
        for (const double v : {1.0, 2.0, 3.0, 4.0})
            w.F64(v);
        if (c.version >= 144) {
            // Only one optional group is written per case, so the bad id or the bad width is the
            // only reason for the failure.
            w.U8(c.arrowId ? 0x4 : 0x2);
            if (c.arrowId) {
                w.U64(c.arrowId);
                w.U64(0);
            } else {
                w.F64(c.width);
                w.F64(0.0);
            }
        } else {
            w.F64(0.0);
            w.F64(0.0);
            // Version 130 has no flag byte: z0, z1 and the two dropped bytes are always there and
            // must come before the ids.
            w.U16(0);
            w.Id(c.version, c.arrowId);
            w.Id(c.version, 0);
        }
        ZvDbLine* line = Target();
        EXPECT_FALSE(EntLoad(*line, w.bytes, c.version));
        // The target must not be left holding an arrow style after a failed read.
        EXPECT_FALSE(line->HasArrows());
    }
}

TEST_F(LineFile, ARecordCutAtAnyLengthFails)
{
    ZvDbLine* line = AddLine({1, 2}, {3, 4});
    // One value from each optional group is enough to have all three written, so the cuts fall
    // into every part of the record.
    line->SetZ0(1.0);
    line->SetEndWidth(2.0);
    line->SetArrowStyle(standard, kLineArrowStart);
    const EntBytes bytes = EntSave(*line);
    // The cuts begin with an empty record and stop one byte short of the full one, which is the
    // only length that loads.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(EntLoad(*Target(), EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)),
                             kZvdVersion));
    }
}

TEST_F(LineFile, ARecordWithALieInAnyFieldFailsOrReadsBackAsItSaves)
{
    ZvDbLine* line = AddLine({1, 2}, {3, 4});
    line->SetZ0(1.0);
    line->SetEndWidth(2.0);
    line->SetArrowStyle(standard, kLineArrowStart);
    const EntBytes bytes = EntSave(*line);
    // The window of four bytes moves on by one each time, so it covers whole fields as well as the
    // borders between them. The bound keeps its last byte inside the record.
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        SCOPED_TRACE(at);
        EntBytes lie = bytes;
        for (size_t i = 0; i < 4; ++i)
            lie[at + i] = 0xFF;
        ZvDbLine* read = Target();
        // Refusing the record is a valid outcome; the checks below apply only to what was
        // accepted.
        if (!EntLoad(*read, lie, kZvdVersion))
            continue;
        // What was taken is a line the setters could have made, and it saves as it reads.
        EXPECT_GE(read->StartWidth(), 0.0);
        // This also rules out a width that is not a number, because every ordered comparison with
        // NaN is false. Four bytes of 0xFF over the high half of a double make one.
        EXPECT_GE(read->EndWidth(), 0.0);
        const EntBytes saved = EntSave(*read);
        ZvDbLine* again = Target();
        ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion));
        // The comparison is between two saves, not with the altered bytes: a reader may accept a
        // bit that the line does not write back.
        EXPECT_EQ(EntSave(*again), saved);
    }
}

// The drawing as its file in memory.
EntBytes DrawingToMemory(ZvDbDrawing& drw)
{
    // The first call has no buffer and only returns the size; the second fills a buffer of exactly
    // that size and must report the same number.
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(drw.MeasureStream(bytes.data(), measured), measured);
    // The signature at the end is cut off, so the callers load and compare only what comes before
    // it.
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

TEST_F(LineFile, ADrawingOfLinesSavesReadsAndSavesTheSameBytes)
{
    ZvDbDimStyle* open = AddStyle(u"Open", 6);
    AddLine({0, 0}, {10, 0});
    ZvDbLine* wide = AddLine({0, 5}, {10, 5});
    wide->SetStartWidth(1.0);
    wide->SetEndWidth(0.5);
    wide->SetSolid(true);
    ZvDbLine* arrows = AddLine({0, 10}, {10, 12});
    arrows->SetArrowStyle(standard, kLineArrowStart);
    arrows->SetArrowStyle(open, kLineArrowEnd);
    arrows->SetZ0(3.0);
    const EntBytes bytes = DrawingToMemory(drw);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbLine*> lines;
    // The order of the entities is kept in the file, which is why the checks below can address the
    // wide line as 1 and the one with arrows as 2.
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity()) {
        const auto* line = dynamic_cast<const ZvDbLine*>(e);
        ASSERT_NE(line, nullptr);
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1]->IsSolid());
    EXPECT_EQ(lines[1]->EndWidth(), 0.5);
    ASSERT_NE(lines[2]->ArrowStyle(kLineArrowEnd), nullptr);
    EXPECT_EQ(lines[2]->ArrowStyle(kLineArrowEnd)->Name(), u"Open");
    // The style must belong to the drawing that was read; a pointer into the source drawing would
    // carry the same name.
    EXPECT_EQ(&lines[2]->ArrowStyle(kLineArrowEnd)->Drawing(), &back);
    // Each line's record reads back as it was written; a drawing read from the file saves the
    // same bytes again (the first save differs: the reader numbers the layers' priorities).
    std::vector<const ZvDbLine*> sources;
    for (const ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        sources.push_back(dynamic_cast<const ZvDbLine*>(e));
    // The record holds the ids of the arrow styles, so equal bytes also show that those ids
    // survive the trip.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(EntSave(*lines[i]), EntSave(*sources[i])) << i;
    const EntBytes again = DrawingToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    // The second save is the reference: reading it and saving once more must change nothing.
    EXPECT_EQ(DrawingToMemory(third), again);

    // The seeds of the drawing reader's fuzz target with the entity classes registered.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        // This part runs only if the environment variable is set, so an ordinary run writes no
        // files.
        const fs::path folder = fs::path(corpus) / "entities";
        fs::create_directories(folder);
        // Binary mode keeps the stream from translating line ends, which would alter the drawing's
        // bytes on some platforms.
        std::ofstream(folder / "lines.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Cut short anywhere, the drawing does not load.
    const size_t step = std::max<size_t>(1, bytes.size() / 211);
    // The step spreads a little over 200 cuts across the file: 5000 bytes give 5000 / 211 = 23 and
    // so 218 lengths. Its minimum of 1 matters for a file shorter than 211 bytes, where a step of
    // 0 would never end the loop.
    for (size_t length = 0; length < bytes.size(); length += step) {
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

} // namespace
