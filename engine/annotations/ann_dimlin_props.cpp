// The property tables of the rotated and aligned dimensions: the dimension rows every kind shows
// (style, measurement, override) around each kind's coordinates, with their undo restorers.
#include "engine/annotations/ann_dim_props.h"
#include "engine/annotations/ann_dimlin.h"
#include "engine/geometry/ge_angle.h"

#include <array>

namespace {

// The coordinates in StoreCoord's order: x1, y1, x2, y2, tx, ty.
inline constexpr std::array<std::u16string_view, 6> kDimCoordKeys{u"PROP_DIM_DP1X", u"PROP_DIM_DP1Y",
                                                                  u"PROP_DIM_DP2X", u"PROP_DIM_DP2Y",
                                                                  u"PROP_DIM_TPX",  u"PROP_DIM_TPY"};

// The switch runs on a template argument, so each table row gets its own captureless reader. The
// numbering has to stay that of kDimCoordKeys and StoreCoord; index 5, the text point's y, falls
// to the default branch.
template <int32_t which>
double CoordOf(const ZvDbDimLin& d)
{
    switch (which) {
    case 0: return d.DefPoint1().x;
    case 1: return d.DefPoint1().y;
    case 2: return d.DefPoint2().x;
    case 3: return d.DefPoint2().y;
    case 4: return d.TextPos().x;
    default: return d.TextPos().y;
    }
}

// Writes go through the reporting setters, and the text rows snap with the style's tolerance.
// SetDefPoint1X and its siblings call the virtual SetDefPoint1 or SetDefPoint2, so the same row
// works on an aligned dimension, whose overrides make the rotation follow the points.
template <int32_t which>
void PutCoord(ZvDbDimLin& d, double v)
{
    switch (which) {
    case 0: d.SetDefPoint1X(v); break;
    case 1: d.SetDefPoint1Y(v); break;
    case 2: d.SetDefPoint2X(v); break;
    case 3: d.SetDefPoint2Y(v); break;
    case 4: d.SetTextPosX(v); break;
    default: d.SetTextPosY(v); break;
    }
}

// Undo puts the recorded coordinate back as it was, without the text point's snapping.
template <int32_t which>
constexpr DbProp<ZvDbDimLin> Coord(int32_t id)
{
    return {.id = id, .key = kDimCoordKeys[which], .get = [](const ZvDbDimLin& d) -> DbPropValue { return CoordOf<which>(d); },
            .put = [](ZvDbDimLin& d, const DbPropValue& v) {
                PutCoord<which>(d, dbReal(v));
                return true;
            },
            .restore = [](ZvDbDimLin& d, const DbPropValue& v) { d.StoreCoord(which, dbReal(v)); }};
}

// Undo stores the angle silently, and since StoreAngle keeps what it is given, the value is
// normalised here first.
constexpr std::array<DbProp<ZvDbDimLin>, 7> kDimLinOwn{{
    {.id = kDimLinPropAngle, .key = u"PROP_DIM_ANGLE", .get = [](const ZvDbDimLin& d) -> DbPropValue { return d.RotationAngle(); },
     .put = [](ZvDbDimLin& d, const DbPropValue& v) {
         d.SetAngle(dbReal(v));
         return true;
     },
     .form = DbPropForm::Angle, .restore = [](ZvDbDimLin& d, const DbPropValue& v) { d.StoreAngle(geNormAngle(dbReal(v))); }},
    Coord<0>(kDimLinPropDp1X),
    Coord<1>(kDimLinPropDp1Y),
    Coord<2>(kDimLinPropDp2X),
    Coord<3>(kDimLinPropDp2Y),
    Coord<4>(kDimLinPropTpX),
    Coord<5>(kDimLinPropTpY),
}};

// There is no angle row, because an aligned dimension takes its rotation from the definition
// points. The rows are typed on the base class, whose accessors the aligned kind inherits.
constexpr std::array<DbProp<ZvDbDimLin>, 6> kDimAliOwn{{
    Coord<0>(kDimAliPropDp1X),
    Coord<1>(kDimAliPropDp1Y),
    Coord<2>(kDimAliPropDp2X),
    Coord<3>(kDimAliPropDp2Y),
    Coord<4>(kDimAliPropTpX),
    Coord<5>(kDimAliPropTpY),
}};

// One table serves all entities of a kind; PropClass hands out its address, so it has to keep
// static lifetime.
const DbPropTable kDimLinTable{dbJoinProps(annDimHeadProps<ZvDbDimLin>(), kDimLinOwn, annDimTailProps<ZvDbDimLin>())};
const DbPropTable kDimAliTable{dbJoinProps(annDimHeadProps<ZvDbDimLin>(), kDimAliOwn, annDimTailProps<ZvDbDimLin>())};

} // namespace

const DbPropClass* ZvDbDimLin::PropClass() const
{
    return &kDimLinTable;
}

const DbPropClass* ZvDbDimAli::PropClass() const
{
    return &kDimAliTable;
}
