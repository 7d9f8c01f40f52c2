// The angular dimension's property table: 16 rows with three points, 18 with two lines, the
// coordinates under their second ids, the extension lines by text only, and the undo restorers
// that put a recorded value back exactly.
#include "engine/annotations/ann_dim_props.h"
#include "engine/annotations/ann_dimang.h"

#include <array>
#include <cmath>

namespace {

bool AngThreePoints(const ZvDbDimAng& d)
{
    return !d.TwoLines();
}

bool AngTwoLines(const ZvDbDimAng& d)
{
    return d.TwoLines();
}

// Coordinate `which` (0 to 11: cx, cy, dp1 x, y ... dp4 x, y, arc point x, y) under an id; a row
// only where the key is given, shown by the mode test. The arc point is derived: Update moves it
// onto the arc.
// A row of one mode only serves its text in that mode.
template <int32_t which>
constexpr DbProp<ZvDbDimAng> AngCoord(int32_t id, std::u16string_view key = {}, bool (*shows)(const ZvDbDimAng&) = nullptr,
                          bool modeOnly = false)
{
    return {.id = id, .key = key,
            .get = [](const ZvDbDimAng& d) -> DbPropValue { return d.Coord(which); },
            .put = [](ZvDbDimAng& d, const DbPropValue& v) {
                d.SetCoord(which, dbReal(v));
                return true;
            },
            .shows = shows,
            .undo = which >= 10 ? DbPropUndo::Derived : DbPropUndo::Own,
            .texts = modeOnly ? DbPropTexts::WhileShown : DbPropTexts::Always,
            .restore = [](ZvDbDimAng& d, const DbPropValue& v) { d.StoreCoord(which, dbReal(v)); }};
}

template <int32_t line>
constexpr DbProp<ZvDbDimAng> AngExtLine(int32_t id, std::u16string_view key)
{
    return {.id = id, .key = key, .edit = kPropEditChoice,
            .get = [](const ZvDbDimAng& d) -> DbPropValue { return d.ExtLineShown(line); },
            .put = [](ZvDbDimAng& d, const DbPropValue& v) { return line == 1 ? d.SetExtLine1(dbBool(v)) : d.SetExtLine2(dbBool(v)); },
            .shorts = DbPropShorts::NoYes,
            .text = [](const ZvDbDimAng& d) -> std::u16string { return d.ExtLineShown(line) ? u"1" : u"0"; },
            .putText = [](ZvDbDimAng& d, std::u16string_view text) {
                double value = 0.0;
                if (!dbParseNumber(text, value))
                    return false;
                const bool shown = std::trunc(value) != 0.0;
                return line == 1 ? d.SetExtLine1(shown) : d.SetExtLine2(shown);
            },
            .kind = DbPropKind::TextOnly, .restore = [](ZvDbDimAng& d, const DbPropValue& v) { d.StoreExtLine(line, dbBool(v)); }};
}

constexpr std::array<DbProp<ZvDbDimAng>, 26> kDimAngOwn{{
    AngCoord<0>(kDimAngPropCpX, u"PROP_DIM_CPX", AngThreePoints, true),
    AngCoord<1>(kDimAngPropCpY, u"PROP_DIM_CPY", AngThreePoints, true),
    AngCoord<2>(kDimAngPropDp1X, u"PROP_DIM_DP1X", AngThreePoints),
    AngCoord<3>(kDimAngPropDp1Y, u"PROP_DIM_DP1Y", AngThreePoints),
    AngCoord<2>(kDimAngPropDp1X, u"PROP_DIM_V11X", AngTwoLines),
    AngCoord<3>(kDimAngPropDp1Y, u"PROP_DIM_V11Y", AngTwoLines),
    AngCoord<6>(kDimAngPropDp3X, u"PROP_DIM_V12X", AngTwoLines, true),
    AngCoord<7>(kDimAngPropDp3Y, u"PROP_DIM_V12Y", AngTwoLines, true),
    AngCoord<4>(kDimAngPropDp2X, u"PROP_DIM_DP2X", AngThreePoints),
    AngCoord<5>(kDimAngPropDp2Y, u"PROP_DIM_DP2Y", AngThreePoints),
    AngCoord<4>(kDimAngPropDp2X, u"PROP_DIM_V21X", AngTwoLines),
    AngCoord<5>(kDimAngPropDp2Y, u"PROP_DIM_V21Y", AngTwoLines),
    AngCoord<8>(kDimAngPropDp4X, u"PROP_DIM_V22X", AngTwoLines, true),
    AngCoord<9>(kDimAngPropDp4Y, u"PROP_DIM_V22Y", AngTwoLines, true),
    AngCoord<10>(kDimAngPropApX, u"PROP_DIM_APX"),
    AngCoord<11>(kDimAngPropApY, u"PROP_DIM_APY"),
    AngExtLine<1>(kDimAngPropExt1, u"PROP_DIM_EXT1"),
    AngExtLine<2>(kDimAngPropExt2, u"PROP_DIM_EXT2"),
    {.id = kDimAngPropRad, .key = u"PROP_DIM_RAD", .get = [](const ZvDbDimAng& d) -> DbPropValue { return d.Radius(); },
     .flags = kPropFlagReadOnly},
    {.id = kDimAngPropTPos, .key = u"PROP_DIM_TPOS", .get = [](const ZvDbDimAng& d) -> DbPropValue { return d.TextPos(); },
     .put = [](ZvDbDimAng& d, const DbPropValue& v) { return d.SetTextPos(dbReal(v)); },
     .restore = [](ZvDbDimAng& d, const DbPropValue& v) { d.StoreTextPos(dbReal(v)); }},
    // Without rows: the mode and the coordinates under the ids of the lines' points.
    {.id = kDimAngProp3Pnt, .get = [](const ZvDbDimAng& d) -> DbPropValue { return !d.TwoLines(); }},
    {.id = kDimAngProp2Line, .get = [](const ZvDbDimAng& d) -> DbPropValue { return d.TwoLines(); }},
    AngCoord<2>(kDimAngPropL1P1X),
    AngCoord<3>(kDimAngPropL1P1Y),
    AngCoord<4>(kDimAngPropL2P1X),
    AngCoord<5>(kDimAngPropL2P1Y),
}};

const DbPropTable kDimAngTable{
    dbJoinProps(annDimHeadProps<ZvDbDimAng>(), kDimAngOwn,
                annDimTailProps<ZvDbDimAng>([](const ZvDbDimAng& d) { return d.FormatAngle(); }))};

} // namespace

const DbPropClass* ZvDbDimAng::PropClass() const
{
    return &kDimAngTable;
}
