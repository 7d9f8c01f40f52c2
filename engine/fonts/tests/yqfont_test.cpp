// Vector fonts: each file version read back from files and memory blocks, the glyph search,
// names, copies, and broken files that must fail cleanly.
#include "engine/fonts/tests/fontbuilder.h"
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/tests/testfiles.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/fonts/yqfont.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using fontbuilder::Font;
using fontbuilder::Glyph;
using Bytes = std::vector<uint8_t>;

// Three glyphs in code order: the space, a two-stroke 'A' with a name and an unnamed 'B' of one
// contour.
Font SampleFont(int version, bool pointFlags)
{
    Font font;
    font.version = version;
    font.pointFlags = pointFlags;
    // Stored units are divided by this height on reading, so an advance of 90 comes back as 0.9.
    font.height = 100;
    font.glyphs = {
        {u' ', 0, 50, "", {}},
        {u'A', 80, 90, "A.alt", {{{0, 0}, {40, 100}, {80, 0}}, {{20, 50, 0}, {60, 50}}}},
        {u'B', 70, 75, "", {{{0, 0}, {0, 100}, {70, 50}, {0, 0}}}},
    };
    return font;
}

// Made at the first call and kept until the program ends. The tests share it, so a file name used
// twice is overwritten.
const std::filesystem::path& Scratch()
{
    static const ScratchFolder folder("zv_fonts");
    return folder.Path();
}

std::u16string WriteFont(const std::filesystem::path& name, const Bytes& bytes)
{
    return testfiles::Write(Scratch() / name,
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

struct VersionCase {
    int version;
    bool pointFlags;
};

class FontVersions : public testing::TestWithParam<VersionCase> {};

TEST_P(FontVersions, FileAndMemoryGiveTheStoredOutlines)
{
    const auto [version, pointFlags] = GetParam();
    const Bytes bytes = fontbuilder::Build(SampleFont(version, pointFlags));
    const std::u16string path = WriteFont("versions.xqf", bytes);
    // The fuzz target's first byte chooses the memory reader (0) or the file (1).
    for (const char way : {'\0', '\1'}) {
        // The seed is laid out as the fuzz target reads it: the choosing byte, then the font. With
        // byte 1 its second bit is clear, so the target loads that file without reading the glyphs
        // ahead.
        std::string seed(1, way);
        seed.append(bytes.begin(), bytes.end());
        // Gives each seed a number of its own from 0 to 11: version 2 with flags through the file
        // is 8 + 2 + 1 = 11.
        yqWriteFuzzSeed("font", seed, version * 4 + (pointFlags ? 2 : 0) + way);
    }

    // Way 0 opens the file and reads glyphs on demand, way 1 reads the whole file at once, and way
    // 2 loads the memory block. Only way 0 keeps the file open.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        CYqFont font(7);
        ASSERT_TRUE(way == 2 ? font.LoadMemory(bytes) : font.LoadFile(path, way == 1));
        EXPECT_EQ(font.Version(), version);
        EXPECT_EQ(font.Name(), u"testfont");
        EXPECT_EQ(font.GlyphCount(), 3u);
        EXPECT_EQ(font.PointFlags(), pointFlags);
        EXPECT_EQ(font.FileName(), way == 2 ? std::u16string(kFontEmbeddedName) : path);
        EXPECT_EQ(font.HasOpenFile(), way == 0);

        const CYqGlyph* a = font.GetGlyph(u'A', false);
        ASSERT_NE(a, nullptr);
        // The contours' points lie in one array, so with counts 3 and 2 points[3] is the first
        // point of the second stroke, whose stored x of 20 becomes 0.2.
        ASSERT_EQ(a->contourCounts, (std::vector<uint32_t>{3, 2}));
        EXPECT_DOUBLE_EQ(a->advance, 0.9);
        // Version 01 keeps no width: the advance stands for it.
        EXPECT_DOUBLE_EQ(a->width, version == 1 ? 0.9 : 0.8);
        EXPECT_EQ(a->name, version == 1 ? u"" : u"A.alt");
        EXPECT_DOUBLE_EQ(a->points[1].x, 0.4);
        EXPECT_DOUBLE_EQ(a->points[1].y, 1.0);
        EXPECT_DOUBLE_EQ(a->points[3].x, 0.2);
        EXPECT_EQ(a->HasFlags(), pointFlags);
        if (pointFlags) {
            // The 0 is the second stroke's first point, the one off-curve point of the sample.
            EXPECT_EQ(a->flags, (std::vector<uint8_t>{1, 1, 1, 0, 1}));
        }

        // A glyph without contours is still a glyph, with an advance that moves the text on; it
        // must not be taken for a missing one.
        const CYqGlyph* space = font.GetGlyph(u' ', false);
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->ContourCount(), 0u);
        EXPECT_DOUBLE_EQ(space->advance, 0.5);
        // On demand only 'A' and the space have been asked for so far; the other ways read 'B' as
        // well while loading.
        EXPECT_EQ(font.LoadedGlyphs(), way == 0 ? 2 : 3);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, FontVersions,
                         testing::Values(VersionCase{0, false}, VersionCase{0, true}, VersionCase{1, false},
                                         VersionCase{1, true}, VersionCase{2, false}, VersionCase{2, true}),
                         [](const testing::TestParamInfo<VersionCase>& caseInfo) {
                             // Test names may hold only letters, digits and underscores, so the
                             // case is spelled out, as in Version02WithOnCurveBytes.
                             return "Version0" + std::to_string(caseInfo.param.version) +
                                    (caseInfo.param.pointFlags ? "WithOnCurveBytes" : "");
                         });

TEST(YqFont, HeaderThatIsNoFontOfAKnownVersionIsRefused)
{
    const Bytes good = fontbuilder::Build(SampleFont(2, false));
    // Offsets into the header that Build writes: the signature from 0, the two version digits at 6
    // and 7, the height at 58 and 59.
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    } const cases[] = {
        {"version 03", 7, '3'},
        {"version digit not a digit", 6, 'x'},
        {"signature", 0, 'Y'},
        {"height 0", 58, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        bytes[c.at] = c.value;
        // The height takes two bytes, and both must be 0 for the case to hold whatever height the
        // sample has.
        if (c.at == 58)
            bytes[59] = 0;
        CYqFont font(1);
        EXPECT_FALSE(font.LoadMemory(bytes));
        EXPECT_EQ(font.GlyphCount(), 0u);
        // A failed load leaves an empty font that still has its placeholder.
        EXPECT_EQ(font.GetGlyph(u'A', true), &font.MissingGlyph());
        EXPECT_EQ(font.MissingGlyph().points.size(), 5u);
    }
}

TEST(YqFont, IndexShorterThanTheGlyphCountIsALoadError)
{
    Bytes bytes = fontbuilder::Build(SampleFont(2, false));
    // 3 entries claimed as 4000: the index would run far past the end of the file.
    fontbuilder::Put16(bytes, 56, 4000);
    CYqFont font(1);
    // The claimed index would end at 100 + 6 * 4000 = 24100, while the file has 186 bytes. Memory
    // and file reader both have to notice.
    EXPECT_FALSE(font.LoadMemory(bytes));
    EXPECT_FALSE(font.LoadFile(WriteFont("short_index.xqf", bytes), true));
    EXPECT_EQ(font.GlyphCount(), 0u);
}

TEST(YqFont, MemoryBlockIsNeverReadPastItsSize)
{
    const Bytes whole = fontbuilder::Build(SampleFont(2, true));
    // Every cut of the block: the header and index must be whole; a glyph cut short stays unread.
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        // A vector of its own for each cut, so that a read past the end leaves the block instead
        // of finding the rest of the whole font.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        CYqFont font(1);
        const bool loaded = font.LoadMemory(cut);
        // The header's 100 bytes and three index entries of 6 make 118, the smallest block that
        // loads.
        EXPECT_EQ(loaded, size >= 100 + 3 * 6);
        if (loaded) {
            // Each cut lacks at least the last byte, which belongs to 'B', so not all three glyphs
            // can be read.
            EXPECT_LT(font.LoadedGlyphs(), 3);
        }
    }
    // The uncut block gives all three, which shows that the cuts alone made the glyphs fail.
    CYqFont font(1);
    EXPECT_TRUE(font.LoadMemory(whole));
    EXPECT_EQ(font.LoadedGlyphs(), 3);
}

TEST(YqFont, TruncatedFileFailsOrLeavesTheCutGlyphsUnread)
{
    const Bytes whole = fontbuilder::Build(SampleFont(0, false));
    // The first three sizes end within the header, 110 ends within the index, and the last lacks
    // one byte of the record of 'B'.
    for (size_t size : {size_t{0}, size_t{50}, size_t{99}, size_t{110}, whole.size() - 1}) {
        SCOPED_TRACE(size);
        const std::u16string path =
            WriteFont("truncated.xqf", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        CYqFont font(1);
        // Glyphs are read on demand here, so the load succeeds and the cut shows only when 'B' is
        // asked for.
        const bool loaded = font.LoadFile(path, false);
        EXPECT_EQ(loaded, size >= 118);
        if (loaded) {
            EXPECT_NE(font.GetGlyph(u'A', true), nullptr);
            // The last glyph's record is cut short: no glyph, and no placeholder either.
            EXPECT_EQ(font.GetGlyph(u'B', true), nullptr);
        }
    }
}

TEST(YqFont, GlyphRecordsWithLyingCountsOrPositionsStayUnread)
{
    const Font sample = SampleFont(2, true);
    const Bytes good = fontbuilder::Build(sample);
    // Equals 126. From there the contour count lies at 6, the name length at 7, the five letters
    // of the name at 8 to 12 and the first point count at 13.
    const size_t aRecord = 100 + 3 * 6 + 8; // behind the index and the space's record
    // Each case spoils one field that the reading of 'A' depends on; the header and index stay
    // whole, so the font itself must still load.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int width; // 1 byte, 2 or 4
    } const cases[] = {
        {"contour count past the end", aRecord + 6, 255, 1},
        {"name length past the end", aRecord + 7, 255, 1},
        {"point count past the end", aRecord + 8 + 5, 250, 1},
        {"position past the end", fontbuilder::IndexEntry(1) + 2, 0x7FFFFFF0u, 4},
        {"position at the 32-bit limit", fontbuilder::IndexEntry(1) + 2, 0xFFFFFFFFu, 4},
        {"base that wraps the position", 64, 0xFFFFFFF0u, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        if (c.width == 1)
            bytes[c.at] = static_cast<uint8_t>(c.value);
        else
            fontbuilder::Put32(bytes, c.at, c.value);
        CYqFont memoryFont(1);
        ASSERT_TRUE(memoryFont.LoadMemory(bytes));
        EXPECT_EQ(memoryFont.GetGlyph(u'A', true), nullptr);
        CYqFont fileFont(1);
        ASSERT_TRUE(fileFont.LoadFile(WriteFont("lying.xqf", bytes), false));
        EXPECT_EQ(fileFont.GetGlyph(u'A', true), nullptr);
        // A refused glyph must not be counted as loaded.
        EXPECT_EQ(fileFont.LoadedGlyphs(), 0);
    }
}

TEST(YqFont, GlyphWithMorePointsThanARecordMayHoldIsNotRead)
{
    for (bool pointFlags : {true, false}) {
        SCOPED_TRACE(pointFlags);
        const size_t limit = pointFlags ? kGlyphReadPointsFlagged : kGlyphReadPointsPlain;
        Font font;
        font.pointFlags = pointFlags;
        Glyph fits{u'a', 10, 10, "", {}};
        Glyph tooMany{u'b', 10, 10, "", {}};
        // A contour's point count is one byte, so the points are spread over contours of 250. The
        // limit has to be a multiple of 250 for the first glyph to meet it exactly.
        for (size_t n = 0; n < limit; n += 250) {
            fits.contours.emplace_back(250, fontbuilder::Point{1, 2, 1});
            tooMany.contours.emplace_back(250, fontbuilder::Point{1, 2, 1});
        }
        // One more point takes the second glyph just over the limit.
        tooMany.contours.emplace_back(1, fontbuilder::Point{1, 2, 1});
        font.glyphs = {fits, tooMany};
        CYqFont loaded(1);
        ASSERT_TRUE(loaded.LoadMemory(fontbuilder::Build(font)));
        ASSERT_NE(loaded.GetGlyph(u'a', false), nullptr);
        EXPECT_EQ(loaded.GetGlyph(u'a', false)->GetPointCount(), limit);
        EXPECT_EQ(loaded.GetGlyph(u'b', false), nullptr);
    }
}

TEST(YqFont, BaseIsAddedToEveryGlyphPosition)
{
    Font font = SampleFont(2, false);
    // Build stores the first record's position as 118 - 40 = 78; a reader that left out the base
    // would look for it inside the index.
    font.base = 40;
    CYqFont loaded(1);
    ASSERT_TRUE(loaded.LoadMemory(fontbuilder::Build(font)));
    EXPECT_EQ(loaded.LoadedGlyphs(), 3);
    EXPECT_EQ(loaded.GetGlyph(u'B', false)->points.size(), 4u);
}

// 120 glyphs with the codes 100 to 219 in order.
Font ManyGlyphs()
{
    Font font;
    for (char16_t c = 100; c < 220; ++c)
        font.glyphs.push_back({c, 10, 10, "", {{{0, 0}, {1, 1}}}});
    return font;
}

TEST(YqFont, GlyphSearchFindsEveryCodeOfASortedIndex)
{
    // In blocks of 50 the 120 entries leave a last block of only 20, so the search also has to
    // cope with a short block.
    CYqFont font(1);
    ASSERT_TRUE(font.LoadMemory(fontbuilder::Build(ManyGlyphs())));
    for (char16_t c = 100; c < 220; ++c)
        EXPECT_NE(font.GetGlyph(c, false), nullptr) << int(c);
    // Below, between and above the codes of the index.
    EXPECT_EQ(font.GetGlyph(99, false), nullptr);
    EXPECT_EQ(font.GetGlyph(220, false), nullptr);
    EXPECT_EQ(font.GetGlyph(0xFFFF, true), &font.MissingGlyph());
}

TEST(YqFont, UnsortedIndexHidesCodesBehindALargerBlockEnd)
{
    // The first block of 50 entries now ends with 160: the search stops in it for every code
    // from 101 to 160, and 149 and 150 to 159 (in the second block) are not found.
    Font sample = ManyGlyphs();
    // Entry 49 now holds 160 and entry 60 holds 149; the other codes stay in place.
    std::swap(sample.glyphs[49].code, sample.glyphs[60].code);
    CYqFont font(1);
    ASSERT_TRUE(font.LoadMemory(fontbuilder::Build(sample)));
    EXPECT_NE(font.GetGlyph(160, false), nullptr);
    EXPECT_NE(font.GetGlyph(120, false), nullptr);
    EXPECT_EQ(font.GetGlyph(149, false), nullptr);
    EXPECT_EQ(font.GetGlyph(155, false), nullptr);
    // Code 200 is entry 100, in the third block. It is larger than the ends of the first two, 160
    // and 199, so the search gets past both.
    EXPECT_NE(font.GetGlyph(200, false), nullptr);
}

TEST(YqFont, LazyFontReadsGlyphsWhenAskedAndClosesItsFileOnClear)
{
    const std::u16string path = WriteFont("lazy.xqf", fontbuilder::Build(SampleFont(2, false)));
    CYqFont font(1);
    ASSERT_TRUE(font.LoadFile(path, false));
    EXPECT_EQ(font.LoadedGlyphs(), 0);
    // The index alone: three entries of 6 bytes. A glyph that is read adds its own MemorySize.
    EXPECT_EQ(font.Memory(), 18);
    const CYqGlyph* b = font.GetGlyph(u'B', false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(font.LoadedGlyphs(), 1);
    EXPECT_EQ(font.Memory(), 18 + b->MemorySize());
    // The same pointer again: the glyph is kept and not read a second time.
    EXPECT_EQ(font.GetGlyph(u'B', false), b);
    const int32_t memory = font.Memory();
    // Index 2 is 'B', which is already there: the call succeeds and must count neither glyph nor
    // memory twice. Index 3 lies behind the last entry and fails.
    EXPECT_TRUE(font.ReadGlyph({}, 2));
    EXPECT_EQ(font.LoadedGlyphs(), 1);
    EXPECT_EQ(font.Memory(), memory);
    EXPECT_FALSE(font.ReadGlyph({}, 3));
    EXPECT_TRUE(font.HasOpenFile());
    font.Clear();
    EXPECT_FALSE(font.HasOpenFile());
    EXPECT_EQ(font.Memory(), 0);
    EXPECT_TRUE(font.Name().empty());
}

TEST(YqFont, FindGlyphByNameReadsGlyphsAsNeeded)
{
    const std::u16string path = WriteFont("names.xqf", fontbuilder::Build(SampleFont(2, false)));
    CYqFont font(1);
    ASSERT_TRUE(font.LoadFile(path, false));
    char16_t code = 0;
    // Nothing has been read yet and names stand in the glyph records, so the search has to load
    // glyphs to compare them.
    const CYqGlyph* g = font.FindGlyphByName(u"A.alt", &code);
    EXPECT_EQ(code, u'A');
    EXPECT_EQ(g, font.GetGlyph(u'A', false));
    // Case counts in glyph names, and a name that is not found gives the placeholder, not null.
    EXPECT_EQ(font.FindGlyphByName(u"a.alt"), &font.MissingGlyph());
}

TEST(YqFont, CopyIsDeepAndMarksUnreadGlyphs)
{
    const std::u16string path = WriteFont("copy.xqf", fontbuilder::Build(SampleFont(2, true)));
    CYqFont source(1);
    ASSERT_TRUE(source.LoadFile(path, false));
    // Only 'A' is read before the copy, so the copy meets both a loaded and an unloaded glyph.
    const CYqGlyph* a = source.GetGlyph(u'A', false);
    ASSERT_NE(a, nullptr);
    CYqFont copy(2);
    copy.Copy(source);
    // The copy gets no open file, so it cannot fetch later what the source had not read.
    EXPECT_FALSE(copy.HasOpenFile());
    EXPECT_EQ(copy.Name(), u"testfont");
    const CYqGlyph* copiedA = copy.GetGlyph(u'A', false);
    ASSERT_NE(copiedA, nullptr);
    EXPECT_NE(copiedA, a);
    EXPECT_EQ(copiedA->points.size(), a->points.size());
    EXPECT_EQ(copiedA->flags, a->flags);
    // The outline and the flags are copied, but the glyph's name is not.
    EXPECT_TRUE(copiedA->name.empty());
    // B was never read: the copy has the placeholder with the inner mark for it.
    EXPECT_EQ(copy.GetGlyph(u'B', false)->points.size(), 10u);
}

TEST(YqFont, SetNameKeepsSixtyTwoCharactersAndIgnoresAnEmptyText)
{
    CYqFont font(1);
    font.SetName(u"simplex");
    font.SetName(u"");
    EXPECT_EQ(font.Name(), u"simplex");
    font.SetName(std::u16string(80, u'x'));
    EXPECT_EQ(font.Name().size(), 62u);
}

TEST(YqFont, HeaderNameIsCutToThirtyCharacters)
{
    Font sample = SampleFont(2, false);
    // The header has 48 bytes for the name, from 8 to 55, so 47 letters fill it and leave a
    // closing zero. The cut to 30 is therefore the reader's own.
    sample.name = std::string(47, 'n');
    CYqFont font(1);
    ASSERT_TRUE(font.LoadMemory(fontbuilder::Build(sample)));
    EXPECT_EQ(font.Name(), std::u16string(30, u'n'));
}

TEST(YqFont, NameMatchesFileNameWithExtensionAndInternalNameWithout)
{
    std::filesystem::create_directories(std::filesystem::temp_directory_path() / Scratch() / "match");
    const Bytes bytes = fontbuilder::Build(SampleFont(2, false));
    const std::u16string path = WriteFont(std::filesystem::path("match") / "Stencil.zvf", bytes);
    CYqFont fromFile(1);
    ASSERT_TRUE(fromFile.LoadFile(path, true));
    CYqFont fromMemory(2);
    ASSERT_TRUE(fromMemory.LoadMemory(bytes));
    // A text with an extension is compared with the file's name, without regard to case or to
    // which extension it is: stencil.xqf finds Stencil.zvf. Without an extension the internal name
    // testfont counts, so plain stencil fits neither font. The font from memory has no file name
    // of its own, and testfont.zvf matches its internal name.
    struct Case {
        const char16_t* text;
        bool file;
        bool memory;
    } const cases[] = {
        {u"stencil.xqf", true, false},   {u"STENCIL.zvf", true, false}, {u"stencil", false, false},
        {u"TestFont", true, true},       {u"testfont.zvf", false, true}, {u"other.xqf", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(yqFontNameMatches(c.text, fromFile), c.file);
        EXPECT_EQ(yqFontNameMatches(c.text, fromMemory), c.memory);
    }
}

TEST(YqFont, FileNameOfAnOpenFontFileComesFromItsHeader)
{
    const std::u16string path = WriteFont("header.xqf", fontbuilder::Build(SampleFont(1, false)));
    std::u16string name;
    EXPECT_TRUE(yqFontFileName(yqOpenCFile(path, false), name));
    // The name comes from inside the file; the file itself is called header.
    EXPECT_EQ(name, u"testfont");
    // Signature and version are valid, but the file ends at byte 8, where the name would begin.
    const std::u16string shortFile = testfiles::Write(Scratch() / "header_short.xqf", "XQFONT02");
    EXPECT_FALSE(yqFontFileName(yqOpenCFile(shortFile, false), name));
    EXPECT_FALSE(yqFontFileName(nullptr, name));
}

#ifndef _WIN32
TEST(YqFont, TrueTypeFaceIsRefusedWhereThePlatformHasNone)
{
    CYqFont font(1);
    EXPECT_FALSE(font.CreateTrueType(u"DejaVu Sans"));
    // The font counts as TrueType even after the refusal, and so GetGlyph gives null although the
    // placeholder is asked for, unlike a vector font whose load failed.
    EXPECT_TRUE(font.IsTrueType());
    EXPECT_EQ(font.GetGlyph(u'A', true), nullptr);
}
#endif

} // namespace
