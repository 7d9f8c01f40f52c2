// Polyline editing: reversing, choosing the start vertex, removing duplicate vertices, closing
// where the ends meet, and thinning the curve.
#include "engine/entities/ent_pline.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_undo.h"
#include "engine/geometry/ge_distance.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>
#include <optional>

namespace {

// Rewrites a polyline's vertex list: turned round, started elsewhere, rid of repeated points,
// closed, or replaced by a thinned run of curve points. Reversing and thinning copy the old list
// first, switch undo off while the vertices are added again one by one, and record a single step
// once undo is back on. Bulge and widths sit on the vertex that starts a segment, which decides
// how an edit has to move them. The direction ranges of PlineThinCone serve the thinning alone.
bool PlineOrderNear(const CGePoint& a, const CGePoint& b, double t)
{
    // A box test, not a circle: with t = 1 the points (0, 0) and (1, 1) are near, though about
    // 1.41 apart.
    return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t;
}

// Directions of lines (modulo pi) through the thinning's anchor that pass every point seen so
// far within the tolerance: a point at distance d in direction theta allows theta +- asin(t / d).
// Deciding a candidate by its direction keeps long straight runs linear; a direction too near
// an edge of the allowed set is left to the exact check.
class PlineThinCone {
public:
    void Reset()
    {
        ranges.assign(1, {0.0, std::numbers::pi});
    }
    void Restrict(const CGePoint& anchor, const CGePoint& p, double tol)
    {
        const double d = geDistance(anchor, p);
        // A point this close is within reach of every line through the anchor, and tol / d above 1
        // would have no arcsine.
        if (d <= tol)
            return;
        const double half = std::asin(tol / d);
        // With tol 1, d 2 and a direction of 10 degrees, half is 30, lo folds from -20 to 160 and
        // hi is 220, so the allowed set splits into 160 to 180 and 0 to 40.
        const double lo = Fold(std::atan2(p.y - anchor.y, p.x - anchor.x) - half);
        const double hi = lo + 2.0 * half;
        std::vector<std::pair<double, double>> allowed;
        if (hi <= std::numbers::pi) {
            allowed.push_back({lo, hi});
        } else {
            allowed.push_back({lo, std::numbers::pi});
            allowed.push_back({0.0, hi - std::numbers::pi});
        }
        std::vector<std::pair<double, double>> kept;
        for (const auto& r : ranges)
            for (const auto& a : allowed)
                if (std::max(r.first, a.first) <= std::min(r.second, a.second))
                    kept.push_back({std::max(r.first, a.first), std::min(r.second, a.second)});
        // Once no direction is left the set stays empty, whatever points follow, until Reset.
        ranges = std::move(kept);
    }
    // 1 inside, 0 outside, -1 for the exact check.
    int Decide(const CGePoint& anchor, const CGePoint& c) const
    {
        if (c == anchor)
            return -1;
        const double phi = Fold(std::atan2(c.y - anchor.y, c.x - anchor.x));
        bool borderline = false;
        for (const auto& r : ranges) {
            if (phi > r.first + kMargin && phi < r.second - kMargin)
                return 1;
            if (phi > r.first - kMargin && phi < r.second + kMargin)
                borderline = true;
        }
        // Directions 0 and pi are the same line, but the ranges do not join there, so a direction
        // next to that seam goes to the exact check too.
        return borderline || phi < kMargin || phi > std::numbers::pi - kMargin ? -1 : 0;
    }

private:
    static constexpr double kMargin = 1e-9;
    static double Fold(double a)
    {
        a = std::fmod(a, std::numbers::pi);
        // fmod keeps the sign of its argument, so a negative remainder is lifted by pi.
        return a < 0.0 ? a + std::numbers::pi : a;
    }
    std::vector<std::pair<double, double>> ranges;
};

} // namespace

// Builds the reversed list without touching the polyline. For an open V0, V1, V2 with bulge 0.5 on
// V0, the result is V2, V1, V0 with -0.5 on V1, since the old first segment now starts there and
// turns the other way.
std::vector<ZvUndoVertex> ZvDbPolyline::ReversedVertices() const
{
    const std::vector<ZvUndoVertex> old = GetUndoVertices();
    const size_t n = old.size();
    const bool closed = IsPlineClosed();
    std::vector<ZvUndoVertex> out;
    out.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const size_t j = n - 1 - k;
        // The segment that now starts at Vj is the old one that ended there.
        const ZvUndoVertex* before = j > 0 ? &old[j - 1] : (closed ? &old[n - 1] : nullptr);
        ZvUndoVertex v = old[j];
        // Round and linear-quadratic fits keep the value as it is, because there it belongs to the
        // corner and not to a segment.
        if (fit == kPlineFitBulge)
            v.bulge = before ? -before->bulge : 0.0;
        else if (fit != kPlineFitRound && fit != kPlineFitLinQuad)
            v.bulge = 0.0;
        // The last vertex of an open result starts no segment and just swaps its own widths.
        const ZvUndoVertex& widths = before ? *before : old[0];
        v.startWidth = widths.endWidth;
        v.endWidth = widths.startWidth;
        out.push_back(v);
    }
    return out;
}

void ZvDbPolyline::Reverse()
{
    const std::vector<ZvUndoVertex> list = ReversedVertices();
    ZvDbDrawing* drw = GetDrawing();
    // Asked before DbUndoOff takes effect, since the answer is needed after the rebuild.
    const bool record = drw && drw->UndoManager().IsRecording();
    {
        std::optional<DbUndoOff> undoOff;
        if (drw)
            undoOff.emplace(*drw);
        ClearVertices();
        for (const ZvUndoVertex& u : list) {
            ZvVertex* made = AddVertex(u.point, u.bulge, u.startWidth, u.endWidth);
            // Set again after AddVertex so that the stored value is exactly the one from the list.
            made->value = u.bulge;
            made->z = u.z;
        }
    }
    if (record)
        drw->UndoManager().AddPlineReversed(*this);
}

bool ZvDbPolyline::SetStartVertex(ZvVertex& vertex)
{
    // Rotating an open list would draw the gap between its ends and drop a real segment instead.
    if (!IsPlineClosed() || !Owns(&vertex))
        return false;
    // Read before Renumber changes it. With four vertices and number 2 the order becomes V2, V3,
    // V0, V1.
    const int32_t number = vertex.index;
    ZvDbDrawing* drw = GetDrawing();
    if (drw && drw->UndoManager().IsRecording())
        drw->UndoManager().AddPlineVerStart(*this, number);
    std::rotate(vertices.begin(), vertices.begin() + number, vertices.end());
    Renumber(0);
    Zero();
    return true;
}

// Marks first and removes afterwards, so the neighbour tests see the full list. Vertex 0 is never
// marked, so at least one vertex remains. Returns the number removed.
int32_t ZvDbPolyline::DeleteDuplicateVertices(double t)
{
    const size_t n = vertices.size();
    if (n < 2)
        return 0;
    std::vector<bool> marked(n, false);
    CGePoint reference = vertices[0]->point;
    for (size_t i = 0; i + 1 < n; ++i) {
        const CGePoint& p = vertices[i]->point;
        const CGePoint& q = vertices[i + 1]->point;
        // Measured from the start of the group, not from the previous vertex, so small steps
        // cannot add up: with t = 1, x = 0, 0.8, 1.6 on a level line starts a new group at 1.6.
        if (!PlineOrderNear(q, reference, t)) {
            reference = q;
            continue;
        }
        // Of the two, the vertex that keeps its neighbours' segments axis-parallel stays.
        bool removeP = false;
        if (i > 0 && i + 2 < n) {
            const CGePoint& r = vertices[i - 1]->point;
            const CGePoint& s = vertices[i + 2]->point;
            // Exact matches are counted. With r (0, 0), p (5, 0.01), q (5, 0) and s (10, 0), j is
            // 0 and k is 2, so p goes; on a tie q goes.
            const int j = (r.x == p.x) + (r.y == p.y) + (s.x == p.x) + (s.y == p.y);
            const int k = (r.x == q.x) + (r.y == q.y) + (s.x == q.x) + (s.y == q.y);
            removeP = j < k;
        }
        marked[removeP ? i : i + 1] = true;
    }
    if (IsPlineClosed()) {
        const CGePoint& first = vertices[0]->point;
        // The end of a closed list runs into its start, so trailing vertices on the first point
        // are duplicates as well.
        for (size_t i = n - 1; i > 0 && PlineOrderNear(vertices[i]->point, first, t); --i)
            marked[i] = true;
    }
    const int32_t removed = static_cast<int32_t>(std::count(marked.begin(), marked.end(), true));
    if (removed == 0)
        return 0;
    // One step of undo gives the whole list back, so later vertex records find their vertices.
    const std::vector<ZvUndoVertex> before = GetUndoVertices();
    std::vector<std::unique_ptr<ZvVertex>> kept;
    kept.reserve(n - static_cast<size_t>(removed));
    for (size_t i = 0; i < n; ++i)
        if (!marked[i])
            kept.push_back(std::move(vertices[i]));
    vertices = std::move(kept);
    Renumber(0);
    Zero();
    // The current vertex may be one of those just destroyed.
    current = FirstVertex();
    if (ZvDbDrawing* drw = GetDrawing()) {
        if (drw->UndoManager().IsRecording())
            drw->UndoManager().AddPlineReduce(*this, before);
        drw->modified = true;
    }
    return removed;
}

bool ZvDbPolyline::CloseIfEndsMeet(double t)
{
    if (vertices.size() < 2)
        return false;
    if (!PlineOrderNear(LastVertex()->point, FirstVertex()->point, t))
        return false;
    // The segment that led to the deleted vertex starts at its predecessor, so once closed it runs
    // on to the first vertex.
    DeleteVertex(LastVertex());
    SetClosed(true);
    return true;
}

// Returns the new vertex count, not the number removed, and 0 with nothing changed when the curve
// has fewer than two points. Widths and bulges are gone afterwards.
int32_t ZvDbPolyline::Reduce()
{
    std::vector<CGePoint> curve;
    GenerateCurve(curve, {.step = 0.0});
    if (curve.size() < 2)
        return 0;
    const double tol = apiState().wndReduceTol;
    const std::vector<ZvUndoVertex> before = GetUndoVertices();
    ZvDbDrawing* drw = GetDrawing();
    const bool record = drw && drw->UndoManager().IsRecording();
    {
        std::optional<DbUndoOff> undoOff;
        if (drw)
            undoOff.emplace(*drw);
        ClearVertices();
        // The curve points carry the rounded corners already: no default radius goes on them.
        const auto keep = [this](const CGePoint& p) { AddVertex(p, 0.0, 0.0, 0.0)->value = 0.0; };
        size_t anchor = 0;
        keep(curve[0]);
        size_t good = 1;
        PlineThinCone cone;
        cone.Reset();
        for (size_t candidate = 2; candidate < curve.size(); ++candidate) {
            // Only the newest point is added, as good is candidate - 1 at this point in each round
            // and the cone already holds the earlier ones.
            cone.Restrict(curve[anchor], curve[candidate - 1], tol);
            int fits = cone.Decide(curve[anchor], curve[candidate]);
            if (fits < 0) {
                const CGeLine chord{curve[anchor], curve[candidate]};
                fits = 1;
                for (size_t m = anchor + 1; m < candidate && fits; ++m)
                    fits = std::fabs(geSignedDistToLine(chord, curve[m])) <= tol ? 1 : 0;
            }
            if (fits) {
                good = candidate;
                continue;
            }
            // For (0, 0), (1, 0), (2, 0), (2, 1) with a tolerance of 0.1, the last point fails,
            // (2, 0) is kept and becomes the anchor, and three vertices result.
            keep(curve[good]);
            anchor = good;
            good = candidate;
            cone.Reset();
        }
        keep(curve.back());
    }
    if (record)
        drw->UndoManager().AddPlineReduce(*this, before);
    return VertexCount();
}
