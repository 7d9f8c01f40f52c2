// ZvDbEllipse's property table: the rows of the property grid, the typed get and put, the texts
// and the undo restorer, one descriptor per property.
#include "engine/entities/ent_ellipse.h"

#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_shared.h"

#include <array>

namespace {

using E = ZvDbEllipse;
using V = DbPropValue;
constexpr int32_t kRo = kPropFlagReadOnly;

constexpr std::array<int32_t, 8> kEllipseResolutionItems{-1, 0, 16, 32, 64, 128, 256, 512};

CGePoint Start(const E& e)
{
    CGePoint p;
    e.StartPoint(p);
    return p;
}

CGePoint End(const E& e)
{
    CGePoint p;
    e.EndPoint(p);
    return p;
}

constexpr std::array<DbProp<E>, 21> kEllipseProps{{
    {.key = u"PROP_ELLIPSE", .edit = kPropEditCaption},
    {.id = kEllPropX, .key = u"PROP_XCEN", .get = [](const E& e) -> V { return e.centre.x; },
     .put = [](E& e, const V& v) { return e.SetCenterX(dbReal(v)); }},
    {.id = kEllPropY, .key = u"PROP_YCEN", .get = [](const E& e) -> V { return e.centre.y; },
     .put = [](E& e, const V& v) { return e.SetCenterY(dbReal(v)); }},
    {.id = kEllPropX0, .key = u"PROP_XSTA", .get = [](const E& e) -> V { return Start(e).x; }, .flags = kRo},
    {.id = kEllPropY0, .key = u"PROP_YSTA", .get = [](const E& e) -> V { return Start(e).y; }, .flags = kRo},
    {.id = kEllPropXEnd, .key = u"PROP_XEND", .get = [](const E& e) -> V { return End(e).x; }, .flags = kRo},
    {.id = kEllPropYEnd, .key = u"PROP_YEND", .get = [](const E& e) -> V { return End(e).y; }, .flags = kRo},
    {.id = kEllPropR1, .key = u"PROP_ELL_R1", .get = [](const E& e) -> V { return e.radius1; },
     .put = [](E& e, const V& v) { return e.SetRadius1(dbReal(v)); }},
    {.id = kEllPropR2, .key = u"PROP_ELL_R2", .get = [](const E& e) -> V { return e.radius2; },
     .put = [](E& e, const V& v) { return e.SetRadius2(dbReal(v)); }},
    {.id = kEllPropRatio, .key = u"PROP_ELL_RATIO", .get = [](const E& e) -> V { return e.Ratio(); },
     .put = [](E& e, const V& v) { return e.SetRatio(dbReal(v)); }},
    {.id = kEllPropAngle, .key = u"PROP_ROTATION", .get = [](const E& e) -> V { return e.rotation; },
     .put = [](E& e, const V& v) { return e.SetAngle(dbReal(v)); }, .form = DbPropForm::Angle},
    {.id = kEllPropAng0, .key = u"PROP_ANGSTA", .get = [](const E& e) -> V { return e.startAngle; },
     .put = [](E& e, const V& v) { return e.SetStartAngle(dbReal(v)); }, .form = DbPropForm::Angle},
    {.id = kEllPropAngArc, .key = u"PROP_ANGARC", .get = [](const E& e) -> V { return e.sweep; },
     .put = [](E& e, const V& v) { return e.SetArcAngle(dbReal(v)); }, .form = DbPropForm::SignedAngle},
    {.id = kEllPropAngEnd, .key = u"PROP_ANGEND", .get = [](const E& e) -> V { return e.GetEndAngle(); },
     .form = DbPropForm::Angle, .flags = kRo},
    {.id = kEllPropLength, .key = u"PROP_LENGTH", .get = [](const E& e) -> V { return e.GetLength(); }, .flags = kRo},
    {.id = kEllPropArea, .key = u"PROP_AREA", .get = [](const E& e) -> V { return e.GetArea(); }, .flags = kRo},
    // The sector flag means nothing to a full ellipse.
    {.id = kEllPropSector, .key = u"PROP_SECTOR", .edit = kPropEditChoice,
     .get = [](const E& e) -> V { return e.IsSector(); },
     .put = [](E& e, const V& v) { return e.SetSector(dbBool(v)); }, .shorts = DbPropShorts::NoYes,
     .row = [](const E& e, ZvPropDesc& d) { d.readOnly = d.readOnly || e.IsFull(); }, .boolAlsoInteger = true},
    {.id = kEllPropResol, .key = u"PROP_ENT_RESOL", .edit = kPropEditList,
     .get = [](const E& e) -> V { return e.CurveResolution(); },
     .put = [](E& e, const V& v) { return e.SetResolution(dbInt(v)); }, .items = kEllipseResolutionItems},
    {.id = kEllPropFull, .get = [](const E& e) -> V { return e.IsFull(); }, .boolAlsoInteger = true},
    {.id = kEllPropCcw, .get = [](const E& e) -> V { return editEllipseIsCcw(e); }, .boolAlsoInteger = true},
}};

const DbPropTable kEllipseTable{kEllipseProps};

} // namespace

const DbPropClass* ZvDbEllipse::PropClass() const
{
    return &kEllipseTable;
}
