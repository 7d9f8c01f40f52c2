/*
 * Looks texts up by key and fills their placeholders, comparing each result with a literal one.
 */
#include "support/text/zv_text_table.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr std::array<ZvTextPair, 2> kTable{{{u"ONE", u"The first %s"}, {u"TWO", u"100%% of %s and %s"}}};

TEST(ZvTextTable, AKeyGivesItsTextAndAMissingKeyShowsItself)
{
    EXPECT_EQ(zvTableText(kTable, u"ONE"), u"The first %s");
    EXPECT_EQ(zvTableText(kTable, u"THREE"), u"THREE");
}

TEST(ZvTextTable, EachPlaceholderTakesTheNextArgumentWhichIsNeverAFormat)
{
    // Too few arguments leave a gap ("a and "), spare ones are dropped, and "50%s%d" comes out as
    // it went in, because inserted text is not scanned again.
    const struct {
        std::u16string_view text;
        std::initializer_list<std::u16string_view> args;
        std::u16string_view filled;
    } cases[] = {
        {u"The first %s", {u"file"}, u"The first file"},
        {u"100%% of %s and %s", {u"a", u"b"}, u"100% of a and b"},
        {u"%s and %s", {u"a"}, u"a and "},
        {u"%s", {u"a", u"b"}, u"a"},
        {u"%s", {u"50%s%d"}, u"50%s%d"},
        {u"%d stays, a last % too %", {}, u"%d stays, a last % too %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zvTextWith(c.text, c.args), c.filled) << std::string(c.text.begin(), c.text.end());
}

} // namespace
