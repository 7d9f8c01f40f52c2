// The built-in English table: its keys, its fixed texts and how yqLangAddDefaults installs it.
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

struct Row {
    std::u16string key;
    std::optional<std::u16string> text; // empty where any text will do
    int line = 0;
};

std::u16string Decode(const std::string& field, int line)
{
    std::u16string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        EXPECT_LT(c, 0x80u) << "line " << line;
        if (c != '\\') {
            out += static_cast<char16_t>(c);
            continue;
        }
        const char escape = i + 1 < field.size() ? field[++i] : '\0';
        if (escape == 'n')
            out += u'\n';
        else if (escape == 't')
            out += u'\t';
        else if (escape == '\\')
            out += u'\\';
        else
            ADD_FAILURE() << "line " << line << ": unknown escape";
    }
    return out;
}

// Reads KEY<TAB>field lines, skipping '#' comments; field is handed back undecoded.
std::vector<std::pair<Row, std::string>> ReadTabbed(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    std::vector<std::pair<Row, std::string>> rows;
    std::string s;
    for (int line = 1; std::getline(in, s); ++line) {
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        if (s.empty() || s[0] == '#')
            continue;
        const size_t tab = s.find('\t');
        if (tab == std::string::npos || s.find('\t', tab + 1) != std::string::npos) {
            ADD_FAILURE() << path << " line " << line << ": expected one tab";
            continue;
        }
        Row row;
        row.key = Decode(s.substr(0, tab), line);
        row.line = line;
        rows.emplace_back(row, s.substr(tab + 1));
    }
    return rows;
}

// The keys in table order with the texts that are fixed.
std::vector<Row> ExpectedRows()
{
    std::vector<Row> rows;
    for (auto& [row, field] : ReadTabbed(std::string(zvTestDataDir) + "/english_keys.txt")) {
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            row.text = Decode(field.substr(1, field.size() - 2), row.line);
        else
            EXPECT_EQ(field, "~") << "line " << row.line;
        rows.push_back(row);
    }
    return rows;
}

std::vector<const CYqLangStr*> TableEntries()
{
    std::vector<const CYqLangStr*> entries;
    for (const CYqLangStr* e = yqLangFirst(); e; e = e->NextEntry())
        entries.push_back(e);
    return entries;
}

std::string Narrow(std::u16string_view s)
{
    return std::string(s.begin(), s.end());
}

int hookCalls = 0;
size_t entriesSeenByHook = 0;

void CountingHook()
{
    ++hookCalls;
    entriesSeenByHook = TableEntries().size();
    yqLangAdd(u"HOST_KEY", u"Added by the host");
    yqLangFind(u"DG_OK")->SetText(u"Fine");
}

class EnglishTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        yqLangInit();
        langState().addStrHook = nullptr;
        hookCalls = 0;
        entriesSeenByHook = 0;
    }
    void TearDown() override
    {
        langState().addStrHook = nullptr;
        yqLangInit();
    }
};

TEST_F(EnglishTexts, TableHoldsEveryKeyInOrderWithItsFixedText)
{
    const std::vector<Row> expected = ExpectedRows();
    ASSERT_EQ(expected.size(), 2103u);
    yqLangAddDefaults();
    const std::vector<const CYqLangStr*> entries = TableEntries();
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("fixture line " + std::to_string(expected[i].line));
        EXPECT_EQ(Narrow(entries[i]->Key()), Narrow(expected[i].key));
        if (expected[i].text)
            EXPECT_EQ(Narrow(entries[i]->Text()), Narrow(*expected[i].text));
        else
            EXPECT_FALSE(entries[i]->Text().empty());
    }
}

// A key that stood twice would hide its second text from every lookup, and a language file written
// from the table would carry two records of it.
TEST_F(EnglishTexts, EveryKeyStandsOnceWithItsFirstText)
{
    std::set<std::u16string_view> distinct;
    std::vector<std::u16string_view> repeated;
    for (const YqTextPair& pair : yqEnglishTexts())
        if (!distinct.insert(pair.key).second)
            repeated.push_back(pair.key);
    EXPECT_TRUE(repeated.empty()) << Narrow(repeated.empty() ? u"" : repeated.front());
    yqLangAddDefaults();
    EXPECT_EQ(TableEntries().size(), distinct.size());
    EXPECT_EQ(Narrow(yqLangText(u"PROP_BLKATT")), "Block Attributes");
    EXPECT_EQ(Narrow(yqLangText(u"TIN_NOPOINTS")), "There are no TIN points");
}

TEST_F(EnglishTexts, SnapGridKeyKeepsItsTrailingBlank)
{
    yqLangAddDefaults();
    ASSERT_NE(yqLangFind(u"TT_SNAPGRID "), nullptr);
    EXPECT_EQ(yqLangFind(u"TT_SNAPGRID"), nullptr);
    EXPECT_EQ(Narrow(yqLangText(u"TT_SNAPGRID")), "TT_SNAPGRID");
}

TEST_F(EnglishTexts, TheEmptySelectionMessageReadsAsTranslatorsKnowIt)
{
    yqLangAddDefaults();
    EXPECT_EQ(Narrow(yqLangText(u"NOSELENTS")), "No selected entities");
}

// The menus show the texts as they are: an "&" meant to be seen is written twice, and one written
// once marks the letter or digit after it as the item's access key ("ECW && Jpeg2000 image...").
TEST_F(EnglishTexts, EveryAmpersandIsDoubledOrMarksOneAccessKey)
{
    int doubled = 0;
    for (const YqTextPair& pair : yqEnglishTexts()) {
        const std::u16string_view text = pair.text;
        int keys = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != u'&')
                continue;
            const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
            if (next == u'&') {
                ++doubled;
                ++i;
                continue;
            }
            const bool marks = (next >= u'0' && next <= u'9') || (next >= u'A' && next <= u'Z') ||
                               (next >= u'a' && next <= u'z');
            EXPECT_TRUE(marks && ++keys == 1) << Narrow(std::u16string(pair.key));
        }
    }
    EXPECT_GE(doubled, 1) << "CMD_ECW shows its ampersand";
}

// A language file written from the table must be readable again: keys of at most 40 units,
// texts of 1 to 250 units.
TEST_F(EnglishTexts, EveryPairFitsALanguageFile)
{
    for (const YqTextPair& pair : yqEnglishTexts()) {
        SCOPED_TRACE(Narrow(pair.key));
        EXPECT_FALSE(pair.key.empty());
        EXPECT_LE(pair.key.size(), 40u);
        EXPECT_FALSE(pair.text.empty());
        EXPECT_LE(pair.text.size(), 250u);
        const bool blankEnd = pair.key == u"TT_SNAPGRID ";
        for (const char16_t c : pair.key.substr(0, pair.key.size() - (blankEnd ? 1 : 0)))
            EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_');
    }
}

// Guards against a generated table that was not regenerated after the list changed.
TEST_F(EnglishTexts, CompiledTableMatchesTheCommittedList)
{
    const auto list = ReadTabbed(std::string(zvTestDataDir) + "/../../yqenglish.txt");
    const std::span<const YqTextPair> table = yqEnglishTexts();
    ASSERT_EQ(list.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE("list line " + std::to_string(list[i].first.line));
        EXPECT_EQ(Narrow(table[i].key), Narrow(list[i].first.key));
        EXPECT_EQ(Narrow(table[i].text), Narrow(Decode(list[i].second, list[i].first.line)));
    }
}

TEST_F(EnglishTexts, SecondCallDiscardsChangedTextsAndAddedPairs)
{
    yqLangAddDefaults();
    yqLangFind(u"DG_CANCEL")->SetText(u"Abbrechen");
    yqLangFind(u"PROP_BLKATT")->SetText(u"Attribute");
    yqLangAdd(u"MY_KEY", u"mine");
    langState().languageFile = u"german.lng";

    yqLangAddDefaults();
    EXPECT_EQ(Narrow(yqLangText(u"DG_CANCEL")), "Cancel");
    EXPECT_EQ(Narrow(yqLangText(u"PROP_BLKATT")), "Block Attributes");
    EXPECT_EQ(yqLangFind(u"MY_KEY"), nullptr);
    EXPECT_TRUE(langState().languageFile.empty());
    EXPECT_EQ(TableEntries().size(), 2103u);
}

TEST_F(EnglishTexts, HookRunsOnceAfterTheDefaultsWhenSet)
{
    yqLangAddDefaults();
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(TableEntries().size(), 2103u);

    langState().addStrHook = CountingHook;
    yqLangAddDefaults();
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(entriesSeenByHook, 2103u);
    EXPECT_EQ(TableEntries().size(), 2104u);
    EXPECT_EQ(Narrow(yqLangText(u"HOST_KEY")), "Added by the host");
    EXPECT_EQ(Narrow(yqLangText(u"DG_OK")), "Fine");

    yqLangAddDefaults();
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(TableEntries().size(), 2104u);

    langState().addStrHook = nullptr;
    yqLangAddDefaults();
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(Narrow(yqLangText(u"DG_OK")), "OK");
    EXPECT_EQ(yqLangFind(u"HOST_KEY"), nullptr);
}

// A language text is a format only with the conversions of the key's built-in English text, so
// a language file cannot make a format read past its arguments.
TEST_F(EnglishTexts, ALanguageTextIsAFormatOnlyWithTheBuiltInConversionsElseTheBuiltInShows)
{
    ASSERT_EQ(Narrow(yqEnglishText(u"DG_WFD_RW")), "Width  = %s");
    const struct {
        std::u16string_view language; // empty: the key is missing
        std::u16string_view shown;
    } cases[] = {
        {u"Breite = %s!", u"Breite = 2.5!"},
        {u"", u"Width  = 2.5"},
        {u"%s%s%n", u"Width  = 2.5"},
        {u"%d", u"Width  = 2.5"},
        {u"no conversion", u"Width  = 2.5"},
        {u"%s and %s", u"Width  = 2.5"},
        {u"100%% = %s", u"100% = 2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.language));
        yqLangClear();
        if (!c.language.empty())
            yqLangAdd(u"DG_WFD_RW", c.language);
        EXPECT_EQ(Narrow(yqLangFormat(u"DG_WFD_RW", {u"s"}, {u"2.5"})), Narrow(c.shown));
    }
    // Missing and extra arguments of the built-in text itself write nothing of them.
    yqLangClear();
    EXPECT_EQ(Narrow(yqLangFormat(u"DG_TS_NODEL2", {u"d", u"d"}, {3})),
              "3 of the  selected text styles was not deleted.");
    EXPECT_EQ(Narrow(yqLangFormat(u"DG_WFD_RW", {u"s"}, {u"2.5", 4})), "Width  = 2.5");
    // A text of the drawing is an argument and shows as it is.
    EXPECT_EQ(Narrow(yqLangFormat(u"DG_WFD_RW", {u"s"}, {u"50%s%n%d"})), "Width  = 50%s%n%d");
    // A key of no built-in text shows nothing rather than a text of its own.
    EXPECT_EQ(Narrow(yqLangFormat(u"NO_SUCH_KEY", {u"s"}, {u"x"})), "");
}

} // namespace
