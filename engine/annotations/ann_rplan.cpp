// ZvDbRPlan and ZvRPlanRec: the vertex list with its reported edits, the curve and move checks,
// Update (deflections, curve layout, stations, validity), snapshots and grips.
#include "engine/annotations/ann_rplan.h"

#include "engine/database/db_block.h"
#include "engine/database/db_grip.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A vertex's whole state as a snapshot holds it.
struct RPlanVertexState {
    // Snapshots copy this struct as raw bytes in both directions, so every member has to stay
    // trivially copyable.
    CGePoint point;
    double radius;
    double entryLength;
    double exitLength;
    double startStation;
    double endStation;
    // The size of the turn without its sign; the side is kept in the curve.
    double deflection;
    CGeTransCurve curve;
    uint8_t invalid;
};

bool RPlanCurveValue(double v)
{
    // Zero is allowed and stands for no curve or no transition; NaN and infinity fail.
    return std::isfinite(v) && v >= 0.0;
}

// The turn at V from P to N, positive for a left (counter-clockwise) turn.
double RPlanTurn(const CGePoint& p, const CGePoint& v, const CGePoint& n)
{
    // With P (0,0), V (10,0) and N (10,10) the directions from V are pi and pi/2, so d is pi/2 and
    // the turn is +pi/2, a left one. With N at (10,-10) d is -pi/2, wraps to 3pi/2, and the turn
    // is -pi/2. Straight on gives 0.
    double d = geAngle(v, p) - geAngle(v, n);
    if (d < 0.0)
        d += kGeTwoPi;
    return kGePi - d;
}

// The vertex lists of the change reports: each vertex's x, y, R, L1 and L2 as the 16 hexadecimal
// digits of their bits, so that undo puts them back exactly.
constexpr std::u16string_view kRPlanHexDigits = u"0123456789abcdef";
constexpr size_t kRPlanHexPerValue = 16;
// The order x, y, R, L1, L2 is fixed by VertexText and read back by index in RestoreVertexText;
// change both together.
constexpr size_t kRPlanValuesPerVertex = 5;

void RPlanPutHex(std::u16string& out, double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // Highest digit first and leading zeros kept, so each value has the same width: 1.0 becomes
    // 3ff0000000000000.
    for (int shift = 60; shift >= 0; shift -= 4)
        out.push_back(kRPlanHexDigits[(bits >> shift) & 0xF]);
}

bool RPlanGetHex(std::u16string_view text, double& v)
{
    if (text.size() != kRPlanHexPerValue)
        return false;
    uint64_t bits = 0;
    for (const char16_t c : text) {
        const size_t digit = kRPlanHexDigits.find(c);
        if (digit == std::u16string_view::npos)
            return false;
        bits = (bits << 4) | digit;
    }
    std::memcpy(&v, &bits, sizeof v);
    // Any 16 digits form some bit pattern, including NaN and infinity, which no vertex may hold.
    return std::isfinite(v);
}

} // namespace

// Vertices.

ZvRPlanRec::ZvRPlanRec(ZvDbRPlan* ownerPlan, const CGePoint& p, double r, double l1, double l2)
    : CYqObject(0, 0, kRPlanVertexFamily), point(p), radius(r), entryLength(l1), exitLength(l2), plan(ownerPlan)
{
}

void ZvRPlanRec::InitCopy(const ZvRPlanRec& source)
{
    // The owning plan is not copied; it stays the one given to the constructor. The computed
    // values come along because Clone itself runs no Update on the copies.
    point = source.point;
    radius = source.radius;
    entryLength = source.entryLength;
    exitLength = source.exitLength;
    startStation = source.startStation;
    endStation = source.endStation;
    deflection = source.deflection;
    curve = source.curve;
    invalid = false;
}

void ZvRPlanRec::SetCurveParams(double r, double l1, double l2)
{
    radius = r;
    entryLength = l1;
    exitLength = l2;
    invalid = false;
    // The old layout belongs to the old values; the next Update solves it again.
    curve = CGeTransCurve{};
}

double ZvRPlanRec::IncomingDirection() const
{
    // The first vertex has no incoming line and gives 0, which is also a real direction, so test
    // PrevRec where the difference matters.
    return PrevRec() ? geAngle(PrevRec()->point, point) : 0.0;
}

double ZvRPlanRec::OutgoingDirection() const
{
    return NextRec() ? geAngle(point, NextRec()->point) : 0.0;
}

bool ZvRPlanRec::CurvePoint(double s, CGePoint& out, double* direction) const
{
    // Without a curve the call is skipped and out and direction stay untouched.
    return HasCurve() && geTransitionCurvePoint(curve, s, IncomingDirection(), point, out, direction);
}

// The plan.

ZvDbRPlan::ZvDbRPlan(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypeRPlan, ownerBlock, entityId)
{
    flags &= ~kEntFlagClosed;
}

ZvDbRPlan::~ZvDbRPlan() = default;

ZvDbRPlan* annAsRPlan(ZvDbEntity* entity)
{
    return entity && entity->TypeCode() == kEntTypeRPlan ? dynamic_cast<ZvDbRPlan*>(entity) : nullptr;
}

const ZvDbRPlan* annAsRPlan(const ZvDbEntity* entity)
{
    // The cast only reuses the lookup above; the entity is not changed, and the result is const
    // again.
    return annAsRPlan(const_cast<ZvDbEntity*>(entity));
}

ZvDbEntity* ZvDbRPlan::Clone(ZvDbBlock& target) const
{
    auto made = std::make_unique<ZvDbRPlan>(&target);
    for (const ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec()) {
        auto copy = std::make_unique<ZvRPlanRec>(made.get(), v->point, v->radius, v->entryLength, v->exitLength);
        copy->InitCopy(*v);
        // Linked directly, so nothing is reported; the copy's current vertex ends up being its
        // last one, whatever it was in the source.
        made->current = made->Link(std::move(copy), nullptr);
    }
    made->reserved = reserved;
    made->showMarkers = showMarkers;
    made->markerSize = markerSize;
    return target.AddEntity(std::move(made));
}

ZvRPlanRec* ZvDbRPlan::Link(std::unique_ptr<ZvRPlanRec> made, ZvRPlanRec* before)
{
    ZvRPlanRec* linked = nullptr;
    if (!before)
        linked = vertices.Append(std::move(made));
    else if (ZvRPlanRec* prev = before->PrevRec())
        linked = vertices.InsertAfter(prev, std::move(made));
    else
        linked = vertices.Prepend(std::move(made));
    // Counted only when the list took the vertex, so count keeps matching the list that index
    // checks and snapshot sizes rely on.
    if (linked)
        ++count;
    return linked;
}

template <class Edit>
auto ZvDbRPlan::Reported(Edit&& edit)
{
    // The texts cost a walk over all vertices each, so a quiet plan builds none.
    const bool heard = !IsQuiet();
    const std::u16string before = heard ? VertexText() : std::u16string{};
    // The edit has to return a value, since a void result could not be stored here; that is why
    // ClearVertices returns true inside its lambda.
    auto result = edit();
    if (heard) {
        const std::u16string after = VertexText();
        if (after != before)
            ReportStr(kRPlanPropNVers, before, after);
    }
    return result;
}

ZvRPlanRec* ZvDbRPlan::AddVertex(const CGePoint& p, double r, double l1, double l2)
{
    return InsertVertex(p, r, l1, l2, nullptr);
}

ZvRPlanRec* ZvDbRPlan::InsertVertex(const CGePoint& p, double r, double l1, double l2, ZvRPlanRec* before)
{
    // Checked before Reported, so a refused vertex builds no text. The place to insert must belong
    // to this plan, or the vertex would be linked through another plan's list.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !RPlanCurveValue(r) || !RPlanCurveValue(l1) ||
        !RPlanCurveValue(l2) || (before && !Holds(before)))
        return nullptr;
    return Reported([&] {
        ZvRPlanRec* made = Link(std::make_unique<ZvRPlanRec>(this, p, r, l1, l2), before);
        if (made)
            current = made;
        // Only the length is reset; curves and stations wait for the next Update.
        length = 0.0;
        return made;
    });
}

bool ZvDbRPlan::DeleteVertex(ZvRPlanRec* vertex)
{
    // The last vertex cannot be deleted, so one of the two neighbours below exists; ClearVertices
    // is the way to empty a plan.
    if (!vertex || !Holds(vertex) || count <= 1)
        return false;
    return Reported([&] {
        // Chosen before the deletion, while the vertex can still be asked for its neighbours.
        current = vertex->PrevRec() ? vertex->PrevRec() : vertex->NextRec();
        vertices.Delete(vertex);
        --count;
        length = 0.0;
        Update();
        // The neighbours now meet at other angles and distances, and their curves may no longer
        // fit. Dropping them inside the same edit puts both changes into one report.
        if (!valid)
            DropInvalidCurves();
        return true;
    });
}

void ZvDbRPlan::ClearVertices()
{
    Reported([&] {
        vertices.Clear();
        count = 0;
        current = nullptr;
        length = 0.0;
        return true;
    });
}

bool ZvDbRPlan::SetCurve(ZvRPlanRec* vertex, double r, double l1, double l2)
{
    if (!vertex || !Holds(vertex) || !RPlanCurveValue(r) || !RPlanCurveValue(l1) || !RPlanCurveValue(l2))
        return false;
    const ZvRPlanRec* p = vertex->PrevRec();
    const ZvRPlanRec* n = vertex->NextRec();
    // The end vertices have no turn, so they take no curve.
    if (!p || !n)
        return false;
    // The room is the line's length less the gap and the tangent the neighbour's curve already
    // uses. On a line of 100 with a neighbour's tangent of 30, the new tangent must stay below 70
    // less the gap.
    const double roomBefore = geDistance(vertex->point, p->point) - kRPlanCurveGap - p->T2();
    const double roomAfter = geDistance(vertex->point, n->point) - kRPlanCurveGap - n->T1();
    const double turn = RPlanTurn(p->point, vertex->point, n->point);
    // Solved in a scratch curve first, so a refusal leaves the vertex as it was.
    CGeTransCurve scratch;
    if (!geTransitionCurveSolve(scratch, turn >= 0.0, std::fabs(turn), r, l1, l2) ||
        !(scratch.entryTangent < roomBefore) || !(scratch.exitTangent < roomAfter))
        return false;
    return Reported([&] {
        vertex->SetCurveParams(r, l1, l2);
        Update();
        return true;
    });
}

bool ZvDbRPlan::SetVertexPos(ZvRPlanRec* vertex, const CGePoint& p)
{
    if (!vertex || !Holds(vertex) || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    // The move is tried on the plan itself and taken back when the layout fails, since moving one
    // vertex also changes the turns at both its neighbours.
    const CGePoint old = vertex->point;
    vertex->point = p;
    Update();
    // The flag speaks for the whole plan, so a failing curve at any vertex refuses the move.
    if (!valid) {
        vertex->point = old;
        // Needed again to bring back the extents, curves and stations of the old position.
        Update();
        return false;
    }
    // Reported as the move from the old point, which the plan no longer holds.
    if (!IsQuiet() && !(old == p)) {
        const std::u16string after = VertexText();
        // VertexText reads only positions and curve values, so the old point can be put back for a
        // moment without an Update.
        vertex->point = old;
        const std::u16string before = VertexText();
        vertex->point = p;
        ReportStr(kRPlanPropNVers, before, after);
    }
    return true;
}

void ZvDbRPlan::ClearInvalidCurves()
{
    Reported([&] {
        DropInvalidCurves();
        return true;
    });
}

void ZvDbRPlan::DropInvalidCurves()
{
    for (ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec())
        if (v->invalid)
            v->SetCurveParams(0.0, 0.0, 0.0);
}

bool ZvDbRPlan::SetCurrentVertex(int32_t index)
{
    ZvRPlanRec* v = GetVertexAt(index);
    if (!v)
        return false;
    current = v;
    return true;
}

int32_t ZvDbRPlan::GetCurrentIndex() const
{
    int32_t i = 0;
    for (const ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec(), ++i)
        if (v == current)
            return i;
    // Also the answer for an empty plan, where there is no current vertex.
    return -1;
}

ZvRPlanRec* ZvDbRPlan::GetVertexAt(int32_t index) const
{
    if (index < 0 || index >= count)
        return nullptr;
    ZvRPlanRec* v = FirstVertex();
    for (int32_t i = 0; v && i < index; ++i)
        v = v->NextRec();
    return v;
}

ZvRPlanRec* ZvDbRPlan::FindVertexAt(const CGePoint& p, double tolerance) const
{
    for (ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec())
        if (std::fabs(v->point.x - p.x) < tolerance && std::fabs(v->point.y - p.y) < tolerance)
            return v;
    return nullptr;
}

bool ZvDbRPlan::SetShowMarkers(bool on)
{
    return ChangeBool(showMarkers, on, kRPlanPropMarkArc);
}

bool ZvDbRPlan::SetMarkerSize(double size)
{
    return std::isfinite(size) && ChangeDouble(markerSize, size, kRPlanPropMarkSize);
}

// The reported vertex lists.

std::u16string ZvDbRPlan::VertexText() const
{
    std::u16string out;
    out.reserve(static_cast<size_t>(count) * (kRPlanValuesPerVertex * (kRPlanHexPerValue + 1)));
    for (const ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec()) {
        for (const double value : {v->point.x, v->point.y, v->radius, v->entryLength, v->exitLength}) {
            RPlanPutHex(out, value);
            out.push_back(u' ');
        }
        // The last space becomes the separator, so each vertex takes exactly 5 * 17 = 85
        // characters.
        out.back() = u';';
    }
    return out;
}

bool ZvDbRPlan::RestoreVertexText(std::u16string_view text)
{
    // Everything is parsed and checked here before the plan is touched, so bad text changes
    // nothing.
    std::vector<std::array<double, kRPlanValuesPerVertex>> read;
    const size_t step = kRPlanValuesPerVertex * (kRPlanHexPerValue + 1);
    // Empty text passes and leads to a plan without vertices.
    if (text.size() % step != 0)
        return false;
    for (size_t at = 0; at < text.size(); at += step) {
        std::array<double, kRPlanValuesPerVertex> values{};
        for (size_t i = 0; i < kRPlanValuesPerVertex; ++i)
            if (!RPlanGetHex(text.substr(at + i * (kRPlanHexPerValue + 1), kRPlanHexPerValue), values[i]))
                return false;
        if (!RPlanCurveValue(values[2]) || !RPlanCurveValue(values[3]) || !RPlanCurveValue(values[4]))
            return false;
        read.push_back(values);
    }
    // Kept as an index because the current vertex itself may be deleted below.
    const int32_t currentIndex = GetCurrentIndex();
    // The vertices the plan has keep their identity (and their hosts' handles) where they can.
    ZvRPlanRec* v = FirstVertex();
    for (const auto& values : read) {
        // Past the plan's last vertex new ones are appended; their next is null, so the following
        // round appends again.
        if (!v)
            v = Link(std::make_unique<ZvRPlanRec>(this, CGePoint{}, 0.0, 0.0, 0.0), nullptr);
        v->point = {values[0], values[1]};
        v->SetCurveParams(values[2], values[3], values[4]);
        v = v->NextRec();
    }
    while (v) {
        // Fetched first, because the deleted vertex can no longer be asked.
        ZvRPlanRec* following = v->NextRec();
        vertices.Delete(v);
        --count;
        v = following;
    }
    // With index 4 and three vertices left, the last one, index 2, becomes current; without a
    // current vertex the last is taken too. An empty plan gives index -1 and so null.
    current = GetVertexAt(std::min(currentIndex < 0 ? count - 1 : currentIndex, count - 1));
    length = 0.0;
    return true;
}

// Update.

void ZvDbRPlan::Update()
{
    length = 0.0;
    valid = true;
    if (!FirstVertex()) {
        SetExtents({});
        return;
    }
    CGeRect box{FirstVertex()->point.x, FirstVertex()->point.y, FirstVertex()->point.x, FirstVertex()->point.y};
    for (ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec()) {
        box.left = std::min(box.left, v->point.x);
        box.right = std::max(box.right, v->point.x);
        box.bottom = std::min(box.bottom, v->point.y);
        box.top = std::max(box.top, v->point.y);
        // Cleared for all vertices first, since the passes below only ever set the mark, and the
        // station pass sets it on two vertices at once.
        v->invalid = false;
    }
    SetExtents(box);

    for (ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec()) {
        const ZvRPlanRec* p = v->PrevRec();
        const ZvRPlanRec* n = v->NextRec();
        // The end vertices get an empty curve, also when they had one before a neighbour was
        // deleted.
        if (!p || !n) {
            v->curve = CGeTransCurve{};
            v->deflection = 0.0;
            continue;
        }
        const double turn = RPlanTurn(p->point, v->point, n->point);
        v->deflection = std::fabs(turn);
        if (!geTransitionCurveSolve(v->curve, turn >= 0.0, std::fabs(turn), v->radius, v->entryLength,
                                    v->exitLength)) {
            // A curve that cannot be laid out counts as none: no stale tangents for the stations.
            v->curve = CGeTransCurve{};
            // The side is kept even without a curve, because the deflection has lost its sign.
            v->curve.left = turn >= 0.0 ? 1 : 0;
            v->invalid = true;
            valid = false;
        }
    }

    ZvRPlanRec* a = FirstVertex();
    a->startStation = 0.0;
    a->endStation = 0.0;
    for (ZvRPlanRec* b = a->NextRec(); b; a = b, b = b->NextRec()) {
        // What is left of the line between the two curves: 100 long with tangents of 30 and 25
        // leaves 45. Below zero the curves overlap, and both vertices are marked since either
        // could be the one to change.
        const double straight = geDistance(a->point, b->point) - a->T2() - b->T1();
        if (straight < 0.0) {
            valid = false;
            a->invalid = true;
            b->invalid = true;
        }
        length += straight;
        // With a straight of 75 from the start and a curve 48 long, the vertex runs from station
        // 75 to 123, and the next straight counts on from 123. The last vertex has no curve, so
        // both its stations are the plan's length.
        b->startStation = length;
        b->endStation = length;
        if (b->NextRec()) {
            length += b->curve.totalLength;
            b->endStation = length;
        }
    }
}

bool ZvDbRPlan::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    return HitRectByItems(rect, crossing, step);
}

// Snapshots.

int32_t ZvDbRPlan::GetSnapshotSize() const
{
    return count * static_cast<int32_t>(sizeof(RPlanVertexState));
}

bool ZvDbRPlan::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // A larger buffer is accepted here, while RestoreSnapshot wants the exact size.
    if (buffer.size() < static_cast<size_t>(GetSnapshotSize()))
        return false;
    uint8_t* at = buffer.data();
    for (const ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec(), at += sizeof(RPlanVertexState)) {
        // Padding included: the snapshot's bytes are compared, and "{}" leaves padding to the compiler.
        RPlanVertexState s;
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        s.point = v->point;
        s.radius = v->radius;
        s.entryLength = v->entryLength;
        s.exitLength = v->exitLength;
        s.startStation = v->startStation;
        s.endStation = v->endStation;
        s.deflection = v->deflection;
        s.curve = v->curve;
        s.invalid = v->invalid ? 1 : 0;
        std::memcpy(at, &s, sizeof s);
    }
    return true;
}

bool ZvDbRPlan::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    // A snapshot of another number of vertices belongs to another plan: nothing is written.
    if (buffer.size() != static_cast<size_t>(GetSnapshotSize()))
        return false;
    // Copied into real structs first, as a byte buffer promises no alignment, and all are checked
    // before the first vertex is written.
    std::vector<RPlanVertexState> states(static_cast<size_t>(count));
    if (!states.empty())
        std::memcpy(states.data(), buffer.data(), buffer.size());
    for (const RPlanVertexState& s : states)
        if (!std::isfinite(s.point.x) || !std::isfinite(s.point.y) || !RPlanCurveValue(s.radius) ||
            !RPlanCurveValue(s.entryLength) || !RPlanCurveValue(s.exitLength))
            return false;
    size_t i = 0;
    for (ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec(), ++i) {
        const RPlanVertexState& s = states[i];
        // Written directly, without a report; stations, deflection and curve come from the
        // snapshot instead of being solved again.
        v->point = s.point;
        v->radius = s.radius;
        v->entryLength = s.entryLength;
        v->exitLength = s.exitLength;
        v->startStation = s.startStation;
        v->endStation = s.endStation;
        v->deflection = s.deflection;
        v->curve = s.curve;
        v->invalid = s.invalid != 0;
    }
    return true;
}

// Grips.

bool ZvDbRPlan::GetGrip(int32_t n, ZvGrip& grip) const
{
    const ZvRPlanRec* v = GetVertexAt(n);
    if (!v)
        return false;
    // The grip number is the vertex index, which PutGrip uses to find the vertex again.
    grip.Init(const_cast<ZvDbRPlan*>(this), n, v->point, kGripPoint);
    return true;
}

bool ZvDbRPlan::PutGrip(int32_t n, const CGePoint& p, double, int32_t)
{
    // A number out of range gives null, which SetVertexPos refuses; a drag to a place where the
    // curves do not fit leaves the vertex where it was.
    return SetVertexPos(GetVertexAt(n), p);
}
