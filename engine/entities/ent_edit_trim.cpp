// Extend and trim against the selected entities of a block: the entity is replaced by one or two
// new pieces that keep its properties, z, bulges, widths and extended data, under one explode
// record inside an undo group of its own.
#include "engine/entities/ent_edit_cut.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_intersect.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"

#include <cmath>

namespace {

// An undo group around one edit, closed in every case.
class EditGroup {
public:
    // Opening the group in the constructor and closing it in the destructor lets the callers
    // return from many places without leaving a group open. Copying is disabled below because a
    // second copy would end the same group twice.
    explicit EditGroup(ZvDbBlock& block) : um(block.Drawing().UndoManager()) { um.BeginGroup(); }
    ~EditGroup() { um.EndGroup(); }
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;

private:
    CUndoManager& um;
};

// Signed position of p along the line from a towards b.
double Along(const CGePoint& a, const CGePoint& b, const CGePoint& p)
{
    // The dot product over the length projects p onto the line, so a point off the line still gets
    // a position. With a at (0,0), b at (10,0) and p at (-3,4) the result is -3. Coincident ends
    // give 0.0 instead of dividing by zero.
    const double l = geDistance(a, b);
    return l > 0.0 ? ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / l : 0.0;
}

CGePoint PointOf(const ZvCutPos& c)
{
    return {c.x, c.y};
}

// The neighbouring cuts around the pick: 0 below the first, n above the last, i with
// cut(i-1) < pick < cut(i) strictly, or -1 when the pick lies on a cut.
int Slot(const std::vector<ZvCutPos>& cuts, double pick)
{
    // The list must not be empty and must be in ascending order; callers check the count first.
    // For cuts at 2, 5 and 9, a pick at 1 gives 0, a pick at 6 gives 2, a pick at 10 gives 3 and a
    // pick at 5 gives -1.
    if (pick < cuts.front().pos)
        return 0;
    if (pick > cuts.back().pos)
        return static_cast<int>(cuts.size());
    for (size_t i = 1; i < cuts.size(); ++i)
        if (cuts[i - 1].pos < pick && pick < cuts[i].pos)
            return static_cast<int>(i);
    // A pick exactly on a cut does not tell which side is meant, so the trims refuse it.
    return -1;
}

double Lerp(double a, double b, double f)
{
    return a + (b - a) * f;
}

} // namespace

// Extend.

bool ZvDbBlock::ExtendEntity(ZvDbEntity& entity, const CGePoint& pick, double tolerance)
{
    // Tested before the group opens, so an entity of another block leaves the undo manager
    // untouched.
    if (entity.Block() != this)
        return false;
    // Lives until the chosen helper has returned, so whatever its job does falls inside this
    // group, on failure as well as on success.
    EditGroup group(*this);
    switch (entity.TypeCode()) {
    case kEntTypeLine:
        return ExtendLine(static_cast<ZvDbLine&>(entity), pick);
    case kEntTypePolyline:
        return ExtendPolyline(static_cast<ZvDbPolyline&>(entity), pick, tolerance);
    case kEntTypeArc:
        return ExtendArc(static_cast<ZvDbArc&>(entity), pick);
    case kEntTypeEllipse:
        return ExtendEllipse(static_cast<ZvDbEllipse&>(entity), pick);
    // Circles and rectangles end up here: they are closed and have no end to extend, though
    // TrimEntity accepts both.
    default:
        return false;
    }
}

bool ZvDbBlock::ExtendLine(ZvDbLine& line, const CGePoint& pick)
{
    // The helpers share one order: ask the job whether the edit is allowed, work out the geometry,
    // add the new pieces, and call Finish last, whose result becomes the result of the edit.
    ZvCutJob job(line);
    if (!job.Allowed())
        return false;
    const double len = line.Length();
    const CGePoint a = line.start;
    const CGePoint b = line.end;
    // Only hits beyond either end are kept, since a hit within the line cannot lengthen it.
    // Positions before the start are negative, those past the end exceed the length.
    const auto cuts = editMakeCuts(editEdgeIntersections(line, kDbExtendFirst), [&](const CGePoint& p, double& pos) {
        pos = Along(a, b, p);
        return pos < 0.0 || pos > len;
    });
    CGePoint s = a;
    CGePoint e = b;
    // The end nearer to the pick moves, and a tie moves the far end b. The list ascends, so
    // searching backwards finds the negative cut closest to the start: with cuts at -7, -2 and 13
    // on a line of length 10, the start goes to -2.
    if (geDistance(pick, b) > geDistance(pick, a)) {
        auto it = std::find_if(cuts.rbegin(), cuts.rend(), [](const ZvCutPos& c) { return c.pos < 0.0; });
        if (it == cuts.rend())
            return false;
        s = PointOf(*it);
    } else {
        // The filter has already dropped positions from 0 to the length, so the first positive cut
        // is the nearest one past the end.
        auto it = std::find_if(cuts.begin(), cuts.end(), [](const ZvCutPos& c) { return c.pos > 0.0; });
        if (it == cuts.end())
            return false;
        e = PointOf(*it);
    }
    // The z values and widths of the old ends are handed to the new ends unchanged; they are not
    // extrapolated over the added length.
    job.AddLine(s, e, line.Z0(), line.Z1(), line.StartWidth(), line.EndWidth());
    return job.Finish();
}

bool ZvDbBlock::ExtendPolyline(ZvDbPolyline& pline, const CGePoint& pick, double tolerance)
{
    const int32_t n = pline.VertexCount();
    // A closed polyline has no free end, and at least two vertices are needed to form the end
    // segments read below.
    if (pline.IsPlineClosed() || (pline.Fit() != kPlineFitBulge && pline.Fit() != kPlineFitRound) || n < 2)
        return false;
    ZvCutJob job(pline);
    if (!job.Allowed())
        return false;
    // With two vertices, first and last describe the same segment, which matters for the
    // fall-through after the first search.
    const CGeLine first{pline.Vertex(0)->point, pline.Vertex(1)->point};
    const CGeLine last{pline.Vertex(n - 2)->point, pline.Vertex(n - 1)->point};
    // Positions of the first segment are negated so that one sorted list serves both ends:
    // entries before vertex 0 are negative, entries beyond the last vertex positive.
    std::vector<ZvCutPos> cuts;
    {
        // A temporary line that takes the place of each end segment in turn, so that the
        // intersection call can extend that segment alone and not the whole polyline.
        ZvDbLine probe(nullptr);
        for (const CGeLine* seg : {&first, &last}) {
            probe.start = seg->start;
            probe.end = seg->end;
            const double segLen = geDistance(seg->start, seg->end);
            const bool isFirst = seg == &first;
            std::vector<CGePoint> points;
            // The polyline itself and deleted entities are skipped, as neither may serve as a
            // boundary.
            for (const ZvEntPtr* node = Selection().FirstNode(); node; node = node->NextNode()) {
                if (!node->entity || node->entity == &pline || node->entity->IsDeleted())
                    continue;
                // The points are fetched by index alone, without a handle to the result, so they
                // must be read before the next intersection call.
                const int k = geEntIntersect(&probe, kDbExtendFirst, node->entity);
                for (int i = 0; i < k; ++i)
                    if (CGePoint p; geInterGetPoint(i, p))
                        points.push_back(p);
            }
            // The first segment keeps its positions as measured and accepts only those before
            // vertex 0. Both segments feed one list limited to kCutListMax entries, filled from
            // the first segment first.
            for (const ZvCutPos& c : editMakeCuts(points, [&](const CGePoint& p, double& pos) {
                     pos = Along(seg->start, seg->end, p);
                     if (isFirst)
                         return pos < 0.0;
                     // Shifts the zero point to the last vertex: on a last segment of length 4, a
                     // hit at 6.5 becomes 2.5, and a hit within the segment turns negative and is
                     // dropped.
                     pos -= segLen;
                     return pos > 0.0;
                 }))
                if (cuts.size() < static_cast<size_t>(kCutListMax))
                    cuts.push_back(c);
        }
        // The searches below rely on ascending order: the last negative entry is the cut nearest
        // to vertex 0, the first positive one is nearest to the last vertex.
        std::stable_sort(cuts.begin(), cuts.end(), editCompareCutPos);
    }
    // The pick must lie within tolerance of the segment's line and project strictly between its
    // ends. ExtendLine has no such test and simply takes the nearer end.
    const auto onSegment = [&](const CGeLine& seg) {
        const double t = Along(seg.start, seg.end, pick);
        return std::fabs(geSignedDistToLine(seg, pick)) < tolerance && t > 0.0 && t < geDistance(seg.start, seg.end);
    };
    if (onSegment(first)) {
        auto it = std::find_if(cuts.rbegin(), cuts.rend(), [](const ZvCutPos& c) { return c.pos < 0.0; });
        if (it != cuts.rend()) {
            job.AddPolylineMoved(pline, false, PointOf(*it));
            return job.Finish();
        }
        // With more vertices, a pick on the first segment can only mean the start. With two, the
        // same segment also holds the last vertex, so the search goes on there.
        if (n != 2)
            return false;
    }
    if (onSegment(last)) {
        auto it = std::find_if(cuts.begin(), cuts.end(), [](const ZvCutPos& c) { return c.pos > 0.0; });
        if (it != cuts.end()) {
            job.AddPolylineMoved(pline, true, PointOf(*it));
            return job.Finish();
        }
    }
    return false;
}

bool ZvDbBlock::ExtendArc(ZvDbArc& arc, const CGePoint& pick)
{
    ZvCutJob job(arc);
    if (!job.Allowed())
        return false;
    const CGeArc shape = arc;
    // Length along the arc, on the same scale as LengthTo, so that positions above it lie in the
    // gap between end and start.
    const double len = std::fabs(shape.sweep) * shape.radius;
    const auto cuts = editMakeCuts(editEdgeIntersections(arc, kDbExtendFirst), [&](const CGePoint& p, double& pos) {
        pos = shape.LengthTo(p, nullptr);
        return pos > len;
    });
    if (cuts.empty())
        return false;
    const bool ccw = editArcIsCcw(shape);
    CGeArc made = shape;
    // Positions run on from the start through the end into the gap, so the front cut is the first
    // past the end and the back cut the last before the start. With radius 10 and a quarter turn
    // the length is about 15.7; cuts at 20 and 50 lengthen the end by about 4.3 or the start by
    // about 12.8.
    if (shape.LengthTo(pick, nullptr) > len / 2.0) {
        made.sweep = editSweepBetween(shape.startAngle, geAngle(shape.centre, PointOf(cuts.front())), ccw);
    } else {
        made.startAngle = geAngle(shape.centre, PointOf(cuts.back()));
        made.sweep = editSweepBetween(made.startAngle, shape.GetEndAngle(), ccw);
    }
    if (made.sweep == 0.0)
        return false;
    job.AddArc(made, kCutProlong);
    return job.Finish();
}

bool ZvDbBlock::ExtendEllipse(ZvDbEllipse& ellipse, const CGePoint& pick)
{
    const CGeEllipse shape = ellipse;
    // A sweep of zero stands for a full ellipse, which has no ends to extend.
    if (shape.sweep == 0.0)
        return false;
    ZvCutJob job(ellipse);
    if (!job.Allowed())
        return false;
    // Positions and the arc's length on one scale: the turn from the start times the first radius.
    const double len = std::fabs(shape.sweep) * shape.radius1;
    const auto cuts =
        editMakeCuts(editEdgeIntersections(ellipse, kDbExtendFirst), [&](const CGePoint& p, double& pos) {
            pos = shape.ApproxLengthTo(p);
            return pos > len;
        });
    if (cuts.empty())
        return false;
    const bool ccw = editEllipseIsCcw(shape);
    CGeEllipse made = shape;
    CGePoint start;
    CGePoint end;
    // The directions used below are measured from the centre to real points, so the existing ends
    // have to be turned into points first.
    editEllipseStartPoint(shape, start);
    editEllipseEndPoint(shape, end);
    if (shape.ApproxLengthTo(pick) > len / 2.0) {
        made.sweep = editSweepBetween(geAngle(shape.centre, start), geAngle(shape.centre, PointOf(cuts.front())), ccw);
    } else {
        const double a = geAngle(shape.centre, PointOf(cuts.back()));
        // The start angle is stored relative to the ellipse's rotation, while geAngle gives a
        // direction in the drawing: direction 2.0 with rotation 0.5 is stored as 1.5.
        made.startAngle = a - shape.rotation;
        made.sweep = editSweepBetween(a, geAngle(shape.centre, end), ccw);
    }
    // A zero sweep would turn the result into a full ellipse.
    if (made.sweep == 0.0)
        return false;
    job.AddEllipse(made, kCutProlong);
    return job.Finish();
}

// Trim.

bool ZvDbBlock::TrimEntity(ZvDbEntity& entity, const CGePoint& pick)
{
    if (entity.Block() != this)
        return false;
    EditGroup group(*this);
    switch (entity.TypeCode()) {
    case kEntTypeLine:
        return TrimLine(static_cast<ZvDbLine&>(entity), pick);
    case kEntTypePolyline:
        return TrimPolyline(static_cast<ZvDbPolyline&>(entity), pick);
    case kEntTypeCircle:
        return TrimCircle(static_cast<ZvDbCircle&>(entity), pick);
    case kEntTypeArc:
        return TrimArc(static_cast<ZvDbArc&>(entity), pick);
    case kEntTypeEllipse:
        return TrimEllipse(static_cast<ZvDbEllipse&>(entity), pick);
    case kEntTypeRect:
        return TrimRect(static_cast<ZvDbRect&>(entity), pick);
    default:
        return false;
    }
}

bool ZvDbBlock::TrimLine(ZvDbLine& line, const CGePoint& pick)
{
    ZvCutJob job(line);
    if (!job.Allowed())
        return false;
    const double len = line.Length();
    const auto cuts = editMakeCuts(editEdgeIntersections(line, 0), [&](const CGePoint& p, double& pos) {
        pos = geDistance(line.start, p);
        return true;
    });
    // Written as a negated comparison so that a length that is not a number is refused too; the
    // pieces below divide by it.
    if (cuts.empty() || !(len > 0.0))
        return false;
    const int slot = Slot(cuts, geDistance(line.start, pick));
    if (slot < 0)
        return false;
    // z and widths follow the position along the old line.
    const auto piece = [&](double s0, const CGePoint& p0, double s1, const CGePoint& p1) {
        // A line of length 100 with z from 0 to 10, cut at 30, gives a first piece with z from 0
        // to 3.
        job.AddLine(p0, p1, Lerp(line.Z0(), line.Z1(), s0 / len), Lerp(line.Z0(), line.Z1(), s1 / len),
                    Lerp(line.StartWidth(), line.EndWidth(), s0 / len), Lerp(line.StartWidth(), line.EndWidth(), s1 / len));
    };
    const int n = static_cast<int>(cuts.size());
    // Only the stretch between the cuts next to the pick disappears. With cuts at 30 and 60 on a
    // length of 100, a pick at 45 keeps 0 to 30 and 60 to 100, a pick at 10 keeps 30 to 100 and a
    // pick at 80 keeps 0 to 60.
    if (slot == 0 || slot < n) {
        if (slot > 0)
            piece(0.0, line.start, cuts[static_cast<size_t>(slot - 1)].pos, PointOf(cuts[static_cast<size_t>(slot - 1)]));
        piece(cuts[static_cast<size_t>(slot)].pos, PointOf(cuts[static_cast<size_t>(slot)]), len, line.end);
    } else {
        piece(0.0, line.start, cuts.back().pos, PointOf(cuts.back()));
    }
    return job.Finish();
}

namespace {

// Trim of a path: the pieces to keep by the pick's slot among the cuts.
bool TrimPath(ZvCutJob& job, const ZvCutPath& path, const ZvDbEntity& entity, const CGePoint& pick, double elevation)
{
    const auto cuts = editMakeCuts(editEdgeIntersections(entity, 0), [&](const CGePoint& p, double& pos) {
        pos = path.Locate(p);
        return true;
    });
    // One cut splits an open path in two, but a closed path needs two cuts to bound a stretch that
    // can be removed.
    const size_t need = path.IsClosed() ? 2 : 1;
    if (cuts.size() < need)
        return false;
    const int slot = Slot(cuts, path.Locate(pick));
    if (slot < 0)
        return false;
    const int n = static_cast<int>(cuts.size());
    const auto add = [&](const std::vector<ZvUndoVertex>& v) { job.AddPolyline(v, path.PieceFit(), elevation); };
    // On a closed path the first and last slots are one stretch running through the path's start.
    // On a length of 40 with cuts at 5 and 25, a pick at 30 keeps 5 to 25, while a pick at 10
    // keeps 25 through the start to 5 as a single piece.
    if (path.IsClosed()) {
        if (slot == 0 || slot == n)
            add(path.Extract(cuts.front().pos, cuts.back().pos));
        else
            add(path.ExtractWrapped(cuts[static_cast<size_t>(slot)].pos, cuts[static_cast<size_t>(slot - 1)].pos));
    } else if (slot == 0) {
        add(path.Extract(cuts.front().pos, path.Length()));
    } else if (slot == n) {
        add(path.Extract(0.0, cuts.back().pos));
    } else {
        // A pick between two cuts leaves both outer parts, added to the same job as separate
        // polylines.
        add(path.Extract(0.0, cuts[static_cast<size_t>(slot - 1)].pos));
        add(path.Extract(cuts[static_cast<size_t>(slot)].pos, path.Length()));
    }
    return job.Finish();
}

// The arc or elliptical arc pieces of an open curve whose positions run from its start: the
// start and end directions given, the cut directions from the points.
template <class Add>
bool TrimOpenCurve(const std::vector<ZvCutPos>& cuts, double pickPos, double startDir, double endDir,
                   const CGePoint& centre, Add&& add)
{
    if (cuts.empty())
        return false;
    const int slot = Slot(cuts, pickPos);
    if (slot < 0)
        return false;
    const int n = static_cast<int>(cuts.size());
    const auto dir = [&](int i) { return geAngle(centre, PointOf(cuts[static_cast<size_t>(i)])); };
    // The part before the pick ends at the cut just below it, and the part after starts at the cut
    // just above. A pick beyond the outermost cuts yields one part, a pick between two cuts yields
    // both.
    if (slot > 0)
        add(startDir, dir(slot == n ? n - 1 : slot - 1));
    if (slot < n)
        add(dir(slot), endDir);
    // Reports that a slot was found, not that a piece was added, since the callbacks drop pieces
    // of zero sweep. The callers still have to finish the job.
    return true;
}

} // namespace

bool ZvDbBlock::TrimPolyline(ZvDbPolyline& pline, const CGePoint& pick)
{
    ZvCutJob job(pline);
    if (!job.Allowed() || pline.VertexCount() < 2)
        return false;
    return TrimPath(job, ZvCutPath(pline), pline, pick, pline.Elevation());
}

bool ZvDbBlock::TrimRect(ZvDbRect& rect, const CGePoint& pick)
{
    ZvCutJob job(rect);
    if (!job.Allowed())
        return false;
    return TrimPath(job, ZvCutPath(rect), rect, pick, rect.Elevation());
}

bool ZvDbBlock::TrimCircle(ZvDbCircle& circle, const CGePoint& pick)
{
    ZvCutJob job(circle);
    if (!job.Allowed())
        return false;
    const CGePoint c = circle.centre;
    // A circle has no start, so the direction from the centre serves as the position and the order
    // breaks where the angle wraps.
    const auto cuts = editMakeCuts(editEdgeIntersections(circle, 0), [&](const CGePoint& p, double& pos) {
        pos = geAngle(c, p);
        return true;
    });
    if (cuts.size() < 2)
        return false;
    const int slot = Slot(cuts, geAngle(c, pick));
    if (slot < 0)
        return false;
    const int n = static_cast<int>(cuts.size());
    CGeArc arc;
    arc.centre = c;
    arc.radius = circle.radius;
    // The outer slots join across the wrap, so the kept arc runs from the first cut to the last.
    // With cuts at 1.0 and 2.0, a pick at 3.0 keeps a sweep of 1.0 from 1.0, while a pick at 1.5
    // keeps the arc from 2.0 round to 1.0, about 5.28.
    if (slot == 0 || slot == n) {
        arc.startAngle = cuts.front().pos;
        arc.sweep = cuts.back().pos - cuts.front().pos;
    } else {
        arc.startAngle = cuts[static_cast<size_t>(slot)].pos;
        arc.sweep = geTurnAngle(arc.startAngle, cuts[static_cast<size_t>(slot - 1)].pos, true);
    }
    if (arc.sweep == 0.0)
        return false;
    job.AddArc(arc, kCutProlong);
    return job.Finish();
}

bool ZvDbBlock::TrimArc(ZvDbArc& arc, const CGePoint& pick)
{
    ZvCutJob job(arc);
    if (!job.Allowed())
        return false;
    const CGeArc shape = arc;
    const bool ccw = editArcIsCcw(shape);
    const auto cuts = editMakeCuts(editEdgeIntersections(arc, 0), [&](const CGePoint& p, double& pos) {
        pos = shape.LengthTo(p, nullptr);
        return true;
    });
    const bool done =
        TrimOpenCurve(cuts, shape.LengthTo(pick, nullptr), shape.startAngle, shape.GetEndAngle(), shape.centre,
                      [&](double from, double to) {
                          CGeArc piece = shape;
                          // The piece begins as a copy of the old arc, so its sector setting has
                          // to be cleared; ExtendArc leaves it as it was.
                          piece.sector = 0;
                          piece.startAngle = from;
                          // The old arc's direction of turn decides which way round the piece runs
                          // between the two directions.
                          piece.sweep = editSweepBetween(from, to, ccw);
                          if (piece.sweep != 0.0)
                              job.AddArc(piece, kCutProlong);
                      });
    // Finish is reached only when the pick fell into a slot.
    return done && job.Finish();
}

bool ZvDbBlock::TrimEllipse(ZvDbEllipse& ellipse, const CGePoint& pick)
{
    ZvCutJob job(ellipse);
    if (!job.Allowed())
        return false;
    const CGeEllipse shape = ellipse;
    const CGePoint c = shape.centre;
    const auto addPiece = [&](double fromDir, double sweep) {
        // A zero sweep must not get through, because it would describe a full ellipse instead of
        // an empty piece.
        if (sweep == 0.0)
            return;
        CGeEllipse piece = shape;
        piece.startAngle = fromDir - shape.rotation;
        piece.sweep = sweep;
        piece.closed = 0;
        job.AddEllipse(piece, kTrimEllipseProlong);
    };
    // A full ellipse is trimmed like a circle: positions are directions from the centre, two cuts
    // are required and one piece remains.
    if (shape.sweep == 0.0) {
        const auto cuts = editMakeCuts(editEdgeIntersections(ellipse, 0), [&](const CGePoint& p, double& pos) {
            pos = geAngle(c, p);
            return true;
        });
        if (cuts.size() < 2)
            return false;
        const int slot = Slot(cuts, geAngle(c, pick));
        if (slot < 0)
            return false;
        const int n = static_cast<int>(cuts.size());
        if (slot == 0 || slot == n)
            addPiece(cuts.front().pos, cuts.back().pos - cuts.front().pos);
        else
            addPiece(cuts[static_cast<size_t>(slot)].pos,
                     geTurnAngle(cuts[static_cast<size_t>(slot)].pos, cuts[static_cast<size_t>(slot - 1)].pos, true));
        return job.Finish();
    }
    const bool ccw = editEllipseIsCcw(shape);
    CGePoint start;
    CGePoint end;
    editEllipseStartPoint(shape, start);
    editEllipseEndPoint(shape, end);
    // Positions along the curve only order the cuts and place the pick; the pieces themselves are
    // built from directions about the centre.
    const auto cuts = editMakeCuts(editEdgeIntersections(ellipse, 0), [&](const CGePoint& p, double& pos) {
        pos = shape.ApproxLengthTo(p);
        return true;
    });
    const bool done = TrimOpenCurve(cuts, shape.ApproxLengthTo(pick), geAngle(c, start), geAngle(c, end), c,
                                    [&](double from, double to) { addPiece(from, editSweepBetween(from, to, ccw)); });
    return done && job.Finish();
}
