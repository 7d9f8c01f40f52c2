// ZvDbArc: the point count of its tabulation, regeneration (into the regen buffer, as path items
// or whole for the drawing's explode), the contour, extents, hit tests, object snap and grips.
#include "engine/entities/ent_arc.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_tolerances.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <array>
#include <cmath>

namespace {

// Point tags of a contour's start, middle and end.
inline constexpr int32_t kArcPointStart = 1;
inline constexpr int32_t kArcPointMiddle = 2;
inline constexpr int32_t kArcPointEnd = 3;
// The drawing's outline mark of a filled polygon.
inline constexpr uint8_t kArcRegenOutline = 0x08;
// How far a perpendicular foot must lie from the base.
inline constexpr double kArcFootMin = 1e-7;
// The radius grip sits a third of the way along the sweep.
inline constexpr double kArcRadiusGripShare = 0.33;
// Candidates: two ends, middle, centre, four quadrants, nearest (or two fall-backs), two feet,
// two tangents.
inline constexpr size_t kArcSnapCandidates = 14;

// The comparisons are inclusive, so boxes that share just an edge or a corner touch: a right edge
// at 5 meets a left edge at 5. Both boxes must be ordered, left not above right and bottom not
// above top.
bool ArcRectsTouch(const CGeRect& a, const CGeRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

} // namespace

// A positive resolution on the arc itself wins and 0 means the drawing's setting. A negative one
// adapts to the step: 0 falls back to the drawing's count, a negative step asks for the finest
// tabulation, and a positive one derives the count from radius, step and transform.
int32_t ZvDbArc::PointCount(const CGeXform* xform, double step) const
{
    const int32_t r = CurveResolution();
    if (r > 0)
        return r;
    const int32_t drawingCount = DrawingSettings().arcResolution;
    if (r == 0)
        return drawingCount;
    if (step == 0.0)
        return drawingCount;
    if (step < 0.0)
        return kGeArcMaxResolution;
    return entArcAdaptiveCount(geStepCount(radius, step, xform));
}

// The arc is tabulated in its own coordinates and appended first; the transform is then applied to
// the target, so the append has to precede it.
void ZvDbArc::RegenIntoBuffer(const CGeXform* xform, const CRegenContext& context) const
{
    std::array<CGePoint, kGeArcBufferPoints> points{};
    const int count = GetPoints(PointCount(xform, context.step), points, true);
    uint8_t polygonFlags = 0;
    // An open arc keeps flags 0. A sector is closed, and a filled one is also marked as both first
    // and last polygon of its fill; the outline mark is added just when the line weight is not 0.
    if (IsSector()) {
        polygonFlags = kRegenClosed;
        if (IsSolidFilled())
            polygonFlags = kRegenClosed | kRegenFirst | kRegenLast | (Lineweight() != 0 ? kArcRegenOutline : 0);
    }
    context.target->AppendPolygon(std::span<const CGePoint>(points.data(), static_cast<size_t>(count)),
                                           polygonFlags);
    if (xform)
        CRegenBuffer::Transform(context.target, xform);
}

// There are three outputs, tried in order: a whole arc item for an explode, a polygon in the regen
// buffer, or a polyline item. If the arc cannot take the transform as an arc, control falls
// through to the tabulated forms.
void ZvDbArc::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    if (dbState().explodeToArcs) {
        // The transform works on a copy, so the entity keeps its geometry even when the transform
        // is refused halfway.
        CGeArc whole;
        whole.Copy(*this);
        if (whole.Transform(xform)) {
            // Prepended last to first: the merge rule of appended vertices would join a radius
            // point that happens to equal the centre.
            CItemPline* item = gePlineListAddEmpty(items, kDbItemTagArc);
            // Once all three vertices are in, the item reads centre, then radius with 0, then
            // start angle with sweep. Whoever consumes an item tagged kDbItemTagArc depends on
            // that order.
            item->PrependVertex({whole.startAngle, whole.sweep}, 0.0, 0.0);
            item->PrependVertex({whole.radius, 0.0}, 0.0, 0.0);
            item->PrependVertex(whole.centre, 0.0, 0.0);
            return;
        }
    }
    if (context.target) {
        RegenIntoBuffer(xform, context);
        return;
    }
    CItemPline* item = gePlineListAddEmpty(items, 0);
    // The count already takes the transform into account, although the vertices are made in the
    // arc's own coordinates and transformed afterwards.
    ToPolyline(PointCount(xform, context.step), *item, true);
    if (xform)
        item->Transform(xform);
}

// The path is one straight item from start to end, not the curve itself; the optional points carry
// the start, middle and end with their tags. The result is the number of line items added.
int32_t ZvDbArc::GetPath(CYqList& items, CYqList* points, const CGeXform* xform)
{
    CGePoint s = GetStartPoint();
    CGePoint m = MiddlePoint();
    // This is the direction of travel at the middle: the radius direction plus a quarter turn for
    // a counterclockwise sweep, minus one for a clockwise sweep. With the middle at angle 0 and a
    // positive sweep it is a half pi.
    const double t = geAngle(centre, m) + (sweep >= 0.0 ? kGeHalfPi : -kGeHalfPi);
    // Two points, one unit before and one after the middle, go through the transform in place of
    // the angle. The angle measured between them afterwards includes any rotation, mirroring or
    // unequal scaling.
    CGePoint t1 = m - CGePoint{std::cos(t), std::sin(t)};
    CGePoint t2 = m + CGePoint{std::cos(t), std::sin(t)};
    geXformPoint(s, xform);
    geXformPoint(m, xform);
    geXformPoint(t1, xform);
    geXformPoint(t2, xform);
    // A sector's outline returns to its start, so its end is the start point. The copy is taken
    // after s was transformed and must not be transformed again.
    CGePoint e = s;
    if (!IsSector()) {
        e = GetEndPoint();
        geXformPoint(e, xform);
    }
    geAddItemLine(s, e, items, 0);
    if (points) {
        geAddItemPoint(s, *points, kArcPointStart);
        geAddItemPoint(m, *points, kArcPointMiddle)->parameter = geAngle(t1, t2);
        geAddItemPoint(e, *points, kArcPointEnd);
    }
    return 1;
}

// Run this after a change of geometry: HitRect rejects against the stored extents, and the block's
// markers are refreshed after those extents are in place.
void ZvDbArc::Update()
{
    CGeRect box;
    GetExtents(box);
    SetExtents(box);
    if (Block())
        Block()->UpdateMarkers(this);
}

// The base class test is asked first, without crossing. A crossing selection then compares the
// boxes, which is cheap, before it tests the curve against the rectangle.
bool ZvDbArc::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    if (ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    return crossing && ArcRectsTouch(Extents(), rect) && CrossesRect(rect, false);
}

// Each requested mode adds its candidates, and the one nearest to the query point wins if it lies
// closer than kEntSnapBound. The result distance is written on success alone.
bool ZvDbArc::Osnap(ZvSnapQuery& query) const
{
    struct Candidate {
        int32_t mode;
        CGePoint point;
    };
    std::array<Candidate, kArcSnapCandidates> found{};
    size_t count = 0;
    const auto add = [&](int32_t mode, const CGePoint& p) {
        if (count < found.size())
            found[count++] = {mode, p};
    };
    // Without a base point a perpendicular or tangent cannot be computed yet, so the arc is left
    // in the query as pending with the query point as its result. This alone does not make Osnap
    // return true, and a real candidate found below replaces the mode and point.
    const auto defer = [&](int32_t mode) {
        query.resultMode = mode;
        query.resultPoint = query.point;
        query.pending = const_cast<ZvDbArc*>(this);
    };
    const CGePoint s = GetStartPoint();
    const CGePoint e = GetEndPoint();
    if (query.modes & kOsnapEndpoint) {
        add(kOsnapEndpoint, s);
        add(kOsnapEndpoint, e);
    }
    if (query.modes & kOsnapMidpoint)
        add(kOsnapMidpoint, MiddlePoint());
    if (query.modes & kOsnapCenter)
        add(kOsnapCenter, centre);
    if (query.modes & kOsnapQuadrant) {
        const std::array<CGePoint, 4> quadrants{{{centre.x + radius, centre.y},
                                                 {centre.x, centre.y + radius},
                                                 {centre.x - radius, centre.y},
                                                 {centre.x, centre.y - radius}}};
        for (const CGePoint& q : quadrants)
            if (InSweep(q))
                add(kOsnapQuadrant, q);
    }
    if (query.modes & kOsnapNearest) {
        // Within the sweep the nearest point is the radial projection onto the circle. Outside it
        // the projection would miss the arc, so the ends stand in, provided they lie within the
        // aperture.
        if (InSweep(query.point)) {
            CGePoint on;
            gePolarPoint(centre, geAngle(centre, query.point), radius, on);
            add(kOsnapNearest, on);
        } else {
            for (const CGePoint& end : {s, e})
                if (geDistance(end, query.point) <= query.aperture)
                    add(kOsnapNearest, end);
        }
    }
    if (query.modes & kOsnapPerpend) {
        if (query.hasBase) {
            const double t = geAngle(centre, query.base);
            // The line from the base through the centre meets the circle twice, and the negative
            // radius gives the far side. With centre (0,0), radius 5 and base (10,0) the feet are
            // (5,0) and (-5,0); a foot coinciding with the base is dropped.
            for (const double side : {radius, -radius}) {
                CGePoint foot;
                gePolarPoint(centre, t, side, foot);
                if (geDistance(foot, query.base) > kArcFootMin && InSweep(foot))
                    add(kOsnapPerpend, foot);
            }
        } else {
            defer(kOsnapPerpend);
        }
    }
    if (query.modes & kOsnapTangent) {
        if (query.hasBase) {
            std::array<CGePoint, 2> touching{};
            const int n = TangentPoints(query.base, touching);
            for (int i = 0; i < n; ++i)
                add(kOsnapTangent, touching[static_cast<size_t>(i)]);
        } else {
            defer(kOsnapTangent);
        }
    }
    const Candidate* best = nullptr;
    double bound = kEntSnapBound;
    // The strict comparison lets the earlier candidate win a tie, so an endpoint at the same
    // distance as a quadrant point is reported as an endpoint.
    for (size_t i = 0; i < count; ++i) {
        const double d = geDistance(found[i].point, query.point);
        if (d < bound) {
            bound = d;
            best = &found[i];
        }
    }
    if (!best)
        return false;
    query.resultMode = best->mode;
    query.resultPoint = best->point;
    query.resultDistance = bound;
    return true;
}

// Some grips share a place and differ in kind: the start point also carries the start angle grip,
// and the centre also carries the turn grip. An unknown number returns false and leaves the grip
// untouched.
bool ZvDbArc::GetGrip(int32_t n, ZvGrip& grip) const
{
    auto* self = const_cast<ZvDbArc*>(this);
    switch (n) {
    case kArcGripStart:
        grip.Init(self, n, GetStartPoint(), kGripPoint);
        return true;
    case kArcGripMiddle:
        grip.Init(self, n, MiddlePoint(), kGripPoint);
        return true;
    case kArcGripEnd:
        grip.Init(self, n, GetEndPoint(), kGripPoint);
        return true;
    case kArcGripCentre:
        grip.Init(self, n, centre, kGripPoint);
        return true;
    case kArcGripTurn:
        grip.Init(self, n, centre, kGripCenRot);
        grip.angle = startAngle;
        return true;
    case kArcGripStartAngle:
        grip.Init(self, n, GetStartPoint(), kGripAngle);
        grip.angle = startAngle;
        grip.base = centre;
        return true;
    case kArcGripEndAngle:
        grip.Init(self, n, GetEndPoint(), kGripAngle);
        grip.angle = GetEndAngle();
        grip.base = centre;
        return true;
    case kArcGripRadius: {
        // The signed sweep keeps the grip on the arc in either direction: start 0 and sweep 1.5
        // give 0.495, start 0 and sweep -1.5 give -0.495.
        const double a = startAngle + kArcRadiusGripShare * sweep;
        CGePoint at;
        gePolarPoint(centre, a, radius, at);
        grip.Init(self, n, at, kGripArcRad);
        grip.angle = a;
        grip.further = radius;
        return true;
    }
    default:
        return false;
    }
}

// The old points and direction are read before anything changes, because the cases below rebuild
// the arc from them. The angle argument matters for the turn grip alone; the others work from the
// point.
bool ZvDbArc::PutGrip(int32_t n, const CGePoint& point, double angle, int32_t)
{
    const CGePoint s = GetStartPoint();
    const CGePoint m = MiddlePoint();
    const CGePoint e = GetEndPoint();
    const bool ccw = sweep >= 0.0;
    switch (n) {
    case kArcGripStart:
        return SetBy3Points(point, m, e);
    case kArcGripMiddle:
        return SetBy3Points(s, point, e);
    case kArcGripEnd:
        return SetBy3Points(s, m, point);
    case kArcGripCentre:
        SetCenter(point);
        return true;
    case kArcGripTurn:
        SetStartAngle(angle);
        return true;
    case kArcGripStartAngle: {
        const CGePoint c = centre;
        // Setting the start angle by itself would carry the end along. The sweep is therefore
        // measured anew from the dragged point to the old end: a counterclockwise arc from 0 to 90
        // degrees dragged to 30 gets start 30 and sweep 60.
        SetStartAngle(geAngle(c, point));
        SetArcAngle(ccw ? geAngleBetween(e, c, point) : -geAngleBetween(point, c, e));
        return true;
    }
    case kArcGripEndAngle:
        // The start stays fixed and the sweep keeps its direction. The point supplies just an
        // angle about the centre; its distance does not alter the radius.
        SetArcAngle(ccw ? geAngleBetween(point, centre, s) : -geAngleBetween(s, centre, point));
        return true;
    case kArcGripRadius:
        SetRadius(geDistance(centre, point));
        return true;
    default:
        return false;
    }
}
