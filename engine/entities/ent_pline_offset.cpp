// The polyline's offset: the piece-and-join engine of bulge polylines, the corner-radius engine of
// rounded ones and the control-point engine of the curve kinds, and the removal of the spikes
// where the joined pieces double back.
#include "engine/entities/ent_pline_offset.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_corner.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace {

// The lines of a bulge polyline are lengthened by this many times the distance at each end that
// meets another segment, so that neighbouring pieces meet.
constexpr double kPlineOffsetExtension = 100.0;
// The tangency tolerance of the meetings of the pieces.
constexpr double kPlineOffsetInterTol = 0.0001;
// Pi less 2 degrees: a vertex whose neighbours lie within 2 degrees of each other, seen from it,
// is where the path doubles back.
constexpr double kPlineOffsetSpikeLimit = 3.1066860685499065;

// The point of the circle in the direction of p from its centre.
CGePoint PlineOffsetCirclePoint(const CGeCircle& circle, const CGePoint& p)
{
    CGePoint out;
    gePolarPoint(circle.centre, geAngle(circle.centre, p), circle.radius, out);
    return out;
}

} // namespace

// One piece of the bulge engine: the offset of one segment, a line or an arc.
struct COffObject {
    CGePoint startVertex;
    double startZ = 0.0;
    CGePoint endVertex;
    double endZ = 0.0;
    CGePoint joinPoint;
    uint8_t kind = 0; // kOffArc or kOffLine
    CGeCircle circle{1.0, {}};
    CGeArc arc{1.0, 0.0, 1.0, {}, 0};
    CGeLine extended{{0.0, 0.0}, {1.0, 0.0}};
    CGeLine line{{0.0, 0.0}, {1.0, 0.0}};

    static constexpr uint8_t kOffArc = 0;
    static constexpr uint8_t kOffLine = 1;
    bool IsLine() const { return kind == kOffLine; }
    bool IsArc() const { return kind == kOffArc; }
    // Where the piece starts and ends: the offset line's ends, or the arc's circle towards the
    // source vertex.
    CGePoint Start() const { return IsLine() ? line.start : PlineOffsetCirclePoint(circle, startVertex); }
    CGePoint End() const { return IsLine() ? line.end : PlineOffsetCirclePoint(circle, endVertex); }
};

void plineOffsetRemoveSpikes(std::vector<ZvOffsetVertex>& vertices, bool closed)
{
    const auto n = static_cast<int32_t>(vertices.size());
    if (n < 3)
        return;
    // The walk of the clean-up starts again from the first vertex after each deletion; a deletion
    // changes only the two neighbours of the deleted vertex, so the spikes are kept in a set by
    // their place and the first one is always the one that walk would find.
    std::vector<int32_t> prev(static_cast<size_t>(n));
    std::vector<int32_t> next(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        prev[static_cast<size_t>(i)] = i - 1;
        next[static_cast<size_t>(i)] = i + 1 < n ? i + 1 : -1;
    }
    if (closed && n > 0) {
        prev[0] = n - 1;
        next[static_cast<size_t>(n - 1)] = 0;
    }
    // A vertex needs two neighbours: the two vertices of a closed pair (a circle of two arcs)
    // are no spike.
    const auto isSpike = [&](int32_t i) {
        const int32_t p = prev[static_cast<size_t>(i)];
        const int32_t q = next[static_cast<size_t>(i)];
        if (p < 0 || q < 0 || p == q)
            return false;
        const CGePoint& v = vertices[static_cast<size_t>(i)].point;
        double between = geAngle(v, vertices[static_cast<size_t>(p)].point) - geAngle(v, vertices[static_cast<size_t>(q)].point);
        between = std::fmod(between, kGeTwoPi);
        if (between < 0.0)
            between += kGeTwoPi;
        return std::abs(kGePi - between) > kPlineOffsetSpikeLimit;
    };
    std::set<int32_t> spikes;
    for (int32_t i = 0; i < n; ++i)
        if (isSpike(i))
            spikes.insert(i);
    std::vector<bool> gone(static_cast<size_t>(n), false);
    int32_t left = n;
    while (!spikes.empty()) {
        const int32_t i = *spikes.begin();
        spikes.erase(spikes.begin());
        const int32_t p = prev[static_cast<size_t>(i)];
        const int32_t q = next[static_cast<size_t>(i)];
        if (p >= 0)
            next[static_cast<size_t>(p)] = q;
        if (q >= 0)
            prev[static_cast<size_t>(q)] = p;
        gone[static_cast<size_t>(i)] = true;
        --left;
        for (const int32_t j : {p, q}) {
            if (j < 0 || gone[static_cast<size_t>(j)])
                continue;
            if (isSpike(j))
                spikes.insert(j);
            else
                spikes.erase(j);
        }
    }
    if (left == n)
        return;
    std::vector<ZvOffsetVertex> kept;
    kept.reserve(static_cast<size_t>(left));
    for (int32_t i = 0; i < n; ++i)
        if (!gone[static_cast<size_t>(i)])
            kept.push_back(vertices[static_cast<size_t>(i)]);
    vertices.swap(kept);
}

// The engines, with the access of the polyline's own operations.
class ZvPlineOffset {
public:
    // The result in the source's block with the source's fit kind and the given closed flag, under
    // construction.
    static ZvDbPolyline* Begin(const ZvDbPolyline& source, bool closed)
    {
        ZvDbPolyline* made = entAddPolyline(*source.Block(), source.fit, closed, nullptr);
        if (made)
            made->CopyCommon(source, true);
        return made;
    }

    // The source's polyline values and the given flags word; then the construction ends without
    // a report and the result is updated. Offset reports it.
    static void Finish(ZvDbPolyline& made, const ZvDbPolyline& source, uint32_t flags)
    {
        const uint32_t closedBit = made.plineFlags & kPlineClosed;
        made.plineFlags = (flags & ~kPlineClosed) | closedBit;
        made.startAngle = source.startAngle;
        made.endAngle = source.endAngle;
        made.defaultRadius = source.defaultRadius;
        if ((flags & kPlineConstWidth) != 0)
            made.SetConstWidth(source.constWidth);
        ZvDbBlock& home = *made.Block();
        const bool skipWas = home.skipNextReport;
        home.skipNextReport = true;
        made.EndConstruction();
        home.skipNextReport = skipWas;
    }

    // The neighbours of every vertex that a corner is measured with: the nearest vertices before
    // and after it (wrapping when closed) that do not lie on it, so that the repeated closing
    // vertex of a closed spline and duplicate vertices move with their corner. -1 for none.
    static void DistinctNeighbours(const ZvDbPolyline& source, std::vector<int32_t>& before,
                                   std::vector<int32_t>& after)
    {
        const int32_t n = source.VertexCount();
        const bool closed = source.IsPlineClosed();
        // Indices run over the list once, or twice round for a closed polyline.
        const int32_t span = closed ? 2 * n : n;
        const auto at = [&](int32_t k) -> const CGePoint& { return source.Vertex(k % n)->point; };
        const auto apart = [&](int32_t a, int32_t b) { return geDistance(at(a), at(b)) > kPlineCloseTol; };
        std::vector<int32_t> following(static_cast<size_t>(span), -1);
        for (int32_t k = span - 2; k >= 0; --k)
            following[static_cast<size_t>(k)] = apart(k, k + 1) ? k + 1 : following[static_cast<size_t>(k + 1)];
        std::vector<int32_t> preceding(static_cast<size_t>(span), -1);
        for (int32_t k = 1; k < span; ++k)
            preceding[static_cast<size_t>(k)] = apart(k, k - 1) ? k - 1 : preceding[static_cast<size_t>(k - 1)];
        before.assign(static_cast<size_t>(n), -1);
        after.assign(static_cast<size_t>(n), -1);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t f = following[static_cast<size_t>(i)];
            if (f >= 0 && f < i + n)
                after[static_cast<size_t>(i)] = f % n;
            // A closed polyline looks back from the second round.
            const int32_t b = preceding[static_cast<size_t>(closed ? i + n : i)];
            if (b >= 0 && b > (closed ? i : i - n))
                before[static_cast<size_t>(i)] = b % n;
        }
    }

    // Every vertex moved sideways along its corner's bisector, as a copy of the source vertex.
    static ZvDbPolyline* MovedCopies(const ZvDbPolyline& source, double d, const std::vector<int32_t>& before,
                                     const std::vector<int32_t>& after)
    {
        ZvDbPolyline* made = Begin(source, source.IsPlineClosed());
        if (!made)
            return nullptr;
        for (int32_t i = 0; i < source.VertexCount(); ++i) {
            const ZvVertex* v = source.Vertex(i);
            const int32_t b = before[static_cast<size_t>(i)];
            const int32_t a = after[static_cast<size_t>(i)];
            CGePoint moved;
            geOffsetCorner(b >= 0 ? &source.Vertex(b)->point : nullptr, a >= 0 ? &source.Vertex(a)->point : nullptr,
                           v->point, d, moved);
            ZvVertex* copy = made->AddVertexCopy(*v);
            if (copy)
                copy->point = moved;
        }
        return made;
    }

    static ZvDbPolyline* ControlPoints(const ZvDbPolyline& source, double d)
    {
        std::vector<int32_t> before;
        std::vector<int32_t> after;
        DistinctNeighbours(source, before, after);
        ZvDbPolyline* made = MovedCopies(source, d, before, after);
        if (made)
            Finish(*made, source, source.plineFlags);
        return made;
    }

    // The corner radii grow on the outside of a turn and shrink on its inside. The result keeps
    // radii of its own: it loses the default-radius bit, the source keeps it.
    static ZvDbPolyline* Rounded(const ZvDbPolyline& source, double d)
    {
        std::vector<int32_t> before;
        std::vector<int32_t> after;
        DistinctNeighbours(source, before, after);
        ZvDbPolyline* made = MovedCopies(source, d, before, after);
        if (!made)
            return nullptr;
        for (int32_t i = 0; i < source.VertexCount() && i < made->VertexCount(); ++i) {
            const ZvVertex* v = source.Vertex(i);
            const int32_t b = before[static_cast<size_t>(i)];
            const int32_t a = after[static_cast<size_t>(i)];
            if (b < 0 || a < 0 || v->value == 0.0)
                continue;
            const ZvVertex* previous = source.Vertex(b);
            const ZvVertex* following = source.Vertex(a);
            double turn = std::fmod(geAngle(v->point, previous->point) - geAngle(v->point, following->point), kGeTwoPi);
            if (turn < 0.0)
                turn += kGeTwoPi;
            const double radius = turn < kGePi ? v->value + d : v->value - d;
            made->Vertex(i)->value = radius < 0.0 ? 0.0 : radius;
        }
        Finish(*made, source, source.plineFlags & ~kPlineDefaultRadius);
        return made;
    }

    static std::vector<COffObject> Pieces(const ZvDbPolyline& source, double d)
    {
        std::vector<COffObject> pieces;
        const int32_t n = source.VertexCount();
        const bool closed = source.IsPlineClosed();
        const int32_t segments = closed ? n : n - 1;
        pieces.reserve(static_cast<size_t>(segments));
        const double reach = kPlineOffsetExtension * std::abs(d);
        for (int32_t i = 0; i < segments; ++i) {
            const ZvVertex& v = *source.Vertex(i);
            const ZvVertex& w = *source.Vertex(i + 1 < n ? i + 1 : 0);
            // A segment of no length has no direction to offset along.
            if (v.point == w.point)
                continue;
            COffObject piece;
            piece.startVertex = v.point;
            piece.startZ = v.z;
            piece.endVertex = w.point;
            piece.endZ = w.z;
            if (std::abs(v.value) <= kPlineStraightBulge) {
                piece.kind = COffObject::kOffLine;
                piece.line = {v.point, w.point};
                piece.line.OffsetRight(d);
                piece.extended = piece.line;
                piece.extended.ExtendEnds(closed || i > 0 ? reach : 0.0, closed || i + 1 < segments ? reach : 0.0);
            } else {
                CGeArc arc;
                if (!arc.SetSEB(v.point, w.point, v.value))
                    continue;
                const double radius = v.value > 0.0 ? arc.radius + d : arc.radius - d;
                // The arc collapses; one that shrinks to within the point tolerance of its
                // centre (an offset by its own radius, give or take a rounding) is a point.
                if (!(radius > geState().gePointTol))
                    continue;
                piece.kind = COffObject::kOffArc;
                arc.radius = radius;
                piece.arc = arc;
                piece.circle = {radius, arc.centre};
            }
            pieces.push_back(piece);
        }
        return pieces;
    }

    // The bulge of the last vertex becomes that of the arc of the piece from there to p.
    static void BendTowards(std::vector<ZvOffsetVertex>& out, const COffObject& piece, const CGePoint& p)
    {
        if (out.empty())
            return;
        ZvOffsetVertex& last = out.back();
        CGeArc arc;
        last.bulge = !geCoincide(last.point, p) && arc.SetCSE(piece.arc.centre, last.point, p, piece.arc.sweep < 0.0)
                         ? arc.GetBulge()
                         : 0.0;
    }

    static void Join(COffObject& p, const COffObject& q, std::vector<ZvOffsetVertex>& out)
    {
        std::array<CGePoint, 2> found{};
        int count = 0;
        if (p.IsLine() && q.IsLine()) {
            count = geIntersectLines(p.extended, q.extended, 0, found[0]) ? 1 : 0;
        } else if (p.IsLine()) {
            count = geIntersectLineCircle(p.extended, q.circle, 0, found);
        } else if (q.IsLine()) {
            count = geIntersectLineCircle(q.extended, p.circle, 0, found);
        } else if (geDistance(p.circle.centre, q.circle.centre) <= kPlineOffsetInterTol &&
                   std::abs(p.circle.radius - q.circle.radius) <= kPlineOffsetInterTol) {
            // Arcs of one circle continue each other where the source's arcs meet.
            found[0] = p.End();
            count = 1;
        } else {
            count = std::min(geIntersectCircles(p.circle, q.circle), 2);
            for (int k = 0; k < count; ++k)
                geInterGetPoint(k, found[static_cast<size_t>(k)]);
        }
        if (count > 0) {
            CGePoint chosen = found[0];
            if (count > 1 && geDistance(found[1], p.endVertex) < geDistance(found[0], p.endVertex))
                chosen = found[1];
            if (p.IsArc())
                BendTowards(out, p, chosen);
            out.push_back({chosen, 0.0, p.endZ});
            p.joinPoint = chosen;
            return;
        }
        if (p.IsLine() && q.IsLine()) {
            // Parallel lines: they continue each other only where the source's segments meet.
            if (p.endVertex == q.startVertex) {
                out.push_back({p.line.end, 0.0, p.endZ});
                p.joinPoint = p.line.end;
            }
            return;
        }
        // The corner is rounded about the source vertex.
        const CGePoint& corner = p.endVertex;
        const CGePoint pEnd = p.IsLine() ? p.line.end : PlineOffsetCirclePoint(p.circle, corner);
        const CGePoint qStart = q.IsLine() ? q.line.start : PlineOffsetCirclePoint(q.circle, corner);
        if (p.IsArc())
            BendTowards(out, p, pEnd);
        bool clockwise = (p.IsArc() ? p.arc.sweep : q.arc.sweep) >= 0.0;
        if (p.IsArc() && q.IsArc() &&
            p.circle.radius + q.circle.radius > geDistance(p.circle.centre, q.circle.centre) &&
            p.circle.radius > q.circle.radius)
            clockwise = !clockwise;
        CGeArc round;
        const double bulge = round.SetCSE(corner, pEnd, qStart, clockwise) ? round.GetBulge() : 0.0;
        out.push_back({pEnd, bulge, p.endZ});
        out.push_back({qStart, 0.0, p.endZ});
        p.joinPoint = pEnd;
    }

    // The vertices of the bulge engine's result, before the clean-up; empty when no piece was made.
    static std::vector<ZvOffsetVertex> BulgeVertices(const ZvDbPolyline& source, double d)
    {
        std::vector<ZvOffsetVertex> out;
        std::vector<COffObject> pieces = Pieces(source, d);
        if (pieces.empty())
            return out;
        const bool closed = source.IsPlineClosed();
        out.reserve(pieces.size() * 2 + 1);
        if (!closed)
            out.push_back({pieces.front().Start(), 0.0, pieces.front().startZ});
        const CGeInterTolScope tolerance(kPlineOffsetInterTol);
        const size_t joins = closed ? pieces.size() : pieces.size() - 1;
        for (size_t k = 0; k < joins; ++k)
            Join(pieces[k], pieces[(k + 1) % pieces.size()], out);
        if (!closed) {
            const COffObject& last = pieces.back();
            const CGePoint end = last.End();
            if (last.IsArc())
                BendTowards(out, last, end);
            out.push_back({end, 0.0, last.endZ});
        } else if (pieces.front().IsArc()) {
            BendTowards(out, pieces.front(), pieces.front().joinPoint);
        }
        return out;
    }

    static ZvDbPolyline* Bulge(const ZvDbPolyline& source, double d)
    {
        std::vector<ZvOffsetVertex> vertices = BulgeVertices(source, d);
        const bool closed = source.IsPlineClosed();
        plineOffsetRemoveSpikes(vertices, closed);
        // Too little left for a polyline: nothing is made.
        if (vertices.size() < 2)
            return nullptr;
        ZvDbPolyline* made = Begin(source, closed);
        if (!made)
            return nullptr;
        for (const ZvOffsetVertex& v : vertices) {
            ZvVertex* added = made->AddVertex(v.point, v.bulge, 0.0, 0.0);
            if (added)
                added->z = v.z;
        }
        Finish(*made, source, source.plineFlags);
        return made;
    }
};

bool ZvDbPolyline::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    // A distance that is no number would give vertices that are none.
    if (IsLocked() || VertexCount() < 2 || !Block() || !GetDrawing() || !std::isfinite(distance))
        return false;
    ZvDbPolyline* made = nullptr;
    {
        // The result is built without undo records of its vertices; once complete it is
        // reported, and recorded, as one new entity.
        const DbUndoOff quiet(*GetDrawing());
        if (fit == kPlineFitBulge)
            made = ZvPlineOffset::Bulge(*this, distance);
        else if (fit == kPlineFitRound)
            made = ZvPlineOffset::Rounded(*this, distance);
        else
            made = ZvPlineOffset::ControlPoints(*this, distance);
    }
    if (made)
        GetDrawing()->OnEntityAdded(*made, false);
    if (counter)
        *counter = made ? 1 : 0;
    if (first)
        *first = made;
    return true;
}
