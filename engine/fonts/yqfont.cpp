// Loading vector fonts and TrueType faces, and finding their glyphs.
#include "engine/fonts/yqfont.h"

#include "engine/base/yqstr.h"
#include "engine/fonts/fonts_state.h"

#include <algorithm>
#include <array>

CYqFont::CYqFont(uint64_t newId) : CYqObject(newId, 0, kFontFamily) {}

CYqFont::~CYqFont() = default;

void CYqFont::FreeIndex()
{
    index.clear();
    glyphCount = 0;
    loadedGlyphs = 0;
}

void CYqFont::FreeCache()
{
    cache.clear();
}

void CYqFont::Clear()
{
    name.clear();
    fileName.clear();
    FreeIndex();
    FreeCache();
    ttReader.Close();
    file.reset();
    memory = 0;
}

bool CYqFont::LoadFrom(const YqFontSource& source)
{
    YqFontHeader header;
    std::vector<YqFontIndexRecord> records;
    // An index shorter than the glyph count is a broken file, not a font with empty entries.
    if (!yqFontReadHeader(source, header) || !yqFontReadIndex(source, header, records))
        return false;
    name = header.name;
    glyphCount = header.glyphCount;
    height = header.height;
    filled = header.filled;
    pointFlags = header.pointFlags;
    version = header.version;
    index.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        index[i].code = records[i].code;
        index[i].position = records[i].position;
    }
    memory += static_cast<int32_t>(kFontIndexEntrySize * index.size());
    return true;
}

bool CYqFont::LoadFile(std::u16string_view path, bool loadAll)
{
    Clear();
    filled = false;
    trueType = false;
    missing.MakeMissing(false);
    YqCFile opened = yqOpenCFile(path, false);
    if (!opened)
        return false;
    const YqFontSource source(opened.get());
    if (!LoadFrom(source)) {
        Clear();
        height = 1.0;
        return false;
    }
    if (loadAll) {
        for (uint32_t i = 0; i < index.size(); ++i)
            ReadGlyphFrom(source, i);
    } else {
        file = std::move(opened);
    }
    fileName = path.substr(0, kFontFileNameMax);
    return true;
}

bool CYqFont::LoadMemory(std::span<const uint8_t> block)
{
    Clear();
    filled = false;
    trueType = false;
    missing.MakeMissing(false);
    const YqFontSource source(block);
    if (!LoadFrom(source)) {
        Clear();
        height = 1.0;
        return false;
    }
    for (uint32_t i = 0; i < index.size(); ++i)
        ReadGlyphFrom(source, i);
    fileName = kFontEmbeddedName;
    return true;
}

bool CYqFont::ReadGlyphFrom(const YqFontSource& source, uint32_t i)
{
    if (i >= index.size())
        return false;
    YqGlyphRecord record;
    if (!yqFontReadGlyph(source, version, pointFlags, index[i].position, record))
        return false;
    auto glyph = std::make_unique<CYqGlyph>();
    glyph->InitFromVector(record.name, record.counts, record.header, record.pointBytes, pointFlags, height);
    // A glyph read again replaces the one before: it is counted once.
    if (index[i].glyph) {
        memory -= index[i].glyph->MemorySize();
        --loadedGlyphs;
    }
    memory += glyph->MemorySize();
    ++loadedGlyphs;
    index[i].glyph = std::move(glyph);
    return true;
}

bool CYqFont::ReadGlyph(std::span<const uint8_t> block, uint32_t i)
{
    if (!block.empty())
        return ReadGlyphFrom(YqFontSource(block), i);
    if (!file)
        return false;
    return ReadGlyphFrom(YqFontSource(file.get()), i);
}

bool CYqFont::CreateTrueType(std::u16string_view faceName, std::u16string_view newFileName)
{
    Clear();
    trueType = true;
    filled = true;
    missing.MakeMissing(true);
    name = faceName.substr(0, kFontFaceNameMax);
    if (!ttReader.Open(faceName, bold, italic))
        return false;
    cache.resize(kFontGlyphCacheSize);
    if (!newFileName.empty())
        fileName = newFileName.substr(0, kFontFileNameMax);
    return true;
}

bool CYqFont::LoadTrueTypeGlyph(char16_t code)
{
    if (cache.size() != kFontGlyphCacheSize || !ttReader.IsOpen())
        return false;
    auto glyph = std::make_unique<CYqGlyph>();
    if (!ttReader.LoadGlyph(code, *glyph))
        return false;
    memory += glyph->MemorySize();
    ++loadedGlyphs;
    cache[code] = std::move(glyph);
    return true;
}

void CYqFont::Copy(const CYqFont& other)
{
    Clear();
    missing.MakeMissing(false);
    name = other.name;
    fileName = other.fileName;
    filled = other.filled;
    pointFlags = other.pointFlags;
    trueType = other.trueType;
    glyphCount = other.glyphCount;
    loadedGlyphs = other.loadedGlyphs;
    version = other.version;
    height = other.height;
    memory = other.memory;
    index.resize(other.index.size());
    for (size_t i = 0; i < index.size(); ++i) {
        index[i].code = other.index[i].code;
        index[i].position = other.index[i].position;
        index[i].glyph = std::make_unique<CYqGlyph>();
        if (other.index[i].glyph)
            index[i].glyph->Copy(*other.index[i].glyph);
        else
            index[i].glyph->MakeMissing(true);
    }
}

void CYqFont::SetName(std::u16string_view text)
{
    if (!text.empty())
        name = text.substr(0, kFontNameSetMax);
}

int32_t CYqFont::FindEntry(char16_t code) const
{
    for (size_t start = 0; start < index.size(); start += kFontIndexBlock) {
        const size_t end = std::min(start + kFontIndexBlock, index.size());
        if (index[end - 1].code < code)
            continue;
        for (size_t i = start; i < end; ++i)
            if (index[i].code == code)
                return static_cast<int32_t>(i);
        return -1;
    }
    return -1;
}

const CYqGlyph* CYqFont::GetGlyph(char16_t code, bool usePlaceholder)
{
    if (trueType) {
        if (cache.size() != kFontGlyphCacheSize)
            return nullptr;
        if (!cache[code] && ttReader.IsOpen())
            LoadTrueTypeGlyph(code);
        return cache[code].get();
    }
    const int32_t i = FindEntry(code);
    if (i < 0 && !usePlaceholder)
        return nullptr;
    if (i < 0) {
        const auto& fallback = fontState().glyphFallback;
        const CYqGlyph* borrowed = fallback ? fallback(*this, code) : nullptr;
        return borrowed ? borrowed : &missing;
    }
    if (!index[i].glyph && file)
        ReadGlyph({}, static_cast<uint32_t>(i));
    return index[i].glyph.get();
}

const CYqGlyph* CYqFont::FindGlyphByName(std::u16string_view glyphName, char16_t* code)
{
    if (trueType)
        return &missing;
    for (uint32_t i = 0; i < index.size(); ++i) {
        if (!index[i].glyph && file)
            ReadGlyph({}, i);
        if (index[i].glyph && index[i].glyph->name == glyphName) {
            if (code)
                *code = index[i].code;
            return index[i].glyph.get();
        }
    }
    return &missing;
}

bool yqFontFileName(YqCFile file, std::u16string& fontName)
{
    std::array<uint8_t, kFontHeaderSize> header{};
    if (!file || std::fread(header.data(), 1, header.size(), file.get()) != header.size())
        return false;
    fontName = yqFontHeaderName(std::span(header).subspan(8, kFontHeaderNameBytes));
    return true;
}

namespace {

bool EqualNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (yqLowerUnit(a[i]) != yqLowerUnit(b[i]))
            return false;
    return true;
}

// The text without the extension of its last component.
std::u16string_view WithoutExtension(std::u16string_view text)
{
    const size_t dot = text.find_last_of(u'.');
    const size_t separator = text.find_last_of(u"\\/");
    if (dot == std::u16string_view::npos || (separator != std::u16string_view::npos && dot < separator))
        return text;
    return text.substr(0, dot);
}

// The last component of a path.
std::u16string_view WithoutFolder(std::u16string_view path)
{
    const size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

} // namespace

bool yqFontNameMatches(std::u16string_view text, const CYqFont& font)
{
    const std::u16string_view bare = WithoutExtension(text);
    if (bare.size() == text.size())
        return EqualNoCase(text, font.Name());
    const std::u16string_view fontFile =
        font.FileName() == kFontEmbeddedName ? std::u16string_view(font.Name()) : WithoutFolder(font.FileName());
    return EqualNoCase(bare, WithoutExtension(fontFile));
}
