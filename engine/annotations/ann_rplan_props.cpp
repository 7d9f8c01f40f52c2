// ZvDbRPlan's property table: the plan's values, the current vertex's values (26 grid rows in
// all), and the vertex table that serves a vertex's own handle.
#include "engine/annotations/ann_rplan.h"

#include "engine/database/db_format.h"
#include "engine/database/db_prop_table.h"

#include <array>

namespace {

using Plan = ZvDbRPlan;
using RPlanRecord = ZvRPlanRec;

// The straight before this vertex's curve, taken as a difference of stations, so it is only as
// current as the last Update: a predecessor ending at 120 and a start at 150 give 30. The first
// vertex has no such straight and gives 0.
double RPlanLine1(const RPlanRecord& v)
{
    return v.PrevRec() ? v.startStation - v.PrevRec()->endStation : 0.0;
}

// The straight after the curve, the same length that RPlanLine1 gives for the next vertex; 0 for
// the last one.
double RPlanLine2(const RPlanRecord& v)
{
    return v.NextRec() ? v.NextRec()->startStation - v.endStation : 0.0;
}

// Every vertex value, by its identifier.
struct RPlanVertexValue {
    int32_t id;
    double (*get)(const RPlanRecord&);
    DbPropForm form;
};

// The one place that ties an identifier to its getter and display form; both the plan's rows for
// the current vertex and the rows of a vertex's own handle draw on it. Lookup goes by identifier,
// so the order here is free, but the array size must match the entries, since a spare element
// would be left with a null getter.
constexpr std::array<RPlanVertexValue, 20> kRPlanVertexValues{{
    {kRPVerPropX, [](const RPlanRecord& v) { return v.point.x; }, DbPropForm::Own},
    {kRPVerPropY, [](const RPlanRecord& v) { return v.point.y; }, DbPropForm::Own},
    {kRPVerPropAngle, [](const RPlanRecord& v) { return v.deflection; }, DbPropForm::Angle},
    {kRPVerPropDirAng, [](const RPlanRecord& v) { return v.OutgoingDirection(); }, DbPropForm::Angle},
    {kRPVerPropR, [](const RPlanRecord& v) { return v.radius; }, DbPropForm::Own},
    {kRPVerPropL1, [](const RPlanRecord& v) { return v.entryLength; }, DbPropForm::Own},
    {kRPVerPropL2, [](const RPlanRecord& v) { return v.exitLength; }, DbPropForm::Own},
    {kRPVerPropAngL1, [](const RPlanRecord& v) { return v.curve.entryAngle; }, DbPropForm::Angle},
    {kRPVerPropAngArc, [](const RPlanRecord& v) { return v.curve.arcAngle; }, DbPropForm::Angle},
    {kRPVerPropAngL2, [](const RPlanRecord& v) { return v.curve.exitAngle; }, DbPropForm::Angle},
    {kRPVerPropBisec, [](const RPlanRecord& v) { return v.curve.external; }, DbPropForm::Own},
    {kRPVerPropDomer, [](const RPlanRecord& v) { return v.curve.surplus; }, DbPropForm::Own},
    {kRPVerPropArcLen, [](const RPlanRecord& v) { return v.curve.arcLength; }, DbPropForm::Own},
    {kRPVerPropCurLen, [](const RPlanRecord& v) { return v.curve.totalLength; }, DbPropForm::Own},
    {kRPVerPropLine1, RPlanLine1, DbPropForm::Own},
    {kRPVerPropT1, [](const RPlanRecord& v) { return v.T1(); }, DbPropForm::Own},
    {kRPVerPropT2, [](const RPlanRecord& v) { return v.T2(); }, DbPropForm::Own},
    {kRPVerPropLine2, RPlanLine2, DbPropForm::Own},
    {kRPVerPropDist1, [](const RPlanRecord& v) { return v.startStation; }, DbPropForm::Own},
    {kRPVerPropDist2, [](const RPlanRecord& v) { return v.endStation; }, DbPropForm::Own},
}};

// The row builders call this while the constexpr tables are being built, where reaching the throw
// is a compile error. An identifier missing from kRPlanVertexValues therefore stops the build
// instead of failing at run time.
constexpr const RPlanVertexValue& RPlanValueOf(int32_t id)
{
    for (const RPlanVertexValue& v : kRPlanVertexValues)
        if (v.id == id)
            return v;
    throw "no such vertex property";
}

// The identifier is a template argument, so every row gets a plain function of its own that needs
// no captured state.
template <int32_t Id>
DbPropValue RPlanOwnValue(const RPlanRecord& v)
{
    return RPlanValueOf(Id).get(v);
}

// A row for a vertex's own handle: it has no key and no setter, just the identifier, the getter
// and the form.
template <int32_t Id>
constexpr DbProp<RPlanRecord> RPlanOwnRow()
{
    return {.id = Id, .get = RPlanOwnValue<Id>, .form = RPlanValueOf(Id).form};
}

// The current vertex's value; 0 without one, which the plan's GetProp refuses before.
template <int32_t Id>
DbPropValue RPlanCurrentValue(const Plan& p)
{
    return p.CurrentVertex() ? RPlanValueOf(Id).get(*p.CurrentVertex()) : 0.0;
}

// Serves as the hasText test of the current-vertex rows, so that the placeholder 0 of
// RPlanCurrentValue is not taken for a real value.
bool RPlanHasCurrent(const Plan& p)
{
    return p.CurrentVertex() != nullptr;
}

// Marks the row as unavailable while no vertex is current; the other fields of the description
// stay as they were.
void RPlanVertexRow(const Plan& p, ZvPropDesc& desc)
{
    if (!p.CurrentVertex())
        desc.unavailable = true;
}

// Builds a plan row that follows whichever vertex is current. It is read-only because a vertex's
// position and curve are changed through SetVertexPos and SetCurve, which check the fit with the
// neighbours and can refuse.
template <int32_t Id>
constexpr DbProp<Plan> RPlanCurrentRow(std::u16string_view key)
{
    return {.id = Id,
            .key = key,
            .get = RPlanCurrentValue<Id>,
            .form = RPlanValueOf(Id).form,
            .flags = kPropFlagReadOnly,
            .row = RPlanVertexRow,
            .hasText = RPlanHasCurrent};
}

// Text that is not an integer leaves the current vertex alone, because SetCurrentVertex is then
// not called; otherwise its own answer is passed on.
bool RPlanPutIndex(Plan& p, std::u16string_view text)
{
    int32_t index = 0;
    return dbParseInteger(text, index) && p.SetCurrentVertex(index);
}

// Takes any integer, with every nonzero one meaning on, so 2 switches the markers on just as 1
// does. Only text that does not parse is refused.
bool RPlanPutMarkers(Plan& p, std::u16string_view text)
{
    int32_t on = 0;
    if (!dbParseInteger(text, on))
        return false;
    p.SetShowMarkers(on != 0);
    return true;
}

// Seven rows for the plan itself, two of them captions, then 19 for the current vertex. The vertex
// value kRPVerPropDomer has no row here and is served by the vertex table alone. The
// kRPlanPropNVers row is a read-only count, yet vertex edits are reported under the same
// identifier with whole vertex lists as their texts; the factory's restorer picks those records
// out before the table sees them.
constexpr std::array<DbProp<Plan>, 26> kRPlanProps{{
    {.key = u"PROP_RPLAN", .edit = kPropEditCaption},
    {.id = kRPlanPropLen, .key = u"PROP_RPLAN_LEN", .get = [](const Plan& p) -> DbPropValue { return p.Length(); },
     .flags = kPropFlagReadOnly},
    {.id = kRPlanPropMarkArc, .key = u"PROP_RPLAN_MARKARC", .edit = kPropEditChoice,
     .get = [](const Plan& p) -> DbPropValue { return p.ShowMarkers(); },
     .put = [](Plan& p, const DbPropValue& v) { return p.SetShowMarkers(dbBool(v)); }, .shorts = DbPropShorts::NoYes,
     .putText = RPlanPutMarkers, .kind = DbPropKind::Flag},
    {.id = kRPlanPropMarkSize, .key = u"PROP_RPLAN_MARKSIZE", .get = [](const Plan& p) -> DbPropValue { return p.MarkerSize(); },
     .put = [](Plan& p, const DbPropValue& v) { return p.SetMarkerSize(dbReal(v)); }},
    {.id = kRPlanPropNVers, .key = u"PROP_RPLAN_NVERS", .get = [](const Plan& p) -> DbPropValue { return p.VertexCount(); },
     .flags = kPropFlagReadOnly},
    {.key = u"PROP_RPLAN_VER", .edit = kPropEditCaption},
    // Choosing the current vertex changes no drawing: nothing is reported.
    {.id = kRPlanPropIVer, .key = u"PROP_RPLAN_IVER", .get = [](const Plan& p) -> DbPropValue { return p.GetCurrentIndex(); },
     .put = [](Plan& p, const DbPropValue& v) { return p.SetCurrentVertex(dbInt(v)); }, .putText = RPlanPutIndex,
     .undo = DbPropUndo::Silent},
    RPlanCurrentRow<kRPVerPropX>(u"PROP_RPLAN_X"),
    RPlanCurrentRow<kRPVerPropY>(u"PROP_RPLAN_Y"),
    RPlanCurrentRow<kRPVerPropAngle>(u"PROP_RPLAN_ANGLE"),
    RPlanCurrentRow<kRPVerPropDirAng>(u"PROP_RPLAN_DIRANG"),
    RPlanCurrentRow<kRPVerPropR>(u"PROP_RPLAN_R"),
    RPlanCurrentRow<kRPVerPropL1>(u"PROP_RPLAN_L1"),
    RPlanCurrentRow<kRPVerPropArcLen>(u"PROP_RPLAN_ARCLEN"),
    RPlanCurrentRow<kRPVerPropL2>(u"PROP_RPLAN_L2"),
    RPlanCurrentRow<kRPVerPropAngL1>(u"PROP_RPLAN_ANGL1"),
    RPlanCurrentRow<kRPVerPropAngArc>(u"PROP_RPLAN_ANGARC"),
    RPlanCurrentRow<kRPVerPropAngL2>(u"PROP_RPLAN_ANGL2"),
    RPlanCurrentRow<kRPVerPropBisec>(u"PROP_RPLAN_BISEC"),
    RPlanCurrentRow<kRPVerPropLine1>(u"PROP_RPLAN_LINE1"),
    RPlanCurrentRow<kRPVerPropT1>(u"PROP_RPLAN_T1"),
    RPlanCurrentRow<kRPVerPropT2>(u"PROP_RPLAN_T2"),
    RPlanCurrentRow<kRPVerPropLine2>(u"PROP_RPLAN_LINE2"),
    RPlanCurrentRow<kRPVerPropDist1>(u"PROP_RPLAN_DIST1"),
    RPlanCurrentRow<kRPVerPropCurLen>(u"PROP_RPLAN_CURVLEN"),
    RPlanCurrentRow<kRPVerPropDist2>(u"PROP_RPLAN_DIST2"),
}};

const DbPropTable kRPlanTable{kRPlanProps};

// All 20 vertex values under the same identifiers as the plan's rows, so a value reads alike
// through the plan, when that vertex is current, and through the vertex's own handle.
constexpr std::array<DbProp<RPlanRecord>, 20> kRPlanVertexProps{{
    RPlanOwnRow<kRPVerPropX>(),      RPlanOwnRow<kRPVerPropY>(),      RPlanOwnRow<kRPVerPropAngle>(),
    RPlanOwnRow<kRPVerPropDirAng>(), RPlanOwnRow<kRPVerPropR>(),      RPlanOwnRow<kRPVerPropL1>(),
    RPlanOwnRow<kRPVerPropL2>(),     RPlanOwnRow<kRPVerPropAngL1>(),  RPlanOwnRow<kRPVerPropAngArc>(),
    RPlanOwnRow<kRPVerPropAngL2>(),  RPlanOwnRow<kRPVerPropBisec>(),  RPlanOwnRow<kRPVerPropDomer>(),
    RPlanOwnRow<kRPVerPropArcLen>(), RPlanOwnRow<kRPVerPropCurLen>(), RPlanOwnRow<kRPVerPropLine1>(),
    RPlanOwnRow<kRPVerPropT1>(),     RPlanOwnRow<kRPVerPropT2>(),     RPlanOwnRow<kRPVerPropLine2>(),
    RPlanOwnRow<kRPVerPropDist1>(),  RPlanOwnRow<kRPVerPropDist2>(),
}};

const DbPropTyped kRPlanVertexTable{kRPlanVertexProps};

} // namespace

// One static table serves all plans, so the caller gets a shared pointer that it must not delete.
const DbPropClass* ZvDbRPlan::PropClass() const
{
    return &kRPlanTable;
}

// Without this test the getter's 0 would pass for a real value: with no current vertex, 10046 is
// refused while 6311 still answers. The refused range runs to 10070, beyond the last identifier in
// use, 10060.
bool ZvDbRPlan::GetProp(int32_t propId)
{
    if (propId >= kRPVerPropFirst && propId <= kRPVerPropLast && !CurrentVertex())
        return false;
    return ZvDbEntity::GetProp(propId);
}

// Reads this record itself, whichever vertex the plan has current, so no test for a current vertex
// is needed here.
bool ZvRPlanRec::GetProp(int32_t propId) const
{
    return kRPlanVertexTable.GetOf(*this, propId);
}
