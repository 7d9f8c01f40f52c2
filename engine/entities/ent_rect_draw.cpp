// ZvDbRect: regeneration with the corner resolution of the screen, the contour with its arc
// middles, extents, hit tests with the grid nodes, object snap and the ten grips.
#include "engine/entities/ent_rect.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_tolerances.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointgrid.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

// Polygon flags: a closed outline, the same filled with the entity's filling, and with its
// outline drawn as well.
inline constexpr uint8_t kRectRegenFilled = kRegenClosed | kRegenFirst | kRegenLast;
inline constexpr uint8_t kRectRegenOutline = 0x08;
// Point tags of a segment's start, middle and end.
inline constexpr int32_t kRectPointStart = 1;
inline constexpr int32_t kRectPointMiddle = 2;
inline constexpr int32_t kRectPointEnd = 3;
// How far the middle of a quarter arc lies off its chord, per unit of chord: (sqrt 2 - 1) / 2.
inline constexpr double kRectArcRise = 0.20710678;

struct RectStepRule {
    int32_t pixels;
    int32_t resolution;
};
// The corner's radius in pixels chooses the resolution; above the last, the finest.
inline constexpr std::array<RectStepRule, 7> kRectStepRules{{
    {10, 0}, {25, 8}, {60, 16}, {120, 32}, {240, 64}, {500, 128}, {1200, 256}}};

// The point in the frame of a rectangle about that centre at that angle.
CGePoint RectToFrame(const CGePoint& p, const CGePoint& centre, double angle)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    if (angle == 0.0)
        return {dx, dy};
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {dx * c + dy * s, -dx * s + dy * c};
}

bool RectGripProportional()
{
    const ApiState& state = apiState();
    return state.wndGripCtrl && !state.wndGripShift;
}

} // namespace

int32_t ZvDbRect::RegenResolution(const CGeXform* xform) const
{
    if (!(radius > 0.0) || chamfer)
        return 0;
    const int32_t own = CurveResolution();
    if (own > 0)
        return own;
    const int32_t drawingDefault = DrawingSettings().arcResolution;
    const double step = geState().geRegenStep;
    if (own == 0 || step == 0.0)
        return drawingDefault;
    if (step < 0.0)
        return kRectFinestResolution;
    const int32_t pixels = geStepCount(radius, step, xform);
    for (const RectStepRule& rule : kRectStepRules)
        if (pixels <= rule.pixels)
            return rule.resolution;
    return kRectFinestResolution;
}

void ZvDbRect::Regen(CYqList& items, const CGeXform* xform)
{
    const int32_t resolution = RegenResolution(xform);
    if (CRegenBuffer* target = geState().geRegenTarget) {
        ZvRectOutline outline{};
        const int32_t n = MakeOutline(outline, false, resolution);
        uint8_t polygonFlags = kRegenClosed;
        if (Filling() && Filling()->fillKind == kFillSolid)
            polygonFlags = Lineweight() != 0 ? kRectRegenFilled | kRectRegenOutline : kRectRegenFilled;
        // The buffer holds this one polygon.
        target->pointCount = 0;
        target->polygonCount = 0;
        target->AppendPolygon(std::span<const CGePoint>(outline).first(static_cast<size_t>(n)), polygonFlags);
        if (xform)
            CRegenBuffer::Transform(xform);
        return;
    }
    CGePolyline outline;
    OutlineToPolyline(outline, true, resolution);
    outline.Transform(xform);
    gePlineListAdd(items, outline, 0);
}

int32_t ZvDbRect::GetPath(CYqList& items, CYqList* points, const CGeXform* xform)
{
    std::array<CGePoint, kRectFramePoints> outline{};
    const auto n = static_cast<size_t>(MakeOutline(outline, true, 0));
    if (n == 0)
        outline[0] = centre;
    // The start point always goes through the transform, the others only for the point list.
    const size_t mapped = points && n > 0 ? n : 1;
    if (xform)
        for (size_t i = 0; i < mapped; ++i)
            geXformPoint(outline[i], xform);
    geAddItemLine(outline[0], outline[0], items, 0);
    if (!points)
        return 1;
    const bool arcs = radius != 0.0 && !chamfer;
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& a = outline[i];
        const CGePoint& b = outline[(i + 1) % n];
        const double direction = geAngle(a, b);
        CGePoint middle = geMidpoint(a, b);
        if (arcs && i % 2 == 0)
            geMovePolar(middle, clockwise ? direction + kGeHalfPi : direction - kGeHalfPi,
                        geDistance(a, b) * kRectArcRise);
        geAddItemPoint(a, *points, kRectPointStart);
        geAddItemPoint(middle, *points, kRectPointMiddle)->parameter = direction;
        geAddItemPoint(b, *points, kRectPointEnd);
    }
    return 1;
}

void ZvDbRect::Update()
{
    std::array<CGePoint, kRectFramePoints> frame{};
    GetFramePoints(frame);
    CGeRect box = yqRectFromCorners(frame[0], frame[4]);
    for (const size_t i : {2u, 6u}) {
        const CGePoint& p = frame[i];
        box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x), std::max(box.top, p.y)};
    }
    SetExtents(box);
    if (Block())
        Block()->UpdateMarkers(this);
}

bool ZvDbRect::HitRect(const CGeRect& rect, bool crossing, bool pick) const
{
    if (HitRectByRegen(rect, crossing))
        return true;
    if (!pick)
        return false;
    const CGePoint c{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
    if (!yqPointInRect(c, Extents()))
        return false;
    const ZvDrwSettings& settings = DrawingSettings();
    if (settings.selectInsidePolygons && ContainsPoint(c) &&
        (!settings.selectInsideFilledPolygons || IsSolidFilled()))
        return true;
    if (!grid)
        return false;
    CGePointGrid nodes;
    MakeGridLines(nodes);
    for (const CYqObject* o = nodes.points.First(); o; o = o->Next())
        if (yqPointInRect(*static_cast<const CItemPoint*>(o), rect))
            return true;
    return false;
}

bool ZvDbRect::Osnap(ZvSnapQuery& query) const
{
    int32_t bestMode = 0;
    CGePoint bestPoint;
    double bound = kEntSnapBound;
    const auto offer = [&](int32_t mode, const CGePoint& p, double distance) {
        if (distance < bound) {
            bound = distance;
            bestMode = mode;
            bestPoint = p;
        }
    };
    std::array<CGePoint, kRectFramePoints> frame{};
    GetFramePoints(frame);
    if (query.modes & kOsnapCenter)
        offer(kOsnapCenter, centre, geDistance(centre, query.point));
    if (query.modes & kOsnapEndpoint)
        for (size_t i = 0; i < frame.size(); i += 2)
            offer(kOsnapEndpoint, frame[i], geDistance(frame[i], query.point));
    if (query.modes & kOsnapMidpoint)
        for (size_t i = 1; i < frame.size(); i += 2)
            offer(kOsnapMidpoint, frame[i], geDistance(frame[i], query.point));
    if (query.modes & (kOsnapNearest | kOsnapPerpend)) {
        CGePolyline outline;
        OutlineToPolyline(outline, false, kRectSnapResolution);
        if ((query.modes & kOsnapNearest) && outline.Count() > 0) {
            CGePoint nearest;
            const double d = outline.NearestPoint(query.point, &nearest, nullptr);
            offer(kOsnapNearest, nearest, d);
        }
        CGePoint foot;
        if ((query.modes & kOsnapPerpend) && query.hasBase &&
            outline.PerpendicularFoot(query.base, query.point, foot, query.aperture))
            offer(kOsnapPerpend, foot, geDistance(foot, query.point));
    }
    if ((query.modes & kOsnapNode) && grid) {
        CGePointGrid nodes;
        MakeGridLines(nodes);
        const CItemPoint* nearest = nullptr;
        double nearestDistance = 0.0;
        for (const CYqObject* o = nodes.points.First(); o; o = o->Next()) {
            const auto* p = static_cast<const CItemPoint*>(o);
            const double d = geDistance(*p, query.point);
            if (d <= query.aperture && (!nearest || d < nearestDistance)) {
                nearest = p;
                nearestDistance = d;
            }
        }
        if (nearest)
            offer(kOsnapNode, *nearest, nearestDistance);
    }
    if (bestMode == 0)
        return false;
    query.resultMode = bestMode;
    query.resultPoint = bestPoint;
    query.resultDistance = bound;
    return true;
}

// Grips.

bool ZvDbRect::GetGrip(int32_t n, ZvGrip& grip) const
{
    if (n < kRectGripCentre || n > kRectGripLast)
        return false;
    auto* self = const_cast<ZvDbRect*>(this);
    if (n == kRectGripCentre) {
        grip.Init(self, n, centre, kGripPoint);
        return true;
    }
    if (n == kRectGripRotate) {
        grip.Init(self, n, centre, kGripCenRot);
        grip.angle = angle;
        return true;
    }
    std::array<CGePoint, kRectFramePoints> frame{};
    GetFramePoints(frame);
    grip.Init(self, n, frame[static_cast<size_t>(n - 2)], kGripPoint);
    return true;
}

bool ZvDbRect::PutGrip(int32_t n, const CGePoint& point, double angleValue, int32_t)
{
    if (n < kRectGripCentre || n > kRectGripLast)
        return false;
    if (n == kRectGripCentre)
        SetCenter(point);
    else if (n == kRectGripRotate)
        SetAngle(angleValue);
    else if (n % 2 == 0)
        ResizeByCorner((n - 2) / 2, point);
    else
        ResizeBySide(n, point);
    return true;
}

void ZvDbRect::ResizeByCorner(int32_t corner, const CGePoint& p)
{
    // The grabbed corner's signs in the frame; the opposite corner stays.
    const double sx = corner < 2 ? -1.0 : 1.0;
    const double sy = corner == 1 || corner == 2 ? 1.0 : -1.0;
    const CGePoint fixed{-sx * width / 2.0, -sy * height / 2.0};
    const CGePoint q = RectToFrame(p, centre, angle);
    double w = std::fabs(q.x - fixed.x);
    double h = std::fabs(q.y - fixed.y);
    if (RectGripProportional() && width > 0.0 && height > 0.0) {
        const double ratio = height / width;
        if (ratio * w > h)
            h = w * ratio;
        else
            w = h / ratio;
    }
    // A size the setters refuse leaves the rectangle where it is, rather than moving it alone.
    if (!(w > kRectMinSize) || !(h > kRectMinSize))
        return;
    SetCenter(FrameToDrawing({fixed.x + sx * w / 2.0, fixed.y + sy * h / 2.0}));
    SetWidth(w);
    SetHeight(h);
}

void ZvDbRect::ResizeBySide(int32_t gripIndex, const CGePoint& p)
{
    const CGePoint q = RectToFrame(p, centre, angle);
    // Grips 3 and 7 lie on the sides across the width, 5 and 9 on those across the height; the
    // sign says which way from the middle the grabbed side lies.
    const bool acrossWidth = gripIndex == 3 || gripIndex == 7;
    const double s = gripIndex == 3 || gripIndex == 9 ? -1.0 : 1.0;
    if (acrossWidth) {
        const double fixed = -s * width / 2.0;
        const double w = std::fabs(q.x - fixed);
        if (!(w > kRectMinSize))
            return;
        SetCenter(FrameToDrawing({fixed + s * w / 2.0, 0.0}));
        SetWidth(w);
        return;
    }
    const double fixed = -s * height / 2.0;
    const double h = std::fabs(q.y - fixed);
    if (!(h > kRectMinSize))
        return;
    SetCenter(FrameToDrawing({0.0, fixed + s * h / 2.0}));
    SetHeight(h);
}
