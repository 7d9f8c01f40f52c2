// Dimension, point and multiline styles in the drawing file: save-load-save, the layout before
// version 60, references that are gone, lying counts, and records in use that survive deletion.
#include "engine/base/yqstream.h"
#include "engine/database/tests/db_file_test_support.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"
#include "engine/database/db_tables.h"
#include "engine/database/tests/db_block_test_support.h"
#include "engine/database/tests/db_fonts_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// A drawing that uses every style record kind with references to other records.
void Fill(ZvDbDrawing& drw)
{
    // Fill returns void so that the ASSERT macros work in it; a failed one leaves only Fill, and
    // the calling test goes on.
    drw.InitNew();
    ZvDbTextStyle* labels = drw.TextStyles().AddTextStyle(u"Labels");
    ASSERT_NE(labels, nullptr);
    labels->BindFont();
    ZvDbDimStyle* dim = drw.DimStyles().AddDimStyle(u"Metric");
    ASSERT_NE(dim, nullptr);
    dim->SetTextStyle(labels);
    dim->SetTemplate(u"D<>mm");
    dim->arrow1 = 3;
    dim->arrow2 = 19;
    dim->leaderArrow = 12;
    dim->decimals = 3;
    dim->zeroSuppression = 12;
    dim->linearUnits = 4;
    dim->overallScale = 2.0;
    // The reader gives layers the priorities 10, 20, 30 ... in file order.
    int32_t priority = 0;
    // Giving the layers those values already here keeps the second save equal to the first.
    for (ZvDbTableRecord* r = drw.Layers().FirstRecord(); r; r = r->NextRecord())
        r->priority = priority += 10;
    ZvDbBlock* mark = drw.Blocks().AddBlock(u"Mark");
    ASSERT_NE(mark, nullptr);
    // With an entity in it the block is not empty when the deletion test calls RemoveEmptyBlocks.
    AddTestEnt(*mark, 0.5, 0.5);
    ZvDbPntStyle* pnt = drw.PntStyles().AddPntStyle(u"Survey", mark, labels, 2.0, 3.5, 0.8);
    ASSERT_NE(pnt, nullptr);
    pnt->pointMode = 35;
    pnt->pointSize = 1.5;
    pnt->flags |= kPStyleFlagSnap;
    ASSERT_NE(drw.PntStyles().AddPntStyle(u"Plain"), nullptr);
    ZvDbLinetype* dashed = drw.Linetypes().AddLinetype(u"Dashed", u"A,.5,-.25");
    ASSERT_NE(dashed, nullptr);
    auto* road = static_cast<ZvDbMlineStyle*>(drw.MlineStyles().AppendForRead(std::make_unique<ZvDbMlineStyle>(drw)));
    road->id = drw.NextId();
    road->SetName(u"Road");
    for (const double offset : {3.0, -3.0, 0.0})
        ASSERT_TRUE(road->AddElement(offset));
    // Sorting moves the elements, so it comes before Element(1) is picked: 3, -3, 0 puts the
    // offset 0 in the middle whichever way the order runs.
    road->Sort();
    road->flags |= kMlStyleFlagJoints | kMlStyleFlagEndArc;
    auto& elem = const_cast<ZvMlElem&>(road->Element(1));
    elem.linetype = dashed;
    elem.colour = 0x80000003u;
}
} // namespace

// Saves a filled drawing, loads it and saves it again. Equal bytes show that the round trip is
// stable; the checks by name then show that the references lead to the loaded drawing's own
// records.
TEST(DbFileDimStyles, EveryStyleKindSavesLoadsAndSavesTheSame)
{
    FontManagerScope fonts;
    TestEntClassScope testClass;
    ZvDbDrawing drw;
    Fill(drw);
    const Bytes bytes = ToMemory(drw);
    // When the variable names a directory, the saved drawing is also kept there as a sample file;
    // when it is unset, this step is skipped.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS"))
        WriteBytes(std::filesystem::path(corpus) / "dimstyles.zvd", bytes);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const Bytes again = ToMemory(back);
    // The sizes must agree first, because mismatch walks the length of again and would read past
    // the end of a shorter bytes.
    ASSERT_EQ(again.size(), bytes.size());
    const auto differ = std::mismatch(again.begin(), again.end(), bytes.begin());
    EXPECT_EQ(differ.first, again.end()) << "first difference at " << (differ.first - again.begin()) << " of "
                                         << bytes.size();

    auto* dim = static_cast<ZvDbDimStyle*>(back.DimStyles().FindByName(u"Metric"));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->TextStyle(), back.TextStyles().FindByName(u"Labels"));
    EXPECT_EQ(dim->Template(), u"D<>mm");
    EXPECT_EQ(dim->arrow1, 3);
    EXPECT_EQ(dim->arrow2, 19);
    EXPECT_EQ(dim->leaderArrow, 12);
    EXPECT_EQ(dim->decimals, 3);
    EXPECT_EQ(dim->zeroSuppression, 12);
    EXPECT_EQ(dim->linearUnits, 4);
    EXPECT_EQ(dim->overallScale, 2.0);
    auto* pnt = static_cast<ZvDbPntStyle*>(back.PntStyles().FindByName(u"Survey"));
    ASSERT_NE(pnt, nullptr);
    EXPECT_EQ(pnt->Block(), back.Blocks().FindBlock(u"Mark"));
    EXPECT_EQ(pnt->TextStyle(), back.TextStyles().FindByName(u"Labels"));
    EXPECT_EQ(pnt->blockScale, 2.0);
    EXPECT_EQ(pnt->textHeight, 3.5);
    EXPECT_EQ(pnt->textWidthScale, 0.8);
    EXPECT_EQ(pnt->pointMode, 35);
    EXPECT_EQ(pnt->pointSize, 1.5);
    auto* road = static_cast<ZvDbMlineStyle*>(back.MlineStyles().FindByName(u"Road"));
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->ElementCount(), 3);
    EXPECT_EQ(road->MinOffset(), -3.0);
    EXPECT_EQ(road->MaxOffset(), 3.0);
    EXPECT_EQ(road->Element(1).linetype, back.Linetypes().FindByName(u"Dashed"));
    EXPECT_EQ(road->Element(1).colour, 0x80000003u);
}

// Each record here is referred to by a style: Labels by Metric and Survey, Mark by Survey, Dashed
// by the middle element of Road. While that holds, neither deleting nor marking and purging may
// remove it, or the style would point to a record that is gone.
TEST(DbFileDimStyles, UsedTextStylesBlocksAndLinetypesSurviveDeleteAndPurge)
{
    FontManagerScope fonts;
    TestEntClassScope testClass;
    ZvDbDrawing drw;
    Fill(drw);
    ZvDbTableRecord* labels = drw.TextStyles().FindByName(u"Labels");
    ZvDbTableRecord* mark = drw.Blocks().FindByName(u"Mark");
    ZvDbTableRecord* dashed = drw.Linetypes().FindByName(u"Dashed");
    struct Case {
        ZvDbSymbolTable* table;
        ZvDbTableRecord* record;
    };
    const Case cases[] = {{&drw.TextStyles(), labels}, {&drw.Blocks(), mark}, {&drw.Linetypes(), dashed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record->Name().begin(), c.record->Name().end()));
        EXPECT_FALSE(c.table->DeleteRecord(c.record));
        EXPECT_FALSE(c.table->DeleteObject(c.record));
        // Marks the record although both deletes refused it; the purge must still remove none and
        // leave it in its table.
        c.table->MarkDeleted(*c.record);
        EXPECT_EQ(c.table->PurgeDeleted(), 0);
        EXPECT_TRUE(c.table->Contains(c.record));
        // Takes the mark off again, since the block has to count as not deleted in the checks
        // below.
        c.record->flags &= ~kRecFlagDeleted;
    }
    drw.PurgeUnusedBlocks();
    drw.CountRecordUsage();
    EXPECT_GE(labels->usageCount, 1);
    EXPECT_GE(mark->usageCount, 1);
    EXPECT_FALSE(mark->IsDeleted());
    drw.RemoveEmptyBlocks();
    drw.Blocks().PurgeDeleted();
    EXPECT_TRUE(drw.Blocks().Contains(mark));
    const Bytes bytes = ToMemory(drw);
    ZvDbDrawing back;
    EXPECT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// Saves the style alone and loads it into a drawing that has neither Mark nor Labels, so its
// references lead nowhere.
TEST(DbFileDimStyles, APointStyleWhoseBlockAndTextStyleAreGoneLoadsWithoutThem)
{
    FontManagerScope fonts;
    TestEntClassScope testClass;
    ZvDbDrawing drw;
    Fill(drw);
    const ZvDbPntStyle& source = *static_cast<ZvDbPntStyle*>(drw.PntStyles().FindByName(u"Survey"));
    Bytes block(4096);
    CYqStream out;
    ASSERT_TRUE(out.OpenMemory(static_cast<uint32_t>(block.size()), block.data()));
    // The record is written without the file around it, so both streams are told the version by
    // hand.
    out.SetFileVersion(kZvdVersion);
    ASSERT_TRUE(source.Save(out));
    const uint32_t used = out.Close();

    ZvDbDrawing other;
    other.InitNew();
    ZvDbPntStyle style(other);
    CYqStream in;
    ASSERT_TRUE(in.OpenMemory(used, block.data()));
    in.SetFileVersion(kZvdVersion);
    ASSERT_TRUE(style.Load(in));
    EXPECT_EQ(style.blockScale, 2.0);
    EXPECT_EQ(style.textHeight, 3.5);
    // Turns the stored references into records of the drawing. Where none is found the pointer is
    // null, its flag is cleared and the block id becomes 0, while values such as the point mode
    // stay.
    style.RebindAfterLoad();
    EXPECT_EQ(style.Block(), nullptr);
    EXPECT_EQ(style.TextStyle(), nullptr);
    EXPECT_EQ(style.flags & (kPStyleFlagBlock | kPStyleFlagTextStyle), 0u);
    EXPECT_EQ(style.BlockId(), 0u);
    EXPECT_EQ(style.pointMode, 35);
}

// The stream is written by hand, field by field, in the order and widths of the old layout. A
// wrong width shifts everything behind it, so the checks reach from the first fields to the last.
TEST(DbFileDimStyles, AVersion59StyleReadsTheOldLayout)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    constexpr int32_t kOld = kDimStyleLayoutVersion - 1;
    Bytes block(4096);
    CYqStream out;
    ASSERT_TRUE(out.OpenMemory(static_cast<uint32_t>(block.size()), block.data()));
    out.SetFileVersion(kOld);
    // The id; loading raises the drawing's readCounter to at least this value, as the last check
    // shows.
    out.WriteU64(77);
    out.WriteString(u"Old");
    out.WriteString(u"");
    out.WriteU32(0);
    // Version 45 and later carry the user values; no extended data follows with these flags.
    for (int i = 0; i < 5; ++i)
        out.WriteI32(0);
    for (int i = 0; i < 5; ++i)
        out.WriteDouble(0.0);
    // Filler for fields that go unchecked. The bytes are not zero, so a checked field read from
    // the wrong place does not pass as an empty one. The terms of a sum in the calls are the
    // widths of single fields.
    const auto skip = [&out](size_t n) {
        for (size_t i = 0; i < n; ++i)
            out.WriteU8(0xEE);
    };
    out.WriteI16(3); // angular decimals
    skip(1 + 1 + 8 + 8 + 16);
    out.WriteDouble(3.25); // arrow size
    out.WriteI16(1);       // angular zero suppression
    out.WriteDouble(4.5);  // centre mark
    out.WriteI16(1);
    out.WriteI16(2);
    out.WriteI16(256); // colours
    skip(16);
    for (const double v : {1.5, 0.75, 0.5, 2.0})
        out.WriteDouble(v);
    skip(1);
    // The template takes a fixed 16 bytes of narrow text: 5 characters, then 11 zeros from the
    // array's initialiser. It reads back as a wide string without the zeros.
    const char narrow[16] = "D<>mm";
    for (const char c : narrow)
        out.WriteU8(static_cast<uint8_t>(c));
    out.WriteDouble(0.25); // rounding
    skip(1);
    out.WriteDouble(1.5); // overall scale
    skip(1 + 1 + 8);
    out.WriteU8(1); // text inside horizontal
    skip(8 + 1 + 1 + 1 + 8 + 8);
    out.WriteDouble(3.0); // text height
    skip(8 + 1);
    out.WriteU8(2); // text vertical position
    skip(1);
    out.WriteU8(4); // zero suppression
    skip(2 + 1 + 2 + 1);
    out.WriteI16(2); // angular units
    out.WriteI16(4); // decimals
    skip(4 + 2 + 1 + 1);
    out.WriteI16(5); // linear units
    skip(1 + 2);
    out.WriteI16(46); // decimal separator
    skip(2);
    out.WriteI16(25);
    out.WriteI16(35); // line weights
    out.WriteU64(3);
    out.WriteU64(5);
    out.WriteU64(19);
    out.WriteU64(0); // the first text style
    const uint32_t used = out.Close();

    ZvDbDimStyle style(drw);
    CYqStream in;
    ASSERT_TRUE(in.OpenMemory(used, block.data()));
    in.SetFileVersion(kOld);
    ASSERT_TRUE(style.Load(in));
    // Nothing left over means the widths add up to just what the reader takes for this version.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(style.Name(), u"Old");
    EXPECT_EQ(style.angularDecimals, 3);
    EXPECT_EQ(style.arrowSize, 3.25);
    EXPECT_EQ(style.centreMark, 4.5);
    EXPECT_EQ(style.textColour, 256);
    EXPECT_EQ(style.linearScale, 2.0);
    EXPECT_EQ(style.Template(), u"D<>mm");
    EXPECT_EQ(style.rounding, 0.25);
    EXPECT_EQ(style.overallScale, 1.5);
    EXPECT_EQ(style.textInsideHorizontal, 1);
    EXPECT_EQ(style.textHeight, 3.0);
    EXPECT_EQ(style.textVertical, 2);
    EXPECT_EQ(style.zeroSuppression, 4);
    EXPECT_EQ(style.angularUnits, 2);
    EXPECT_EQ(style.decimals, 4);
    EXPECT_EQ(style.linearUnits, 5);
    EXPECT_EQ(style.decimalSeparator, 46);
    EXPECT_EQ(style.dimLineWeight, 25);
    EXPECT_EQ(style.extLineWeight, 35);
    EXPECT_EQ(style.arrow2, 5);
    EXPECT_EQ(style.TextStyle(), drw.TextStyles().FirstRecord());
    EXPECT_GE(drw.readCounter, 77u);
}

// Finds the element count of Road in the saved bytes and falsifies it, then cuts the file short;
// loading must return false each time.
TEST(DbFileDimStyles, LyingCountsAndMissingRecordsFailCleanly)
{
    FontManagerScope fonts;
    TestEntClassScope testClass;
    ZvDbDrawing drw;
    Fill(drw);
    const Bytes bytes = ToMemory(drw);
    // The element count of "Road" follows its name, description, flags, priority, user values,
    // style colour and two reals.
    const std::u16string_view name = u"Road";
    // A string is stored as a 16-bit length and 16-bit characters, low byte first: 04 00, then 52
    // 00 6F 00 61 00 64 00 in hex.
    Bytes pattern = {static_cast<uint8_t>(name.size()), 0};
    for (const char16_t c : name) {
        pattern.push_back(static_cast<uint8_t>(c));
        pattern.push_back(0);
    }
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, bytes.end());
    // The count 3, then the first element's colour: by layer.
    const Bytes count = {3, 0x00, 0x01, 0x00, 0x80};
    // The search starts at the name, so a matching run of bytes earlier in the file is not taken
    // for the count.
    const auto found = std::search(at, bytes.end(), count.begin(), count.end());
    ASSERT_NE(found, bytes.end());
    const size_t countAt = static_cast<size_t>(found - bytes.begin());
    ASSERT_NE(countAt, 0u);
    // 4 is one more than the real count, so the bytes after the third element would be taken for
    // another one; 255 is the most the byte holds.
    for (const uint8_t lie : {uint8_t{17}, uint8_t{255}, uint8_t{4}}) {
        SCOPED_TRACE(lie);
        Bytes lying = bytes;
        lying[countAt] = lie;
        ZvDbDrawing read;
        EXPECT_FALSE(read.LoadFromMemory(lying.data(), static_cast<uint32_t>(lying.size())));
    }
    // Tries every fifth length from 0, the empty file, up to just short of the whole one. The
    // first length that loads ends the test and is printed.
    for (size_t length = 0; length < bytes.size(); length += 5) {
        ZvDbDrawing read;
        ASSERT_FALSE(read.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}
