// The Windows font description of a text style's texts.
#include "engine/database/win32/db_logfont_win32.h"

#include "engine/base/win32/gdi_raii.h"

#include <algorithm>

// Converts a text style into a GDI font description and, in the other direction, measures a
// TrueType face through GDI to fill the style's two ratios. dbTextStyleLogFont copies what
// MakeLogFont computed and passes on its verdict, filling the record even when that is false.
// dbMeasureTtfStyle builds its own font at one fixed height, so the ratios it stores are fractions
// of that height.
bool dbTextStyleLogFont(const ZvDbTextStyle& style, double textHeight, double widthFactor, LOGFONTW& out)
{
    ZvLogFont logFont;
    const bool positive = style.MakeLogFont(textHeight, widthFactor, logFont);
    out = LOGFONTW{};
    out.lfHeight = logFont.height;
    out.lfWidth = logFont.width;
    out.lfWeight = logFont.weight;
    out.lfCharSet = logFont.charSet;
    // LF_FACESIZE is 32, so a name of 40 units is cut to 31 and the terminator still fits.
    const size_t units = std::min<size_t>(logFont.faceName.size(), LF_FACESIZE - 1);
    std::copy_n(logFont.faceName.begin(), units, out.lfFaceName);
    out.lfFaceName[units] = 0;
    return positive;
}

namespace {
constexpr int kMeasureHeight = 1000;

} // namespace

void dbMeasureTtfStyle(ZvDbTextStyle& style)
{
    if (style.FontKind() != kTStyleKindTrueType)
        return;
    DisplayDc display;
    if (!display.Get())
        return;
    LOGFONTW lf{};
    // A positive lfHeight asks GDI for the cell height, not the character height.
    lf.lfHeight = kMeasureHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const std::u16string& face = style.FontName();
    const size_t units = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.begin(), units, lf.lfFaceName);
    GdiFont font(CreateFontIndirectW(&lf));
    if (!font)
        return;
    SelectedObject selected(display.Get(), font.Get());
    TEXTMETRICW tm{};
    if (GetTextMetricsW(display.Get(), &tm))
        style.ttWidthRatio = static_cast<double>(tm.tmAveCharWidth) / kMeasureHeight;
    MAT2 identity{};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    GLYPHMETRICS gm{};
    // GGO_METRICS needs no buffer. The origin's y is the glyph's top above the baseline: 729 gives
    // a ratio of 0.729.
    if (GetGlyphOutlineW(display.Get(), L'I', GGO_METRICS, &gm, 0, nullptr, &identity) != GDI_ERROR &&
        gm.gmptGlyphOrigin.y > 0)
        style.ttHeightRatio = static_cast<double>(gm.gmptGlyphOrigin.y) / kMeasureHeight;
    else
        style.ttHeightRatio = 1.0;
}
