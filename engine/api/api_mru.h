// The recent-files list: the drawings used last, newest first, each with a packed preview, the
// view last shown and when it was last used; and its file, Zorvik.mru.
#pragma once

#include "engine/base/yqobject.h"
#include "engine/base/yqlist.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kMruSignature[] = "ZVMRU";
inline constexpr int32_t kMruVersion = 3;
// The list file holds at most this many entries.
inline constexpr size_t kMruSaveMax = 50;
// File names keep at most this many UTF-16 units, in the list and in the file.
inline constexpr size_t kMruNameMax = 255;
inline constexpr size_t kMruAllowedMax = 1023;
inline constexpr size_t kMruExtMax = 8;
// Only this many characters of an extension count when it is looked for.
inline constexpr size_t kMruExtCompared = 10;
inline constexpr int kMruPreviewLevel = 6;

inline constexpr int32_t kMruRemoveMissing = 1;
inline constexpr int32_t kMruRemoveNotAllowed = 2;

class CItemFile : public CYqObject {
public:
    CItemFile* NextItem() const { return static_cast<CItemFile*>(Next()); }

    std::u16string fileName;
    bool exists = false;
    uint64_t fileTime = 0; // Windows file time
    std::vector<uint8_t> preview; // zlib stream; empty for none
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
    bool useView = false;
};

class CMruList {
public:
    CMruList() = default;
    CMruList(const CMruList&) = delete;
    CMruList& operator=(const CMruList&) = delete;

    // Replaces the list by the file's entries and remembers the file; false when it cannot be
    // opened or is no list of a known version.
    bool Load(std::u16string_view path);
    // The entries of a file's bytes; false for a foreign signature or a version of 0 or above 3.
    // A damaged entry ends the reading and keeps the entries before it.
    bool LoadBytes(std::span<const uint8_t> bytes);
    // Writes the list to the file it was loaded from; true at once for an empty list.
    bool Save() const;
    // The bytes Save writes.
    std::vector<uint8_t> SaveBytes() const;

    CItemFile* AddFile(std::u16string_view fileName, bool useView);
    CItemFile* Find(std::u16string_view fileName) const;
    bool SetPreview(std::u16string_view fileName, std::span<const uint8_t> image);
    bool HasPreview(std::u16string_view fileName) const;
    // The preview unpacked into dest; its size, or -1.
    int64_t GetPreview(std::u16string_view fileName, std::span<uint8_t> dest) const;
    bool SetView(std::u16string_view fileName, double x1, double y1, double x2, double y2);
    bool GetView(std::u16string_view fileName, double& left, double& bottom, double& right, double& top) const;
    bool AllowExtension(std::u16string_view extension);
    bool IsAllowed(std::u16string_view extension) const;
    void ClearAllowed() { allowed.clear(); }
    int32_t Remove(int32_t mode);
    void Clear() { items.Clear(); }

    CItemFile* First() const { return static_cast<CItemFile*>(items.First()); }
    size_t Count() const { return items.Count(); }
    const std::u16string& FileName() const { return fileName; }
    void SetFileName(std::u16string_view path) { fileName = path.substr(0, kMruNameMax); }
    const std::u16string& Allowed() const { return allowed; }

    bool enabled = true;

private:
    void Renumber();

    CYqList items; // of CItemFile
    std::u16string fileName;
    std::u16string allowed; // each extension followed by ';'
};

// The part of a path after its last backslash, else after its last slash, else the whole path.
std::u16string apiMruShortName(const CItemFile& item);
// The current time as a Windows file time (100 ns units since 1601).
uint64_t apiMruNow();
