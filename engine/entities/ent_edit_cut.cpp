// The shared parts of extend, trim and break: paths of polylines and rectangles cut by
// distance, the replacement pieces and the frame that swaps them in for the entity.
#include "engine/entities/ent_edit_cut.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/database/db_intersect.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

double editSweepBetween(double from, double to, bool ccw)
{
    // The result is signed by direction. From 90 to 0 degrees it is +270 counter-clockwise and -90
    // clockwise.
    return ccw ? geTurnAngle(from, to, true) : -geTurnAngle(from, to, false);
}

// Paths.

ZvCutPath::ZvCutPath(const ZvDbPolyline& pline) : closed(pline.IsPlineClosed())
{
    // This fit keeps its real vertices, so pieces retain bulges, widths and z per vertex. Any
    // other fit is cut along its generated curve, with straight segments all at the polyline's
    // elevation.
    if (pline.Fit() == kPlineFitBulge) {
        const std::vector<ZvUndoVertex> v = pline.GetUndoVertices();
        for (size_t i = 0; i + 1 < v.size(); ++i)
            AddSegment(v[i], v[i + 1].point, v[i + 1].z);
        // The closing side starts at the last vertex, whose bulge and widths belong to it.
        if (closed && v.size() >= 2)
            AddSegment(v.back(), v.front().point, v.front().z);
        pieceFit = kPlineFitBulge;
        return;
    }
    CGePolyline curve;
    pline.GetCurve(curve, kRegenStepNone);
    AddPoints(curve, pline.Elevation());
}

ZvCutPath::ZvCutPath(const ZvDbRect& rect) : closed(true)
{
    CGePolyline outline;
    rect.AddOutlineTo(outline);
    // The sides are still read from the vertices; AddPoints decides on the closing side by the
    // path's own closed member.
    outline.SetClosed(true);
    AddPoints(outline, rect.Elevation());
}

void ZvCutPath::AddPoints(const CGePolyline& curve, double z)
{
    const CGeVertex* first = curve.FirstVertex();
    for (const CGeVertex* v = first; v && v->NextVertex(); v = v->NextVertex())
        AddSegment({.point = v->point, .z = z}, v->NextVertex()->point, z);
    // The closing side is added only when the curve does not already end at its first point. Four
    // corners get their fourth side here, while five points ending on the first have it already.
    if (closed && first && curve.LastVertex() != first && !(curve.LastVertex()->point == first->point))
        AddSegment({.point = curve.LastVertex()->point, .z = z}, first->point, z);
}

void ZvCutPath::AddSegment(const ZvUndoVertex& from, const CGePoint& to, double toZ)
{
    // The start is the length gathered so far, so segments must be added in travel order. After
    // lengths 10 and 5 a third segment starts at 15.
    Segment s{.from = from, .to = to, .toZ = toZ, .start = length, .length = 0.0, .arc = {}};
    if (s.from.bulge != 0.0 && s.arc.SetSEB(from.point, to, from.bulge)) {
        s.length = std::fabs(s.arc.sweep) * s.arc.radius;
    } else {
        // When no arc can be made, the bulge is cleared. The other methods take a bulge other than
        // 0 as proof that the arc is filled in.
        s.from.bulge = 0.0;
        s.length = geDistance(from.point, to);
    }
    length += s.length;
    segments.push_back(s);
}

CGePoint ZvCutPath::PointAt(size_t i, double f) const
{
    const Segment& s = segments[i];
    if (s.from.bulge != 0.0) {
        CGePoint p;
        // The fraction is applied to the sweep, which on a circular arc is the same as a fraction
        // of its length.
        gePolarPoint(s.arc.centre, s.arc.startAngle + f * s.arc.sweep, s.arc.radius, p);
        return p;
    }
    return s.from.point + f * (s.to - s.from.point);
}

ZvUndoVertex ZvCutPath::VertexAt(size_t i, double f, double g) const
{
    const Segment& s = segments[i];
    ZvUndoVertex v;
    // At fraction 0 the stored point is used unchanged, so neighbouring pieces share exactly the
    // same coordinates.
    v.point = f == 0.0 ? s.from.point : PointAt(i, f);
    v.z = s.from.z + (s.toZ - s.from.z) * f;
    // The bulge must be recomputed for the part from f to g, as it does not scale with the length.
    // Half of a half circle, with bulge 1, gets tan(pi / 8), about 0.414.
    v.bulge = s.from.bulge != 0.0 ? std::tan((g - f) * s.arc.sweep / 4.0) : 0.0;
    // Widths of 0 to 4 cut from 0.25 to 0.75 of the segment become 1 and 3.
    v.startWidth = s.from.startWidth + (s.from.endWidth - s.from.startWidth) * f;
    v.endWidth = s.from.startWidth + (s.from.endWidth - s.from.startWidth) * g;
    return v;
}

// Needs at least one segment. A position on a joint belongs to the segment before it: with lengths
// 10 and 5, position 10 gives segment 0 at fraction 1, and 12 gives segment 1 at 0.4. Positions
// outside the path are clamped to its ends.
size_t ZvCutPath::Find(double s, double& f) const
{
    size_t i = 0;
    while (i + 1 < segments.size() && s > segments[i].start + segments[i].length)
        ++i;
    const Segment& seg = segments[i];
    f = seg.length > 0.0 ? std::clamp((s - seg.start) / seg.length, 0.0, 1.0) : 0.0;
    return i;
}

double ZvCutPath::Locate(const CGePoint& p, CGePoint* nearest) const
{
    double best = -1.0;
    double pos = 0.0;
    CGePoint at;
    for (const Segment& s : segments) {
        CGePoint q;
        double along = 0.0;
        if (s.from.bulge != 0.0) {
            // Outside the arc's span the closest point is one of the two ends, so the nearer end
            // is taken.
            if (s.arc.InSweep(p)) {
                along = s.arc.LengthTo(p, &q);
            } else if (geDistance(p, s.from.point) <= geDistance(p, s.to)) {
                q = s.from.point;
            } else {
                q = s.to;
                along = s.length;
            }
        } else {
            geDistPointToSegment({s.from.point, s.to}, p, &q);
            along = geDistance(s.from.point, q);
        }
        const double d = geDistance(p, q);
        // On equal distances the earlier segment stays, so a point found equally near at both ends
        // of a closed path gets the position 0.
        if (best < 0.0 || d < best) {
            best = d;
            // The cap keeps a rounding error from carrying the position into the next segment.
            pos = s.start + std::min(along, s.length);
            at = q;
        }
    }
    if (nearest)
        *nearest = at;
    return pos;
}

namespace {

// Drops the start of every segment of no length; the piece keeps the segment after it.
void DropEmptySegments(std::vector<ZvUndoVertex>& v)
{
    // Erasing vertex j removes the segment that leaves it. The index then stays, so that the
    // vertex moving into its place is tested as well.
    for (size_t j = 0; j + 1 < v.size();) {
        if (v[j].point == v[j + 1].point) {
            if (j + 2 == v.size()) {
                v[j + 1].bulge = 0.0;
                v[j + 1].startWidth = v[j].startWidth;
            }
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
            ++j;
        }
    }
    // The last vertex starts no segment, so it must not keep a bulge or widths from the one it was
    // taken from.
    if (!v.empty()) {
        v.back().bulge = 0.0;
        v.back().startWidth = 0.0;
        v.back().endWidth = 0.0;
    }
}

} // namespace

std::vector<ZvUndoVertex> ZvCutPath::Extract(double s1, double s2) const
{
    std::vector<ZvUndoVertex> out;
    // An empty or backward range gives no vertices, and AddPolyline then makes no piece from it.
    if (segments.empty() || !(s1 < s2))
        return out;
    double f1 = 0.0;
    double f2 = 0.0;
    const size_t i1 = Find(s1, f1);
    const size_t i2 = Find(s2, f2);
    if (i1 == i2) {
        out.push_back(VertexAt(i1, f1, f2));
    } else {
        // On three segments of length 10, the range 5 to 25 gives vertices at 5, 10, 20 and 25:
        // part of the first, the whole second, part of the third, and the end point.
        out.push_back(VertexAt(i1, f1, 1.0));
        for (size_t k = i1 + 1; k < i2; ++k)
            out.push_back(VertexAt(k, 0.0, 1.0));
        out.push_back(VertexAt(i2, 0.0, f2));
    }
    ZvUndoVertex last = VertexAt(i2, f2, f2);
    // At a segment's end the stored point replaces the computed one, so an arc's rounding does not
    // shift the joint.
    last.point = f2 == 1.0 ? segments[i2].to : last.point;
    out.push_back(last);
    // A range that starts on a joint is found at the end of the segment before it, which adds a
    // segment of no length that is removed here.
    DropEmptySegments(out);
    return out;
}

std::vector<ZvUndoVertex> ZvCutPath::ExtractWrapped(double s1, double s2) const
{
    std::vector<ZvUndoVertex> out = Extract(s1, length);
    std::vector<ZvUndoVertex> rest = Extract(0.0, s2);
    // Both parts hold the point where the path closes. The one to drop is the end of the first
    // part, since the other carries the bulge and widths of the segment that follows.
    if (!out.empty() && !rest.empty())
        out.pop_back();
    out.insert(out.end(), rest.begin(), rest.end());
    DropEmptySegments(out);
    return out;
}

// Intersections.

std::vector<CGePoint> editEdgeIntersections(const ZvDbEntity& entity, int flags)
{
    return editEdgeIntersections(entity, entity, flags);
}

// The shape is what gets intersected, while the entity supplies the block and is left out of its
// own edges. The points come edge by edge, not in order along the shape, and may repeat.
std::vector<CGePoint> editEdgeIntersections(const ZvDbEntity& entity, const ZvDbEntity& shape, int flags)
{
    std::vector<CGePoint> points;
    const ZvDbBlock* block = entity.Block();
    if (!block)
        return points;
    for (const ZvEntPtr* node = block->Selection().FirstNode(); node; node = node->NextNode()) {
        const ZvDbEntity* edge = node->entity;
        if (!edge || edge == &entity || edge->IsDeleted())
            continue;
        const int n = geEntIntersect(&shape, flags, edge);
        for (int i = 0; i < n; ++i) {
            // The results are fetched by index, before the next edge is intersected.
            CGePoint p;
            if (geInterGetPoint(i, p))
                points.push_back(p);
        }
    }
    return points;
}

// The job.

ZvCutJob::ZvCutJob(ZvDbEntity& entity)
    : old(entity), block(*entity.Block()), record(block.Drawing().UndoManager().IsRecording())
{
}

bool ZvCutJob::Allowed() const
{
    return !old.IsImmortal() && !old.IsDeleted();
}

ZvDbEntity* ZvCutJob::Complete(ZvDbEntity* piece)
{
    // A failed creation passes through as null, so it is neither reported nor listed among the
    // pieces.
    if (!piece)
        return nullptr;
    piece->CopyCommon(old, true);
    // The pieces of a closed entity are open; those that close themselves set it again.
    piece->flags &= ~kEntFlagClosed;
    if (const ZvXData* x = old.XData())
        piece->CopyXDataFrom(*x);
    piece->Update();
    // The piece was created silently; it is reported here, once its properties and extended data
    // are complete.
    block.Drawing().OnEntityAdded(*piece, false);
    pieces.push_back(piece);
    return piece;
}


ZvDbEntity* ZvCutJob::AddLine(const CGePoint& p0, const CGePoint& p1, double z0, double z1, double w0, double w1)
{
    ZvDbLine* line = nullptr;
    {
        // The inner scope ends the quiet time before Complete runs, so the report there is not
        // made under it.
        ZvQuietBlock quiet(block);
        line = entAddLine(block, p0, p1);
        if (!line)
            return nullptr;
        line->SetZ0(z0);
        line->SetZ1(z1);
        line->SetStartWidth(w0);
        line->SetEndWidth(w1);
        if (const auto* from = dynamic_cast<const ZvDbLine*>(&old); from && from->IsSolid())
            line->SetSolid(true);
    }
    return Complete(line);
}

ZvDbEntity* ZvCutJob::AddArc(const CGeArc& shape, double prolong)
{
    block.skipNextReport = true;
    ZvDbArc* arc = entAddArc(block, shape.centre, shape.radius, shape.startAngle, shape.sweep);
    // Reset before the null check, so a failed creation does not swallow the report of some later
    // entity.
    block.skipNextReport = false;
    if (!arc)
        return nullptr;
    if (prolong > 0.0)
        static_cast<CGeArc&>(*arc).ExtendBothEnds(prolong);
    return Complete(arc);
}

ZvDbEntity* ZvCutJob::AddEllipse(const CGeEllipse& shape, double prolong)
{
    block.skipNextReport = true;
    ZvDbEllipse* ellipse =
        entAddEllipse(block, shape.centre, shape.radius1, shape.radius2, shape.rotation, shape.startAngle, shape.sweep);
    block.skipNextReport = false;
    if (!ellipse)
        return nullptr;
    if (prolong > 0.0)
        static_cast<CGeEllipse&>(*ellipse).ExtendBothEnds(prolong);
    return Complete(ellipse);
}

ZvDbEntity* ZvCutJob::AddPolyline(const std::vector<ZvUndoVertex>& vertices, int32_t fit, double elevation)
{
    if (vertices.size() < 2)
        return nullptr;
    ZvDbPolyline* pline = nullptr;
    {
        ZvQuietBlock quiet(block);
        // The single vertices are kept out of undo; Finish records the swap as a whole.
        DbUndoOff undoOff(block.Drawing());
        pline = entAddPolyline(block, fit, false, nullptr);
        if (!pline)
            return nullptr;
        for (const ZvUndoVertex& v : vertices)
            if (ZvVertex* made = pline->AddVertex(v.point, v.bulge, v.startWidth, v.endWidth))
                made->z = v.z;
        // The former value is put back, not false, in case a caller had already set it.
        const bool skipWas = block.skipNextReport;
        block.skipNextReport = true;
        pline->EndConstruction();
        block.skipNextReport = skipWas;
    }
    ZvDbEntity* made = Complete(pline);
    pline->StoreElevation(elevation);
    return made;
}

ZvDbEntity* ZvCutJob::AddPolylineMoved(const ZvDbPolyline& from, bool last, const CGePoint& p)
{
    // Works on a copy of the vertices, so the source polyline keeps its end where it was.
    std::vector<ZvUndoVertex> v = from.GetUndoVertices();
    if (v.size() < 2)
        return nullptr;
    (last ? v.back() : v.front()).point = p;
    return AddPolyline(v, from.Fit(), from.Elevation());
}

bool ZvCutJob::Finish()
{
    // With no piece made, the entity must stay, or the operation would simply erase it.
    if (pieces.empty())
        return false;
    old.SetDeleted(true);
    if (record) {
        // The record is the old id, the number of pieces, then their ids: entity 7 broken into 12
        // and 13 gives 7, 2, 12, 13.
        std::vector<uint64_t> ids{old.id, pieces.size()};
        for (const ZvDbEntity* p : pieces)
            ids.push_back(p->id);
        block.Drawing().UndoManager().AddExplode(std::move(ids));
    }
    // Runs after the old entity is marked deleted and the pieces are in place, so the extents
    // reflect the swap.
    block.UpdateExtents();
    return true;
}
