// File search, backup copies and write times, in a scratch folder of the test's own.
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqfileutil.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The parent folders are made first because an ofstream creates the file but not the folders above
// it. The stream is a temporary, so it is flushed and closed when its statement ends, and the text
// is on disk before the caller goes on.
void Touch(const std::filesystem::path& path, const char* text = "x")
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, so a backup that was never written shows up
// as a mismatch with the expected text rather than as an error here.
std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(YqBackupName, TheExtensionComesFromTheFileNameOnly)
{
    // The dot that starts the extension is looked for only after the last separator, and both
    // kinds of separator count. In C:\d.x\plan the only dot belongs to the folder, so .bak is
    // appended; cutting at that dot would give C:\d.bak, a file in another folder. With several
    // dots only the part after the last one is replaced, and a name that ends in a dot does not
    // get a second one.
    struct Case {
        std::u16string_view path, backup;
    };
    const Case cases[] = {
        {u"C:\\d\\plan.zvd", u"C:\\d\\plan.bak"},
        {u"C:\\d\\plan", u"C:\\d\\plan.bak"},
        {u"C:\\d.x\\plan", u"C:\\d.x\\plan.bak"},
        {u"/d.x/plan", u"/d.x/plan.bak"},
        {u"C:\\d.x\\plan.old.zvd", u"C:\\d.x\\plan.old.bak"},
        {u"plan.", u"plan.bak"},
        {u"plan", u"plan.bak"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yqBackupName(c.path), c.backup);
}

TEST(YqBackupFile, CopiesBesideTheFileAndOverwritesAnOlderBackup)
{
    const ScratchFolder scratch("zv_backup");
    const std::filesystem::path dotted = scratch.Path() / "d.x";
    Touch(dotted / "plan", "new");
    // This is the name that comes out if the dot of the folder d.x is taken for the start of an
    // extension. Its text must still be the same after the backup.
    Touch(scratch.Path() / "d.bak", "someone else's");
    Touch(dotted / "plan.bak", "old");
    EXPECT_TRUE(yqBackupFile((dotted / "plan").u16string()));
    EXPECT_EQ(Read(dotted / "plan.bak"), "new");
    EXPECT_EQ(Read(scratch.Path() / "d.bak"), "someone else's");
    // A source that does not exist and an empty name are both reported by the return value, not by
    // an exception.
    EXPECT_FALSE(yqBackupFile((dotted / "missing.zvd").u16string()));
    EXPECT_FALSE(yqBackupFile(u""));
}

TEST(YqSearchFile, FoldersAreTriedInOrderAndNeverTheProgramFoldersParent)
{
    const ScratchFolder scratch("zv_search");
    const std::filesystem::path root = scratch.Path();
    // The folders to search are passed in, so the result does not depend on the folders or the
    // path variable of the machine that runs the test.
    YqSearchPlaces places;
    places.current = (root / "current").u16string();
    places.program = (root / "app" / "bin").u16string();
    places.windows = (root / "windows").u16string();
    places.system = (root / "system").u16string();
    // Two entries come before the useful one: a relative folder and path1, which is never created.
    // v.txt lies in path2, so the search must get past entries that yield nothing.
    places.pathVariable = u"relative;" + (root / "path1").u16string() + u";" + (root / "path2").u16string();
    const std::u16string extra = (root / "extra").u16string();
    std::filesystem::create_directories(root / "app" / "bin" / "sub");
    Touch(root / "app" / "planted.txt"); // beside the program folder: only ".." would find it
    Touch(root / "current" / "c.txt");
    Touch(root / "app" / "bin" / "p.txt");
    Touch(root / "windows" / "w.txt");
    Touch(root / "system" / "s.txt");
    Touch(root / "extra" / "e.txt");
    Touch(root / "app" / "bin" / "sub" / "u.txt");
    Touch(root / "path2" / "v.txt");
    // The same name lies in two of the places, and the table expects the current folder to win
    // over the system folder.
    Touch(root / "current" / "both.txt");
    Touch(root / "system" / "both.txt");
    struct Case {
        const char* name;
        int32_t place;
        // Empty for the names that are not found, where the output text must be empty too.
        std::filesystem::path folder;
    };
    const Case cases[] = {
        {"c.txt", kSearchCurrentFolder, root / "current"},
        {"p.txt", kSearchProgramFolder, root / "app" / "bin"},
        {"w.txt", kSearchWindowsFolder, root / "windows"},
        {"s.txt", kSearchSystemFolder, root / "system"},
        {"e.txt", kSearchExtraFolder, root / "extra"},
        {"u.txt", kSearchProgramSubFolder, root / "app" / "bin" / "sub"},
        {"v.txt", kSearchPathFolder, root / "path2"},
        {"both.txt", kSearchCurrentFolder, root / "current"},
        {"planted.txt", kSearchNotFound, {}},
        {"none.txt", kSearchNotFound, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a non-empty text shows that a failed search clears the output instead of
        // leaving the old value in it.
        std::u16string found = u"stale";
        // The name carries a folder that the test never creates, so a hit must come from the file
        // name alone: elsewhere/c.txt is found as c.txt in the current folder.
        const std::u16string name = (std::filesystem::path("elsewhere") / c.name).u16string();
        EXPECT_EQ(yqSearchFileIn(places, name, &found, extra), c.place);
        EXPECT_EQ(found, c.place == kSearchNotFound ? std::u16string() : (c.folder / c.name).u16string());
    }
    std::u16string found;
    const std::u16string given = (root / "current" / "c.txt").u16string();
    // A path that exists as given is reported as such and returned unchanged, even though its file
    // also lies in the current folder of the search places.
    EXPECT_EQ(yqSearchFileIn(places, given, &found, {}), kSearchGivenPath);
    EXPECT_EQ(found, given);
    // Joined to a folder, an empty name would name the folder itself, which does exist; the answer
    // must still be that nothing was found.
    EXPECT_EQ(yqSearchFileIn(places, u"", &found, extra), kSearchNotFound);
}

TEST(YqSearchFile, NamesAndFoldersWithAnUnpairedSurrogateAreSearchedWithoutFailing)
{
    const ScratchFolder scratch("zv_search_surrogate");
    const std::filesystem::path root = scratch.Path();
    Touch(root / "windows" / "c.txt");
    YqSearchPlaces places;
    // A low surrogate without a high one before it, and below a high one with nothing after it,
    // are not valid UTF-16. Converting such text to a path can throw where native paths are bytes,
    // and an exception that escaped the search would end the test.
    places.current = (root / "current").u16string() + u'\xDC00';
    places.program = (root / "bin").u16string() + u'\xD800';
    places.windows = (root / "windows").u16string();
    places.pathVariable = (root / "path").u16string() + u'\xDC00';
    // The three names cover a high surrogate followed by an ordinary character, a low one standing
    // alone, and a high one at the very end of the text.
    const std::u16string lone[] = {std::u16string(u"a") + u'\xD800' + u".png", std::u16string(1, u'\xDFFF'),
                                   u"x" + std::u16string(1, u'\xDBFF')};
    for (const std::u16string& name : lone) {
        std::u16string found = u"stale";
        EXPECT_EQ(yqSearchFileIn(places, name, &found, places.program), kSearchNotFound);
        EXPECT_TRUE(found.empty());
        // The folder in front is valid and exists, so here it is the check of the path as given
        // that meets the bad name.
        EXPECT_EQ(yqSearchFileIn(places, places.windows + u'/' + name, &found, {}), kSearchNotFound);
        EXPECT_FALSE(yqBackupFile(name));
    }
    // Folders that do not convert keep the search going to the folders after them.
    std::u16string found;
    EXPECT_EQ(yqSearchFileIn(places, u"c.txt", &found, places.program), kSearchWindowsFolder);
}

TEST(YqGetFileWriteTime, GivesTheTimeOfAFileThatOpensAndNothingElse)
{
    const ScratchFolder scratch("zv_time");
    Touch(scratch.Path() / "t.txt");
    uint64_t time = 0;
    // The range checks below read the time, so the test stops here if none was delivered.
    ASSERT_TRUE(yqGetFileWriteTime(scratch.File("t.txt"), &time));
    // After 2020-01-01 (132223104000000000 in file time) and before 2100.
    EXPECT_GT(time, 132223104000000000ULL);
    // File time counts steps of 100 nanoseconds. The two bounds are 25246080000000000 steps apart,
    // which is 2524608000 seconds or 29220 days: 80 years with 20 leap days. A present-day time in
    // Unix seconds would fall below the range, and one in Unix nanoseconds above it.
    EXPECT_LT(time, 157469184000000000ULL);
    // The output pointer may be null when the caller only wants to know whether the file opens.
    EXPECT_TRUE(yqGetFileWriteTime(scratch.File("t.txt"), nullptr));
    EXPECT_FALSE(yqGetFileWriteTime(scratch.File("missing.txt"), &time));
}

TEST(YqFilterToMulti, BarsBecomeZerosAndTwoZerosEndTheList)
{
    struct Case {
        std::u16string filter;
        std::u16string expected; // without the two closing zeros
    };
    // The expected texts hold zeros, so their lengths are given explicitly; without them the
    // string would end at the first zero. For the first case that is 23 units of description, one
    // zero and 5 units of pattern, 29 in all. The 3000 units of the last case are cut to
    // kFilterCopyUnits.
    const Case cases[] = {
        {u"Windows bitmap  (*.bmp)|*.bmp", std::u16string(u"Windows bitmap  (*.bmp)\0*.bmp", 29)},
        {u"A|*.a|B|*.b|", std::u16string(u"A\0*.a\0B\0*.b\0", 12)},
        {u"", u""},
        {std::u16string(3000, u'x'), std::u16string(kFilterCopyUnits, u'x')},
    };
    for (const Case& c : cases) {
        std::array<char16_t, kFilterUnits> dest;
        // With no zeros in the buffer beforehand, the closing zeros checked below must have been
        // written by the call.
        dest.fill(u'?');
        yqFilterToMulti(c.filter, dest);
        EXPECT_EQ(std::u16string(dest.data(), c.expected.size()), c.expected);
        EXPECT_EQ(dest[c.expected.size()], u'\0');
        // For the text that is cut, this index is kFilterCopyUnits + 1, so kFilterUnits must be at
        // least two larger than kFilterCopyUnits.
        EXPECT_EQ(dest[c.expected.size() + 1], u'\0');
    }
}
