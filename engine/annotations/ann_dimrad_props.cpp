// The property tables of the ordinate, radial and diametric dimensions, with the undo restorers
// that put a recorded coordinate back exactly.
#include "engine/annotations/ann_dim_props.h"
#include "engine/annotations/ann_dimrad.h"

#include <array>

namespace {

// The ordinate's coordinates: dx, dy, tx, ty.
template <int32_t which>
constexpr DbProp<ZvDbDimOrd> OrdCoord(int32_t id, std::u16string_view key)
{
    // The coordinate's index is a template argument, so the lambdas use it without a capture. An
    // edit goes through put and the setters; undo goes through restore and StoreCoord, which
    // writes the one coordinate without a report.
    return {.id = id, .key = key,
            .get = [](const ZvDbDimOrd& d) -> DbPropValue {
                // The order must match the numbering StoreCoord uses, or undo would write another
                // coordinate than the one read: 2 is the text point's x in both.
                const std::array<double, 4> v{d.DefPoint().x, d.DefPoint().y, d.TextPos().x, d.TextPos().y};
                return v[which];
            },
            .put = [](ZvDbDimOrd& d, const DbPropValue& v) {
                const double x = dbReal(v);
                // SetDefPointX and SetDefPointY pass the other coordinate on unchanged, so a row
                // edits one axis only.
                if constexpr (which == 0)
                    d.SetDefPointX(x);
                else if constexpr (which == 1)
                    d.SetDefPointY(x);
                else if constexpr (which == 2)
                    d.SetTextPosX(x);
                else
                    d.SetTextPosY(x);
                // The setter's effect is not passed on: true comes back even when the value was
                // already the current one.
                return true;
            },
            .restore = [](ZvDbDimOrd& d, const DbPropValue& v) { d.StoreCoord(which, dbReal(v)); }};
}

// The radial kinds' coordinates: cx, cy, rx, ry, tx, ty.
template <class E, int32_t which>
constexpr DbProp<E> RadCoord(int32_t id, std::u16string_view key)
{
    // E is the concrete class, so the radial and the diametric table share these rows and differ
    // only in the ids. Restore must not use the setters: SetCenter also shifts the text to keep
    // its distance from the circle, while StoreCoord touches nothing but the recorded coordinate.
    return {.id = id, .key = key,
            .get = [](const E& d) -> DbPropValue {
                const std::array<double, 6> v{d.Centre().x,      d.Centre().y,  d.RadiusPoint().x,
                                              d.RadiusPoint().y, d.TextPos().x, d.TextPos().y};
                return v[which];
            },
            .put = [](E& d, const DbPropValue& v) {
                const double x = dbReal(v);
                // The value put may not be the value read back. The text setters call SetTextPos
                // with tolerance -1, which snaps a point within half the scaled text height back
                // onto the ray.
                if constexpr (which == 0)
                    d.SetCenterX(x);
                else if constexpr (which == 1)
                    d.SetCenterY(x);
                else if constexpr (which == 2)
                    d.SetRadiusPointX(x);
                else if constexpr (which == 3)
                    d.SetRadiusPointY(x);
                else if constexpr (which == 4)
                    d.SetTextPosX(x);
                else
                    d.SetTextPosY(x);
                return true;
            },
            .restore = [](E& d, const DbPropValue& v) { d.StoreCoord(which, dbReal(v)); }};
}

constexpr std::array<DbProp<ZvDbDimOrd>, 6> kDimOrdOwn{{
    {.id = kDimOrdPropXOrd, .get = [](const ZvDbDimOrd& d) -> DbPropValue { return d.IsXOrdinate(); },
     .put = [](ZvDbDimOrd& d, const DbPropValue& v) {
         // SetXOrdinate tells whether the axis changed; that answer is dropped, so setting the
         // current axis again also gives true.
         d.SetXOrdinate(dbBool(v));
         return true;
     }},
    OrdCoord<0>(kDimOrdPropDpX, u"PROP_DIM_DPX"),
    OrdCoord<1>(kDimOrdPropDpY, u"PROP_DIM_DPY"),
    OrdCoord<2>(kDimOrdPropTpX, u"PROP_DIM_TPX"),
    OrdCoord<3>(kDimOrdPropTpY, u"PROP_DIM_TPY"),
    annDimElevationProp<ZvDbDimOrd>(),
}};

constexpr std::array<DbProp<ZvDbDimRad>, 6> kDimRadOwn{{
    RadCoord<ZvDbDimRad, 0>(kDimRadPropCpX, u"PROP_DIM_CPX"),
    RadCoord<ZvDbDimRad, 1>(kDimRadPropCpY, u"PROP_DIM_CPY"),
    RadCoord<ZvDbDimRad, 2>(kDimRadPropRpX, u"PROP_DIM_RPX"),
    RadCoord<ZvDbDimRad, 3>(kDimRadPropRpY, u"PROP_DIM_RPY"),
    RadCoord<ZvDbDimRad, 4>(kDimRadPropTpX, u"PROP_DIM_TPX"),
    RadCoord<ZvDbDimRad, 5>(kDimRadPropTpY, u"PROP_DIM_TPY"),
}};

// The rows do not stand in id order: the text point (6077, 6078) comes before the far point (6075,
// 6076). The count must be kept equal to the number of rows, since a larger one would append
// default rows.
constexpr std::array<DbProp<ZvDbDimDia>, 9> kDimDiaOwn{{
    RadCoord<ZvDbDimDia, 0>(kDimDiaPropCpX, u"PROP_DIM_CPX"),
    RadCoord<ZvDbDimDia, 1>(kDimDiaPropCpY, u"PROP_DIM_CPY"),
    RadCoord<ZvDbDimDia, 2>(kDimDiaPropRpX, u"PROP_DIM_RPX"),
    RadCoord<ZvDbDimDia, 3>(kDimDiaPropRpY, u"PROP_DIM_RPY"),
    RadCoord<ZvDbDimDia, 4>(kDimDiaPropTpX, u"PROP_DIM_TPX"),
    RadCoord<ZvDbDimDia, 5>(kDimDiaPropTpY, u"PROP_DIM_TPY"),
    annDimElevationProp<ZvDbDimDia>(),
    // The far point is read only and has no row.
    {.id = kDimDiaPropFpX, .get = [](const ZvDbDimDia& d) -> DbPropValue { return d.GetFarPoint().x; }},
    {.id = kDimDiaPropFpY, .get = [](const ZvDbDimDia& d) -> DbPropValue { return d.GetFarPoint().y; }},
}};

// Each table is the common head rows, the kind's own rows and the common tail rows, instantiated
// for the concrete class so that the getters receive that type.
const DbPropTable kDimOrdTable{
    dbJoinProps(annDimHeadProps<ZvDbDimOrd>(), kDimOrdOwn, annDimTailProps<ZvDbDimOrd>())};
const DbPropTable kDimRadTable{
    dbJoinProps(annDimHeadProps<ZvDbDimRad>(), kDimRadOwn, annDimTailProps<ZvDbDimRad>())};
const DbPropTable kDimDiaTable{
    dbJoinProps(annDimHeadProps<ZvDbDimDia>(), kDimDiaOwn, annDimTailProps<ZvDbDimDia>())};

} // namespace

const DbPropClass* ZvDbDimOrd::PropClass() const
{
    return &kDimOrdTable;
}

const DbPropClass* ZvDbDimRad::PropClass() const
{
    return &kDimRadTable;
}

const DbPropClass* ZvDbDimDia::PropClass() const
{
    // Overrides the radial table, so a diametric dimension reached through a ZvDbDimRad reference
    // still answers to its own ids, 6071 for the centre's x instead of 6086.
    return &kDimDiaTable;
}
