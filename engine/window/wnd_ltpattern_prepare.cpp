// Preparing the linetypes of a drawing for one painting of a block: dashes, gaps and dots scaled
// by the linetype's own scale, and the contours of embedded texts and shapes laid out as strokes.
#include "engine/database/db_drawing.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_textstyle.h"
#include "engine/fonts/yqfont.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/window/wnd_ltpattern.h"
#include "engine/window/wnd_window.h"

#include <cmath>

namespace {

int64_t shapeFontOpens = 0;

bool ltPrepHasRoom(const ZvLtPattern& pattern)
{
    return pattern.count < static_cast<int32_t>(kLtPatternElemMax);
}

void ltPrepAddElement(ZvLtPattern& pattern, int32_t kind, double length)
{
    if (!ltPrepHasRoom(pattern))
        return;
    ZvLtPatElem& e = pattern.elements[static_cast<size_t>(pattern.count)];
    e.kind = kind;
    e.length = length;
    ZvLtPattern::FreeShapePoints(e);
    ++pattern.count;
}

// Every contour of the glyph as a shape element, while there is room; closeContours repeats the
// first point of a closed contour at its end.
void ltPrepAddGlyph(ZvLtPattern& pattern, const CYqGlyph& glyph, const YqGlyphPlace& place, bool closeContours)
{
    CGePolyline contour;
    for (uint32_t n = 0; n < glyph.ContourCount() && ltPrepHasRoom(pattern); ++n) {
        if (!glyph.ContourToPolyline(place, n, contour, kLtPatGlyphSegments))
            contour.Clear();
        ZvLtPatElem& e = pattern.elements[static_cast<size_t>(pattern.count)];
        ltPrepAddElement(pattern, kLtPatShape, 0.0);
        const size_t points = static_cast<size_t>(contour.Count());
        if (points < 2)
            continue;
        const bool closing = closeContours && contour.IsClosed();
        if (!pattern.SetShapePoints(e, points + (closing ? 1 : 0)))
            continue;
        size_t i = 0;
        for (const CGeVertex* v = contour.FirstVertex(); v && i < points; v = v->NextVertex())
            e.points[i++] = v->point;
        if (closing)
            e.points[i] = e.points[0];
    }
}

YqGlyphPlace ltPrepPlace(const ZvLtElem& element, double s)
{
    YqGlyphPlace place;
    place.insertion = {s * element.x, s * element.y};
    place.height = s * element.scale;
    place.rotation = element.rotation;
    return place;
}

// The embedded text through its style's font; a dot when the style or its font is missing.
void ltPrepAddText(ZvLtPattern& pattern, ZvDbDrawing& drawing, const ZvLtElem& element, double s)
{
    const auto* style = static_cast<const ZvDbTextStyle*>(drawing.TextStyles().FindByName(element.styleName));
    if (!style || (!style->Font().IsTrueType() && style->Font().GlyphCount() == 0)) {
        ltPrepAddElement(pattern, kLtPatDot, 0.0);
        return;
    }
    CYqFont& font = style->Font();
    YqGlyphPlace place = ltPrepPlace(element, s);
    for (const char16_t c : element.Text()) {
        const CYqGlyph* glyph = font.GetGlyph(c, true);
        if (!glyph)
            continue;
        ltPrepAddGlyph(pattern, *glyph, place, true);
        CGePoint next;
        glyph->NextPosition(place, nullptr, next);
        place.insertion = next;
    }
}

// The shape through the font the element keeps for painting, opened the first time; a dot when
// its file cannot be opened (the font manager's fallback font is not that file).
void ltPrepAddShape(ZvLtPattern& pattern, const ZvLtElem& element, double s)
{
    if (!element.paintFontOpened) {
        element.paintFontOpened = true;
        ++shapeFontOpens;
        auto font = std::make_shared<CYqFont>(0);
        if (dbFontOpen(element.styleName, *font, false) && yqFontNameMatches(element.styleName, *font))
            element.paintFont = std::move(font);
    }
    if (!element.paintFont) {
        ltPrepAddElement(pattern, kLtPatDot, 0.0);
        return;
    }
    if (const CYqGlyph* glyph = element.paintFont->GetGlyph(element.text[0], false))
        ltPrepAddGlyph(pattern, *glyph, ltPrepPlace(element, s), false);
}

void ltPrepPattern(ZvLtPattern& pattern, ZvDbDrawing& drawing, const ZvDbLinetype& linetype)
{
    pattern.Clear();
    const double s = linetype.Scale();
    for (size_t i = 0; i < linetype.ElementCount(); ++i) {
        const ZvLtElem& element = linetype.Element(i);
        const double m = element.length;
        ltPrepAddElement(pattern, m < 0.0 ? kLtPatGap : (m > 0.0 ? kLtPatDash : kLtPatDot),
                         m == 0.0 ? 0.0 : std::fabs(s * m));
        if (!element.HasComplex())
            continue;
        if (element.isText)
            ltPrepAddText(pattern, drawing, element, s);
        else
            ltPrepAddShape(pattern, element, s);
    }
    pattern.Finish();
}

} // namespace

int64_t wndShapeFontOpens()
{
    return shapeFontOpens;
}

void ZvWindow::PrepareLinetypes(ZvDbDrawing* drawing, int32_t flag)
{
    ltPatterns.clear();
    if (!drawing)
        return;
    ZvDbLinetypeTable& table = drawing->Linetypes();
    if (flag == 0) {
        for (ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
            static_cast<ZvDbLinetype*>(r)->painterPattern = nullptr;
        return;
    }
    size_t n = 0;
    for (ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
        ++n;
    // Sized once: the linetypes point into the array.
    ltPatterns.resize(n);
    size_t i = 0;
    for (ZvDbTableRecord* r = table.FirstRecord(); r && i < n; r = r->NextRecord(), ++i) {
        auto* linetype = static_cast<ZvDbLinetype*>(r);
        ltPrepPattern(ltPatterns[i], *drawing, *linetype);
        linetype->painterPattern = &ltPatterns[i];
    }
}
