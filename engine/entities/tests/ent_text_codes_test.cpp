// The control codes of texts: every percent, "\U+" and "\M+" rule, codes cut short by the end of
// the string, and random strings that expand within the display string's bound.
#include "engine/entities/ent_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Runs entExpandTextCodes as a plain function from typed string to display string, with no
// drawing, style or font behind it. A table pins exact input and output pairs, one more case
// covers a byte pair that converts to nothing, and seeded random strings check bounds that hold
// whatever was typed. In all of them a code that cannot be expanded has to come back as typed, not
// dropped.
struct TextCodeCase {
    const char* what;
    std::u16string in;
    std::u16string out;
};

TEST(TextCodes, EveryRuleExpandsAsTheTableSays)
{
    const std::vector<TextCodeCase> cases{
        {"plain text", u"abc", u"abc"},
        {"empty", u"", u""},
        {"degree", u"%%d", u"\u00B0"},
        {"degree upper", u"%%D", u"\u00B0"},
        {"diameter", u"%%c", u"\u2205"},
        {"diameter upper", u"%%C", u"\u2205"},
        {"plus-minus", u"%%p", u"\u00B1"},
        {"plus-minus upper", u"%%P", u"\u00B1"},
        {"percent", u"%%%", u"%"},
        {"four percent signs give two", u"%%%%", u"%%"},
        {"two percent signs at the end stay", u"a%%", u"a%%"},
        {"a lone percent sign stays", u"5%", u"5%"},
        {"overline switch vanishes", u"a%%ob", u"ab"},
        {"underline switch vanishes", u"%%Ux", u"x"},
        {"both switches in upper case", u"%%O%%u", u""},
        {"decimal code 176", u"%%176", u"\u00B0"},
        {"decimal code 065 in a word", u"x%%065y", u"xAy"},
        {"decimal code 255", u"%%255", u"\u00FF"},
        {"decimal code 256 stays", u"%%256", u"%%256"},
        {"decimal code 000 stays", u"%%000", u"%%000"},
        {"decimal code with a letter stays", u"%%1x5", u"%%1x5"},
        {"decimal code cut short stays", u"%%12", u"%%12"},
        {"unknown percent code stays", u"%%z", u"%%z"},
        {"unicode code", u"\\U+00B1", u"\u00B1"},
        {"unicode code in lower-case hex", u"\\U+00b1!", u"\u00B1!"},
        {"unicode code reads its leading digits", u"\\U+41zz", u"A"},
        {"unicode code without digits stays", u"\\U+zzzz", u"\\U+zzzz"},
        {"unicode code of zero stays", u"\\U+0000", u"\\U+0000"},
        {"unicode code cut short stays", u"x\\U+00B", u"x\\U+00B"},
        {"unicode code needs the plus", u"\\U00B1", u"\\U00B1"},
        {"double-byte code through the Japanese table", u"\\M+182A0", u"\u3042"},
        {"double-byte code without hex stays", u"\\M+1zz41", u"\\M+1zz41"},
        {"double-byte code cut short stays", u"\\M+182A", u"\\M+182A"},
        {"double-byte code needs a digit", u"\\M+x82A0", u"\\M+x82A0"},
        {"percent before a code", u"%\\U+0041", u"%A"},
    };
    for (const TextCodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(entExpandTextCodes(c.in), c.out);
    }
}

TEST(TextCodes, APairTheTableLacksStaysAsTyped)
{
    // Lead byte 0x81 with trail byte 0x20 converts to nothing: the code stays whole instead of
    // ending the display string there.
    EXPECT_EQ(entExpandTextCodes(u"a\\M+18120b"), u"a\\M+18120b");
}

TEST(TextCodes, RandomStringsStayWithinTheDisplayBound)
{
    // The fixed seed gives the same strings on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    // The percent sign stands three times so that pairs and triples of it come up often.
    const std::u16string alphabet = u"%%%\\UM+0123456789abcdefABCDEFxyz oOpPdDcC";
    for (int round = 0; round < 2000; ++round) {
        std::u16string s(random() % 40, u' ');
        for (char16_t& c : s)
            c = alphabet[random() % alphabet.size()];
        const std::u16string out = entExpandTextCodes(s);
        EXPECT_LE(out.size(), s.size());
        // A zero unit would end the display string early, which is why the table keeps "%%000" and
        // "\\U+0000" as typed.
        EXPECT_EQ(out.find(u'\0'), std::u16string::npos) << std::string(s.begin(), s.end());
    }
    // Plain letters do not shrink, so only the cut at kTextDisplayMax can shorten this string.
    const std::u16string longest(3 * kTextDisplayMax, u'x');
    EXPECT_EQ(entExpandTextCodes(longest).size(), kTextDisplayMax);
}

} // namespace
