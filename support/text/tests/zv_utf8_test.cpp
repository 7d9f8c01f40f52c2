// The UTF-8 coder: well-formed sequences of every length both ways, each kind of malformed input
// (overlong forms, encoded surrogates, beyond U+10FFFF, stray and missing continuation bytes, cut
// sequences) as U+FFFD per byte with its count, lone surrogates replaced or kept, and random texts
// through a round trip.
#include "support/text/zv_utf8.h"
#include "support/text/tests/zv_utf8_forms.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(ZvUtf8, DecodesWellFormedAndReplacesEachMalformedByte)
{
    // The count is of bytes, not of sequences: each undecodable byte yields its own U+FFFD, so a
    // case's number equals the replacements in its text.
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string text;
        size_t malformed;
    };
    const std::u16string r = u"\xFFFD";
    // Some literals are split, as in "\xFF" "a", because a hex escape swallows every hex digit
    // after it and "\xFFa" would be one number. In the last case E2 82 lacks its third byte, so
    // both count as malformed, and C3 A9 after them still decodes.
    const Case cases[] = {
        {"empty", "", u"", 0},
        {"ASCII and a zero byte", std::string("a\0b", 3), std::u16string(u"a\0b", 3), 0},
        {"two bytes", "\xC3\xA9", u"\u00E9", 0},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC", 0},
        {"four bytes, a pair", "\xF0\x9F\x98\x80", u"\U0001F600", 0},
        {"the highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", 0},
        {"overlong slash, two bytes", "\xC0\xAF", r + r, 2},
        {"overlong zero", "\xC0\x80", r + r, 2},
        {"overlong, three bytes", "\xE0\x80\xAF", r + r + r, 3},
        {"overlong, four bytes", "\xF0\x80\x80\xAF", r + r + r + r, 4},
        {"encoded high surrogate", "\xED\xA0\x80", r + r + r, 3},
        {"encoded low surrogate", "\xED\xBF\xBF", r + r + r, 3},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r, 4},
        {"lead bytes of no sequence", "\xF8\xFF" "a", r + r + u"a", 2},
        {"stray continuation", "a\x80" "b", u"a" + r + u"b", 1},
        {"cut at the end, three bytes", "a\xE2\x82", u"a" + r + r, 2},
        {"cut at the end, four bytes", "\xF0\x9F\x98", r + r + r, 3},
        {"continuation missing before ASCII", "\xC3" "a", r + u"a", 1},
        {"a good sequence after a bad one", "\xE2\x82\xC3\xA9", r + r + u"\u00E9", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at a number no case expects, so a decoder that left the count unwritten would
        // fail even where 0 is right.
        size_t malformed = 99;
        EXPECT_EQ(zvFromUtf8(c.bytes, &malformed), c.text);
        EXPECT_EQ(malformed, c.malformed);
        // The count is optional, and leaving it out must not change the text.
        EXPECT_EQ(zvFromUtf8(c.bytes), c.text);
    }
}

TEST(ZvUtf8, EncodesPairsAsOneSequenceAndLoneSurrogatesAsAsked)
{
    struct Case {
        const char* what;
        std::u16string text;
        std::string replaced;
        std::string kept;
    };
    const Case cases[] = {
        {"ASCII", u"abc", "abc", "abc"},
        {"two and three bytes", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC"},
        {"a pair", u"\U0001F600", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a lone high surrogate", u"a\xD83D" "b", "a\xEF\xBF\xBD" "b", "a\xED\xA0\xBD" "b"},
        {"a lone low surrogate", u"\xDE00", "\xEF\xBF\xBD", "\xED\xB8\x80"},
        {"a high surrogate at the end", u"a\xD800", "a\xEF\xBF\xBD", "a\xED\xA0\x80"},
        {"a pair the wrong way round", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xED\xB8\x80\xED\xA0\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zvToUtf8(c.text), c.replaced);
        // Keep differs from the default only for surrogates without a partner: D83D alone becomes
        // ED A0 BD instead of EF BF BD.
        EXPECT_EQ(zvToUtf8(c.text, TZvLoneSurrogate::Keep), c.kept);
        // The "x" must survive, since the appending form adds to what the string already holds.
        std::string appended = "x";
        zvAppendUtf8(appended, c.text);
        EXPECT_EQ(appended, "x" + c.replaced);
    }
}

// Any text without lone surrogates comes back unchanged, and its bytes decode with nothing
// malformed; any bytes decode to a text whose encoding decodes to the same text again.
TEST(ZvUtf8, RandomTextsRoundTrip)
{
    // The seed is fixed, so every run sees the same texts and a failure can be repeated.
    std::mt19937 random(132);
    for (int round = 0; round < 2000; ++round) {
        std::u16string text;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            // About one code point in four lies in 0x10000 to 0x10FFFF and the rest below 0xD800.
            // No lone surrogate can arise, which the encoder would replace and so break the
            // comparison.
            const uint32_t code = random() % 4 == 0 ? 0x10000 + random() % 0x100000 : random() % 0xD800;
            if (code >= 0x10000) {
                // The pair is split here by hand, apart from the coder under test: 0x1F600 less
                // 0x10000 is 0xF600, whose upper bits 0x3D give D83D and whose low ten bits 0x200
                // give DE00.
                text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                text += static_cast<char16_t>(code);
            }
        }
        size_t malformed = 99;
        ASSERT_EQ(zvFromUtf8(zvToUtf8(text), &malformed), text);
        ASSERT_EQ(malformed, 0u);

        std::string bytes;
        for (int i = 0; i < length; ++i)
            bytes += static_cast<char>(random() % 256);
        // Random bytes are often malformed, so the bytes themselves cannot be expected back. After
        // one decoding each bad byte is U+FFFD, which encodes as the valid EF BF BD, and from then
        // on the text must be stable.
        const std::u16string decoded = zvFromUtf8(bytes);
        ASSERT_EQ(zvFromUtf8(zvToUtf8(decoded)), decoded);
    }
}

} // namespace

namespace {

// The one rule: exactly the well-formed forms of the table are characters, each with its length.
TEST(ZvUtf8, TheOneRuleTakesOnlyWellFormedSequences)
{
    for (const ZvUtf8Form& form : kZvUtf8Forms) {
        SCOPED_TRACE(form.what);
        // The preset shows that the length is written on a rejection too.
        size_t length = 99;
        const char32_t code = zvUtf8Sequence(form.bytes, length);
        EXPECT_EQ(length, form.wellFormed ? form.bytes.size() : 0u);
        if (form.wellFormed) {
            EXPECT_EQ(code, form.code);
        }
        size_t malformed = 0;
        // The decoder must agree with the rule. It moves on one byte after a rejection, and in the
        // table's rejected forms no later byte starts a sequence either, so every byte is counted.
        zvFromUtf8(form.bytes, &malformed);
        EXPECT_EQ(malformed, form.wellFormed ? 0u : form.bytes.size());
    }
    size_t length = 99;
    EXPECT_EQ(zvUtf8Sequence("", length), 0u);
    EXPECT_EQ(length, 0u);
}

} // namespace
