// An entry larger than 4 GiB: its sizes live only in the ZIP64 fields and the directory lies past
// 4 GiB. The entry's bytes are a hole of zeros: served from memory for the streamed read with its
// CRC checked, and left as a hole of a sparse file on disk, so only a few hundred bytes are written.
#include "platform/zip/zip_bytes.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/tests/zip_test_support.h"

#include <zlib.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdlib>

namespace {

using ZipLarge = ZipScratch;

// Bytes past 4 GiB, not a multiple of any block size.
constexpr uint64_t kLargeEntrySize = (uint64_t{1} << 32) + 4099;
constexpr uint64_t kLargeRoomNeeded = uint64_t{1} << 30;

// The CRC-32 of so many zero bytes, by doubling (zlib combines two CRCs given the second's
// length); every length handed to zlib stays below 2^31, which its Windows build takes as a long.
uint32_t LargeZerosCrcBelow(uint32_t count)
{
    const uint8_t zero = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    uLong power = crc32(0L, &zero, 1); // the CRC of `length` zeros, length = 2^k
    uint32_t length = 1;
    for (uint32_t rest = count; rest != 0; rest >>= 1) {
        if (rest & 1)
            crc = crc32_combine(crc, power, static_cast<z_off_t>(length));
        if (rest > 1) {
            power = crc32_combine(power, power, static_cast<z_off_t>(length));
            length <<= 1;
        }
    }
    return static_cast<uint32_t>(crc);
}

uint32_t LargeZerosCrc(uint64_t count)
{
    constexpr uint32_t kChunk = uint32_t{1} << 30;
    const uLong chunk = LargeZerosCrcBelow(kChunk);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (uint64_t i = 0; i < count / kChunk; ++i)
        crc = crc32_combine(crc, chunk, static_cast<z_off_t>(kChunk));
    const auto rest = static_cast<uint32_t>(count % kChunk);
    return static_cast<uint32_t>(crc32_combine(crc, LargeZerosCrcBelow(rest), static_cast<z_off_t>(rest)));
}

// One stored entry of `size` zero bytes: the bytes before it (local header with its ZIP64 field)
// and after it (central header, ZIP64 end record and locator, end record).
struct LargeArchive {
    std::string head;
    uint64_t hole = 0;
    std::string tail;
};

LargeArchive LargeArchivePieces(const std::string& name, uint64_t size, uint32_t crc)
{
    std::string zip64;
    zipPut16(zip64, 1);
    zipPut16(zip64, 16);
    zipPut64(zip64, size);
    zipPut64(zip64, size);

    LargeArchive a;
    a.hole = size;
    std::string& local = a.head;
    zipPut32(local, kZipLocalSig);
    for (const uint32_t v : {45u, 0u, 0u, 0x6000u, 0x5A21u})
        zipPut16(local, v);
    zipPut32(local, crc);
    zipPut32(local, kZip32Max);
    zipPut32(local, kZip32Max);
    zipPut16(local, static_cast<uint32_t>(name.size()));
    zipPut16(local, static_cast<uint32_t>(zip64.size()));
    local += name + zip64;

    const uint64_t directoryAt = local.size() + size;
    std::string& tail = a.tail;
    zipPut32(tail, kZipCentralSig);
    for (const uint32_t v : {45u, 45u, 0u, 0u, 0x6000u, 0x5A21u})
        zipPut16(tail, v);
    zipPut32(tail, crc);
    zipPut32(tail, kZip32Max);
    zipPut32(tail, kZip32Max);
    zipPut16(tail, static_cast<uint32_t>(name.size()));
    zipPut16(tail, static_cast<uint32_t>(zip64.size()));
    for (const uint32_t v : {0u, 0u, 0u})
        zipPut16(tail, v);
    zipPut32(tail, 0x20);
    zipPut32(tail, 0);
    tail += name + zip64;
    const uint64_t directorySize = tail.size();

    const uint64_t end64At = directoryAt + directorySize;
    zipPut32(tail, kZip64EndSig);
    zipPut64(tail, kZip64EndSize - 12);
    zipPut16(tail, 45);
    zipPut16(tail, 45);
    zipPut32(tail, 0);
    zipPut32(tail, 0);
    zipPut64(tail, 1);
    zipPut64(tail, 1);
    zipPut64(tail, directorySize);
    zipPut64(tail, directoryAt);
    zipPut32(tail, kZip64LocatorSig);
    zipPut32(tail, 0);
    zipPut64(tail, end64At);
    zipPut32(tail, 1);
    zipPut32(tail, kZipEndSig);
    for (const uint32_t v : {0u, 0u, 1u, 1u})
        zipPut16(tail, v);
    zipPut32(tail, static_cast<uint32_t>(directorySize));
    zipPut32(tail, kZip32Max);
    zipPut16(tail, 0);
    return a;
}

// The same archive served from memory, the hole as zeros.
class LargeHoleSource final : public IZipSource {
public:
    explicit LargeHoleSource(const LargeArchive& pieces) : a(pieces) {}
    uint64_t Size() const override { return a.head.size() + a.hole + a.tail.size(); }
    bool Read(uint64_t offset, std::span<uint8_t> out) override
    {
        if (offset > Size() || out.size() > Size() - offset)
            return false;
        const uint64_t holeEnd = a.head.size() + a.hole;
        for (size_t i = 0; i < out.size();) {
            const uint64_t at = offset + i;
            size_t n = 0;
            if (at < a.head.size()) {
                n = static_cast<size_t>(std::min<uint64_t>(out.size() - i, a.head.size() - at));
                std::copy_n(a.head.data() + at, n, out.data() + i);
            } else if (at < holeEnd) {
                n = static_cast<size_t>(std::min<uint64_t>(out.size() - i, holeEnd - at));
                std::fill_n(out.data() + i, n, uint8_t{0});
            } else {
                n = out.size() - i;
                std::copy_n(a.tail.data() + (at - holeEnd), n, out.data() + i);
            }
            i += n;
        }
        return true;
    }

private:
    const LargeArchive& a;
};

#ifndef _WIN32
// The archive with its entry as a hole of a sparse file.
void LargeWriteSparse(const fs::path& file, const LargeArchive& a)
{
    std::ofstream out(file, std::ios::binary);
    out.write(a.head.data(), static_cast<std::streamsize>(a.head.size()));
    out.seekp(static_cast<std::streamoff>(a.head.size() + a.hole));
    out.write(a.tail.data(), static_cast<std::streamsize>(a.tail.size()));
    out.close();
    ASSERT_TRUE(out) << "the sparse archive cannot be written";
}

// Why the file system cannot hold the test's sparse archive, or "".
std::string LargeSparseRefusal(const fs::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return "the sparse archive cannot be examined";
    const auto allocated = static_cast<uint64_t>(info.st_blocks) * 512;
    if (allocated > kLargeRoomNeeded)
        return "the file system keeps no sparse files";
    return {};
}
#endif

// Reads the archive's one entry: its directory through the ZIP64 records, then every byte with
// the CRC checked; the first and the last blocks are looked at, the CRC covers the rest.
void LargeExpectWhole(IZipSource& source)
{
    std::u16string error;
    const auto directory = zipReadDirectory(source, error);
    ASSERT_TRUE(directory) << std::string(error.begin(), error.end());
    ASSERT_EQ(directory->entries.size(), 1u);
    const TZipEntry& entry = directory->entries[0];
    EXPECT_EQ(entry.name, u"large.bin");
    EXPECT_EQ(entry.size, kLargeEntrySize);
    EXPECT_EQ(entry.packedSize, kLargeEntrySize);
    EXPECT_GT(directory->directoryOffset, uint64_t{0xFFFFFFFF});
    uint64_t read = 0;
    bool zeros = true;
    ASSERT_TRUE(zipReadEntry(source, *directory, entry,
                             [&](std::span<const uint8_t> block) {
                                 if (read == 0 || read + block.size() == kLargeEntrySize)
                                     zeros = zeros && std::all_of(block.begin(), block.end(), [](uint8_t b) { return b == 0; });
                                 read += block.size();
                                 return true;
                             },
                             error))
        << std::string(error.begin(), error.end());
    EXPECT_EQ(read, kLargeEntrySize);
    EXPECT_TRUE(zeros);
}

TEST_F(ZipLarge, AnEntryPast4GiBStreamsWholeWithItsCrcChecked)
{
    const uint32_t crc = LargeZerosCrc(kLargeEntrySize);
    const LargeArchive good = LargeArchivePieces("large.bin", kLargeEntrySize, crc);
    LargeHoleSource source(good);
    LargeExpectWhole(source);

    // A CRC that does not fit is found at the end of the 4 GiB.
    const LargeArchive lying = LargeArchivePieces("large.bin", kLargeEntrySize, crc ^ 1);
    LargeHoleSource lyingSource(lying);
    std::u16string error;
    const auto directory = zipReadDirectory(lyingSource, error);
    ASSERT_TRUE(directory);
    EXPECT_FALSE(zipReadEntry(lyingSource, *directory, directory->entries[0],
                              [](std::span<const uint8_t>) { return true; }, error));
}

// The same archive as a sparse file on disk: its directory is read at its real offsets past 4 GiB
// and Info-ZIP lists the entry's size. Reading the 4 GiB hole back from disk takes the kernel
// long, so the bytes themselves are streamed by the test above (and timed by zip_bench).
TEST_F(ZipLarge, ASparseArchivePast4GiBListsItsEntryHereAndInUnzip)
{
#ifdef _WIN32
    GTEST_SKIP() << "sparse files need a call of their own on Windows; the streamed read covers the entry";
#else
    std::error_code fault;
    if (fs::space(root, fault).available < kLargeRoomNeeded)
        GTEST_SKIP() << "too little room for the sparse archive";
    const fs::path archive = root / "large.zip";
    const LargeArchive pieces = LargeArchivePieces("large.bin", kLargeEntrySize, LargeZerosCrc(kLargeEntrySize));
    LargeWriteSparse(archive, pieces);
    if (const std::string refusal = LargeSparseRefusal(archive); !refusal.empty()) {
        fs::remove(archive, fault);
        GTEST_SKIP() << refusal;
    }
    TZipFileSource source(archive);
    std::u16string error;
    const auto directory = zipReadDirectory(source, error);
    ASSERT_TRUE(directory) << std::string(error.begin(), error.end());
    ASSERT_EQ(directory->entries.size(), 1u);
    EXPECT_EQ(directory->entries[0].size, kLargeEntrySize);
    EXPECT_EQ(directory->directoryOffset, pieces.head.size() + kLargeEntrySize);

    const std::string unzip = zipTestTool("unzip");
    if (unzip.empty())
        GTEST_SKIP() << "unzip is not installed: the sparse archive was not listed by it";
    const fs::path listing = root / "listing.txt";
    const std::string command = unzip + " -Zl '" + archive.string() + "' > '" + listing.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << zipTestRead(listing);
    EXPECT_NE(zipTestRead(listing).find(std::to_string(kLargeEntrySize)), std::string::npos) << zipTestRead(listing);
#endif
}

} // namespace
