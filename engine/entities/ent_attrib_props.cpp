// ZvDbAttrib's property table: the 23 rows of the property grid under their grid ids, which only
// the texts serve, and the typed values under their own ids, one descriptor per property. Nothing
// here reports: the property window and the host's calls report the change.
#include "engine/entities/ent_attrib.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_tables.h"
#include "engine/entities/ent_text_rows.h"

#include <array>
#include <numbers>

namespace {

// A row of the grid: served by text only.
constexpr DbProp<ZvDbAttrib> Grid(DbProp<ZvDbAttrib> p)
{
    p.kind = DbPropKind::TextOnly;
    return p;
}

// The setters answer true or nothing: the put is true.
template <auto get, auto set>
constexpr DbProp<ZvDbAttrib> AttribString(int32_t id, std::u16string_view key)
{
    return Grid({.id = id, .key = key, .get = [](const ZvDbAttrib& a) -> DbPropValue { return (a.*get)(); },
                 .put = [](ZvDbAttrib& a, const DbPropValue& v) { (a.*set)(std::get<std::u16string>(v)); return true; },
                 .text = [](const ZvDbAttrib& a) { return (a.*get)().substr(0, kTextDisplayMax); }});
}

// The second point is the user's only for the fitted alignments, stored directly.
template <bool isX>
constexpr DbProp<ZvDbAttrib> AttribFit(int32_t id, std::u16string_view key)
{
    return {.id = id, .key = key,
            .get = [](const ZvDbAttrib& a) -> DbPropValue { return isX ? a.SecondPoint().x : a.SecondPoint().y; },
            .put = [](ZvDbAttrib& a, const DbPropValue& v) {
                const CGePoint p = a.SecondPoint();
                a.StoreSecondPoint(isX ? CGePoint{dbReal(v), p.y} : CGePoint{p.x, dbReal(v)});
                return true;
            },
            .row = [](const ZvDbAttrib& a, ZvPropDesc& d) {
                if (!a.IsFitAligned())
                    d.unavailable = d.readOnly = true;
            },
            .text = [](const ZvDbAttrib& a) {
                const double x = isX ? a.SecondPoint().x : a.SecondPoint().y;
                return a.IsFitAligned() ? dbFormatLength(a.DrawingSettings(), x) : std::u16string();
            },
            .undo = DbPropUndo::Derived};
}

template <int32_t bit>
constexpr DbProp<ZvDbAttrib> AttribModeBit(int32_t id, std::u16string_view key)
{
    return Grid({.id = id, .key = key, .edit = kPropEditChoice,
                 .get = [](const ZvDbAttrib& a) -> DbPropValue { return (a.Mode() & bit) != 0; },
                 .put = [](ZvDbAttrib& a, const DbPropValue& v) {
                     a.StoreMode(dbBool(v) ? (a.Mode() | bit) : (a.Mode() & ~bit));
                     return true;
                 },
                 .shorts = DbPropShorts::NoYes});
}

// The styles in table order, as the attribute has always listed them.
constexpr DbProp<ZvDbAttrib> kAttStyle{
    .id = kAttRowStyle, .key = u"PROP_TEXTSTYLE", .edit = kPropEditList,
    .get = [](const ZvDbAttrib& a) -> DbPropValue { return static_cast<ZvDbTableRecord*>(a.Style()); },
    .put = [](ZvDbAttrib& a, const DbPropValue& v) { return a.StoreStyle(static_cast<ZvDbTextStyle*>(std::get<ZvDbTableRecord*>(v))); },
    .recordKind = kDbKindTextStyle,
    .row = [](const ZvDbAttrib& a, ZvPropDesc& d) {
        d.items.clear();
        if (ZvDbDrawing* drw = a.GetDrawing())
            for (const ZvDbTableRecord* r = drw->TextStyles().FirstRecord(); r; r = r->NextRecord())
                d.AddItem(r->Serial());
    },
    // By serial number in the table of the owner reference's drawing.
    .putText = [](ZvDbAttrib& a, std::u16string_view text) {
        int32_t serial = 0;
        if (dbParseInteger(text, serial))
            a.StoreStyleBySerial(serial);
        return true;
    },
    .kind = DbPropKind::TextOnly};
constexpr DbProp<ZvDbAttrib> kAttAlign = Grid(entTextAlignProp<ZvDbAttrib, &ZvDbAttrib::StoreAlign>(kAttRowAlign, kEntTextAligns));
constexpr DbProp<ZvDbAttrib> kAttHeight = Grid(entTextWithRow(entTextHeightProp<ZvDbAttrib, false, &ZvDbAttrib::StoreHeight>(kAttRowHeight),
                                                     [](const ZvDbAttrib& a, ZvPropDesc& d) {
                                                         d.readOnly = a.Align() == kTextAlignAligned;
                                                     }));
constexpr DbProp<ZvDbAttrib> kAttRotation = Grid(entTextWithRow(entTextRotationProp<ZvDbAttrib, &ZvDbAttrib::StoreAngle>(kAttRowAngle),
                                                       [](const ZvDbAttrib& a, ZvPropDesc& d) { d.readOnly = a.IsFitAligned(); }));
constexpr DbProp<ZvDbAttrib> kAttWidth = Grid(entTextWithRow(entTextWidthProp<ZvDbAttrib, &ZvDbAttrib::StoreWidthScale>(kAttRowWidth), [](const ZvDbAttrib& a, ZvPropDesc& d) {
    d.readOnly = a.Align() == kTextAlignFit;
}));
// The oblique angle in the drawing's angle format; one typed to the right of the base reads as a
// turn short of a full one.
constexpr DbProp<ZvDbAttrib> kAttOblique = Grid(
    {.id = kAttRowOblique, .key = u"PROP_TEXT_OBL", .get = [](const ZvDbAttrib& a) -> DbPropValue { return a.Oblique(); },
     .put = [](ZvDbAttrib& a, const DbPropValue& v) { return a.StoreOblique(dbReal(v)); },
     .text = [](const ZvDbAttrib& a) {
         return a.Oblique() != 0.0 ? dbFormatAngle(a.DrawingSettings(), kAngleUnitDrawing, a.Oblique(), true)
                                   : std::u16string(yqLangText(u"PROP_BYSTYLE"));
     },
     .putText = [](ZvDbAttrib& a, std::u16string_view text) {
         double x = 0.0;
         if (dbParseAngle(text, a.DrawingSettings(), x))
             a.StoreOblique(x > std::numbers::pi ? x - 2 * std::numbers::pi : x);
         return true;
     }});
constexpr std::array<DbProp<ZvDbAttrib>, 2> kAttPosition{
    {Grid(entTextPositionProps<ZvDbAttrib, &ZvDbAttrib::StoreX, &ZvDbAttrib::StoreY>(kAttRowX, kAttRowY)[0]), Grid(entTextPositionProps<ZvDbAttrib, &ZvDbAttrib::StoreX, &ZvDbAttrib::StoreY>(kAttRowX, kAttRowY)[1])}};
constexpr std::array<DbProp<ZvDbAttrib>, 2> kAttFit{
    {Grid(AttribFit<true>(kAttRowFitX, u"PROP_TEXT_ADX")), Grid(AttribFit<false>(kAttRowFitY, u"PROP_TEXT_ADY"))}};
// Flags whose typed get fills the integer register too: the typed aliases come from these, the
// grid's rows serve only their texts.
constexpr std::array<DbProp<ZvDbAttrib>, 2> kAttMirrorTyped =
    entTextMirrorProps<ZvDbAttrib, &ZvDbAttrib::StoreUpsideDown, &ZvDbAttrib::StoreBackward>(kAttRowUpDown, kAttRowBackward);
constexpr std::array<DbProp<ZvDbAttrib>, 2> kAttMirror{{Grid(kAttMirrorTyped[0]), Grid(kAttMirrorTyped[1])}};
constexpr DbProp<ZvDbAttrib> kAttValue = AttribString<&ZvDbAttrib::Value, &ZvDbAttrib::StoreValue>(kAttRowValue, u"PROP_ATT_VALUE");

constexpr std::array<DbProp<ZvDbAttrib>, kAttRowCount + 1> kAttGrid{{
    {.key = u"PROP_ATT", .edit = kPropEditCaption},
    AttribString<&ZvDbAttrib::Tag, &ZvDbAttrib::StoreTag>(kAttRowTag, u"PROP_ATT_TAG"),
    AttribString<&ZvDbAttrib::Prompt, &ZvDbAttrib::StorePrompt>(kAttRowPrompt, u"PROP_ATT_PROMPT"),
    kAttValue,
    kAttStyle,
    kAttAlign,
    kAttHeight,
    kAttRotation,
    kAttWidth,
    kAttOblique,
    kAttPosition[0],
    kAttPosition[1],
    kAttFit[0],
    kAttFit[1],
    {.key = u"PROP_ATTMISC", .edit = kPropEditCaption},
    kAttMirror[0],
    kAttMirror[1],
    AttribModeBit<kAttribHidden>(kAttRowInvisible, u"PROP_ATT_INVIS"),
    AttribModeBit<kAttribConst>(kAttRowConst, u"PROP_ATT_CONST"),
    AttribModeBit<kAttribVerify>(kAttRowVerify, u"PROP_ATT_VERIFY"),
    AttribModeBit<kAttribPreset>(kAttRowPreset, u"PROP_ATT_PRESET"),
    AttribModeBit<kAttribMText>(kAttRowMText, u"PROP_ATT_MTEXT"),
    AttribModeBit<kAttribLock>(kAttRowLock, u"PROP_ATT_LOCK"),
    // The elevation, by text only and stored directly.
    {.id = kEntPropZ, .get = [](const ZvDbAttrib& a) -> DbPropValue { return a.Elevation(); },
     .text = [](const ZvDbAttrib& a) { return dbFormatLength(a.DrawingSettings(), a.Elevation()); },
     .putText = [](ZvDbAttrib& a, std::u16string_view text) {
         double z = 0.0;
         if (dbParseNumber(text, z))
             a.StoreElevation(z);
         return true;
     },
     .kind = DbPropKind::TextOnly},
}};

// The typed values under their own ids; the tag, the prompt and the start point are not put.
constexpr std::array<DbProp<ZvDbAttrib>, 18> kAttTyped{{
    {.id = kAttPropMode, .get = [](const ZvDbAttrib& a) -> DbPropValue { return a.Mode(); },
     .put = [](ZvDbAttrib& a, const DbPropValue& v) { a.StoreMode(dbInt(v)); return true; }},
    entTextAlias(kAttStyle, kAttPropStyle),
    {.id = kAttPropTag, .get = [](const ZvDbAttrib& a) -> DbPropValue { return a.Tag(); }},
    {.id = kAttPropPrompt, .get = [](const ZvDbAttrib& a) -> DbPropValue { return a.Prompt(); }},
    entTextAlias(kAttValue, kAttPropValue),
    entTextAlias(kAttAlign, kAttPropAlign),
    entTextAlias(kAttPosition[0], kAttPropX),
    entTextAlias(kAttPosition[1], kAttPropY),
    entTextAlias(kAttHeight, kAttPropH),
    entTextAlias(kAttWidth, kAttPropWScale),
    entTextAlias(kAttRotation, kAttPropAngle),
    entTextAlias(kAttOblique, kAttPropOblique),
    {.id = kAttPropX0, .get = [](const ZvDbAttrib& a) -> DbPropValue { return a.StartPoint().x; }},
    {.id = kAttPropY0, .get = [](const ZvDbAttrib& a) -> DbPropValue { return a.StartPoint().y; }},
    entTextAlias(kAttFit[0], kAttPropXFit),
    entTextAlias(kAttFit[1], kAttPropYFit),
    entTextAlias(kAttMirrorTyped[0], kAttPropUpDown),
    entTextAlias(kAttMirrorTyped[1], kAttPropBackward),
}};

const DbPropTable kAttTable{entTextSilent(dbJoinProps(kAttGrid, kAttTyped))};

} // namespace

const DbPropClass* ZvDbAttrib::PropClass() const
{
    return &kAttTable;
}
