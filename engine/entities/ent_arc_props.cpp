// ZvDbArc's property table: the rows of the property grid, the typed get and put, the texts and
// the undo restorer, one descriptor per property.
#include "engine/entities/ent_arc.h"

#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_shared.h"

#include <array>

namespace {

using ArcEnt = ZvDbArc;

// A row without an id is a caption, and the last three rows have no key, so they offer values by
// id without naming a grid text. Writable rows go through the arc's setters rather than its
// fields. A put returns the setter's own answer where that can be a refusal, as for the radius,
// the sweep and the resolution; the others return true. Values derived from the geometry, such as
// the end point or the length, have no put. The array size must follow the rows: too small does
// not compile, too large leaves empty rows at the end.
constexpr std::array<DbProp<ArcEnt>, 19> kArcProps{{
    {.key = u"PROP_ARC", .edit = kPropEditCaption},
    {.id = kArcPropX, .key = u"PROP_XCEN", .get = [](const ArcEnt& a) -> DbPropValue { return a.centre.x; },
     .put = [](ArcEnt& a, const DbPropValue& v) { a.SetCenterX(dbReal(v)); return true; }},
    {.id = kArcPropY, .key = u"PROP_YCEN", .get = [](const ArcEnt& a) -> DbPropValue { return a.centre.y; },
     .put = [](ArcEnt& a, const DbPropValue& v) { a.SetCenterY(dbReal(v)); return true; }},
    {.id = kArcPropX0, .key = u"PROP_XSTA", .get = [](const ArcEnt& a) -> DbPropValue { return a.GetStartPoint().x; },
     .flags = kPropFlagReadOnly},
    {.id = kArcPropY0, .key = u"PROP_YSTA", .get = [](const ArcEnt& a) -> DbPropValue { return a.GetStartPoint().y; },
     .flags = kPropFlagReadOnly},
    {.id = kArcPropXEnd, .key = u"PROP_XEND", .get = [](const ArcEnt& a) -> DbPropValue { return a.GetEndPoint().x; },
     .flags = kPropFlagReadOnly},
    {.id = kArcPropYEnd, .key = u"PROP_YEND", .get = [](const ArcEnt& a) -> DbPropValue { return a.GetEndPoint().y; },
     .flags = kPropFlagReadOnly},
    {.id = kArcPropR, .key = u"PROP_RADIUS", .get = [](const ArcEnt& a) -> DbPropValue { return a.radius; },
     .put = [](ArcEnt& a, const DbPropValue& v) { return a.SetRadius(dbReal(v)); }},
    {.id = kArcPropAng0, .key = u"PROP_ANGSTA", .get = [](const ArcEnt& a) -> DbPropValue { return a.startAngle; },
     .put = [](ArcEnt& a, const DbPropValue& v) { a.SetStartAngle(dbReal(v)); return true; }, .form = DbPropForm::Angle},
    {.id = kArcPropAngArc, .key = u"PROP_ANGARC", .get = [](const ArcEnt& a) -> DbPropValue { return a.sweep; },
     .put = [](ArcEnt& a, const DbPropValue& v) { return a.SetArcAngle(dbReal(v)); },
     .form = DbPropForm::SignedAngle},
    {.id = kArcPropAngEnd, .key = u"PROP_ANGEND", .get = [](const ArcEnt& a) -> DbPropValue { return a.GetEndAngle(); },
     .form = DbPropForm::Angle, .flags = kPropFlagReadOnly},
    {.id = kArcPropLen, .key = u"PROP_ARC_LEN", .get = [](const ArcEnt& a) -> DbPropValue { return a.Length(); }, .flags = kPropFlagReadOnly},
    {.id = kArcPropChLen, .key = u"PROP_ARC_CHLEN", .get = [](const ArcEnt& a) -> DbPropValue { return a.GetChord(); },
     .flags = kPropFlagReadOnly},
    {.id = kArcPropArea, .key = u"PROP_AREA", .get = [](const ArcEnt& a) -> DbPropValue { return a.GetSegmentArea(); },
     .flags = kPropFlagReadOnly},
    {.id = kArcPropSector, .key = u"PROP_SECTOR", .edit = kPropEditChoice,
     .get = [](const ArcEnt& a) -> DbPropValue { return a.IsSector(); },
     .put = [](ArcEnt& a, const DbPropValue& v) { a.SetSector(dbBool(v)); return true; }, .shorts = DbPropShorts::NoYes},
    {.id = kArcPropResol, .key = u"PROP_ENT_RESOL", .edit = kPropEditList,
     .get = [](const ArcEnt& a) -> DbPropValue { return a.CurveResolution(); },
     .put = [](ArcEnt& a, const DbPropValue& v) { return a.SetResolution(dbInt(v)); }, .items = kEntCurveResolutions},
    {.id = kArcPropXMid, .get = [](const ArcEnt& a) -> DbPropValue { return a.MiddlePoint().x; }},
    {.id = kArcPropYMid, .get = [](const ArcEnt& a) -> DbPropValue { return a.MiddlePoint().y; }},
    {.id = kArcPropCcw, .get = [](const ArcEnt& a) -> DbPropValue { return a.sweep >= 0.0; }},
}};

// The rows are a constant expression, so they are complete before this object is constructed,
// whatever the order in which other static objects are set up.
const DbPropTable kArcTable{kArcProps};

} // namespace

const DbPropClass* ZvDbArc::PropClass() const
{
    // All arcs share this one table. It lives as long as the program, so the caller gets a plain
    // pointer that it must not delete, and nothing specific to one arc may be kept in it.
    return &kArcTable;
}
