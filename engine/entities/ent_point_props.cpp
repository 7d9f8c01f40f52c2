// ZvDbPoint's property table: the two row layouts (styled, and with the point's own mode and size
// whose frame bits have rows of their own), the typed get and put, the texts and the undo
// restorer, one descriptor per property.
#include "engine/entities/ent_point.h"

#include "engine/database/db_entity_consts.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_prop_table.h"

#include <array>

namespace {

bool PointStyled(const ZvDbPoint& p)
{
    return p.Style() != nullptr;
}
bool PointPlain(const ZvDbPoint& p)
{
    return p.Style() == nullptr;
}

// A row of the styled layout: its text is served only with a style, its typed value always.
constexpr DbProp<ZvDbPoint> PointStyledRow(DbProp<ZvDbPoint> p)
{
    p.shows = PointStyled;
    p.texts = DbPropTexts::WhileShown;
    return p;
}
constexpr DbProp<ZvDbPoint> PointPlainRow(DbProp<ZvDbPoint> p)
{
    p.shows = PointPlain;
    p.texts = DbPropTexts::WhileShown;
    return p;
}

// A frame bit of the mode, stored without a report; only its text is served.
template <int32_t bit>
constexpr DbProp<ZvDbPoint> PointFrame(int32_t rowId, std::u16string_view key)
{
    return PointPlainRow({.id = rowId, .key = key, .edit = kPropEditChoice,
                          .get = [](const ZvDbPoint& p) -> DbPropValue { return (p.PointMode() & bit) != 0; },
                          .put = [](ZvDbPoint& p, const DbPropValue& v) {
                              p.StoreMode(dbBool(v) ? (p.PointMode() | bit) : (p.PointMode() & ~bit));
                              return true;
                          },
                          .shorts = DbPropShorts::NoYes, .kind = DbPropKind::TextOnly, .undo = DbPropUndo::Silent});
}

template <bool (ZvDbPoint::*set)(double)>
bool PointPut(ZvDbPoint& p, const DbPropValue& v)
{
    return (p.*set)(dbReal(v));
}

constexpr std::array<int32_t, 5> kPointShapes{kPointModePixel, kPointModeNone, kPointModePlus, kPointModeCross,
                                              kPointModeTick};

constexpr std::array<DbProp<ZvDbPoint>, 17> kPointProps{{
    {.key = u"PROP_PNT", .edit = kPropEditCaption},
    {.id = kPointPropX, .key = u"PROP_POSX", .get = [](const ZvDbPoint& p) -> DbPropValue { return p.Position().x; },
     .put = PointPut<&ZvDbPoint::SetX>},
    {.id = kPointPropY, .key = u"PROP_POSY", .get = [](const ZvDbPoint& p) -> DbPropValue { return p.Position().y; },
     .put = PointPut<&ZvDbPoint::SetY>},
    // The typed elevation is the common property's; its text is the row's, stored without a report.
    {.id = kEntPropZ, .key = u"PROP_Z", .get = [](const ZvDbPoint& p) -> DbPropValue { return p.Elevation(); },
     .put = [](ZvDbPoint& p, const DbPropValue& v) {
         p.StoreElevation(dbReal(v));
         return true;
     },
     .kind = DbPropKind::TextOnly, .undo = DbPropUndo::Silent},
    // No none item; a typed handle 0 and an undone style of none remove the style, a typed
    // serial number only takes a style.
    PointStyledRow({.id = kPointPropStyle, .key = u"PROP_PNTSTYLE", .edit = kPropEditList,
                    .get = [](const ZvDbPoint& p) -> DbPropValue { return static_cast<ZvDbTableRecord*>(p.Style()); },
                    .put = [](ZvDbPoint& p, const DbPropValue& v) {
                        return p.SetStyle(static_cast<ZvDbPntStyle*>(std::get<ZvDbTableRecord*>(v)));
                    },
                    .recordKind = kDbKindPntStyle,
                    .putText = [](ZvDbPoint& p, std::u16string_view text) {
                        int32_t serial = 0;
                        if (dbParseInteger(text, serial))
                            p.SetStyleByKey(serial);
                        return true;
                    },
                    .kind = DbPropKind::RemovableRecord}),
    // A setter answers false for an angle that normalises to the one held, which is taken.
    PointStyledRow({.id = kPointPropBlockAngle, .key = u"PROP_PNT_BLKANG",
                    .get = [](const ZvDbPoint& p) -> DbPropValue { return p.BlockAngle(); },
                    .put = [](ZvDbPoint& p, const DbPropValue& v) {
                        p.SetBlockAngle(dbReal(v));
                        return true;
                    },
                    .form = DbPropForm::Angle}),
    PointStyledRow({.id = kPointPropTextDx, .key = u"PROP_PNT_TDX",
                    .get = [](const ZvDbPoint& p) -> DbPropValue { return p.TextDx(); }, .put = PointPut<&ZvDbPoint::SetTextDx>}),
    PointStyledRow({.id = kPointPropTextDy, .key = u"PROP_PNT_TDY",
                    .get = [](const ZvDbPoint& p) -> DbPropValue { return p.TextDy(); }, .put = PointPut<&ZvDbPoint::SetTextDy>}),
    PointStyledRow({.id = kPointPropTextAngle, .key = u"PROP_PNT_TANG",
                    .get = [](const ZvDbPoint& p) -> DbPropValue { return p.TextAngle(); },
                    .put = [](ZvDbPoint& p, const DbPropValue& v) {
                        p.SetTextAngle(dbReal(v));
                        return true;
                    },
                    .form = DbPropForm::Angle}),
    // The label is cut to what the record keeps; a longer text is taken all the same.
    PointStyledRow({.id = kPointPropText, .key = u"PROP_PNT_TEXT",
                    .get = [](const ZvDbPoint& p) -> DbPropValue { return p.Text(); },
                    .put = [](ZvDbPoint& p, const DbPropValue& v) {
                        p.SetText(std::get<std::u16string>(v));
                        return true;
                    }}),
    PointPlainRow({.id = kPointPropSize, .key = u"PROP_PNT_SIZE",
                   .get = [](const ZvDbPoint& p) -> DbPropValue { return p.PointSize(); },
                   .put = [](ZvDbPoint& p, const DbPropValue& v) {
                       p.StoreSize(dbReal(v));
                       return true;
                   },
                   .undo = DbPropUndo::Silent}),
    // The typed value is the whole mode; the text is the base shape, and a typed one replaces
    // only the shape's bits.
    PointPlainRow({.id = kPointPropMode, .key = u"PROP_PNT_MODE", .edit = kPropEditList,
                   .get = [](const ZvDbPoint& p) -> DbPropValue { return p.PointMode(); },
                   .put = [](ZvDbPoint& p, const DbPropValue& v) {
                       p.StoreMode(dbInt(v));
                       return true;
                   },
                   .items = kPointShapes,
                   .text = [](const ZvDbPoint& p) {
                       return dbPropToText(p, p.PointMode() & kPointModeShapeMask, DbPropForm::Own);
                   },
                   .putText = [](ZvDbPoint& p, std::u16string_view text) {
                       int32_t shape = 0;
                       if (dbParseInteger(text, shape))
                           p.StoreMode((p.PointMode() & ~kPointModeShapeMask) | (shape & kPointModeShapeMask));
                       return true;
                   },
                   .undo = DbPropUndo::Silent}),
    PointFrame<kPointModeCircle>(kPointRowCircle, u"PROP_PNT_CIRCLE"),
    PointFrame<kPointModeSquare>(kPointRowSquare, u"PROP_PNT_SQUARE"),
    PointFrame<kPointModeRhomb>(kPointRowRhomb, u"PROP_PNT_RHOMB"),
    PointFrame<kPointModeFilled>(kPointRowFilled, u"PROP_PNT_FILLED"),
    // Only a point that carries named block places shows them; they are edited as a whole,
    // without a report.
    {.id = kPointPropBlockPlaces, .key = u"PROP_PNT_BPLACE", .edit = kPropEditTextBox,
     .shows = [](const ZvDbPoint& p) { return p.HasNamedPairs(); },
     .text = [](const ZvDbPoint& p) {
         std::u16string text;
         p.FormatNamedPairs(text);
         return text;
     },
     .putText = [](ZvDbPoint& p, std::u16string_view text) { return p.ParseNamedPairs(text); },
     .texts = DbPropTexts::WhileShown},
}};

const DbPropTable kPointTable{kPointProps};

} // namespace

const DbPropClass* ZvDbPoint::PropClass() const
{
    return &kPointTable;
}
