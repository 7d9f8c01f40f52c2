// One entry of an archive's central directory, as read and as written.
#pragma once

#include <cstdint>
#include <string>

inline constexpr uint16_t kZipStored = 0;
inline constexpr uint16_t kZipDeflated = 8;

struct TZipEntry {
    std::u16string name;        // as stored, "/" between folders; a folder entry ends in "/"
    uint16_t method = kZipStored;
    uint16_t flags = 0;
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    uint32_t crc = 0;
    uint64_t packedSize = 0;
    uint64_t size = 0;
    uint64_t headerOffset = 0;  // of its local header, from the archive's first byte
    uint32_t externalAttributes = 0;
    uint16_t versionNeeded = 20;
    uint16_t madeBy = 45;       // version 4.5, MS-DOS attributes
    uint16_t internalAttributes = 0;
    // The directory record's bytes as stored, written back unchanged: the name (UTF-8 when flags
    // holds the UTF-8 flag, else code page 437), the extra fields other than ZIP64's (which are
    // made anew for the entry's place) and the comment.
    std::string storedName;
    std::string extra;
    std::string comment;

    bool IsFolder() const { return !name.empty() && name.back() == u'/'; }
};
