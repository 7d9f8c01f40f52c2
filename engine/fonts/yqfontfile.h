// The "XQFONT" vector font format: header, glyph index and glyph records, read from a file or a
// memory block with every count and position checked against the bytes there are.
#pragma once

#include "engine/base/yqcfile.h"
#include "engine/fonts/yqglyph.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr size_t kFontHeaderSize = 100;
inline constexpr size_t kFontIndexEntrySize = 6;
inline constexpr int32_t kFontMaxVersion = 2;
inline constexpr size_t kFontHeaderNameBytes = 48;
inline constexpr size_t kFontHeaderNameMax = 30;

struct YqFontHeader {
    int32_t version = 0;
    std::u16string name;
    uint16_t glyphCount = 0;
    uint16_t height = 0;
    bool filled = false;
    bool pointFlags = false; // every point carries an on-curve byte
    uint32_t base = 0;
};

struct YqFontIndexRecord {
    char16_t code = 0;
    uint64_t position = 0; // base already added
};

// A glyph record as read, before it becomes a glyph.
struct YqGlyphRecord {
    YqGlyphRecordHeader header;
    std::u16string name;
    std::vector<uint8_t> counts;
    std::vector<uint8_t> pointBytes;
};

// Where a font's bytes come from: a file that stays open, or a block of known size.
class YqFontSource {
public:
    explicit YqFontSource(std::span<const uint8_t> newBlock) : block(newBlock) {}
    explicit YqFontSource(std::FILE* newFile) : file(newFile) {}
    // Reads exactly out.size() bytes at the offset; false when they are not all there.
    bool ReadAt(uint64_t offset, std::span<uint8_t> out) const;

private:
    std::span<const uint8_t> block;
    std::FILE* file = nullptr;
};

// The header at the start of the source; false unless it is a font of a version we read.
bool yqFontReadHeader(const YqFontSource& source, YqFontHeader& header);
// The whole index of the header's glyph count; false when the source holds fewer entries.
bool yqFontReadIndex(const YqFontSource& source, const YqFontHeader& header, std::vector<YqFontIndexRecord>& index);
// The glyph record at the position; false when it runs past the source's end or holds more
// points than a glyph may have.
bool yqFontReadGlyph(const YqFontSource& source, int32_t version, bool pointFlags, uint64_t position,
                     YqGlyphRecord& record);
// The name of the header's 48 bytes (system code page, at most 30 characters).
std::u16string yqFontHeaderName(std::span<const uint8_t> bytes);
