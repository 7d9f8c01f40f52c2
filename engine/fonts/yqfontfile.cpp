// Reading the "XQFONT" vector font format.
#include "engine/fonts/yqfontfile.h"

#include "engine/base/yqcodepage.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <numeric>

namespace {

constexpr char kSignature[] = "XQFONT";
constexpr size_t kSignatureSize = 6;

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Up to the first zero byte and at most max bytes, in the system code page.
std::u16string AnsiText(std::span<const uint8_t> bytes, size_t max)
{
    size_t n = 0;
    while (n < bytes.size() && n < max && bytes[n] != 0)
        ++n;
    const std::string narrow(reinterpret_cast<const char*>(bytes.data()), n);
    std::array<char16_t, 256> wide{};
    const size_t units = yqAnsiToWide(narrow, wide);
    return std::u16string(wide.data(), std::min(units, max));
}

} // namespace

bool YqFontSource::ReadAt(uint64_t offset, std::span<uint8_t> out) const
{
    if (!file) {
        if (offset > block.size() || out.size() > block.size() - offset)
            return false;
        if (!out.empty())
            std::memcpy(out.data(), block.data() + offset, out.size());
        return true;
    }
    // Positions past what the runtime's seek can reach are past any font file's end.
    if (offset > static_cast<uint64_t>(LONG_MAX) || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(out.data(), 1, out.size(), file) == out.size();
}

std::u16string yqFontHeaderName(std::span<const uint8_t> bytes)
{
    return AnsiText(bytes.first(std::min(bytes.size(), kFontHeaderNameBytes)), kFontHeaderNameMax);
}

bool yqFontReadHeader(const YqFontSource& source, YqFontHeader& header)
{
    std::array<uint8_t, kFontHeaderSize> bytes{};
    if (!source.ReadAt(0, bytes))
        return false;
    if (std::memcmp(bytes.data(), kSignature, kSignatureSize) != 0)
        return false;
    const uint8_t d1 = bytes[6];
    const uint8_t d2 = bytes[7];
    if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9')
        return false;
    header.version = (d1 - '0') * 10 + (d2 - '0');
    if (header.version > kFontMaxVersion)
        return false;
    header.name = yqFontHeaderName(std::span(bytes).subspan(8, kFontHeaderNameBytes));
    header.glyphCount = U16(&bytes[56]);
    header.height = U16(&bytes[58]);
    header.filled = (bytes[60] & 1) != 0;
    header.base = U32(&bytes[64]);
    header.pointFlags = bytes[68] == 0;
    // Every coordinate is divided by the height.
    return header.height != 0;
}

bool yqFontReadIndex(const YqFontSource& source, const YqFontHeader& header, std::vector<YqFontIndexRecord>& index)
{
    std::vector<uint8_t> bytes(size_t{header.glyphCount} * kFontIndexEntrySize);
    index.clear();
    if (!source.ReadAt(kFontHeaderSize, bytes))
        return false;
    index.resize(header.glyphCount);
    for (size_t i = 0; i < index.size(); ++i) {
        const uint8_t* p = &bytes[i * kFontIndexEntrySize];
        index[i].code = static_cast<char16_t>(U16(p));
        index[i].position = uint64_t{header.base} + U32(p + 2);
    }
    return true;
}

bool yqFontReadGlyph(const YqFontSource& source, int32_t version, bool pointFlags, uint64_t position,
                     YqGlyphRecord& record)
{
    std::array<uint8_t, 8> head{};
    uint64_t at = position;
    size_t nameLength = 0;
    record.name.clear();
    if (version == 1) {
        if (!source.ReadAt(at, std::span(head).first(5)))
            return false;
        record.header.advance = static_cast<int16_t>(U16(&head[0]));
        record.header.width = record.header.advance;
        record.header.contourCount = head[4];
        at += 5;
    } else {
        if (!source.ReadAt(at, head))
            return false;
        record.header.width = static_cast<int16_t>(U16(&head[0]));
        record.header.advance = static_cast<int16_t>(U16(&head[2]));
        record.header.contourCount = head[6];
        nameLength = head[7];
        at += 8;
    }
    if (nameLength > 0) {
        std::array<uint8_t, 255> nameBytes{};
        if (!source.ReadAt(at, std::span(nameBytes).first(nameLength)))
            return false;
        record.name = AnsiText(std::span(nameBytes).first(nameLength), kGlyphNameMax);
        at += nameLength;
    }
    record.counts.resize(record.header.contourCount);
    if (!source.ReadAt(at, record.counts))
        return false;
    at += record.counts.size();
    const size_t total = std::accumulate(record.counts.begin(), record.counts.end(), size_t{0});
    if (total > (pointFlags ? kGlyphReadPointsFlagged : kGlyphReadPointsPlain))
        return false;
    record.pointBytes.resize(total * (pointFlags ? 5 : 4));
    return source.ReadAt(at, record.pointBytes);
}
