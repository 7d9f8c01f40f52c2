// ZvDbPolyline's grips with their drags, the transforms that report every vertex, and the
// explosions into one polyline of the curve or into lines and arcs.
#include "engine/entities/ent_pline.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

// Mirroring turns a tangent angle through the point this far along it.
inline constexpr double kPlineMirrorReach = 100.0;

// The spline's tangent grips: which of them a polyline has, in grip order after the vertices.
struct PlineTangentGrips {
    bool start = false;
    bool end = false;
};

PlineTangentGrips PlineTangents(const ZvDbPolyline& p)
{
    // Tangent grips exist for the spline kind only, so for other kinds the grip numbers end after
    // the vertices and arcs.
    if (p.Fit() != kPlineFitSpline)
        return {};
    // A closed spline can still have a start grip, but its end grip is withheld even when
    // kPlineHasEndAngle is set.
    return {(p.PlineFlags() & kPlineHasStartAngle) != 0,
            !p.IsPlineClosed() && (p.PlineFlags() & kPlineHasEndAngle) != 0};
}

// The vertex of the n-th arc grip (counted from 0): the n-th vertex with a non-zero value.
ZvVertex* PlineArcGripVertex(const ZvDbPolyline& p, int32_t n)
{
    if (p.Fit() != kPlineFitBulge)
        return nullptr;
    for (int32_t i = 0; i < p.VertexCount(); ++i) {
        ZvVertex* v = p.Vertex(i);
        // The && stops before n is lowered for a straight vertex, so only arcs are counted. With
        // values 0, 0.5, 0, -1 and n = 1, vertex 1 lowers n to 0 and vertex 3 is returned.
        if (v->value != 0.0 && n-- == 0)
            return v;
    }
    return nullptr;
}

// Must count by the same test as PlineArcGripVertex: PutGrip and GetGrip use its result without a
// null check for every n below this count.
int32_t PlineArcGripCount(const ZvDbPolyline& p)
{
    if (p.Fit() != kPlineFitBulge)
        return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < p.VertexCount(); ++i)
        count += p.Vertex(i)->value != 0.0 ? 1 : 0;
    return count;
}

} // namespace

// Grips.

bool ZvDbPolyline::GetGrip(int32_t n, ZvGrip& grip) const
{
    if (n < 0)
        return false;
    grip.entity = const_cast<ZvDbPolyline*>(this);
    grip.index = n;
    grip.angle = 0.0;
    // Grip numbers run through the vertices, then the arcs, then the start and end tangents, and
    // each group subtracts its count before the next is tried. A bulge polyline with 4 vertices
    // and 2 arcs has arc grips 4 and 5; a spline with 4 vertices and both tangents has 4 for the
    // start and 5 for the end. PutGrip has to keep the same order.
    const int32_t count = VertexCount();
    if (n < count) {
        grip.SetPoint(vertices[static_cast<size_t>(n)]->point, kGripPoint);
        return true;
    }
    n -= count;
    const int32_t arcs = PlineArcGripCount(*this);
    if (n < arcs) {
        const ZvVertex* v = PlineArcGripVertex(*this, n);
        CGePoint at = v->point;
        // An arc that cannot be formed keeps its grip on its vertex.
        ZvVertex::GetArcMid(*v, *this, at);
        grip.SetPoint(at, kGripPoint);
        return true;
    }
    n -= arcs;
    const PlineTangentGrips tangents = PlineTangents(*this);
    if (tangents.start && n == 0) {
        grip.SetPoint(vertices.front()->point, kGripAngle2);
        // The start grip shows the stored angle turned back by half a turn, and PutGrip adds kGePi
        // again before storing. The end grip shows endAngle unturned, so the two branches must not
        // be made alike.
        grip.angle = startAngle - kGePi;
        return true;
    }
    // Without a start grip the end tangent moves up to the first number of this group.
    if (tangents.end && n == (tangents.start ? 1 : 0)) {
        grip.SetPoint(vertices.back()->point, kGripAngle2);
        grip.angle = endAngle;
        return true;
    }
    return false;
}

bool ZvDbPolyline::PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update)
{
    if (n < 0)
        return false;
    // An update of 0 is a step of a running drag; another value is the final position.
    const bool final = update != 0;
    DropFitCurve();
    const int32_t count = VertexCount();
    const int32_t arcs = PlineArcGripCount(*this);
    const PlineTangentGrips tangents = PlineTangents(*this);
    if (n < count) {
        ZvVertex::SetPoint(*this, *vertices[static_cast<size_t>(n)], point, n);
        CGeLine handle;
        // Only a running drag shows the handle line, and only for a vertex that GetBezierHandle
        // has one for.
        if (!final && Block() && GetBezierHandle(handle, n)) {
            Block()->dragLine = handle;
            Block()->showDragLine = true;
        }
    } else if (n < count + arcs) {
        ZvVertex::SetArcMid(*PlineArcGripVertex(*this, n - count), *this, point);
    } else if (tangents.start && n == count + arcs) {
        SetStartAngle(geNormAngle(angle + kGePi));
    } else if (tangents.end && n == count + arcs + (tangents.start ? 1 : 0)) {
        SetEndAngle(angle);
    } else {
        return false;
    }
    // Hatches bounded by this polyline are rebuilt at the end of the drag only, not at its
    // intermediate steps.
    if (final && (flags & kEntFlagHatchBoundary) != 0 && Block())
        Block()->UpdateHatchesOf(this);
    return true;
}

// Transforms.

void ZvDbPolyline::ReportVertexMoved(int32_t index, const CGePoint& before, const CGePoint& after)
{
    // No comparison is made here: a purely horizontal move hands over equal old and new y values
    // as well.
    ReportDouble(kVerPropX, index, before.x, after.x);
    ReportDouble(kVerPropY, index, before.y, after.y);
}

void ZvDbPolyline::ReportTransformDone()
{
    // Runs after the last vertex has changed, so the hatches are rebuilt once from the finished
    // outline and not from a half-moved one.
    if (!IsQuiet() && (flags & kEntFlagHatchBoundary) != 0 && Block())
        Block()->UpdateHatchesOf(this);
}

void ZvDbPolyline::Move(const CGePoint& vector)
{
    // The kept curve belongs to the old points and goes first. Bulges and tangent angles do not
    // depend on position, so a move leaves them alone.
    DropFitCurve();
    for (auto& v : vertices) {
        const CGePoint before = v->point;
        v->point = before + vector;
        ReportVertexMoved(v->index, before, v->point);
    }
    ReportTransformDone();
}

void ZvDbPolyline::Scale(const CGePoint& base, double sx, double sy)
{
    DropFitCurve();
    // Only one negative factor turns arcs over: sx = -1 and sy = 1 give a product of -1, while two
    // factors of -1 amount to a half turn and keep each bulge's sign.
    const bool reverse = fit == kPlineFitBulge && sx * sy < 0.0;
    for (auto& v : vertices) {
        const CGePoint before = v->point;
        v->point = {base.x + sx * (before.x - base.x), base.y + sy * (before.y - base.y)};
        ReportVertexMoved(v->index, before, v->point);
        if (reverse) {
            const double old = v->value;
            // Negating 0.0 would store a negative zero, so a straight segment gets a plain 0.0.
            v->value = old == 0.0 ? 0.0 : -old;
            ReportDouble(kVerPropBulge, v->index, old, v->value);
        }
    }
    // A factor below 0 mirrors the spline's tangents with its vertices, as Mirror does.
    if (fit == kPlineFitSpline && sx != 0.0 && sy != 0.0 && (sx < 0.0 || sy < 0.0)) {
        // Scales the direction (cos a, sin a) per axis and reads the angle back. With sx = -1, sy
        // = 1 and a = 0, the vector (1, 0) becomes (-1, 0) and atan2 gives pi. A zero factor could
        // shrink the vector to (0, 0), which has no direction, hence the tests above.
        const auto scaled = [&](double a) { return geNormAngle(std::atan2(sy * std::sin(a), sx * std::cos(a))); };
        startAngle = scaled(startAngle);
        endAngle = scaled(endAngle);
    }
    ReportTransformDone();
}

void ZvDbPolyline::Rotate(const CGePoint& base, double angle)
{
    DropFitCurve();
    for (auto& v : vertices) {
        // geRotatePoint works in place, so the old point must be copied before the call for the
        // report.
        const CGePoint before = v->point;
        geRotatePoint(v->point, base, angle);
        ReportVertexMoved(v->index, before, v->point);
    }
    // The spline's tangents turn with its vertices, or its curve would change shape. Only the
    // spline kind reads them, and only its snapshot holds them for a preview to put back.
    if (fit == kPlineFitSpline) {
        startAngle = geNormAngle(startAngle + angle);
        endAngle = geNormAngle(endAngle + angle);
    }
    ReportTransformDone();
}

void ZvDbPolyline::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    // front() and back() below need at least one vertex.
    if (vertices.empty())
        return;
    DropFitCurve();
    const CGeLine axis{p1, p2};
    // Both ends are saved before the loop, because the tangents must be laid out from the
    // unmirrored points.
    const CGePoint first = vertices.front()->point;
    const CGePoint last = vertices.back()->point;
    for (auto& v : vertices) {
        const CGePoint before = v->point;
        geMirrorPoint(v->point, axis);
        ReportVertexMoved(v->index, before, v->point);
        if (fit == kPlineFitBulge && v->value != 0.0) {
            const double old = v->value;
            // A reflection reverses the turning sense of an arc, so the bulge changes sign to keep
            // the arc on the matching side of its mirrored chord.
            v->value = -old;
            ReportDouble(kVerPropBulge, v->index, old, v->value);
        }
    }
    clockwise = !clockwise;
    // Mirrors the end and a second point along its tangent, then measures the angle between them.
    // Across the axis x = 0, a tangent of 0 at (10, 0) becomes the pair (-10, 0) and (-110, 0),
    // which gives pi.
    const auto mirrored = [&](const CGePoint& from, double a) {
        CGePoint at = from;
        CGePoint towards{from.x + kPlineMirrorReach * std::cos(a), from.y + kPlineMirrorReach * std::sin(a)};
        geMirrorPoint(at, axis);
        geMirrorPoint(towards, axis);
        return geAngle(at, towards);
    };
    startAngle = mirrored(first, startAngle);
    endAngle = mirrored(last, endAngle);
    ReportTransformDone();
}

void ZvDbPolyline::Displace(const CGePoint&) {}

// Explosions.

bool ZvDbPolyline::Explode(int32_t* counter, ZvDbEntity** first)
{
    ZvDbBlock* home = Block();
    if (!home)
        return false;
    const ZvDrwSettings& settings = DrawingSettings();
    // A straight polyline is refused before anything is created unless the setting allows it.
    if (IsStraight() && !settings.explodeToSimplePlines)
        return false;
    // The first new piece is found later as the successor of this entity, so it must be read
    // before anything is added.
    auto* lastBefore = static_cast<ZvDbEntity*>(home->Entities().Last());
    int32_t made = 0;
    if (settings.explodePlinesToLinesArcs && IsArcKind()) {
        made = ExplodeToLinesArcs(*home);
        if (made == 0)
            return false;
    } else {
        std::vector<CGePoint> curve;
        // A resolution of -1 is replaced by 0 only while the curve is generated; the old value is
        // stored again right after, before any return.
        const int32_t keep = CurveResolution();
        if (keep == -1)
            StoreCurveResolution(0);
        GenerateCurve(curve, {});
        StoreCurveResolution(keep);
        if (curve.size() < 2)
            return false;
        ZvDbPolyline* piece = entAddPolyline(*home, kPlineFitBulge, false, nullptr);
        if (!piece)
            return false;
        piece->CopyCommon(*this, true);
        for (const CGePoint& p : curve)
            piece->AddVertex(p, 0.0, 0.0, 0.0);
        piece->SetClosed(IsPlineClosed());
        // The piece is reported once, here, after its Update: its construction ends unreported.
        const bool skip = home->skipNextReport;
        home->skipNextReport = true;
        piece->EndConstruction();
        // The earlier value is restored instead of false, so a skip that was already set outlives
        // this call.
        home->skipNextReport = skip;
        home->Drawing().OnEntityAdded(*piece, false);
        made = 1;
    }
    if (counter)
        *counter = made;
    if (first)
        *first = lastBefore ? lastBefore->NextEntity() : home->FirstEntity();
    return true;
}

int32_t ZvDbPolyline::ExplodeToLinesArcs(ZvDbBlock& target) const
{
    const DbExplodePieces pieces = dbExplodePieces();
    int32_t made = 0;
    const auto take = [&](ZvDbEntity* piece) {
        // A factory that answers null adds nothing and is not counted, so Explode can take a count
        // of 0 as failure.
        if (!piece)
            return;
        piece->CopyCommon(*this, true);
        piece->Update();
        target.Drawing().OnEntityAdded(*piece, false);
        ++made;
    };
    // Corners whose tangent points meet leave no straight piece between them.
    const auto line = [&](const CGePoint& a, const CGePoint& b) {
        if (pieces.line && !(a == b))
            take(pieces.line(target, a, b));
    };
    const auto arcOrLine = [&](const CGePoint& a, const CGePoint& b, double bulge) {
        CGeArc arc;
        // A zero bulge, an absent arc factory or an arc that SetSEB refuses falls back to a line
        // between the same ends.
        if (bulge != 0.0 && pieces.arc && arc.SetSEB(a, b, bulge))
            take(pieces.arc(target, arc.centre, arc.radius, arc.startAngle, arc.sweep));
        else
            line(a, b);
    };
    const size_t n = vertices.size();
    const bool closed = IsPlineClosed();
    if (fit == kPlineFitBulge) {
        // SegmentTarget gives the first vertex for the last one of a closed polyline and null for
        // an open one, so the closing segment needs no case of its own.
        for (const auto& v : vertices)
            if (const ZvVertex* to = v->SegmentTarget())
                arcOrLine(v->point, to->point, v->value);
        return made;
    }
    if (fit != kPlineFitRound || n < 2)
        return made;
    const std::vector<RoundCorner> corners = RoundCorners();
    const bool chamfer = (plineFlags & kPlineChamfer) != 0;
    const auto corner = [&](const RoundCorner& c) {
        if (c.rounded && chamfer)
            line(c.in, c.out);
        else if (c.rounded)
            arcOrLine(c.in, c.out, c.bulge);
    };
    // A closed outline starts with its first corner and ends back at it.
    CGePoint running = closed ? corners.front().out : vertices.front()->point;
    if (closed)
        corner(corners.front());
    // Corner i belongs to vertex i. With n = 4 an open outline visits corners 1 and 2, as its ends
    // are no corners; a closed one visits 1, 2 and 3, corner 0 being done above.
    for (size_t i = 1; i + 1 < n || (closed && i < n); ++i) {
        line(running, corners[i].in);
        corner(corners[i]);
        running = corners[i].out;
    }
    line(running, closed ? corners.front().in : vertices.back()->point);
    return made;
}
