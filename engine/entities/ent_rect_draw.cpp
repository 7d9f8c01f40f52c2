// ZvDbRect: regeneration with the corner resolution of the screen, the contour with its arc
// middles, extents, hit tests with the grid nodes, object snap and the ten grips.
#include "engine/entities/ent_rect.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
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

// One step of the table: a radius of up to and including this many pixels takes this resolution.
struct RectStepRule {
    int32_t pixels;
    int32_t resolution;
};
// The corner's radius in pixels chooses the resolution; above the last, the finest.
inline constexpr std::array<RectStepRule, 7> kRectStepRules{{
    {10, 0}, {25, 8}, {60, 16}, {120, 32}, {240, 64}, {500, 128}, {1200, 256}}};

} // namespace

// The first rule that applies decides: corners without arcs need no resolution, a positive setting
// of the entity wins, and 0 hands over to the drawing's default. What remains is a negative
// setting, which lets the size on screen choose.
int32_t ZvDbRect::RegenResolution(const CGeXform* xform, double step) const
{
    if (!(radius > 0.0) || chamfer)
        return 0;
    const int32_t own = CurveResolution();
    if (own > 0)
        return own;
    const int32_t drawingDefault = DrawingSettings().arcResolution;
    // A step of 0 gives no screen size to judge by, so the drawing's default serves here as well.
    if (own == 0 || step == 0.0)
        return drawingDefault;
    if (step < 0.0)
        return kRectFinestResolution;
    const int32_t pixels = geStepCount(radius, step, xform);
    // The rules must stay in ascending order of pixels, since the first fit ends the search. A
    // radius of 100 pixels gives 32, one of 1200 gives 256, and 1201 falls through to the finest.
    for (const RectStepRule& rule : kRectStepRules)
        if (pixels <= rule.pixels)
            return rule.resolution;
    return kRectFinestResolution;
}

// Has two outputs. With a target buffer the outline replaces the buffer's contents as one polygon
// and items is not used; without one it is added to items as a polyline.
void ZvDbRect::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    const int32_t resolution = RegenResolution(xform, context.step);
    if (CRegenBuffer* target = context.target) {
        ZvRectOutline outline{};
        const int32_t n = MakeOutline(outline, false, resolution);
        uint8_t polygonFlags = kRegenClosed;
        // A solid filling switches to the filled polygon, and a lineweight other than 0 adds the
        // outline to it. Other fillings leave just the closed outline here.
        if (Filling() && Filling()->fillKind == kFillSolid)
            polygonFlags = Lineweight() != 0 ? kRectRegenFilled | kRectRegenOutline : kRectRegenFilled;
        // The buffer holds this one polygon.
        target->pointCount = 0;
        target->polygonCount = 0;
        target->AppendPolygon(std::span<const CGePoint>(outline).first(static_cast<size_t>(n)), polygonFlags);
        // Comes after the append because it works on the points already in the buffer.
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
        return;
    }
    CGePolyline outline;
    OutlineToPolyline(outline, true, resolution);
    outline.Transform(xform);
    gePlineListAdd(items, outline, 0);
}

// Puts a zero-length line at the outline's start into items and, when a point list is given, adds
// the start, middle and end of each edge to it. An outline that cannot be made is represented by
// the centre alone.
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
        // The remainder closes the outline: with four points, the last edge runs from point 3 back
        // to point 0.
        const CGePoint& b = outline[(i + 1) % n];
        const double direction = geAngle(a, b);
        CGePoint middle = geMidpoint(a, b);
        // Even edges are the corner arcs, whose middle lies off the chord. The shift goes to the
        // left of a clockwise outline and to the right of the other, which is outward in both
        // cases. For radius 1 the chord is about 1.4142 and the shift about 0.2929.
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
    // Taken from the full box, whatever the corners look like. A 2 x 2 rectangle with radius 1
    // turned by 45 degrees reaches 1 from its centre, but its extents reach about 1.414.
    SetExtents(entBoxExtents(entBoxFramePoints(TurnedBox())));
    if (Block())
        Block()->UpdateMarkers(this);
}

// Tries the drawn outline first, which is the whole test for a selection window. A pick goes on to
// the interior and then to the grid nodes.
bool ZvDbRect::HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const
{
    if (HitRectByRegen(rect, crossing, step))
        return true;
    if (!pick)
        return false;
    const CGePoint c{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
    // The middle of the pick box has to lie within the extents for the grid nodes to be tried too,
    // not just the interior.
    if (!yqPointInRect(c, Extents()))
        return false;
    const ZvDrwSettings& settings = DrawingSettings();
    // The second setting narrows the first: with both on, the interior counts only for a solid
    // filled rectangle.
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
    EntSnapBest best(kEntSnapBound);
    best.OfferFrame(query, centre, entBoxFramePoints(TurnedBox()));
    if (query.modes & (kOsnapNearest | kOsnapPerpend)) {
        CGePolyline outline;
        OutlineToPolyline(outline, false, kRectSnapResolution);
        best.OfferOutline(query, outline);
    }
    if ((query.modes & kOsnapNode) && grid) {
        CGePointGrid nodes;
        MakeGridLines(nodes);
        const CItemPoint* nearest = nullptr;
        double nearestDistance = 0.0;
        for (const CYqObject* o = nodes.points.First(); o; o = o->Next()) {
            const auto* p = static_cast<const CItemPoint*>(o);
            const double d = geDistance(*p, query.point);
            // The strict comparison keeps the earlier of two equally near nodes; one exactly at
            // the aperture's edge still counts.
            if (d <= query.aperture && (!nearest || d < nearestDistance)) {
                nearest = p;
                nearestDistance = d;
            }
        }
        // Offered inside this block because nearest points into the node list, which ends with it.
        if (nearest)
            best.Offer(kOsnapNode, *nearest, nearestDistance);
    }
    return best.Answer(query);
}

// Grips.

bool ZvDbRect::GetGrip(int32_t n, ZvGrip& grip) const
{
    return entBoxGetGrip(*this, TurnedBox(), n, grip);
}

// The box helper works out which grip was moved and calls back one of these four. Position and
// angle go through the reporting setters directly, the resizes through the two methods below. The
// update argument is not used.
bool ZvDbRect::PutGrip(int32_t n, const CGePoint& point, double angleValue, int32_t)
{
    return entBoxPutGrip(n, point, angleValue,
                         {[this](const CGePoint& p) { SetCenter(p); }, [this](double a) { SetAngle(a); },
                          [this](int32_t grip, const CGePoint& p) { ResizeByCorner(grip, p); },
                          [this](int32_t grip, const CGePoint& p) { ResizeBySide(grip, p); }});
}

void ZvDbRect::ResizeByCorner(int32_t grip, const CGePoint& p)
{
    const EntTurnedBox to = entBoxCornerDrag(TurnedBox(), grip, p, entBoxGripProportional());
    // A size the setters refuse leaves the rectangle where it is, rather than moving it alone.
    if (!(to.width > kRectMinSize) || !(to.height > kRectMinSize))
        return;
    // The setters run one after another, so a drag can report centre, width, radius and height
    // separately. Going from 10 x 6 with radius 3 to 4 x 8, SetWidth cuts the radius to 2, and the
    // larger height does not bring it back.
    SetCenter(to.centre);
    SetWidth(to.width);
    SetHeight(to.height);
}

void ZvDbRect::ResizeBySide(int32_t gripIndex, const CGePoint& p)
{
    const EntTurnedBox to = entBoxEdgeDrag(TurnedBox(), gripIndex, p);
    const bool acrossWidth = entBoxEdgeAcrossWidth(gripIndex);
    // Tests just the side being dragged, and does so before SetCenter, so a refused size does not
    // shift the rectangle.
    if (!((acrossWidth ? to.width : to.height) > kRectMinSize))
        return;
    SetCenter(to.centre);
    if (acrossWidth)
        SetWidth(to.width);
    else
        SetHeight(to.height);
}
