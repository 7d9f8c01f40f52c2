// What the archive writer and the extractor never do: lose an entry to a file of their own, write
// outside the folder or through a link, blow one entry's bytes up into many files, or take a full
// disk for a cancel. Re-adding a name replaces its entry.
#include "platform/zip/zip_bytes.h"
#include "platform/zip/zip_extract.h"
#include "platform/zip/tests/zip_test_support.h"
#include "support/files/tests/zv_file_size_limit.h"

namespace {

using ZipSafety = ZipScratch;

std::vector<std::string> ZsNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(item.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ZipSafety, AddingANameTheArchiveHoldsReplacesItsEntryAndSparesFilesBesideIt)
{
    zipTestWrite(root / "jobs.zip.part", "a file of the user's");
    zipTestArchive(root / "jobs.zip", {{u"a.txt", "one"}, {u"d/", ""}, {u"b.txt", "bee"}});
    std::u16string error;
    {
        const auto writer = TZipWriter::Open(root / "jobs.zip", true, error);
        ASSERT_TRUE(writer);
        EXPECT_TRUE(writer->Has(u"b.txt"));
        EXPECT_EQ(writer->Temporary().parent_path(), root);
        const std::string two = "two, longer than one";
        ASSERT_TRUE(writer->AddBytes(zipTestSpan(two), u"a.txt", 9, 0x5A21, 0, error));
        ASSERT_TRUE(writer->AddBytes(zipTestSpan(two), u"c.txt", 0, 0x5A21, 0, error));
        ASSERT_TRUE(writer->Close(error));
    }
    EXPECT_EQ(zipListNames(root / "jobs.zip", error), (std::vector<std::u16string>{u"a.txt", u"d/", u"b.txt", u"c.txt"}));
    const TZipExtractReport report = zipExtractAll(root / "jobs.zip", root / "out", {});
    EXPECT_TRUE(report.Complete());
    EXPECT_EQ(zipTestRead(root / "out/a.txt"), "two, longer than one");
    EXPECT_EQ(zipTestRead(root / "out/b.txt"), "bee");
    EXPECT_EQ(zipTestRead(root / "jobs.zip.part"), "a file of the user's");
    EXPECT_EQ(ZsNames(root), (std::vector<std::string>{"jobs.zip", "jobs.zip.part", "out", "out/a.txt", "out/b.txt",
                                                       "out/c.txt", "out/d"}));
}

TEST_F(ZipSafety, AnEntryAndOneNamedLikeItsTemporaryFileBothArrive)
{
    zipTestArchive(root / "x.zip", {{u"x", "ex"}, {u"x.part", "part"}, {u"x.~new1.0", "new"}});
    const TZipExtractReport report = zipExtractAll(root / "x.zip", root / "out", {});
    EXPECT_TRUE(report.Complete());
    EXPECT_EQ(report.extracted, 3);
    EXPECT_EQ(zipTestRead(root / "out/x"), "ex");
    EXPECT_EQ(zipTestRead(root / "out/x.part"), "part");
    EXPECT_EQ(zipTestRead(root / "out/x.~new1.0"), "new");
    EXPECT_EQ(ZsNames(root / "out"), (std::vector<std::string>{"x", "x.part", "x.~new1.0"}));
}

#ifndef _WIN32
TEST_F(ZipSafety, ALinkOnTheWayIsNeitherFollowedNorReplaced)
{
    zipTestWrite(root / "outside/victim.txt", "keep");
    zipTestWrite(root / "outside/other.txt", "keep too");
    fs::create_directories(root / "t");
    fs::create_symlink(root / "outside/victim.txt", root / "t/a.txt.part");
    fs::create_symlink(root / "outside/other.txt", root / "t/b.txt");
    zipTestArchive(root / "l.zip", {{u"a.txt", "new a"}, {u"b.txt", "new b"}});
    TZipExtractOptions options;
    options.overwrite = TZipOverwrite::Always;
    const TZipExtractReport report = zipExtractAll(root / "l.zip", root / "t", options);
    EXPECT_FALSE(report.Complete());
    EXPECT_EQ(report.extracted, 1);
    ASSERT_EQ(report.refused.size(), 1u);
    EXPECT_EQ(report.refused[0], u"b.txt: a link lies on the way");
    EXPECT_EQ(zipTestRead(root / "outside/victim.txt"), "keep");
    EXPECT_EQ(zipTestRead(root / "outside/other.txt"), "keep too");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root / "t/a.txt.part")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root / "t/b.txt")));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(root / "t/a.txt")));
    EXPECT_EQ(zipTestRead(root / "t/a.txt"), "new a");
}
#endif

// An archive of one real entry whose directory lists it `copies` times under other names, each
// pointing at the same local header.
std::string ZsOverlapping(const fs::path& single, int copies)
{
    const std::string whole = zipTestRead(single);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(whole.data()), whole.size());
    const size_t end = whole.size() - kZipEndSize;
    const uint32_t directoryOffset = zipGet32(bytes, end + 16);
    const std::string central = whole.substr(directoryOffset, end - directoryOffset);
    std::string out = whole.substr(0, directoryOffset);
    for (int i = 0; i < copies; ++i) {
        std::string header = central.substr(0, kZipCentralSize);
        const std::string name = "copy" + std::to_string(1000 + i) + ".bin";
        header[28] = static_cast<char>(name.size());
        out += header + name;
    }
    const size_t size = out.size() - directoryOffset;
    zipPut32(out, kZipEndSig);
    zipPut32(out, 0);
    zipPut16(out, static_cast<uint32_t>(copies));
    zipPut16(out, static_cast<uint32_t>(copies));
    zipPut32(out, static_cast<uint32_t>(size));
    zipPut32(out, directoryOffset);
    zipPut16(out, 0);
    return out;
}

TEST_F(ZipSafety, EntriesSharingTheirBytesAreRefusedBeforeAnythingIsWritten)
{
    zipTestArchive(root / "one.zip", {{u"copy.bin", std::string(1 << 20, '\0')}}, 9);
    zipTestWrite(root / "bomb.zip", ZsOverlapping(root / "one.zip", 300));
    zipTestSeed("overlap", root / "bomb.zip");
    EXPECT_LT(fs::file_size(root / "bomb.zip"), 20000u);
    fs::create_directories(root / "out");
    const TZipExtractReport report = zipExtractAll(root / "bomb.zip", root / "out", {});
    EXPECT_EQ(report.error.rfind(u"The archive's entries overlap: ", 0), 0u);
    EXPECT_FALSE(report.Complete());
    EXPECT_TRUE(ZsNames(root / "out").empty());
    // One entry listed once is no overlap.
    zipTestWrite(root / "once.zip", ZsOverlapping(root / "one.zip", 1));
    EXPECT_TRUE(zipExtractAll(root / "once.zip", root / "out", {}).Complete());
}

TEST_F(ZipSafety, FilesBeyondTheCallersBoundAreRefusedBeforeAnythingIsWritten)
{
    zipTestArchive(root / "two.zip", {{u"a.bin", std::string(600, 'a')}, {u"b.bin", std::string(600, 'b')}});
    TZipExtractOptions options;
    options.sizeLimit = 1000;
    options.sizeLimitName = u"the room of the test";
    fs::create_directories(root / "out");
    const TZipExtractReport refused = zipExtractAll(root / "two.zip", root / "out", options);
    EXPECT_EQ(refused.error, u"The archive's files take 1200 bytes, more than the room of the test (1000 bytes)");
    EXPECT_TRUE(ZsNames(root / "out").empty());
    options.sizeLimit = 1200;
    EXPECT_TRUE(zipExtractAll(root / "two.zip", root / "out", options).Complete());
}

TEST_F(ZipSafety, AFullDiskIsAFailedWriteWithItsReasonNotACancel)
{
    zipTestArchive(root / "big.zip", {{u"small.txt", "fits"}, {u"big.bin", zipTestBytes(300000, 3)}, {u"z.txt", "z"}});
    fs::create_directories(root / "out");
    TZipExtractReport report;
    {
        const ZvFileSizeLimit limit(100000);
        if (!limit.Active())
            GTEST_SKIP() << "the file-size limit cannot be lowered here";
        report = zipExtractAll(root / "big.zip", root / "out", {});
    }
    EXPECT_FALSE(report.cancelled);
    EXPECT_FALSE(report.Complete());
    EXPECT_EQ(report.writeError.rfind(u"big.bin: The file \"" + (root / "out/big.bin").u16string() + u"\" cannot be written: ", 0),
              0u);
    EXPECT_GT(report.writeError.size(), (u"big.bin: The file \"" + (root / "out/big.bin").u16string() + u"\" cannot be written: ").size());
    // What was extracted before stays; nothing half-written is left.
    EXPECT_EQ(ZsNames(root / "out"), std::vector<std::string>{"small.txt"});
}

} // namespace
