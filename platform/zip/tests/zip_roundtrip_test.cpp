// Archives written and read back: every level and stored, empty files and folders, names beyond
// ASCII, adding to an archive, ZIP64 by entry count, cancelling, short names, and self-extracting
// programs made and undone.
#include "platform/zip/zip_extract.h"
#include "platform/zip/zip_names.h"
#include "platform/zip/zip_sfx.h"
#include "platform/zip/tests/zip_test_support.h"

namespace {

using ZipRoundTrip = ZipScratch;

// The order matters to the callers: the level test looks at directory entries 1, 4 and 5 by index,
// and the self-extracting test takes entry 3 for its noise. Insert new samples at the end, and
// adjust the count of extracted files.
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
    // Level 0 stands for stored entries, the others for deflated ones, as the method check below
    // expects.
    for (const int32_t level : {0, 1, 6, 9}) {
        const fs::path archive = root / ("level" + std::to_string(level) + ".zip");
        zipTestArchive(archive, Sample(), level);
        zipTestSeed("level" + std::to_string(level), archive);
        const fs::path out = root / ("out" + std::to_string(level));
        const TZipExtractReport report = zipExtractAll(archive, out, {});
        EXPECT_TRUE(report.Complete()) << level;
        // Six samples give five extracted files, because the entry folder/ is not counted.
        EXPECT_EQ(report.extracted, 5) << level;
        for (const auto& [name, bytes] : Sample()) {
            // A trailing slash marks a folder entry, which has no bytes to compare.
            if (name.back() == u'/') {
                EXPECT_TRUE(fs::is_directory(out / fs::path(name))) << level;
            } else {
                // Comparing inside EXPECT_TRUE keeps a failure from printing up to 200000 bytes of
                // binary data.
                EXPECT_TRUE(zipTestRead(out / fs::path(name)) == bytes) << level;
            }
        }
        std::u16string error;
        TZipFileSource source(archive);
        const auto directory = zipReadDirectory(source, error);
        ASSERT_TRUE(directory);
        EXPECT_EQ(directory->entries[1].method, level == 0 ? kZipStored : kZipDeflated);
        // Bit 0x0800 says that the stored name is UTF-8; entry 4 needs it for its characters
        // beyond ASCII.
        EXPECT_EQ(directory->entries[4].flags & 0x0800, 0x0800);
        if (level == 9) {
            // Deflate covers at most 258 bytes with one match, so 70000 equal letters take about
            // 272 matches of a few bits each, far below 1000 bytes.
            EXPECT_LT(directory->entries[5].packedSize, 1000u);
        }
    }
}

TEST_F(ZipRoundTrip, FilesAreDatedAndAddingKeepsWhatIsThere)
{
    zipTestWrite(root / "src/a.txt", "first");
    zipTestWrite(root / "src/b.txt", "second");
    // Taken before archiving, so the extracted file's date is compared with the source's own.
    const auto written = fs::last_write_time(root / "src/a.txt");
    std::u16string error;
    {
        // The second argument chooses between a new archive (false) and adding to the one on disk
        // (true). The braces end the first writer's life before the same file is opened again.
        const auto writer = TZipWriter::Open(root / "a.zip", false, error);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->AddFile(root / "src/a.txt", u"a.txt", 9, {}, error));
        ASSERT_TRUE(writer->Close(error));
    }
    {
        const auto writer = TZipWriter::Open(root / "a.zip", true, error);
        ASSERT_TRUE(writer) << std::string(error.begin(), error.end());
        // The reopened writer must know the names already stored, not only those added in this
        // session.
        EXPECT_TRUE(writer->Has(u"a.txt"));
        ASSERT_TRUE(writer->AddFile(root / "src/b.txt", u"sub/b.txt", 9, {}, error));
        ASSERT_TRUE(writer->Close(error));
    }
    // Old entries come first and the added one follows, in the order of the directory.
    EXPECT_EQ(zipListNames(root / "a.zip", error), (std::vector<std::u16string>{u"a.txt", u"sub/b.txt"}));
    const TZipExtractReport report = zipExtractAll(root / "a.zip", root / "out", {});
    EXPECT_TRUE(report.Complete());
    EXPECT_EQ(zipTestRead(root / "out/sub/b.txt"), "second");
    // Two-second steps of the archive's clock.
    const auto kept = fs::last_write_time(root / "out/a.txt");
    EXPECT_LE(std::chrono::abs(kept - written), std::chrono::seconds(2));
    // Neither of the two sessions may leave its working file beside the finished archive.
    EXPECT_FALSE(fs::exists(root / "a.zip.part"));
}

TEST_F(ZipRoundTrip, ManyEntriesTakeTheZip64Records)
{
    std::u16string error;
    const auto writer = TZipWriter::Open(root / "many.zip", false, error);
    ASSERT_TRUE(writer);
    const std::string bytes = "x";
    // The plain end record counts entries in 16 bits, up to 65535. With 65540 the true count fits
    // only in the ZIP64 records, and a reader using the low 16 bits would see 4.
    for (int i = 0; i < 65540; ++i) {
        const std::string number = std::to_string(i);
        ASSERT_TRUE(writer->AddBytes(zipTestSpan(bytes), u"f" + std::u16string(number.begin(), number.end()), 0, 0x5A21,
                                     0, error));
    }
    ASSERT_TRUE(writer->Close(error));
    TZipFileSource source(root / "many.zip");
    const auto directory = zipReadDirectory(source, error);
    ASSERT_TRUE(directory) << std::string(error.begin(), error.end());
    // The exact count is asserted before back() is used, which needs at least one entry.
    ASSERT_EQ(directory->entries.size(), 65540u);
    std::string last;
    // The last entry lies behind all the others, so reading it shows that the header offsets are
    // still right after 65539 entries.
    ASSERT_TRUE(zipReadEntry(source, *directory, directory->entries.back(),
                             [&](std::span<const uint8_t> b) {
                                 // An entry may arrive in several blocks, so they are appended
                                 // rather than assigned.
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
        // The callback gets the bytes done so far and refuses at the first report of 100000 or
        // more, which falls within the 300000 bytes of the file.
        EXPECT_FALSE(writer->AddFile(root / "big.bin", u"big.bin", 6, [](uint64_t done) { return done < 100000; }, error));
        EXPECT_EQ(error, u"Cancelled");
    }
    // Close is not called here: the writer is destroyed at the end of the block above, so these
    // checks cover what its destructor leaves on disk.
    EXPECT_FALSE(fs::exists(root / "c.zip"));
    EXPECT_FALSE(fs::exists(root / "c.zip.part"));
}

TEST(ZipNames, StoredShortAndSafeForms)
{
    // The drive and any leading separators are dropped and backslashes become slashes, leaving a
    // relative name.
    EXPECT_EQ(zipStoredName(u"C:\\jobs\\a\\part.nc"), u"jobs/a/part.nc");
    EXPECT_EQ(zipStoredName(u"\\\\share/x"), u"share/x");
    // Each folder and file name is shortened to 8.3 form in capitals. The last dot starts the
    // extension, cut to three letters, and earlier dots and spaces become underscores: "plasma
    // cutting.nc" gives PLASMA_C.NC, and archive.tar becomes ARCHIVE_TAR, cut to ARCHIVE_. A
    // leading dot starts no extension, so .profile becomes _PROFILE.
    const std::pair<std::u16string, std::u16string> shortNames[] = {
        {u"Programme/plasma cutting.nc", u"PROGRAMM/PLASMA_C.NC"},
        {u"readme", u"README"},
        {u"archive.tar.gz", u"ARCHIVE_.GZ"},
        {u".profile", u"_PROFILE"},
        {u"a.html", u"A.HTM"},
    };
    for (const auto& [name, expected] : shortNames)
        EXPECT_EQ(zipShortName(name), expected);
    // Single dots are tolerated, but a ".." is refused even in dir/.., which would only come back
    // to the folder itself. A colon is refused anywhere, since on Windows it can name a drive, a
    // drive's current folder or a file's alternate stream. Names that come to nothing and control
    // characters are refused too.
    const std::pair<std::u16string, bool> safe[] = {
        {u"a/b.txt", true},     {u"a\\b.txt", true},   {u"./a", true},        {u"a/./b", true},
        {u"../evil", false},    {u"..\\evil", false},  {u"a/../../x", false}, {u"dir/..", false},
        {u"/abs", false},       {u"\\abs", false},     {u"C:\\x", false},     {u"C:x", false},
        {u"a/b:stream", false}, {u"", false},          {u"./", false},        {u"a\x01", false},
    };
    for (const auto& [name, ok] : safe)
        EXPECT_EQ(zipSafeRelativePath(name).has_value(), ok) << std::string(name.begin(), name.end());
    // Both separators divide the name, so a\b/c.txt gives three path parts on every platform, also
    // where a backslash is legal inside a file name.
    EXPECT_EQ(*zipSafeRelativePath(u"a\\b/c.txt"), fs::path("a") / "b" / "c.txt");
}

TEST_F(ZipRoundTrip, SelfExtractingProgramsAreMadeAndUndone)
{
    zipTestArchive(root / "a.zip", Sample());
    zipTestWrite(root / "stub.bin", "MZ" + std::string(5000, '\x90'));
    std::u16string error;
    ASSERT_TRUE(zipToSfx(root / "stub.bin", root / "a.zip", root / "a.exe", error));
    // The program must begin with the stub unchanged: two letters and 5000 filler bytes make 5002.
    EXPECT_TRUE(zipTestRead(root / "a.exe").substr(0, 5002) == zipTestRead(root / "stub.bin"));
    TZipFileSource program(root / "a.exe");
    const auto directory = zipReadDirectory(program, error);
    ASSERT_TRUE(directory);
    // The offsets were moved: the entries are found from the program's first byte.
    EXPECT_EQ(directory->archiveStart, 0u);
    // The first local header stood at 0 in a.zip and now follows the 5002 stub bytes. With unmoved
    // offsets this would still read 0, and archiveStart would have to make up the difference.
    EXPECT_EQ(directory->entries.front().headerOffset, 5002u);
    EXPECT_TRUE(zipExtractAll(root / "a.exe", root / "from-exe", {}).Complete());
    EXPECT_TRUE(zipTestRead(root / "from-exe/folder/noise.bin") == Sample()[3].second);

    ASSERT_TRUE(zipFromSfx(root / "a.exe", root / "back.zip", error));
    // Undoing takes the stub away and moves the offsets back, so the result must equal the first
    // archive in every byte, not merely hold the same entries.
    EXPECT_TRUE(zipTestRead(root / "back.zip") == zipTestRead(root / "a.zip"));
}

// Names as other tools store them: code page 437 without the UTF-8 flag (Windows' own zip tool,
// Info-ZIP) and UTF-8 with it; a DOS and a Unix host, an extra field, a comment. Each addition, the
// self-extracting program and the archive taken back out keep every old record byte for byte.
TEST_F(ZipRoundTrip, AddingAndRewritingKeepEveryOldRecordByteForByte)
{
    // An extra field is a 16-bit id, a 16-bit length and the data, here five bytes. Adding and
    // rewriting must carry it along unchanged.
    std::string timestamp;
    zipPut16(timestamp, 0x5455);
    zipPut16(timestamp, 5);
    timestamp += std::string("\x01\x80\x1f\x6a\x67", 5);
    // The high byte of the third value is the host: 0 for DOS, 3 for Unix (0x031E), 11 for NTFS
    // (0x0B14). A Unix host keeps its file mode in the upper half of the attributes, so 0x81A40000
    // is a regular file with mode 0644, while 0x10 is the DOS folder bit.
    const std::vector<TZipTestRecord> records = {
        {"caf\x82.txt", 0, 20, timestamp, "", 0x20, "cp437"},
        {"\xc3\x84nderung.nc", kZipUtf8Flag, 0x031E, "", "kept comment", 0x81A40000u, "utf-8"},
        {"Pl\x84ne/", 0, 20, "", "", 0x10, ""},
        {"plain.txt", 0, 0x0B14, "", "", 0x20, "ascii"},
    };
    const std::vector<std::u16string> names = {u"caf\u00e9.txt", u"\u00c4nderung.nc", u"Pl\u00e4ne/", u"plain.txt"};
    zipTestRawArchive(root / "old.zip", records);
    zipTestSeed("cp437-and-utf8", root / "old.zip", "zipadd");
    zipTestSeed("cp437-and-utf8", root / "old.zip", "zipsfx");
    std::u16string error;
    // The entries are returned as a copy because the source and the directory end with the call,
    // which also closes the archive before a writer opens it. A failed read gives an empty list.
    const auto directoryOf = [&](const fs::path& archive) {
        TZipFileSource source(archive);
        std::optional<TZipDirectory> directory = zipReadDirectory(source, error);
        EXPECT_TRUE(directory) << archive;
        return directory ? directory->entries : std::vector<TZipEntry>{};
    };
    // The old records must come first and in their old order, with the added ones behind them. An
    // ASSERT in here leaves only the lambda, so the test goes on with its next step.
    const auto expectKept = [&](const fs::path& archive, size_t added) {
        const std::vector<TZipEntry> entries = directoryOf(archive);
        ASSERT_EQ(entries.size(), records.size() + added) << archive;
        for (size_t i = 0; i < records.size(); ++i) {
            const TZipEntry& e = entries[i];
            EXPECT_EQ(e.name, names[i]) << archive;
            // The stored name is compared as raw bytes, apart from the decoded one: a name
            // converted from code page 437 to UTF-8 would still decode correctly but would not be
            // the old record.
            EXPECT_EQ(e.storedName, records[i].name) << archive;
            EXPECT_EQ(e.flags, records[i].flags) << archive;
            EXPECT_EQ(e.madeBy, records[i].madeBy) << archive;
            EXPECT_EQ(e.extra, records[i].extra) << archive;
            EXPECT_EQ(e.comment, records[i].comment) << archive;
            EXPECT_EQ(e.externalAttributes, records[i].externalAttributes) << archive;
        }
        const fs::path out = root / ("out-" + archive.filename().string());
        // added.zip is checked after each of the two additions, so the files of the first
        // extraction are cleared and cannot stand in for those of the second.
        fs::remove_all(out);
        EXPECT_TRUE(zipExtractAll(archive, out, {}).Complete()) << archive;
        EXPECT_EQ(zipTestRead(out / fs::path(names[0])), "cp437");
        EXPECT_EQ(zipTestRead(out / fs::path(names[1])), "utf-8");
    };
    // Added twice: a name beyond ASCII goes in UTF-8 with its flag, an ASCII one without.
    const std::pair<std::u16string, std::string> additions[] = {{u"neu \u00fc\u4e2d.nc", "neu \xc3\xbc\xe4\xb8\xad.nc"},
                                                                {u"zwei.txt", "zwei.txt"}};
    // The additions go to a copy, since old.zip is needed untouched for the program below and for
    // the final comparison.
    fs::copy_file(root / "old.zip", root / "added.zip");
    for (size_t n = 0; n < 2; ++n) {
        const auto writer = TZipWriter::Open(root / "added.zip", true, error);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->AddBytes(zipTestSpan("new"), additions[n].first, 6, 0x5A21, 0, error));
        ASSERT_TRUE(writer->Close(error));
        // After pass n the archive holds n + 1 additions, so the second pass also shows that
        // records already rewritten once survive another rewrite.
        expectKept(root / "added.zip", n + 1);
        const TZipEntry fresh = directoryOf(root / "added.zip").back();
        EXPECT_EQ(fresh.storedName, additions[n].second);
        EXPECT_EQ(fresh.flags & kZipUtf8Flag, n == 0 ? kZipUtf8Flag : 0);
    }
    zipTestSeed("added-twice", root / "added.zip", "zipadd");
    zipTestWrite(root / "stub.bin", "MZ" + std::string(700, '\x90'));
    ASSERT_TRUE(zipToSfx(root / "stub.bin", root / "old.zip", root / "old.exe", error));
    // The header offsets differ in the program and are not compared; the fields that are compared
    // must be the same as in old.zip.
    expectKept(root / "old.exe", 0);
    zipTestSeed("cp437-program", root / "old.exe", "zipsfx");
    ASSERT_TRUE(zipFromSfx(root / "old.exe", root / "back.zip", error));
    expectKept(root / "back.zip", 0);
    EXPECT_TRUE(zipTestRead(root / "back.zip") == zipTestRead(root / "old.zip"));
}

// Adding to a large archive copies its entries at Close: Cancel reaches that copy, and the archive
// stays as it was.
TEST_F(ZipRoundTrip, CancelReachesTheCopyOfTheKeptEntries)
{
    // Stored at level 0, the 400000 bytes keep their full size, which gives the copy at Close
    // enough to do to ask the callback several times.
    zipTestArchive(root / "big.zip", {{u"noise.bin", zipTestBytes(400000, 5)}}, 0);
    const std::string before = zipTestRead(root / "big.zip");
    std::u16string error;
    {
        const auto writer = TZipWriter::Open(root / "big.zip", true, error);
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->AddBytes(zipTestSpan("x"), u"x.txt", 6, 0x5A21, 0, error));
        int polls = 0;
        // The callback agrees twice and refuses at the third call. A final count of exactly 3
        // shows that the copy stops there and does not ask again.
        EXPECT_FALSE(writer->Close(error, [&](uint64_t) { return ++polls < 3; }));
        EXPECT_EQ(error, u"Cancelled");
        EXPECT_EQ(polls, 3);
    }
    // Compared after the writer is gone, so its destructor is covered as well as the failed Close.
    EXPECT_TRUE(zipTestRead(root / "big.zip") == before);
    int polls = 0;
    zipTestWrite(root / "stub.bin", "MZ");
    // Making a program copies the archive too and takes the same kind of callback, refused here at
    // the second call.
    EXPECT_FALSE(zipToSfx(root / "stub.bin", root / "big.zip", root / "big.exe", error, [&](uint64_t) { return ++polls < 2; }));
    EXPECT_EQ(error, u"Cancelled");
    EXPECT_FALSE(fs::exists(root / "big.exe"));
}

// An archive whose entry's header runs into the directory is refused when opened for adding or made
// self-extracting, before anything is written, and stays as it was (written again in its
// directory's order, its entries would have overlapped).
TEST_F(ZipRoundTrip, AddingToAnArchiveWhoseEntryRunsIntoItsDirectoryIsRefused)
{
    zipTestHeaderIntoDirectory(root / "into.zip");
    zipTestSeed("header-into-directory", root / "into.zip", "zipadd");
    zipTestSeed("header-into-directory", root / "into.zip", "zipsfx");
    const std::string before = zipTestRead(root / "into.zip");
    std::u16string error;
    // Open itself must fail, before any entry is added, and its message names the entry that runs
    // into the directory.
    EXPECT_FALSE(TZipWriter::Open(root / "into.zip", true, error));
    EXPECT_EQ(error, u"An entry lies outside the archive: b.txt");
    EXPECT_TRUE(zipTestRead(root / "into.zip") == before);
    // One item in root means that the archive is alone there, with no working file beside it. The
    // count has to come before stub.bin is written.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    zipTestWrite(root / "stub.bin", "MZ");
    EXPECT_FALSE(zipToSfx(root / "stub.bin", root / "into.zip", root / "into.exe", error));
    EXPECT_FALSE(fs::exists(root / "into.exe"));
}

// Bytes kept from the old archive that end up just before the new end record, reading as a ZIP64
// locator (the last entry's comment, a stub in front of an empty archive), are not taken for one:
// the program made, the archive taken back out and the one added to read with every entry.
TEST_F(ZipRoundTrip, KeptBytesThatLookLikeAZip64LocatorStayReadable)
{
    const std::string locator = zipTestLocatorLookalike();
    struct Case {
        const char* what;
        std::vector<TZipTestRecord> records;
        std::string stub;
    };
    // The reader looks for a ZIP64 locator directly in front of the end record. The comment of the
    // last entry ends the directory and so lies just there; with no entries the directory is
    // empty, and the end of the stub takes that place once the program is made.
    const Case cases[] = {
        {"comment", {{"a.txt", 0, 20, "", "", 0x20, "alpha"}, {"b.txt", 0, 20, "", "note " + locator, 0x20, "beta"}}, "MZ"},
        {"stub", {}, "MZ" + locator},
    };
    for (const Case& c : cases) {
        const fs::path archive = root / (std::string(c.what) + ".zip"), program = root / (std::string(c.what) + ".exe"),
                       back = root / (std::string(c.what) + "-back.zip"), stub = root / (std::string(c.what) + ".bin");
        zipTestRawArchive(archive, c.records, true);
        zipTestWrite(stub, c.stub);
        std::u16string error;
        const auto expectEntries = [&](const fs::path& file, size_t count) {
            TZipFileSource source(file);
            const auto directory = zipReadDirectory(source, error);
            ASSERT_TRUE(directory) << c.what << " " << file << ": " << std::string(error.begin(), error.end());
            EXPECT_EQ(directory->entries.size(), count) << c.what << " " << file;
        };
        // The archive must be readable as it stands, so that a later failure can be laid to the
        // rewriting.
        expectEntries(archive, c.records.size());
        zipTestSeed(std::string("locator-") + c.what, archive, "zipsfx");
        ASSERT_TRUE(zipToSfx(stub, archive, program, error)) << c.what;
        expectEntries(program, c.records.size());
        // The input is the plain archive with no program in front of it; it still has to come out
        // with all its entries.
        ASSERT_TRUE(zipFromSfx(archive, back, error)) << c.what;
        expectEntries(back, c.records.size());
        // Adding is tried only for the case with entries, as the other one gets its lookalike from
        // the stub and not from the archive.
        if (!c.records.empty()) {
            const auto writer = TZipWriter::Open(archive, true, error);
            ASSERT_TRUE(writer);
            // The name a.txt is already taken, so the new entry replaces the old one and the count
            // stays at 2.
            ASSERT_TRUE(writer->AddBytes(zipTestSpan("new"), u"a.txt", 6, 0x5A21, 0, error));
            ASSERT_TRUE(writer->Close(error));
            expectEntries(archive, c.records.size());
        }
    }
}

} // namespace
