// The linetype record: its kind by name, its definition and scale, copies, and the outlines of
// its text and shape elements.
#include "engine/database/db_linetype.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_names.h"
#include "engine/database/db_textstyle.h"
#include "engine/fonts/yqfont.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <utility>

namespace {
// Quadratic pieces of glyph outlines flatten into this many segments each.
constexpr int kLtGlyphSegments = 4;

// Adds the contours of a placed glyph to the element's outline, within its limits; false once
// the outline is full.
bool AddGlyph(const CYqGlyph& glyph, const YqGlyphPlace& place, ZvLtElem& e, size_t& used)
{
    e.outline.resize(kLtOutlinePointsMax);
    e.outlineCounts.resize(kLtOutlinePolylinesMax);
    for (uint32_t n = 0; n < glyph.ContourCount(); ++n) {
        // A glyph may stop halfway: the contours added before the limit of 20 polylines or 100
        // points stay in the outline.
        if (static_cast<size_t>(e.outlineCount) >= kLtOutlinePolylinesMax || used >= kLtOutlinePointsMax)
            return false;
        uint32_t count = 0;
        // Contours lie one after another in a single array, so each gets only the room left: with
        // 90 points used, 10 remain.
        const std::span<CGePoint> room(e.outline.data() + used, kLtOutlinePointsMax - used);
        // A contour that fails or yields no points uses up no room and no polyline; the following
        // ones are still tried.
        if (!glyph.ContourToPoints(place, n, room, count, kLtGlyphSegments) || count == 0)
            continue;
        e.outlineCounts[static_cast<size_t>(e.outlineCount)] = static_cast<int32_t>(count);
        ++e.outlineCount;
        used += count;
    }
    return true;
}

// The element's x and y are left out here, because BindComplex adds them to the finished points.
YqGlyphPlace PlaceOf(const ZvLtElem& e)
{
    YqGlyphPlace place;
    place.height = e.scale;
    place.rotation = e.rotation;
    return place;
}

// The shape's code from a text of digits; false for any other text.
bool DigitsCode(std::u16string_view text, char16_t& code)
{
    if (text.empty())
        return false;
    uint32_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + static_cast<uint32_t>(c - u'0');
        // Testing after each digit keeps the value from overflowing however long the text is:
        // "65535" passes, "65536" fails at its last digit.
        if (value > 0xFFFF)
            return false;
    }
    code = static_cast<char16_t>(value);
    return true;
}

// The font file of a shape: its name with the extension replaced by the vector-font one.
std::u16string ShapeFontFile(std::u16string_view styleName)
{
    // Only the last extension is dropped: "a.b.shx" keeps "a.b" and gets the vector-font
    // extension.
    std::u16string file(styleName);
    if (const size_t dot = file.find_last_of(u'.'); dot != std::u16string::npos)
        file.resize(dot);
    return file + u"." + kFontVectorExt;
}
} // namespace

std::u16string_view ZvLtElem::Text() const
{
    const auto end = std::find(text.begin(), text.end(), char16_t{0});
    return {text.data(), static_cast<size_t>(end - text.begin())};
}

void ZvLtElem::SetText(std::u16string_view value)
{
    // The array has one unit more than is copied, so the zero fill leaves a terminator behind even
    // a text of 15 units.
    text.fill(0);
    std::copy_n(value.begin(), std::min(value.size(), kLtElemTextMax), text.begin());
}

void ZvLtElem::SetResolvedShape(char16_t code)
{
    // Unit 1 stays 0, so Text() ends after the code, and the mark in unit 2 lies behind that
    // terminator, where SetText leaves only zeros.
    text.fill(0);
    text[0] = code;
    text[2] = kLtShapeResolved;
}

void ZvLtElem::ClearOutline()
{
    // The vectors keep their size; from here on the count alone says how much of them is valid.
    outlineCount = 0;
    outlineMaxX = 0.0;
    paintFont.reset();
    paintFontOpened = false;
}

void ZvDbLinetype::OnNameSet()
{
    uint32_t linetypeKind = 0;
    if (dbNameEqual(Name(), u"Continuous"))
        linetypeKind = 1;
    else if (dbNameEqual(Name(), u"ByBlock"))
        linetypeKind = 2;
    else if (dbNameEqual(Name(), u"ByLayer"))
        linetypeKind = 3;
    if (linetypeKind != 0)
        flags = (flags & ~kLtypeKindMask) | linetypeKind;
}

void ZvDbLinetype::SetDefinitionText(std::u16string_view text)
{
    definition = text.size() < kLtDefinitionTextMin ? std::u16string() : std::u16string(text);
}

bool ZvDbLinetype::SetDefinition(std::u16string_view text)
{
    // The file keeps at most 511 units and 15 elements: a longer definition would make the
    // drawing unreadable, so it changes nothing.
    if (text.size() > kLtDefinitionMax)
        return false;
    // Parsing goes into a local array, so a definition that is refused cannot leave the elements
    // half replaced.
    std::array<ZvLtElem, kLtElemMax> parsed{};
    size_t count = 0;
    if (!dbLtParseDefinition(text, parsed, count))
        return false;
    SetDefinitionText(text);
    if (text.empty() || count == 0)
        return false;
    elements = parsed;
    elementCount = count;
    SetPatternFromElements();
    // During a load the binding is left to the load, which does it for all linetypes through one
    // font set.
    if (!Drawing().loading)
        BindComplex();
    return true;
}

void ZvDbLinetype::SetPatternFromElements()
{
    // Gaps count by their absolute length and dots add nothing: the lengths 0.5, -0.25, 0 and
    // -0.25 give a pattern length of 1.0 and a dash total of 0.5.
    patternLength = 0.0;
    dashTotal = 0.0;
    for (size_t i = 0; i < elementCount; ++i) {
        patternLength += std::fabs(elements[i].length);
        if (elements[i].length > 0.0)
            dashTotal += elements[i].length;
    }
}

bool ZvDbLinetype::SetScale(double value)
{
    if (value == 0.0) {
        scale = 1.0;
        return true;
    }
    // Written as a negated range so that a NaN, for which every comparison is false, is refused as
    // well.
    if (!(value > 0.0 && value <= kLtypeScaleMax))
        return false;
    scale = value;
    return true;
}

bool ZvDbLinetype::BindText(ZvLtElem& e)
{
    auto* style = static_cast<ZvDbTextStyle*>(Drawing().TextStyles().FindByName(e.styleName));
    if (!style)
        return false;
    CYqFont& font = style->Font();
    YqGlyphPlace place = PlaceOf(e);
    size_t used = 0;
    // Each glyph is placed where the one before it ended. A character without a glyph is skipped
    // and does not advance the place; a full outline ends the text with what fitted.
    for (const char16_t c : e.Text()) {
        const CYqGlyph* glyph = font.GetGlyph(c, true);
        if (!glyph)
            continue;
        if (!AddGlyph(*glyph, place, e, used))
            break;
        CGePoint following;
        glyph->NextPosition(place, nullptr, following);
        place.insertion = following;
    }
    return true;
}

namespace {
int64_t shapeFontReads = 0;
} // namespace

DbShapeFonts::DbShapeFonts() = default;
DbShapeFonts::~DbShapeFonts() = default;

CYqFont* DbShapeFonts::Get(const std::u16string& path)
{
    const auto found = fonts.find(path);
    if (found != fonts.end())
        return found->second.get();
    // Counted before the load, so a file that cannot be read counts as well.
    ++shapeFontReads;
    auto font = std::make_unique<CYqFont>(0);
    if (!font->LoadFile(path, true))
        font.reset();
    // A failed load is stored as null, so later elements that name the same file do not try to
    // read it again.
    return fonts.emplace(path, std::move(font)).first->second.get();
}

int64_t dbShapeFontReads()
{
    return shapeFontReads;
}

bool ZvDbLinetype::BindShape(ZvLtElem& e, DbShapeFonts& shapeFonts)
{
    const std::u16string path = dbFontFolderFile(ShapeFontFile(e.styleName));
    CYqFont* loaded = path.empty() ? nullptr : shapeFonts.Get(path);
    if (!loaded)
        return false;
    CYqFont& font = *loaded;
    char16_t code = 0;
    // The code comes from an earlier resolution, from digits ("132" gives code 132) or from a
    // search by name. The last two overwrite the text with the code, so the next binding takes the
    // first way.
    if (e.ShapeResolved()) {
        code = e.text[0];
    } else if (DigitsCode(e.Text(), code)) {
        e.SetResolvedShape(code);
    } else {
        const CYqGlyph* named = font.FindGlyphByName(e.Text(), &code);
        // The font's missing glyph counts as not found: the element keeps its name and can still
        // be resolved by a later binding.
        if (!named || named == &font.MissingGlyph())
            return false;
        e.SetResolvedShape(code);
    }
    const CYqGlyph* glyph = font.GetGlyph(code, false);
    if (!glyph)
        return false;
    size_t used = 0;
    AddGlyph(*glyph, PlaceOf(e), e, used);
    return true;
}

void ZvDbLinetype::BindComplex(DbShapeFonts* shapeFonts)
{
    // A set of its own may end with this call, because the outlines hold copied points and refer
    // to no font.
    DbShapeFonts own;
    DbShapeFonts& fonts = shapeFonts ? *shapeFonts : own;
    for (size_t i = 0; i < elementCount; ++i) {
        ZvLtElem& e = elements[i];
        // Cleared for plain elements too, and needed before binding, since AddGlyph continues from
        // the polyline count it finds.
        e.ClearOutline();
        if (!e.HasComplex())
            continue;
        if (e.isText)
            BindText(e);
        else
            BindShape(e, fonts);
        // The outline vector is sized for the maximum; the sum of the polyline counts tells how
        // many of its points are real.
        size_t points = 0;
        for (int32_t p = 0; p < e.outlineCount; ++p)
            points += static_cast<size_t>(e.outlineCounts[static_cast<size_t>(p)]);
        for (size_t p = 0; p < points; ++p) {
            e.outline[p].x += e.x;
            e.outline[p].y += e.y;
            // The first point sets the maximum, so an outline wholly left of the origin gets its
            // true value: points at -3 and -1 give -1, not 0.
            e.outlineMaxX = p == 0 ? e.outline[p].x : std::max(e.outlineMaxX, e.outline[p].x);
        }
    }
}

void ZvDbLinetype::CopyDefinition(ZvDbLinetype& target) const
{
    target.ZvDbTableRecord::CopyFrom(*this);
    target.elements = elements;
    // Also drops the paint font that copying the elements has just shared with the source.
    for (ZvLtElem& e : target.elements)
        e.ClearOutline();
    target.elementCount = elementCount;
    target.patternLength = patternLength;
    target.dashTotal = dashTotal;
    target.scale = scale;
    target.definition = definition;
}
