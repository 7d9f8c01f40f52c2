// Multipolygons filled with the outlines of a text's glyphs and with the bars and modules of a
// barcode symbol, whose text reference points are kept for the painted human-readable line.
#include "engine/api/api_engine.h"
#include "engine/api/api_paint.h"
#include "engine/api/api_ptbuf.h"
#include "engine/api/api_text.h"
#include "engine/barcodes/bc_barcode.h"
#include "engine/fonts/yqfont.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Sizes above this replace the generator's own.
constexpr double kMpgonBarcodeSizeMin = 0.0001;

} // namespace

int32_t apiMpgonAddText(CMpgon& mpgon, ZVHANDLE hFont, const CGePoint& at, const ZVCHAR* text, int32_t resol)
{
    CYqFont* font = apiHandleGet<CYqFont>(hFont);
    if (!font || font->family != kFontFamily)
        return 0;
    const ApiPaintTextValues& settings = apiEngine().globals.text;
    const int segments = std::clamp(resol, 0, kMpgonTextResolMax);
    YqGlyphPlace place = apiTextPlace(settings, at);
    CYqList& out = mpgon.Edit();
    for (const char16_t c : apiText(text)) {
        const CYqGlyph* glyph = font->GetGlyph(c, true);
        if (!glyph)
            continue;
        if (c != u' ')
            apiGlyphPolygons(*glyph, place, segments, out);
        glyph->NextPosition(place, nullptr, place.insertion);
    }
    return 1;
}

int32_t apiMpgonAddBarcode(CMpgon& mpgon, int32_t barType, const CGePoint& at, double width, double height,
                           const ZVCHAR* text)
{
    ApiLastBarcode& last = apiPaintObjects().lastBarcode;
    last.refs = {};
    const ApiPaintBarcodeValues& settings = apiEngine().globals.barcode;
    CGeBarcode symbol;
    if (!symbol.SetData(apiText(text)))
        return 0;
    if (width > kMpgonBarcodeSizeMin)
        symbol.symbolWidth = width;
    if (height > kMpgonBarcodeSizeMin)
        symbol.SetHeight(height);
    const double angle = settings.angle;
    CGePoint corner = at;
    if (settings.byCentre)
        geRotatePointTo(CGePoint{at.x - width / 2.0, at.y - height / 2.0}, at, angle, corner);
    symbol.rotation = angle;
    symbol.origin = corner;
    // The band below the bars of a linear symbol stays free for its human-readable line.
    const double band = height * settings.textShare;
    if (!bcIsMatrix(barType) && band > 0.0 && height - band > kMpgonBarcodeSizeMin) {
        gePolarPoint(corner, angle + kGeHalfPi, band, symbol.origin);
        symbol.SetHeight(height - band);
    }
    symbol.quietZone = settings.quietZone;
    symbol.checksum = settings.checkDigit;
    symbol.ecLevel = settings.errorLevel;
    symbol.invert = settings.inverted;
    symbol.wideRatio = settings.wideRatio;
    symbol.reduction = settings.lineWidth;
    // Made aside: a symbol that cannot be generated adds nothing, not even its placeholder.
    CYqList made;
    if (!CGeBarcode::Generate(&made, symbol, barType, kBcGenerateDraw))
        return 0;
    CYqList& out = mpgon.Edit();
    for (auto& item : made.DetachAll())
        (void)out.Append(std::move(item));
    last.symbology = barType;
    std::array<double, 5> bounds{};
    if (symbol.GetDigitGroupBounds(bounds)) {
        for (size_t i = 0; i < bounds.size(); ++i)
            gePolarPoint(corner, angle, bounds[i], last.refs[i]);
    } else {
        gePolarPoint(corner, angle, symbol.quietZone, last.refs[0]);
        gePolarPoint(corner, angle, symbol.symbolWidth - symbol.quietZone, last.refs[1]);
    }
    return 1;
}
