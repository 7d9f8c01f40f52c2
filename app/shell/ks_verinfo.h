// The version block of a file (the Windows version resource): its fixed record, its translations
// and its texts, read only within the block and each node's own length.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// VS_FIXEDFILEINFO, 52 bytes.
struct KsFixedFileInfo {
    uint32_t dwSignature = 0;
    uint32_t dwStrucVersion = 0;
    uint32_t dwFileVersionMS = 0;
    uint32_t dwFileVersionLS = 0;
    uint32_t dwProductVersionMS = 0;
    uint32_t dwProductVersionLS = 0;
    uint32_t dwFileFlagsMask = 0;
    uint32_t dwFileFlags = 0;
    uint32_t dwFileOS = 0;
    uint32_t dwFileType = 0;
    uint32_t dwFileSubtype = 0;
    uint32_t dwFileDateMS = 0;
    uint32_t dwFileDateLS = 0;
};
inline constexpr size_t kKsFixedFileInfoSize = 52;

struct TTransRec {
    uint16_t Lang = 0;
    uint16_t CharSet = 0;
};
using TTransRecArray = std::vector<TTransRec>;

class KsVerInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of a path such as "\", "\VarFileInfo\Translation" or "\StringFileInfo\040904b0\Name"
// (names compared without regard to case); false when the block has no such value.
bool ksVerQueryValue(std::span<const uint8_t> block, std::u16string_view path, std::span<const uint8_t>& value,
                     bool& isText);

uint32_t GetVerInfoSize(std::u16string_view fileName);
// Throws "Can't load version information".
std::vector<uint8_t> GetVerInfo(std::u16string_view fileName, uint32_t size);
// Throws "Can't read fixed file information" or "Fixed file information record wrong size".
KsFixedFileInfo GetFixedFileInfo(std::span<const uint8_t> block);
TTransRecArray GetTransTable(std::span<const uint8_t> block);
std::u16string GetVerInfoString(std::span<const uint8_t> block, std::u16string_view trans, std::u16string_view name);

class TVerInfo {
public:
    // The file's block; a file without one gives HasVerInfo false and nothing else.
    explicit TVerInfo(std::u16string_view fileName);
    // A block already in memory (an empty one means none).
    explicit TVerInfo(std::vector<uint8_t> block);

    bool HasVerInfo() const { return fHasVerInfo; }
    const KsFixedFileInfo& FixedFileInfo() const { return fFixedFileInfo; }
    size_t TranslationCount() const { return fTransTable.size(); }
    // Eight lower-case hexadecimal digits, language then code page; "" for an index out of range.
    std::u16string GetTranslation(size_t idx) const;
    std::u16string GetString(std::u16string_view trans, std::u16string_view name) const;

private:
    void Load();

    KsFixedFileInfo fFixedFileInfo;
    TTransRecArray fTransTable;
    bool fHasVerInfo = false;
    std::vector<uint8_t> fVerInfo;
};

// The file version as "major.minor.release.build", or "" without a version block.
std::u16string ksVersionText(const TVerInfo& info);
