// The rows of the editor's grid: the display form both ways, the cells and the sort order.
#include "tools/parlune/tests/lng_test_support.h"

#include <gtest/gtest.h>

namespace {

// Checks the text conversion between a stored string and its one-line display form, then the grid
// row built on it. Escaping must be reversible for stored texts, while unescaping must also accept
// what a user types by hand. The rows take stored text, show it escaped in their cells and compare
// with each other by a chosen column.
TEST(LngDisplayForm, TabsAndLineFeedsShowAsEscapesAndComeBack)
{
    struct Case {
        std::u16string text;
        std::u16string display;
    };
    // A backslash is doubled only where it would otherwise read as an escape: C:\data\x stays as
    // it is, but C:\temp\new gets double backslashes. Before a real tab it is doubled too, giving
    // three backslashes and a t.
    const Case cases[] = {
        {u"", u""},
        {u"plain", u"plain"},
        {u"a\tb", u"a\\tb"},
        {u"line\nnext", u"line\\nnext"},
        {u"\t\n", u"\\t\\n"},
        {u"back\\slash", u"back\\slash"},
        {u"C:\\data\\x", u"C:\\data\\x"},
        {u"C:\\temp\\new", u"C:\\\\temp\\\\new"},
        {u"a\\\tb\\", u"a\\\\\\tb\\"},
        {u"\r\u00e9\u20ac\U0001F600", u"\r\u00e9\u20ac\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lngEscape(c.text), c.display);
        EXPECT_EQ(lngUnescape(c.display), c.text);
    }
}

TEST(LngDisplayForm, ABackslashBeforeAnyOtherCharacterStaysABackslash)
{
    // Typed text is read one way here: C:\temp with a single backslash turns into a tab followed
    // by emp. A doubled backslash before n gives a backslash and an n, and \T stays because
    // escapes are case-sensitive.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"\\x", u"\\x"},    {u"\\", u"\\"},        {u"end\\", u"end\\"}, {u"\\\\n", u"\\n"},
        {u"\\T", u"\\T"},  {u"C:\\temp", u"C:\temp"},    {u"\\t\\n", u"\t\n"},  {u"a\\ttb", u"a\ttb"},
    };
    for (const auto& [display, text] : cases)
        EXPECT_EQ(lngUnescape(display), text) << std::string(display.begin(), display.end());
}

// Whatever a file holds comes back from its display form unchanged: every text over an alphabet of
// the characters that escapes are made of.
TEST(LngDisplayForm, EveryTextComesBackFromItsDisplayForm)
{
    const std::u16string alphabet = u"\\tnx\t\n";
    for (size_t length = 0; length <= 5; ++length) {
        size_t combinations = 1;
        for (size_t i = 0; i < length; ++i)
            combinations *= alphabet.size();
        // The base 6 digits of k, lowest first, pick the characters: at length 2, k = 6 gives
        // digits 0 and 1, a backslash and a t. Lengths 0 to 5 make 9331 texts.
        for (size_t k = 0; k < combinations; ++k) {
            std::u16string text;
            for (size_t i = 0, rest = k; i < length; ++i, rest /= alphabet.size())
                text += alphabet[rest % alphabet.size()];
            ASSERT_EQ(lngUnescape(lngEscape(text)), text) << std::string(text.begin(), text.end());
        }
    }
}

TEST(LngRow, CellsShowNumberTagAndBothTextsInDisplayForm)
{
    CLngRow row(nullptr, 12, u"APP_NONAME");
    // Despite its name the setter takes the stored text, with a real tab. The flag picks the
    // translation when true and the original when false.
    row.SetEscapedText(u"Ohne\tName", true);
    row.SetEscapedText(u"No\nname", false);
    std::u16string text;
    const std::pair<int32_t, std::u16string> cells[] = {
        {kLngColumnNum, u"12"}, {kLngColumnTag, u"APP_NONAME"}, {kLngColumnString, u"Ohne\\tName"},
        {kLngColumnOriginal, u"No\\nname"}};
    for (const auto& [column, expected] : cells) {
        ASSERT_TRUE(row.GetCellText(nullptr, column, text));
        EXPECT_EQ(text, expected);
    }
    // Ids outside the four columns are refused, on both sides of the range.
    EXPECT_FALSE(row.GetCellText(nullptr, 4, text));
    EXPECT_FALSE(row.GetCellText(nullptr, -1, text));
    EXPECT_EQ(row.GetUnescapedText(), u"Ohne\tName");
}

TEST(LngRow, RowsSortByEachColumnBothWays)
{
    // 2 and 10 sort the other way round as texts. The remaining values make a come first by string
    // but last by tag and original, so comparing the wrong column tends to show.
    CLngRow a(nullptr, 2, u"B");
    CLngRow b(nullptr, 10, u"A");
    a.SetEscapedText(u"x", true);
    b.SetEscapedText(u"y", true);
    a.SetEscapedText(u"q", false);
    b.SetEscapedText(u"p", false);
    EXPECT_LT(a.Compare(b, kLngColumnNum, true), 0) << "numbers, not texts";
    EXPECT_GT(a.Compare(b, kLngColumnNum, false), 0);
    EXPECT_GT(a.Compare(b, kLngColumnTag, true), 0);
    EXPECT_LT(a.Compare(b, kLngColumnString, true), 0);
    EXPECT_GT(a.Compare(b, kLngColumnOriginal, true), 0);
    EXPECT_LT(a.Compare(b, kLngColumnOriginal, false), 0);
    // An unknown column compares as equal.
    EXPECT_EQ(a.Compare(b, 7, true), 0);
    EXPECT_EQ(a.Compare(a, kLngColumnTag, true), 0);
}

} // namespace
