// ZvDbEllipse: point counts of regeneration, the display items, the contour, extents, hit tests,
// object snap and grips.
#include "engine/entities/ent_ellipse.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_tolerances.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Polygon flags of the ellipse's output: an open arc, a closed outline, a closed outline filled
// with the solid filling as a group of its own, and the same with its outline drawn.
inline constexpr uint8_t kEllRegenOpen = 0;
inline constexpr uint8_t kEllRegenOutline = 0x08;
inline constexpr uint8_t kEllRegenFilledGroup = kRegenClosed | kRegenFirst | kRegenLast;
// The finest point count, taken while polyline curves are generated.
inline constexpr int32_t kEllFinestPoints = 512;
// Point counts by the size of the larger radius in pixels: up to each bound its count.
struct EllStepRule {
    int32_t pixels;
    int32_t points;
};
// The bounds must ascend, because the first one that is not exceeded wins: 60 pixels take 32
// points, 61 take 64, and above 1200 the finest count applies.
inline constexpr std::array<EllStepRule, 5> kEllStepRules{{{20, 16}, {60, 32}, {180, 64}, {540, 128}, {1200, 256}}};
// The points per turn of the perpendicular's outline.
inline constexpr int32_t kEllPerpendicularPoints = 256;

bool EllipseRectsMeet(const CGeRect& a, const CGeRect& b)
{
    CGeRect common;
    return geRectIntersect(a, b, common);
}

} // namespace

// The entity's own positive resolution wins over everything. A resolution of 0 takes the drawing's
// setting whatever the step is; only a negative one lets the step decide.
int32_t ZvDbEllipse::RegenPointCount(const CGeXform* xform, double step) const
{
    const int32_t res = CurveResolution();
    if (res > 0)
        return res;
    const int32_t drawingPoints = DrawingSettings().arcResolution;
    if (res == 0 || step == 0.0)
        return drawingPoints;
    if (step < 0.0)
        return kEllFinestPoints;
    // The larger radius is measured, so a long, flat ellipse gets enough points along its length.
    // A result of 100 falls under the bound of 180 and gives 64 points.
    const int k = geStepCount(std::max(radius1, radius2), step, xform);
    for (const EllStepRule& rule : kEllStepRules)
        if (k <= rule.pixels)
            return rule.points;
    return kEllFinestPoints;
}

// The output goes one of two ways: with a target buffer the points are appended there as a polygon
// and items stays untouched; without one a polyline item is added to items.
void ZvDbEllipse::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    const int32_t n = RegenPointCount(xform, context.step);
    if (CRegenBuffer* target = context.target) {
        std::array<CGePoint, kGeEllipseBufferPoints> points{};
        const int count = GetPoints(n, points);
        uint8_t polygonFlags = kEllRegenOpen;
        if (IsClosedShape()) {
            // The filling is looked up for closed shapes only, so an open arc is drawn unfilled
            // even if it has one. A solid filling with lineweight 0 is drawn without its outline;
            // with no filling or another kind, the closed outline alone is output.
            const ZvDbFilling* fill = Filling();
            if (fill && fill->fillKind == kFillSolid)
                polygonFlags = Lineweight() != 0 ? (kEllRegenFilledGroup | kEllRegenOutline) : kEllRegenFilledGroup;
            else
                polygonFlags = kRegenClosed;
        }
        target->AppendPolygon(std::span<const CGePoint>(points).first(static_cast<size_t>(count)), polygonFlags);
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
        return;
    }
    CGePolyline outline;
    ToPolyline(outline, n);
    CItemPline* item = gePlineListAdd(items, outline, 0);
    if (item && xform)
        item->Transform(xform);
}

int32_t ZvDbEllipse::GetPath(CYqList& items, CYqList*, const CGeXform* xform)
{
    // The path is a single straight line from start to end, not the curve. For a closed shape both
    // ends are the start point, so the line has no length.
    CGePoint from;
    StartPoint(from);
    CGePoint to = from;
    if (!IsClosedShape())
        EndPoint(to);
    geXformPoint(from, xform);
    geXformPoint(to, xform);
    geAddItemLine(from, to, items, 0);
    return 1;
}

// HitRect tests against the extents stored here, so after a change of geometry they are stale
// until Update has run.
void ZvDbEllipse::Update()
{
    CGeRect box;
    GetExtents(box);
    SetExtents(box);
    if (Block())
        Block()->UpdateMarkers(this);
}

bool ZvDbEllipse::HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const
{
    // The base test runs with crossing and pick switched off, because both are decided below by
    // the ellipse's own geometry.
    if (ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    // The comparison of rectangles is cheap and rules out distant ellipses before the curve itself
    // is tested.
    if (crossing && EllipseRectsMeet(Extents(), rect) && CrossesRect(rect))
        return true;
    // Picking by a point inside works for a full ellipse only; arcs and sectors must be hit by one
    // of the tests above.
    if (!pick || sweep != 0.0)
        return false;
    const CGePoint mid{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
    const CGeRect& box = Extents();
    // The middle of the pick rectangle is checked against the box first, which spares the settings
    // lookup and the exact containment test for points clearly outside.
    if (!(mid.x > box.left && mid.x < box.right && mid.y > box.bottom && mid.y < box.top))
        return false;
    const ZvDrwSettings& settings = DrawingSettings();
    return settings.selectInsidePolygons && ContainsPoint(mid) &&
           (!settings.selectInsideFilledPolygons || IsSolidFilled());
}

bool ZvDbEllipse::Osnap(ZvSnapQuery& query) const
{
    int32_t bestMode = 0;
    CGePoint bestPoint;
    // Shrinks with each accepted candidate, so the closest one wins across all modes. The
    // comparison is strict: on a tie the candidate offered first stays, which makes the order of
    // the blocks below significant.
    double bound = kEntSnapBound;
    const auto offer = [&](int32_t mode, const CGePoint& p) {
        const double d = geDistance(p, query.point);
        if (d < bound) {
            bound = d;
            bestMode = mode;
            bestPoint = p;
        }
    };
    CGePoint start;
    StartPoint(start);
    // A full ellipse has no ends, so it offers none. The start point is computed outside because
    // the nearest mode uses it too.
    if ((query.modes & kOsnapEndpoint) && sweep != 0.0) {
        CGePoint end;
        EndPoint(end);
        offer(kOsnapEndpoint, start);
        offer(kOsnapEndpoint, end);
    }
    if (query.modes & kOsnapCenter)
        offer(kOsnapCenter, centre);
    if (query.modes & kOsnapQuadrant) {
        // Offsets from the centre before rotation. With radii 4 and 2 and a quarter turn, (4, 0)
        // lands at (0, 4) from the centre. Axis ends outside the arc are dropped by InSweep.
        const std::array<CGePoint, 4> axisEnds{{{radius1, 0.0}, {0.0, radius2}, {-radius1, 0.0}, {0.0, -radius2}}};
        for (const CGePoint& local : axisEnds) {
            CGePoint p;
            geRotatePointTo(centre + local, centre, rotation, p);
            if (InSweep(p))
                offer(kOsnapQuadrant, p);
        }
    }
    if (query.modes & kOsnapNearest) {
        if (InSweep(query.point)) {
            CGePoint p;
            // Takes the point where the ray from the centre through the cursor meets the ellipse.
            // On a true ellipse that is in general not the point at the least distance, but it
            // needs no iteration.
            PointAt(geAngle(centre, query.point) - rotation, p);
            offer(kOsnapNearest, p);
        } else {
            for (const CGePoint& p : {centre, start})
                if (geDistance(p, query.point) <= query.aperture)
                    offer(kOsnapNearest, p);
        }
    }
    if ((query.modes & kOsnapPerpend) && query.hasBase) {
        // Works on a copy of the geometry, since the sector flag is cleared for the outline and
        // this method must not change the entity.
        CGeEllipse whole = *this;
        // The outline as an open curve: a sector's centre is no part of it.
        whole.closed = 0;
        std::array<CGePoint, kGeEllipseBufferPoints> points{};
        const int count = whole.GetPoints(kEllPerpendicularPoints, points);
        CGePolyline outline;
        // The foot is sought on this polyline, so its accuracy is that of 256 points per turn
        // rather than of the exact curve.
        outline.SetPoints(std::span<const CGePoint>(points).first(static_cast<size_t>(count)), false);
        CGePoint foot;
        if (outline.PerpendicularFoot(query.base, query.point, foot, query.aperture / 2.0))
            offer(kOsnapPerpend, foot);
    }
    if (bestMode == 0)
        return false;
    // The result fields are written only on a hit; a miss leaves them as the caller set them.
    query.resultMode = bestMode;
    query.resultPoint = bestPoint;
    query.resultDistance = bound;
    return true;
}

bool ZvDbEllipse::GetGrip(int32_t n, ZvGrip& grip) const
{
    auto* self = const_cast<ZvDbEllipse*>(this);
    CGePoint at;
    switch (n) {
    case kEllGripCentre:
        grip.Init(self, n, centre, kGripPoint);
        return true;
    case kEllGripRotation:
        grip.Init(self, n, centre, kGripCenRot);
        grip.angle = rotation;
        return true;
    case kEllGripAxis1Plus:
    case kEllGripAxis1Minus:
        // The minus end uses the same direction with a negative radius, which gives the point
        // opposite the centre.
        gePolarPoint(centre, rotation, n == kEllGripAxis1Plus ? radius1 : -radius1, at);
        grip.Init(self, n, at, kGripPoint);
        return true;
    case kEllGripAxis2Plus:
    case kEllGripAxis2Minus:
        gePolarPoint(centre, rotation + kGeHalfPi, n == kEllGripAxis2Plus ? radius2 : -radius2, at);
        grip.Init(self, n, at, kGripPoint);
        return true;
    case kEllGripStart:
        StartPoint(at);
        grip.Init(self, n, at, kGripAngle);
        // The start angle is relative to the first axis while the grip's angle is absolute, so the
        // rotation is added here; PutGrip subtracts it again.
        grip.angle = startAngle + rotation;
        grip.base = centre;
        return true;
    case kEllGripEnd:
        EndPoint(at);
        grip.Init(self, n, at, kGripAngle2);
        grip.angle = GetEndAngle() + rotation;
        grip.base = centre;
        return true;
    default:
        return false;
    }
}

// The return value says that the grip number is known, not that anything changed: a setter may
// refuse the value and the result is still true.
bool ZvDbEllipse::PutGrip(int32_t n, const CGePoint& point, double angle, int32_t)
{
    switch (n) {
    case kEllGripCentre:
        SetCenter(point);
        return true;
    case kEllGripRotation:
        SetAngle(angle);
        return true;
    case kEllGripAxis1Plus:
    case kEllGripAxis1Minus:
        // Either end sets the radius from its distance to the centre, so the centre stays and the
        // opposite end moves as well.
        SetRadius1(geDistance(centre, point));
        return true;
    case kEllGripAxis2Plus:
    case kEllGripAxis2Minus:
        SetRadius2(geDistance(centre, point));
        return true;
    case kEllGripStart: {
        // The end stays where it is; a full ellipse becomes an arc that ends at its old start.
        CGePoint end;
        // The end has to be read before SetStartAngle, because it depends on the start angle and
        // would move with it.
        EndPoint(end);
        SetStartAngle(geAngle(centre, point) - rotation);
        // The sign of the sweep, and with it the direction of the arc, is kept. On a circle, an
        // arc from 0 to 90 degrees whose start is dragged to 30 gets a sweep of 60, so it still
        // ends at 90.
        if (sweep >= 0.0)
            SetArcAngle(geAngleBetween(end, centre, point));
        else
            SetArcAngle(-geAngleBetween(point, centre, end));
        return true;
    }
    case kEllGripEnd: {
        CGePoint start;
        StartPoint(start);
        // Only the sweep changes and the start stays put. An end dragged back onto the start gives
        // a sweep near 0, which SetArcAngle turns into the full ellipse.
        if (sweep >= 0.0)
            SetArcAngle(geAngleBetween(point, centre, start));
        else
            SetArcAngle(-geAngleBetween(start, centre, point));
        return true;
    }
    default:
        return false;
    }
}
