// The editor's language files: what the reader takes and refuses within the editor's bounds, and
// what the writer writes, read back by the same reader and by the engine's language table.
#include "tools/parlune/tests/lng_test_support.h"

#include "engine/base/tests/scratch_folder.h"
#include "include/zorvik.h"
#include "support/files/tests/zv_file_size_limit.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Builds language files unit by unit or through the editor's writer, then checks what the reader
// makes of them and which bytes land on disk. Hand-built files go through the fixture, which
// writes them into a scratch folder and loads them from there; saved ones are compared byte for
// byte or loaded again. Lists are flattened to key and text pairs in link order, so one comparison
// covers order, duplicates and content. The last test shares the engine's process-wide string
// table, so its steps depend on their order.
std::vector<std::pair<std::u16string, std::u16string>> Entries(const LngList& list)
{
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    for (const CYqObject* item = list.entries.First(); item; item = item->Next()) {
        const auto* e = static_cast<const CYqLangStr*>(item);
        pairs.emplace_back(e->Key(), e->Text());
    }
    return pairs;
}

class LngFile : public ::testing::Test {
protected:
    // Each call overwrites the same in.lng, so a test can load many variants in a loop. With seed
    // set, the bytes are also kept as a fuzz seed, which is meant for files that read
    // successfully.
    bool Load(const LngBytes& bytes, LngList& list, bool seed = false)
    {
        lngWriteBytes(folder.Path() / "in.lng", bytes.bytes, seed);
        return lngFileLoad(folder.File("in.lng"), list);
    }
    ScratchFolder folder{"parlune"};
};

TEST_F(LngFile, AFileReadsWithItsNumberNameAndEntriesInFileOrder)
{
    LngList list;
    // B comes twice with different texts: the reader must keep both entries and not merge or sort
    // them. The empty text of A checks that a zero count still leaves the next record aligned.
    ASSERT_TRUE(Load(LngBytes().Header(u"ZVLNG07").Text(u"Deutsch").Record(u"B", u"b\tx").Record(u"A", u"").Record(u"B", u"2").End(),
                     list, true));
    EXPECT_EQ(list.number, 7) << "a language number other than 01 reads";
    EXPECT_EQ(list.name, u"Deutsch");
    EXPECT_EQ(Entries(list), (decltype(Entries(list)){{u"B", u"b\tx"}, {u"A", u""}, {u"B", u"2"}}));
}

TEST_F(LngFile, HeadersAreCheckedByTheirFirstFiveCharacters)
{
    // Short headers are padded with zero units to eight, while ZVLNG123 fills all eight and leaves
    // no terminating zero. ZVLN01 fails because its fifth unit is 0 instead of G, and the empty
    // header is sixteen zero bytes.
    const std::pair<std::u16string, bool> cases[] = {
        {u"ZVLNG01", true}, {u"ZVLNG", true},  {u"ZVLNG123", true}, {u"ZVLNGxx", true},
        {u"zvlng01", false}, {u"ZVLN01", false}, {u"XQLNG01", false}, {u"", false},
    };
    for (const auto& [header, good] : cases) {
        LngList list;
        EXPECT_EQ(Load(LngBytes().Header(header).Text(u"N").Record(u"K", u"t").End(), list), good)
            << std::string(header.begin(), header.end());
    }
}

TEST_F(LngFile, EveryLengthIsTakenAtItsLimitAndRefusedPastIt)
{
    struct Case {
        size_t keyUnits;
        size_t textUnits;
        bool good;
    };
    // Keys may hold 40 units and texts 250; one more of either refuses the file. An empty key with
    // an empty text is valid. 31333 is no real key length but 0x7A65, the end marker, so that row
    // stands for a file without records.
    const Case cases[] = {{40, 250, true}, {41, 1, false}, {1, 251, false}, {0, 0, true}, {31333, 0, true}};
    for (const Case& c : cases) {
        LngList list;
        LngBytes bytes;
        bytes.Header().Text(u"N");
        if (c.keyUnits == 31333)
            bytes.Count(31333); // the end marker in a key's place ends the file
        else
            bytes.Record(std::u16string(c.keyUnits, u'k'), std::u16string(c.textUnits, u't')).End();
        // The expected result doubles as the seed flag, so the refused files do not become seeds.
        EXPECT_EQ(Load(bytes, list, c.good), c.good) << c.keyUnits << " " << c.textUnits;
        // The end marker row loads an empty list, and indexing its first entry would read past the
        // vector.
        if (c.good && c.keyUnits != 31333) {
            ASSERT_EQ(list.entries.Count(), 1u);
            EXPECT_EQ(Entries(list)[0].first.size(), c.keyUnits) << "keys are kept whole";
        }
    }
}

TEST_F(LngFile, ALongLanguageNameIsReadWithinItsLengthAndKeptCut)
{
    // 31 units fit and 32 is the first length that is cut. The reader must still step over the
    // full stored count: if it stopped after 31 units of 600, the rest of the name would be taken
    // for the first key's length.
    for (const size_t units : {size_t{31}, size_t{32}, size_t{511}, size_t{512}, size_t{600}}) {
        LngList list;
        ASSERT_TRUE(Load(LngBytes().Header().Text(std::u16string(units, u'n')).Record(u"K", u"after").End(), list))
            << units;
        EXPECT_EQ(list.name, std::u16string(31, u'n'));
        EXPECT_EQ(Entries(list), (decltype(Entries(list)){{u"K", u"after"}})) << "the records after it are whole";
    }
}

TEST_F(LngFile, AFileCutShortAtAnyLengthIsRefusedAndTheListKept)
{
    LngBytes whole;
    whole.Header().Text(u"Name").Record(u"KEY", u"text").Record(u"OTHER", u"more").End();
    // The whole file is 68 bytes: 16 of header, 10 of name, 18 and 22 of records, 2 of end marker.
    // Sizes 0 to 67 are tried, so odd sizes split a unit, and at 66 both records are complete but
    // the missing marker alone must refuse the file.
    for (size_t size = 0; size < whole.bytes.size(); ++size) {
        LngList list;
        list.name = u"kept";
        list.Add(u"OLD", u"old");
        LngBytes cut;
        cut.bytes.assign(whole.bytes.begin(), whole.bytes.begin() + static_cast<ptrdiff_t>(size));
        EXPECT_FALSE(Load(cut, list)) << size;
        // The old name and entry must survive, so a load may change the list only once the whole
        // file has been read.
        EXPECT_EQ(list.name, u"kept");
        EXPECT_EQ(Entries(list), (decltype(Entries(list)){{u"OLD", u"old"}}));
    }
    LngList list;
    EXPECT_TRUE(Load(whole, list, true));
    EXPECT_FALSE(lngFileLoad(folder.File("missing.lng"), list));
}

TEST_F(LngFile, SavedFileHasItsHeaderRecordsAndEndMarker)
{
    LngList list;
    list.number = 1;
    list.name = u"Deutsch";
    lngListAdd(list, u"DG_OK", u"Gut");
    lngListAdd(list, u"EMPTY", u"");
    ASSERT_TRUE(lngFileSave(list, folder.File("out.lng")));
    const std::vector<uint8_t> expected =
        LngBytes().Header(u"ZVLNG01").Text(u"Deutsch").Record(u"DG_OK", u"Gut").Record(u"EMPTY", u"").End().bytes;
    EXPECT_EQ(lngReadBytes(folder.Path() / "out.lng"), expected);
    // The expected bytes come from the test's own builder, so the header is also compared with
    // literal bytes. That pins the low byte first order without relying on the builder.
    const std::vector<uint8_t> header(expected.begin(), expected.begin() + 16);
    EXPECT_EQ(header, (std::vector<uint8_t>{'Z', 0, 'V', 0, 'L', 0, 'N', 0, 'G', 0, '0', 0, '1', 0, 0, 0}));
    EXPECT_FALSE(fs::exists(folder.Path() / "out.lng.~new"));
}

TEST_F(LngFile, WhatIsSavedReadsBackThroughTheSameReader)
{
    LngList list;
    list.name = std::u16string(40, u'x'); // written cut to 31
    // Key and text sit exactly at their limits, and the tabs must be stored as they are, not as
    // escapes.
    lngListAdd(list, std::u16string(40, u'K'), std::u16string(250, u'\t'));
    // The emoji takes two UTF-16 units, so this text counts three units, not two. The repeated key
    // checks that duplicates survive the round trip.
    lngListAdd(list, u"PAIR", u"\U0001F600\u00e9");
    lngListAdd(list, u"PAIR", u"again");
    ASSERT_TRUE(lngFileSave(list, folder.File("round.lng")));
    LngList back;
    ASSERT_TRUE(lngFileLoad(folder.File("round.lng"), back));
    EXPECT_EQ(back.name, std::u16string(31, u'x'));
    EXPECT_EQ(Entries(back), Entries(list));
    lngWriteBytes(folder.Path() / "seed.lng", lngReadBytes(folder.Path() / "round.lng"), true);
}

TEST_F(LngFile, AnEntryPastTheBoundsIsNotWrittenAndAPreviousFileStays)
{
    const fs::path path = folder.Path() / "keep.lng";
    lngWriteBytes(path, LngBytes().Header().Text(u"Old").End().bytes);
    const std::vector<uint8_t> before = lngReadBytes(path);
    // Each pair breaks one bound by a single unit, with the other part well inside, so each limit
    // is tested alone.
    for (const auto& [key, text] : {std::pair{std::u16string(41, u'k'), std::u16string(u"t")},
                                    std::pair{std::u16string(u"k"), std::u16string(251, u't')}}) {
        LngList list;
        lngListAdd(list, key, text);
        EXPECT_FALSE(lngFileSave(list, path.u16string()));
        // Comparing the bytes shows that a refused list does not truncate or touch the file
        // already there.
        EXPECT_EQ(lngReadBytes(path), before);
    }
}

TEST_F(LngFile, AFailedWriteLeavesAPreviousFileIntact)
{
    const fs::path path = folder.Path() / "keep.lng";
    lngWriteBytes(path, LngBytes().Header().Text(u"Old").End().bytes);
    const std::vector<uint8_t> before = lngReadBytes(path);
    // A file of the user's under a name a writer might take for its own stays as it is.
    const std::vector<uint8_t> users = {1, 2, 3};
    lngWriteBytes(folder.Path() / "keep.lng.~new", users);
    LngList list;
    lngListAdd(list, u"K", u"new");
    {
        // The disk fills up while the new file is written (natively only).
        const ZvFileSizeLimit limit(8);
        // Where the limit cannot be applied, these two checks are skipped. The limit ends with
        // this block, so the reads and the save below run without it.
        if (limit.Active()) {
            EXPECT_FALSE(lngFileSave(list, path.u16string()));
            EXPECT_EQ(lngReadBytes(path), before);
        }
    }
    EXPECT_EQ(lngReadBytes(folder.Path() / "keep.lng.~new"), users);
    // A missing folder makes the save fail; the writer must not create it.
    EXPECT_FALSE(lngFileSave(list, folder.File("no such folder/x.lng")));
    EXPECT_FALSE(fs::exists(folder.Path() / "no such folder"));
}

TEST_F(LngFile, TheEngineReadsWhatTheEditorSaves)
{
    // The engine writes its table as the original; the editor's translation goes back into it.
    ASSERT_EQ(zvStrAdd(reinterpret_cast<const ZVCHAR*>(u"PARLUNE_ONE"), reinterpret_cast<const ZVCHAR*>(u"One")), 1);
    ASSERT_EQ(zvStrAdd(reinterpret_cast<const ZVCHAR*>(u"PARLUNE_TWO"), reinterpret_cast<const ZVCHAR*>(u"Two")), 1);
    const std::u16string original = folder.File("original.lng");
    ASSERT_EQ(zvStrFileSave(reinterpret_cast<const ZVCHAR*>(original.c_str()), reinterpret_cast<const ZVCHAR*>(u"English")), 1);
    LngList read;
    // The saved table may hold other texts besides the two added above, so only the name is
    // checked, not the entries.
    ASSERT_TRUE(lngFileLoad(original, read)) << "the engine's own table is within the editor's bounds";
    EXPECT_EQ(read.name, u"English");
    LngList translated;
    translated.name = u"Deutsch";
    lngListAdd(translated, u"PARLUNE_ONE", u"Eins\tund\nzwei");
    // The empty text is written as a record with count 0. The engine's table already holds Two
    // under this key, and loading must leave it there.
    lngListAdd(translated, u"PARLUNE_TWO", u"");
    const std::u16string saved = folder.File("deutsch.lng");
    ASSERT_TRUE(lngFileSave(translated, saved));
    ASSERT_EQ(zvStrFileLoad(reinterpret_cast<const ZVCHAR*>(saved.c_str())), 1);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(zvStrGet(reinterpret_cast<const ZVCHAR*>(u"PARLUNE_ONE")))),
              u"Eins\tund\nzwei");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(zvStrGet(reinterpret_cast<const ZVCHAR*>(u"PARLUNE_TWO")))),
              u"Two")
        << "an empty translation keeps the original";
}

} // namespace
