// TrueType faces through GDI: a display device context with the face selected, glyph outlines
// read with GetGlyphOutlineW and taken apart record by record within the bytes GDI gave.
#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/fonts/yqttface.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Outlines of this size or larger are refused.
constexpr DWORD kOutlineLimit = 16300;

MAT2 Identity()
{
    MAT2 m{};
    m.eM11.value = 1;
    m.eM22.value = 1;
    return m;
}

YqTtOutlinePoint IntegerPart(const POINTFX& p)
{
    return {p.x.value, p.y.value};
}

// Takes the native outline apart; false when a record claims more bytes than there are.
bool ParseOutline(const std::vector<BYTE>& data, std::vector<YqTtPolygon>& polygons)
{
    size_t at = 0;
    while (at < data.size()) {
        TTPOLYGONHEADER header;
        if (data.size() - at < sizeof header)
            return false;
        std::memcpy(&header, &data[at], sizeof header);
        if (header.cb < sizeof header || header.cb > data.size() - at)
            return false;
        YqTtPolygon polygon;
        polygon.start = IntegerPart(header.pfxStart);
        const size_t end = at + header.cb;
        size_t c = at + sizeof header;
        while (c < end) {
            WORD type = 0;
            WORD count = 0;
            constexpr size_t kCurveHead = offsetof(TTPOLYCURVE, apfx);
            if (end - c < kCurveHead)
                return false;
            std::memcpy(&type, &data[c], sizeof type);
            std::memcpy(&count, &data[c + sizeof type], sizeof count);
            c += kCurveHead;
            if ((end - c) / sizeof(POINTFX) < count)
                return false;
            YqTtCurve curve;
            curve.spline = type == TT_PRIM_QSPLINE;
            for (WORD i = 0; i < count; ++i) {
                POINTFX p;
                std::memcpy(&p, &data[c], sizeof p);
                curve.points.push_back(IntegerPart(p));
                c += sizeof p;
            }
            polygon.curves.push_back(std::move(curve));
        }
        polygons.push_back(std::move(polygon));
        at = end;
    }
    return true;
}

class GdiTtFace final : public YqTtFace {
public:
    GdiTtFace(std::u16string_view faceName, bool bold, bool italic)
    {
        if (!dc.Get())
            return;
        LOGFONTW description{};
        description.lfHeight = kTtFaceHeight;
        description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        description.lfItalic = italic ? TRUE : FALSE;
        description.lfCharSet = DEFAULT_CHARSET;
        description.lfOutPrecision = OUT_TT_ONLY_PRECIS;
        description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        description.lfQuality = DEFAULT_QUALITY;
        description.lfPitchAndFamily = DEFAULT_PITCH;
        const std::u16string face(faceName.substr(0, LF_FACESIZE - 1));
        std::memcpy(description.lfFaceName, face.data(), face.size() * sizeof(char16_t));
        font = GdiFont(CreateFontIndirectW(&description));
        if (!font)
            return;
        selected = std::make_unique<SelectedObject>(dc.Get(), font.Get());
        TEXTMETRICW tm{};
        if (GetTextMetricsW(dc.Get(), &tm))
            metrics = {tm.tmAscent, tm.tmDescent, tm.tmInternalLeading, tm.tmExternalLeading};
        ready = true;
    }
    ~GdiTtFace() override { selected.reset(); }

    bool Ready() const { return ready; }

    YqTtTextMetrics TextMetrics() const override { return metrics; }

    bool Outline(char16_t code, YqTtCharMetrics& out, std::vector<YqTtPolygon>& polygons) override
    {
        const MAT2 identity = Identity();
        GLYPHMETRICS gm{};
        if (GetGlyphOutlineW(dc.Get(), code, GGO_METRICS, &gm, 0, nullptr, &identity) == GDI_ERROR)
            return false;
        out = {gm.gmptGlyphOrigin.x, gm.gmptGlyphOrigin.y, gm.gmBlackBoxX, gm.gmBlackBoxY, gm.gmCellIncX};
        const DWORD size = GetGlyphOutlineW(dc.Get(), code, GGO_NATIVE, &gm, 0, nullptr, &identity);
        if (size == GDI_ERROR || size >= kOutlineLimit)
            return false;
        std::vector<BYTE> data(size);
        if (size > 0 && GetGlyphOutlineW(dc.Get(), code, GGO_NATIVE, &gm, size, data.data(), &identity) != size)
            return false;
        return ParseOutline(data, polygons);
    }

    bool HasChar(char16_t code) const override
    {
        const DWORD size = GetFontUnicodeRanges(dc.Get(), nullptr);
        if (size == 0)
            return false;
        std::vector<BYTE> bytes(size);
        auto* set = reinterpret_cast<GLYPHSET*>(bytes.data());
        if (size < offsetof(GLYPHSET, ranges) || GetFontUnicodeRanges(dc.Get(), set) == 0)
            return false;
        const size_t room = (size - offsetof(GLYPHSET, ranges)) / sizeof(WCRANGE);
        const WCRANGE* ranges = set->ranges;
        for (size_t i = 0; i < set->cRanges && i < room; ++i)
            if (code >= ranges[i].wcLow && code - ranges[i].wcLow < ranges[i].cGlyphs)
                return true;
        return false;
    }

private:
    DisplayDc dc;
    GdiFont font;
    std::unique_ptr<SelectedObject> selected;
    YqTtTextMetrics metrics;
    bool ready = false;
};

} // namespace

std::unique_ptr<YqTtFace> yqTtCreateFace(std::u16string_view faceName, bool bold, bool italic)
{
    auto face = std::make_unique<GdiTtFace>(faceName, bold, italic);
    if (!face->Ready())
        return nullptr;
    return face;
}
