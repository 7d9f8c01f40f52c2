// ZvVertex: the segment and arc values of a polyline vertex, its reporting and silent setters,
// and its typed properties through the value registers.
#include "engine/entities/ent_pline.h"

#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <numbers>

namespace {

// The arc angle setter takes a sweep this near a full turn as straight.
inline constexpr double kVertexFullTurnSlack = 0.001;

// A bulge the arc setters may store: 0 for straight, too flat or too sharp arcs.
double VertexUsableBulge(double b)
{
    const double m = std::fabs(b);
    // NaN and infinity also end as 0, so the segment turns straight and no unusable bulge is
    // stored.
    return (std::isfinite(b) && m >= kPlineStraightBulge && m <= kPlineMaxBulge) ? b : 0.0;
}

// A vertex about to change: its polyline's kept curve goes.
void VertexDropCurve(const ZvVertex& vertex)
{
    if (ZvDbPolyline* owner = vertex.Owner())
        owner->DropFitCurve();
}

} // namespace

ZvVertex::ZvVertex(const CGePoint& p, ZvDbPolyline* ownerPline, double v, double w0, double w1)
    : point(p), value(v), startWidth(w0), endWidth(w1), owner(ownerPline)
{
}

// The index is left out of the copy, because it describes a place in the source's polyline only.
ZvVertex::ZvVertex(const ZvVertex& source, ZvDbPolyline* ownerPline)
    : point(source.point), z(source.z), value(source.value), startWidth(source.startWidth),
      endWidth(source.endWidth), owner(ownerPline)
{
}

int32_t ZvVertex::GetIndex() const
{
    // The stored index counts only while the owner confirms that it holds this vertex; otherwise
    // the answer is -1.
    return owner && owner->Owns(this) ? index : -1;
}

const ZvVertex* ZvVertex::Next() const
{
    // Does not wrap: the last vertex has no next one even in a closed polyline. Use SegmentTarget
    // where the closing segment matters.
    return owner && index >= 0 ? owner->Vertex(index + 1) : nullptr;
}

const ZvVertex* ZvVertex::Prev() const
{
    return owner && index > 0 ? owner->Vertex(index - 1) : nullptr;
}

ZvVertex* ZvVertex::Next()
{
    return owner && index >= 0 ? owner->Vertex(index + 1) : nullptr;
}

ZvVertex* ZvVertex::Prev()
{
    return owner && index > 0 ? owner->Vertex(index - 1) : nullptr;
}

// Finds the vertex that ends the segment starting here, non-const because the silent setters move
// it. In a closed polyline of 3 vertices, vertex 2 leads to vertex 0. A closed polyline with a
// single vertex has no segment, as its first vertex is this one.
ZvVertex* ZvVertex::MutableTarget() const
{
    if (!owner || index < 0)
        return nullptr;
    if (ZvVertex* next = owner->Vertex(index + 1))
        return next;
    if (owner->IsPlineClosed() && owner->FirstVertex() != this)
        return owner->FirstVertex();
    return nullptr;
}

const ZvVertex* ZvVertex::SegmentTarget() const
{
    return MutableTarget();
}

double ZvVertex::GetSegDx() const
{
    const ZvVertex* t = SegmentTarget();
    // An absent segment also answers 0, here and in the three getters below; a caller that must
    // tell the cases apart has to ask SegmentTarget.
    return t ? t->point.x - point.x : 0.0;
}

double ZvVertex::GetSegDy() const
{
    const ZvVertex* t = SegmentTarget();
    return t ? t->point.y - point.y : 0.0;
}

double ZvVertex::GetSegAngle() const
{
    const ZvVertex* t = SegmentTarget();
    return t ? geAngle(point, t->point) : 0.0;
}

double ZvVertex::GetSegLength() const
{
    const ZvVertex* t = SegmentTarget();
    return t ? geDistance(point, t->point) : 0.0;
}

bool ZvVertex::SegmentArc(CGeArc& arc) const
{
    // Built on Next, so the arc getters below answer 0 for the closing segment of a closed
    // polyline. GetArcMid uses SegmentTarget and does cover that segment.
    const ZvVertex* next = Next();
    return next && value != 0.0 && arc.SetSEB(point, next->point, value);
}

double ZvVertex::GetSegArcAngle() const
{
    CGeArc arc;
    return SegmentArc(arc) ? arc.sweep : 0.0;
}

double ZvVertex::GetSegArcHeight() const
{
    CGeArc arc;
    return SegmentArc(arc) ? arc.GetSagitta() : 0.0;
}

double ZvVertex::GetSegArcLength() const
{
    CGeArc arc;
    // The sweep carries a sign, the length does not: a quarter turn either way at radius 10 gives
    // about 15.708.
    return SegmentArc(arc) ? std::fabs(arc.sweep) * arc.radius : 0.0;
}

double ZvVertex::GetSegArcRadius() const
{
    CGeArc arc;
    return SegmentArc(arc) ? arc.radius : 0.0;
}

bool ZvVertex::GetArcMid(const ZvVertex& vertex, const ZvDbPolyline& polyline, CGePoint& out)
{
    // The out point is written on success only. GetGrip relies on this, as it fills in the
    // vertex's own point beforehand.
    if (polyline.Fit() != kPlineFitBulge || vertex.value == 0.0)
        return false;
    const ZvVertex* target = vertex.SegmentTarget();
    CGeArc arc;
    if (!target || !arc.SetSEB(vertex.point, target->point, vertex.value))
        return false;
    editArcMidPoint(arc, out);
    return true;
}

void ZvVertex::SetArcMid(ZvVertex& vertex, ZvDbPolyline& polyline, const CGePoint& p)
{
    if (polyline.Fit() != kPlineFitBulge || vertex.value == 0.0)
        return;
    const ZvVertex* target = vertex.SegmentTarget();
    if (!target)
        return;
    CGeArc arc;
    // Fits an arc through the start, the dragged point and the segment's end. If none can be
    // formed, or its bulge is outside the usable range, the segment becomes straight; it then
    // loses its arc grip, and the grips of later arcs move down by one.
    const double bulge = arc.Set3P(vertex.point, p, target->point) ? VertexUsableBulge(arc.GetBulge()) : 0.0;
    const double old = vertex.value;
    polyline.DropFitCurve();
    vertex.value = bulge;
    if (bulge != old)
        polyline.ReportDouble(kVerPropBulge, polyline.IndexOfVertex(&vertex), old, bulge);
}

// Reporting setters.

namespace {

// True means that a change was reported. A quiet polyline stores the value and drops its kept
// curve yet answers false, just like an unchanged value, so false does not prove that nothing
// changed.
bool VertexSetReported(ZvDbPolyline& polyline, double& field, double v, int32_t propId, int32_t index)
{
    if (field == v)
        return false;
    polyline.DropFitCurve();
    // The field is a reference into the vertex, so the old value has to be saved before the store.
    const double old = field;
    field = v;
    if (polyline.IsQuiet())
        return false;
    polyline.ReportDouble(propId, index, old, v);
    return true;
}

} // namespace

bool ZvVertex::SetX(ZvDbPolyline& polyline, ZvVertex& vertex, int32_t index, double x)
{
    return VertexSetReported(polyline, vertex.point.x, x, kVerPropX, index);
}

bool ZvVertex::SetY(ZvDbPolyline& polyline, ZvVertex& vertex, int32_t index, double y)
{
    return VertexSetReported(polyline, vertex.point.y, y, kVerPropY, index);
}

bool ZvVertex::SetZ(ZvDbPolyline& polyline, ZvVertex& vertex, int32_t index, double zValue)
{
    return VertexSetReported(polyline, vertex.z, zValue, kVerPropZ, index);
}

bool ZvVertex::SetBulge(ZvDbPolyline& polyline, ZvVertex& vertex, int32_t index, double bulge)
{
    return VertexSetReported(polyline, vertex.value, bulge, kVerPropBulge, index);
}

void ZvVertex::SetPoint(ZvDbPolyline& polyline, ZvVertex& vertex, const CGePoint& p, int32_t index)
{
    if (p == vertex.point)
        return;
    // Each setter skips an unchanged coordinate: a move from (1, 2) to (1, 5) reports y alone.
    SetX(polyline, vertex, index, p.x);
    SetY(polyline, vertex, index, p.y);
}

// Silent segment setters.

bool ZvVertex::SetSegDx(double d)
{
    // The four setters from here to SetSegLength keep this vertex fixed and move the segment's
    // end. On the last vertex of a closed polyline that end is the first vertex, so the outline's
    // start moves.
    VertexDropCurve(*this);
    ZvVertex* t = MutableTarget();
    if (!t)
        return false;
    // With this x at 10 and d = 5 the target goes to x = 15 and keeps its y.
    t->point.x = point.x + d;
    return true;
}

bool ZvVertex::SetSegDy(double d)
{
    VertexDropCurve(*this);
    ZvVertex* t = MutableTarget();
    if (!t)
        return false;
    t->point.y = point.y + d;
    return true;
}

bool ZvVertex::SetSegAngle(double a)
{
    VertexDropCurve(*this);
    ZvVertex* t = MutableTarget();
    if (!t)
        return false;
    // The target turns about this vertex at its present distance. Coincident points have no
    // distance to keep, so the target stays, and the answer is still true because a segment
    // exists.
    const double l = geDistance(point, t->point);
    if (l > 0.0)
        gePolarPoint(point, a, l, t->point);
    return true;
}

bool ZvVertex::SetSegLength(double l)
{
    VertexDropCurve(*this);
    ZvVertex* t = MutableTarget();
    if (!t)
        return false;
    // A length of 0 or less has no point along the segment: the target stays.
    if (l > 0.0)
        gePolarPoint(point, geAngle(point, t->point), l, t->point);
    return true;
}

bool ZvVertex::SetSegArcAngle(double a)
{
    VertexDropCurve(*this);
    const ZvVertex* next = Next();
    if (!next)
        return false;
    // The limit is about 6.28219, so a sweep of 6.283 is stored as straight. An arc between two
    // different ends cannot make a full turn.
    if (a == 0.0 || std::fabs(a) >= 2.0 * std::numbers::pi - kVertexFullTurnSlack) {
        value = 0.0;
        return true;
    }
    CGeArc arc;
    // A sweep that forms no arc also leaves the segment straight and still answers true, unlike
    // the length and radius setters, which then keep the old value.
    value = arc.SetSEA(point, next->point, a) ? arc.GetBulge() : 0.0;
    return true;
}

bool ZvVertex::SetSegArcHeight(double h)
{
    VertexDropCurve(*this);
    const ZvVertex* next = Next();
    if (!next)
        return false;
    if (h == 0.0) {
        value = 0.0;
        return true;
    }
    // Coincident ends have no chord to measure the height against.
    const double halfChord = geDistance(point, next->point) / 2.0;
    // A bulge is the arc's height over half its chord: a chord of 10 and a height of 2.5 give 2.5
    // / 5 = 0.5.
    const double bulge = std::fabs(h) / halfChord;
    // A chord of 0 makes the quotient infinite, and the negated comparison catches a NaN distance
    // too; both leave before the value is touched.
    if (!(halfChord > 0.0) || !std::isfinite(bulge))
        return false;
    // The sign of h is ignored. The arc stays on the side it already bends to, and a straight
    // segment gets a positive bulge.
    value = value < 0.0 ? -bulge : bulge;
    return true;
}

bool ZvVertex::SetSegArcLength(double l)
{
    VertexDropCurve(*this);
    const ZvVertex* next = Next();
    CGeArc arc;
    // The length is taken without its sign, so the present value's sign chooses the side. If
    // SetSEL refuses, the old bulge remains.
    if (!next || !arc.SetSEL(point, next->point, value < 0.0, std::fabs(l)))
        return false;
    value = arc.GetBulge();
    return true;
}

bool ZvVertex::SetSegArcRadius(double r)
{
    VertexDropCurve(*this);
    const ZvVertex* next = Next();
    CGeArc arc;
    // As with the length, the side comes from the present value and a refused radius changes
    // nothing.
    if (!next || !arc.SetSER(point, next->point, value < 0.0, false, std::fabs(r)))
        return false;
    value = arc.GetBulge();
    return true;
}

// Typed properties: stored directly, without a report or an undo record; the host ends its edit
// with the polyline calls that recompute it.

namespace {

using Ver = ZvVertex;

// A real field of the vertex.
template <double Ver::*Field>
constexpr DbProp<Ver> VertexField(int32_t id)
{
    // The put's comma expression stores the number and then yields true, so a plain field accepts
    // any real value without a range check.
    return {.id = id,
            .get = [](const Ver& v) -> DbPropValue { return v.*Field; },
            .put = [](Ver& v, const DbPropValue& x) { return (v.*Field = dbReal(x), true); },
            .undo = DbPropUndo::Silent};
}

// A value of the vertex's segment: the put needs the segment and answers its setter.
template <double (Ver::*Get)() const, bool (Ver::*Set)(double), bool Wraps>
constexpr DbProp<Ver> VertexSegment(int32_t id)
{
    // Wraps must agree with the setter: true for those that use MutableTarget and so reach the
    // closing segment, false for the arc setters, which need Next. A mismatch would offer a put
    // that its setter then refuses.
    return {.id = id,
            .get = [](const Ver& v) -> DbPropValue { return (v.*Get)(); },
            .put = [](Ver& v, const DbPropValue& x) { return (v.*Set)(dbReal(x)); },
            .undo = DbPropUndo::Silent,
            .takes = [](const Ver& v) { return (Wraps ? v.SegmentTarget() : v.Next()) != nullptr; }};
}

// The size must be kept equal to the number of rows, since a missing row would leave a
// value-initialized entry. Several rows share one field: radius and bulge both read and write the
// value, and fix is true while it is 0. Index, first and last have no put.
constexpr std::array<DbProp<Ver>, 19> kVertexProps{{
    {.id = kVerPropX,
     .get = [](const Ver& v) -> DbPropValue { return v.point.x; },
     .put = [](Ver& v, const DbPropValue& x) { return (v.point.x = dbReal(x), true); },
     .undo = DbPropUndo::Silent},
    {.id = kVerPropY,
     .get = [](const Ver& v) -> DbPropValue { return v.point.y; },
     .put = [](Ver& v, const DbPropValue& x) { return (v.point.y = dbReal(x), true); },
     .undo = DbPropUndo::Silent},
    VertexField<&Ver::z>(kVerPropZ),
    {.id = kVerPropFix,
     .get = [](const Ver& v) -> DbPropValue { return v.value == 0.0; },
     .put = [](Ver& v, const DbPropValue& x) { return (v.SetFix(dbBool(x)), true); },
     .undo = DbPropUndo::Silent},
    VertexField<&Ver::value>(kVerPropRadius),
    {.id = kVerPropIndex, .get = [](const Ver& v) -> DbPropValue { return v.GetIndex(); }},
    {.id = kVerPropFirst, .get = [](const Ver& v) -> DbPropValue { return v.Prev() == nullptr; }},
    {.id = kVerPropLast, .get = [](const Ver& v) -> DbPropValue { return v.Next() == nullptr; }},
    VertexField<&Ver::startWidth>(kVerPropW0),
    VertexField<&Ver::endWidth>(kVerPropW1),
    VertexSegment<&Ver::GetSegDx, &Ver::SetSegDx, true>(kVerPropSegDx),
    VertexSegment<&Ver::GetSegDy, &Ver::SetSegDy, true>(kVerPropSegDy),
    VertexSegment<&Ver::GetSegAngle, &Ver::SetSegAngle, true>(kVerPropSegAng),
    VertexSegment<&Ver::GetSegLength, &Ver::SetSegLength, true>(kVerPropSegLen),
    VertexField<&Ver::value>(kVerPropBulge),
    VertexSegment<&Ver::GetSegArcAngle, &Ver::SetSegArcAngle, false>(kVerPropSegArcAng),
    VertexSegment<&Ver::GetSegArcHeight, &Ver::SetSegArcHeight, false>(kVerPropSegArcH),
    VertexSegment<&Ver::GetSegArcLength, &Ver::SetSegArcLength, false>(kVerPropSegArcLen),
    VertexSegment<&Ver::GetSegArcRadius, &Ver::SetSegArcRadius, false>(kVerPropSegArcRad),
}};

const DbPropTyped kVertexTable{kVertexProps};

} // namespace

bool ZvVertex::GetProp(int32_t propId) const
{
    return kVertexTable.GetOf(*this, propId);
}

bool ZvVertex::PutProp(int32_t propId, int32_t valueType)
{
    // The plain rows store without dropping the kept curve themselves, so it is dropped here for
    // all, even if the put is then refused.
    VertexDropCurve(*this);
    return kVertexTable.PutOf(*this, owner, propId, valueType);
}
