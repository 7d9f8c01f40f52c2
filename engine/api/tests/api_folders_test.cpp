// The folder check: how folder texts resolve against the engine folder, and which folders pass.
#include "engine/api/api_folders.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A string of one character, because the expected paths are joined with + from string pieces.
const std::u16string kSep(1, kApiPathSep);

// A file system of known folders: name to facts.
std::map<std::u16string, ApiFolderFacts>& Known()
{
    // One map for the whole program; a test that uses it assigns the full content first, so
    // nothing is left over from another.
    static std::map<std::u16string, ApiFolderFacts> known;
    return known;
}

// Has the shape of the check's facts callback. A path not in the map gets default facts, which is
// how a missing folder is played.
ApiFolderFacts KnownFacts(std::u16string_view path)
{
    const auto it = Known().find(std::u16string(path));
    return it == Known().end() ? ApiFolderFacts{} : it->second;
}

} // namespace

TEST(ApiFolders, TextsResolveAgainstTheEngineFolder)
{
    const std::u16string engine = u"C:\\Apps\\Zorvik";
    struct Case {
        std::u16string text;
        std::optional<std::u16string> folder;
    };
    // A leading dot or two counts only when the text ends there or a separator follows, so
    // "..Config" gives no folder. Both slashes are understood, and the joined result uses
    // kApiPathSep. A text of 254 characters passes and one of 255 does not.
    const std::vector<Case> cases{
        {u".", engine},
        {u".\\Config", engine + kSep + u"Config"},
        {u"./Config", engine + kSep + u"Config"},
        {u"..", u"C:\\Apps"},
        {u"..\\Shared", u"C:\\Apps" + kSep + u"Shared"},
        {u"..Config", std::nullopt},
        {u".Config", std::nullopt},
        {u"...", std::nullopt},
        {u"", std::nullopt},
        {u"D:\\Data", u"D:\\Data"},
        {std::u16string(254, u'x'), std::u16string(254, u'x')},
        {std::u16string(255, u'x'), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apiResolveFolder(c.text, engine), c.folder) << std::string(c.text.begin(), c.text.end());
}

TEST(ApiFolders, OnlyExistingVisibleFoldersPass)
{
    // The four facts are, in order: exists, is a directory, is hidden, is read-only.
    Known() = {
        {u"/e/Fonts", {true, true, false, false}},
        {u"/e/Hidden", {true, true, true, false}},
        {u"/e/Locked", {true, true, false, true}},
        {u"/e/file.txt", {true, false, false, false}},
    };
    struct Case {
        std::u16string folder;
        bool writable;
        bool accepted;
    };
    // The locked folder appears twice: read-only matters only when the caller asks for a writable
    // folder.
    const std::vector<Case> cases{
        {u"/e/Fonts", false, true},   {u"/e/Fonts", true, true},    {u"/e/Hidden", false, false},
        {u"/e/Locked", false, true},  {u"/e/Locked", true, false},  {u"/e/file.txt", false, false},
        {u"/e/Missing", false, false},
    };
    for (const Case& c : cases) {
        const auto got = apiCheckFolder(c.folder, u"/e", c.writable, KnownFacts);
        EXPECT_EQ(got.has_value(), c.accepted) << std::string(c.folder.begin(), c.folder.end()) << c.writable;
    }
}

TEST(ApiFolders, TheSystemKnowsARealFolder)
{
    const std::string temp = ::testing::TempDir();
    // The path is widened character by character, which is right for a temporary folder with an
    // ASCII name.
    const ApiFolderFacts facts = apiFolderFacts(std::u16string(temp.begin(), temp.end()));
    EXPECT_TRUE(facts.exists);
    EXPECT_TRUE(facts.directory);
    EXPECT_FALSE(apiFolderFacts(u"/no/such/folder/at/all").exists);
}
