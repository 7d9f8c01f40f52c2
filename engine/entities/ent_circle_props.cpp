// ZvDbCircle's property table: the rows of the property grid, the typed get and put, the texts
// and the undo restorer, one descriptor per property.
#include "engine/entities/ent_circle.h"

#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"

#include <array>

namespace {

using CircleProp = DbProp<ZvDbCircle>;

// The radius is the only size stored. Diameter, length and area are computed from it on get, and
// their put goes through a setter: radius 2.5 shows as diameter 5 and length about 15.71. The
// centre rows return true whatever their setter answers, while the size and resolution rows pass
// the setter's result on, so a refused value comes back as false. Direction and start angle use
// the silent stores, which only assign the field, and so carry the Silent undo mark; the angle is
// normalised first, because the store does not do it. The caption row has no identifier, get or
// put.
constexpr std::array<CircleProp, 10> kCircleProps{{
    {.key = u"PROP_CIRCLE", .edit = kPropEditCaption},
    {.id = kCirclePropX, .key = u"PROP_XCEN", .get = [](const ZvDbCircle& c) -> DbPropValue { return c.centre.x; },
     .put = [](ZvDbCircle& c, const DbPropValue& v) { c.SetCenterX(dbReal(v)); return true; }},
    {.id = kCirclePropY, .key = u"PROP_YCEN", .get = [](const ZvDbCircle& c) -> DbPropValue { return c.centre.y; },
     .put = [](ZvDbCircle& c, const DbPropValue& v) { c.SetCenterY(dbReal(v)); return true; }},
    {.id = kCirclePropR, .key = u"PROP_RADIUS", .get = [](const ZvDbCircle& c) -> DbPropValue { return c.radius; },
     .put = [](ZvDbCircle& c, const DbPropValue& v) { return c.SetRadius(dbReal(v)); }},
    {.id = kCirclePropDiam, .key = u"PROP_DIAM",
     .get = [](const ZvDbCircle& c) -> DbPropValue { return 2.0 * c.radius; },
     .put = [](ZvDbCircle& c, const DbPropValue& v) { return c.SetDiameter(dbReal(v)); }},
    {.id = kCirclePropLen, .key = u"PROP_LENGTH", .get = [](const ZvDbCircle& c) -> DbPropValue { return c.Length(); },
     .put = [](ZvDbCircle& c, const DbPropValue& v) { return c.SetLength(dbReal(v)); }},
    {.id = kCirclePropArea, .key = u"PROP_AREA", .get = [](const ZvDbCircle& c) -> DbPropValue { return c.Area(); },
     .put = [](ZvDbCircle& c, const DbPropValue& v) { return c.SetArea(dbReal(v)); }},
    {.id = kCirclePropDirCw, .key = u"PROP_CLOCKWISE", .edit = kPropEditChoice,
     .get = [](const ZvDbCircle& c) -> DbPropValue { return c.IsClockwise(); },
     .put = [](ZvDbCircle& c, const DbPropValue& v) { c.StoreClockwise(dbBool(v)); return true; },
     .shorts = DbPropShorts::NoYes, .undo = DbPropUndo::Silent},
    {.id = kCirclePropAng0, .key = u"PROP_ANGSTA",
     .get = [](const ZvDbCircle& c) -> DbPropValue { return c.StartAngle(); },
     .put = [](ZvDbCircle& c, const DbPropValue& v) { c.StoreStartAngle(geNormAngle(dbReal(v))); return true; },
     .form = DbPropForm::Angle, .undo = DbPropUndo::Silent},
    {.id = kCirclePropResol, .key = u"PROP_ENT_RESOL", .edit = kPropEditList,
     .get = [](const ZvDbCircle& c) -> DbPropValue { return c.CurveResolution(); },
     .put = [](ZvDbCircle& c, const DbPropValue& v) { return c.SetResolution(dbInt(v)); },
     .items = kEntCurveResolutions},
}};

// The table is built over kCircleProps, so the array must stay at namespace scope and live as long
// as the table.
const DbPropTable kCircleTable{kCircleProps};

} // namespace

// All circles share this one table; the pointer stays valid for the run of the program and is not
// the caller's to delete.
const DbPropClass* ZvDbCircle::PropClass() const
{
    return &kCircleTable;
}
