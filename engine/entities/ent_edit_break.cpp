// Break: an entity split at the points that touch it into pieces that keep its properties, z,
// bulges, widths and extended data, under one explode record inside an undo group of its own.
#include "engine/entities/ent_edit_cut.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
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
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <cmath>

namespace {

// The positions of the break points strictly inside (0, end), sorted, equal ones once.
std::vector<double> Inner(std::vector<double> pos, double end)
{
    // The negated test also drops a NaN position, since every comparison with NaN is false. With
    // end 10, the positions 5, 0, 10, 3, 5 come out as 3, 5.
    std::erase_if(pos, [end](double p) { return !(p > 0.0 && p < end); });
    std::sort(pos.begin(), pos.end());
    // Removes neighbours that are exactly equal, so it relies on the sort before it. Two positions
    // that differ by a rounding error both stay and give a very short piece.
    pos.erase(std::unique(pos.begin(), pos.end()), pos.end());
    return pos;
}

std::span<const CGePoint> Capped(std::span<const CGePoint> points)
{
    // The minimum is needed because first() must not be asked for more points than the span holds.
    // Points past the cap are dropped silently.
    return points.first(std::min(points.size(), static_cast<size_t>(kBreakPointsMax)));
}

// Positions of the points on a full turn that starts at the first point's direction: the turn
// from it, counter-clockwise or clockwise.
std::vector<double> TurnsFromFirst(const CGePoint& centre, std::span<const CGePoint> points, bool ccw)
{
    std::vector<double> pos;
    // Reads the front point, so the span must not be empty; both callers check that beforehand.
    const double a0 = geAngle(centre, points.front());
    for (const CGePoint& p : points)
        pos.push_back(geTurnAngle(a0, geAngle(centre, p), ccw));
    return pos;
}

} // namespace

// Filters the points to those touching the entity and passes them to the method for its type,
// inside an undo group. The cap counts the points given, not those that touch: of 150 points the
// last 50 are not tried, even when earlier ones miss.
bool ZvDbBlock::BreakEntity(ZvDbEntity& entity, std::span<const CGePoint> points, double tolerance)
{
    if (points.empty() || entity.Block() != this)
        return false;
    std::vector<CGePoint> kept;
    // A negative tolerance would turn the hit box inside out; at 0 the box shrinks to the point
    // itself.
    const double t = std::max(tolerance, 0.0);
    for (const CGePoint& p : Capped(points))
        if (entity.HitRect({p.x - t, p.y - t, p.x + t, p.y + t}, true, true, kRegenStepNone))
            kept.push_back(p);
    if (kept.empty())
        return false;
    CUndoManager& um = Drawing().UndoManager();
    // The group opens after the early returns, and each case of the switch ends in break, so
    // EndGroup is reached on failure as well. A return placed inside the switch would leave the
    // group open.
    um.BeginGroup();
    bool done = false;
    switch (entity.TypeCode()) {
    case kEntTypeLine:
        done = BreakLine(static_cast<ZvDbLine&>(entity), kept);
        break;
    case kEntTypeArc:
        done = BreakArc(static_cast<ZvDbArc&>(entity), kept);
        break;
    case kEntTypeCircle:
        done = BreakCircle(static_cast<ZvDbCircle&>(entity), kept);
        break;
    case kEntTypeEllipse:
        done = BreakEllipse(static_cast<ZvDbEllipse&>(entity), kept);
        break;
    case kEntTypePolyline:
        done = BreakPolyline(static_cast<ZvDbPolyline&>(entity), kept);
        break;
    case kEntTypeRect:
        done = BreakRect(static_cast<ZvDbRect&>(entity), kept);
        break;
    default:
        break;
    }
    um.EndGroup();
    return done;
}

bool ZvDbBlock::BreakLine(ZvDbLine& line, std::span<const CGePoint> points)
{
    ZvCutJob job(line);
    const double len = line.Length();
    // The length is later a divisor in lerp, so a line of no length is refused here. Up to the
    // first AddLine nothing in the block has changed, which lets these early returns leave without
    // cleaning up.
    if (!job.Allowed() || points.empty() || !(len > 0.0))
        return false;
    std::vector<double> pos;
    // A point beside the line counts as its nearest point on the line, so the position is the
    // distance from the start to that foot.
    for (const CGePoint& p : Capped(points)) {
        CGePoint q;
        geDistPointToSegment(line, p, &q);
        pos.push_back(geDistance(line.start, q));
    }
    pos = Inner(std::move(pos), len);
    if (pos.empty())
        return false;
    // With both ends added there are at least three positions, which makes two pieces or more.
    pos.insert(pos.begin(), 0.0);
    pos.push_back(len);
    // The far end is taken from the line itself, not computed from the length, so the last piece
    // ends exactly where the line did.
    const auto at = [&](double s) {
        CGePoint p;
        line.PointAtLength(s, p);
        return s >= len ? line.end : p;
    };
    // Values run linearly along the length. On a line of length 10 with z from 0 to 5, a break at
    // 4 gets z 0 + 5 * 4 / 10 = 2, which ends the first piece and starts the second.
    const auto lerp = [&](double a, double b, double s) { return a + (b - a) * s / len; };
    for (size_t i = 0; i + 1 < pos.size(); ++i)
        job.AddLine(at(pos[i]), at(pos[i + 1]), lerp(line.Z0(), line.Z1(), pos[i]), lerp(line.Z0(), line.Z1(), pos[i + 1]),
                    lerp(line.StartWidth(), line.EndWidth(), pos[i]), lerp(line.StartWidth(), line.EndWidth(), pos[i + 1]));
    return job.Finish();
}

bool ZvDbBlock::BreakArc(ZvDbArc& arc, std::span<const CGePoint> points)
{
    ZvCutJob job(arc);
    if (!job.Allowed() || points.empty())
        return false;
    const CGeArc shape = arc;
    const double turn = std::fabs(shape.sweep);
    std::vector<double> pos;
    // A point whose direction lies outside the arc's span does not touch it.
    for (const CGePoint& p : Capped(points))
        if (shape.InSweep(p))
            pos.push_back(geTurnAngle(shape.startAngle, geAngle(shape.centre, p), !shape.IsClockwise()));
    // Positions here are unsigned turns from the start angle in the arc's own direction, so turn,
    // the size of the sweep, is the far end.
    pos = Inner(std::move(pos), turn);
    if (pos.empty())
        return false;
    pos.insert(pos.begin(), 0.0);
    pos.push_back(turn);
    // Gives the unsigned turns the arc's direction again. A clockwise arc from 90 degrees with
    // sweep -90, broken 30 degrees along, becomes a piece from 90 with sweep -30 and one from 60
    // with sweep -60.
    const double sign = shape.IsClockwise() ? -1.0 : 1.0;
    for (size_t i = 0; i + 1 < pos.size(); ++i) {
        CGeArc piece = shape;
        piece.sector = 0;
        piece.startAngle = geNormAngle(shape.startAngle + sign * pos[i]);
        piece.sweep = sign * (pos[i + 1] - pos[i]);
        job.AddArc(piece, 0.0);
    }
    return job.Finish();
}

bool ZvDbBlock::BreakCircle(ZvDbCircle& circle, std::span<const CGePoint> points)
{
    ZvCutJob job(circle);
    if (!job.Allowed() || points.empty())
        return false;
    const bool ccw = !circle.IsClockwise();
    const std::span<const CGePoint> taken = Capped(points);
    // The first point is the origin of the turns and so no inner position itself. A circle
    // therefore needs a second point in another direction, otherwise it stays whole.
    std::vector<double> pos = Inner(TurnsFromFirst(circle.centre, taken, ccw), kGeTwoPi);
    if (pos.empty())
        return false;
    pos.insert(pos.begin(), 0.0);
    pos.push_back(kGeTwoPi);
    // Must be the same point TurnsFromFirst measured from, or all pieces would be rotated. Points
    // at 0 and 90 degrees on a counter-clockwise circle give arcs of 90 and 270 degrees.
    const double a0 = geAngle(circle.centre, taken.front());
    const double sign = ccw ? 1.0 : -1.0;
    for (size_t i = 0; i + 1 < pos.size(); ++i) {
        CGeArc piece;
        piece.centre = circle.centre;
        piece.radius = circle.radius;
        piece.startAngle = geNormAngle(a0 + sign * pos[i]);
        piece.sweep = sign * (pos[i + 1] - pos[i]);
        job.AddArc(piece, 0.0);
    }
    return job.Finish();
}

bool ZvDbBlock::BreakEllipse(ZvDbEllipse& ellipse, std::span<const CGePoint> points)
{
    ZvCutJob job(ellipse);
    if (!job.Allowed() || points.empty())
        return false;
    const CGeEllipse shape = ellipse;
    // A sweep of exactly 0 stands for the whole ellipse, which is then cut counter-clockwise.
    const bool full = shape.sweep == 0.0;
    const bool ccw = full || shape.sweep > 0.0;
    const std::span<const CGePoint> taken = Capped(points);
    // Positions are turns seen from the centre: from the first point on a full ellipse, from the
    // start direction on an elliptical arc, whose span a point must lie in.
    double a0 = 0.0;
    double turn = kGeTwoPi;
    std::vector<double> pos;
    if (full) {
        a0 = geAngle(shape.centre, taken.front());
        pos = TurnsFromFirst(shape.centre, taken, true);
    } else {
        CGePoint start;
        CGePoint end;
        editEllipseStartPoint(shape, start);
        editEllipseEndPoint(shape, end);
        a0 = geAngle(shape.centre, start);
        // The span is measured between the directions of the real end points, in the same terms as
        // the break points. A point outside the span turns further than the end does, so Inner
        // drops it.
        turn = geTurnAngle(a0, geAngle(shape.centre, end), ccw);
        for (const CGePoint& p : taken)
            pos.push_back(geTurnAngle(a0, geAngle(shape.centre, p), ccw));
    }
    pos = Inner(std::move(pos), turn);
    if (pos.empty())
        return false;
    pos.insert(pos.begin(), 0.0);
    pos.push_back(turn);
    const double sign = ccw ? 1.0 : -1.0;
    for (size_t i = 0; i + 1 < pos.size(); ++i) {
        CGeEllipse piece = shape;
        piece.closed = 0;
        // The turns are measured in the drawing's axes, while the start angle of an ellipse counts
        // from its own rotated axis. With a rotation of 30 degrees, a piece beginning in direction
        // 75 gets start angle 45.
        piece.startAngle = geNormAngle(a0 + sign * pos[i] - shape.rotation);
        piece.sweep = sign * (pos[i + 1] - pos[i]);
        job.AddEllipse(piece, 0.0);
    }
    return job.Finish();
}

namespace {

// Pieces of a path between the break points: on an open path from the start over every point to
// the end; on a closed one from point to point and from the last point round to the first.
bool BreakPath(ZvCutJob& job, const ZvCutPath& path, std::span<const CGePoint> points, double elevation)
{
    std::vector<double> pos;
    for (const CGePoint& p : Capped(points))
        pos.push_back(path.Locate(p));
    const double len = path.Length();
    // The start of a closed path is no break unless a point lies there, so 0 and the length are
    // not added as they are on an open path.
    if (path.IsClosed()) {
        std::sort(pos.begin(), pos.end());
        pos.erase(std::unique(pos.begin(), pos.end()), pos.end());
        // The start and the end are one point of a closed path.
        if (pos.size() >= 2 && pos.front() == 0.0 && pos.back() == len)
            pos.pop_back();
        // One point would only open the closed path without dividing it, and that counts as no
        // break.
        if (pos.size() < 2)
            return false;
        for (size_t i = 0; i + 1 < pos.size(); ++i)
            job.AddPolyline(path.Extract(pos[i], pos[i + 1]), path.PieceFit(), elevation);
        // This piece runs over the path's start. On a path of length 40 with breaks at 5 and 25,
        // the loop makes 5 to 25 and this call makes 25 to 40 joined to 0 to 5.
        job.AddPolyline(path.ExtractWrapped(pos.back(), pos.front()), path.PieceFit(), elevation);
        return job.Finish();
    }
    pos = Inner(std::move(pos), len);
    if (pos.empty())
        return false;
    pos.insert(pos.begin(), 0.0);
    pos.push_back(len);
    for (size_t i = 0; i + 1 < pos.size(); ++i)
        job.AddPolyline(path.Extract(pos[i], pos[i + 1]), path.PieceFit(), elevation);
    return job.Finish();
}

} // namespace

bool ZvDbBlock::BreakPolyline(ZvDbPolyline& pline, std::span<const CGePoint> points)
{
    ZvCutJob job(pline);
    if (!job.Allowed() || points.empty() || pline.VertexCount() < 2)
        return false;
    // The path holds its own copy of the geometry, so adding pieces to the block does not disturb
    // it.
    return BreakPath(job, ZvCutPath(pline), points, pline.Elevation());
}

bool ZvDbBlock::BreakRect(ZvDbRect& rect, std::span<const CGePoint> points)
{
    ZvCutJob job(rect);
    if (!job.Allowed() || points.empty())
        return false;
    // The path of a rectangle is closed, so two different break points are needed here.
    return BreakPath(job, ZvCutPath(rect), points, rect.Elevation());
}
