// ZvDbClipRect: regeneration with its label in the first vector font, extents, the hit test
// that picks a rectangle by clicking inside it, object snap and the ten grips.
#include "engine/annotations/ann_crect.h"

#include "engine/database/db_aids.h"
#include "engine/database/db_block.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_text_walk.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_transform.h"
#include "engine/runtime/api_state.h"

#include <cmath>

namespace {

// The label's height per unit of rectangle height.
inline constexpr double kCRectLabelFactor = 0.2;
// Snap candidates must beat this distance.
inline constexpr double kCRectSnapBound = 1e15;
// Segments per quadratic piece of a label glyph.
inline constexpr int kCRectLabelSegments = 4;

CGePoint ToFrame(const CGePoint& p, const CGePoint& centre, double angle)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {dx * c + dy * s, -dx * s + dy * c};
}

CGePoint FromFrame(const CGePoint& p, const CGePoint& centre, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {p.x * c - p.y * s + centre.x, p.x * s + p.y * c + centre.y};
}

bool GripKeepsProportions()
{
    const ApiState& state = apiState();
    return state.wndGripCtrl && !state.wndGripShift;
}

} // namespace

void ZvDbClipRect::AddLabel(CYqList& items) const
{
    DbFontManager& fonts = dbState().fonts;
    if (fonts.slotCount == 0 || !fonts.slots[0])
        return;
    YqGlyphPlace place;
    place.height = height * kCRectLabelFactor;
    CYqList label;
    entWalkTextGlyphs(*fonts.slots[0], Label(), place, [&](char16_t c, const CYqGlyph& glyph, const YqGlyphPlace& at) {
        if (c == u' ')
            return;
        CGePolyline contour;
        for (uint32_t i = 0; glyph.ContourToPolyline(at, i, contour, kCRectLabelSegments); ++i)
            gePlineListAdd(label, contour, 0);
    });
    if (label.Empty())
        return;
    CGeRect box{};
    gePlineListExtents(label, box);
    const CGePoint middle{(box.left + box.right) / 2.0, (box.bottom + box.top) / 2.0};
    if (angle != 0.0)
        gePlineListRotate(label, middle, angle);
    gePlineListMove(label, centre.x - middle.x, centre.y - middle.y);
    gePlineListCopy(items, label, false, 0);
}

void ZvDbClipRect::Regen(CYqList& items, const CGeXform* xform)
{
    CGePolyline outline;
    GetOutline(outline);
    outline.SetClosed(true);
    outline.Transform(xform);
    gePlineListAdd(items, outline, 0);
    AddLabel(items);
}

void ZvDbClipRect::Update()
{
    std::array<CGePoint, 5> corners{};
    GetCorners(corners);
    CGeRect box = yqRectFromCorners(corners[0], corners[2]);
    geRectExtend(corners[1], box);
    geRectExtend(corners[3], box);
    SetExtents(box);
}

bool ZvDbClipRect::HitRect(const CGeRect& rect, bool crossing, bool pick) const
{
    CYqList items;
    const_cast<ZvDbClipRect*>(this)->Regen(items, nullptr);
    if (items.Count() == 0)
        return false;
    std::array<CGePoint, 5> corners{};
    GetCorners(corners);
    if (pick) {
        const CGePoint c{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
        return gePointInPolygon(c, std::span<const CGePoint>(corners).first(4)) == kGeInside;
    }
    const CGeRect& box = Extents();
    if (box.left >= rect.left && box.right <= rect.right && box.bottom >= rect.bottom && box.top <= rect.top)
        return true;
    CGeRect common;
    if (!crossing || !geRectIntersect(box, rect, common))
        return false;
    CGePolyline outline;
    GetOutline(outline);
    return outline.CrossesRect(rect);
}

bool ZvDbClipRect::Osnap(ZvSnapQuery& query) const
{
    int32_t bestMode = 0;
    CGePoint bestPoint;
    double bound = kCRectSnapBound;
    const auto offer = [&](int32_t mode, const CGePoint& p) {
        const double distance = geDistance(p, query.point);
        if (distance < bound) {
            bound = distance;
            bestMode = mode;
            bestPoint = p;
        }
    };
    std::array<CGePoint, kCRectOutlinePoints> points{};
    GetOutlinePoints(points);
    if (query.modes & kOsnapCenter)
        offer(kOsnapCenter, centre);
    if (query.modes & kOsnapEndpoint)
        for (size_t i = 0; i < points.size(); i += 2)
            offer(kOsnapEndpoint, points[i]);
    if (query.modes & kOsnapMidpoint)
        for (size_t i = 1; i < points.size(); i += 2)
            offer(kOsnapMidpoint, points[i]);
    CGePolyline outline;
    GetOutline(outline);
    if (query.modes & kOsnapNearest) {
        CGePoint nearest;
        outline.NearestPoint(query.point, &nearest, nullptr);
        offer(kOsnapNearest, nearest);
    }
    CGePoint foot;
    if ((query.modes & kOsnapPerpend) && query.hasBase &&
        outline.PerpendicularFoot(query.base, query.point, foot, query.aperture))
        offer(kOsnapPerpend, foot);
    if (bestMode == 0)
        return false;
    query.resultMode = bestMode;
    query.resultPoint = bestPoint;
    query.resultDistance = bound;
    return true;
}

// Grips.

bool ZvDbClipRect::GetGrip(int32_t n, ZvGrip& grip) const
{
    if (n < kCRectGripCentre || n > kCRectGripLast)
        return false;
    auto* self = const_cast<ZvDbClipRect*>(this);
    if (n == kCRectGripCentre) {
        grip.Init(self, n, centre, kGripPoint);
        return true;
    }
    if (n == kCRectGripRotate) {
        grip.Init(self, n, centre, kGripCenRot);
        grip.angle = angle;
        return true;
    }
    std::array<CGePoint, kCRectOutlinePoints> points{};
    GetOutlinePoints(points);
    grip.Init(self, n, points[static_cast<size_t>(n - 2)], kGripPoint);
    return true;
}

bool ZvDbClipRect::PutGrip(int32_t n, const CGePoint& point, double angleValue, int32_t)
{
    if (n < kCRectGripCentre || n > kCRectGripLast)
        return false;
    if (n == kCRectGripCentre)
        SetCentre(point);
    else if (n == kCRectGripRotate)
        SetAngle(angleValue);
    else if (n % 2 == 0)
        ResizeByCorner(n, point);
    else
        ResizeByEdge(n, point);
    Update();
    return true;
}

void ZvDbClipRect::ResizeByCorner(int32_t grip, const CGePoint& p)
{
    // The dragged corner's signs in the frame (grips 2, 4, 6, 8: left-bottom, left-top,
    // right-top, right-bottom); the opposite corner stays.
    const double sx = grip <= 4 ? -1.0 : 1.0;
    const double sy = grip == 4 || grip == 6 ? 1.0 : -1.0;
    const CGePoint fixed{-sx * width / 2.0, -sy * height / 2.0};
    const CGePoint q = ToFrame(p, centre, angle);
    double w = std::fabs(q.x - fixed.x);
    double h = std::fabs(q.y - fixed.y);
    if (GripKeepsProportions() && width > 0.0 && height > 0.0) {
        const double ratio = height / width;
        if (ratio > h / w)
            h = w * ratio;
        else
            w = h / ratio;
    }
    // A size the setters refuse leaves the rectangle where it is rather than moving it alone.
    if (!(w > kCRectMinSize) || !(h > kCRectMinSize))
        return;
    SetCentre(FromFrame({fixed.x + sx * w / 2.0, fixed.y + sy * h / 2.0}, centre, angle));
    SetWidth(w);
    SetHeight(h);
}

void ZvDbClipRect::ResizeByEdge(int32_t grip, const CGePoint& p)
{
    const CGePoint q = ToFrame(p, centre, angle);
    // Grips 3 and 7 lie on the left and right edges, 5 and 9 on the top and bottom ones.
    const bool acrossWidth = grip == 3 || grip == 7;
    const double s = grip == 3 || grip == 9 ? -1.0 : 1.0;
    if (acrossWidth) {
        const double fixed = -s * width / 2.0;
        const double w = std::fabs(q.x - fixed);
        if (!(w > kCRectMinSize))
            return;
        SetCentre(FromFrame({fixed + s * w / 2.0, 0.0}, centre, angle));
        SetWidth(w);
        return;
    }
    const double fixed = -s * height / 2.0;
    const double h = std::fabs(q.y - fixed);
    if (!(h > kCRectMinSize))
        return;
    SetCentre(FromFrame({0.0, fixed + s * h / 2.0}, centre, angle));
    SetHeight(h);
}
