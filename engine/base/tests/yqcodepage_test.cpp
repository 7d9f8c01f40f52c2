// 8-bit code pages to UTF-16: samples of every table, capacity and the tables' edge rules.
#include "engine/base/yqcodepage.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

std::u16string Convert(std::string_view text, int32_t table, size_t capacity = 64)
{
    std::vector<char16_t> dest(capacity, u'#');
    const size_t n = yqMultiByteToWide(text, table, dest);
    EXPECT_LT(n, capacity);
    EXPECT_EQ(dest[n], 0);
    return std::u16string(dest.data(), n);
}

struct Sample {
    int32_t table;
    std::string bytes;
    std::u16string text;
};

} // namespace

TEST(YqMultiByteToWide, SamplesOfEveryTable)
{
    const Sample samples[] = {
        {1, "a\x8A\xB9\xE8", u"a\u0160\u0105\u010D"},          // 1250
        {2, "\xC0\xFF\xA8", u"\u0410\u044F\u0401"},             // 1251
        {3, "\x80\xE9\xFF", u"\u20AC\u00E9\u00FF"},             // 1252
        {4, "\xC1\xF9", u"\u0391\u03C9"},                       // 1253
        {5, "\xD0\xFD", u"\u011E\u0131"},                       // 1254
        {6, "\xE0\xFA", u"\u05D0\u05EA"},                       // 1255
        {7, "\xC7\xED", u"\u0627\u064A"},                       // 1256
        {8, "\xC0\xFE", u"\u0104\u017E"},                       // 1257
        {9, "\x80\x9A\xE1", u"\u05D0\u05EA\u00DF"},             // 862
        {11, "\xA1\xF9", u"\u0E01\u0E59"},                      // 874
        {13, "\xA1", u"\uFF61"},                                // 932, a single byte
        {13, "A\x82\xA0\x93\xFA", u"A\u3042\u65E5"},            // 932 pairs
        {14, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},              // 936
        {15, "\xB0\xA1\xC7\xD1", u"\uAC00\uD55C"},              // 949
        {15, "\x81\x41", u"\uAC02"},                            // 949 extension beyond KS X 1001
        {16, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},              // 950
        {10, "shalom, 1", u"\u05D3\u05D9\u05E9\u05DA\u05DD\u05E6\u05EA 1"},
        {10, "AQ\xE0", u"AQ\u00E0"},                            // capitals, unmapped keys and high bytes copied
    };
    for (const Sample& s : samples)
        EXPECT_EQ(Convert(s.bytes, s.table), s.text) << "table " << s.table;
}

TEST(YqMultiByteToWide, UndefinedSingleBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(Convert("\x81", 3), u"\uFFFD");
    EXPECT_EQ(Convert("\xDB", 11), u"\uFFFD");
}

TEST(YqMultiByteToWide, DoubleByteRules)
{
    // 0x80 stands for itself; a byte that is neither single nor lead is dropped.
    EXPECT_EQ(Convert("a\x80" "b", 13), u"a\u0080b");
    EXPECT_EQ(Convert("a\xFF" "b", 14), u"ab");
    // A lead byte at the end, or with a trail byte its group lacks, ends the text there.
    EXPECT_EQ(Convert("ab\x82", 13), u"ab");
    EXPECT_EQ(Convert("a\x82\x20" "bc", 13), u"a");
    EXPECT_EQ(Convert("a\xA1\x30" "b", 16), u"a");
}

TEST(YqMultiByteToWide, CapacityAndTerminator)
{
    EXPECT_EQ(Convert("abcdef", 3, 4), u"abc");
    EXPECT_EQ(Convert("\xD6\xD0\xCE\xC4\xD6\xD0", 14, 3), u"\u4E2D\u6587");
    EXPECT_EQ(Convert(std::string("ab\0cd", 5), 1), u"ab");
    EXPECT_EQ(yqMultiByteToWide("abc", 1, std::span<char16_t>()), 0u);
}

TEST(YqMultiByteToWide, UnknownTableGivesEmptyText)
{
    for (const int32_t table : {12, 17, -1, 1252})
        EXPECT_EQ(Convert("abc", table), u"");
}

TEST(YqMultiByteToWide, AnsiTableConvertsPlainText)
{
    EXPECT_EQ(Convert("Plan 7-B", 0), u"Plan 7-B");
    EXPECT_EQ(Convert("abcdef", 0, 4), u"abc");
    EXPECT_EQ(Convert("", 0), u"");
}

TEST(YqMultiByteToWide, DoubleByteTablesHoldEveryPairOfTheirCodePage)
{
    // Counts and sums of the single bytes from 0x81 up and of the defined pairs, as the code
    // pages' published mappings give them.
    struct Expected {
        int32_t table;
        int singles;
        uint64_t singleSum;
        int pairs;
        uint64_t pairSum;
    };
    const Expected tables[] = {
        {13, 67, 4375622, 9604, 333558700},
        {14, 0, 0, 21791, 653241050},
        {15, 0, 0, 17048, 721484297},
        {16, 0, 0, 13752, 409641981},
    };
    for (const Expected& e : tables) {
        int singles = 0, pairs = 0;
        uint64_t singleSum = 0, pairSum = 0;
        std::array<char16_t, 4> dest{};
        for (int lead = 0x81; lead <= 0xFF; ++lead) {
            const char one[1] = {static_cast<char>(lead)};
            if (yqMultiByteToWide(std::string_view(one, 1), e.table, dest) == 1) {
                ++singles;
                singleSum += dest[0];
                continue;
            }
            for (int trail = 0x01; trail <= 0xFF; ++trail) {
                const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                if (yqMultiByteToWide(std::string_view(two, 2), e.table, dest) != 1)
                    continue;
                // A byte that is no lead is dropped, and the trail byte then stands alone.
                std::array<char16_t, 4> alone{};
                const size_t n = yqMultiByteToWide(std::string_view(two + 1, 1), e.table, alone);
                if (n == 1 && alone[0] == dest[0])
                    continue;
                ++pairs;
                pairSum += dest[0];
            }
        }
        EXPECT_EQ(singles, e.singles) << "table " << e.table;
        EXPECT_EQ(singleSum, e.singleSum) << "table " << e.table;
        EXPECT_EQ(pairs, e.pairs) << "table " << e.table;
        EXPECT_EQ(pairSum, e.pairSum) << "table " << e.table;
    }
}
