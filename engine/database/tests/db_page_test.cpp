// The page: its defaults, its print parameters and its record in the native file.
#include "engine/database/db_page.h"
#include "engine/database/tests/db_file_test_support.h"
#include "engine/database/tests/db_page_test_support.h"

#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqstream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Checks what a new page holds, how captions and print scales are brought into range, and how a
// page record passes through the native file. The record tests use two helpers: SavePage writes a
// page into a memory stream and returns the bytes used, and LoadPage reads bytes back as a chosen
// file version. kFixture is the reference record that several tests load whole, shortened or
// patched, so the offsets taken into it must follow any change of its layout. The version below is
// the one for reading back what SavePage has just written.
constexpr int32_t kPageCurrentVersion = 147;

// Writes into a fixed buffer of 1024 bytes, far above the 104 of kFixture. A record that outgrows
// it needs a larger buffer here.
Bytes SavePage(const ZvDbPage& page)
{
    Bytes bytes(1024);
    CYqStream stream;
    EXPECT_TRUE(stream.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data()));
    page.Save(stream);
    EXPECT_FALSE(stream.Error());
    // Cuts the unused tail off, so that the result can be compared with kFixture as a whole and be
    // loaded again without trailing zeros.
    bytes.resize(stream.ByteCount());
    return bytes;
}

// The bytes come by value, so the stream works on a copy that lives until Load returns, and
// kFixture itself stays untouched.
bool LoadPage(ZvDbPage& page, Bytes bytes, int32_t version)
{
    CYqStream stream;
    // An empty block is a failed stream from the start.
    EXPECT_EQ(stream.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data()), !bytes.empty());
    // Must come before Load: the version decides whether a caption is expected in front and a
    // layout number at the end.
    stream.SetFileVersion(version);
    return page.Load(stream);
}

// Shared by the tests of new pages and of dbPrintParamsInit, so both have to agree on one set of
// defaults.
void ExpectDefaultPrintParams(const ZvPrintParams& p)
{
    EXPECT_EQ(p.printerName, u"");
    ExpectRect(p.rect, CGeRect{0, 0, 100, 100});
    EXPECT_EQ(p.offsetX, 0);
    EXPECT_EQ(p.offsetY, 0);
    EXPECT_EQ(p.scale, 1.0);
    EXPECT_FALSE(p.scaleLineweights);
    EXPECT_TRUE(p.fitToPaper);
    EXPECT_TRUE(p.centre);
    EXPECT_FALSE(p.inches);
    EXPECT_EQ(p.scalePaper, 1.0);
    EXPECT_EQ(p.scaleDrawing, 1.0);
    EXPECT_EQ(p.area, kPrintAreaUnchosen);
    EXPECT_EQ(p.copies, 1);
    EXPECT_FALSE(p.allBlack);
}

// A page record of version 100 written byte by byte: caption "P1", inches, A4 landscape, origin
// (10, -5), print area 4, print rectangle 0, 0, 100, 50, offsets 1 and 2, scale 0.5, centre + fit +
// all black, 3 copies, layout number 2.
const Bytes kFixture = {
    0x02, 0x00, 0x50, 0x00, 0x31, 0x00,             // caption
    0x01,                                           // units
    0x05, 0x00,                                     // paper code
    0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x6A, 0x40, // width 210
    0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0x72, 0x40, // height 297
    0x01,                                           // landscape
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40, // origin 10
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0xC0, //        -5
    0x04,                                           // print area
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // print rectangle 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //                 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40, //                 100
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40, //                 50
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // offset x 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, // offset y 2
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F, // scale 0.5
    0x0B,                                           // switches
    0x03, 0x00,                                     // copies
    0x02, 0x00,                                     // layout number
};

// The expected values are those of the bytes in kFixture; a change to one needs the same change in
// the other.
void ExpectFixturePage(const ZvDbPage& page)
{
    EXPECT_EQ(page.Caption(), u"P1");
    EXPECT_EQ(page.Units(), kPageUnitsInches);
    EXPECT_EQ(page.Paper().code, CAD_PAPER_A4);
    EXPECT_EQ(page.Paper().width, 210);
    EXPECT_EQ(page.Paper().height, 297);
    EXPECT_EQ(page.Paper().orientation, CAD_PAPER_LANDSCAPE);
    EXPECT_FALSE(page.Paper().unlimited);
    EXPECT_EQ(page.OriginX(), 10);
    EXPECT_EQ(page.OriginY(), -5);
    const ZvPrintParams& p = page.PrintParams();
    EXPECT_EQ(p.area, kPrintAreaPaper);
    ExpectRect(p.rect, CGeRect{0, 0, 100, 50});
    EXPECT_EQ(p.offsetX, 1);
    EXPECT_EQ(p.offsetY, 2);
    EXPECT_EQ(p.scale, 0.5);
    // The pair is not in the record. It is worked out from the stored scale: 0.5 is below 1, so
    // paper is 1 and drawing is 1 / 0.5 = 2.
    EXPECT_EQ(p.scalePaper, 1);
    EXPECT_EQ(p.scaleDrawing, 2);
    EXPECT_TRUE(p.centre);
    EXPECT_TRUE(p.fitToPaper);
    EXPECT_FALSE(p.scaleLineweights);
    EXPECT_TRUE(p.allBlack);
    EXPECT_EQ(p.copies, 3);
    EXPECT_EQ(page.LayoutNumber(), 2);
}

// The caption of a model space page comes from the language table, so the default texts have to be
// there before a test constructs a page.
class PageDefaults : public ::testing::Test {
protected:
    void SetUp() override { yqLangAddDefaults(); }
    void TearDown() override { yqLangInit(); }
};

TEST_F(PageDefaults, ModelSpaceAndPaperLayoutStartApart)
{
    const ZvDbPage model(false);
    EXPECT_FALSE(model.PaperSpace());
    EXPECT_EQ(model.Caption(), u"Model");
    EXPECT_EQ(model.Units(), kPageUnitsNone);
    EXPECT_EQ(model.LayoutNumber(), 0);

    const ZvDbPage layout(true);
    EXPECT_TRUE(layout.PaperSpace());
    EXPECT_EQ(layout.Caption(), u"");
    EXPECT_EQ(layout.Units(), kPageUnitsMillimetres);
    EXPECT_EQ(layout.LayoutNumber(), 1);

    // Apart from the kind of space, caption, units and layout number, both kinds of page start
    // alike: A4 portrait at the origin with default print parameters.
    for (const ZvDbPage* page : {&model, &layout}) {
        EXPECT_EQ(page->Paper().code, CAD_PAPER_A4);
        EXPECT_EQ(page->Paper().width, 210);
        EXPECT_EQ(page->Paper().height, 297);
        EXPECT_EQ(page->Paper().orientation, CAD_PAPER_PORTRAIT);
        EXPECT_FALSE(page->Paper().unlimited);
        EXPECT_EQ(page->OriginX(), 0);
        EXPECT_EQ(page->OriginY(), 0);
        ExpectDefaultPrintParams(page->PrintParams());
    }
}

// Covers both ways a caption gets in: from the language text when a model page is constructed, and
// through SetCaption. The limit of 63 is also the longest caption a record may hold, so a caption
// that was cut can be loaded again.
TEST_F(PageDefaults, CaptionsAreCutTo63Characters)
{
    yqLangFind(u"BLK_MODEL")->SetText(std::u16string(100, u'm'));
    EXPECT_EQ(ZvDbPage(false).Caption(), std::u16string(63, u'm'));
    ZvDbPage layout(true);
    layout.SetCaption(std::u16string(64, u'x'));
    EXPECT_EQ(layout.Caption(), std::u16string(63, u'x'));
}

// The fields are first moved away from their defaults, so a value that the call leaves alone shows
// up as a difference.
TEST(PrintParams, InitRestoresTheDefaults)
{
    ZvPrintParams p;
    p.printerName = u"Plotter";
    p.rect = {1, 2, 3, 4};
    p.scale = 7;
    p.fitToPaper = false;
    p.centre = false;
    p.inches = true;
    p.area = kPrintAreaWindow;
    p.copies = 9;
    p.allBlack = true;
    dbPrintParamsInit(p);
    ExpectDefaultPrintParams(p);
}

// The side that would fall below 1 is kept at 1 and the other takes the ratio: 2.5 gives 2.5 : 1,
// while 0.25 gives 1 : 4 because 1 / 0.25 = 4. The smallest denormal is positive and finite, but
// its reciprocal overflows to infinity, so it is replaced by 1 as well.
TEST(PrintParams, ScalePairFollowsTheScale)
{
    struct Case {
        double scale;
        double paper;
        double drawing;
        double scaleAfter;
    };
    const Case cases[] = {
        {2.5, 2.5, 1, 2.5}, {1, 1, 1, 1}, {0.25, 1, 4, 0.25},
        // A scale that cannot be printed with becomes 1 : 1 rather than a division by zero.
        {0, 1, 1, 1}, {-2, 1, 1, 1}, {std::numeric_limits<double>::quiet_NaN(), 1, 1, 1},
        {std::numeric_limits<double>::infinity(), 1, 1, 1}, {std::numeric_limits<double>::denorm_min(), 1, 1, 1},
    };
    for (const Case& c : cases) {
        ZvPrintParams p;
        p.scale = c.scale;
        dbPrintScaleToPair(p);
        EXPECT_EQ(p.scalePaper, c.paper) << c.scale;
        EXPECT_EQ(p.scaleDrawing, c.drawing) << c.scale;
        // The scale itself is corrected too, so it cannot disagree with the pair.
        EXPECT_EQ(p.scale, c.scaleAfter) << c.scale;
    }
}

TEST(PageRecord, HandMadeRecordReadsAndIsWrittenByteForByte)
{
    ZvDbPage page(true);
    ASSERT_TRUE(LoadPage(page, kFixture, 100));
    ExpectFixturePage(page);
    // The bytes were read as version 100 and come out the same, so the layout that Save writes is
    // still that of version 100.
    EXPECT_EQ(SavePage(page), kFixture);
}

// Fields missing from an older record are reset, not left as they were: the caption "before"
// becomes empty and layout number 7 becomes 1.
TEST(PageRecord, OlderRecordsHaveNoCaptionAndNoLayoutNumber)
{
    // Version 76: without the caption in front; version 99: without the layout number at the end.
    const Bytes v76(kFixture.begin() + 6, kFixture.end() - 2);
    ZvDbPage page(true);
    page.SetCaption(u"before");
    page.SetLayoutNumber(7);
    ASSERT_TRUE(LoadPage(page, v76, 76));
    EXPECT_EQ(page.Caption(), u"");
    EXPECT_EQ(page.LayoutNumber(), 1);
    EXPECT_EQ(page.Paper().code, CAD_PAPER_A4);
    // The copies lie near the end of the record, so a right count shows that the fields before it
    // were read at their proper places.
    EXPECT_EQ(page.PrintParams().copies, 3);

    const Bytes v99(kFixture.begin(), kFixture.end() - 2);
    ZvDbPage page99(true);
    ASSERT_TRUE(LoadPage(page99, v99, 99));
    EXPECT_EQ(page99.Caption(), u"P1");
    EXPECT_EQ(page99.LayoutNumber(), 1);
}

// The printer name and the inches switch of the print parameters are not carried by the record, so
// they come back as defaults. The page's own units are stored separately.
TEST(PageRecord, RoundTripKeepsWhatIsStoredAndClearsTheRest)
{
    ZvDbPage page(true);
    page.SetCaption(u"Sheet \u00e4\u20ac");
    page.SetUnits(kPageUnitsMillimetres);
    // Given as 500 x 123.5, the sides are ordered to width 123.5 and height 500, and the turned
    // position is kept as landscape.
    ASSERT_TRUE(page.SetPaperBySize(500, 123.5));
    page.SetOrigin(-1.25, 1e6);
    page.SetLayoutNumber(12);
    ZvPrintParams& p = page.PrintParams();
    p.printerName = u"Plotter";
    p.inches = true;
    p.rect = {50, 60, -10, 20}; // read back ordered
    p.offsetX = 3.5;
    p.offsetY = -4;
    p.scale = 4;
    p.scaleLineweights = true;
    p.fitToPaper = false;
    p.centre = false;
    p.area = kPrintAreaExtents;
    // 65535 is the largest number the two bytes for copies can hold.
    p.copies = 65535;

    ZvDbPage read(true);
    ASSERT_TRUE(LoadPage(read, SavePage(page), kPageCurrentVersion));
    EXPECT_EQ(read.Caption(), page.Caption());
    EXPECT_EQ(read.Units(), kPageUnitsMillimetres);
    EXPECT_EQ(read.Paper().code, CAD_PAPER_CUSTOM);
    EXPECT_EQ(read.Paper().width, 123.5);
    EXPECT_EQ(read.Paper().height, 500);
    EXPECT_EQ(read.Paper().orientation, CAD_PAPER_LANDSCAPE);
    EXPECT_EQ(read.OriginX(), -1.25);
    EXPECT_EQ(read.OriginY(), 1e6);
    EXPECT_EQ(read.LayoutNumber(), 12);
    const ZvPrintParams& q = read.PrintParams();
    EXPECT_EQ(q.printerName, u"");
    EXPECT_FALSE(q.inches);
    // Left and right (50, -10) and bottom and top (60, 20) are each put in ascending order.
    ExpectRect(q.rect, CGeRect{-10, 20, 50, 60});
    EXPECT_EQ(q.offsetX, 3.5);
    EXPECT_EQ(q.offsetY, -4);
    EXPECT_EQ(q.scale, 4);
    EXPECT_EQ(q.scalePaper, 4);
    EXPECT_EQ(q.scaleDrawing, 1);
    EXPECT_TRUE(q.scaleLineweights);
    EXPECT_FALSE(q.fitToPaper);
    EXPECT_FALSE(q.centre);
    EXPECT_FALSE(q.allBlack);
    EXPECT_EQ(q.area, kPrintAreaExtents);
    EXPECT_EQ(q.copies, 65535);
}

TEST(PageRecord, UnlimitedPaperAndAnyUnitsOtherThanInchesReadBack)
{
    ZvDbPage page(true);
    // The result is not asserted, since SetPaperByCode answers false for unlimited paper even
    // though it sets it.
    page.SetPaperByCode(CAD_PAPER_UNLIMITED);
    page.SetUnits(7);
    ZvDbPage read(true);
    ASSERT_TRUE(LoadPage(read, SavePage(page), kPageCurrentVersion));
    EXPECT_TRUE(read.Paper().unlimited);
    EXPECT_EQ(read.Paper().code, CAD_PAPER_UNLIMITED);
    EXPECT_EQ(read.Units(), kPageUnitsMillimetres);
}

// Both numbers are stored in two bytes. Plain truncation would turn 70000 into 4464 copies and -3
// into layout 65533; clamping gives the nearest values that fit, 65535 and 0.
TEST(PageRecord, CountsBeyondSixteenBitsAreWrittenClampedNotWrapped)
{
    ZvDbPage page(true);
    page.PrintParams().copies = 70000;
    page.SetLayoutNumber(-3);
    ZvDbPage read(true);
    ASSERT_TRUE(LoadPage(read, SavePage(page), kPageCurrentVersion));
    EXPECT_EQ(read.PrintParams().copies, 65535);
    EXPECT_EQ(read.LayoutNumber(), 0);
}

TEST(PageRecord, StoredScaleOfZeroReadsAsOneToOne)
{
    Bytes bytes = kFixture;
    // Sizes of the fields before the scale: caption 6, units 1, paper 2 + 8 + 8 + 1 = 19, origin
    // 16, print area 1, rectangle 32, offsets 16. The scale therefore starts at byte 91.
    const size_t scaleAt = 6 + 1 + 19 + 16 + 1 + 32 + 16;
    for (size_t i = 0; i < 8; ++i)
        bytes[scaleAt + i] = 0;
    ZvDbPage page(true);
    ASSERT_TRUE(LoadPage(page, bytes, 100));
    EXPECT_EQ(page.PrintParams().scale, 1);
    EXPECT_EQ(page.PrintParams().scalePaper, 1);
    EXPECT_EQ(page.PrintParams().scaleDrawing, 1);
    // A zero scale is repaired rather than refused, and the fields behind it are still read.
    EXPECT_EQ(page.PrintParams().copies, 3);
}

// Cuts the record at each length from 0 to 103. Length 0 also takes the path in LoadPage where the
// stream does not open.
TEST(PageRecord, EveryTruncatedRecordFails)
{
    for (size_t length = 0; length < kFixture.size(); ++length) {
        ZvDbPage page(true);
        EXPECT_FALSE(LoadPage(page, Bytes(kFixture.begin(), kFixture.begin() + length), 100)) << length;
    }
}

TEST(PageRecord, CaptionLongerThan63CharactersFails)
{
    Bytes bytes = {64, 0};
    // Leaves room for all 64 characters and a record's worth of bytes behind them, so the failure
    // comes from the count and not from running out of data.
    bytes.resize(2 + 128 + kFixture.size(), 'a');
    ZvDbPage page(true);
    EXPECT_FALSE(LoadPage(page, bytes, 100));
    EXPECT_EQ(page.Caption(), u"");

    // A count of 63 is the longest caption there is.
    Bytes longest = {63, 0};
    // Each character takes two bytes, low byte first.
    for (int i = 0; i < 63; ++i) {
        longest.push_back('c');
        longest.push_back(0);
    }
    // Skips the six caption bytes of kFixture, two for the count and four for "P1", as the long
    // caption stands in their place.
    longest.insert(longest.end(), kFixture.begin() + 6, kFixture.end());
    ASSERT_TRUE(LoadPage(page, longest, 100));
    EXPECT_EQ(page.Caption(), std::u16string(63, u'c'));
}

} // namespace
