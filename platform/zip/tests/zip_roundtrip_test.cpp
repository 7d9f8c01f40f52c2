// Archives written and read back: every level and stored, empty files and folders, names beyond
// ASCII, adding to an archive, ZIP64 by entry count, cancelling, short names, and self-extracting
// programs made and undone.
#include "platform/zip/zip_extract.h"
#include "platform/zip/zip_names.h"
#include "platform/zip/zip_sfx.h"
#include "platform/zip/tests/zip_test_support.h"

namespace {

using ZipRoundTrip = ZipScratch;

const std::vector<std::pair<std::u16string, std::string>>& Sample()
{
    static const std::vector<std::pair<std::u16string, std::string>> entries = {
        {u"empty.txt", ""},
        {u"part.nc", "G00 X0 Y0\r\nG01 X10 Y0 F1000\r\nM30\r\n"},
        {u"folder/", ""},
        {u"folder/noise.bin", zipTestBytes(200000, 7)},
        {u"folder/deeper/\u00c4nderung \u4e2d.txt", "\xc3\x84nderung"},
        {u"words.txt", std::string(70000, 'w')},
    };
    return entries;
}

TEST_F(ZipRoundTrip, EveryLevelAndStoredGiveTheBytesBack)
{
    for (const int32_t level : {0, 1, 6, 9}) {
        const fs::path archive = root / ("level" + std::to_string(level) + ".zip");
        zipTestArchive(archive, Sample(), level);
        zipTestSeed("level" + std::to_string(level), archive);
        const fs::path out = root / ("out" + std::to_string(level));
        const TZipExtractReport report = zipExtractAll(archive, out, {});
        EXPECT_TRUE(report.Complete()) << level;
        EXPECT_EQ(report.extracted, 5) << level;
        for (const auto& [name, bytes] : Sample()) {
            if (name.back() == u'/') {
                EXPECT_TRUE(fs::is_directory(out / fs::path(name))) << level;
            } else {
                EXPECT_TRUE(zipTestRead(out / fs::path(name)) == bytes) << level;
            }
        }
        std::u16string error;
        TZipFileSource source(archive);
        const auto directory = zipReadDirectory(source, error);
        ASSERT_TRUE(directory);
        EXPECT_EQ(directory->entries[1].method, level == 0 ? kZipStored : kZipDeflated);
        EXPECT_EQ(directory->entries[4].flags & 0x0800, 0x0800);
        if (level == 9) {
            EXPECT_LT(directory->entries[5].packedSize, 1000u);
        }
    }
}

TEST_F(ZipRoundTrip, FilesAreDatedAndAddingKeepsWhatIsThere)
{
    zipTestWrite(root / "src/a.txt", "first");
    zipTestWrite(root / "src/b.txt", "second");
    const auto written = fs::last_write_time(root / "src/a.txt");
    std::u16string error;
    {
        const auto writer = TZipWriter::Open(root / "a.zip", false, error);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->AddFile(root / "src/a.txt", u"a.txt", 9, {}, error));
        ASSERT_TRUE(writer->Close(error));
    }
    {
        const auto writer = TZipWriter::Open(root / "a.zip", true, error);
        ASSERT_TRUE(writer) << std::string(error.begin(), error.end());
        EXPECT_TRUE(writer->Has(u"a.txt"));
        ASSERT_TRUE(writer->AddFile(root / "src/b.txt", u"sub/b.txt", 9, {}, error));
        ASSERT_TRUE(writer->Close(error));
    }
    EXPECT_EQ(zipListNames(root / "a.zip", error), (std::vector<std::u16string>{u"a.txt", u"sub/b.txt"}));
    const TZipExtractReport report = zipExtractAll(root / "a.zip", root / "out", {});
    EXPECT_TRUE(report.Complete());
    EXPECT_EQ(zipTestRead(root / "out/sub/b.txt"), "second");
    // Two-second steps of the archive's clock.
    const auto kept = fs::last_write_time(root / "out/a.txt");
    EXPECT_LE(std::chrono::abs(kept - written), std::chrono::seconds(2));
    EXPECT_FALSE(fs::exists(root / "a.zip.part"));
}

TEST_F(ZipRoundTrip, ManyEntriesTakeTheZip64Records)
{
    std::u16string error;
    const auto writer = TZipWriter::Open(root / "many.zip", false, error);
    ASSERT_TRUE(writer);
    const std::string bytes = "x";
    for (int i = 0; i < 65540; ++i) {
        const std::string number = std::to_string(i);
        ASSERT_TRUE(writer->AddBytes(zipTestSpan(bytes), u"f" + std::u16string(number.begin(), number.end()), 0, 0x5A21,
                                     0, error));
    }
    ASSERT_TRUE(writer->Close(error));
    TZipFileSource source(root / "many.zip");
    const auto directory = zipReadDirectory(source, error);
    ASSERT_TRUE(directory) << std::string(error.begin(), error.end());
    ASSERT_EQ(directory->entries.size(), 65540u);
    std::string last;
    ASSERT_TRUE(zipReadEntry(source, *directory, directory->entries.back(),
                             [&](std::span<const uint8_t> b) {
                                 last.append(b.begin(), b.end());
                                 return true;
                             },
                             error));
    EXPECT_EQ(last, "x");
}

TEST_F(ZipRoundTrip, ACancelledArchiveLeavesNothing)
{
    zipTestWrite(root / "big.bin", zipTestBytes(300000, 3));
    std::u16string error;
    {
        const auto writer = TZipWriter::Open(root / "c.zip", false, error);
        ASSERT_TRUE(writer);
        EXPECT_FALSE(writer->AddFile(root / "big.bin", u"big.bin", 6, [](uint64_t done) { return done < 100000; }, error));
        EXPECT_EQ(error, u"Cancelled");
    }
    EXPECT_FALSE(fs::exists(root / "c.zip"));
    EXPECT_FALSE(fs::exists(root / "c.zip.part"));
}

TEST(ZipNames, StoredShortAndSafeForms)
{
    EXPECT_EQ(zipStoredName(u"C:\\jobs\\a\\part.nc"), u"jobs/a/part.nc");
    EXPECT_EQ(zipStoredName(u"\\\\share/x"), u"share/x");
    const std::pair<std::u16string, std::u16string> shortNames[] = {
        {u"Programme/plasma cutting.nc", u"PROGRAMM/PLASMA_C.NC"},
        {u"readme", u"README"},
        {u"archive.tar.gz", u"ARCHIVE_.GZ"},
        {u".profile", u"_PROFILE"},
        {u"a.html", u"A.HTM"},
    };
    for (const auto& [name, expected] : shortNames)
        EXPECT_EQ(zipShortName(name), expected);
    const std::pair<std::u16string, bool> safe[] = {
        {u"a/b.txt", true},     {u"a\\b.txt", true},   {u"./a", true},        {u"a/./b", true},
        {u"../evil", false},    {u"..\\evil", false},  {u"a/../../x", false}, {u"dir/..", false},
        {u"/abs", false},       {u"\\abs", false},     {u"C:\\x", false},     {u"C:x", false},
        {u"a/b:stream", false}, {u"", false},          {u"./", false},        {u"a\x01", false},
    };
    for (const auto& [name, ok] : safe)
        EXPECT_EQ(zipSafeRelativePath(name).has_value(), ok) << std::string(name.begin(), name.end());
    EXPECT_EQ(*zipSafeRelativePath(u"a\\b/c.txt"), fs::path("a") / "b" / "c.txt");
}

TEST_F(ZipRoundTrip, SelfExtractingProgramsAreMadeAndUndone)
{
    zipTestArchive(root / "a.zip", Sample());
    zipTestWrite(root / "stub.bin", "MZ" + std::string(5000, '\x90'));
    std::u16string error;
    ASSERT_TRUE(zipToSfx(root / "stub.bin", root / "a.zip", root / "a.exe", error));
    EXPECT_TRUE(zipTestRead(root / "a.exe").substr(0, 5002) == zipTestRead(root / "stub.bin"));
    TZipFileSource program(root / "a.exe");
    const auto directory = zipReadDirectory(program, error);
    ASSERT_TRUE(directory);
    // The offsets were moved: the entries are found from the program's first byte.
    EXPECT_EQ(directory->archiveStart, 0u);
    EXPECT_EQ(directory->entries.front().headerOffset, 5002u);
    EXPECT_TRUE(zipExtractAll(root / "a.exe", root / "from-exe", {}).Complete());
    EXPECT_TRUE(zipTestRead(root / "from-exe/folder/noise.bin") == Sample()[3].second);

    ASSERT_TRUE(zipFromSfx(root / "a.exe", root / "back.zip", error));
    EXPECT_TRUE(zipTestRead(root / "back.zip") == zipTestRead(root / "a.zip"));
}

} // namespace
