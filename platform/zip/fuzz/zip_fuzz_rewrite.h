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

// A folder of the process's own for the files of one run.
inline std::filesystem::path zipFuzzFolder(const char* target)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string(target) + "-" + std::to_string(zvProcessNumber()));
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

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
