// Writing an archive: each file deflated (levels 1-9) or stored (level 0) in blocks with its
// CRC-32, ZIP64 fields where a size, offset or count needs them, the directory and end records
// at Close. The archive is written to a temporary file beside it and renamed over the old one
// only when it is whole; adding to an existing archive copies its entries first.
#pragma once

#include "platform/zip/zip_entry.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Polled once per block with the bytes of the current file read so far; false cancels.
using TZipProgress = std::function<bool(uint64_t done)>;

class TZipWriter {
public:
    // A new archive, or (add) the existing one with its entries kept; null with the reason.
    static std::unique_ptr<TZipWriter> Open(const std::filesystem::path& archive, bool add, std::u16string& error);
    // The archive `from` written again as `archive` behind the prefix bytes (a self-extracting
    // program's stub, or none), its entries kept and its offsets moved; more may be added.
    static std::unique_ptr<TZipWriter> Rewrite(const std::filesystem::path& from, const std::filesystem::path& archive,
                                               std::span<const uint8_t> prefix, std::u16string& error);
    ~TZipWriter();
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    // Adds the file's bytes under the stored name (see zipStoredName), dated by its last change.
    bool AddFile(const std::filesystem::path& file, std::u16string_view storedName, int32_t level,
                 const TZipProgress& progress, std::u16string& error);
    bool AddBytes(std::span<const uint8_t> bytes, std::u16string_view storedName, int32_t level, uint16_t dosDate,
                  uint16_t dosTime, std::u16string& error);
    // A folder entry ("name/").
    bool AddFolder(std::u16string_view storedName, uint16_t dosDate, uint16_t dosTime);
    // Writes the directory and puts the archive in place; false (the old archive untouched) when
    // any write failed.
    bool Close(std::u16string& error);

    const std::vector<TZipEntry>& Entries() const { return entries; }
    bool Has(std::u16string_view storedName) const;

private:
    TZipWriter(std::filesystem::path target, std::filesystem::path temporary);
    template <class Reader>
    bool AddStream(Reader&& read, uint64_t size, TZipEntry entry, int32_t level, const TZipProgress& progress,
                   std::u16string& error);
    void Write(const std::string& bytes);

    std::filesystem::path target;
    std::filesystem::path temporary;
    std::fstream out;
    uint64_t position = 0;
    bool failed = false;
    bool closed = false;
    std::vector<TZipEntry> entries;
};

// The date and time fields of an archive for a file's last change (local time), and back.
void zipDosTime(const std::filesystem::file_time_type& time, uint16_t& dosDate, uint16_t& dosTime);
std::filesystem::file_time_type zipFileTime(uint16_t dosDate, uint16_t dosTime);
