// Fillet of two entities of a block: the corner step brings both to their meeting point, the
// kernel offers the tangent arcs of the radius, the one nearest the picks is added and both
// entities are cut back or lengthened to it. The whole operation is one change: on failure the
// entities keep their geometry; on success each changed entity is one geometry record and the
// arc is reported once.
#include "engine/entities/ent_edit.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_corner.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_tolerances.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The polyline's end segment is lengthened by this many times its length beyond its end.
constexpr double kFilletSegmentReach = 10.0;
// A candidate's ends lie on an arc within this of its radius.
constexpr double kFilletOnArc = 0.0001;
// Finish starts its search here and keeps candidate 0 unless another sum is strictly smaller, so
// sums at or beyond this value, or not a number, still leave the first candidate chosen.
constexpr double kFilletBestStart = 1e13;
// Unlike the start value above, this one is also a limit: when no pair of line ends is nearer than
// this, editFilletPickPoints finds no pair and fails.
constexpr double kFilletAutoBestStart = 1e9;

// Both entities as they were, silently restored when the fillet fails; on success each changed
// one becomes one geometry record of the caller's group. Events and the entities' own undo
// records are off meanwhile.
class FilletScope {
public:
    // The order matters: the recording state is read before undo is switched off, and both
    // snapshots are taken before a pair function can move anything. A scope therefore has to be
    // made before the first geometry change.
    FilletScope(ZvDbBlock& home, ZvDbEntity& a, ZvDbEntity& b) : block(home), drawing(home.Drawing())
    {
        record = drawing.UndoManager().IsRecording();
        for (ZvDbEntity* e : {&a, &b}) {
            // A negative snapshot size counts as 0, so the buffer is never given a wrapped-around
            // huge length.
            std::vector<uint8_t> bytes(static_cast<size_t>(std::max(e->GetSnapshotSize(), 0)));
            e->SaveSnapshot(bytes);
            saved.push_back({e, std::move(bytes)});
        }
        events.emplace();
        undo.emplace(drawing);
    }
    // Every return from a pair function without Commit ends here. That includes a fillet that
    // finds no arc after the corner step has already moved ends: the snapshots take those moves
    // back too.
    ~FilletScope()
    {
        if (committed)
            return;
        undo.reset();
        events.reset();
        for (Saved& s : saved) {
            s.entity->RestoreSnapshot(s.bytes);
            s.entity->Update();
        }
        // More than one arc can be waiting here: with equal picks Finish adds the candidates one
        // by one, and if the third is refused the first two have to go again.
        for (ZvDbArc* arc : arcs)
            static_cast<void>(block.RemoveEntity(*arc));
        block.UpdateExtents();
    }
    FilletScope(const FilletScope&) = delete;
    FilletScope& operator=(const FilletScope&) = delete;

    // Adds an arc with the source's properties and remembers it, so that the destructor can remove
    // it or Commit can report it. Null when the factory refuses; the caller then returns false and
    // the scope rolls back.
    ZvDbArc* AddArc(const CGeArc& shape, const ZvDbEntity& source)
    {
        // The factory's own report is held back because the arc has no properties yet and may
        // still be rolled back. The flag is cleared straight after the call, also on failure, or
        // it would swallow the report of some later entity.
        block.skipNextReport = true;
        ZvDbArc* arc = entAddArc(block, shape.centre, shape.radius, shape.startAngle, shape.sweep);
        block.skipNextReport = false;
        if (!arc)
            return nullptr;
        arc->CopyCommon(source, true);
        // Cleared after the copy, so that a closed flag brought over from a polyline source does
        // not stay on the arc.
        arc->flags &= ~kEntFlagClosed;
        arc->Update();
        arcs.push_back(arc);
        return arc;
    }

    // Makes the change final and always returns true, so callers can return its result directly.
    // All moves and trims must be done before, since the entities are compared with their
    // snapshots here.
    bool Commit()
    {
        // Undo and events come back on first, because the records and reports below are meant to
        // go through; the committed flag then keeps the destructor from restoring.
        undo.reset();
        events.reset();
        committed = true;
        block.UpdateExtents();
        for (Saved& s : saved) {
            std::vector<uint8_t> now(static_cast<size_t>(std::max(s.entity->GetSnapshotSize(), 0)));
            s.entity->SaveSnapshot(now);
            // An entity whose bytes are the same gets no record. In a line and circle fillet the
            // circle is never moved, so only the line is recorded.
            if (now == s.bytes)
                continue;
            // The record takes over the bytes from before the fillet, which leaves the saved
            // buffer empty. That is why nothing may be restored from it after this point.
            if (record)
                drawing.UndoManager().AddEntGeometry(*s.entity, std::move(s.bytes));
            // Set for a changed entity whether or not undo is recording.
            drawing.modified = true;
        }
        for (ZvDbArc* arc : arcs)
            drawing.OnEntityAdded(*arc, true);
        return true;
    }

    const std::vector<ZvDbArc*>& Arcs() const { return arcs; }

private:
    // The entity is only pointed to, not owned; the bytes hold its state from before the corner
    // step.
    struct Saved {
        ZvDbEntity* entity;
        std::vector<uint8_t> bytes;
    };
    ZvDbBlock& block;
    ZvDbDrawing& drawing;
    // The recording state from before this scope switched undo off; asking the manager later,
    // inside the scope, would give the switched-off state.
    bool record = false;
    bool committed = false;
    std::vector<Saved> saved;
    std::vector<ZvDbArc*> arcs;
    // Optional so that Commit and the destructor can end the two switches early, before they
    // record, report or restore.
    std::optional<DbEventsOff> events;
    std::optional<DbUndoOff> undo;
};

// What a pair function needs besides its two entities. The out pointer may be null and is written
// only when one arc was chosen and committed: a radius 0 corner, the equal picks case and a
// failure leave it as it was, so a caller should set its own variable to null first.
struct FilletJob {
    ZvDbBlock& block;
    CGePoint pick1;
    CGePoint pick2;
    double radius;
    ZvDbArc** out;
};

// Each pick is measured to the nearer end of the candidate, and both may use the same end. For
// ends (0,0) and (10,0), picks (1,0) and (9,0) give 1 + 1 = 2, while picks (1,0) and (2,0) give 1
// + 2 = 3. Swapping the picks does not change the sum.
double PickSum(const CGeArc& c, const CGePoint& p1, const CGePoint& p2)
{
    const CGePoint s = c.GetStartPoint();
    const CGePoint e = c.GetEndPoint();
    return std::min(geDistance(p1, s), geDistance(p1, e)) + std::min(geDistance(p2, s), geDistance(p2, e));
}

// The start direction of travel of a candidate, into [0, 2 pi).
double StartTangent(const CGeArc& c)
{
    // A start angle of 0 gives -pi/2, wrapped to 3 pi/2, for a sweep of 0 or more, and pi/2 for a
    // negative sweep. At most one turn is added or taken off, which is enough for start angles in
    // [0, 2 pi).
    double a = c.startAngle + (c.sweep >= 0.0 ? -kGeHalfPi : kGeHalfPi);
    if (a < 0.0)
        a += kGeTwoPi;
    else if (a >= kGeTwoPi)
        a -= kGeTwoPi;
    return a;
}

bool OnArc(const CGeArc& arc, const CGePoint& p)
{
    return arc.IsNear(p, kFilletOnArc);
}

// Drops the start and sweep, so that meeting points and candidates are sought on the full circle;
// the arc pairs then filter out the candidates that do not suit the arc itself.
CGeCircle CircleOf(const CGeArc& arc)
{
    return {arc.radius, arc.centre};
}

// Steps 3 to 8 of every pair: the chosen candidate (or, with equal picks, every one) becomes an
// arc with the source's properties and trim moves both entities to it.
template <class Trim>
bool Finish(FilletJob& job, FilletScope& scope, const std::vector<CGeArc>& candidates, const ZvDbEntity& source,
            Trim&& trim)
{
    // No candidate means failure, and the caller's scope then also undoes the corner step.
    if (candidates.empty())
        return false;
    // The comparison is exact. With equal picks and several candidates nothing tells them apart,
    // so all are added and trim is not run; the entities keep the ends the corner step gave them.
    // A single candidate takes the normal path even with equal picks.
    const bool samePicks = job.pick1.x == job.pick2.x && job.pick1.y == job.pick2.y;
    if (samePicks && candidates.size() > 1) {
        for (const CGeArc& c : candidates)
            if (!scope.AddArc(c, source))
                return false;
        return scope.Commit();
    }
    size_t chosen = 0;
    double best = kFilletBestStart;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const double sum = PickSum(candidates[i], job.pick1, job.pick2);
        // Strictly smaller, so of candidates with equal sums the first one offered stays chosen.
        if (sum < best) {
            best = sum;
            chosen = i;
        }
    }
    const CGeArc& c = candidates[chosen];
    ZvDbArc* arc = scope.AddArc(c, source);
    if (!arc)
        return false;
    // Trim has to run before Commit: a move made afterwards would miss the snapshot comparison and
    // get no undo record.
    trim(c.GetStartPoint(), c.GetEndPoint(), StartTangent(c), c.GetEndTangent());
    scope.Commit();
    if (job.out)
        *job.out = arc;
    return true;
}

// The count is clamped to the array, so a negative count gives an empty list. The array comes in
// by reference, so the kernel call in the same argument list has filled it by the time it is
// copied here.
template <size_t N> std::vector<CGeArc> Take(const std::array<CGeArc, N>& arcs, int n)
{
    return {arcs.begin(), arcs.begin() + std::clamp(n, 0, static_cast<int>(N))};
}

std::vector<CGeArc> CandidatesLL(const CGeLine& a, const CGeLine& b, double r)
{
    // Room for 4: the centre of a circle of radius r touching both lines lies on one of two
    // parallels to each line, and two pairs of parallels cross in at most 2 x 2 points.
    std::array<CGeArc, 4> arcs{};
    return Take(arcs, geFilletCirclesLL(a, b, r, arcs));
}

std::vector<CGeArc> CandidatesLC(const CGeLine& a, const CGeCircle& b, double r)
{
    // Room for 8: the centre lies on one of two parallels to the line and on one of two circles
    // around b's centre, and each of these 4 combinations meets in at most 2 points.
    std::array<CGeArc, 8> arcs{};
    return Take(arcs, geFilletCirclesLineCircle(a, b, r, arcs));
}

std::vector<CGeArc> CandidatesCC(const CGeCircle& a, const CGeCircle& b, double r)
{
    // Room for 8 for the same reason: two possible centre circles around each of a and b, each of
    // the 4 combinations meeting in at most 2 points.
    std::array<CGeArc, 8> arcs{};
    return Take(arcs, geFilletCirclesCC(a, b, r, arcs));
}

// Keep is given only the two end points of a candidate. If it rejects them all, the empty list
// makes Finish fail and the whole operation is rolled back.
template <class Keep> std::vector<CGeArc> Filter(std::vector<CGeArc> list, Keep&& keep)
{
    std::erase_if(list, [&](const CGeArc& c) { return !keep(c.GetStartPoint(), c.GetEndPoint()); });
    return list;
}

// The polyline end nearer the picks (the last end on a tie) and its segment from the inner
// vertex to the end vertex, lengthened beyond the end.
struct PlineEnd {
    // True for the end at the highest vertex index, false for the end at vertex 0; the polyline's
    // move functions take it to know which end to change.
    bool last = true;
    CGeLine segment;
};

// Changes nothing in the polyline, so callers run it before they make a scope and can simply
// return on failure. With two vertices both candidates are the same segment in opposite
// directions, the distances tie and the last end is taken.
bool ChooseEnd(const ZvDbPolyline& p, const CGePoint& p1, const CGePoint& p2, PlineEnd& out)
{
    const int32_t n = p.VertexCount();
    if (n < 2)
        return false;
    const CGeLine first{p.Vertex(1)->point, p.Vertex(0)->point};
    const CGeLine last{p.Vertex(n - 2)->point, p.Vertex(n - 1)->point};
    const auto near = [&](const CGeLine& s) {
        return std::min(geDistPointToSegment(s, p1, nullptr), geDistPointToSegment(s, p2, nullptr));
    };
    out.last = near(last) <= near(first);
    out.segment = out.last ? last : first;
    // A segment from (0,0) to (1,0) ends at (11,0) afterwards: its own length plus ten times that.
    // The start, the inner vertex, stays put, and only this copy is lengthened.
    const CGePoint d = out.segment.end - out.segment.start;
    out.segment.end = out.segment.end + kFilletSegmentReach * d;
    return true;
}

// The point with the smaller sum of distances to the picks; the second on a tie.
CGePoint NearerPicks(const CGePoint& a, const CGePoint& b, const FilletJob& job)
{
    const double sa = geDistance(a, job.pick1) + geDistance(a, job.pick2);
    const double sb = geDistance(b, job.pick1) + geDistance(b, job.pick2);
    return sa < sb ? a : b;
}

// The circle meeting points, copied out of the shared buffer.
int CircleMeets(const CGeCircle& a, const CGeCircle& b, std::array<CGePoint, 2>& out)
{
    // Capped at the size of out. A count of 0 or less copies nothing, and CircleCorner then
    // reports no corner.
    const int n = std::min(geIntersectCircles(a, b), 2);
    for (int i = 0; i < n; ++i)
        geInterGetPoint(i, out[static_cast<size_t>(i)]);
    return n;
}

// The corner step's result with radius 0: nothing more to do.
bool CornerOnly(FilletJob& job, FilletScope& scope)
{
    static_cast<void>(job);
    return scope.Commit();
}

bool LineLine(FilletJob& job, ZvDbLine& a, ZvDbLine& b)
{
    FilletScope scope(job.block, a, b);
    CGePoint p;
    // Both lines count as endless, so they need not touch. Without a meeting point the ends stay
    // where they are and the candidates are still tried, even with radius 0.
    if (geIntersectLines(a, b, kGeLineAInfinite | kGeLineBInfinite, p)) {
        a.MoveNearerEndTo(p);
        b.MoveNearerEndTo(p);
        if (job.radius == 0.0)
            return CornerOnly(job, scope);
    }
    return Finish(job, scope, CandidatesLL(a, b, job.radius), a,
                  [&](const CGePoint& s, const CGePoint& e, double a1, double a2) {
                      // Both lines get the same arc ends and directions; nothing here assigns one
                      // end of the arc to one line.
                      a.FilletMoveEnd(s, e, a1, a2);
                      b.FilletMoveEnd(s, e, a1, a2);
                  });
}

bool LinePline(FilletJob& job, ZvDbLine& a, ZvDbPolyline& b)
{
    PlineEnd end;
    if (!ChooseEnd(b, job.pick1, job.pick2, end))
        return false;
    FilletScope scope(job.block, a, b);
    CGePoint p;
    // Only the line is endless here; the polyline's segment reaches no further than the
    // lengthening ChooseEnd gave it.
    if (geIntersectLines(a, end.segment, kGeLineAInfinite, p)) {
        a.MoveNearerEndTo(p);
        // This shortens only the copy used for the candidate search. The polyline's own vertex
        // moves below for radius 0, otherwise in the trim.
        end.segment.end = p;
        if (job.radius == 0.0) {
            b.MoveEndVertexTo(p, end.last);
            return CornerOnly(job, scope);
        }
    }
    // The arc takes its properties from the polyline, not from the line.
    return Finish(job, scope, CandidatesLL(a, end.segment, job.radius), b,
                  [&](const CGePoint& s, const CGePoint& e, double a1, double a2) {
                      a.FilletMoveEnd(s, e, a1, a2);
                      b.FilletMoveEnd(end.last, s, e);
                  });
}

// The corner step of a line against a circle: the line's end to the meeting point; the point
// it went to, or none.
std::optional<CGePoint> LineToCircle(ZvDbLine& line, const CGeCircle& circle)
{
    std::array<CGePoint, 2> points{};
    const int n = geIntersectLineCircle(line, circle, 1, points);
    if (n == 1) {
        line.MoveNearerEndTo(points[0]);
        return points[0];
    }
    if (n == 2) {
        int32_t which = 0;
        // The line reports through which of the two points its end went to, so that LineArc can
        // bring the arc to the same point.
        line.MoveClosestEndTo(points[0], points[1], &which);
        return points[static_cast<size_t>(which)];
    }
    return std::nullopt;
}

bool LineCircle(FilletJob& job, ZvDbLine& a, ZvDbCircle& b)
{
    FilletScope scope(job.block, a, b);
    const CGeCircle circle = b;
    // LineToCircle has to stay the left operand: it moves the line for every radius, and testing
    // the radius first would skip the corner step for any radius other than 0.
    if (LineToCircle(a, circle) && job.radius == 0.0)
        return CornerOnly(job, scope);
    return Finish(job, scope, CandidatesLC(a, circle, job.radius), a,
                  [&](const CGePoint& s, const CGePoint& e, double a1, double a2) { a.FilletMoveEnd(s, e, a1, a2); });
}

bool LineArc(FilletJob& job, ZvDbLine& a, ZvDbArc& b)
{
    FilletScope scope(job.block, a, b);
    if (const std::optional<CGePoint> p = LineToCircle(a, CircleOf(b))) {
        b.MoveNearerEndTo(*p);
        if (job.radius == 0.0)
            return CornerOnly(job, scope);
    }
    // Copied after the corner step, so the candidates are checked against the arc with its end
    // already at the corner. One accepted end is enough, since the other belongs to the line.
    const CGeArc shape = b;
    auto list = Filter(CandidatesLC(a, CircleOf(shape), job.radius),
                       [&](const CGePoint& s, const CGePoint& e) { return OnArc(shape, s) || OnArc(shape, e); });
    return Finish(job, scope, list, a, [&](const CGePoint& s, const CGePoint& e, double a1, double a2) {
        a.FilletMoveEnd(s, e, a1, a2);
        b.FilletMoveEnd(s, e);
    });
}

bool PlinePline(FilletJob& job, ZvDbPolyline& a, ZvDbPolyline& b)
{
    PlineEnd ea;
    PlineEnd eb;
    if (!ChooseEnd(a, job.pick1, job.pick2, ea) || !ChooseEnd(b, job.pick1, job.pick2, eb))
        return false;
    FilletScope scope(job.block, a, b);
    CGePoint p;
    // Neither segment is endless, so the corner has to lie within both lengthened segments: an end
    // segment of length 2 can meet the other up to 20 beyond its end.
    if (geIntersectLines(ea.segment, eb.segment, 0, p)) {
        ea.segment.end = p;
        eb.segment.end = p;
        if (job.radius == 0.0) {
            a.MoveEndVertexTo(p, ea.last);
            b.MoveEndVertexTo(p, eb.last);
            return CornerOnly(job, scope);
        }
    }
    return Finish(job, scope, CandidatesLL(ea.segment, eb.segment, job.radius), a,
                  [&](const CGePoint& s, const CGePoint& e, double, double) {
                      a.FilletMoveEnd(ea.last, s, e);
                      b.FilletMoveEnd(eb.last, s, e);
                  });
}

// The corner step of a polyline end against a circle: the meeting point nearest the inner
// vertex becomes the segment's end; the point, or none.
std::optional<CGePoint> SegmentToCircle(PlineEnd& end, const CGeCircle& circle)
{
    std::array<CGePoint, 2> points{};
    const int n = geIntersectLineCircle(end.segment, circle, 0, points);
    if (n <= 0)
        return std::nullopt;
    CGePoint best = points[0];
    // Nearest to the inner vertex means the first crossing met when travelling outwards along the
    // segment; on a tie the first point stays.
    if (n == 2 && geDistance(points[1], end.segment.start) < geDistance(points[0], end.segment.start))
        best = points[1];
    end.segment.end = best;
    return best;
}

bool PlineArc(FilletJob& job, ZvDbPolyline& a, ZvDbArc& b)
{
    PlineEnd end;
    if (!ChooseEnd(a, job.pick1, job.pick2, end))
        return false;
    FilletScope scope(job.block, a, b);
    if (const std::optional<CGePoint> p = SegmentToCircle(end, CircleOf(b))) {
        b.MoveNearerEndTo(*p);
        if (job.radius == 0.0) {
            a.MoveEndVertexTo(*p, end.last);
            return CornerOnly(job, scope);
        }
    }
    // As with a line and an arc, the shape is taken after the arc's end went to the corner, and
    // the filter works on that state.
    const CGeArc shape = b;
    auto list = Filter(CandidatesLC(end.segment, CircleOf(shape), job.radius),
                       [&](const CGePoint& s, const CGePoint& e) { return OnArc(shape, s) || OnArc(shape, e); });
    return Finish(job, scope, list, a, [&](const CGePoint& s, const CGePoint& e, double, double) {
        a.FilletMoveEnd(end.last, s, e);
        b.FilletMoveEnd(s, e);
    });
}

bool PlineCircle(FilletJob& job, ZvDbPolyline& a, ZvDbCircle& b)
{
    PlineEnd end;
    if (!ChooseEnd(a, job.pick1, job.pick2, end))
        return false;
    FilletScope scope(job.block, a, b);
    const CGeCircle circle = b;
    // The corner is sought in the initialiser, so the segment copy is cut at the circle for every
    // radius; only the vertex move depends on radius 0.
    if (const std::optional<CGePoint> p = SegmentToCircle(end, circle); p && job.radius == 0.0) {
        a.MoveEndVertexTo(*p, end.last);
        return CornerOnly(job, scope);
    }
    return Finish(job, scope, CandidatesLC(end.segment, circle, job.radius), a,
                  [&](const CGePoint& s, const CGePoint& e, double, double) { a.FilletMoveEnd(end.last, s, e); });
}

// The corner step of two circles: one meeting point, or of two the one nearer the picks.
std::optional<CGePoint> CircleCorner(const FilletJob& job, const CGeCircle& a, const CGeCircle& b)
{
    // Circles without a meeting point give none; the arc pairs then leave their ends alone and go
    // straight to the candidates.
    std::array<CGePoint, 2> points{};
    const int n = CircleMeets(a, b, points);
    if (n == 1)
        return points[0];
    if (n == 2)
        return NearerPicks(points[0], points[1], job);
    return std::nullopt;
}

bool ArcArc(FilletJob& job, ZvDbArc& a, ZvDbArc& b)
{
    FilletScope scope(job.block, a, b);
    if (const std::optional<CGePoint> p = CircleCorner(job, CircleOf(a), CircleOf(b))) {
        a.MoveNearerEndTo(*p);
        b.MoveNearerEndTo(*p);
        if (job.radius == 0.0)
            return CornerOnly(job, scope);
    }
    const CGeArc sa = a;
    const CGeArc sb = b;
    auto list = Filter(CandidatesCC(CircleOf(sa), CircleOf(sb), job.radius), [&](const CGePoint& s, const CGePoint& e) {
        // Stricter than the pairs with one arc: the two ends must fall in the sweeps of different
        // arcs, in either order. A candidate with both ends in one sweep and none in the other is
        // dropped.
        return (sa.InSweep(s) && sb.InSweep(e)) || (sa.InSweep(e) && sb.InSweep(s));
    });
    return Finish(job, scope, list, a, [&](const CGePoint& s, const CGePoint& e, double, double) {
        a.FilletMoveEnd(s, e);
        b.FilletMoveEnd(s, e);
    });
}

bool ArcCircle(FilletJob& job, ZvDbArc& a, ZvDbCircle& b)
{
    FilletScope scope(job.block, a, b);
    const CGeCircle circle = b;
    if (const std::optional<CGePoint> p = CircleCorner(job, CircleOf(a), circle)) {
        a.MoveNearerEndTo(*p);
        if (job.radius == 0.0)
            return CornerOnly(job, scope);
    }
    // Only the arc restricts the candidates; the circle is whole, so an end on it needs no check.
    const CGeArc shape = a;
    auto list = Filter(CandidatesCC(CircleOf(shape), circle, job.radius),
                       [&](const CGePoint& s, const CGePoint& e) { return OnArc(shape, s) || OnArc(shape, e); });
    return Finish(job, scope, list, a,
                  [&](const CGePoint& s, const CGePoint& e, double, double) { a.FilletMoveEnd(s, e); });
}

bool CircleCircle(FilletJob& job, ZvDbCircle& a, ZvDbCircle& b)
{
    // Two circles have no corner: radius 0 would make an arc of no size.
    if (!(job.radius > 0.0))
        return false;
    FilletScope scope(job.block, a, b);
    // The empty trim leaves both circles as they are, so neither gets a geometry record and the
    // added arc is the only result.
    return Finish(job, scope, CandidatesCC(a, b, job.radius), a, [](const CGePoint&, const CGePoint&, double, double) {});
}

// The cast is unchecked: call it only after the entity's type code has been compared, as the
// dispatch below does.
template <class T> T& As(ZvDbEntity& e)
{
    return static_cast<T&>(e);
}

} // namespace

// Checks the pair and hands it to the function for its types. An entity with itself, one from
// another block, an unsuitable type or a radius that is not finite is refused before anything
// changes. Radius 0 asks for a plain corner, which makes no arc when the two meet.
bool editFilletPair(ZvDbBlock& block, ZvDbEntity& first, ZvDbEntity& second, const CGePoint& pick1,
                    const CGePoint& pick2, ZvDbArc** arc, double radius)
{
    if (&first == &second || first.Block() != &block || second.Block() != &block || !std::isfinite(radius))
        return false;
    uint16_t t1 = 0;
    uint16_t t2 = 0;
    if (!editIsFilletType(first, t1) || !editIsFilletType(second, t2))
        return false;
    FilletJob job{block, pick1, pick2, radius, arc};
    // The mixed pairs are dispatched in the order their operation takes them.
    const auto pair = [&](uint16_t a, uint16_t b) { return (t1 == a && t2 == b) || (t1 == b && t2 == a); };
    // With an arc first and a line second, lo is the line and hi the arc, so LineArc gets them in
    // its own order. The picks are not swapped along: every use of them gives the same result
    // either way round.
    ZvDbEntity& lo = t1 <= t2 ? first : second;
    ZvDbEntity& hi = t1 <= t2 ? second : first;
    if (t1 == kEntTypeLine && t2 == kEntTypeLine)
        return LineLine(job, As<ZvDbLine>(first), As<ZvDbLine>(second));
    if (t1 == kEntTypePolyline && t2 == kEntTypePolyline)
        return PlinePline(job, As<ZvDbPolyline>(first), As<ZvDbPolyline>(second));
    if (t1 == kEntTypeArc && t2 == kEntTypeArc)
        return ArcArc(job, As<ZvDbArc>(first), As<ZvDbArc>(second));
    if (t1 == kEntTypeCircle && t2 == kEntTypeCircle)
        return CircleCircle(job, As<ZvDbCircle>(first), As<ZvDbCircle>(second));
    // Type codes: line 101 < polyline 102 < circle 103 < arc 104.
    if (pair(kEntTypeLine, kEntTypePolyline))
        return LinePline(job, As<ZvDbLine>(lo), As<ZvDbPolyline>(hi));
    if (pair(kEntTypeLine, kEntTypeArc))
        return LineArc(job, As<ZvDbLine>(lo), As<ZvDbArc>(hi));
    if (pair(kEntTypeLine, kEntTypeCircle))
        return LineCircle(job, As<ZvDbLine>(lo), As<ZvDbCircle>(hi));
    if (pair(kEntTypePolyline, kEntTypeArc))
        return PlineArc(job, As<ZvDbPolyline>(lo), As<ZvDbArc>(hi));
    if (pair(kEntTypePolyline, kEntTypeCircle))
        return PlineCircle(job, As<ZvDbPolyline>(lo), As<ZvDbCircle>(hi));
    // The one mixed pair passed high code first, because ArcCircle takes the arc as its first
    // entity and gives the new arc its properties.
    if (pair(kEntTypeCircle, kEntTypeArc))
        return ArcCircle(job, As<ZvDbArc>(hi), As<ZvDbCircle>(lo));
    return false;
}

// Finds the two line ends closest to each other and puts a pick on each line, the given fraction
// of its length away from that end. The outputs are untouched on failure.
bool editFilletPickPoints(const ZvDbLine& first, const ZvDbLine& second, double fraction1, double fraction2,
                          CGePoint& out1, CGePoint& out2)
{
    const std::array<std::pair<bool, bool>, 4> ends{{{true, true}, {true, false}, {false, true}, {false, false}}};
    double best = kFilletAutoBestStart;
    std::optional<std::pair<bool, bool>> chosen;
    for (const auto& [s1, s2] : ends) {
        const double d = geDistance(s1 ? first.start : first.end, s2 ? second.start : second.end);
        // Strictly smaller, so equal distances keep the earlier pair of the list, start to start
        // before the others.
        if (d < best) {
            best = d;
            chosen = std::pair{s1, s2};
        }
    }
    if (!chosen)
        return false;
    const auto at = [](const ZvDbLine& l, bool fromStart, double f) {
        // The fraction counts from the chosen end: on a line from (0,0) to (10,0), 0.1 gives x = 1
        // from the start and x = 9 from the end.
        const double k = fromStart ? f : 1.0 - f;
        return CGePoint{l.start.x + (l.end.x - l.start.x) * k, l.start.y + (l.end.y - l.start.y) * k};
    };
    out1 = at(first, chosen->first, fraction1);
    out2 = at(second, chosen->second, fraction2);
    return true;
}

// Fillets two lines without user picks, at the ends that lie closest together. The types are
// checked before the casts; the block and radius checks are left to editFilletPair.
bool editFilletLinesAuto(ZvDbBlock& block, ZvDbEntity& first, ZvDbEntity& second, ZvDbArc** arc, double radius)
{
    uint16_t t1 = 0;
    uint16_t t2 = 0;
    if (&first == &second || !editIsFilletType(first, t1) || !editIsFilletType(second, t2) || t1 != kEntTypeLine ||
        t2 != kEntTypeLine)
        return false;
    CGePoint p1;
    CGePoint p2;
    if (!editFilletPickPoints(As<ZvDbLine>(first), As<ZvDbLine>(second), kFilletAutoFraction, kFilletAutoFraction, p1,
                              p2))
        return false;
    return editFilletPair(block, first, second, p1, p2, arc, radius);
}
