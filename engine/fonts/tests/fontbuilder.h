// Builds vector font files of the "XQFONT" format for the font tests, with every field at hand so
// that a test can break one of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontbuilder {

struct Point {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t onCurve = 1;
};

struct Glyph {
    char16_t code = 0;
    int16_t width = 0;
    int16_t advance = 0;
    std::string name;
    std::vector<std::vector<Point>> contours;
};

struct Font {
    int version = 2;
    std::string name = "testfont";
    uint16_t height = 100;
    bool filled = false;
    bool pointFlags = false;
    uint32_t base = 0;
    std::vector<Glyph> glyphs;
};

inline void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void Append16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The file's bytes. Glyph records follow the index in the order of the glyphs; positions are
// counted from the font's base, which the records' offsets are shifted down by.
inline std::vector<uint8_t> Build(const Font& font)
{
    std::vector<uint8_t> out(100 + 6 * font.glyphs.size(), 0);
    const std::string signature = "XQFONT";
    std::copy(signature.begin(), signature.end(), out.begin());
    out[6] = static_cast<uint8_t>('0' + font.version / 10);
    out[7] = static_cast<uint8_t>('0' + font.version % 10);
    std::copy(font.name.begin(), font.name.end(), out.begin() + 8);
    Put16(out, 56, static_cast<uint16_t>(font.glyphs.size()));
    Put16(out, 58, font.height);
    out[60] = font.filled ? 1 : 0;
    Put32(out, 64, font.base);
    out[68] = font.pointFlags ? 0 : 1;
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
        const Glyph& glyph = font.glyphs[g];
        Put16(out, 100 + 6 * g, glyph.code);
        Put32(out, 100 + 6 * g + 2, static_cast<uint32_t>(out.size() - font.base));
        if (font.version == 1) {
            Append16(out, static_cast<uint16_t>(glyph.advance));
            Append16(out, 0);
            out.push_back(static_cast<uint8_t>(glyph.contours.size()));
        } else {
            Append16(out, static_cast<uint16_t>(glyph.width));
            Append16(out, static_cast<uint16_t>(glyph.advance));
            Append16(out, 0);
            out.push_back(static_cast<uint8_t>(glyph.contours.size()));
            out.push_back(static_cast<uint8_t>(glyph.name.size()));
            out.insert(out.end(), glyph.name.begin(), glyph.name.end());
        }
        for (const auto& contour : glyph.contours)
            out.push_back(static_cast<uint8_t>(contour.size()));
        for (const auto& contour : glyph.contours) {
            for (const Point& p : contour) {
                Append16(out, static_cast<uint16_t>(p.x));
                Append16(out, static_cast<uint16_t>(p.y));
                if (font.pointFlags)
                    out.push_back(p.onCurve);
            }
        }
    }
    return out;
}

// The offset in the file of glyph g's index entry.
inline size_t IndexEntry(size_t g)
{
    return 100 + 6 * g;
}

} // namespace fontbuilder
