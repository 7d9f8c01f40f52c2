// Reading KEY=value settings files and looking values up.
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/yqcfgfile.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace std::string_literals;

namespace {

// Loads settings files and checks what the look-ups give back, from the splitting of lines to the
// limits on length and number. Lookup wraps GetString and turns a refusal into "<missing>", so
// that an absent key differs from an empty value. The fixture loads settings.cfg into a fresh
// object for each test, while the tests without it write small files to the scratch folder. A Load
// must come before the look-ups, as they read only the entries it left.
std::u16string Lookup(const CYqCfgFile& cfg, std::u16string_view key)
{
    // The start text would show up if GetString reported success without writing. 400 units are
    // enough for the longest value asked for, 302 units.
    char16_t buffer[400] = u"unchanged";
    if (!cfg.GetString(key, buffer, 400))
        return u"<missing>";
    return buffer;
}

class CfgFixture : public ::testing::Test {
protected:
    // A failed load is fatal here, so the test body does not run against an empty object.
    void SetUp() override
    {
        ASSERT_TRUE(cfg.Load(testfiles::DataFile("settings.cfg")));
        // The files target reads a settings file after a first byte of 1.
        std::ifstream in(std::filesystem::path(testfiles::DataFile("settings.cfg")), std::ios::binary);
        // The seed is the whole file with the byte 1 put in front.
        yqWriteFuzzSeed("files", '\1' + std::string(std::istreambuf_iterator<char>(in), {}), 1000);
    }
    CYqCfgFile cfg;
};

} // namespace

TEST_F(CfgFixture, KeysAndValuesAreTakenExactlyAroundTheFirstEquals)
{
    EXPECT_EQ(Lookup(cfg, u"GRID"), u"10=2");
    // Spaces around the equals sign belong to the key and the value, so "Grid " is another key
    // than "GRID".
    EXPECT_EQ(Lookup(cfg, u"Grid "), u" 5");
    EXPECT_EQ(Lookup(cfg, u"EMPTY"), u"");
    EXPECT_EQ(Lookup(cfg, u"lastdir"), u"C:\\Users\\Anna\\Zeichnungen\\Größe");
    EXPECT_EQ(Lookup(cfg, u"SYMBOL"), u"ab\U0001D11E");
}

TEST_F(CfgFixture, BlankLinesAndLinesWithoutEqualsAreNoEntries)
{
    EXPECT_EQ(cfg.Count(), 14u);
    // An empty or blank key finds nothing, so blank lines left no entry under such a name.
    EXPECT_EQ(Lookup(cfg, u""), u"<missing>");
    EXPECT_EQ(Lookup(cfg, u"   "), u"<missing>");
}

TEST_F(CfgFixture, FirstOfTwoKeysThatDifferOnlyInCaseWins)
{
    EXPECT_EQ(Lookup(cfg, u"Ordseq_Auto"), u"1");
    EXPECT_EQ(cfg.GetInt(u"ordseq_auto", 5), 1);
}

TEST_F(CfgFixture, LastLineWithoutLineFeedIsRead)
{
    EXPECT_EQ(cfg.GetInt(u"LAST", 0), 7);
}

TEST_F(CfgFixture, OverLongLineIsSkippedWholeAndItsTailIsNoSetting)
{
    EXPECT_EQ(Lookup(cfg, u"LONG"), u"<missing>");
    // TAIL would be found if reading went on in the middle of the over-long line.
    EXPECT_EQ(Lookup(cfg, u"TAIL"), u"<missing>");
    // With its key and equals sign this line has 308 characters and is still read whole.
    EXPECT_EQ(Lookup(cfg, u"EXACT"), std::u16string(302, u'y'));
}

TEST_F(CfgFixture, GetIntReadsLeadingDecimalNumber)
{
    // The default of -9 is for absent keys only: a value that is empty or has no digits gives 0.
    // Reading stops at the first character that is no digit, so "10=2" gives 10. The smallest
    // number is written as a difference because 2147483648 does not fit an int.
    const struct {
        std::u16string_view key;
        int32_t expected;
    } cases[] = {
        {u"DGLAY_W", -42},       {u"PLUS", 17},          {u"NODIGITS", 0},
        {u"BIG", 2147483647},    {u"SMALL", -2147483647 - 1}, {u"GRID", 10},
        {u"EMPTY", 0},           {u"MISSING", -9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cfg.GetInt(c.key, -9), c.expected) << std::string(c.key.begin(), c.key.end());
}

TEST_F(CfgFixture, GetStringCutsToCapacityAndRefusesTinyBuffers)
{
    char16_t buffer[8] = u"xxxxxxx";
    // The capacity includes the closing zero, so 4 leaves room for three units.
    EXPECT_TRUE(cfg.GetString(u"GRID", buffer, 4));
    EXPECT_EQ(std::u16string(buffer), u"10=");
    buffer[0] = u'x';
    // A capacity of 3 is refused outright and not served with a shorter cut.
    EXPECT_FALSE(cfg.GetString(u"GRID", buffer, 3));
    EXPECT_EQ(buffer[0], 0) << "a refused look-up empties the destination";
    buffer[0] = u'x';
    EXPECT_FALSE(cfg.GetString(u"NOSUCHKEY", buffer, 8));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_FALSE(cfg.GetString(u"GRID", nullptr, 8));
    // A cut never ends in the first half of a surrogate pair.
    EXPECT_TRUE(cfg.GetString(u"SYMBOL", buffer, 5));
    EXPECT_EQ(std::u16string(buffer), u"ab\U0001D11E");
    // Three units would be a, b and the first half of the pair, so the half is dropped too.
    EXPECT_TRUE(cfg.GetString(u"SYMBOL", buffer, 4));
    EXPECT_EQ(std::u16string(buffer), u"ab");
}

TEST(CfgFile, MissingFileGivesFalseAndLookupsLeaveTheDestination)
{
    CYqCfgFile cfg;
    EXPECT_FALSE(cfg.Load(u"no-such-folder/no-such-file.cfg"));
    EXPECT_FALSE(cfg.Load(u""));
    EXPECT_FALSE(cfg.Load(std::filesystem::temp_directory_path().u16string())) << "a folder";
    char16_t buffer[8] = u"keep";
    // With nothing loaded the destination stays as it was, unlike a missing key in a loaded file,
    // which empties it.
    EXPECT_FALSE(cfg.GetString(u"GRID", buffer, 8));
    EXPECT_EQ(std::u16string(buffer), u"keep");
    EXPECT_EQ(cfg.GetInt(u"GRID", 33), 33);
}

TEST(CfgFile, LoadWithoutNameUsesTheStoredNameAndReplacesEntries)
{
    CYqCfgFile cfg;
    const std::u16string first = testfiles::Write("cfg_stored_a.cfg", "A=1\nB=2\n");
    const std::u16string second = testfiles::Write("cfg_stored_b.cfg", "C=3\n");
    ASSERT_TRUE(cfg.Load(first));
    EXPECT_EQ(cfg.Count(), 2u);
    // Load(first) did not store its name, so there is none to use here. The failed load still
    // drops the two entries.
    EXPECT_FALSE(cfg.Load());
    EXPECT_EQ(cfg.Count(), 0u);
    cfg.SetName(second);
    ASSERT_TRUE(cfg.Load());
    EXPECT_EQ(cfg.Count(), 1u);
    EXPECT_EQ(cfg.GetInt(u"C", 0), 3);
    EXPECT_EQ(cfg.GetInt(u"A", 0), 0);
}

TEST(CfgFile, KeepsTheFirstThousandEntries)
{
    std::string text;
    // Keys count from 1, so KEY1000 is the last one kept and KEY1001 the first one dropped. The
    // load itself still succeeds.
    for (int i = 1; i <= 1200; ++i)
        text += "KEY" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    CYqCfgFile cfg;
    ASSERT_TRUE(cfg.Load(testfiles::Write("cfg_1200.cfg", text)));
    EXPECT_EQ(cfg.Count(), 1000u);
    EXPECT_EQ(cfg.GetInt(u"KEY1000", 0), 1000);
    EXPECT_EQ(cfg.GetInt(u"KEY1001", -1), -1);
}

// The text carries the s suffix because it holds a zero byte, at which a plain literal would be
// cut.
TEST(CfgFile, TextModeRulesHoldInBothBuilds)
{
    // CR LF and LF end lines, a lone CR stays in the value, a byte-order mark is skipped, a
    // zero byte ends the line's text and 0x1A ends the input.
    const std::string text = "\xEF\xBB\xBF"
                             "A=1\r\nB=x\ry\nC=ab\0cd\nD=4\x1A\nE=5\n"s;
    CYqCfgFile cfg;
    ASSERT_TRUE(cfg.Load(testfiles::Write("cfg_textmode.cfg", text)));
    EXPECT_EQ(Lookup(cfg, u"A"), u"1");
    EXPECT_EQ(Lookup(cfg, u"B"), u"x\ry");
    // The zero byte cuts only its own line: "cd" is lost, but D on the next line is read.
    EXPECT_EQ(Lookup(cfg, u"C"), u"ab");
    EXPECT_EQ(Lookup(cfg, u"D"), u"4");
    EXPECT_EQ(Lookup(cfg, u"E"), u"<missing>");
}

TEST(CfgFile, OpensFilesWhoseNamesHoldCharactersBeyondAscii)
{
    CYqCfgFile cfg;
    // The name goes through a UTF-16 path, so it does not depend on the narrow character set of
    // the system.
    const std::u16string name = testfiles::Write(std::filesystem::path(u"cfg_Gr\u00f6\u00dfe_\u03a9.cfg"), "X=12\n");
    ASSERT_TRUE(cfg.Load(name));
    EXPECT_EQ(cfg.GetInt(u"x", 0), 12);
}
