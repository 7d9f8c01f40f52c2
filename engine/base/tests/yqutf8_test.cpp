// UTF-8 to and from UTF-16, with characters beyond the basic plane and malformed input.
#include "engine/base/yqutf8.h"
#include "support/text/tests/zv_utf8_forms.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// U+1F600 as UTF-16 and as UTF-8.
const std::u16string kSmileWide = u"\U0001F600";
const std::string kSmileUtf8 = "\xF0\x9F\x98\x80";

} // namespace

TEST(YqUtf8, DecodesOneTwoThreeAndFourByteSequences)
{
    const std::pair<std::string, std::u16string> cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {kSmileUtf8, kSmileWide},
        {"a\xF4\x8F\xBF\xBF" "b", u"a\U0010FFFF" "b"},
        {"x\xF0\x90\x80\x80", u"x\U00010000"},
    };
    for (const auto& [bytes, wide] : cases) {
        std::array<char16_t, 16> dest{};
        const size_t n = yqUtf8ToWide(bytes, dest);
        EXPECT_EQ(std::u16string(dest.data(), n), wide);
        EXPECT_EQ(dest[n], 0);
        EXPECT_EQ(yqUtf8ToWide(bytes), wide);
    }
}

TEST(YqUtf8, SkipsMalformedBytes)
{
    const std::pair<std::string, std::u16string> cases[] = {
        {"a\x80" "b", u"ab"},                 // stray continuation byte
        {"a\xE2\x82" "b", u"ab"},             // lead whose second continuation is missing
        {"\xE2\x82", u""},                    // text ends inside a sequence
        {"\xF0\x9F\x98", u""},                // four-byte lead with three bytes only
        {"\xF5\x80\x80\x80z", u"z"},          // beyond U+10FFFF
        {"\xF0\x8F\xBF\xBFz", u"z"},          // overlong four-byte form of a basic-plane character
        {"\xFF" "a\xFE", u"a"},
        {std::string("ab\0cd", 5), u"ab"},    // the text ends at a zero byte
    };
    for (const auto& [bytes, wide] : cases)
        EXPECT_EQ(yqUtf8ToWide(bytes), wide);
}

TEST(YqUtf8, DecodingStopsAtCapacityWithoutSplittingAPair)
{
    std::array<char16_t, 3> dest{u'x', u'x', u'x'};
    EXPECT_EQ(yqUtf8ToWide("a" + kSmileUtf8, dest), 1u);
    EXPECT_EQ(dest[0], u'a');
    EXPECT_EQ(dest[1], 0);

    std::array<char16_t, 3> exact{};
    EXPECT_EQ(yqUtf8ToWide(kSmileUtf8 + "b", exact), 2u);
    EXPECT_EQ(std::u16string(exact.data(), 2), kSmileWide);

    std::array<char16_t, 4> abc{};
    EXPECT_EQ(yqUtf8ToWide("abcdef", abc), 3u);
    EXPECT_EQ(std::u16string(abc.data()), u"abc");
    EXPECT_EQ(yqUtf8ToWide("abc", std::span<char16_t>()), 0u);
}

TEST(YqUtf8, EncodesAPairAsOneFourByteSequence)
{
    EXPECT_EQ(yqWideToUtf8(kSmileWide), kSmileUtf8);
    EXPECT_EQ(yqWideToUtf8(u"a\u00E9\u20AC"), "a\xC3\xA9\xE2\x82\xAC");
}

TEST(YqUtf8, RoundTripsTextBeyondTheBasicPlane)
{
    const std::u16string text = u"x\U0001F600\u00FC\U00020BB7\u4E2D\U0010FFFF.";
    EXPECT_EQ(yqUtf8ToWide(yqWideToUtf8(text)), text);
    std::array<char, 64> bytes{};
    const size_t n = yqWideToUtf8(text, bytes);
    std::array<char16_t, 64> back{};
    const size_t m = yqUtf8ToWide(std::string_view(bytes.data(), n), back);
    EXPECT_EQ(std::u16string(back.data(), m), text);
}

TEST(YqUtf8, EncodingStopsAtTheFirstCharacterThatDoesNotFit)
{
    struct Case {
        std::u16string text;
        size_t n;
        std::string expected;
    };
    const Case cases[] = {
        {u"\u00E9", 3, "\xC3\xA9"},    // two bytes fit in front of the terminator
        {u"\u20AC", 3, ""},            // three do not
        {u"a\u20ACb", 4, "a"},         // nothing after the first misfit either
        {u"a" + kSmileWide, 5, "a"},   // a pair needs four bytes
        {u"a" + kSmileWide, 6, "a" + kSmileUtf8},
        {u"abc", 1, ""},
    };
    for (const Case& c : cases) {
        std::array<char, 8> dest;
        dest.fill('#');
        const size_t count = yqWideToUtf8(c.text, std::span<char>(dest.data(), c.n));
        EXPECT_EQ(std::string(dest.data(), count), c.expected);
        EXPECT_EQ(dest[count], 0);
        EXPECT_EQ(dest[c.n], '#') << "wrote past the capacity";
    }
}

TEST(YqUtf8, UnitFormsHoldOneByteInEachUnit)
{
    std::array<char16_t, 10> units;
    units.fill(u'#');
    EXPECT_EQ(yqWideToUtf8Units(units, u"\u00E9" + kSmileWide), 6u);
    const std::u16string expected = {0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0};
    EXPECT_EQ(std::u16string(units.data(), 7), expected);

    std::array<char16_t, 10> back{};
    EXPECT_EQ(yqUtf8UnitsToWide(units, back), 3u);
    EXPECT_EQ(std::u16string(back.data()), u"\u00E9" + kSmileWide);

    // Too small, or nothing encoded: the destination stays as it was.
    std::array<char16_t, 3> small{u'#', u'#', u'#'};
    EXPECT_EQ(yqWideToUtf8Units(std::span<char16_t>(small.data(), 2), u"a"), 0u);
    EXPECT_EQ(yqWideToUtf8Units(small, u"\u20AC"), 0u);
    EXPECT_EQ(small[0], u'#');
}

TEST(YqUtf8, UnitDecodingTakesAtMostCapacityBytes)
{
    const std::u16string source = {u'a', u'b', u'c', u'd', u'e'};
    std::array<char16_t, 3> dest{};
    EXPECT_EQ(yqUtf8UnitsToWide(source, dest), 2u);
    EXPECT_EQ(std::u16string(dest.data()), u"ab");
    // Only the low byte of each unit counts.
    const std::u16string high = {char16_t(0x1261), char16_t(0x4100)};
    std::array<char16_t, 4> out{};
    EXPECT_EQ(yqUtf8UnitsToWide(high, out), 1u);
    EXPECT_EQ(out[0], u'a');
}

// The engine reads by the same rule as the platform libraries: a well-formed form of the table is
// its character, every other is no character (skipped by the drawing's decoder, read byte by byte
// as Latin-1 by the text-file decoder), and an overlong form never becomes what it would smuggle in.
TEST(YqUtf8, TheEngineReadsByTheOneRule)
{
    for (const ZvUtf8Form& form : kZvUtf8Forms) {
        SCOPED_TRACE(form.what);
        std::u16string character;
        yqAppendCodePoint(character, form.code);
        std::u16string latin1;
        for (const char b : form.bytes) latin1 += static_cast<char16_t>(static_cast<unsigned char>(b));
        if (form.wellFormed) {
            EXPECT_EQ(yqUtf8ToWide(form.bytes), character);
            EXPECT_EQ(yqUtf8ToUtf16(form.bytes), character);
            EXPECT_EQ(yqWideToUtf8(character), form.bytes);
        } else {
            EXPECT_EQ(yqUtf8ToWide(std::string(form.bytes) + "a"), u"a");
            EXPECT_EQ(yqUtf8ToUtf16(form.bytes), latin1);
        }
    }
    // A lone surrogate has no UTF-8: it is written as U+FFFD and reads back so.
    const std::u16string lone = {u'a', char16_t(0xD83D), u'b', char16_t(0xDE00)};
    EXPECT_EQ(yqWideToUtf8(lone), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(yqUtf8ToWide(yqWideToUtf8(lone)), u"a\uFFFDb\uFFFD");
}
