// What the rewriting fuzz targets check: an archive written again (entries added, or behind another
// prefix) keeps every old entry's directory record (name bytes, flags, extra fields, comment,
// attributes) and reads each entry as the old archive did. A breach traps.
#pragma once

#include "platform/zip/zip_reader.h"
#include "support/files/zv_file_calls.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A folder of the process's own for the files of its runs, in memory where the system has such a
// folder (every run writes and flushes archives), removed when the process ends.
class TZipFuzzFolder {
public:
    explicit TZipFuzzFolder(const char* target)
    {
        std::error_code none;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", none) ? "/dev/shm" : std::filesystem::temp_directory_path();
        path = base / (std::string(target) + "-" + std::to_string(zvProcessNumber()));
        std::filesystem::create_directories(path, none);
    }
    ~TZipFuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TZipFuzzFolder(const TZipFuzzFolder&) = delete;
    TZipFuzzFolder& operator=(const TZipFuzzFolder&) = delete;
    std::filesystem::path path;
};

inline void zipFuzzWrite(const std::filesystem::path& file, const uint8_t* data, size_t size)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Whether the entry reads whole (a sink that stops past a megabyte makes a large one fail).
inline bool zipFuzzReadsWhole(IZipSource& source, const TZipDirectory& directory, const TZipEntry& entry)
{
    uint64_t total = 0;
    std::u16string error;
    return zipReadEntry(source, directory, entry,
                        [&](std::span<const uint8_t> block) {
                            total += block.size();
                            return total <= (1u << 20);
                        },
                        error);
}

// The old archive's entries other than those named `replaced` are the new archive's entries other
// than those, in the same order and with the same records; each that read whole reads whole again.
inline void zipFuzzCheckKept(IZipSource& oldSource, const TZipDirectory& before, const std::filesystem::path& rewritten,
                             const std::u16string& replaced)
{
    TZipFileSource newSource(rewritten);
    std::u16string error;
    const std::optional<TZipDirectory> after = zipReadDirectory(newSource, error);
    if (!after)
        __builtin_trap();
    std::vector<const TZipEntry*> kept;
    for (const TZipEntry& e : after->entries)
        if (e.name != replaced)
            kept.push_back(&e);
    size_t at = 0;
    for (const TZipEntry& e : before.entries) {
        if (e.name == replaced)
            continue;
        if (at == kept.size())
            __builtin_trap();
        const TZipEntry& k = *kept[at++];
        if (k.storedName != e.storedName || k.flags != e.flags || k.extra != e.extra || k.comment != e.comment ||
            k.method != e.method || k.crc != e.crc || k.size != e.size || k.packedSize != e.packedSize ||
            k.externalAttributes != e.externalAttributes || k.internalAttributes != e.internalAttributes ||
            k.dosDate != e.dosDate || k.dosTime != e.dosTime)
            __builtin_trap();
        if (zipFuzzReadsWhole(oldSource, before, e) && !zipFuzzReadsWhole(newSource, *after, k))
            __builtin_trap();
    }
    if (at != kept.size())
        __builtin_trap();
}
