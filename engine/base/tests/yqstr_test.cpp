// Text items, word splitting, copying after a key and the output-line list.
#include "engine/base/yqstr.h"

#include "engine/base/base_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::pair<uint64_t, std::u16string>> Words(const CStrWordList& list)
{
    // The ids and texts are copied out, so a whole list can be compared at once and the result
    // outlasts the next split.
    std::vector<std::pair<uint64_t, std::u16string>> out;
    for (CStrWord* w = list.FirstWord(); w; w = w->NextWord())
        out.emplace_back(w->id, w->Text());
    return out;
}

void SetLineBuffer(std::u16string_view text)
{
    auto& buffer = baseState().outLineBuffer;
    // Clearing first removes what a longer earlier line left behind and provides the terminator.
    // The text must not be longer than the buffer, as the copy does not check.
    buffer.fill(0);
    std::copy(text.begin(), text.end(), buffer.begin());
}

struct OutLines : ::testing::Test {
    // The output lines are shared state, so they are emptied on both sides of a test.
    void SetUp() override { baseState().outLines.Clear(); }
    void TearDown() override { baseState().outLines.Clear(); }
};

} // namespace

TEST(YqSplitWords, BlanksAndControlCharactersSeparateWords)
{
    CStrWordList list;
    EXPECT_EQ(yqSplitWords(u"  a\tbb  ", list), 2);
    EXPECT_EQ(list.count, 2);
    const std::vector<std::pair<uint64_t, std::u16string>> expected = {{1, u"a"}, {2, u"bb"}};
    EXPECT_EQ(Words(list), expected);

    // The carriage return and line feed together separate two words without an empty one between
    // them. The escape \x01 ends before the z, which is no hexadecimal digit. The ids start again
    // from 1.
    EXPECT_EQ(yqSplitWords(u"x\r\ny\x01z \u00E9t\u00E9", list), 4);
    const std::vector<std::pair<uint64_t, std::u16string>> again = {
        {1, u"x"}, {2, u"y"}, {3, u"z"}, {4, u"\u00E9t\u00E9"}};
    EXPECT_EQ(Words(list), again) << "the list is cleared first";

    // Text of separators alone still clears the list, so the four words from before are gone.
    EXPECT_EQ(yqSplitWords(u" \t ", list), 0);
    EXPECT_TRUE(list.Empty());
}

TEST(YqSplitWords, LongWordKeepsItsFirst512Characters)
{
    CStrWordList list;
    // The word has 600 characters. Its last 88 are dropped and do not start a word of their own,
    // so "c" is the second word.
    const std::u16string word = std::u16string(512, u'a') + std::u16string(88, u'b');
    EXPECT_EQ(yqSplitWords(word + u" c", list), 2);
    EXPECT_EQ(list.FirstWord()->Text(), std::u16string(512, u'a'));
    EXPECT_EQ(list.FirstWord()->NextWord()->Text(), u"c");
}

TEST(YqCopyAfterKey, CopiesToControlCharacterEndOrCapacity)
{
    struct Case {
        std::u16string line;
        size_t start;
        size_t capacity; // n: the destination holds n + 1 units
        std::u16string expected;
    };
    // The copy begins one unit after the key, which skips the '='; for "Font=simplex" that is
    // index 5. It stops at a control character, but a blank is copied. The start is a position in
    // the destination, and units before it are left alone, hence "__a b" for a start of 2.
    const Case cases[] = {
        {u"Font=simplex\r\n", 0, 16, u"simplex"},
        {u"Font=simplex", 0, 16, u"simplex"},
        {u"Font=simplex", 0, 3, u"sim"},
        {u"Font=a b", 2, 16, u"__a b"},
        {u"Font=", 0, 16, u""},
        {u"Font", 0, 16, u""},       // the line ends inside the key
        {u"Font=abc", 20, 4, u"____"}, // a start beyond the destination writes only the terminator
    };
    for (const Case& c : cases) {
        std::vector<char16_t> dest(c.capacity + 2, u'_');
        // The last unit lies just behind the span handed over, so a write past the capacity would
        // change it.
        dest.back() = u'#';
        yqCopyAfterKey(u"Font", c.line, std::span<char16_t>(dest.data(), c.capacity + 1), c.start);
        // Built from a bare pointer, the string ends at the terminator, so this also checks that
        // one was written.
        EXPECT_EQ(std::u16string(dest.data()), c.expected);
        EXPECT_EQ(dest.back(), u'#');
    }
}

TEST(YqInsertFrontUnit, MovesUnitsUpWhenThereIsRoom)
{
    std::array<uint16_t, 4> units{1, 2, 3, 0};
    size_t count = 3;
    EXPECT_TRUE(yqInsertFrontUnit(units, count));
    EXPECT_EQ(count, 4u);
    // The old units 1, 2, 3 now stand at indexes 1 to 3. What is in the front unit is not checked,
    // so nothing should be read from it before it is set.
    EXPECT_EQ(units[1], 1);
    EXPECT_EQ(units[3], 3);
    // Full array, or nothing to move: nothing changes.
    EXPECT_FALSE(yqInsertFrontUnit(units, count));
    EXPECT_EQ(count, 4u);
    size_t none = 0;
    EXPECT_FALSE(yqInsertFrontUnit(units, none));
    EXPECT_EQ(none, 0u);
}

TEST_F(OutLines, LinesAreAppendedAndWrittenInOrder)
{
    SetLineBuffer(u"LINE 1.0 2.5");
    yqOutLineAdd();
    // The buffer is reused for the second line. The first item must have taken a copy, or its text
    // would change with it.
    SetLineBuffer(u"ANG \u00E9");
    yqOutLineAdd();
    ASSERT_EQ(baseState().outLines.Count(), 2u);
    const auto* first = static_cast<CYqStr*>(baseState().outLines.First());
    EXPECT_EQ(first->Text(), u"LINE 1.0 2.5");
    EXPECT_EQ(first->id, 0u);

    const std::string path = ::testing::TempDir() + "yq_outlines.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The handle is not closed here and the path is opened again at once, so the test relies on
    // this call to have written everything out.
    EXPECT_TRUE(yqOutLinesWrite(file));
    file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::array<char, 64> bytes{};
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    std::remove(path.c_str());
    // Lines go out as UTF-8 with a bare line feed: 13 bytes for the first and 7 for the second,
    // where the accented letter takes two.
    EXPECT_EQ(std::string(bytes.data(), n), "LINE 1.0 2.5\nANG \xC3\xA9\n");
    EXPECT_FALSE(yqOutLinesWrite(nullptr));
}

TEST_F(OutLines, LineBufferWithoutTerminatorIsTakenWhole)
{
    // No zero is left in the buffer, so the length has to be bounded by its size; a search for the
    // terminator alone would run past the end.
    baseState().outLineBuffer.fill(u'x');
    yqOutLineAdd();
    EXPECT_EQ(static_cast<CYqStr*>(baseState().outLines.First())->Text().size(), kOutLineUnits);
}

TEST(YqLowerUnit, LowersLatinGreekAndCyrillicCapitals)
{
    // The distance to the small letter differs by block: 0x20 for 0xC4 and 0x410, 0x50 for 0x401,
    // and 1 from 0x100 on, where capitals are even at 0x100 but odd at 0x139 and 0x17D. 0xD7 is
    // the multiplication sign, which sits among the capitals but has no case, and 0x178 goes back
    // down to 0xFF.
    const std::pair<char16_t, char16_t> cases[] = {
        {u'A', u'a'}, {u'z', u'z'}, {u'1', u'1'}, {0xC4, 0xE4}, {0xD7, 0xD7}, {0x100, 0x101}, {0x139, 0x13A},
        {0x14A, 0x14B}, {0x178, 0xFF}, {0x17D, 0x17E}, {0x391, 0x3B1}, {0x410, 0x430}, {0x401, 0x451},
    };
    for (const auto& [upper, lower] : cases)
        EXPECT_EQ(yqLowerUnit(upper), lower) << int(upper);
}
