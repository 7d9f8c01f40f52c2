// Scratch folders, files and outside tools for the archive tests.
#pragma once

#include "platform/zip/zip_bytes.h"
#include "platform/zip/zip_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A folder of its own for each test, removed after it.
class ZipScratch : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("zv-zip-" + std::string(info->test_suite_name()) + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        std::error_code ignored;
        for (const auto& item : fs::recursive_directory_iterator(root, ignored))
            fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

inline void zipTestWrite(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string zipTestRead(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bytes that deflate some (repeated words) and some not (noise).
inline std::string zipTestBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string out;
    while (out.size() < size) {
        if (random() % 2)
            out += "cutting path " + std::to_string(random() % 100) + "\n";
        else
            out.push_back(static_cast<char>(random()));
    }
    out.resize(size);
    return out;
}

inline std::span<const uint8_t> zipTestSpan(const std::string& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// An archive of the given (name, bytes) entries written as they are, names unchecked.
inline void zipTestArchive(const fs::path& archive, const std::vector<std::pair<std::u16string, std::string>>& entries,
                           int32_t level = 6)
{
    std::u16string error;
    const auto writer = TZipWriter::Open(archive, false, error);
    ASSERT_TRUE(writer);
    for (const auto& [name, bytes] : entries) {
        if (!name.empty() && name.back() == u'/')
            writer->AddFolder(name, 0x5A21, 0x6000);
        else
            ASSERT_TRUE(writer->AddBytes(zipTestSpan(bytes), name, level, 0x5A21, 0x6000, error));
    }
    ASSERT_TRUE(writer->Close(error));
}

// One stored entry of an archive written byte for byte as another tool writes it: the name's bytes
// and flags (code page 437 without the UTF-8 flag), the host that made it, extra fields, comment.
struct TZipTestRecord {
    std::string name;
    uint16_t flags = 0;
    uint16_t madeBy = 20;
    std::string extra;
    std::string comment;
    uint32_t externalAttributes = 0x20;
    std::string bytes;
};

// With zip64Records the ZIP64 end record and its locator stand before the end record, as some tools
// always write them.
inline void zipTestRawArchive(const fs::path& archive, const std::vector<TZipTestRecord>& records,
                              bool zip64Records = false)
{
    std::string out, directory;
    for (const TZipTestRecord& r : records) {
        const auto crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(r.bytes.data()), static_cast<uInt>(r.bytes.size())));
        const auto offset = static_cast<uint32_t>(out.size());
        const auto fields = [&](std::string& h) {
            zipPut16(h, 10);
            zipPut16(h, r.flags);
            zipPut16(h, kZipStored);
            zipPut16(h, 0x6000);
            zipPut16(h, 0x5A21);
            zipPut32(h, crc);
            zipPut32(h, static_cast<uint32_t>(r.bytes.size()));
            zipPut32(h, static_cast<uint32_t>(r.bytes.size()));
            zipPut16(h, static_cast<uint32_t>(r.name.size()));
            zipPut16(h, static_cast<uint32_t>(r.extra.size()));
        };
        zipPut32(out, kZipLocalSig);
        fields(out);
        out += r.name + r.extra + r.bytes;
        zipPut32(directory, kZipCentralSig);
        zipPut16(directory, r.madeBy);
        fields(directory);
        zipPut16(directory, static_cast<uint32_t>(r.comment.size()));
        zipPut16(directory, 0);
        zipPut16(directory, 0);
        zipPut32(directory, r.externalAttributes);
        zipPut32(directory, offset);
        directory += r.name + r.extra + r.comment;
    }
    const auto start = static_cast<uint32_t>(out.size());
    out += directory;
    if (zip64Records) {
        const auto record = static_cast<uint32_t>(out.size());
        zipPut32(out, kZip64EndSig);
        zipPut64(out, kZip64EndSize - 12);
        zipPut16(out, 45);
        zipPut16(out, 45);
        zipPut64(out, 0);
        zipPut64(out, records.size());
        zipPut64(out, records.size());
        zipPut64(out, directory.size());
        zipPut64(out, start);
        zipPut32(out, kZip64LocatorSig);
        zipPut32(out, 0);
        zipPut64(out, record);
        zipPut32(out, 1);
    }
    zipPut32(out, kZipEndSig);
    zipPut32(out, 0);
    zipPut16(out, static_cast<uint32_t>(records.size()));
    zipPut16(out, static_cast<uint32_t>(records.size()));
    zipPut32(out, static_cast<uint32_t>(directory.size()));
    zipPut32(out, start);
    zipPut16(out, 0);
    std::ofstream(archive, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

// Two stored entries, "a.txt" and "b.txt", where b's local header states an extra field that runs
// into the directory, and the directory lists b first (copied in the directory's order, b's bytes
// as its header states them would cover a's).
inline void zipTestHeaderIntoDirectory(const fs::path& archive)
{
    zipTestRawArchive(archive, {{"a.txt", 0, 20, "", "", 0x20, "first"}, {"b.txt", 0, 20, "", "", 0x20, "second"}});
    std::string bytes = zipTestRead(archive);
    const std::span<const uint8_t> all(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const size_t directory = zipGet32(all, bytes.size() - kZipEndSize + 16);
    const size_t b = zipGet32(all, directory + kZipCentralSize + 5 + 42);
    bytes[b + 28] = 16;
    const size_t record = kZipCentralSize + 5;
    bytes.replace(directory, 2 * record, bytes.substr(directory + record, record) + bytes.substr(directory, record));
    zipTestWrite(archive, bytes);
}

// Twenty bytes that read as a ZIP64 locator (pointing at offset 0) where they end a directory.
inline std::string zipTestLocatorLookalike()
{
    std::string locator;
    zipPut32(locator, kZip64LocatorSig);
    zipPut32(locator, 0);
    zipPut64(locator, 0);
    zipPut32(locator, 1);
    return locator;
}

// A program of the system when it is installed; "" otherwise.
inline std::string zipTestTool(const char* name)
{
    for (const char* folder : {"/usr/bin/", "/bin/"})
        if (fs::exists(std::string(folder) + name))
            return std::string(folder) + name;
    return {};
}


// The seeds of an archive fuzz target (the reader's "zip", adding's "zipadd", the self-extracting
// rewrite's "zipsfx"), when a folder is named for them.
inline void zipTestSeed(const std::string& name, const fs::path& archive, const char* target = "zip")
{
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / target;
        fs::create_directories(folder);
        fs::copy_file(archive, folder / name, fs::copy_options::overwrite_existing);
    }
}
