// Our archives against Info-ZIP's: what we write passes `unzip -t` and lists the same names with
// `unzip -Z1` (a self-extracting program too); what `zip` writes at several levels, with folders,
// extracts through our reader byte for byte. Skipped where the programs are missing.
#include "platform/zip/zip_extract.h"
#include "platform/zip/zip_sfx.h"
#include "platform/zip/tests/zip_test_support.h"

#include <sys/wait.h>

namespace {

using ZipTools = ZipScratch;

int RunTool(const std::string& command, const fs::path& output)
{
    const int status = std::system((command + " >'" + output.string() + "' 2>&1").c_str());
    return status == -1 ? -1 : WEXITSTATUS(status);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    return lines;
}

TEST_F(ZipTools, OurArchivesPassUnzip)
{
    const std::string unzip = zipTestTool("unzip");
    if (unzip.empty())
        GTEST_SKIP() << "unzip is not installed";
    const std::vector<std::pair<std::u16string, std::string>> entries = {
        {u"empty.txt", ""}, {u"dir/", ""}, {u"dir/a.nc", zipTestBytes(100000, 1)}, {u"dir/sub/b.txt", "b"}};
    for (const int32_t level : {0, 1, 9}) {
        const fs::path archive = root / ("t" + std::to_string(level) + ".zip");
        zipTestArchive(archive, entries, level);
        EXPECT_EQ(RunTool(unzip + " -t '" + archive.string() + "'", root / "t.log"), 0) << zipTestRead(root / "t.log");
        EXPECT_EQ(RunTool(unzip + " -Z1 '" + archive.string() + "'", root / "l.log"), 0);
        EXPECT_EQ(Lines(zipTestRead(root / "l.log")),
                  (std::vector<std::string>{"empty.txt", "dir/", "dir/a.nc", "dir/sub/b.txt"}));
    }
    zipTestWrite(root / "stub.bin", "MZ" + std::string(3000, '\0'));
    std::u16string error;
    ASSERT_TRUE(zipToSfx(root / "stub.bin", root / "t9.zip", root / "t9.exe", error));
    EXPECT_EQ(RunTool(unzip + " -t '" + (root / "t9.exe").string() + "'", root / "sfx.log"), 0) << zipTestRead(root / "sfx.log");
}

TEST_F(ZipTools, ArchivesOfZipExtractByteForByte)
{
    const std::string zip = zipTestTool("zip");
    if (zip.empty())
        GTEST_SKIP() << "zip is not installed";
    zipTestWrite(root / "src/a.txt", "alpha\n");
    zipTestWrite(root / "src/empty.bin", "");
    zipTestWrite(root / "src/dir/noise.bin", zipTestBytes(250000, 9));
    zipTestWrite(root / "src/dir/deep/words.txt", std::string(100000, 'q'));
    fs::create_directories(root / "src/hollow");
    for (const char* level : {"-0", "-1", "-6", "-9"}) {
        const fs::path archive = root / (std::string("z") + level + ".zip");
        ASSERT_EQ(RunTool("cd '" + (root / "src").string() + "' && " + zip + " -r -X " + level + " '" + archive.string() + "' .",
                      root / "zip.log"),
                  0)
            << zipTestRead(root / "zip.log");
        zipTestSeed(std::string("infozip") + level, archive);
        const fs::path out = root / (std::string("out") + level);
        const TZipExtractReport report = zipExtractAll(archive, out, {});
        EXPECT_TRUE(report.Complete()) << level;
        for (const char* name : {"a.txt", "empty.bin", "dir/noise.bin", "dir/deep/words.txt"})
            EXPECT_TRUE(zipTestRead(out / name) == zipTestRead(root / "src" / name)) << level << " " << name;
        EXPECT_TRUE(fs::is_directory(out / "hollow")) << level;
    }
}

} // namespace
