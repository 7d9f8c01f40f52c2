// Polyline editing: vertex queries, replacing the vertex list, regular polygons and arrows,
// inserting and moving vertices, corner fillets and rounding parameters, rectangle recognition.
#include "engine/entities/ent_pline.h"

#include "engine/base/yqxmltran.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_fillet.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_corner.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The new vertex of the grip menu's insertion lands this many pixels away.
inline constexpr double kPlineInsertPixels = 50.0;
// Regular polygons have this many sides at most.
inline constexpr int32_t kPlinePolygonMinSides = 3;
inline constexpr int32_t kPlinePolygonMaxSides = 100;
// The arrow's three vertices lie on a line within this turn.
inline constexpr double kPlineArrowStraightTol = 0.01;
// The corners of a recognised rectangle agree within this angle.
inline constexpr double kPlineRectAngleTol = 0.01;
// The largest corner fillet takes this share of the shorter leg, which must not be shorter
// than the kernel's smallest leg.
inline constexpr double kPlineMaxFilletShare = 0.95;
// The segment search regenerates at these resolutions.
inline constexpr int32_t kPlineSearchArcResolution = 64;
inline constexpr int32_t kPlineSearchCurveResolution = 15;

// The neighbours of a vertex, wrapping on a closed polyline; null where there is none.
const ZvVertex* PlineEditPrev(const ZvDbPolyline& pl, const ZvVertex& v)
{
    // The wrap excludes the vertex itself, so a closed polyline of one vertex has no neighbours.
    // With two vertices, the previous and the next neighbour are the same one.
    if (const ZvVertex* p = v.Prev())
        return p;
    return pl.IsPlineClosed() && pl.LastVertex() != &v ? pl.LastVertex() : nullptr;
}

const ZvVertex* PlineEditNext(const ZvDbPolyline& pl, const ZvVertex& v)
{
    if (const ZvVertex* n = v.Next())
        return n;
    return pl.IsPlineClosed() && pl.FirstVertex() != &v ? pl.FirstVertex() : nullptr;
}

// Steps d from one point towards another. A negative d steps away: from (0, 0) towards (10, 0)
// with d = -4 gives (-4, 0). Coinciding points give no direction, and from is returned.
CGePoint PlineEditToward(const CGePoint& from, const CGePoint& to, double d)
{
    const double len = geDistance(from, to);
    if (len <= 0.0)
        return from;
    return {from.x + (to.x - from.x) * d / len, from.y + (to.y - from.y) * d / len};
}

} // namespace

// Takes the first match in vertex order, not the nearest. The square's borders are excluded, so t
// = 0 finds nothing, and out is left alone when nothing is found.
bool ZvDbPolyline::FindVertexAt(const CGePoint& p, ZvVertex** out, double t) const
{
    for (const auto& v : vertices) {
        if (v->point.x > p.x - t && v->point.x < p.x + t && v->point.y > p.y - t && v->point.y < p.y + t) {
            if (out)
                *out = v.get();
            return true;
        }
    }
    return false;
}

// Generates the curve, finds its first piece that crosses the square of half side t around p, and
// returns the vertex at which the segment of that piece starts.
bool ZvDbPolyline::GetSegmentAt(const CGePoint& p, ZvVertex** out, double t) const
{
    const size_t n = vertices.size();
    if (n < 2)
        return false;
    std::vector<CGePoint> curve;
    ZvDbDrawing* drw = GetDrawing();
    if (drw) {
        // Although the method is const, the drawing's own resolutions are swapped for the time of
        // the call. Both must be put back before anything returns, so no exit may be added between
        // here and the restoring lines.
        const int32_t arcWas = drw->settings.arcResolution;
        const int32_t splineWas = drw->settings.splineResolution;
        drw->settings.arcResolution = kPlineSearchArcResolution;
        drw->settings.splineResolution = kPlineSearchCurveResolution;
        GenerateCurve(curve, {.step = 0.0});
        drw->settings.arcResolution = arcWas;
        drw->settings.splineResolution = splineWas;
    } else {
        GenerateCurve(curve, {.step = 0.0});
    }
    if (curve.size() < 2)
        return false;
    const bool closed = IsPlineClosed();
    // The generated curve does not repeat its start, so the closing side has to be added as a
    // piece of its own.
    if (closed)
        curve.push_back(curve.front());
    const CGeRect square{p.x - t, p.y - t, p.x + t, p.y + t};
    // The bulge kind passes through its vertices in order, so each piece's vertex is the last
    // vertex met; the other kinds belong to the segment whose chord lies nearest.
    const bool throughVertices = fit == kPlineFitBulge;
    size_t segment = 0;
    // Four vertices make four segments when closed and three when open.
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i + 1 < curve.size(); ++i) {
        if (throughVertices) {
            // The comparison is exact, so it depends on the curve holding the vertices'
            // coordinates unchanged. The loop, rather than a single step, passes several vertices
            // lying on the same point; the bound keeps the last segment from being overrun.
            while (segment + 1 < segments && curve[i] == vertices[segment + 1]->point)
                ++segment;
        }
        if (!geSegmentCrossesRect({curve[i], curve[i + 1]}, square))
            continue;
        size_t found = segment;
        if (!throughVertices) {
            // The middle of the piece is measured against each chord, with the index wrapping for
            // the closing one. On equal distances the lower vertex index stays.
            const CGePoint mid{(curve[i].x + curve[i + 1].x) / 2.0, (curve[i].y + curve[i + 1].y) / 2.0};
            double best = std::numeric_limits<double>::max();
            for (size_t k = 0; k < segments; ++k) {
                const double d = geDistPointToSegment({vertices[k]->point, vertices[(k + 1) % n]->point}, mid, nullptr);
                if (d < best) {
                    best = d;
                    found = k;
                }
            }
        }
        if (out)
            *out = vertices[found].get();
        return true;
    }
    return false;
}

// A vertex's value describes the segment leaving it, so the incoming segment is judged by the
// previous vertex and the outgoing one by this vertex. An end of an open polyline lacks a
// neighbour and gives false.
bool ZvDbPolyline::HasStraightSegmentsAt(const ZvVertex& vertex) const
{
    if (!Owns(&vertex))
        return false;
    const ZvVertex* prev = PlineEditPrev(*this, vertex);
    const ZvVertex* nextV = PlineEditNext(*this, vertex);
    return prev && nextV && prev->value == 0.0 && vertex.value == 0.0;
}

// An empty source is refused before anything is cleared. Only positions and the closed state are
// taken over; widths and values start at zero.
bool ZvDbPolyline::SetPoints(const CGePolyline& source)
{
    if (source.Count() == 0)
        return false;
    ClearVertices();
    for (const CGeVertex* v = source.FirstVertex(); v; v = v->NextVertex())
        AddVertex(v->point, 0.0, 0.0, 0.0);
    SetClosed(source.IsClosed());
    return true;
}

// Unlike SetPoints, which accepts a single point, this needs two, and the old vertices survive a
// refusal.
bool ZvDbPolyline::SetPointArray(std::span<const CGePoint> points, bool closed)
{
    if (points.size() < 2)
        return false;
    ClearVertices();
    for (const CGePoint& p : points)
        AddVertex(p, 0.0, 0.0, 0.0);
    SetClosed(closed);
    return true;
}

// Appends to the existing vertices and leaves the closed state alone. Items that are not points
// are skipped and not counted.
int32_t ZvDbPolyline::AddPoints(const CYqList& points)
{
    int32_t added = 0;
    for (const CYqObject* item = points.First(); item; item = item->Next()) {
        if (const auto* p = dynamic_cast<const CItemPoint*>(item)) {
            AddVertex(*p, 0.0, 0.0, 0.0);
            ++added;
        }
    }
    return added;
}

bool ZvDbPolyline::CopyVerticesFrom(const ZvDbPolyline& source)
{
    // The test for the same object must come before clearing, which would otherwise empty the
    // source as well.
    if (source.vertices.empty() || &source == this)
        return false;
    ClearVertices();
    for (const auto& v : source.vertices)
        AddVertexCopy(*v);
    SetClosed(source.IsPlineClosed());
    return true;
}

// Differs from CopyVerticesFrom in two ways: the closed state is not taken over, and an empty
// source is accepted, which empties this polyline and returns false.
bool ZvDbPolyline::ReplaceVertices(const ZvDbPolyline& source)
{
    if (&source == this)
        return !vertices.empty();
    ClearVertices();
    for (const auto& v : source.vertices)
        AddVertexCopy(*v);
    return !vertices.empty();
}

bool ZvDbPolyline::MakeRegularPolygon(const CGePoint& centre, bool inscribed, double radius, double firstAngle,
                                      int32_t sides)
{
    // Writing the test as !(radius > 0.0) rejects NaN along with zero and negative values. All
    // checks run before the old vertices are cleared.
    if (sides < kPlinePolygonMinSides || sides > kPlinePolygonMaxSides || !(radius > 0.0) || !std::isfinite(radius) ||
        !std::isfinite(firstAngle) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return false;
    const double step = 2.0 * std::numbers::pi / sides;
    // An inscribed polygon has its corners at radius; otherwise radius reaches the middle of the
    // sides and the corners lie further out. Four sides around radius 1 put them at about 1.414.
    const double r = inscribed ? radius : radius / std::cos(std::numbers::pi / sides);
    // The half step makes firstAngle point at the middle of a side instead of a corner: 45 degrees
    // for four sides.
    const double start = inscribed ? firstAngle : firstAngle + std::numbers::pi / sides;
    ClearVertices();
    for (int32_t i = 0; i < sides; ++i) {
        const double a = start + i * step;
        AddVertex({centre.x + r * std::cos(a), centre.y + r * std::sin(a)}, 0.0, 0.0, 0.0);
    }
    SetClosed(true);
    return true;
}

// Turns a three-vertex line of tip, head base and tail into a closed outline of seven points. a is
// the full width of the shaft and b that of the head. A line that is bent, or whose ends coincide,
// is refused unchanged.
bool ZvDbPolyline::MakeArrow(double a, double b)
{
    if (vertices.size() != 3)
        return false;
    // The points are copied because ClearVertices below removes the vertices that hold them.
    const CGePoint tip = vertices[0]->point;
    const CGePoint head = vertices[1]->point;
    const CGePoint tail = vertices[2]->point;
    if (std::fabs(geDeflectionAngle(tip, head, tail)) >= kPlineArrowStraightTol || tip == tail)
        return false;
    const double dir = geAngle(tip, tail) + std::numbers::pi / 2.0;
    const CGePoint u{std::cos(dir), std::sin(dir)};
    const auto at = [&u](const CGePoint& p, double d) { return CGePoint{p.x + u.x * d, p.y + u.y * d}; };
    // Goes down one side and back up the other. Tip (10, 0), head (6, 0), tail (0, 0), a = 2 and b
    // = 4 give (10, 0), (6, -2), (6, -1), (0, -1), (0, 1), (6, 1), (6, 2).
    const CGePoint outline[] = {tip, at(head, b / 2.0), at(head, a / 2.0), at(tail, a / 2.0),
                                at(tail, -a / 2.0), at(head, -a / 2.0), at(head, -b / 2.0)};
    ClearVertices();
    for (const CGePoint& p : outline)
        AddVertex(p, 0.0, 0.0, 0.0);
    SetClosed(true);
    return true;
}

void ZvDbPolyline::TransformVertices(const CYqList& transforms)
{
    DropFitCurve();
    // Only coordinates are handed to the transforms; widths and values are not scaled with them.
    for (auto& v : vertices)
        yqApplyTransforms(transforms, v->point.x, v->point.y);
}

// The new vertex lands at a fixed screen distance, but no further than halfway to an existing
// neighbour. With pixelSize 0.2 the distance is 10: a neighbour 30 away gives 10, one 12 away
// gives 6. It gets zero widths and a zero value.
ZvVertex* ZvDbPolyline::InsertVertexNear(bool towardsNext, double pixelSize, ZvVertex& vertex)
{
    if (!Owns(&vertex))
        return nullptr;
    const double d = kPlineInsertPixels * pixelSize;
    const CGePoint at = vertex.point;
    // Used at an open end, where the line is prolonged away from its only neighbour. With no
    // neighbour, or one on the same point, the new vertex goes to the right along x.
    const auto beyond = [&](const ZvVertex* away) {
        if (!away || away->point == at)
            return CGePoint{at.x + d, at.y};
        return PlineEditToward(at, away->point, -d);
    };
    if (!towardsNext) {
        if (const ZvVertex* prev = PlineEditPrev(*this, vertex)) {
            const double len = geDistance(at, prev->point);
            // InsertVertex places the new vertex before the given one. For the first vertex of a
            // closed polyline this puts it at the front of the list, which is still on the closing
            // side.
            return InsertVertex(&vertex, PlineEditToward(at, prev->point, std::min(d, len / 2.0)), 0.0, 0.0, 0.0);
        }
        if (ZvVertex* nextV = vertex.Next())
            return InsertVertex(&vertex, beyond(nextV), 0.0, 0.0, 0.0);
        return AddVertex(beyond(nullptr), 0.0, 0.0, 0.0);
    }
    if (ZvVertex* nextV = vertex.Next()) {
        const double len = geDistance(at, nextV->point);
        return InsertVertex(nextV, PlineEditToward(at, nextV->point, std::min(d, len / 2.0)), 0.0, 0.0, 0.0);
    }
    // The last vertex of a closed polyline has the first as its next, so appending to the list
    // puts the new vertex on the closing side.
    if (IsPlineClosed() && FirstVertex() != &vertex) {
        const double len = geDistance(at, FirstVertex()->point);
        return AddVertex(PlineEditToward(at, FirstVertex()->point, std::min(d, len / 2.0)), 0.0, 0.0, 0.0);
    }
    return AddVertex(beyond(vertex.Prev()), 0.0, 0.0, 0.0);
}

void ZvDbPolyline::MoveEndVertexTo(const CGePoint& p, bool last)
{
    ZvVertex* v = last ? LastVertex() : FirstVertex();
    if (!v)
        return;
    ZvVertex::SetPoint(*this, *v, p, last ? v->GetIndex() : 0);
    Update();
}

// Moves an end vertex to whichever of the two points lies closer to the line of its end segment; a
// tie goes to b. With the segment along the x axis, (3, 0) is preferred to (5, 2). A polyline
// without a second vertex is left alone.
void ZvDbPolyline::FilletMoveEnd(bool last, const CGePoint& a, const CGePoint& b)
{
    ZvVertex* end = last ? LastVertex() : FirstVertex();
    const ZvVertex* neighbour = end ? (last ? end->Prev() : end->Next()) : nullptr;
    if (!neighbour)
        return;
    const CGeLine leg{neighbour->point, end->point};
    const bool nearerA = std::fabs(geSignedDistToLine(leg, a)) < std::fabs(geSignedDistToLine(leg, b));
    ZvVertex::SetPoint(*this, *end, nearerA ? a : b, last ? end->GetIndex() : 0);
    Update();
}

// The stored value is only compared with the addresses of the present vertices and never followed
// as a pointer, so one that matches none of them gives null.
ZvVertex* ZvDbPolyline::GripMenuVertex() const
{
    const uintptr_t wanted = apiState().wndGripMenuVertex;
    if (wanted == 0)
        return nullptr;
    for (const auto& v : vertices)
        if (reinterpret_cast<uintptr_t>(v.get()) == wanted)
            return v.get();
    return nullptr;
}

// Replaces the corner at the grip menu's vertex by an arc: a new vertex starts the arc and the old
// one moves to its end. The failing exits before the insertion leave the vertices unchanged.
bool ZvDbPolyline::FilletAtVertex()
{
    ZvVertex* v = GripMenuVertex();
    // This check also ensures that both neighbours exist, which the lines below rely on when they
    // use prev and nextV.
    if (!v || !HasStraightSegmentsAt(*v))
        return false;
    const ZvVertex* prev = PlineEditPrev(*this, *v);
    const ZvVertex* nextV = PlineEditNext(*this, *v);
    // The lines must be set before the fillet is computed, and the three points can be fetched
    // only after it has succeeded.
    if (!entFilletSetLines({prev->point, v->point}, {v->point, nextV->point}) ||
        !entFillet(apiState().wndFilletRadius, 0.0, 0.0))
        return false;
    CGePoint p1;
    CGePoint p2;
    CGePoint p3;
    entFilletGetPoint(1, p1);
    entFilletGetPoint(2, p2);
    entFilletGetPoint(3, p3);
    CGeArc arc;
    if (!arc.Set3P(p1, p2, p3))
        return false;
    // The arc starts with the width at which the incoming segment ends and finishes with the one
    // at which the outgoing segment starts, so the outline has no step.
    const double startWidth = prev->endWidth;
    const double endWidth = v->startWidth;
    // A corner at (10, 0) between (0, 0) and (10, 10) with radius 2 gets its new vertex at (8, 0),
    // and the old vertex moves to (10, 2). A quarter turn has a bulge of about 0.414 in size.
    if (!InsertVertex(v, p1, arc.GetBulge(), startWidth, endWidth))
        return false;
    // The index is read after the insertion, which has shifted this vertex by one place.
    ZvVertex::SetPoint(*this, *v, p3, v->GetIndex());
    return true;
}

bool ZvDbPolyline::MaxCornerRadius(double& radius) const
{
    const ZvVertex* v = GripMenuVertex();
    if (!v)
        return false;
    const ZvVertex* prev = PlineEditPrev(*this, *v);
    const ZvVertex* nextV = PlineEditNext(*this, *v);
    // A closed polyline of two vertices has the same neighbour on both sides and therefore no
    // corner to round.
    if (!prev || !nextV || prev == nextV)
        return false;
    const double shorter = std::min(geDistance(prev->point, v->point), geDistance(v->point, nextV->point));
    if (shorter < kGeFilletMinLeg)
        return false;
    // The setback is how far along the legs the arc begins. Legs of 10 and 20 give a setback of
    // 9.5, which at a right angle is also the radius.
    const double r = geFilletRadiusFromSetback(prev->point, v->point, nextV->point, kPlineMaxFilletShare * shorter);
    if (!(r > 0.0))
        return false;
    radius = r;
    return true;
}

bool ZvDbPolyline::GetRoundParams(const ZvVertex& vertex, CGePoint& p1, double& bulge, CGePoint& p2) const
{
    // The defaults describe an unrounded corner, with both points on the vertex and no bulge, so
    // the outputs are usable after a false result too.
    p1 = p2 = vertex.point;
    bulge = 0.0;
    if (fit != kPlineFitRound || !Owns(&vertex))
        return false;
    const ZvVertex* prev = PlineEditPrev(*this, vertex);
    const ZvVertex* nextV = PlineEditNext(*this, vertex);
    if (!prev || !nextV)
        return false;
    double b = 0.0;
    CGePoint in;
    CGePoint out;
    // For the round kind, value sets the corner's rounding instead of a bulge. Results go to
    // locals first, so a failed call cannot disturb the defaults.
    if (!geFilletCorner(prev->point, vertex.point, nextV->point, vertex.value, in, out, &b, nullptr))
        return false;
    p1 = in;
    p2 = out;
    bulge = b;
    return true;
}

bool ZvDbPolyline::GetRectangle(CGePoint& centre, double& width, double& height, double& angle, double& radius,
                                int32_t& flag) const
{
    if (!IsPlineClosed() || vertices.size() != 4)
        return false;
    const CGePoint& p0 = vertices[0]->point;
    const CGePoint& p1 = vertices[1]->point;
    const CGePoint& p2 = vertices[2]->point;
    const CGePoint& p3 = vertices[3]->point;
    // Each corner is compared with the first one instead of a fixed right angle; four equal
    // corners of a simple quadrilateral are right angles. The points are passed in the same
    // turning order each time, so the direction of drawing does not matter.
    const double reference = geAngleBetween(p1, p0, p3);
    const auto agrees = [reference](double a) {
        return a > reference - kPlineRectAngleTol && a < reference + kPlineRectAngleTol;
    };
    if (!agrees(geAngleBetween(p2, p1, p0)) || !agrees(geAngleBetween(p3, p2, p1)) || !agrees(geAngleBetween(p0, p3, p2)))
        return false;
    centre = {(p0.x + p2.x) / 2.0, (p0.y + p2.y) / 2.0};
    // Width and angle follow the side from vertex 0 to vertex 3, height the side to vertex 1.
    // Vertices (0, 0), (0, 2), (6, 2), (6, 0) give width 6, height 2, angle 0 and centre (3, 1).
    width = geDistance(p0, p3);
    height = geDistance(p0, p1);
    angle = geAngle(p0, p3);
    radius = 0.0;
    flag = 0;
    return true;
}
