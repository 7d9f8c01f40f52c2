// A file replaced whole: the new bytes in place, or (a write cut short by a full disk, a folder or a
// missing folder in the way) the old file as it was, the reason given and no temporary file left.
#include "support/files/tests/zv_file_size_limit.h"
#include "support/files/zv_replace_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Checks file replacement, link detection and file ids against real files. Each test works in a
// ZvScratch folder of its own under the system's temporary folder; it is emptied when made and
// removed at the end of the scope, even when an assertion or a skip leaves the test early. Results
// are judged from the disk: ZvRead fetches the bytes in place, and Entries counts the folder's
// content, so a forgotten temporary file shows as one entry too many.
class ZvScratch {
public:
    // Clears what an interrupted run left behind, which Entries would otherwise count. Names must
    // differ between tests, since a second scratch of the same name deletes the first one's files.
    explicit ZvScratch(const char* name) : path(fs::temp_directory_path() / name)
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ZvScratch()
    {
        std::error_code ignored;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        fs::remove_all(path, ignored);
    }
    ZvScratch(const ZvScratch&) = delete;
    ZvScratch& operator=(const ZvScratch&) = delete;
    const fs::path& Path() const { return path; }
    // Counts the direct entries only: a folder is one entry, whatever it holds.
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(path), {})); }

private:
    fs::path path;
};

// A file that cannot be opened reads as an empty string, so comparing with expected bytes also
// proves that the file is there.
std::string ZvRead(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ZvReplaceFile, ReplacesTheFileOrKeepsItAndSaysWhy)
{
    const ZvScratch scratch("zv_replace_file_test");
    const fs::path file = scratch.Path() / "kept.txt";
    EXPECT_EQ(zvReplaceFile(file, "first"), u"");
    EXPECT_EQ(zvReplaceFile(file, "second, longer"), u"");
    EXPECT_EQ(ZvRead(file), "second, longer");
    EXPECT_EQ(scratch.Entries(), 1u);

    // A folder in the target's place stays; nothing is left beside it.
    const fs::path folder = scratch.Path() / "folder";
    fs::create_directory(folder);
    const std::u16string refused = zvReplaceFile(folder, "x");
    // rfind from position 0 can match only at the start, so the result 0 means that the message
    // begins with this text; the closing colon shows that a system reason follows.
    EXPECT_EQ(refused.rfind(u"The file \"" + folder.u16string() + u"\" cannot be written: ", 0), 0u);
    EXPECT_TRUE(fs::is_directory(folder));
    // The two entries are kept.txt and the folder.
    EXPECT_EQ(scratch.Entries(), 2u);
    // A name cut short at a zero unit, or without a file name, writes nothing anywhere.
    for (const std::u16string& name : {(scratch.Path() / "zero").u16string() + u'\0' + u"x.txt", std::u16string(),
                                      (scratch.Path() / "").u16string()})
        EXPECT_NE(zvReplaceFile(name, "x"), u"") << name.size();
    // Passed on as a C string, the first name would end at its zero unit and create this file.
    EXPECT_FALSE(fs::exists(scratch.Path() / "zero"));
    EXPECT_EQ(scratch.Entries(), 2u);
    // A folder that is not there is not made.
    EXPECT_NE(zvReplaceFile(scratch.Path() / "none" / "x.txt", "x"), u"");
    EXPECT_FALSE(fs::exists(scratch.Path() / "none"));
}

TEST(ZvReplaceFile, AUserFileWithTheTemporaryLookingNameIsNeverTouched)
{
    const ZvScratch scratch("zv_replace_names_test");
    const fs::path file = scratch.Path() / "job.zip";
    // Files beside it under names a writer might pick stay as they are.
    for (const char* name : {"job.zip.part", "job.zip.~new", "job.zip.tmp"})
        std::ofstream(scratch.Path() / name, std::ios::binary) << name;
    TZvReplacement replacement(file);
    ASSERT_TRUE(replacement.Ok());
    EXPECT_EQ(replacement.Temporary().parent_path(), scratch.Path());
    EXPECT_TRUE(fs::exists(replacement.Temporary()));
    EXPECT_TRUE(replacement.Write("archive"));
    EXPECT_TRUE(replacement.Commit());
    EXPECT_EQ(ZvRead(file), "archive");
    for (const char* name : {"job.zip.part", "job.zip.~new", "job.zip.tmp"})
        EXPECT_EQ(ZvRead(scratch.Path() / name), name);
    // The three neighbours and job.zip; the temporary file is no entry of its own any more, as the
    // move gave it the target's name.
    EXPECT_EQ(scratch.Entries(), 4u);
}

TEST(ZvReplaceFile, BytesWrittenOverAndAFileWrittenByNameAfterItIsReleased)
{
    const ZvScratch scratch("zv_replace_over_test");
    const fs::path file = scratch.Path() / "a.bin";
    {
        TZvReplacement replacement(file);
        const std::string big(200000, 'b');
        EXPECT_TRUE(replacement.Write("head"));
        // 4 + 200000 bytes exceed the 64 KiB buffer, so the buffered head is written out first and
        // the big block then goes to the file directly.
        EXPECT_TRUE(replacement.Write(big));
        // Replaces the bytes at offsets 1 and 2, which are already in the file, and turns head
        // into hEAd; the size stays 200004.
        EXPECT_TRUE(replacement.WriteAt(1, "EA"));
        // Until Commit the bytes exist only under the temporary name.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(replacement.Size(), 4 + big.size());
        EXPECT_TRUE(replacement.Commit());
        EXPECT_EQ(ZvRead(file), "hEAd" + big);
    }
    {
        TZvReplacement replacement(file);
        // Release closes the replacement's handle, which on Windows shares the file with nobody.
        // The stream below is a temporary object and closes at the end of its statement, so the
        // bytes are in the file before Commit flushes and moves it.
        ASSERT_TRUE(replacement.Release());
        std::ofstream(replacement.Temporary(), std::ios::binary) << "by name";
        EXPECT_TRUE(replacement.Commit());
    }
    EXPECT_EQ(ZvRead(file), "by name");
    {
        // Dropped without a commit: the old file stays and the temporary file goes.
        TZvReplacement replacement(file);
        replacement.Write("lost");
    }
    EXPECT_EQ(ZvRead(file), "by name");
    EXPECT_EQ(scratch.Entries(), 1u);
}

TEST(ZvReplaceFile, AWriteCutShortByAFullDiskKeepsTheOldFile)
{
    const ZvScratch scratch("zv_replace_full_test");
    const fs::path file = scratch.Path() / "program.nc";
    // Written before the limit is lowered, since 1500 bytes would exceed it.
    ASSERT_EQ(zvReplaceFile(file, std::string(1500, 'o')), u"");
    // 4096 and 1025 bytes fit into the buffer, so they fail when Commit flushes it; 200000 bytes
    // bypass the buffer and fail already in Write. 1025 is the smallest size over the limit, where
    // all but one byte can be written.
    for (const size_t size : {size_t{4096}, size_t{1025}, size_t{200000}}) {
        std::u16string error;
        {
            // The limit applies to the whole process, so its scope holds the one replacement and
            // ends before the results are examined.
            const ZvFileSizeLimit limit(1024);
            if (!limit.Active())
                GTEST_SKIP() << "the file-size limit cannot be lowered here";
            error = zvReplaceFile(file, std::string(size, 'n'));
        }
        EXPECT_NE(error.find(u"cannot be written: "), std::u16string::npos) << size;
        EXPECT_EQ(ZvRead(file), std::string(1500, 'o')) << size;
        EXPECT_EQ(scratch.Entries(), 1u) << size;
    }
}

TEST(ZvIsLink, ALinkIsToldFromAFileAndAFolder)
{
    const ZvScratch scratch("zv_is_link_test");
    std::ofstream(scratch.Path() / "file") << "x";
    fs::create_directory(scratch.Path() / "folder");
    EXPECT_FALSE(zvIsLink(scratch.Path() / "file"));
    EXPECT_FALSE(zvIsLink(scratch.Path() / "folder"));
    // A path that does not exist is no link and no error either.
    EXPECT_FALSE(zvIsLink(scratch.Path() / "missing"));
    std::error_code error;
    fs::create_directory_symlink(scratch.Path() / "folder", scratch.Path() / "link", error);
    // Making a link can need a right that the user lacks, as on Windows, which is no failure of
    // the code under test.
    if (error)
        GTEST_SKIP() << "links cannot be made here";
    EXPECT_TRUE(zvIsLink(scratch.Path() / "link"));
}

} // namespace

namespace {

TEST(ZvFileId, TellsFilesApartAndKnowsAFileAgainUnderAnotherName)
{
    const ZvScratch scratch("zv_file_id_test");
    std::ofstream(scratch.Path() / "one") << "1";
    std::ofstream(scratch.Path() / "two") << "2";
    const auto one = zvFileId(scratch.Path() / "one");
    ASSERT_TRUE(one);
    EXPECT_EQ(zvFileId(scratch.Path() / "one"), one);
    EXPECT_NE(zvFileId(scratch.Path() / "two"), one);
    EXPECT_FALSE(zvFileId(scratch.Path() / "missing"));
    // A replacement is a new file.
    ASSERT_EQ(zvReplaceFile(scratch.Path() / "one", std::string("new")), u"");
    // The new file was made while the old one still existed, so the two could not share an id.
    EXPECT_NE(zvFileId(scratch.Path() / "one"), one);
    std::error_code error;
    fs::create_hard_link(scratch.Path() / "two", scratch.Path() / "again", error);
    if (error)
        GTEST_SKIP() << "hard links cannot be made here";
    // A hard link is a second name of the same file, so both names must give the same id.
    EXPECT_EQ(zvFileId(scratch.Path() / "again"), zvFileId(scratch.Path() / "two"));
}

} // namespace
