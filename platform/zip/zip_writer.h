// Writing an archive: each file deflated (levels 1-9) or stored (level 0) in blocks with its
// CRC-32, ZIP64 fields where a size, offset or count needs them, the directory and end records
// at Close. The archive is written to a temporary file of its own beside it and put in the old
// one's place only when it is whole; adding to an existing archive keeps its entries (copied at
// Close with their directory records as they were: name bytes, flags, extra fields), an entry
// added under a name the archive holds replacing the old one.
#pragma once

#include "platform/zip/zip_entry.h"
#include "platform/zip/zip_reader.h"
#include "support/files/zv_replace_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Polled once per block with the bytes of the current file read so far; false cancels.
using TZipProgress = std::function<bool(uint64_t done)>;

class TZipWriter {
public:
    // A new archive, or (add) the existing one with its entries kept; null with the reason. An
    // entry added under a name the archive holds takes the old entry's place.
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
    // Copies the kept entries (progress is polled per block with the bytes copied so far; false
    // cancels), writes the directory and puts the archive in place; false (the old archive
    // untouched) when any write failed or it was cancelled.
    bool Close(std::u16string& error, const TZipProgress& progress = {});

    // The entries added so far (those kept from the old archive join them at Close).
    const std::vector<TZipEntry>& Entries() const { return entries; }
    // Whether the archive holds the name (kept from the old archive or added).
    bool Has(std::u16string_view storedName) const;
    // The file the archive is written to until Close puts it in place.
    const std::filesystem::path& Temporary() const { return out.Temporary(); }

private:
    explicit TZipWriter(const std::filesystem::path& target);
    template <class Reader>
    bool AddStream(Reader&& read, uint64_t size, TZipEntry entry, int32_t level, const TZipProgress& progress,
                   std::u16string& error);
    void Write(const std::string& bytes);
    // The new entry replaces one of the same name added before.
    void Take(TZipEntry entry);
    // The old archive's entries that no added one replaces, copied behind the added ones.
    bool CopyKept(std::vector<TZipEntry>& kept, const TZipProgress& progress, std::u16string& error);
    std::u16string WriteError() const;

    TZvReplacement out;
    uint64_t position = 0;
    // The last bytes written: before the end record they must not read as a ZIP64 locator.
    std::string tail;
    std::vector<TZipEntry> entries;
    std::unordered_map<std::u16string, size_t> added;  // an added entry's place in entries, by name
    // The archive whose entries are kept, its directory and its names.
    std::unique_ptr<TZipFileSource> from;
    std::optional<TZipDirectory> old;
    std::unordered_set<std::u16string> oldNames;
};

// The date and time fields of an archive for a file's last change (local time), and back.
void zipDosTime(const std::filesystem::file_time_type& time, uint16_t& dosDate, uint16_t& dosTime);
std::filesystem::file_time_type zipFileTime(uint16_t dosDate, uint16_t dosTime);
