// ZvDbLine's property table: the rows of the property grid, the typed get and put, the texts
// and the undo restorer, one descriptor per property.
#include "engine/entities/ent_line.h"

#include "engine/database/db_dimstyle.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_prop_table.h"

#include <array>

namespace {

// A length put by text, for the properties without a row.
template <bool (ZvDbLine::*set)(double)>
bool LinePutLength(ZvDbLine& l, std::u16string_view text)
{
    double x = 0.0;
    // Text that is no number leaves the line as it is. The answer is true either way, and the
    // setter's own answer is not passed on.
    if (dbParseNumber(text, x))
        (l.*set)(x);
    return true;
}

constexpr std::array<int32_t, 1> kLineNoArrow{0};

// The arrow's end is a template parameter, so the lambdas can use it without a capture and one
// descriptor serves both ends.
template <int32_t which>
constexpr DbProp<ZvDbLine> LineArrow(int32_t id, std::u16string_view key)
{
    // The style is handed out as a ZvDbTableRecord pointer because put takes that same alternative
    // out of the value; the two have to agree.
    return {.id = id, .key = key, .edit = kPropEditList,
            .get = [](const ZvDbLine& l) -> DbPropValue { return static_cast<ZvDbTableRecord*>(l.ArrowStyle(which)); },
            .put = [](ZvDbLine& l, const DbPropValue& v) {
                // A null record stays null through the cast and reaches the setter as no style. A
                // value holding another alternative makes std::get throw.
                l.SetArrowStyle(static_cast<ZvDbDimStyle*>(std::get<ZvDbTableRecord*>(v)), which);
                return true;
            },
            // Item 0 removes the arrow.
            .items = kLineNoArrow, .recordKind = kDbKindDimStyle, .kind = DbPropKind::MaybeRecord};
}

// The caption comes first and has no identifier. The last three entries, for the elevations, have
// no key and so no row, but can still be reached by identifier. The array size must follow the
// entries: one too many does not compile, and one too few leaves an empty descriptor at the end.
constexpr std::array<DbProp<ZvDbLine>, 17> kLineProps{{
    {.key = u"PROP_LINE", .edit = kPropEditCaption},
    {.id = kLinePropX0, .key = u"PROP_XSTA", .get = [](const ZvDbLine& l) -> DbPropValue { return l.start.x; },
     .put = [](ZvDbLine& l, const DbPropValue& v) { return l.SetX0(dbReal(v)); }},
    {.id = kLinePropY0, .key = u"PROP_YSTA", .get = [](const ZvDbLine& l) -> DbPropValue { return l.start.y; },
     .put = [](ZvDbLine& l, const DbPropValue& v) { return l.SetY0(dbReal(v)); }},
    {.id = kLinePropX1, .key = u"PROP_XEND", .get = [](const ZvDbLine& l) -> DbPropValue { return l.end.x; },
     .put = [](ZvDbLine& l, const DbPropValue& v) { return l.SetX1(dbReal(v)); }},
    {.id = kLinePropY1, .key = u"PROP_YEND", .get = [](const ZvDbLine& l) -> DbPropValue { return l.end.y; },
     .put = [](ZvDbLine& l, const DbPropValue& v) { return l.SetY1(dbReal(v)); }},
    // The differences are put by text only, moving the end; the length and the angle move the
    // coordinates through their setters.
    {.id = kLinePropDx, .key = u"PROP_DX", .get = [](const ZvDbLine& l) -> DbPropValue { return l.end.x - l.start.x; },
     .putText = [](ZvDbLine& l, std::u16string_view text) {
         double x = 0.0;
         // The new end is counted from the start, which stays: with start.x at 3, the number 5
         // puts end.x at 8. Text that does not parse changes nothing and still answers true.
         if (dbParseNumber(text, x))
             l.SetX1(l.start.x + x);
         return true;
     }},
    {.id = kLinePropDy, .key = u"PROP_DY", .get = [](const ZvDbLine& l) -> DbPropValue { return l.end.y - l.start.y; },
     .putText = [](ZvDbLine& l, std::u16string_view text) {
         double y = 0.0;
         // Works as for the x difference: with start.y at 2, the number -6 puts end.y at -4.
         if (dbParseNumber(text, y))
             l.SetY1(l.start.y + y);
         return true;
     }},
    {.id = kLinePropLength, .key = u"PROP_LENGTH", .get = [](const ZvDbLine& l) -> DbPropValue { return l.Length(); },
     .put = [](ZvDbLine& l, const DbPropValue& v) { return l.SetLength(dbReal(v)); }, .undo = DbPropUndo::Others},
    {.id = kLinePropAngle, .key = u"PROP_ANGLE", .get = [](const ZvDbLine& l) -> DbPropValue { return l.Angle(); },
     // The setter answers false only for the direction the line has.
     .put = [](ZvDbLine& l, const DbPropValue& v) { l.SetAngle(dbReal(v)); return true; }, .form = DbPropForm::Angle,
     .undo = DbPropUndo::Others},
    {.id = kLinePropW0, .key = u"PROP_LINE_W0", .get = [](const ZvDbLine& l) -> DbPropValue { return l.StartWidth(); },
     .put = [](ZvDbLine& l, const DbPropValue& v) { return l.SetStartWidth(dbReal(v)); }, .kind = DbPropKind::TextOnly},
    {.id = kLinePropW1, .key = u"PROP_LINE_W1", .get = [](const ZvDbLine& l) -> DbPropValue { return l.EndWidth(); },
     .put = [](ZvDbLine& l, const DbPropValue& v) { return l.SetEndWidth(dbReal(v)); }, .kind = DbPropKind::TextOnly},
    // A line without width has nothing to fill.
    {.id = kLinePropSolid, .key = u"PROP_SOLID", .edit = kPropEditChoice,
     .get = [](const ZvDbLine& l) -> DbPropValue { return l.IsSolid(); },
     .put = [](ZvDbLine& l, const DbPropValue& v) { return l.SetSolid(dbBool(v)); }, .shorts = DbPropShorts::NoYes,
     .row = [](const ZvDbLine& l, ZvPropDesc& d) {
         // This holds back the row alone; put still passes a value on to SetSolid, whatever the
         // width.
         if (!l.HasWidth())
             d.unavailable = d.readOnly = true;
     },
     .kind = DbPropKind::TextOnly},
    LineArrow<kLineArrowStart>(kLinePropArrow0, u"PROP_DSARROW0"),
    LineArrow<kLineArrowEnd>(kLinePropArrow1, u"PROP_DSARROW1"),
    {.id = kLinePropZ0, .get = [](const ZvDbLine& l) -> DbPropValue { return l.Z0(); },
     .put = [](ZvDbLine& l, const DbPropValue& v) { return l.SetZ0(dbReal(v)); }, .text = [](const ZvDbLine& l) {
         // Without a row in the grid, the elevation brings its own text, formatted as a length by
         // the settings of the line's drawing.
         return dbFormatLength(l.DrawingSettings(), l.Z0());
     },
     .putText = LinePutLength<&ZvDbLine::SetZ0>},
    {.id = kLinePropZ1, .get = [](const ZvDbLine& l) -> DbPropValue { return l.Z1(); },
     .put = [](ZvDbLine& l, const DbPropValue& v) { return l.SetZ1(dbReal(v)); }, .text = [](const ZvDbLine& l) {
         return dbFormatLength(l.DrawingSettings(), l.Z1());
     },
     .putText = LinePutLength<&ZvDbLine::SetZ1>},
    {.id = kLinePropDz, .get = [](const ZvDbLine& l) -> DbPropValue { return l.Z1() - l.Z0(); }, .text = [](const ZvDbLine& l) {
         // Formatted from the signed difference, so an end below the start gives a negative
         // length: Z0 of 5 and Z1 of 2 give -3.
         return dbFormatLength(l.DrawingSettings(), l.Z1() - l.Z0());
     },
     .putText = [](ZvDbLine& l, std::u16string_view text) {
         double z = 0.0;
         // The start's elevation stays and the end's moves: with Z0 at 2, the number 3 sets Z1 to
         // 5. There is no put beside this, so the difference is changed by text alone.
         if (dbParseNumber(text, z))
             l.SetZ1(l.Z0() + z);
         return true;
     }},
}};

const DbPropTable kLineTable{kLineProps};

} // namespace

const DbPropClass* ZvDbLine::PropClass() const
{
    // One table serves all lines. It has static storage, so the pointer stays valid and the caller
    // does not own it.
    return &kLineTable;
}
