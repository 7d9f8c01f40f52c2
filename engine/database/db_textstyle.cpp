// The text style record: its font name and kind, binding its font, copies and the Windows font
// description of its texts.
#include "engine/database/db_textstyle.h"

#include "engine/base/yqstr.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_names.h"
#include "engine/database/db_state.h"

#include <cmath>

namespace {
// Takes the text after the last dot in lower case. The result is empty when there is no dot or
// when that dot belongs to a folder: in "fonts.v2/romans" the dot stands before the last
// separator, so "v2/romans" is not mistaken for an extension.
std::u16string LowerExtension(std::u16string_view file)
{
    const size_t dot = file.find_last_of(u'.');
    const size_t separator = file.find_last_of(u"\\/:");
    if (dot == std::u16string_view::npos || (separator != std::u16string_view::npos && dot < separator))
        return {};
    std::u16string ext(file.substr(dot + 1));
    for (char16_t& c : ext)
        c = yqLowerUnit(c);
    return ext;
}

// "c:/fonts/Arial.ttf" gives "Arial". Without a dot the search returns npos, and substr then keeps
// the whole name.
std::u16string_view BareName(std::u16string_view file)
{
    const size_t separator = file.find_last_of(u"\\/:");
    if (separator != std::u16string_view::npos)
        file = file.substr(separator + 1);
    return file.substr(0, file.find_last_of(u'.'));
}

int32_t RoundHalfUp(double value)
{
    const double r = std::trunc(value + 0.5);
    // The test is written in the negative so that a NaN, which fails both comparisons, also ends
    // as 0 and never reaches the cast.
    if (!(r > -2147483648.0 && r < 2147483647.0))
        return 0;
    return static_cast<int32_t>(r);
}
} // namespace

// Only records the name and kind; no font is opened until BindFont runs. An empty name ignores the
// wanted kind.
ZvDbTextStyle::ZvDbTextStyle(ZvDbDrawing& drw, std::u16string_view font, uint8_t fontKindWanted)
    : ZvDbTableRecord(drw, kDbKindTextStyle), fontObject(std::make_unique<CYqFont>(0))
{
    if (font.empty())
        SetFontName(kTStyleDefaultFont, kTStyleKindVector);
    else
        SetFontName(font, fontKindWanted);
}

ZvDbTextStyle::~ZvDbTextStyle() = default;

void ZvDbTextStyle::OnNameSet()
{
    if (dbNameEqual(Name(), u"Standard"))
        flags |= kRecFlagStandard;
}

void ZvDbTextStyle::SetFontName(std::u16string_view text, uint8_t wanted)
{
    fontName = text.substr(0, kTStyleFontNameMax);
    fontKind = wanted != 0 ? kTStyleKindTrueType : kTStyleKindVector;
}

bool ZvDbTextStyle::SetFontFile(std::u16string_view file, uint8_t wanted)
{
    const std::u16string ext = LowerExtension(file);
    if (ext == u"ttf")
        SetFontName(BareName(file), kTStyleKindTrueType);
    else if (ext == u"shx" || ext == u"xqf")
        SetFontName(BareName(file), kTStyleKindVector);
    else
        SetFontName(file, wanted);
    fontObject->Clear();
    BindFont();
    // Tested after BindFont because binding may have changed the kind: a TrueType request answered
    // with a vector font is not measured.
    if (fontKind == kTStyleKindTrueType && dbState().measureTtfStyle)
        dbState().measureTtfStyle(*this);
    return true;
}

void ZvDbTextStyle::BindFont()
{
    fontObject->Clear();
    fontObject->bold = (flags & kTStyleBitBold) != 0;
    dbFontOpen(fontName, *fontObject, fontKind == kTStyleKindTrueType);
    // The kind follows the font that was really opened, not the one asked for.
    if (fontObject->IsTrueType()) {
        fontKind = kTStyleKindTrueType;
        closed = true;
    } else {
        fontKind = kTStyleKindVector;
        closed = fontObject->Filled();
    }
    // Open strokes cannot be filled. Binding a closed font later does not switch solid on again.
    if (!closed)
        solid = false;
}

void ZvDbTextStyle::CopyFrom(const ZvDbTextStyle& source)
{
    ZvDbTableRecord::CopyFrom(source);
    height = source.height;
    oblique = source.oblique;
    widthScale = source.widthScale;
    rotation = source.rotation;
    alignment = source.alignment;
    lineSpacing = source.lineSpacing;
    charSpacing = source.charSpacing;
    SetFontName(source.fontName, source.fontKind);
    // The font object has a single owner, so the copy opens its own font by name.
    BindFont();
}

bool ZvDbTextStyle::MakeLogFont(double textHeight, double widthFactor, ZvLogFont& out) const
{
    const double ratio = ttHeightRatio > 0.0 ? ttHeightRatio : 1.0;
    const int32_t rounded = RoundHalfUp(textHeight / ratio);
    out = ZvLogFont{};
    // The height is at least 1 even when the result is false. With text height 10, height ratio
    // 1.25, width ratio 0.5 and factor 0.9, the height is 8 and the width 3.6, rounded to 4.
    out.height = rounded < 1 ? 1 : rounded;
    out.width = RoundHalfUp(out.height * ttWidthRatio * widthFactor);
    out.faceName = fontName;
    return rounded > 0;
}

bool dbTextAlignValid(int32_t value)
{
    // Codes 9 and 10 lie in the gap and are refused.
    return (value >= 0 && value <= kTextAlignLastCorner) || value == kTextAlignAligned || value == kTextAlignFit;
}
