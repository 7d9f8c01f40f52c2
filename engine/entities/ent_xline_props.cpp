// ZvDbXline's property table: the rows of the property grid, the typed get and put, the texts
// and the undo restorer, one descriptor per property.
#include "engine/entities/ent_xline.h"

#include "engine/database/db_prop_table.h"

#include <array>
#include <cmath>

namespace {

using Xln = ZvDbXline;

// The setters answer false only for the value the line has: a put answers true.
constexpr std::array<DbProp<Xln>, 7> kXlineProps{{
    {.key = u"PROP_XLINE", .edit = kPropEditCaption},
    {.id = kXlinePropX0, .key = u"PROP_XBASE", .get = [](const Xln& x) -> DbPropValue { return x.base.x; },
     .put = [](Xln& x, const DbPropValue& v) { x.SetBaseX(dbReal(v)); return true; }},
    {.id = kXlinePropY0, .key = u"PROP_YBASE", .get = [](const Xln& x) -> DbPropValue { return x.base.y; },
     .put = [](Xln& x, const DbPropValue& v) { x.SetBaseY(dbReal(v)); return true; }},
    {.id = kXlinePropAngle, .key = u"PROP_ANGLE", .get = [](const Xln& x) -> DbPropValue { return x.angle; },
     .put = [](Xln& x, const DbPropValue& v) { x.SetAngle(dbReal(v)); return true; }, .form = DbPropForm::Angle},
    {.id = kXlinePropDirX, .key = u"PROP_XLINE_DIRX", .get = [](const Xln& x) -> DbPropValue { return std::cos(x.angle); },
     .flags = kPropFlagReadOnly},
    {.id = kXlinePropDirY, .key = u"PROP_XLINE_DIRY", .get = [](const Xln& x) -> DbPropValue { return std::sin(x.angle); },
     .flags = kPropFlagReadOnly},
    {.id = kXlinePropRay, .key = u"PROP_XLINE_RAY", .edit = kPropEditChoice,
     .get = [](const Xln& x) -> DbPropValue { return x.IsRay(); },
     .put = [](Xln& x, const DbPropValue& v) { x.SetRay(dbBool(v)); return true; }, .shorts = DbPropShorts::NoYes,
     .kind = DbPropKind::Flag},
}};

const DbPropTable kXlineTable{kXlineProps};

} // namespace

const DbPropClass* ZvDbXline::PropClass() const
{
    return &kXlineTable;
}
