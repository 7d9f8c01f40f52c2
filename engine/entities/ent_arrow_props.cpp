// ZvDbArrow's property table (the grid rows, the typed get and put, the texts and the undo
// restorer, one descriptor per property) and the arrow's part of the entity factory.
#include "engine/entities/ent_arrow.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_register.h"

#include <array>

namespace {

// Binds the arrow to the generic property code and to the entity factory. Each table row joins a
// getter to one of the arrow's setters, and a value arrives as a DbPropValue that is unpacked to a
// real, flag or integer before the setter judges it. Edits pass the setter's verdict on or answer
// true, while undo drops the verdict and calls Update. PropClass hands out the one table, and
// entRegisterArrow enters the two makers under kEntTypeArrow.
std::unique_ptr<ZvDbEntity> MakeArrow(ZvDbBlock& block)
{
    return ZvDbArrow::Create(&block);
}

// Undone values go back through the setter and the outline follows.
template <bool (ZvDbArrow::*set)(double)>
void ArrowRestore(ZvDbArrow& a, const DbPropValue& v)
{
    (a.*set)(dbReal(v));
    a.Update();
}

// Unlike ArrowRestore this makes no call to Update and returns the setter's own answer, so a
// refused value, such as a width of 0.6 against the maximum of 0.5, can be told from a stored one.
template <bool (ZvDbArrow::*set)(double)>
bool ArrowPut(ZvDbArrow& a, const DbPropValue& v)
{
    return (a.*set)(dbReal(v));
}

// The size must follow the rows: one too many fails to compile, but one too few leaves a blank
// descriptor at the end. Angle and length have no restorer because their edits move the tip, and
// the rows for x1 and y1 already restore that.
constexpr std::array<DbProp<ZvDbArrow>, 12> kArrowProps{{
    {.key = u"PROP_ARROW", .edit = kPropEditCaption},
    {.id = kArrowPropX0, .key = u"PROP_XSTA", .get = [](const ZvDbArrow& a) -> DbPropValue { return a.StartPoint().x; },
     .put = ArrowPut<&ZvDbArrow::SetX0>, .restore = ArrowRestore<&ZvDbArrow::SetX0>},
    {.id = kArrowPropY0, .key = u"PROP_YSTA", .get = [](const ZvDbArrow& a) -> DbPropValue { return a.StartPoint().y; },
     .put = ArrowPut<&ZvDbArrow::SetY0>, .restore = ArrowRestore<&ZvDbArrow::SetY0>},
    {.id = kArrowPropX1, .key = u"PROP_XEND", .get = [](const ZvDbArrow& a) -> DbPropValue { return a.EndPoint().x; },
     .put = ArrowPut<&ZvDbArrow::SetX1>, .restore = ArrowRestore<&ZvDbArrow::SetX1>},
    {.id = kArrowPropY1, .key = u"PROP_YEND", .get = [](const ZvDbArrow& a) -> DbPropValue { return a.EndPoint().y; },
     .put = ArrowPut<&ZvDbArrow::SetY1>, .restore = ArrowRestore<&ZvDbArrow::SetY1>},
    // The angle and the length move the tip through the end point's setter; the angle's setter
    // answers false only for the tip the arrow has.
    {.id = kArrowPropAngle, .key = u"PROP_ANGLE", .get = [](const ZvDbArrow& a) -> DbPropValue { return a.Angle(); },
     .put = [](ZvDbArrow& a, const DbPropValue& v) { a.SetAngle(dbReal(v)); return true; }, .form = DbPropForm::Angle,
     .undo = DbPropUndo::Others},
    {.id = kArrowPropLength, .key = u"PROP_LENGTH", .get = [](const ZvDbArrow& a) -> DbPropValue { return a.Length(); },
     .put = ArrowPut<&ZvDbArrow::SetLength>, .undo = DbPropUndo::Others},
    {.id = kArrowPropWidth, .key = u"PROP_ARR_W", .get = [](const ZvDbArrow& a) -> DbPropValue { return a.Width(); },
     .put = ArrowPut<&ZvDbArrow::SetWidth>, .restore = ArrowRestore<&ZvDbArrow::SetWidth>},
    {.id = kArrowPropHeadWidth, .key = u"PROP_ARR_SW", .get = [](const ZvDbArrow& a) -> DbPropValue { return a.HeadWidth(); },
     .put = ArrowPut<&ZvDbArrow::SetHeadWidth>, .restore = ArrowRestore<&ZvDbArrow::SetHeadWidth>},
    {.id = kArrowPropHeadLength, .key = u"PROP_ARR_SL",
     .get = [](const ZvDbArrow& a) -> DbPropValue { return a.HeadLength(); }, .put = ArrowPut<&ZvDbArrow::SetHeadLength>,
     .restore = ArrowRestore<&ZvDbArrow::SetHeadLength>},
    {.id = kArrowPropSharp, .key = u"PROP_ARR_SHARP", .edit = kPropEditChoice,
     .get = [](const ZvDbArrow& a) -> DbPropValue { return a.IsSharp(); },
     .put = [](ZvDbArrow& a, const DbPropValue& v) { return a.SetSharpness(dbBool(v)); }, .shorts = DbPropShorts::NoYes,
     .kind = DbPropKind::Flag, .restore = [](ZvDbArrow& a, const DbPropValue& v) {
         a.SetSharpness(dbBool(v));
         a.Update();
     }},
    // The time has no row, but a text and a put by text.
    {.id = kArrowPropTime, .get = [](const ZvDbArrow& a) -> DbPropValue { return a.Time(); },
     .put = [](ZvDbArrow& a, const DbPropValue& v) { return a.SetTime(dbInt(v)); },
     .text = [](const ZvDbArrow& a) { return dbPropToText(a, a.Time(), DbPropForm::Own); },
     .putText = [](ZvDbArrow& a, std::u16string_view text) {
         // Text that is no integer leaves the time as it was.
         int32_t t = 0;
         if (dbParseInteger(text, t))
             a.SetTime(t);
         // True means the text was dealt with, not that the time changed.
         return true;
     },
     .restore = [](ZvDbArrow& a, const DbPropValue& v) {
         a.SetTime(dbInt(v));
         a.Update();
     }},
}};

// Lives as long as the program, so the pointer PropClass returns stays valid and is shared by
// every arrow.
const DbPropTable kArrowTable{kArrowProps};

} // namespace

const DbPropClass* ZvDbArrow::PropClass() const
{
    return &kArrowTable;
}

ZvDbArrow* entNewArrow(ZvDbBlock& block)
{
    // The empty setup keeps the member defaults, such as a head length of 0.115 of the length.
    return dbFactoryAdd<ZvDbArrow>(block, kEntTypeArrow, [](ZvDbArrow&) {}, {.report = DbAddReport::Later});
}

namespace {

ZvDbEntity* ArrowSample(ZvDbBlock& block, std::u16string_view)
{
    // The sample runs from the origin to (10, 5), a length of about 11.18, which makes the shaft
    // about 0.64 wide and the head about 1.29 long. The text argument is unused.
    return dbFactoryAdd<ZvDbArrow>(
        block, kEntTypeArrow,
        [](ZvDbArrow& arrow) {
            arrow.SetStartPoint({0, 0});
            arrow.SetEndPoint({10, 5});
        },
        {.update = true});
}

} // namespace

void entRegisterArrow()
{
    dbSetEntityClass(kEntTypeArrow, {.make = MakeArrow, .makeSample = ArrowSample});
}
