// ZvDbPolyline on the screen: regeneration with wide and tapered outlines and filled areas, the
// contour with its piece points, hit tests, the point-in-outline test, object snap and the
// handle lines of Bezier control vertices.
#include "engine/entities/ent_pline.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_regen_buffers.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_tolerances.h"
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The painter draws the outline of a filled group too.
inline constexpr uint8_t kPlineRegenOutline = 0x08;
// A lone outline is a whole group by itself, so it carries the first mark and the last mark
// together with the closed one.
inline constexpr uint8_t kPlineRegenFilledGroup = kRegenClosed | kRegenFirst | kRegenLast;
// Point tags of a piece's start, middle and end.
inline constexpr int32_t kPlinePointStart = 1;
inline constexpr int32_t kPlinePointMiddle = 2;
inline constexpr int32_t kPlinePointEnd = 3;
// An arc point this near the base point gives no perpendicular foot.
inline constexpr double kPlinePerpendicularArcMin = 1e-7;

// The segment from a vertex to its target as an arc, or straight (false) when the value is 0 or
// forms no arc.
bool PlineSegmentArc(const ZvVertex& v, const ZvVertex& target, CGeArc& arc)
{
    // The zero test comes first, so SetSEB is asked only about curved segments. Callers may read
    // arc only after a true result.
    return v.value != 0.0 && arc.SetSEB(v.point, target.point, v.value);
}

// The point of the arc's circle in the direction of p from its centre.
CGePoint PlineCirclePointTowards(const CGeArc& arc, const CGePoint& p)
{
    // A point p exactly on the centre has no direction; atan2(0, 0) is 0, so the result is then
    // the circle's point on the positive x side.
    const double a = std::atan2(p.y - arc.centre.y, p.x - arc.centre.x);
    return {arc.centre.x + arc.radius * std::cos(a), arc.centre.y + arc.radius * std::sin(a)};
}

// The best snap so far: a later candidate replaces it only when strictly nearer.
struct PlineSnapPick {
    // Mode 0 marks a pick that has accepted nothing; point has no meaning until the mode changes.
    int32_t mode = 0;
    CGePoint point;
    // Starting at the bound rather than at infinity makes the first candidate, too, come nearer
    // than kEntSnapBound.
    double distance = kEntSnapBound;

    void Offer(int32_t candidateMode, const CGePoint& p, const CGePoint& query)
    {
        const double d = geDistance(p, query);
        if (d < distance) {
            mode = candidateMode;
            point = p;
            distance = d;
        }
    }
};

} // namespace

// Only these three fits can count as straight; under another fit the answer is false even when the
// values are all zero. The comparison with 0.0 is exact, and an empty vertex list passes.
bool ZvDbPolyline::IsStraight() const
{
    if (fit != kPlineFitBulge && fit != kPlineFitRound && fit != kPlineFitLinQuad)
        return false;
    return std::all_of(vertices.begin(), vertices.end(), [](const auto& v) { return v->value == 0.0; });
}

// One positive width at either end of one segment is enough. An empty list gives false here,
// although IsStraight accepts it.
bool ZvDbPolyline::IsWideStraight() const
{
    return IsStraight() && std::any_of(vertices.begin(), vertices.end(), [](const auto& v) {
               return v->startWidth > 0.0 || v->endWidth > 0.0;
           });
}

// Builds the curve once and uses it twice: first as an outline or polygon in the target buffer, if
// there is one, then as a polyline appended to items. The curve's own points are not yet placed by
// xform, which is why both uses apply it afterwards.
void ZvDbPolyline::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    std::vector<CGePoint> curve;
    GenerateCurve(curve, {.step = context.step, .xform = xform});
    if (curve.size() < 2)
        return;
    const bool closed = IsPlineClosed();
    if (CRegenBuffer* target = context.target) {
        const bool widths = (plineFlags & kPlineWidths) != 0;
        if (widths && (plineFlags & kPlineConstWidth) != 0) {
            // A constant width is tested before the tapered case, so it wins and the widths of the
            // single vertices are not collected.
            CRegenBuffer::AddWideOutline(context, curve, xform, closed, constWidth);
        } else if (widths && IsWideStraight() && curve.size() == vertices.size()) {
            // The width pairs are matched to curve points by position, hence the size test above:
            // 4 vertices need exactly 4 curve points. A curve with added points, such as one with
            // rounded corners, falls through to the plain polygon.
            std::vector<std::pair<double, double>> pairs(vertices.size());
            CollectWidths(pairs);
            std::vector<CGeWidthPair> tapered(pairs.size());
            std::transform(pairs.begin(), pairs.end(), tapered.begin(),
                           [](const auto& p) { return CGeWidthPair{p.first, p.second}; });
            CRegenBuffer::AddTaperedOutline(context, curve, tapered, closed, xform);
        } else {
            uint8_t flag = 0;
            if (closed) {
                const bool solid = Filling() && Filling()->fillKind == kFillSolid;
                // An open polyline keeps flag 0 whatever its filling. A closed one without solid
                // fill is marked only as closed; with solid fill it becomes a filled group, and a
                // lineweight other than 0 adds the outline mark.
                flag = !solid ? kRegenClosed
                              : (Lineweight() == 0 ? kPlineRegenFilledGroup
                                                   : static_cast<uint8_t>(kPlineRegenFilledGroup | kPlineRegenOutline));
            }
            target->AppendPolygon(curve, flag);
        }
        // This has to follow the three branches, because each of them adds points that are still
        // unplaced.
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
    }
    // The listed polyline lies where the placement puts it, as the buffer's does.
    if (xform)
        for (CGePoint& p : curve)
            geXformPoint(p, xform);
    gePlineListAddPoints(items, curve, closed, 0);
}

// Runs Regen for the buffer alone: the listed polyline goes into a local list and is thrown away.
// Earlier content of the buffer is lost through Reset.
void ZvDbPolyline::RegenInto(CRegenBuffer& buffer, double step) const
{
    if (!buffer.IsAllocated())
        buffer.Alloc();
    buffer.Reset();
    CYqList items;
    Regen(items, nullptr, {.target = &buffer, .step = step});
}

// Adds one straight line from the path's start to its end and, when points is given, three tagged
// points for each generated piece. Returns 0 and adds nothing for an empty curve, otherwise 1.
int32_t ZvDbPolyline::GetPath(CYqList& items, CYqList* points, const CGeXform* xform)
{
    std::vector<double> lengths;
    lengths.reserve(2 * vertices.size() + 4);
    std::vector<CGePoint> curve;
    // A path is the curve at the drawing's own resolutions, whatever view shows it.
    GenerateCurve(curve, {.step = kRegenStepNone, .xform = xform, .lengths = &lengths});
    if (curve.empty())
        return 0;
    const bool closed = IsPlineClosed();
    CGePoint from = curve.front();
    // A closed path ends where it began, so its line has no length.
    CGePoint to = closed ? curve.front() : curve.back();
    geXformPoint(from, xform);
    geXformPoint(to, xform);
    geAddItemLine(from, to, items, 0);
    if (points) {
        // The polyline below is set up as open, so the first point is repeated to give the closing
        // side a length that distances can run along.
        if (closed)
            curve.push_back(curve.front());
        CGePolyline along;
        along.SetPoints(curve, false);
        along.CalcLengths();
        double s0 = 0.0;
        for (const double piece : lengths) {
            // The lengths are turned into running distances. Pieces of 4 and 6 are sampled at 0,
            // 2, 4 and then at 4, 7, 10, so a joint is added twice, once as an end and once as a
            // start.
            const double s1 = s0 + piece;
            CGePoint at;
            double direction = 0.0;
            along.PointAtDistance(s0, at, nullptr);
            geAddItemPoint(at, *points, kPlinePointStart);
            along.PointAtDistance((s0 + s1) / 2.0, at, &direction);
            // Only the middle point carries the path's direction, as its parameter.
            geAddItemPoint(at, *points, kPlinePointMiddle)->parameter = direction;
            along.PointAtDistance(s1, at, nullptr);
            geAddItemPoint(at, *points, kPlinePointEnd);
            s0 = s1;
        }
    }
    return 1;
}

// Goes from cheap to costly: the base class test, then the outline crossing the rectangle, then a
// pick inside a closed outline. The buffer is generated only when one of the later two needs it.
bool ZvDbPolyline::HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const
{
    if (ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    ZvDbDrawing* drw = GetDrawing();
    std::optional<CRegenBuffer> scratch;
    CRegenBuffer* buffer = nullptr;
    const auto regenerated = [&]() -> CRegenBuffer& {
        // The first call fills the buffer and a second one reuses it. The optional scratch is
        // declared outside the lambda so that it outlives these calls.
        if (!buffer) {
            buffer = &dbHitScratch(drw, scratch);
            RegenInto(*buffer, step);
        }
        return *buffer;
    };
    CGeRect common;
    // Extents that miss the rectangle end this test before the curve is regenerated.
    if (crossing && geRectIntersect(Extents(), rect, common) && CRegenBuffer::CrossesRect(regenerated(), rect))
        return true;
    const ZvDrwSettings& settings = DrawingSettings();
    if (!pick || !IsPlineClosed() || !settings.selectInsidePolygons)
        return false;
    // Only the middle of the rectangle is tested against the inside: a rectangle from (0, 0) to
    // (10, 4) asks about (5, 2).
    const CGePoint centre{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
    if (!yqPointInRect(centre, Extents()))
        return false;
    // With this setting on, the inside of a closed polyline counts only if its fill is solid.
    if (settings.selectInsideFilledPolygons && !(Filling() && Filling()->fillKind == kFillSolid))
        return false;
    return CRegenBuffer::ContainsPoint(regenerated(), centre, false) != 0;
}

int ZvDbPolyline::ContainsPoint(const CGePoint& point, double step) const
{
    ZvDbDrawing* drw = GetDrawing();
    std::optional<CRegenBuffer> scratch;
    // With a drawing, its shared regeneration buffer is used and its previous content is replaced,
    // so a caller must not rely on that content afterwards.
    CRegenBuffer& buffer = drw ? drw->RegenBuffer() : scratch.emplace();
    RegenInto(buffer, step);
    return CRegenBuffer::ContainsPoint(buffer, point, true);
}

void ZvDbPolyline::GetCurve(CGePolyline& out, double step) const
{
    // Emptied first, so a curve of fewer than two points leaves out empty rather than stale; Osnap
    // relies on this when it checks Count.
    out.SetPoints(std::span<const CGePoint>{}, false);
    if (vertices.empty())
        return;
    std::vector<CGePoint> curve;
    GenerateCurve(curve, {.step = step});
    if (curve.size() >= 2)
        out.SetPoints(curve, IsPlineClosed());
}

// Vertices run in threes: an anchor, the control point leaving it, and the control point arriving
// at the next anchor. Lines start at the anchor: with vertices 0 to 3, index 1 gives 0 to 1, index
// 2 gives 3 to 2, and indices 0 and 3 give false.
bool ZvDbPolyline::GetBezierHandle(CGeLine& out, int32_t index) const
{
    const int32_t n = VertexCount();
    if (fit != kPlineFitBezier || index < 0 || index >= n)
        return false;
    switch (index % 3) {
    case 1:
        out = {vertices[static_cast<size_t>(index - 1)]->point, vertices[static_cast<size_t>(index)]->point};
        return true;
    case 2: {
        // The last control point of a closed curve belongs to the first vertex: with 6 vertices,
        // index 5 pairs with vertex 0. On an open curve it has no anchor and no handle.
        const ZvVertex* after = index + 1 < n ? vertices[static_cast<size_t>(index + 1)].get()
                                : IsPlineClosed() ? vertices.front().get()
                                                  : nullptr;
        if (!after)
            return false;
        out = {after->point, vertices[static_cast<size_t>(index)]->point};
        return true;
    }
    default:
        return false;
    }
}

// Each requested mode offers candidates to one pick, and the one nearest to the query point wins.
// On equal distances the earlier mode stays, in the order endpoint, midpoint, nearest,
// perpendicular.
bool ZvDbPolyline::Osnap(ZvSnapQuery& query) const
{
    const CGePoint& q = query.point;
    const bool bulge = fit == kPlineFitBulge;
    PlineSnapPick pick;
    // The curve kinds' nearest and perpendicular snaps share one generated curve.
    std::optional<CGePolyline> curveOfKind;
    const auto curve = [&]() -> const CGePolyline& {
        if (!curveOfKind)
            GetCurve(curveOfKind.emplace(), query.step);
        return *curveOfKind;
    };
    if ((query.modes & kOsnapEndpoint) && !vertices.empty()) {
        // For these two kinds each vertex counts as an endpoint. The other kinds offer just their
        // two open ends, and nothing when closed.
        if (bulge || fit == kPlineFitSpline) {
            const auto nearest = std::min_element(vertices.begin(), vertices.end(), [&](const auto& a, const auto& b) {
                return geDistance(a->point, q) < geDistance(b->point, q);
            });
            pick.Offer(kOsnapEndpoint, (*nearest)->point, q);
        } else if (!IsPlineClosed()) {
            pick.Offer(kOsnapEndpoint, vertices.front()->point, q);
            pick.Offer(kOsnapEndpoint, vertices.back()->point, q);
        }
    }
    if ((query.modes & kOsnapMidpoint) && bulge) {
        PlineSnapPick middle;
        for (const auto& v : vertices) {
            const ZvVertex* target = v->SegmentTarget();
            if (!target)
                continue;
            CGeArc arc;
            // The chord's middle is the default; it is replaced only when the segment really forms
            // an arc.
            CGePoint at = geMidpoint(v->point, target->point);
            if (PlineSegmentArc(*v, *target, arc))
                editArcMidPoint(arc, at);
            middle.Offer(kOsnapMidpoint, at, q);
        }
        // Without this check an untouched pick would offer its default point as if it were a
        // midpoint.
        if (middle.mode != 0)
            pick.Offer(kOsnapMidpoint, middle.point, q);
    }
    if (query.modes & kOsnapNearest) {
        if (bulge) {
            PlineSnapPick nearest;
            for (const auto& v : vertices) {
                const ZvVertex* target = v->SegmentTarget();
                if (!target)
                    continue;
                CGeArc arc;
                // A straight segment offers its closest point. An arc offers the point of its
                // circle towards q, and only while q lies within its sweep.
                if (!PlineSegmentArc(*v, *target, arc)) {
                    CGePoint at;
                    geDistPointToSegment({v->point, target->point}, q, &at);
                    nearest.Offer(kOsnapNearest, at, q);
                } else if (arc.InSweep(q)) {
                    nearest.Offer(kOsnapNearest, PlineCirclePointTowards(arc, q), q);
                }
            }
            if (nearest.mode != 0)
                pick.Offer(kOsnapNearest, nearest.point, q);
        } else if (curve().Count() >= 2) {
            CGePoint at;
            curve().NearestPoint(q, &at, nullptr);
            pick.Offer(kOsnapNearest, at, q);
        }
    }
    if ((query.modes & kOsnapPerpend) && query.hasBase) {
        // The aperture square around the query point limits the bulge kind's search to segments
        // that pass near the cursor, since a foot could otherwise come from far away.
        const CGeRect box{q.x - query.aperture, q.y - query.aperture, q.x + query.aperture, q.y + query.aperture};
        const CGePoint& base = query.base;
        if (!bulge) {
            CGePoint foot;
            if (curve().Count() >= 2 && curve().PerpendicularFoot(base, q, foot, query.aperture))
                pick.Offer(kOsnapPerpend, foot, q);
        } else {
            for (const auto& v : vertices) {
                const ZvVertex* target = v->SegmentTarget();
                if (!target)
                    continue;
                CGeArc arc;
                std::optional<CGePoint> foot;
                if (!PlineSegmentArc(*v, *target, arc)) {
                    const CGeLine segment{v->point, target->point};
                    if (!geSegmentCrossesRect(segment, box))
                        continue;
                    CGePoint at;
                    double off = 0.0;
                    geProjectPointOnLine(&at, segment, base, nullptr, &off);
                    // A base point practically on the segment's line defines no perpendicular, so
                    // it gives no foot.
                    if (std::fabs(off) > kEntPerpendicularMin)
                        foot = at;
                } else if (arc.CrossesRect(box, false)) {
                    // A line from the base through the centre meets the circle twice. For centre
                    // (0, 0), radius 5 and base (8, 0) these are (5, 0) and (-5, 0); the nearer
                    // one is tried first, and each must lie on the arc itself.
                    const CGePoint towards = PlineCirclePointTowards(arc, base);
                    const CGePoint opposite = 2.0 * arc.centre - towards;
                    for (const CGePoint& at : {towards, opposite}) {
                        if (geDistance(at, base) > kPlinePerpendicularArcMin && arc.InSweep(at)) {
                            foot = at;
                            break;
                        }
                    }
                }
                if (foot) {
                    pick.Offer(kOsnapPerpend, *foot, q);
                    break;
                }
            }
        }
    }
    // Nothing came within the bound, so the result fields of the query stay as the caller left
    // them.
    if (pick.mode == 0)
        return false;
    query.resultMode = pick.mode;
    query.resultPoint = pick.point;
    query.resultDistance = pick.distance;
    return true;
}
