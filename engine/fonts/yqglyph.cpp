// Building, copying and measuring glyph outlines.
#include "engine/fonts/yqglyph.h"

#include <numeric>

namespace {

int16_t ReadI16(const uint8_t* p)
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

} // namespace

void CYqGlyph::InitFromVector(std::u16string_view glyphName, std::span<const uint8_t> counts,
                              const YqGlyphRecordHeader& header, std::span<const uint8_t> pointBytes,
                              bool flagsPresent, double fontHeight)
{
    if (!glyphName.empty())
        name = glyphName.substr(0, kGlyphNameMax);
    width = header.width / fontHeight;
    advance = header.advance / fontHeight;
    contourCounts.assign(counts.begin(), counts.end());
    const size_t stride = flagsPresent ? 5 : 4;
    const size_t n = pointBytes.size() / stride;
    points.resize(n);
    flags.clear();
    if (flagsPresent)
        flags.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = pointBytes.data() + i * stride;
        points[i] = {ReadI16(p) / fontHeight, ReadI16(p + 2) / fontHeight};
        if (flagsPresent)
            flags[i] = p[4];
    }
}

bool CYqGlyph::InitFromOutline(std::span<const uint16_t> contourPoints, std::span<const YqTtPoint> outline,
                               double scale, double inkWidth, double cellAdvance)
{
    const size_t total = std::accumulate(contourPoints.begin(), contourPoints.end(), size_t{0});
    if (total > outline.size())
        return false;
    name.clear();
    width = inkWidth / scale;
    advance = cellAdvance / scale;
    contourCounts.assign(contourPoints.begin(), contourPoints.end());
    points.resize(total);
    flags.resize(total);
    for (size_t i = 0; i < total; ++i) {
        points[i] = {outline[i].x / scale, outline[i].y / scale};
        flags[i] = outline[i].onCurve;
    }
    return true;
}

uint32_t CYqGlyph::GetPointCount() const
{
    return std::accumulate(contourCounts.begin(), contourCounts.end(), uint32_t{0});
}

void CYqGlyph::Copy(const CYqGlyph& source)
{
    contourCounts = source.contourCounts;
    width = source.width;
    advance = source.advance;
    points = source.points;
    // A source without flags leaves none behind, so the flags always match the points.
    flags = source.flags;
}

void CYqGlyph::MakeMissing(bool innerMark)
{
    width = 0.8;
    advance = 0.9;
    flags.clear();
    if (innerMark)
        points = {{0, 0},    {0, 1},     {0.8, 1},     {0.8, 0},     {0.1, 0},
                  {0.1, 0.05}, {0.75, 0.05}, {0.75, 0.95}, {0.05, 0.95}, {0.05, 0}};
    else
        points = {{0, 0}, {0, 1}, {0.8, 1}, {0.8, 0}, {0, 0}};
    contourCounts = {static_cast<uint32_t>(points.size())};
}

int32_t CYqGlyph::MemorySize() const
{
    size_t size = 17 * points.size() + 4 * contourCounts.size() + 32;
    if (!name.empty())
        size += 2 * name.size() + 2;
    return static_cast<int32_t>(size);
}
