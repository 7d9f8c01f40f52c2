// ZvDbCircle: the point count of its tabulation, regeneration (into the regen buffer, as path
// items or whole for the drawing's explode), the contour, extents, hit tests, object snap and
// grips.
#include "engine/entities/ent_circle.h"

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

// Point tags of a contour's start, middle and end.
inline constexpr int32_t kCirclePointStart = 1;
inline constexpr int32_t kCirclePointMiddle = 2;
inline constexpr int32_t kCirclePointEnd = 3;
// The drawing's outline mark of a filled polygon.
inline constexpr uint8_t kCircleRegenOutline = 0x08;
// How far a perpendicular foot must lie from the base.
inline constexpr double kCircleFootMin = 1e-7;
// Candidates: centre, four quadrants, nearest, two feet, two tangents.
inline constexpr size_t kCircleSnapCandidates = 10;

// The comparisons include equality, so rectangles that share only an edge or a corner touch: a
// right side at 5 meets a left side at 5.
bool CircleRectsTouch(const CGeRect& a, const CGeRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// The counts that the turn table gives whole: the tabulation repeats the first point after them.
bool CircleIsTableCount(int32_t n)
{
    // The counts tried double from 8 to 512 (8, 16, 32 and so on), so 64 is a table count and 100
    // is not.
    for (int32_t c = kGeCircleMinPoints; c <= kGeArcMaxResolution; c *= 2)
        if (n == c)
            return true;
    return false;
}

} // namespace

int32_t ZvDbCircle::PointCount(const CGeXform* xform, double step) const
{
    // The circle's own resolution wins when positive, 0 hands the choice to the drawing, and a
    // negative one leaves it to the step.
    const int32_t r = CurveResolution();
    if (r > 0)
        return r;
    const int32_t drawingCount = DrawingSettings().arcResolution;
    if (r == 0)
        return drawingCount;
    // The adaptive count has no step to work from here, so the drawing default stands in. A
    // negative step asks for the finest tabulation instead.
    if (step == 0.0)
        return drawingCount;
    if (step < 0.0)
        return kGeArcMaxResolution;
    return entCircleAdaptiveCount(geStepCount(radius, step, xform));
}

int ZvDbCircle::Tabulate(int32_t n, std::span<CGePoint> out) const
{
    // The clamp comes before the tabulation, so a request for 3 points gives 8 and one for 1000
    // gives 512.
    const int32_t count = std::clamp(n, kGeCircleMinPoints, kGeArcMaxResolution);
    const int made = GetPoints(startAngle, count, out, clockwise);
    if (made == 0)
        return 0;
    // For a table count the closing repeat of the first point is left out: a count of 64 reports
    // 64 although a 65th point follows. The span therefore needs room for one more point than the
    // count.
    return CircleIsTableCount(count) ? count : made;
}

void ZvDbCircle::RegenIntoBuffer(const CGeXform* xform, const CRegenContext& context) const
{
    std::array<CGePoint, kGeArcBufferPoints> points{};
    const int count = Tabulate(PointCount(xform, context.step), points);
    // An unfilled circle is just a closed polygon. A solid fill is a single polygon, so it carries
    // the first and the last mark together, and the outline mark only if the lineweight is not 0.
    uint8_t polygonFlags = kRegenClosed;
    if (IsSolidFilled())
        polygonFlags = kRegenClosed | kRegenFirst | kRegenLast | (Lineweight() != 0 ? kCircleRegenOutline : 0);
    context.target->AppendPolygon(std::span<const CGePoint>(points.data(), static_cast<size_t>(count)),
                                           polygonFlags);
    // The points were tabulated from the untransformed circle and the chain is applied only now,
    // after the append. PointCount has already taken the chain into account for the number of
    // points.
    if (xform)
        CRegenBuffer::Transform(context.target, xform);
}

void ZvDbCircle::AppendHalves(CYqList& items, const CGeXform* xform) const
{
    // The halves start at 0 and at pi and both sweep by +pi, whatever the start angle and the
    // direction of the circle are.
    for (const double start : {0.0, kGePi}) {
        CGeArc half;
        // The item is added only after both calls succeed, so a half that cannot be set or
        // transformed leaves no empty item behind.
        if (!half.Set(centre, radius, start, kGePi) || !half.Transform(xform))
            continue;
        // Prepended last to first: the merge rule of appended vertices would join a radius point
        // that happens to equal the centre.
        CItemPline* item = gePlineListAddEmpty(items, kDbItemTagArc);
        item->PrependVertex({half.startAngle, half.sweep}, 0.0, 0.0);
        item->PrependVertex({half.radius, 0.0}, 0.0, 0.0);
        item->PrependVertex(half.centre, 0.0, 0.0);
    }
}

void ZvDbCircle::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    if (dbState().explodeToArcs) {
        // The transformed copy also serves as the test whether the chain still gives a circle. If
        // it does not, control falls through to the polygon forms below.
        CGeCircle whole = *this;
        if (whole.Transform(xform)) {
            if (dbState().explodeToCircles) {
                CItemPline* item = gePlineListAddEmpty(items, kDbItemTagCircle);
                item->PrependVertex({whole.radius, 0.0}, 0.0, 0.0);
                item->PrependVertex(whole.centre, 0.0, 0.0);
            } else {
                // The halves are built from the untransformed circle and take the chain
                // themselves; handing them the transformed copy would apply it twice.
                AppendHalves(items, xform);
            }
            return;
        }
    }
    if (context.target) {
        RegenIntoBuffer(xform, context);
        return;
    }
    // With no target buffer the circle becomes a polyline item, built in its own coordinates and
    // then transformed as a whole.
    CItemPline* item = gePlineListAddEmpty(items, 0);
    ToPolyline(PointCount(xform, context.step), *item, clockwise, startAngle);
    if (xform)
        item->Transform(xform);
}

int32_t ZvDbCircle::GetPath(CYqList& items, CYqList* points, const CGeXform* xform)
{
    CGePoint p0;
    CGePoint p1;
    // The contour starts and ends at p0, at the start angle; p1 lies diametrically opposite and
    // serves as the middle point.
    gePolarPoint(centre, startAngle, radius, p0);
    gePolarPoint(centre, startAngle + kGePi, radius, p1);
    const double t = geAngle(centre, p1) + (clockwise ? -kGeHalfPi : kGeHalfPi);
    // t1 and t2 lie on the tangent at p1, one behind and one ahead in the running direction. For a
    // unit circle about the origin from angle 0, counter-clockwise, p1 is (-1, 0), t1 is (-1, 1)
    // and t2 is (-1, -1), so the contour runs downwards there. Both go through the chain, so that
    // the angle measured between them afterwards also follows a mirroring or a distortion.
    CGePoint t1 = p1 - CGePoint{std::cos(t), std::sin(t)};
    CGePoint t2 = p1 + CGePoint{std::cos(t), std::sin(t)};
    geXformPoint(p0, xform);
    geXformPoint(p1, xform);
    geXformPoint(t1, xform);
    geXformPoint(t2, xform);
    geAddItemLine(p0, p0, items, 0);
    if (points) {
        geAddItemPoint(p0, *points, kCirclePointStart);
        geAddItemPoint(p1, *points, kCirclePointMiddle)->parameter = geAngle(t1, t2);
        geAddItemPoint(p0, *points, kCirclePointEnd);
    }
    return 1;
}

void ZvDbCircle::Update()
{
    // HitRect reads the stored extents, so a change of centre or radius must be followed by this
    // call, or hits are tested against the old box. A circle without a block has no markers to
    // update.
    CGeRect box;
    GetExtents(box);
    SetExtents(box);
    if (Block())
        Block()->UpdateMarkers(this);
}

bool ZvDbCircle::HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const
{
    // Three tests follow one another: the base class's with crossing and pick off, then the
    // crossing of the outline, then, for a pick only, the inside of the circle.
    if (ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    // The comparison of the boxes is cheap and spares CrossesRect for circles that lie well away
    // from the rectangle.
    if (crossing && CircleRectsTouch(Extents(), rect) && CrossesRect(rect, pick))
        return true;
    if (!pick)
        return false;
    const ZvDrwSettings& settings = DrawingSettings();
    if (!settings.selectInsidePolygons)
        return false;
    const CGePoint m{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
    const CGeRect& box = Extents();
    // The middle of the pick rectangle decides. All comparisons are strict, so a middle exactly on
    // the circle is not inside.
    const bool inside = box.left < m.x && m.x < box.right && box.bottom < m.y && m.y < box.top &&
                        geDistance(m, centre) < radius;
    // With selectInsideFilledPolygons set, only a solid filled circle is hit by its inside;
    // without it any circle is.
    return inside && (!settings.selectInsideFilledPolygons || IsSolidFilled());
}

bool ZvDbCircle::Osnap(ZvSnapQuery& query) const
{
    struct Candidate {
        int32_t mode;
        CGePoint point;
    };
    // The modes add at most 1 + 4 + 1 + 2 + 2 = 10 points, which is the size of the array. A new
    // kind of candidate needs a larger kCircleSnapCandidates, or add drops the surplus silently.
    std::array<Candidate, kCircleSnapCandidates> found{};
    size_t count = 0;
    const auto add = [&](int32_t mode, const CGePoint& p) {
        if (count < found.size())
            found[count++] = {mode, p};
    };
    // Without a base point the foot or tangent cannot be computed yet, so the query takes the
    // mode, the cursor point and this circle as pending. A candidate chosen below overwrites the
    // mode and the point but leaves pending set.
    const auto defer = [&](int32_t mode) {
        query.resultMode = mode;
        query.resultPoint = query.point;
        query.pending = const_cast<ZvDbCircle*>(this);
    };
    if (query.modes & kOsnapCenter)
        add(kOsnapCenter, centre);
    if (query.modes & kOsnapQuadrant) {
        add(kOsnapQuadrant, {centre.x + radius, centre.y});
        add(kOsnapQuadrant, {centre.x - radius, centre.y});
        add(kOsnapQuadrant, {centre.x, centre.y + radius});
        add(kOsnapQuadrant, {centre.x, centre.y - radius});
    }
    if (query.modes & kOsnapNearest) {
        CGePoint on;
        const int32_t resolution = CurveResolution();
        if (resolution <= 0) {
            gePolarPoint(centre, geAngle(centre, query.point), radius, on);
        } else {
            // On the drawn polygon, so that the snap lies on what the user sees.
            CGePolyline drawn;
            ToPolyline(resolution, drawn, clockwise, startAngle);
            drawn.CloseByFirstPoint();
            drawn.NearestPoint(query.point, &on, nullptr);
        }
        add(kOsnapNearest, on);
    }
    if (query.modes & kOsnapPerpend) {
        if (query.hasBase) {
            // The line from the base through the centre meets the circle twice; the negative
            // radius gives the far side. With the centre at the origin, radius 4 and base (10, 0),
            // the feet are (4, 0) and (-4, 0).
            const double t = geAngle(centre, query.base);
            CGePoint foot;
            gePolarPoint(centre, t, radius, foot);
            if (geDistance(centre, query.base) > kCircleFootMin)
                add(kOsnapPerpend, foot);
            gePolarPoint(centre, t, -radius, foot);
            if (geDistance(foot, query.base) > kCircleFootMin)
                add(kOsnapPerpend, foot);
        } else {
            defer(kOsnapPerpend);
        }
    }
    if (query.modes & kOsnapTangent) {
        if (query.hasBase) {
            CGePoint first;
            CGePoint second;
            if (TangentPoints(query.base, first, second)) {
                add(kOsnapTangent, first);
                add(kOsnapTangent, second);
            }
        } else {
            defer(kOsnapTangent);
        }
    }
    const Candidate* best = nullptr;
    // Starting from kEntSnapBound rejects candidates at or beyond that distance. The strict
    // comparison lets the earlier one win a tie, in the order the modes are handled above.
    double bound = kEntSnapBound;
    for (size_t i = 0; i < count; ++i) {
        const double d = geDistance(found[i].point, query.point);
        if (d < bound) {
            bound = d;
            best = &found[i];
        }
    }
    // False means that no candidate was near enough; a deferred mode may still have been left in
    // the query.
    if (!best)
        return false;
    query.resultMode = best->mode;
    query.resultPoint = best->point;
    query.resultDistance = bound;
    return true;
}

bool ZvDbCircle::GetGrip(int32_t n, ZvGrip& grip) const
{
    // The order must agree with PutGrip, which takes index 0 as the centre. The quadrant points
    // lie on the axes and ignore the start angle.
    const std::array<CGePoint, kCircleGripCount> at{{centre,
                                                     {centre.x + radius, centre.y},
                                                     {centre.x - radius, centre.y},
                                                     {centre.x, centre.y + radius},
                                                     {centre.x, centre.y - radius}}};
    if (n < 0 || n >= kCircleGripCount)
        return false;
    grip.Init(const_cast<ZvDbCircle*>(this), n, at[static_cast<size_t>(n)], kGripPoint);
    return true;
}

bool ZvDbCircle::PutGrip(int32_t n, const CGePoint& point, double, int32_t update)
{
    if (n < 0 || n >= kCircleGripCount)
        return false;
    // A quadrant grip sets only the radius, so the direction of the drag does not matter: with the
    // centre at the origin, a drop at (3, 4) gives radius 5. The setter's result is not passed on,
    // so the call returns true even when the radius is refused or unchanged.
    if (n == kCircleGripCentre)
        SetCenter(point);
    else
        SetRadius(geDistance(centre, point));
    // The final step of a drag brings the hatches up to date once more.
    if (update != 0)
        RefreshHatches();
    return true;
}
