// Reading an archive: its directory found from the back of the file, every entry checked against
// the file before it is used (directory inside the file, local headers and data before the
// directory, sizes that fit), and an entry's bytes inflated in blocks with the size and CRC-32
// checked. A lying archive gives an error text, never a read outside the bytes.
#pragma once

#include "platform/zip/zip_entry.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Where the archive's bytes come from.
class IZipSource {
public:
    virtual ~IZipSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly out.size() bytes at offset; false when they are not all there.
    virtual bool Read(uint64_t offset, std::span<uint8_t> out) = 0;
};

class TZipMemorySource final : public IZipSource {
public:
    explicit TZipMemorySource(std::span<const uint8_t> data) : bytes(data) {}
    uint64_t Size() const override { return bytes.size(); }
    bool Read(uint64_t offset, std::span<uint8_t> out) override;

private:
    std::span<const uint8_t> bytes;
};

class TZipFileSource final : public IZipSource {
public:
    explicit TZipFileSource(const std::filesystem::path& file);
    bool IsOpen() const { return stream.is_open(); }
    uint64_t Size() const override { return size; }
    bool Read(uint64_t offset, std::span<uint8_t> out) override;

private:
    std::ifstream stream;
    uint64_t size = 0;
};

struct TZipDirectory {
    std::vector<TZipEntry> entries;
    uint64_t archiveStart = 0;     // bytes before the archive (a self-extracting program's stub)
    uint64_t directoryOffset = 0;  // from the archive's first byte
    uint64_t directorySize = 0;
};

// The directory, or nothing with the reason in error.
std::optional<TZipDirectory> zipReadDirectory(IZipSource& source, std::u16string& error);

// Called with each block of an entry's bytes; false stops the read (it then fails with "Cancelled").
using TZipBlockSink = std::function<bool(std::span<const uint8_t>)>;

// Streams the entry's bytes into the sink; false with the reason when the entry is damaged,
// encrypted, of a method other than stored or deflated, or its size or CRC does not match.
bool zipReadEntry(IZipSource& source, const TZipDirectory& directory, const TZipEntry& entry, const TZipBlockSink& sink,
                  std::u16string& error);
