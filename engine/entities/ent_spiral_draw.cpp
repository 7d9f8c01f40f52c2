// ZvDbSpiral: regeneration at a resolution adapted to its size on screen, the contour, extents,
// hit tests, object snap and grips.
#include "engine/entities/ent_spiral.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_regen_buffers.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_tolerances.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <optional>
#include <array>

namespace {

// Size on screen taken when no window regenerates.
inline constexpr int32_t kSpiralPixelsNoWindow = 100;
// Steps per turn by the size on screen: up to the pixels of a row its steps, beyond the last row
// the finest.
struct SpiralStepRow {
    int32_t pixels;
    int32_t steps;
};
inline constexpr std::array<SpiralStepRow, 6> kSpiralStepRows{{
    {10, 8}, {25, 16}, {60, 32}, {180, 64}, {540, 128}, {1200, 256},
}};

bool SpiralGripConstrained()
{
    const ApiState& state = apiState();
    return state.wndGripCtrl && !state.wndGripShift;
}

} // namespace

int32_t ZvDbSpiral::DefaultResolution() const
{
    return DrawingSettings().arcResolution;
}

int32_t ZvDbSpiral::RegenSteps(int32_t pixels, double step) const
{
    const int32_t own = CurveResolution();
    if (own > 0)
        return own;
    if (own == 0 || !(step > 0.0))
        return DefaultResolution();
    for (const SpiralStepRow& row : kSpiralStepRows)
        if (pixels <= row.pixels)
            return row.steps;
    return kSpiralMaxSteps;
}

void ZvDbSpiral::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    const double step = context.step;
    const int32_t pixels = step > 0.0 ? geStepCount(radius, step, xform) : kSpiralPixelsNoWindow;
    const int32_t steps = RegenSteps(pixels, step);
    const bool asCircle = pixels <= kSpiralCirclePixels;
    const CGeCircle circle{radius > 0.0 ? radius : 1.0, centre};

    if (CRegenBuffer* target = context.target) {
        // The points go straight into the buffer's free room; a tabulation is made coarser
        // until it fits there.
        if (target->PolygonsLeft() == 0 || target->PointsLeft() == 0) {
            target->cut = true;
            return;
        }
        const std::span<CGePoint> room(target->points.get() + target->pointCount, target->PointsLeft());
        const int32_t n = asCircle ? circle.GetPoints(0.0, kSpiralCirclePoints, room, true) : SpiralToPoints(steps, room);
        if (n <= 0) {
            target->cut = true;
            return;
        }
        target->pointCount += static_cast<uint32_t>(n);
        target->polygonCounts[target->polygonCount] = static_cast<uint32_t>(n);
        target->polygonFlags[target->polygonCount] = 0;
        ++target->polygonCount;
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
        return;
    }
    CGePolyline outline;
    if (asCircle) {
        circle.ToPolyline(kSpiralCirclePoints, outline, true, 0.0);
    } else {
        SpiralToPolyline(steps, outline);
    }
    if (xform)
        outline.Transform(xform);
    gePlineListAdd(items, outline, 0);
}

int32_t ZvDbSpiral::GetPath(CYqList& items, CYqList*, const CGeXform* xform)
{
    // The contour runs from the centre to where the spiral really ends, whatever its angle,
    // winding and ratio.
    CGePoint from = centre;
    CGePoint to = WindingEnd();
    geXformPoint(from, xform);
    geXformPoint(to, xform);
    geAddItemLine(from, to, items, 0);
    return 1;
}

void ZvDbSpiral::Update()
{
    std::optional<CRegenBuffer> scratch;
    CRegenBuffer& buffer = dbHitScratch(GetDrawing(), scratch);
    const int32_t ownResolution = CurveResolution();
    StoreCurveResolution(kSpiralUpdateSteps);
    {
        // Extents do not depend on the zoom of whichever window asks for them.
        CYqList none;
        Regen(none, nullptr, {.target = &buffer, .step = 0.0});
    }
    StoreCurveResolution(ownResolution);
    CGeRect box;
    CRegenBuffer::GetExtents(buffer, box);
    SetExtents(box);
}

bool ZvDbSpiral::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    return HitRectByRegen(rect, crossing, step);
}

bool ZvDbSpiral::Osnap(ZvSnapQuery& query) const
{
    double bound = kEntSnapBound;
    bool found = false;
    const auto consider = [&](int32_t mode, const CGePoint& p) {
        const double d = geDistance(p, query.point);
        if (d < bound) {
            bound = d;
            found = true;
            query.resultMode = mode;
            query.resultPoint = p;
            query.resultDistance = d;
        }
    };
    if (query.modes & kOsnapCenter)
        consider(kOsnapCenter, centre);
    if (query.modes & kOsnapQuadrant) {
        const double r2 = radius * ratio;
        for (const CGePoint& offset : {CGePoint{radius, 0.0}, CGePoint{0.0, r2}, CGePoint{-radius, 0.0}, CGePoint{0.0, -r2}}) {
            CGePoint p = centre + offset;
            geRotatePoint(p, centre, angle);
            consider(kOsnapQuadrant, p);
        }
    }
    return found;
}

bool ZvDbSpiral::GetGrip(int32_t n, ZvGrip& grip) const
{
    auto* self = const_cast<ZvDbSpiral*>(this);
    if (n == kSpiralGripCentre) {
        grip.Init(self, n, centre, kGripPoint);
        return true;
    }
    if (n == kSpiralGripRotate) {
        grip.Init(self, n, centre, kGripCenRot);
        grip.angle = angle;
        return true;
    }
    if (n < kSpiralGripAxisFirst || n > kSpiralGripAxisLast)
        return false;
    std::array<CGePoint, 4> axis{};
    GetAxisPoints(axis);
    grip.Init(self, n, axis[static_cast<size_t>(n - kSpiralGripAxisFirst)], kGripPoint);
    return true;
}

bool ZvDbSpiral::PutGrip(int32_t n, const CGePoint& point, double gripAngle, int32_t)
{
    const double d = geDistance(centre, point);
    switch (n) {
    case kSpiralGripCentre:
        SetCenter(point);
        return true;
    case kSpiralGripRotate:
        SetAngle(gripAngle);
        return true;
    case kSpiralGripAxisFirst:
    case kSpiralGripAxisFirst + 1: {
        // With Ctrl the second radius stays as it was.
        const double radius2 = radius * ratio;
        SetRadius(d);
        if (SpiralGripConstrained())
            SetRadius2(radius2);
        return true;
    }
    case kSpiralGripAxisFirst + 2:
    case kSpiralGripAxisLast:
        // With Ctrl only the ratio changes; otherwise the spiral scales and keeps its ratio.
        if (SpiralGripConstrained())
            SetRadius2(d);
        else
            SetRadius(d / ratio);
        return true;
    default:
        return false;
    }
}
