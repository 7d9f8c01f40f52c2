// The colour palette file: written byte for byte, read back, hand-edited and hostile files taken
// line by line without harm, the built-in palette by name, and the file replaced whole.
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/yqfileutil.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_palette_file.h"
#include "engine/database/db_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the palette file on two levels: as text in memory, made by dbPaletteFileText and parsed
// by dbPaletteFileRead, and as a file on disk through dbPaletteSave and dbPaletteLoad. The text
// tests work on local palettes, whereas saving and loading go through the shared palette in
// dbState(). The reader works line by line: a line it cannot use is skipped, and the result is the
// number of lines taken. PaletteBytes only views its string, so the string has to outlive the call
// that reads the span.
std::span<const uint8_t> PaletteBytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Returns only lines closed by CR LF. Text after the last one is dropped here, so the caller
// compares the total size as well.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Widens one char to one char16_t without decoding, so the path has to be plain ASCII.
std::u16string Wide(const std::filesystem::path& path)
{
    const std::string s = path.string();
    return {s.begin(), s.end()};
}

} // namespace

TEST(DbPaletteFile, TheFileHas256CrLfLinesWithByBlockAndForegroundInPlace)
{
    DbPalette palette = dbPaletteDefaults();
    palette[200] = dbRgb(1, 22, 255);
    const std::string text = dbPaletteFileText(palette);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 256u);
    // Adds two bytes per line for CR LF; the sum equals the text size only if nothing follows the
    // last line.
    EXPECT_EQ(text.size(), [&] {
        size_t n = 0;
        for (const std::string& l : lines)
            n += l.size() + 2;
        return n;
    }()) << "every line ends with CR LF, nothing else";
    EXPECT_EQ(lines[0], "  0   0   0   0 ByBlock");
    EXPECT_EQ(lines[1], "  1 255   0   0 1");
    // The line of entry 7 carries index 0, like that of entry 0, so neither is taken when the file
    // is read.
    EXPECT_EQ(lines[7], "  0   0   0   0 Foreground");
    EXPECT_EQ(lines[200], "200   1  22 255 200");
    EXPECT_EQ(lines[255], "255 255 255 255 255");
    yqWriteFuzzSeed("palette", text, 0);

    // Read back into any palette, it gives the same entries; 0 and 7 are never taken.
    DbPalette back{};
    // 256 lines less the two with index 0 make 254. The palette starts as zeros, so entries 0 and
    // 7 must still be zero afterwards.
    EXPECT_EQ(dbPaletteFileRead(PaletteBytes(text), back), 254u);
    for (size_t i = 1; i < kDbPaletteSize; ++i) {
        if (i != 7) {
            EXPECT_EQ(back[i], palette[i]) << i;
        }
    }
    EXPECT_EQ(back[0], 0u);
    EXPECT_EQ(back[7], 0u);
}

// Components are taken modulo 256: 256 becomes 0, 511 and 767 become 255, -1 and -257 become 255.
// The index is not wrapped: 4294967297 is 2^32 + 1 and must not reach entry 1. A last line without
// a line feed is not taken either.
TEST(DbPaletteFile, EachLineIsTakenOnlyWhenItBeginsWithFourNumbersForAnEntryThatLoads)
{
    const struct {
        const char* what;
        std::string line;
        size_t index;     // the entry the line should change (0: none)
        uint32_t colour;
    } cases[] = {
        {"a written line", "  1  10  20  30 1\n", 1, dbRgb(10, 20, 30)},
        {"tabs and text after", "5\t1\t2\t3 anything\r\n", 5, dbRgb(1, 2, 3)},
        {"components above 255", "2 256 511 767 2\n", 2, dbRgb(0, 255, 255)},
        {"negative components", "3 -1 -256 -257\n", 3, dbRgb(255, 0, 255)},
        // 10^23 - 1 is 255 modulo 256.
        {"a component of many digits", "4 99999999999999999999999 0 0\n", 4, dbRgb(255, 0, 0)},
        {"index 0", "0 1 2 3\n", 0, 0},
        {"index 7", "7 1 2 3\n", 0, 0},
        {"index 256", "256 1 2 3\n", 0, 0},
        {"a huge index", "4294967297 1 2 3\n", 0, 0},
        {"a negative index", "-3 1 2 3\n", 0, 0},
        {"three numbers", "6 1 2\n", 0, 0},
        {"garbage", "red green blue\n", 0, 0},
        {"an empty line", "\n", 0, 0},
        {"no line feed", "9 1 2 3", 0, 0},
        {"a line too long", "9 1 2 3" + std::string(400, ' ') + "\n", 0, 0},
    };
    for (const auto& c : cases) {
        DbPalette palette = dbPaletteDefaults();
        const size_t taken = dbPaletteFileRead(PaletteBytes(c.line), palette);
        DbPalette expected = dbPaletteDefaults();
        if (c.index)
            expected[c.index] = c.colour;
        EXPECT_EQ(taken, c.index ? 1u : 0u) << c.what;
        // Compares the whole palette, so a write to some other entry is noticed too.
        EXPECT_EQ(palette, expected) << c.what;
    }
}

TEST(DbPaletteFile, AHandEditedFileChangesOnlyItsGoodLinesAndNoMoreThan256Lines)
{
    std::string text = "# my palette\n10 1 1 1\nbad\n7 9 9 9\n11 2 2 2 trailing\n";
    for (int i = 0; i < 300; ++i)
        text += "12 " + std::to_string(i) + " 0 0\n";
    DbPalette palette = dbPaletteDefaults();
    // The first five lines yield two entries, 10 and 11, but all five count towards the limit of
    // 256. That leaves 251 of the 300 lines for entry 12, with values 0 to 250. Each repeat is
    // counted and the last one read wins.
    EXPECT_EQ(dbPaletteFileRead(PaletteBytes(text), palette), 2u + 251u);
    EXPECT_EQ(palette[10], dbRgb(1, 1, 1));
    EXPECT_EQ(palette[11], dbRgb(2, 2, 2));
    EXPECT_EQ(palette[7], dbPaletteDefaults()[7]);
    EXPECT_EQ(palette[12], dbRgb(250, 0, 0)) << "line 256 is the last read";
    yqWriteFuzzSeed("palette", text.substr(0, 80), 1);
}

// Saving reads dbState().palette and loading writes to it, so the steps build on each other and
// their order matters.
TEST(DbPaletteFile, TheFileIsSavedWholeLoadedBackAndTheBuiltInPaletteComesByName)
{
    const YqKeep<DbPalette> kept{dbState().palette};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "db_palette_file_test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "mine.zvp";
    // Removes what an earlier run may have left, so the file read below can only come from this
    // save.
    std::filesystem::remove(file);
    dbState().palette[33] = dbRgb(4, 5, 6);
    ASSERT_TRUE(dbPaletteSave(Wide(file)));
    {
        // Opened as binary, so that the CR LF pairs reach the comparison unchanged.
        std::ifstream in(file, std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        EXPECT_EQ(read.str(), dbPaletteFileText(dbState().palette));
    }
    // No temporary file is left beside it.
    for (const auto& item : std::filesystem::directory_iterator(folder))
        EXPECT_NE(item.path().filename().string().rfind("mine.zvp.", 0), 0u) << item.path();

    // Putting the defaults back first removes the mark in entry 33; finding it again after the
    // next load shows that it came from the file.
    ASSERT_TRUE(dbPaletteLoad(kDbPaletteDefaultName));
    EXPECT_EQ(dbState().palette, dbPaletteDefaults());
    ASSERT_TRUE(dbPaletteLoad(Wide(file)));
    EXPECT_EQ(dbState().palette[33], dbRgb(4, 5, 6));

    // A file that cannot be read changes nothing; nor does one of another kind.
    EXPECT_FALSE(dbPaletteLoad(Wide(folder / "missing.zvp")));
    EXPECT_EQ(dbState().palette[33], dbRgb(4, 5, 6));
    {
        // The inner block closes the stream, so the bytes are on file before the load opens it.
        std::ofstream other(folder / "other.zvp", std::ios::binary);
        other << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    }
    // The answer is true although no line is taken: it tells that the file could be read, not that
    // it held any colours.
    EXPECT_TRUE(dbPaletteLoad(Wide(folder / "other.zvp")));
    EXPECT_EQ(dbState().palette[33], dbRgb(4, 5, 6));
    // Saved into a folder that does not exist: false, nothing written.
    EXPECT_FALSE(dbPaletteSave(Wide(folder / "none" / "x.zvp")));
    std::error_code ignored;
    // With an error code, a failed clean-up does not throw and so does not fail the test.
    std::filesystem::remove_all(folder, ignored);
}
