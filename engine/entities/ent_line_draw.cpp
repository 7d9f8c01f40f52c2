// ZvDbLine: the wide outline, regeneration with arrowheads, the contour, extents, hit tests,
// object snap, grips and the cursor text of a grip drag.
#include "engine/entities/ent_line.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_tolerances.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_clip.h"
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
#include <cmath>

namespace {

// Polygon flags of the line's output: an open segment or arrowhead, a closed outline, a filled
// arrowhead (one group, not closed) and a filled closed outline.
inline constexpr uint8_t kLineOpen = 0;
inline constexpr uint8_t kLineFilledArrow = kRegenFirst | kRegenLast | kRegenFilled;
// Path items of filled arrowheads carry this tag; open outlines 0.
inline constexpr int32_t kLineItemFilled = 1;
// Point tags of a contour's start, middle and end.
inline constexpr int32_t kLinePointStart = 1;
inline constexpr int32_t kLinePointMiddle = 2;
inline constexpr int32_t kLinePointEnd = 3;
// Snap: the distance a demoted nearest point takes.
inline constexpr double kLineSnapDemoted = 1e9;

bool RectsMeet(const CGeRect& a, const CGeRect& b)
{
    // The common rectangle is needed for the call, but its value is discarded.
    CGeRect common;
    return geRectIntersect(a, b, common);
}

// A grip drag reads the window's Ctrl and Shift states of the mouse message: Ctrl held without
// Shift constrains the drag.
bool LineGripConstrained()
{
    const ApiState& state = apiState();
    return state.wndGripCtrl && !state.wndGripShift;
}

} // namespace

// The corners run along the left side from start to end and back along the right. A line from (0,
// 0) to (10, 0) with widths 2 and 4 gives (0, 1), (10, 2), (10, -2), (0, -1). The return value
// says how many entries of the array are valid.
int32_t ZvDbLine::GetWidePolygon(std::array<CGePoint, kLineOutlineMax>& points) const
{
    const double across = Angle() + kGeHalfPi;
    const double h0 = StartWidth() / 2.0;
    const double h1 = EndWidth() / 2.0;
    const auto side = [across](const CGePoint& q, double d) {
        CGePoint out;
        gePolarPoint(q, across, d, out);
        return out;
    };
    if (h0 > 0.0 && h1 > 0.0) {
        points = {side(start, h0), side(end, h1), side(end, -h1), side(start, -h0)};
        return 4;
    }
    // With width at one end alone the band narrows to a triangle whose tip is the other end
    // itself. A fourth point would only repeat that tip.
    if (h0 > 0.0) {
        points[0] = side(start, h0);
        points[1] = end;
        points[2] = side(start, -h0);
        return 3;
    }
    if (h1 > 0.0) {
        points[0] = start;
        points[1] = side(end, h1);
        points[2] = side(end, -h1);
        return 3;
    }
    return 0;
}

// A wide line is output as its outline alone, without centre segment or arrowheads. Everything is
// built in the line's own coordinates and the transform comes last, so widths and setbacks are
// transformed along with the ends.
void ZvDbLine::RegenIntoBuffer(const CGeXform* xform, const CRegenContext& context) const
{
    CRegenBuffer* target = context.target;
    if (HasWidth()) {
        std::array<CGePoint, kLineOutlineMax> outline{};
        const int32_t n = GetWidePolygon(outline);
        target->AppendPolygon(std::span<const CGePoint>(outline.data(), static_cast<size_t>(n)),
                              IsSolid() ? kRegenFilledAlone : kRegenClosed);
        target->plainOutline = true;
    } else {
        const double a = Angle();
        CGePoint from = start;
        CGePoint to = end;
        double size = 0.0;
        double setback = 0.0;
        const ZvDbDimStyle* arrow0 = ArrowStyle(kLineArrowStart);
        const ZvDbDimStyle* arrow1 = ArrowStyle(kLineArrowEnd);
        // The segment is shortened to leave room for the arrowhead, while the arrowhead keeps its
        // tip at the true end. With setbacks of 1 on (0, 0) to (10, 0) the segment runs from x 1
        // to 9 and the tips stay at 0 and 10.
        if (arrow0 && arrow0->GetArrowSize(kDimArrowFirst, size, setback) >= 0 && setback > 0.0)
            geMovePolar(from, a, setback);
        if (arrow1 && arrow1->GetArrowSize(kDimArrowFirst, size, setback) >= 0 && setback > 0.0)
            geMovePolar(to, a, -setback);
        CRegenBuffer::AddSegment(context.target, from, to);
        const auto arrowhead = [target](const ZvDbDimStyle* style, const CGePoint& tip, int32_t which,
                                        double angle) {
            std::array<CGePoint, kArrowOutlineMax> points{};
            int32_t count = 0;
            bool filled = false;
            if (style && style->BuildArrowOutline(tip, which, points, count, filled, angle) && count > 0)
                target->AppendPolygon(std::span<const CGePoint>(points.data(), static_cast<size_t>(count)),
                                      filled ? kLineFilledArrow : kLineOpen);
        };
        // The angle passed leads from the tip into the line: the line's own direction at the
        // start, the opposite one at the end.
        arrowhead(ArrowStyle(kLineArrowStart), start, kDimArrowFirst, a);
        arrowhead(ArrowStyle(kLineArrowEnd), end, kDimArrowSecond, a + kGePi);
    }
    if (xform)
        CRegenBuffer::Transform(context.target, xform);
}

// Unlike the segment in Regen, which is built from transformed ends, an arrowhead is built
// untransformed and then transformed as a finished item.
void ZvDbLine::AppendArrows(CYqList& items, const CGeXform* xform) const
{
    const double a = Angle();
    const auto arrowhead = [&](const ZvDbDimStyle* style, const CGePoint& tip, int32_t which, double angle) {
        bool filled = false;
        if (!style || !style->AddArrowOutline(which, tip, items, filled, angle))
            return;
        // The outline just added is the last item of the list, so it must be picked up here before
        // anything else is appended. The tag and the transform apply to that item and not to
        // earlier ones.
        auto* item = static_cast<CItemPline*>(items.Last());
        item->tag = filled ? kLineItemFilled : 0;
        if (xform)
            item->Transform(xform);
    };
    arrowhead(ArrowStyle(kLineArrowStart), start, kDimArrowFirst, a);
    arrowhead(ArrowStyle(kLineArrowEnd), end, kDimArrowSecond, a + kGePi);
}

// The two outputs differ. The buffer route handles widths and setbacks; the list route adds the
// segment at full length between the ends, followed by the arrowheads.
void ZvDbLine::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    if (context.target) {
        RegenIntoBuffer(xform, context);
        return;
    }
    // The transform works on copies, so the line itself stays unchanged.
    CGePoint from = start;
    CGePoint to = end;
    geXformPoint(from, xform);
    geXformPoint(to, xform);
    gePlineListAddSegment(items, from, to);
    AppendArrows(items, xform);
}

int32_t ZvDbLine::GetPath(CYqList& items, CYqList* points, const CGeXform* xform)
{
    CGePoint from = start;
    CGePoint to = end;
    geXformPoint(from, xform);
    geXformPoint(to, xform);
    geAddItemLine(from, to, items, 0);
    if (points) {
        // These points come from the untransformed ends, unlike the path item above. The middle
        // one also carries the line's angle as its parameter.
        geAddItemPoint(start, *points, kLinePointStart);
        geAddItemPoint(geMidpoint(start, end), *points, kLinePointMiddle)->parameter = Angle();
        geAddItemPoint(end, *points, kLinePointEnd);
    }
    return 1;
}

// HitRect relies on the extents stored here, so this has to run after a change of the ends or
// widths.
void ZvDbLine::Update()
{
    CGeRect box = yqRectFromCorners(start, end);
    if (HasWidth()) {
        std::array<CGePoint, kLineOutlineMax> outline{};
        const int32_t n = GetWidePolygon(outline);
        // A wide line reaches beyond the box of its two ends, so each outline point may extend it.
        // A horizontal line at y 0 with both widths 2 gets a box from y -1 to 1 instead of a flat
        // one.
        for (int32_t i = 0; i < n; ++i) {
            const CGePoint& p = outline[static_cast<size_t>(i)];
            box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x),
                   std::max(box.top, p.y)};
        }
    }
    SetExtents(box);
    if (Block())
        Block()->UpdateMarkers(this);
}

bool ZvDbLine::HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const
{
    // Crossing and pick are passed as false because both are handled below from the line's real
    // shape.
    if (ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    // The extents serve as a quick rejection before the exact crossing tests.
    const bool meets = RectsMeet(Extents(), rect);
    if (crossing && meets && geSegmentCrossesRect(*this, rect))
        return true;
    if (!HasWidth())
        return false;
    std::array<CGePoint, kLineOutlineMax> points{};
    const int32_t n = GetWidePolygon(points);
    CGePolyline outline;
    outline.SetPoints(std::span<const CGePoint>(points.data(), static_cast<size_t>(n)), true);
    // A small rectangle inside a filled band may touch neither the centre line nor an edge: with
    // width 10 around y 0, one near y 3 does not. Its centre is therefore tested against the area,
    // where a point on the boundary counts as a hit.
    if (pick && IsSolid() &&
        outline.ContainsPoint({(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0}) != kGeOutside)
        return true;
    return crossing && meets && outline.CrossesRect(rect);
}

bool ZvDbLine::Osnap(ZvSnapQuery& query) const
{
    struct Candidate {
        int32_t mode;
        CGePoint point;
        double distance;
    };
    // Each of the four modes adds at most one candidate, so four places are enough. A further mode
    // needs a larger array, as the add below does not check the count.
    std::array<Candidate, 4> found{};
    size_t count = 0;
    const auto add = [&](int32_t mode, const CGePoint& p) {
        found[count++] = {mode, p, geDistance(p, query.point)};
    };
    if (query.modes & kOsnapNearest) {
        CGePoint nearest;
        geDistPointToSegment(*this, query.point, &nearest);
        add(kOsnapNearest, nearest);
    }
    if (query.modes & kOsnapEndpoint)
        add(kOsnapEndpoint, geDistance(end, query.point) < geDistance(start, query.point) ? end : start);
    if (query.modes & kOsnapMidpoint)
        add(kOsnapMidpoint, geMidpoint(start, end));
    if (query.modes & kOsnapPerpend) {
        if (query.hasBase) {
            CGePoint foot;
            double off = 0.0;
            geProjectPointOnLine(&foot, *this, query.base, nullptr, &off);
            // A base lying practically on the line has no usable perpendicular, so its foot is not
            // offered.
            if (std::fabs(off) > kEntPerpendicularMin)
                add(kOsnapPerpend, foot);
        } else {
            // Without a base the foot cannot be computed yet, so the line is noted as pending. A
            // candidate chosen below overwrites the mode and point but leaves pending set; with no
            // candidate the function returns false and the pending line is still in the query.
            query.resultMode = kOsnapPerpend;
            query.resultPoint = query.point;
            query.pending = const_cast<ZvDbLine*>(this);
        }
    }
    // A point of the line's own within the aperture takes precedence over the nearest point.
    const bool ownWithin = std::any_of(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count),
                                       [&](const Candidate& c) {
                                           return c.mode != kOsnapNearest && c.distance <= query.aperture;
                                       });
    const Candidate* best = nullptr;
    double bound = kEntSnapBound;
    for (size_t i = 0; i < count; ++i) {
        const Candidate& c = found[i];
        // The nearest point is at least as close as the endpoint or midpoint and would otherwise
        // beat them. With the cursor at (1, 0.1) on (0, 0) to (10, 0) and aperture 2 it is 0.1
        // away and the start about 1.005; demoted to 1e9, it loses to the start.
        const double d = c.mode == kOsnapNearest && ownWithin ? kLineSnapDemoted : c.distance;
        // The strict comparison settles ties by the order of adding: nearest, endpoint, midpoint,
        // perpendicular.
        if (d < bound) {
            bound = d;
            best = &c;
        }
    }
    if (!best)
        return false;
    query.resultMode = best->mode;
    query.resultPoint = best->point;
    query.resultDistance = bound;
    return true;
}

bool ZvDbLine::GetGrip(int32_t n, ZvGrip& grip) const
{
    CGePoint at;
    switch (n) {
    case kLineGripStart:
        at = start;
        break;
    case kLineGripEnd:
        at = end;
        break;
    case kLineGripMid:
        at = geMidpoint(start, end);
        break;
    default:
        return false;
    }
    // The grip takes a non-const pointer to its entity, hence the cast in a const method. For an
    // unknown number the function has returned by now and the grip is untouched.
    grip.Init(const_cast<ZvDbLine*>(this), n, at, kGripPoint);
    return true;
}

// The angle and update arguments are ignored. True means that the grip number is known, even if
// the point leaves the line where it was.
bool ZvDbLine::PutGrip(int32_t n, const CGePoint& point, double, int32_t)
{
    if (LineGripConstrained())
        return PutGripConstrained(n, point);
    switch (n) {
    case kLineGripStart:
        SetStartPoint(point);
        return true;
    case kLineGripEnd:
        SetEndPoint(point);
        return true;
    case kLineGripMid:
        // The vector from the current midpoint shifts both ends alike, which keeps length and
        // angle. For (0, 0) to (10, 0), dragging the midpoint to (7, 3) moves the line by (2, 3).
        Move(point - geMidpoint(start, end));
        return true;
    default:
        return false;
    }
}

bool ZvDbLine::PutGripConstrained(int32_t n, const CGePoint& point)
{
    CGePoint foot;
    double along = 0.0;
    switch (n) {
    case kLineGripStart:
    case kLineGripEnd:
        geProjectPointOnLine(&foot, *this, point, &along, nullptr);
        // A foot at the line's start gives 0 along it. The start grip then has nowhere to go, and
        // the end grip would shrink the line to a point, so neither is moved. Otherwise dragging
        // the end of (0, 0) to (10, 0) to (12, 5) puts it at (12, 0).
        if (along != 0.0)
            n == kLineGripStart ? SetStartPoint(foot) : SetEndPoint(foot);
        return true;
    case kLineGripMid: {
        const CGePoint mid = geMidpoint(start, end);
        const CGePoint direction = end - start;
        // The direction turned a quarter turn, (dx, dy) to (-dy, dx), gives a line through the
        // midpoint at a right angle. For (0, 0) to (10, 0) it runs from (5, 0) to (5, 10); a drag
        // to (8, 3) has its foot at (5, 3) and moves the line by (0, 3).
        const CGeLine across{mid, {mid.x - direction.y, mid.y + direction.x}};
        geProjectPointOnLine(&foot, across, point, &along, nullptr);
        if (along != 0.0)
            Move(foot - mid);
        return true;
    }
    default:
        return false;
    }
}

// Both end grips give the same text, because the angle is measured from start to end whichever end
// is dragged. For another grip the text is left as it was.
bool ZvDbLine::FormatLengthAngle(int32_t grip, std::u16string& text) const
{
    if (grip != kLineGripStart && grip != kLineGripEnd)
        return false;
    const ZvDrwSettings& settings = DrawingSettings();
    text = u"L=" + dbFormatLength(settings, Length()) + u" A=" +
           dbFormatAngle(settings, kAngleUnitDrawing, Angle(), true);
    return true;
}
