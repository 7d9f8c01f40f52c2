// Archives that lie: names leading outside the folder, links on the way, cut files at every
// length, a directory or entry outside the file, sizes and CRCs that do not match. Each gives a
// reason and writes nothing outside the folder.
#include "platform/zip/zip_bytes.h"
#include "platform/zip/zip_extract.h"
#include "platform/zip/tests/zip_test_support.h"

namespace {

using ZipHostile = ZipScratch;

// The iterator pair turns each char of the text into one uint8_t, so bytes above 0x7F keep their
// bit pattern and zeros inside the archive do not end the copy.
std::vector<uint8_t> Bytes(const fs::path& file)
{
    const std::string text = zipTestRead(file);
    return {text.begin(), text.end()};
}

// Reads the directory and every entry; the first error met, "" when all read.
std::u16string ReadAll(const std::vector<uint8_t>& bytes)
{
    TZipMemorySource source(bytes);
    std::u16string error;
    const auto directory = zipReadDirectory(source, error);
    if (!directory)
        return error;
    // The callback drops each block and asks for more, so an entry counts as read only when
    // zipReadEntry itself is content with its header, size and CRC. The first failing entry ends
    // the loop, and its message is the one the tests compare.
    for (const TZipEntry& entry : directory->entries)
        if (!zipReadEntry(source, *directory, entry, [](std::span<const uint8_t>) { return true; }, error))
            return error;
    return {};
}

TEST_F(ZipHostile, NamesThatLeadOutsideAreRefusedAndReported)
{
    // Five names lead out in different ways: a parent step with either separator, a climb hidden
    // behind a folder (down one, up two, so one above the target), an absolute path and a drive.
    // The sixth is harmless and must still be extracted.
    zipTestArchive(root / "evil.zip", {{u"../evil1", "x"}, {u"..\\evil2", "x"}, {u"sub/../../evil3", "x"},
                                       {u"/tmp/zv-zip-evil4", "x"}, {u"C:\\evil5", "x"}, {u"good/ok.txt", "fine"}});
    zipTestSeed("evil", root / "evil.zip");
    // The target lies one level below root, so a followed ../evil1 would land in root, where the
    // test can look for it.
    fs::create_directories(root / "in");
    const TZipExtractReport report = zipExtractAll(root / "evil.zip", root / "in", {});
    EXPECT_EQ(report.extracted, 1);
    ASSERT_EQ(report.refused.size(), 5u);
    EXPECT_EQ(report.refused[0], u"../evil1: the name leads outside the folder");
    EXPECT_FALSE(report.Complete());
    // Besides the places above the target, this looks for the drive name with its prefix dropped
    // (in/evil5) and, where a backslash is an ordinary character, for a file literally called
    // C:\evil5.
    for (const char* name : {"evil1", "evil2", "evil3", "in/evil5", "C:\\evil5"})
        EXPECT_FALSE(fs::exists(root / name)) << name;
    EXPECT_FALSE(fs::exists("/tmp/zv-zip-evil4"));
    EXPECT_EQ(zipTestRead(root / "in/good/ok.txt"), "fine");
}

#ifndef _WIN32
TEST_F(ZipHostile, NothingIsWrittenThroughALink)
{
    fs::create_directories(root / "outside");
    fs::create_directories(root / "in");
    // The name link/planted.txt is harmless as text; only the link already on disk leads it
    // outside, so a check of names alone would not stop it.
    fs::create_directory_symlink(root / "outside", root / "in/link");
    zipTestWrite(root / "outside/target.txt", "keep");
    fs::create_symlink(root / "outside/target.txt", root / "in/file-link");
    zipTestArchive(root / "links.zip", {{u"link/planted.txt", "x"}, {u"file-link", "replaced"}});
    TZipExtractOptions options;
    // With Always, the mere existence of file-link is no reason to pass it over, so the refusal
    // has to come from its being a link.
    options.overwrite = TZipOverwrite::Always;
    const TZipExtractReport report = zipExtractAll(root / "links.zip", root / "in", options);
    EXPECT_FALSE(fs::exists(root / "outside/planted.txt"));
    EXPECT_EQ(report.refused.size(), 2u);
    EXPECT_EQ(zipTestRead(root / "outside/target.txt"), "keep");
}
#endif

TEST_F(ZipHostile, CutAtEveryLengthFailsWithAReason)
{
    // The archive is kept tiny because it is read again once for each of its bytes.
    zipTestArchive(root / "small.zip", {{u"a.txt", "alpha alpha alpha"}, {u"d/", ""}, {u"d/b.txt", "beta"}});
    const std::vector<uint8_t> whole = Bytes(root / "small.zip");
    // The whole archive must read without error first, otherwise the failures below would prove
    // nothing about the cut.
    EXPECT_EQ(ReadAll(whole), u"");
    // Lengths run from 0, an empty file, to one byte short of the whole. The end record comes
    // last, so even the longest cut damages it.
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_NE(ReadAll({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)}), u"") << length;
}

TEST_F(ZipHostile, AnArchiveWithAnEmptyDirectoryReadsAsEmpty)
{
    // The smallest archive is an end record alone: after the signature, zeros give no entries, a
    // directory of size 0 at offset 0 and no comment.
    std::vector<uint8_t> bytes(kZipEndSize, 0);
    // ZIP numbers are little-endian, so the signature's lowest byte goes first.
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(kZipEndSig >> (8 * i));
    zipTestWrite(root / "empty.zip", std::string(bytes.begin(), bytes.end()));
    zipTestSeed("empty", root / "empty.zip");
    TZipMemorySource source(bytes);
    std::u16string error;
    const auto directory = zipReadDirectory(source, error);
    ASSERT_TRUE(directory) << std::string(error.begin(), error.end());
    EXPECT_TRUE(directory->entries.empty());
}

TEST_F(ZipHostile, LyingFieldsAreCaughtBeforeUse)
{
    zipTestArchive(root / "one.zip", {{u"a.txt", std::string(5000, 'a')}});
    const std::vector<uint8_t> good = Bytes(root / "one.zip");
    // The archive has no comment, so the end record is exactly its last kZipEndSize bytes.
    const size_t end = good.size() - kZipEndSize;
    // Offset 16 of the end record holds the directory's offset. The archive starts at byte 0 of
    // the file, so the value serves directly as an index into the bytes.
    const size_t central = zipGet32(good, end + 16);
    // Each call starts from a fresh copy of the good archive, so a case carries a single lie. The
    // value goes in lowest byte first: 60000 in two bytes becomes 60 EA.
    const auto patched = [&](size_t at, uint32_t value, int width) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < width; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::u16string error;
    };
    // Positions are those of the ZIP records: count, size and offset at 10, 12 and 16 of the end
    // record; flags, method, CRC, packed size, size, name length and header offset at 8, 10, 16,
    // 20, 24, 28 and 42 of the central header. The large values stay below 0xFFFFFFFF, which would
    // mean "see the ZIP64 field" and lead to another error. The true size is 5000, so 100 and 6000
    // lie on either side of it.
    const Case cases[] = {
        {"directory past the end", patched(end + 16, 0x7FFFFFF0, 4), u"The archive's directory lies outside the file"},
        {"directory larger than the file", patched(end + 12, 0x7FFFFFF0, 4),
         u"The archive's directory lies outside the file"},
        {"more entries than fit", patched(end + 10, 60000, 2), u"The archive's directory holds fewer entries than it states"},
        {"entry past the directory", patched(central + 42, 0x7FFF0000, 4), u"An entry lies outside the archive: a.txt"},
        {"packed size past the directory", patched(central + 20, 0x7FFF0000, 4), u"An entry lies outside the archive: a.txt"},
        {"smaller stated size", patched(central + 24, 100, 4), u"The entry holds more than its stated size: a.txt"},
        {"larger stated size", patched(central + 24, 6000, 4), u"The entry's size does not match: a.txt"},
        {"wrong CRC", patched(central + 16, 1234, 4), u"The entry's CRC does not match: a.txt"},
        {"unknown method", patched(central + 10, 12, 2), u"Unknown compression method: a.txt"},
        {"encrypted", patched(central + 8, 1, 2), u"Encrypted entries are not read: a.txt"},
        {"ZIP64 size without its field", patched(central + 24, 0xFFFFFFFF, 4), u"The archive's ZIP64 fields are damaged: a.txt"},
        {"bad local header", patched(0, 0, 4), u"The entry's header is damaged: a.txt"},
        {"local extra field into the directory", patched(28, 0x1000, 2), u"An entry lies outside the archive: a.txt"},
        {"name past the directory", patched(central + 28, 0xFFFF, 2), u"The archive's directory is damaged"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.bytes), c.error) << c.what;
}

TEST_F(ZipHostile, ADamagedEntryLeavesTheExtractionIncompleteAndKeepsTheOthers)
{
    zipTestArchive(root / "two.zip", {{u"a.txt", "first file"}, {u"b.txt", "second file"}});
    std::vector<uint8_t> bytes = Bytes(root / "two.zip");
    const size_t central = zipGet32(bytes, bytes.size() - kZipEndSize + 16);
    // Flipping the bits of one byte makes the CRC wrong whatever it was, while a fixed value could
    // happen to match.
    bytes[central + 16] ^= 0xFF;  // a.txt's CRC
    // The temporary stream is closed at the end of this statement, so the damaged bytes are on
    // disk before the extraction opens the file.
    std::ofstream(root / "two.zip", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    const TZipExtractReport report = zipExtractAll(root / "two.zip", root / "out", {});
    EXPECT_EQ(report.extracted, 1);
    EXPECT_FALSE(report.Complete());
    EXPECT_FALSE(fs::exists(root / "out/a.txt"));
    // A CRC can be judged only after the last byte of the entry, so the test also looks for a
    // partly written file left beside the final name.
    EXPECT_FALSE(fs::exists(root / "out/a.txt.part"));
    EXPECT_EQ(zipTestRead(root / "out/b.txt"), "second file");
}

} // namespace
