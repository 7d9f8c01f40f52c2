// The reader of KEY=value settings files: the entries of one file in file order, looked up by
// key ignoring case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kCfgNameUnits = 256;     // the stored file name: at most 255 units
inline constexpr size_t kCfgMaxEntries = 1000;
inline constexpr size_t kCfgLineBytes = 308;     // the longest line read, without its line feed
inline constexpr size_t kCfgMinCapacity = 4;     // smallest destination GetString fills
inline constexpr size_t kCfgIntUnits = 30;       // GetInt reads at most 29 units of the value

class CYqCfgEntry {
public:
    void Set(std::u16string_view newKey, std::u16string_view newValue)
    {
        key = newKey;
        value = newValue;
    }
    const std::u16string& Key() const { return key; }
    const std::u16string& Value() const { return value; }

private:
    std::u16string key;
    std::u16string value;
};

class CYqCfgFile {
public:
    CYqCfgFile() { entries.reserve(kCfgMaxEntries); }

    // The name Load uses when it is given none; cut to 255 units.
    void SetName(std::u16string_view fileName);
    const std::u16string& Name() const { return name; }

    // Reads the file, or the stored name when fileName is empty, replacing every entry. Lines
    // are UTF-8 (a leading byte-order mark is skipped); a line without '=' and a line longer
    // than kCfgLineBytes are ignored; reading stops after kCfgMaxEntries entries. False, with
    // no entries, when the file cannot be opened or read.
    bool Load(std::u16string_view fileName = {});

    // The first entry whose key equals key ignoring case (ASCII letters): copies at most
    // capacity - 1 units of its value and terminates the destination. False when there is no
    // such entry or capacity is below kCfgMinCapacity; the destination is then emptied when
    // the file has at least one entry.
    bool GetString(std::u16string_view key, char16_t* destination, size_t capacity) const;
    // The value read as a decimal integer (leading blanks and a sign allowed, reading stops at
    // the first other character, no digits give 0, values beyond 32 bits are clamped), or
    // defaultValue when the key is missing.
    int32_t GetInt(std::u16string_view key, int32_t defaultValue) const;

    size_t Count() const { return entries.size(); }

private:
    const CYqCfgEntry* Find(std::u16string_view key) const;

    std::u16string name;
    std::vector<CYqCfgEntry> entries;
};
