// Behaviour of the language table: lookups, its key index, and the language file.
#include "zv_test_paths.h"
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqlang.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// The pairs of the fixture deutsch42.lng, in file order (language 42, "Deutsch").
const Pairs kGermanPairs = {
    {u"DG_CANCEL", u"Abbrechen"},
    {u"CMD_LINE", u"Linie"},
    {u"PROP_BLKATT", u"Blockattribute"},
    {u"PROP_SIZE", u"Gr\u00f6\u00dfe in \u20ac \U0001F600"},
    {u"MSG_EMPTY", u""},
    {u"PROP_BLKATT", u"Attribute"},
    {u"NOT_KNOWN", u"Unbekannt"},
};

// A small built-in table with one repeated key, as the English table has.
const Pairs kEnglishPairs = {
    {u"DG_CANCEL", u"Cancel"},
    {u"CMD_LINE", u"Line"},
    {u"PROP_BLKATT", u"Block Attributes"},
    {u"PROP_SIZE", u"Size"},
    {u"MSG_EMPTY", u"Nothing to do"},
    {u"PROP_BLKATT", u"Attributes"},
};

// Appends the pairs to whatever the table already holds, so a caller that needs a known table
// clears or re-initialises it first. A repeated key is passed on twice and becomes two entries.
void Fill(const Pairs& pairs)
{
    for (const auto& [key, text] : pairs)
        yqLangAdd(key, text);
}

// Walks the entries themselves rather than looking keys up, since a lookup reaches just the first
// entry of a repeated key. The result shows order, duplicates and texts in one comparison.
Pairs Table()
{
    Pairs pairs;
    for (const CYqLangStr* e = yqLangFirst(); e; e = e->NextEntry())
        pairs.emplace_back(e->Key(), e->Text());
    return pairs;
}

// A language file put together unit by unit, little-endian.
struct FileBytes {
    std::vector<uint8_t> bytes;

    // Low byte first: 0x7A65 is stored as 65 7A. Two bytes are written whatever the value, so bits
    // above the lowest 16 would be lost.
    FileBytes& Count(uint32_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    // Writes no count in front. The header needs this form, and so do the damaged files whose
    // count must disagree with the units that follow.
    FileBytes& Units(std::u16string_view text)
    {
        for (const char16_t unit : text)
            Count(unit);
        return *this;
    }
    // The count is in UTF-16 units, not bytes or characters: "Deutsch" gives a count of 7 and 14
    // bytes, and an emoji stored as a surrogate pair counts as 2.
    FileBytes& Text(std::u16string_view text) { return Count(static_cast<uint32_t>(text.size())).Units(text); }
    FileBytes& Record(std::u16string_view key, std::u16string_view text) { return Text(key).Text(text); }
    // The 16-byte header: the given units padded with zero units.
    FileBytes& Header(std::u16string_view units)
    {
        std::u16string header(units);
        // Eight units of two bytes make the 16 bytes. "ZVLNG7" gets two zero units, while
        // "ZVLNG123" fills the header and leaves no terminating zero. Anything longer than eight
        // units would be cut here.
        header.resize(8, u'\0');
        return Units(header);
    }
    // The marker stands where the next record's key count would be, so a reader can tell it from a
    // record by its value alone, 31333.
    FileBytes& End() { return Count(0x7A65); }
};

// A file that cannot be opened gives an empty vector, not an error, so a caller that depends on
// the contents has to check the size itself.
std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // Truncation matters because tests write the same name again and again: without it a shorter
    // file would keep the tail of the longer one before it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The files target reads a language file after a first byte of 0.
    static int seeds = 0;
    // The first byte is built with the count constructor because a plain "\0" literal would
    // convert to an empty string. The static counter gives each file written in one run its own
    // seed number.
    yqWriteFuzzSeed("files", std::string(1, '\0') + std::string(bytes.begin(), bytes.end()), seeds++);
}

fs::path FixturePath(const char* name)
{
    return fs::path(zvTestDataDir) / name;
}

// The table and langState() are shared by the whole process, so they are reset on both sides of a
// test. Neither a leftover from an earlier test nor one from this test can then change a result.
class YqLangTable : public ::testing::Test {
protected:
    void SetUp() override { yqLangInit(); }
    void TearDown() override { yqLangInit(); }
};

// Adds a scratch folder to the table reset. The base set-up runs first and the base tear-down
// last, so the folder exists only between the two resets.
class YqLangFile : public YqLangTable {
protected:
    void SetUp() override
    {
        YqLangTable::SetUp();
        scratch = std::make_unique<ScratchFolder>("zv_lang");
        folder = scratch->Path();
    }
    void TearDown() override
    {
        scratch.reset();
        YqLangTable::TearDown();
    }

    // Returns UTF-16 because the load and save functions take their paths in that form.
    std::u16string File(const char* name) const { return (folder / name).u16string(); }

    // Writes the bytes to a file of the folder and loads it.
    bool LoadBytes(const std::vector<uint8_t>& bytes)
    {
        WriteBytes(File("made.lng"), bytes);
        return yqLangLoad(File("made.lng"));
    }

    std::unique_ptr<ScratchFolder> scratch;
    fs::path folder;
};

} // namespace

// A lookup compares the whole key exactly: another case, a trailing blank or a missing last letter
// all count as a different key. yqLangText then hands back the key it was asked for, whereas
// yqLangFind reports the miss as null.
TEST_F(YqLangTable, MissingKeyGivesTheKeyItselfAndCaseMatters)
{
    Fill(kEnglishPairs);
    EXPECT_EQ(yqLangText(u"DG_CANCEL"), u"Cancel");
    EXPECT_EQ(yqLangText(u"dg_cancel"), u"dg_cancel");
    EXPECT_EQ(yqLangText(u"DG_CANCEL "), u"DG_CANCEL ");
    EXPECT_EQ(yqLangText(u"DG_CANCE"), u"DG_CANCE");
    EXPECT_EQ(yqLangFind(u"dg_cancel"), nullptr);
    EXPECT_EQ(yqLangText(u""), u"");
}

TEST_F(YqLangTable, RepeatedKeyFindsTheFirstEntry)
{
    Fill(kEnglishPairs);
    EXPECT_EQ(yqLangText(u"PROP_BLKATT"), u"Block Attributes");
    // Compares addresses, since two entries carry this key. The third entry of the table is the
    // earlier of them.
    EXPECT_EQ(yqLangFind(u"PROP_BLKATT"), yqLangFirst()->NextEntry()->NextEntry());
}

TEST_F(YqLangTable, ClearForgetsEveryKeyAndTheFileButNotTheLanguage)
{
    Fill(kEnglishPairs);
    langState().languageNumber = 5;
    langState().languageFile = u"x.lng";
    yqLangClear();
    EXPECT_EQ(yqLangFirst(), nullptr);
    EXPECT_EQ(yqLangFind(u"CMD_LINE"), nullptr);
    EXPECT_TRUE(langState().languageFile.empty());
    EXPECT_EQ(langState().languageNumber, 5);

    // Adding a key that was there before the clear shows that the index takes new entries again
    // and does not answer from the old ones.
    yqLangAdd(u"CMD_LINE", u"Again");
    EXPECT_EQ(yqLangText(u"CMD_LINE"), u"Again");

    // Initialising goes further than clearing: it also puts the language number back to 1, where
    // the clear above left it at 5.
    yqLangInit();
    EXPECT_EQ(langState().languageNumber, 1);
    EXPECT_EQ(yqLangFind(u"CMD_LINE"), nullptr);
}

TEST_F(YqLangTable, SetKeyKeepsLookupsOnTheFirstEntryWithTheKey)
{
    // Entries A1 B A2 C in table order.
    struct Case {
        const char* what;
        int entry; // index of the renamed entry
        std::u16string newKey;
        std::vector<std::pair<std::u16string, int>> expected; // key -> index of the found entry, -1 none
    };
    // In the first case entry 0 becomes D, so a lookup of A has to move on to entry 2. In the
    // fourth, entry 3 takes the key B, but B still finds entry 1 because the earlier entry wins,
    // and C finds nothing.
    const std::vector<Case> cases = {
        {"first of a repeated key renamed", 0, u"D", {{u"A", 2}, {u"D", 0}, {u"B", 1}}},
        {"second of a repeated key renamed", 2, u"D", {{u"A", 0}, {u"D", 2}}},
        {"renamed to a key held later", 1, u"C", {{u"C", 1}, {u"B", -1}}},
        {"renamed to a key held earlier", 3, u"B", {{u"B", 1}, {u"C", -1}}},
        {"renamed to its own key", 0, u"A", {{u"A", 0}}},
        {"renamed to the other of a repeated key", 2, u"A", {{u"A", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        yqLangClear();
        Fill({{u"A", u"a1"}, {u"B", u"b"}, {u"A", u"a2"}, {u"C", u"c"}});
        std::vector<CYqLangStr*> entries;
        // The pointers are gathered before the rename so that the expected indexes refer to the
        // original table order. A rename changes the key of an entry but not its place.
        for (CYqLangStr* e = yqLangFirst(); e; e = e->NextEntry())
            entries.push_back(e);
        entries[c.entry]->SetKey(c.newKey);
        for (const auto& [key, index] : c.expected)
            EXPECT_EQ(yqLangFind(key), index < 0 ? nullptr : entries[index]) << "key of " << key.size() << " units";
    }
}

TEST_F(YqLangTable, EntryOutsideTheTableChangesItsKeyAlone)
{
    yqLangAdd(u"A", u"a");
    // The loose entry starts with the same key as one in the table. Renaming it must neither drop
    // A from the index nor bring B into it, because it was never added.
    CYqLangStr loose(u"A", u"other");
    loose.SetKey(u"B");
    EXPECT_EQ(loose.Key(), u"B");
    EXPECT_EQ(yqLangFind(u"B"), nullptr);
    EXPECT_EQ(yqLangText(u"A"), u"a");
}

// Number 42 and the name supply the header and name of the file, and the table supplies its
// records in order. The repeated PROP_BLKATT and the empty text are written as records of their
// own, so the pairs must match the fixture one for one.
TEST_F(YqLangFile, WrittenFileMatchesTheFixtureByteForByte)
{
    Fill(kGermanPairs);
    langState().languageNumber = 42;
    langState().languageName = u"Deutsch";
    const std::u16string path = File("out.lng");
    ASSERT_TRUE(yqLangSave(path));
    // A successful save remembers its path just as a successful load does.
    EXPECT_EQ(langState().languageFile, path);
    EXPECT_EQ(ReadBytes(path), ReadBytes(FixturePath("deutsch42.lng")));
}

TEST_F(YqLangFile, FixtureReplacesTextsOfKnownKeysOnly)
{
    Fill(kEnglishPairs);
    const std::u16string path = FixturePath("deutsch42.lng").u16string();
    ASSERT_TRUE(yqLangLoad(path));
    EXPECT_EQ(langState().languageNumber, 42);
    EXPECT_EQ(langState().languageName, u"Deutsch");
    EXPECT_EQ(langState().languageFile, path);
    const Pairs expected = {
        {u"DG_CANCEL", u"Abbrechen"},
        {u"CMD_LINE", u"Linie"},
        {u"PROP_BLKATT", u"Attribute"}, // both records of the key land on its first entry
        {u"PROP_SIZE", u"Gr\u00f6\u00dfe in \u20ac \U0001F600"},
        {u"MSG_EMPTY", u"Nothing to do"}, // an empty text keeps the old one
        {u"PROP_BLKATT", u"Attributes"},
    };
    EXPECT_EQ(Table(), expected); // and the unknown key added nothing
    EXPECT_EQ(yqLangText(u"NOT_KNOWN"), u"NOT_KNOWN");
}

// Saving and loading does not restore such a table. Both records are written, and on loading both
// go to the first entry with the key: entry 2 gets "Block Attributes" and then "Attributes", while
// entry 5 is not touched.
TEST_F(YqLangFile, SavedTableWithRepeatedKeyLoadsTheSecondTextIntoTheFirstEntry)
{
    Fill(kEnglishPairs);
    const std::u16string path = File("english.lng");
    ASSERT_TRUE(yqLangSave(path));
    ASSERT_TRUE(yqLangLoad(path));
    Pairs expected = kEnglishPairs;
    expected[2].second = u"Attributes";
    EXPECT_EQ(Table(), expected);
}

TEST_F(YqLangFile, HandMadeFilesLoadAsExpected)
{
    struct Case {
        const char* what;
        FileBytes file;
        bool loads;
        // For a file that fails to load this is 1, the number yqLangInit sets, because a failed
        // load must leave the number alone.
        int32_t number;
        std::u16string name;
        Pairs table; // after the load
    };
    const std::u16string key41(41, u'K');
    // "AB" stands before "A" so that one case can read a short key straight after a longer one. If
    // the B were left over from the first key, the second record would hit the wrong entry.
    const Pairs start = {{u"AB", u"old ab"}, {u"A", u"old a"}, {key41, u"old 41"}};
    // Header and an empty name.
    const auto file = [](std::u16string_view header) { return FileBytes().Header(header).Text(u""); };
    // The damaged files each break one rule. U+014C has the low byte of "L", so the magic must be
    // compared in whole units. The name that is too long promises 5 units and supplies 4. A
    // missing end marker is a failure even when the records before it are complete, and the valid
    // record for "A" ahead of an overlong key is not applied either.
    const std::vector<Case> cases = {
        {"first record is the end marker", FileBytes().Header(u"ZVLNG03").Text(u"Nederlands").End(), true, 3,
         u"Nederlands", start},
        {"single digit", file(u"ZVLNG7").End(), true, 7, u"", start},
        {"three digits fill the header", file(u"ZVLNG123").End(), true, 123, u"", start},
        {"no digits", file(u"ZVLNG").End(), true, 0, u"", start},
        {"digits end at a non-digit", file(u"ZVLNG4x5").End(), true, 4, u"", start},
        {"key of 41 units", file(u"ZVLNG02").Record(key41, u"new 41").End(), true, 2, u"",
         {{u"AB", u"old ab"}, {u"A", u"old a"}, {key41, u"new 41"}}},
        {"short key after a longer one", file(u"ZVLNG02").Record(u"AB", u"x").Record(u"A", u"y").End(),
         true, 2, u"", {{u"AB", u"x"}, {u"A", u"y"}, {key41, u"old 41"}}},
        {"name of 40 units keeps 31", FileBytes().Header(u"ZVLNG02").Text(std::u16string(40, u'n')).End(), true, 2,
         std::u16string(31, u'n'), start},
        {"name of 600 units", FileBytes().Header(u"ZVLNG02").Text(std::u16string(600, u'n')).End(), true, 2,
         std::u16string(31, u'n'), start},
        {"bytes after the end marker", file(u"ZVLNG02").End().Units(u"junk"), true, 2, u"", start},
        {"lower-case magic", file(u"zVLNG02").End(), false, 1, u"", start},
        {"last magic unit differs", file(u"ZVLNH02").End(), false, 1, u"", start},
        {"magic unit with a high byte", file(u"ZV\u014CNG02").End(), false, 1, u"", start},
        {"name longer than the file", FileBytes().Header(u"ZVLNG02").Count(5).Units(u"abcd"), false, 1, u"", start},
        {"no end marker", file(u"ZVLNG02").Record(u"A", u"new a"), false, 1, u"", start},
        {"key longer than the file", file(u"ZVLNG02").Record(u"A", u"y").Count(300).Units(u"AB").End(),
         false, 1, u"", start},
        {"text longer than the file", file(u"ZVLNG02").Count(1).Units(u"A").Count(9).Units(u"ab").End(),
         false, 1, u"", start},
        {"empty file", FileBytes(), false, 1, u"", start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A full reset for each case, since a load that succeeded has changed the number, name,
        // table and remembered file that the next case expects at their starting values.
        yqLangInit();
        Fill(start);
        EXPECT_EQ(LoadBytes(c.file.bytes), c.loads);
        EXPECT_EQ(langState().languageNumber, c.number);
        EXPECT_EQ(langState().languageName, c.name);
        EXPECT_EQ(Table(), c.table);
        EXPECT_EQ(langState().languageFile.empty(), !c.loads);
    }
}

TEST_F(YqLangFile, FileCutShortAtAnyLengthFailsAndChangesNothing)
{
    const std::vector<uint8_t> whole = ReadBytes(FixturePath("deutsch42.lng"));
    ASSERT_GT(whole.size(), 16u);
    Fill(kEnglishPairs);
    langState().languageNumber = 9;
    langState().languageName = u"English";
    // Stops one byte short of the whole file. Many of these cuts leave complete records in front,
    // and those must not reach the table, so a load may change something only once the end marker
    // has been read.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        // Set again for each length because the failed load clears it. Otherwise the check below
        // would pass from the second round on without testing anything.
        langState().languageFile = u"before.lng";
        const auto end = whole.begin() + static_cast<std::ptrdiff_t>(length);
        EXPECT_FALSE(LoadBytes(std::vector<uint8_t>(whole.begin(), end)));
        EXPECT_EQ(Table(), kEnglishPairs);
        EXPECT_EQ(langState().languageNumber, 9);
        EXPECT_EQ(langState().languageName, u"English");
        EXPECT_TRUE(langState().languageFile.empty());
    }
    // The whole file loads, which shows that the failures above come from the cut and not from the
    // fixture.
    EXPECT_TRUE(LoadBytes(whole));
}

TEST_F(YqLangFile, LongKeysAndTextsReadBackAsWritten)
{
    const std::u16string text65535(65535, u't');
    // The key lengths 31332 and 31334 lie on either side of the marker value and must be read as
    // ordinary counts. 65535 is the largest count two bytes can hold. The short last record is
    // found only if the reader has stepped over the long ones exactly.
    const Pairs longOnes = {
        {std::u16string(0x7A64, u'a'), u"just below the end marker"},
        {std::u16string(0x7A66, u'b'), u"just above the end marker"},
        {std::u16string(65535, u'c'), text65535},
        {u"LONG_TEXT", std::u16string(300, u'x')},
        {u"AFTER", u"still read"},
    };
    Fill(longOnes);
    const std::u16string path = File("long.lng");
    ASSERT_TRUE(yqLangSave(path));
    // With all texts overwritten, the table can match again only if the load really brings each
    // one back from the file.
    for (CYqLangStr* e = yqLangFirst(); e; e = e->NextEntry())
        e->SetText(u"changed");
    ASSERT_TRUE(yqLangLoad(path));
    EXPECT_EQ(Table(), longOnes);
}

TEST_F(YqLangFile, KeyThatCannotBeWrittenAsItselfStaysOutOfTheFile)
{
    // A key length of 0x7A65 is the end marker; a count cannot carry more than 65535 units.
    const std::u16string markerKey(0x7A65, u'm');
    const std::u16string hugeKey(65536, u'h');
    Fill({{u"BEFORE", u"b"}, {markerKey, u"m"}, {hugeKey, u"h"}, {u"AFTER", u"a"}});
    const std::u16string path = File("skip.lng");
    ASSERT_TRUE(yqLangSave(path));

    // The records before and after the two unwritable keys stand side by side, so a skipped entry
    // leaves neither a count nor a text behind. The header carries 01, the number after
    // initialisation.
    const std::vector<uint8_t> expected =
        FileBytes().Header(u"ZVLNG01").Text(u"").Record(u"BEFORE", u"b").Record(u"AFTER", u"a").End().bytes;
    EXPECT_EQ(ReadBytes(path), expected);

    for (CYqLangStr* e = yqLangFirst(); e; e = e->NextEntry())
        e->SetText(u"changed");
    ASSERT_TRUE(yqLangLoad(path));
    EXPECT_EQ(yqLangText(u"BEFORE"), u"b");
    EXPECT_EQ(yqLangText(u"AFTER"), u"a");
    // The entry is still in the table and can be found, but the file has no record for it, so the
    // load leaves its text as it was.
    EXPECT_EQ(yqLangText(markerKey), u"changed");
}

TEST_F(YqLangFile, TextBeyondACountIsCutWithoutSplittingAPair)
{
    std::u16string plain(70000, u'p');
    // 65534 single units and two pairs make 65538 units. A cut at 65535 would keep the first half
    // of the first pair, so the text has to end one unit earlier, at 65534. The plain text has no
    // pair there and keeps the full 65535.
    std::u16string paired(65534, u'q');
    paired += u"\U0001F600\U0001F600";
    Fill({{u"PLAIN", plain}, {u"PAIRED", paired}});
    const std::u16string path = File("cut.lng");
    ASSERT_TRUE(yqLangSave(path));
    ASSERT_TRUE(yqLangLoad(path));
    EXPECT_EQ(yqLangText(u"PLAIN"), plain.substr(0, 65535));
    EXPECT_EQ(yqLangText(u"PAIRED"), paired.substr(0, 65534));
}

TEST_F(YqLangFile, LanguageNumberNeedsTheHeaderDigits)
{
    struct Case {
        int32_t number;
        std::u16string header; // empty: the save fails
    };
    // Numbers below 10 are padded to two digits and three digits still fit the eight-unit header.
    // 1000 would need a ninth unit and -1 has no digits to write, so both saves fail.
    const std::vector<Case> cases = {
        {0, u"ZVLNG00"}, {7, u"ZVLNG07"}, {99, u"ZVLNG99"}, {999, u"ZVLNG999"}, {1000, u""}, {-1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        langState().languageNumber = c.number;
        langState().languageName = std::u16string(35, u'n');
        const std::u16string path = File("number.lng");
        // All cases use the same name. Without the removal, the file saved for 999 would still be
        // there when the failing save of 1000 is checked for having created nothing.
        fs::remove(fs::path(path));
        langState().languageFile = u"before.lng";
        EXPECT_EQ(yqLangSave(path), !c.header.empty());
        if (c.header.empty()) {
            EXPECT_FALSE(fs::exists(fs::path(path)));
            EXPECT_TRUE(langState().languageFile.empty());
            continue;
        }
        EXPECT_EQ(ReadBytes(path), FileBytes().Header(c.header).Text(std::u16string(31, u'n')).End().bytes);
        // None of the cases uses 555, so the number compared below can only have come from the
        // file.
        langState().languageNumber = 555;
        ASSERT_TRUE(yqLangLoad(path));
        EXPECT_EQ(langState().languageNumber, c.number);
    }
}

TEST_F(YqLangFile, FileNamesAreUtf16)
{
    Fill(kEnglishPairs);
    // The name mixes a letter outside ASCII, a currency sign and a surrogate pair. Checking it
    // through the filesystem library shows that the file got this very name and not a converted
    // one.
    const std::u16string path = (folder / u"spr\u00e5k \u20ac \U0001F600.lng").u16string();
    ASSERT_TRUE(yqLangSave(path));
    EXPECT_TRUE(fs::exists(fs::path(path)));
    EXPECT_TRUE(yqLangLoad(path));
}

TEST_F(YqLangFile, UnopenableFilesFailAndForgetTheRememberedFile)
{
    Fill(kEnglishPairs);
    const std::vector<std::u16string> paths = {
        File("missing.lng"),
        (folder / "no folder" / "x.lng").u16string(),
        u"",
        File("zero") + u'\0' + u"unit.lng",
    };
    for (const std::u16string& path : paths) {
        SCOPED_TRACE(path.size());
        langState().languageFile = u"before.lng";
        EXPECT_FALSE(yqLangLoad(path));
        EXPECT_TRUE(langState().languageFile.empty());
        // The first path merely names a file that does not exist yet, so saving there would
        // succeed. The other three cannot be opened for writing either.
        if (path != paths[0]) {
            langState().languageFile = u"before.lng";
            EXPECT_FALSE(yqLangSave(path));
            EXPECT_TRUE(langState().languageFile.empty());
        }
    }
    // The last path has a zero unit in its middle. Had it been cut there, the save would have
    // created a file called "zero".
    EXPECT_FALSE(fs::exists(folder / "zero"));
    EXPECT_EQ(Table(), kEnglishPairs);
}
