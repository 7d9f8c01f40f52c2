// The property rows the text classes share, declared once: the string, the text style, the
// position, the alignment, the values that follow the style when 0 (height, width factor,
// oblique angle), the rotation, the spacing, the mirror flags and the resolution. Each takes the
// class's own identifier and reads through the class's accessors of the same names; it writes
// through the setters of the same names, or through those the class names in their place (the
// Store* setters of a class whose setters report nothing).
#pragma once

#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_text.h"

#include <array>
#include <numbers>
#include <span>
#include <type_traits>

inline constexpr std::array<int32_t, 12> kEntTextResolutions{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// The alignments of a single-line text and an attribute; the multi-line and window texts take 0..8.
inline constexpr std::array<int32_t, 11> kEntTextAligns{0, 1, 2, 3, 4, 5, 6, 7, 8, kTextAlignAligned, kTextAlignFit};
inline constexpr std::span<const int32_t> kEntTextBoxAligns{kEntTextAligns.data(), 9};

// Calls a setter; one that answers nothing takes every value.
template <auto set, class E, class T>
bool entTextPut(E& e, T value)
{
    if constexpr (std::is_void_v<decltype((e.*set)(value))>) {
        (e.*set)(value);
        return true;
    } else {
        return (e.*set)(value);
    }
}

// A length, or "By Style" where the value is not the text's own.
inline std::u16string entTextByStyle(const ZvDbEntity& e, bool own, double x)
{
    return own ? dbFormatLength(e.DrawingSettings(), x) : std::u16string(yqLangText(u"PROP_BYSTYLE"));
}

// The same property under a second identifier (the single-line text's, which the other text
// classes also serve): typed get and put only.
template <class E>
constexpr DbProp<E> entTextAlias(DbProp<E> p, int32_t id)
{
    p.id = id;
    p.key = {};
    p.text = nullptr;
    p.putText = nullptr;
    p.shows = nullptr;
    p.row = nullptr;
    if (p.kind == DbPropKind::TextOnly)
        p.kind = DbPropKind::Plain;
    return p;
}

// The descriptor with a row hook of the class (flags that depend on the alignment).
template <class E>
constexpr DbProp<E> entTextWithRow(DbProp<E> p, std::type_identity_t<void (*)(const E&, ZvPropDesc&)> row)
{
    p.row = row;
    return p;
}

// Every property of the table stored without a report (a class whose setters report nothing).
template <class E, size_t N>
constexpr std::array<DbProp<E>, N> entTextSilent(std::array<DbProp<E>, N> props)
{
    for (DbProp<E>& p : props)
        p.undo = DbPropUndo::Silent;
    return props;
}

// The string, shown up to kTextDisplayMax characters.
template <class E, auto set = &E::SetText>
constexpr DbProp<E> entTextStringProp(int32_t id, std::u16string_view key = u"PROP_TEXT_TEXT")
{
    return {.id = id, .key = key, .edit = kPropEditTextBox,
            .get = [](const E& e) -> DbPropValue { return e.Text(); },
            .put = [](E& e, const DbPropValue& v) { return entTextPut<set>(e, std::get<std::u16string>(v)); },
            .text = [](const E& e) { return e.Text().substr(0, kTextDisplayMax); }};
}

// The display string and the length of the string, typed get only.
template <class E>
constexpr DbProp<E> entTextShownProp(int32_t id)
{
    return {.id = id, .get = [](const E& e) -> DbPropValue { return e.ExpandCodes(); }};
}
template <class E>
constexpr DbProp<E> entTextLengthProp(int32_t id)
{
    return {.id = id, .get = [](const E& e) -> DbPropValue { return static_cast<int32_t>(e.Text().size()); }};
}

// The style, listed by serial number without a none item: a text always has one.
template <class E, auto set = &E::SetStyle>
constexpr DbProp<E> entTextStyleProp(int32_t id)
{
    return {.id = id, .key = u"PROP_TEXTSTYLE", .edit = kPropEditList,
            .get = [](const E& e) -> DbPropValue { return static_cast<ZvDbTableRecord*>(e.Style()); },
            .put = [](E& e, const DbPropValue& v) {
                return entTextPut<set>(e, static_cast<ZvDbTextStyle*>(std::get<ZvDbTableRecord*>(v)));
            },
            .recordKind = kDbKindTextStyle};
}

// The position through the setters of x and y.
template <class E, auto setX = &E::SetX, auto setY = &E::SetY>
constexpr std::array<DbProp<E>, 2> entTextPositionProps(int32_t idX, int32_t idY)
{
    return {{{.id = idX, .key = u"PROP_POSX", .get = [](const E& e) -> DbPropValue { return e.Position().x; },
              .put = [](E& e, const DbPropValue& v) { return entTextPut<setX>(e, dbReal(v)); }},
             {.id = idY, .key = u"PROP_POSY", .get = [](const E& e) -> DbPropValue { return e.Position().y; },
              .put = [](E& e, const DbPropValue& v) { return entTextPut<setY>(e, dbReal(v)); }}}};
}

template <class E, auto set = &E::SetAlign>
constexpr DbProp<E> entTextAlignProp(int32_t id, std::span<const int32_t> items)
{
    return {.id = id, .key = u"PROP_TEXT_ALIGN", .edit = kPropEditList,
            .get = [](const E& e) -> DbPropValue { return e.Align(); },
            .put = [](E& e, const DbPropValue& v) { return entTextPut<set>(e, dbInt(v)); }, .items = items};
}

// The height; "By Style" where it is 0, and also where it is negative unless a negative height is
// the text's own (a screen text's pixels).
template <class E, bool negativeOwn, auto set = &E::SetHeight>
constexpr DbProp<E> entTextHeightProp(int32_t id, std::u16string_view key = u"PROP_HEIGHT")
{
    return {.id = id, .key = key, .get = [](const E& e) -> DbPropValue { return e.Height(); },
            .put = [](E& e, const DbPropValue& v) { return entTextPut<set>(e, dbReal(v)); },
            .text = [](const E& e) {
                return entTextByStyle(e, negativeOwn ? e.Height() != 0.0 : e.Height() > 0.0, e.Height());
            }};
}

// The width factor; "By Style" unless above 0.
template <class E, auto set = &E::SetWidthScale>
constexpr DbProp<E> entTextWidthProp(int32_t id)
{
    return {.id = id, .key = u"PROP_TEXT_W", .get = [](const E& e) -> DbPropValue { return e.WidthScale(); },
            .put = [](E& e, const DbPropValue& v) { return entTextPut<set>(e, dbReal(v)); },
            .text = [](const E& e) { return entTextByStyle(e, e.WidthScale() > 0.0, e.WidthScale()); }};
}

// The rotation.
template <class E, auto set = &E::SetAngle>
constexpr DbProp<E> entTextRotationProp(int32_t id, std::u16string_view key = u"PROP_ROTATION")
{
    return {.id = id, .key = key, .get = [](const E& e) -> DbPropValue { return e.Angle(); },
            .put = [](E& e, const DbPropValue& v) { return entTextPut<set>(e, dbReal(v)); },
            .form = DbPropForm::Angle};
}

// The oblique angle in radians, shown and typed in degrees with two decimals; "By Style" when 0.
template <class E>
constexpr DbProp<E> entTextObliqueProp(int32_t id)
{
    return {.id = id, .key = u"PROP_TEXT_OBL", .get = [](const E& e) -> DbPropValue { return e.Oblique(); },
            .put = [](E& e, const DbPropValue& v) { return e.SetOblique(dbReal(v)); },
            .text = [](const E& e) {
                return e.Oblique() != 0.0 ? yqFormatRealTrim(e.Oblique() * 180.0 / std::numbers::pi, 2)
                                          : std::u16string(yqLangText(u"PROP_BYSTYLE"));
            },
            .putText = [](E& e, std::u16string_view text) {
                double degrees = 0.0;
                if (dbParseNumber(text, degrees))
                    e.SetOblique(degrees * std::numbers::pi / 180.0);
                return true;
            }};
}

template <class E>
constexpr DbProp<E> entTextCharSpaceProp(int32_t id)
{
    return {.id = id, .key = u"PROP_TEXT_CSPACE", .get = [](const E& e) -> DbPropValue { return e.CharSpace(); },
            .put = [](E& e, const DbPropValue& v) { return e.SetCharSpace(dbReal(v)); }};
}

// The upside-down and backward flags. The backward flag has no meaning for the fitted alignments.
template <class E, auto setUpsideDown = &E::SetUpsideDown, auto setBackward = &E::SetBackward>
constexpr std::array<DbProp<E>, 2> entTextMirrorProps(int32_t idUpDown, int32_t idBackward)
{
    return {{{.id = idUpDown, .key = u"PROP_TEXT_UPDOWN", .edit = kPropEditChoice,
              .get = [](const E& e) -> DbPropValue { return e.IsUpsideDown(); },
              .put = [](E& e, const DbPropValue& v) { return entTextPut<setUpsideDown>(e, dbBool(v)); },
              .shorts = DbPropShorts::NoYes, .kind = DbPropKind::Flag},
             {.id = idBackward, .key = u"PROP_TEXT_BACKWARD", .edit = kPropEditChoice,
              .get = [](const E& e) -> DbPropValue { return e.IsBackward(); },
              .put = [](E& e, const DbPropValue& v) { return entTextPut<setBackward>(e, dbBool(v)); },
              .shorts = DbPropShorts::NoYes,
              .row = [](const E& e, ZvPropDesc& d) {
                  if (e.IsFitAligned())
                      d.unavailable = d.readOnly = true;
              },
              .kind = DbPropKind::Flag}}};
}

// The curve resolution; offered only where the style's font is drawn from outlines.
template <class E>
constexpr DbProp<E> entTextResolutionProp(int32_t id)
{
    return {.id = id, .key = u"PROP_ENT_RESOL", .edit = kPropEditList,
            .get = [](const E& e) -> DbPropValue { return e.CurveResolution(); },
            .put = [](E& e, const DbPropValue& v) { return e.SetResolution(dbInt(v)); },
            .items = kEntTextResolutions, .row = [](const E& e, ZvPropDesc& d) {
                if (!(e.Style() && entFontOutlineCapable(e.Style()->Font())))
                    d.unavailable = d.readOnly = true;
            }};
}
