// UTF-8 decoding into UTF-16, with bytes that are no UTF-8 read as Latin-1.
#include "engine/base/yqtextin.h"

#include <gtest/gtest.h>

// Runs a table of byte strings through yqUtf8ToUtf16. A well-formed sequence becomes its
// character, as a surrogate pair beyond the basic plane; bytes that form no valid sequence each
// become the unit of the same value, so E2 82 before A gives three units.
TEST(Utf8, DecodesWellFormedSequencesAndReadsOtherBytesOneByOne)
{
    const struct {
        const char* what;
        // Built from a literal, so its length ends at the first zero byte.
        std::string_view bytes;
        std::u16string_view expected;
    } cases[] = {
        {"ASCII", "Ab1", u"Ab1"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes become a surrogate pair", "\xF0\x9D\x84\x9E", u"\xD834\xDD1E"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"Latin-1 text", "\xE9t\xE9", u"\u00E9t\u00E9"},
        {"stray continuation byte", "\x80", u"\u0080"},
        {"overlong form", "\xC0\xAF", u"\u00C0\u00AF"},
        {"overlong three-byte form", "\xE0\x80\xAF", u"\u00E0\u0080\u00AF"},
        {"encoded surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},
        {"cut sequence at the end", "\xE2\x82", u"\u00E2\u0082"},
        {"cut sequence before ASCII", "\xE2\x82" "A", u"\u00E2\u0082A"},
        {"byte never used", "\xFF", u"\u00FF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(yqUtf8ToUtf16(c.bytes), c.expected) << c.what;
}
