// ZvDbEllipse's property table: the rows of the property grid, the typed get and put, the texts
// and the undo restorer, one descriptor per property.
#include "engine/entities/ent_ellipse.h"

#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_shared.h"

#include <array>

namespace {

using Ell = ZvDbEllipse;

// Ties the ellipse's property identifiers to typed reads and writes. A property's row reads a
// field or a computed value through its get, and a put, where there is one, hands the new value to
// a setter of the ellipse and returns that setter's result. PropClass gives out the one table for
// all ellipses, so nothing here belongs to a single object.
CGePoint EllStart(const Ell& e)
{
    CGePoint p;
    e.StartPoint(p);
    return p;
}

// Returns the point by value so that a row can take one coordinate from it; the x row and the y
// row each compute it anew.
CGePoint EllEnd(const Ell& e)
{
    CGePoint p;
    e.EndPoint(p);
    return p;
}

// The end points, end angle, length and area have no put: they follow from the centre, radii and
// angles, which are the values to edit. The arc angle uses the SignedAngle form, whereas rotation,
// start and end use Angle. The sector row only ever adds the read-only state, so one set earlier
// survives. The kEllPropFull and kEllPropCcw rows have neither key nor put and serve typed reads
// alone.
constexpr std::array<DbProp<Ell>, 21> kEllipseProps{{
    {.key = u"PROP_ELLIPSE", .edit = kPropEditCaption},
    {.id = kEllPropX, .key = u"PROP_XCEN", .get = [](const Ell& e) -> DbPropValue { return e.centre.x; },
     .put = [](Ell& e, const DbPropValue& v) { return e.SetCenterX(dbReal(v)); }},
    {.id = kEllPropY, .key = u"PROP_YCEN", .get = [](const Ell& e) -> DbPropValue { return e.centre.y; },
     .put = [](Ell& e, const DbPropValue& v) { return e.SetCenterY(dbReal(v)); }},
    {.id = kEllPropX0, .key = u"PROP_XSTA", .get = [](const Ell& e) -> DbPropValue { return EllStart(e).x; }, .flags = kPropFlagReadOnly},
    {.id = kEllPropY0, .key = u"PROP_YSTA", .get = [](const Ell& e) -> DbPropValue { return EllStart(e).y; }, .flags = kPropFlagReadOnly},
    {.id = kEllPropXEnd, .key = u"PROP_XEND", .get = [](const Ell& e) -> DbPropValue { return EllEnd(e).x; }, .flags = kPropFlagReadOnly},
    {.id = kEllPropYEnd, .key = u"PROP_YEND", .get = [](const Ell& e) -> DbPropValue { return EllEnd(e).y; }, .flags = kPropFlagReadOnly},
    {.id = kEllPropR1, .key = u"PROP_ELL_R1", .get = [](const Ell& e) -> DbPropValue { return e.radius1; },
     .put = [](Ell& e, const DbPropValue& v) { return e.SetRadius1(dbReal(v)); }},
    {.id = kEllPropR2, .key = u"PROP_ELL_R2", .get = [](const Ell& e) -> DbPropValue { return e.radius2; },
     .put = [](Ell& e, const DbPropValue& v) { return e.SetRadius2(dbReal(v)); }},
    {.id = kEllPropRatio, .key = u"PROP_ELL_RATIO", .get = [](const Ell& e) -> DbPropValue { return e.Ratio(); },
     .put = [](Ell& e, const DbPropValue& v) { return e.SetRatio(dbReal(v)); }},
    {.id = kEllPropAngle, .key = u"PROP_ROTATION", .get = [](const Ell& e) -> DbPropValue { return e.rotation; },
     .put = [](Ell& e, const DbPropValue& v) { return e.SetAngle(dbReal(v)); }, .form = DbPropForm::Angle},
    {.id = kEllPropAng0, .key = u"PROP_ANGSTA", .get = [](const Ell& e) -> DbPropValue { return e.startAngle; },
     .put = [](Ell& e, const DbPropValue& v) { return e.SetStartAngle(dbReal(v)); }, .form = DbPropForm::Angle},
    {.id = kEllPropAngArc, .key = u"PROP_ANGARC", .get = [](const Ell& e) -> DbPropValue { return e.sweep; },
     .put = [](Ell& e, const DbPropValue& v) { return e.SetArcAngle(dbReal(v)); }, .form = DbPropForm::SignedAngle},
    {.id = kEllPropAngEnd, .key = u"PROP_ANGEND", .get = [](const Ell& e) -> DbPropValue { return e.GetEndAngle(); },
     .form = DbPropForm::Angle, .flags = kPropFlagReadOnly},
    {.id = kEllPropLength, .key = u"PROP_LENGTH", .get = [](const Ell& e) -> DbPropValue { return e.GetLength(); }, .flags = kPropFlagReadOnly},
    {.id = kEllPropArea, .key = u"PROP_AREA", .get = [](const Ell& e) -> DbPropValue { return e.GetArea(); }, .flags = kPropFlagReadOnly},
    // The sector flag means nothing to a full ellipse.
    {.id = kEllPropSector, .key = u"PROP_SECTOR", .edit = kPropEditChoice,
     .get = [](const Ell& e) -> DbPropValue { return e.IsSector(); },
     .put = [](Ell& e, const DbPropValue& v) { return e.SetSector(dbBool(v)); }, .shorts = DbPropShorts::NoYes,
     .row = [](const Ell& e, ZvPropDesc& d) { d.readOnly = d.readOnly || e.IsFull(); }, .kind = DbPropKind::Flag},
    {.id = kEllPropResol, .key = u"PROP_ENT_RESOL", .edit = kPropEditList,
     .get = [](const Ell& e) -> DbPropValue { return e.CurveResolution(); },
     .put = [](Ell& e, const DbPropValue& v) { return e.SetResolution(dbInt(v)); }, .items = kEntCurveResolutions},
    {.id = kEllPropFull, .get = [](const Ell& e) -> DbPropValue { return e.IsFull(); }, .kind = DbPropKind::Flag},
    {.id = kEllPropCcw, .get = [](const Ell& e) -> DbPropValue { return editEllipseIsCcw(e); }, .kind = DbPropKind::Flag},
}};

// The rows are constexpr, so they exist before this table is constructed, even when that happens
// during program start.
const DbPropTable kEllipseTable{kEllipseProps};

} // namespace

const DbPropClass* ZvDbEllipse::PropClass() const
{
    // The table has static storage, so the pointer stays valid after the call and the caller must
    // not delete it.
    return &kEllipseTable;
}
