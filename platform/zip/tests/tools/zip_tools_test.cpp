// Our archives against Info-ZIP's: what we write passes `unzip -t` and lists the same names with
// `unzip -Z1` (a self-extracting program too); what `zip` writes at several levels, with folders,
// extracts through our reader byte for byte; an archive of `zip` with names replaced by ours still
// passes `unzip -t` and reads byte for byte in Python's zipfile. Skipped where the programs are
// missing.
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

TEST_F(ZipTools, ReplacingEntriesOfAnotherToolsArchiveKeepsItReadableByBoth)
{
    const std::string zip = zipTestTool("zip"), unzip = zipTestTool("unzip"), python = zipTestTool("python3");
    if (zip.empty() || unzip.empty() || python.empty())
        GTEST_SKIP() << "zip, unzip or python3 is not installed";
    zipTestWrite(root / "src/a.txt", "alpha\n");
    zipTestWrite(root / "src/dir/noise.bin", zipTestBytes(120000, 4));
    const fs::path archive = root / "mixed.zip";
    // Read from a pipe, zip writes data descriptors behind each entry's data.
    ASSERT_EQ(RunTool("cd '" + (root / "src").string() + "' && " + zip + " -r -X -fd -6 '" + archive.string() + "' .",
                      root / "zip.log"),
              0)
        << zipTestRead(root / "zip.log");
    const std::string replaced = zipTestBytes(50000, 8);
    std::u16string error;
    {
        const auto writer = TZipWriter::Open(archive, true, error);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->AddBytes(zipTestSpan(replaced), u"a.txt", 9, 0x5A21, 0, error));
        ASSERT_TRUE(writer->AddBytes(zipTestSpan(replaced), u"new.txt", 0, 0x5A21, 0, error));
        ASSERT_TRUE(writer->Close(error));
    }
    EXPECT_EQ(RunTool(unzip + " -t '" + archive.string() + "'", root / "t.log"), 0) << zipTestRead(root / "t.log");
    const std::string check = python + " -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                              "assert z.testzip() is None; assert len(z.namelist()) == len(set(z.namelist())); "
                              "sys.stdout.buffer.write(z.read(sys.argv[2]))\" '" + archive.string() + "' ";
    EXPECT_EQ(RunTool(check + "a.txt", root / "a.out"), 0) << zipTestRead(root / "a.out");
    EXPECT_TRUE(zipTestRead(root / "a.out") == replaced);
    EXPECT_EQ(RunTool(check + "dir/noise.bin", root / "n.out"), 0);
    EXPECT_TRUE(zipTestRead(root / "n.out") == zipTestRead(root / "src/dir/noise.bin"));
    EXPECT_TRUE(zipExtractAll(archive, root / "out", {}).Complete());
    EXPECT_TRUE(zipTestRead(root / "out/dir/noise.bin") == zipTestRead(root / "src/dir/noise.bin"));
}

// Archives of other tools with names beyond ASCII: Info-ZIP's `zip` storing a name's bytes as they
// are (code page 437, no UTF-8 flag) and Python's zipfile storing UTF-8 with the flag. A file added
// by us leaves every old name byte-identical for `unzip -l` and for Python, which reads each name's
// stored bytes.
TEST_F(ZipTools, AddingToAnotherToolsArchiveKeepsEveryOldNameByteForByte)
{
    const std::string zip = zipTestTool("zip"), unzip = zipTestTool("unzip"), python = zipTestTool("python3");
    if (zip.empty() || unzip.empty() || python.empty())
        GTEST_SKIP() << "zip, unzip or python3 is not installed";
    // "café.txt" and "Änderung.nc" in code page 437, as Windows names them in such archives.
    zipTestWrite(root / "src" / "caf\x82.txt", "cafe\n");
    zipTestWrite(root / "src" / "\x8enderung.nc", "G00\n");
    zipTestWrite(root / "src" / "plain.txt", "plain\n");
    const fs::path infozip = root / "infozip.zip", python3 = root / "python.zip";
    ASSERT_EQ(RunTool("cd '" + (root / "src").string() + "' && LC_ALL=C " + zip + " -X -q '" + infozip.string() + "' *",
                      root / "zip.log"),
              0)
        << zipTestRead(root / "zip.log");
    ASSERT_EQ(RunTool(python + " -c \"import sys, zipfile\n"
                               "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                               "    [z.writestr(n, n) for n in ('caf\\u00e9.txt', '\\u00c4nderung/\\u4e2d.nc', 'plain.txt')]\" '" +
                          python3.string() + "'",
                      root / "py.log"),
              0)
        << zipTestRead(root / "py.log");
    // Each entry's stored name bytes (in hex) and flags as Python reads them.
    const std::string names = python + " -c \"import sys, zipfile\n"
                                       "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                                       "    u = i.flag_bits & 0x800\n"
                                       "    print(i.orig_filename.encode('utf-8' if u else 'cp437').hex(), u)\" '";
    for (const fs::path& archive : {infozip, python3}) {
        zipTestSeed(archive.stem().string(), archive, "zipadd");
        const std::string stem = archive.stem().string();
        ASSERT_EQ(RunTool(names + archive.string() + "'", root / (stem + ".before")), 0)
            << zipTestRead(root / (stem + ".before"));
        ASSERT_EQ(RunTool(unzip + " -l '" + archive.string() + "'", root / (stem + ".lbefore")), 0);
        for (const std::u16string added : {u"neu.nc", u"zwei.nc"}) {
            std::u16string error;
            const auto writer = TZipWriter::Open(archive, true, error);
            ASSERT_TRUE(writer);
            ASSERT_TRUE(writer->AddBytes(zipTestSpan("G01"), added, 6, 0x5A21, 0, error));
            ASSERT_TRUE(writer->Close(error));
        }
        ASSERT_EQ(RunTool(names + archive.string() + "'", root / (stem + ".after")), 0);
        ASSERT_EQ(RunTool(unzip + " -l '" + archive.string() + "'", root / (stem + ".lafter")), 0);
        const std::vector<std::string> before = Lines(zipTestRead(root / (stem + ".before")));
        std::vector<std::string> after = Lines(zipTestRead(root / (stem + ".after")));
        ASSERT_EQ(after.size(), before.size() + 2) << stem;
        after.resize(before.size());
        EXPECT_EQ(after, before) << stem;
        // unzip's line of every old entry (size, date, name) is there unchanged.
        const std::vector<std::string> listed = Lines(zipTestRead(root / (stem + ".lafter")));
        const std::vector<std::string> old = Lines(zipTestRead(root / (stem + ".lbefore")));
        ASSERT_GT(old.size(), 5u);
        for (size_t i = 3; i + 2 < old.size(); ++i)
            EXPECT_NE(std::find(listed.begin(), listed.end(), old[i]), listed.end()) << stem << ": " << old[i];
        EXPECT_EQ(RunTool(unzip + " -t '" + archive.string() + "'", root / "t.log"), 0) << zipTestRead(root / "t.log");
    }
    // The code page 437 names were really stored so (not as UTF-8), and read as such by us.
    const std::vector<std::string> stored = Lines(zipTestRead(root / "infozip.before"));
    EXPECT_NE(std::find(stored.begin(), stored.end(), "8e6e646572756e672e6e63 0"), stored.end());
    std::u16string error;
    std::vector<std::u16string> ours = zipListNames(infozip, error);
    std::sort(ours.begin(), ours.end());
    EXPECT_EQ(ours, (std::vector<std::u16string>{u"caf\u00e9.txt", u"neu.nc", u"plain.txt", u"zwei.nc", u"\u00c4nderung.nc"}));
}

// The archive our reader refuses for an entry whose header runs into the directory is refused by
// `unzip -t` too.
TEST_F(ZipTools, AnEntryRunningIntoTheDirectoryFailsUnzipToo)
{
    const std::string unzip = zipTestTool("unzip");
    if (unzip.empty())
        GTEST_SKIP() << "unzip is not installed";
    zipTestHeaderIntoDirectory(root / "into.zip");
    EXPECT_NE(RunTool(unzip + " -t '" + (root / "into.zip").string() + "'", root / "t.log"), 0) << zipTestRead(root / "t.log");
}

// An archive whose last entry's comment ends in bytes that read as a ZIP64 locator, taken out of a
// program, passes `unzip -t` and Python's zipfile with its comment.
TEST_F(ZipTools, ALocatorLookalikeCommentStaysReadableByBoth)
{
    const std::string unzip = zipTestTool("unzip"), python = zipTestTool("python3");
    if (unzip.empty() || python.empty())
        GTEST_SKIP() << "unzip or python3 is not installed";
    const std::string comment = "note " + zipTestLocatorLookalike();
    zipTestRawArchive(root / "old.zip", {{"a.txt", 0, 20, "", comment, 0x20, "alpha"}}, true);
    std::u16string error;
    ASSERT_TRUE(zipFromSfx(root / "old.zip", root / "new.zip", error));
    const std::string archive = "'" + (root / "new.zip").string() + "'";
    EXPECT_EQ(RunTool(unzip + " -t " + archive, root / "t.log"), 0) << zipTestRead(root / "t.log");
    EXPECT_EQ(RunTool(python + " -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                               "assert z.testzip() is None; sys.stdout.buffer.write(z.infolist()[0].comment)\" " + archive,
                      root / "p.log"),
              0) << zipTestRead(root / "p.log");
    EXPECT_TRUE(zipTestRead(root / "p.log") == comment);
}

} // namespace
