// CYqFont: a vector font of the "XQFONT" format (from a file, read on demand or at once, or from a
// memory block) or a TrueType face of the system, handing out glyph outlines by character code.
#pragma once

#include "engine/runtime/api_handles.h"
#include "engine/base/yqcfile.h"
#include "engine/fonts/yqfontfile.h"
#include "engine/fonts/yqglyph.h"
#include "engine/base/yqobject.h"
#include "engine/fonts/yqttreader.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr uint16_t kFontFamily = 3241;
inline constexpr size_t kFontNameSetMax = 62;      // SetName keeps this many characters
inline constexpr size_t kFontFaceNameMax = 63;     // a TrueType face's name keeps this many
inline constexpr size_t kFontFileNameMax = 255;
inline constexpr size_t kFontIndexBlock = 50;      // the glyph search compares block ends first
inline constexpr size_t kFontGlyphCacheSize = 65536;
inline constexpr char16_t kFontEmbeddedName[] = u"<embedded>";

struct YqFontIndexEntry {
    char16_t code = 0;
    uint64_t position = 0;
    std::unique_ptr<CYqGlyph> glyph; // null until read
};

class CYqFont : public CYqObject {
public:
    explicit CYqFont(uint64_t newId);
    ~CYqFont() override;

    // Fonts handed to hosts (a text style's font, the paint calls' fonts) take a handle then.
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::EngineFont;
    using HandleClass = CYqFont;
    ApiHandle Handle() const { return handleReg.Acquire(this); }

    void Clear();
    bool LoadFile(std::u16string_view path, bool loadAll);
    bool LoadMemory(std::span<const uint8_t> block);
    bool CreateTrueType(std::u16string_view faceName, std::u16string_view fileName = {});
    void Copy(const CYqFont& other);
    void SetName(std::u16string_view text);

    // The glyph of a code; for a code the font lacks, the placeholder or null.
    const CYqGlyph* GetGlyph(char16_t code, bool usePlaceholder);
    // The first glyph in index order with exactly that name, and its code; otherwise the
    // placeholder.
    const CYqGlyph* FindGlyphByName(std::u16string_view glyphName, char16_t* code = nullptr);
    // Reads glyph i from the block or, with an empty block, from the open file.
    bool ReadGlyph(std::span<const uint8_t> block, uint32_t i);
    bool LoadTrueTypeGlyph(char16_t code);

    const std::u16string& Name() const { return name; }
    const std::u16string& FileName() const { return fileName; }
    bool HasOpenFile() const { return file != nullptr; }
    bool Filled() const { return filled; }
    bool PointFlags() const { return pointFlags; }
    bool IsTrueType() const { return trueType; }
    uint32_t GlyphCount() const { return glyphCount; }
    int32_t LoadedGlyphs() const { return loadedGlyphs; }
    int32_t Version() const { return version; }
    double Height() const { return height; }
    int32_t Memory() const { return memory; }
    const CYqGlyph& MissingGlyph() const { return missing; }
    const std::vector<YqFontIndexEntry>& Index() const { return index; }
    const CYqTtReader& TtReader() const { return ttReader; }

    bool bold = false;
    bool italic = false;

private:
    void FreeIndex();
    void FreeCache();
    // The header and index of a vector font; on failure the font is cleared again.
    bool LoadFrom(const YqFontSource& source);
    bool ReadGlyphFrom(const YqFontSource& source, uint32_t i);
    int32_t FindEntry(char16_t code) const;

    std::u16string name;
    std::u16string fileName;
    YqCFile file;
    bool filled = false;
    bool pointFlags = false;
    bool trueType = false;
    uint32_t glyphCount = 0;
    int32_t loadedGlyphs = 0;
    int32_t version = 0;
    double height = 1.0;
    std::vector<YqFontIndexEntry> index;
    std::vector<std::unique_ptr<CYqGlyph>> cache; // TrueType faces: one slot per UTF-16 code
    CYqTtReader ttReader;
    int32_t memory = 0;
    CYqGlyph missing;
    mutable ApiHandleReg handleReg;
};

// The font name in the header of an open font file; closes the file. False when the file is
// shorter than a header.
bool yqFontFileName(YqCFile file, std::u16string& fontName);
// Whether a name refers to the font (letter case ignored): a name with an extension is matched
// against the font's file name, one without against its internal name.
bool yqFontNameMatches(std::u16string_view text, const CYqFont& font);
