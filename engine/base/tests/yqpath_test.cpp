// Parts of paths, resolving against the engine's folder, display form and comparison.
#include "engine/base/yqpath.h"

#include "engine/runtime/api_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct EngineFolderFixture : ::testing::Test {
    // The engine folder is shared state and some tests change it, so each starts from this one,
    // which has no trailing separator.
    void SetUp() override { apiSetEngineFolder(u"C:\\Prog\\Zorvik"); }
    void TearDown() override
    {
        apiSetEngineFolder(u"");
        apiSetResultText(u"");
    }
    static bool Resolve(std::u16string_view text, std::u16string& dest)
    {
        // yqResolveRelPath has no parameter for its input: it reads the API's result text, which
        // must therefore be set before the call.
        apiSetResultText(text);
        return yqResolveRelPath(dest);
    }
};

using YqResolveRelPath = EngineFolderFixture;
using YqParentOfBaseDir = EngineFolderFixture;

} // namespace

TEST(YqFileExt, ExtensionOfTheLastComponentOnly)
{
    // A missing value and an empty string are different answers: "ab" has no extension, while
    // "name." has one of no characters. Extensions come back in lower case, letters beyond ASCII
    // included.
    const std::pair<std::u16string, std::optional<std::u16string>> cases[] = {
        {u"a.b", u"b"},
        {u"ab", std::nullopt},
        {u".b", std::nullopt},             // shorter than 3 characters
        {u"x.JPEG2", u"jpeg2"},
        {u"x.backup", u"backu"},           // at most five characters
        {u"C:\\Data\\Plan.DWG", u"dwg"},
        {u"dir.ab\\file", std::nullopt},   // the dot belongs to the folder
        {u"dir.ab/file", std::nullopt},
        {u"dir.ab\\file.txt", u"txt"},
        {u"archive.tar.gz", u"gz"},
        {u"name.", u""},
        {u"\u00C4RGER.\u00C9X", u"\u00E9x"},
    };
    for (const auto& [name, ext] : cases)
        EXPECT_EQ(yqFileExt(name), ext) << std::string(name.begin(), name.end());
}

TEST(YqFileName, NameWithAndWithoutExtension)
{
    struct Case {
        std::u16string path;
        std::u16string withExt;
        std::u16string withoutExt;
    };
    // How much is cut depends on whether there is a folder. Behind a separator the last dot ends
    // the name whatever follows it, so "C:\d\name.backup" gives "name"; the bare "name.backup"
    // stays whole, as its six letters are too many, while the four of "name.jpeg" go.
    const Case cases[] = {
        {u"C:\\d\\name.backup", u"name.backup", u"name"},
        {u"C:/d/name.tar.gz", u"name.tar.gz", u"name.tar"},
        {u"C:\\d.x\\name", u"name", u"name"},
        {u"C:\\d\\", u"", u""},
        {u"name.backup", u"name.backup", u"name.backup"}, // bare name: only short extensions go
        {u"name.bak", u"name.bak", u"name"},
        {u"name.jpeg", u"name.jpeg", u"name"},
        {u"name", u"name", u"name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(yqFileName(c.path, true), c.withExt);
        EXPECT_EQ(yqFileName(c.path, false), c.withoutExt);
    }
    // A name of 400 characters is cut to kFileNameMax, not refused.
    EXPECT_EQ(yqFileName(u"C:\\" + std::u16string(400, u'n'), true).size(), kFileNameMax);
}

TEST(YqFileDir, FolderPartWithOrWithoutSeparator)
{
    struct Case {
        std::u16string path;
        std::u16string kept;
        std::u16string cut;
    };
    // Either kind of separator ends the folder, and those inside it keep their kind. For "\a" the
    // folder is the separator alone, so nothing remains once that is dropped.
    const Case cases[] = {
        {u"C:\\d\\e\\name.txt", u"C:\\d\\e\\", u"C:\\d\\e"},
        {u"C:/d\\e/name", u"C:/d\\e/", u"C:/d\\e"},
        {u"name.txt", u"", u""},
        {u"\\", u"", u""}, // fewer than 2 characters
        {u"\\a", u"\\", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(yqFileDir(c.path, true), c.kept);
        EXPECT_EQ(yqFileDir(c.path, false), c.cut);
    }
    // Only the first 258 characters are looked at.
    const std::u16string longPath = u"C:\\" + std::u16string(300, u'a') + u"\\b";
    // The second backslash stands at index 303, out of reach, so the one at index 2 decides.
    EXPECT_EQ(yqFileDir(longPath, true), u"C:\\");
    const std::u16string folders = u"C:\\" + std::u16string(250, u'a') + u"\\bcdefgh\\i";
    // The backslash at index 253 is within reach and the one at 261 is not, which leaves the first
    // 254 characters.
    EXPECT_EQ(yqFileDir(folders, true), folders.substr(0, 254));
}

TEST(YqPathDir, CutAtLastSeparatorOfEitherKind)
{
    EXPECT_EQ(yqPathDir(u"C:\\a/b\\c.txt", true), u"C:\\a/b\\");
    EXPECT_EQ(yqPathDir(u"C:\\a/b/c.txt", false), u"C:\\a/b");
    EXPECT_EQ(yqPathDir(u"c.txt", true), u"");
    EXPECT_EQ(yqPathDir(u"C:\\" + std::u16string(300, u'x'), true), u"C:\\");
}

TEST(YqPathName, OnlyBackslashSeparates)
{
    EXPECT_EQ(yqPathName(u"C:\\a\\b.txt"), u"b.txt");
    // A forward slash stays part of the name here, whereas yqFileName splits at both kinds.
    EXPECT_EQ(yqPathName(u"C:\\a/b.txt"), u"a/b.txt");
    EXPECT_EQ(yqPathName(u"b.txt"), u"b.txt");
    EXPECT_EQ(yqPathName(std::u16string(400, u'n')).size(), kPathNameMax);
}

TEST_F(YqParentOfBaseDir, ParentWithoutTrailingSeparator)
{
    std::u16string dest;
    EXPECT_TRUE(yqParentOfBaseDir(dest));
    EXPECT_EQ(dest, u"C:\\Prog");
    // A separator at the end does not count as an empty last component, so the parent is the same
    // as without it.
    apiSetEngineFolder(u"C:\\Prog\\Zorvik\\");
    EXPECT_TRUE(yqParentOfBaseDir(dest));
    EXPECT_EQ(dest, u"C:\\Prog");
    apiSetEngineFolder(u"Zorvik");
    // Without a separator there is no parent: the call fails, yet dest still receives the folder
    // itself. A caller must go by the result, not by whether dest is filled.
    EXPECT_FALSE(yqParentOfBaseDir(dest));
    EXPECT_EQ(dest, u"Zorvik");
    apiSetEngineFolder(u"C");
    EXPECT_FALSE(yqParentOfBaseDir(dest));
    EXPECT_EQ(dest, u"C");
}

TEST_F(YqResolveRelPath, ResolvesAgainstTheEngineFolder)
{
    // A leading "." or ".." is replaced by the engine folder or its parent, and the rest is
    // appended with its own separator, so "./fonts" keeps its slash. A bare name is looked for in
    // the engine folder. Other text with a separator, such as "sub/y.lin", comes back as it is,
    // even though it is relative.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u".", u"C:\\Prog\\Zorvik"},
        {u".\\fonts\\a.zvf", u"C:\\Prog\\Zorvik\\fonts\\a.zvf"},
        {u"./fonts", u"C:\\Prog\\Zorvik/fonts"},
        {u"..", u"C:\\Prog"},
        {u"..\\Data", u"C:\\Prog\\Data"},
        {u"D:\\x\\y.lin", u"D:\\x\\y.lin"},
        {u"sub/y.lin", u"sub/y.lin"},
        {u"acadiso.lin", u"C:\\Prog\\Zorvik\\acadiso.lin"},
    };
    for (const auto& [text, expected] : cases) {
        std::u16string dest;
        EXPECT_TRUE(Resolve(text, dest));
        EXPECT_EQ(dest, expected);
    }
}

TEST_F(YqResolveRelPath, RefusesEmptyAndOtherDotForms)
{
    // Dots count only as a whole component. "..x" is refused outright and not taken for a bare
    // name in the engine folder, and a refusal leaves dest untouched.
    for (const std::u16string text : {u"", u".hidden", u"...\\x", u"..x"}) {
        std::u16string dest = u"unchanged";
        EXPECT_FALSE(Resolve(text, dest));
        EXPECT_EQ(dest, u"unchanged");
    }
    // This folder has no parent, so ".." has nothing to stand for and the failure is passed on.
    apiSetEngineFolder(u"Zorvik");
    std::u16string dest;
    EXPECT_FALSE(Resolve(u"..\\x", dest));
}

TEST_F(YqResolveRelPath, BareNameDoesNotDoubleTheSeparatorAndLongPathsAreCut)
{
    // The folder already ends in a separator, so none may be added before the name.
    apiSetEngineFolder(u"C:\\");
    std::u16string dest;
    EXPECT_TRUE(Resolve(u"a.cfg", dest));
    EXPECT_EQ(dest, u"C:\\a.cfg");
    // 403 characters are cut to kResolvedPathMax and the call still reports success, so the result
    // alone does not tell that the path is complete.
    EXPECT_TRUE(Resolve(u"D:\\" + std::u16string(400, u'p'), dest));
    EXPECT_EQ(dest.size(), kResolvedPathMax);
}

TEST(YqPathCompact, ShortensLongPathsAtABackslash)
{
    // 3 + 61 = 64 characters, the longest path that is shown unchanged.
    const std::u16string exact = u"C:\\" + std::u16string(61, u'a');
    ASSERT_EQ(exact.size(), 64u);
    EXPECT_EQ(yqPathCompact(exact), exact);

    // 65 characters, several folders: the head is cut at the rightmost '\' that makes it fit.
    const std::u16string path = u"C:\\Projects\\Customer\\Orders\\2026\\December\\cutting-plan-000001.zvd";
    ASSERT_EQ(path.size(), 65u);
    // Keeping "December\" would take 42 + 4 + 23 = 69 characters with the "...\" and the name, so
    // the cut moves one folder left: 33 + 4 + 23 = 60.
    const std::u16string shown = yqPathCompact(path);
    EXPECT_EQ(shown, u"C:\\Projects\\Customer\\Orders\\2026\\...\\cutting-plan-000001.zvd");
    EXPECT_LE(shown.size(), 64u);

    // A name too long for any cut: the head stays cut at the leftmost '\' from index 4 on.
    const std::u16string longName = u"C:\\ab\\cd\\" + std::u16string(60, u'n');
    // The 64 characters are no firm limit: this result has 6 + 4 + 60 = 70, one more than the path
    // had. Whoever shows it must cope with longer text.
    EXPECT_EQ(yqPathCompact(longName), u"C:\\ab\\...\\" + std::u16string(60, u'n'));
}

TEST(YqPathCompact, PathWithoutABackslashToCutAtIsShownAsItIs)
{
    // 84 characters, but forward slashes are not places to cut at.
    const std::u16string slashes = u"C:/" + std::u16string(40, u'a') + u"/" + std::u16string(40, u'b');
    EXPECT_EQ(yqPathCompact(slashes), slashes);
    // The only backslash is at index 2, before the first index where a cut may be made, so the
    // root is never replaced.
    const std::u16string rootOnly = u"C:\\" + std::u16string(70, u'n');
    EXPECT_EQ(yqPathCompact(rootOnly), rootOnly);
}

TEST(YqPathEqual, IgnoresCaseAndSeparatorKind)
{
    // Case is ignored beyond ASCII too, as the next pair shows with an umlaut.
    EXPECT_TRUE(yqPathEqual(u"C:\\A/b", u"c:/a\\B"));
    EXPECT_TRUE(yqPathEqual(u"C:\\\u00C4rger", u"c:/\u00E4RGER"));
    // A trailing separator counts: the same folder written with and without it compares as
    // different.
    EXPECT_FALSE(yqPathEqual(u"C:\\A", u"C:\\A\\"));
    EXPECT_FALSE(yqPathEqual(u"C:\\A", u"C:\\B"));
    // The comparison has a length limit: two identical paths of 318 characters are equal, two of
    // 319 are not.
    const std::u16string p318(318, u'p');
    EXPECT_TRUE(yqPathEqual(p318, p318));
    const std::u16string p319(319, u'p');
    EXPECT_FALSE(yqPathEqual(p319, p319));
}
