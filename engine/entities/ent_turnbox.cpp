// Turned boxes: frame points, extents, grips and their drags, the frame's object snap and the
// turns and mirrors of centre and angle that the rectangle, the clipping rectangle and the image
// reference share.
#include "engine/entities/ent_turnbox.h"

#include "engine/database/db_aids.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_grip.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_transform.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <cmath>

namespace {

// Mirror takes the new angle from a point this far along the old one.
inline constexpr double kEntBoxMirrorReach = 100.0;

} // namespace

// Takes a point from the box's own frame, where the centre is the origin and the width runs along
// x, to the drawing: turn first, then shift. With centre (10, 5) and a quarter turn, the frame
// point (2, 0) lands on (10, 7). An angle of exactly 0 skips the trigonometry.
CGePoint entBoxToDrawing(const EntTurnedBox& box, const CGePoint& p)
{
    if (box.angle == 0.0)
        return {p.x + box.centre.x, p.y + box.centre.y};
    const double c = std::cos(box.angle);
    const double s = std::sin(box.angle);
    return {p.x * c - p.y * s + box.centre.x, p.x * s + p.y * c + box.centre.y};
}

// The inverse of entBoxToDrawing: the shift is undone first, then the turn. With the same centre
// (10, 5) and quarter turn, (10, 7) comes back as (2, 0).
CGePoint entBoxToFrame(const EntTurnedBox& box, const CGePoint& p)
{
    const double dx = p.x - box.centre.x;
    const double dy = p.y - box.centre.y;
    if (box.angle == 0.0)
        return {dx, dy};
    const double c = std::cos(box.angle);
    const double s = std::sin(box.angle);
    return {dx * c + dy * s, -dx * s + dy * c};
}

EntBoxFrame entBoxFramePoints(const EntTurnedBox& box)
{
    const double w2 = box.width / 2.0;
    const double h2 = box.height / 2.0;
    // The order is a contract: from the left-bottom corner up the left side and round by the top,
    // with corners at even indices and edge middles at odd ones. The extents, the grip numbers and
    // the snaps all rely on it.
    EntBoxFrame points{{{-w2, -h2}, {-w2, 0.0}, {-w2, h2}, {0.0, h2}, {w2, h2}, {w2, 0.0}, {w2, -h2}, {0.0, -h2}}};
    for (CGePoint& p : points)
        p = entBoxToDrawing(box, p);
    return points;
}

CGeRect entBoxExtents(const EntBoxFrame& frame)
{
    // Points 0 and 4 are opposite corners and 2 and 6 the other two. The edge middles lie between
    // corners and cannot widen the result.
    CGeRect box = yqRectFromCorners(frame[0], frame[4]);
    for (const size_t i : {2u, 6u}) {
        const CGePoint& p = frame[i];
        box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x), std::max(box.top, p.y)};
    }
    return box;
}

// Grips.

bool entBoxGetGrip(const ZvDbEntity& owner, const EntTurnedBox& box, int32_t n, ZvGrip& grip)
{
    if (n < kEntBoxGripCentre || n > kEntBoxGripLast)
        return false;
    auto* self = const_cast<ZvDbEntity*>(&owner);
    if (n == kEntBoxGripCentre) {
        grip.Init(self, n, box.centre, kGripPoint);
        return true;
    }
    if (n == kEntBoxGripRotate) {
        grip.Init(self, n, box.centre, kGripCenRot);
        grip.angle = box.angle;
        return true;
    }
    // Grip n shows frame point n - 2, so grip 2 is the left-bottom corner and grip 9 the middle of
    // the bottom edge.
    grip.Init(self, n, entBoxFramePoints(box)[static_cast<size_t>(n - 2)], kGripPoint);
    return true;
}

bool entBoxPutGrip(int32_t n, const CGePoint& point, double angle, const EntBoxGripMoves& moves)
{
    if (n < kEntBoxGripCentre || n > kEntBoxGripLast)
        return false;
    if (n == kEntBoxGripCentre)
        moves.centre(point);
    else if (n == kEntBoxGripRotate)
        moves.turn(angle);
    else if (n % 2 == 0)
        moves.corner(n, point);
    else
        moves.edge(n, point);
    return true;
}

bool entBoxGripProportional()
{
    const ApiState& state = apiState();
    // Ctrl asks for a proportional drag, and Shift held with it cancels that.
    return state.wndGripCtrl && !state.wndGripShift;
}

EntTurnedBox entBoxCornerDrag(const EntTurnedBox& box, int32_t grip, const CGePoint& p, bool proportional)
{
    // The dragged corner's signs in the frame (grips 2, 4, 6, 8: left-bottom, left-top,
    // right-top, right-bottom); the opposite corner stays.
    const double sx = grip <= 4 ? -1.0 : 1.0;
    const double sy = grip == 4 || grip == 6 ? 1.0 : -1.0;
    // Working in the frame makes the turned box an upright one. Each size is the distance from the
    // fixed corner to the dragged point, so it cannot be negative.
    const CGePoint fixed{-sx * box.width / 2.0, -sy * box.height / 2.0};
    const CGePoint q = entBoxToFrame(box, p);
    double w = std::fabs(q.x - fixed.x);
    double h = std::fabs(q.y - fixed.y);
    // A box without width or height has no ratio to keep, and the test also keeps both divisions
    // away from zero. The larger demand wins: a 4 by 2 box dragged to 6 by 2 has ratio 0.5, so the
    // height grows to 3.
    if (proportional && box.width > 0.0 && box.height > 0.0) {
        const double ratio = box.height / box.width;
        if (ratio * w > h)
            h = w * ratio;
        else
            w = h / ratio;
    }
    // The new centre lies half the new size from the fixed corner, which therefore stays put.
    // Dragging the right-top corner of an unturned 4 by 2 box centred on (0, 0) to (4, 1) in
    // proportion gives 6 by 3 around (1, 0.5).
    return {entBoxToDrawing(box, {fixed.x + sx * w / 2.0, fixed.y + sy * h / 2.0}), w, h, box.angle};
}

EntTurnedBox entBoxEdgeDrag(const EntTurnedBox& box, int32_t grip, const CGePoint& p)
{
    const CGePoint q = entBoxToFrame(box, p);
    // The sign says on which side of the centre the dragged edge lies.
    const double s = grip == 3 || grip == 9 ? -1.0 : 1.0;
    EntTurnedBox out = box;
    // Only the coordinate across the dragged edge counts, and the other size stays. With width 4
    // and the right edge dragged to x = 3 in the frame, the left edge stays at -2, the width
    // becomes 5 and the centre moves by 0.5 along the box's own x axis.
    if (entBoxEdgeAcrossWidth(grip)) {
        const double fixed = -s * box.width / 2.0;
        out.width = std::fabs(q.x - fixed);
        out.centre = entBoxToDrawing(box, {fixed + s * out.width / 2.0, 0.0});
    } else {
        const double fixed = -s * box.height / 2.0;
        out.height = std::fabs(q.y - fixed);
        out.centre = entBoxToDrawing(box, {0.0, fixed + s * out.height / 2.0});
    }
    return out;
}

// Transforms.

void entBoxRotate(CGePoint& centre, double& angle, const CGePoint& base, double turn)
{
    geRotatePoint(centre, base, turn);
    angle = geNormAngle(angle + turn);
}

void entBoxMirror(CGePoint& centre, double& angle, const CGePoint& p1, const CGePoint& p2)
{
    CGePoint along;
    // The second point must be taken before the centre is mirrored, since it carries the old
    // direction. Mirroring both and measuring between them gives the new angle: 30 degrees across
    // a horizontal line becomes -30.
    gePolarPoint(centre, angle, kEntBoxMirrorReach, along);
    const CGeLine axis{p1, p2};
    geMirrorPoint(centre, axis);
    geMirrorPoint(along, axis);
    angle = geAngle(centre, along);
}

CGePoint entBoxScaleCentre(const CGePoint& centre, const CGePoint& base, double sx, double sy)
{
    // Scales the offset from the base on each axis: base (1, 1), centre (3, 2) and factors 2 and 3
    // give (5, 4). A negative factor moves the centre to the other side of the base.
    return {base.x + sx * (centre.x - base.x), base.y + sy * (centre.y - base.y)};
}

double entBoxScaleEven(CGePoint& centre, double& width, double& height, const CGePoint& base, double sx, double sy)
{
    centre = entBoxScaleCentre(centre, base, sx, sy);
    // The centre follows both factors, but the sizes share the smaller magnitude, so the
    // proportions hold and no size turns negative. Factors -2 and 3 scale both sizes by 2, which
    // is also the value returned.
    const double f = std::min(std::fabs(sx), std::fabs(sy));
    width *= f;
    height *= f;
    return f;
}

// Object snap.

void EntSnapBest::Offer(int32_t candidateMode, const CGePoint& p, double distance)
{
    // The comparison is strict, so of two candidates equally far away the one offered first stays.
    // bound shrinks to each accepted distance, which makes the order of the offers matter only for
    // ties.
    if (distance < bound) {
        bound = distance;
        mode = candidateMode;
        point = p;
    }
}

void EntSnapBest::OfferFrame(const ZvSnapQuery& query, const CGePoint& centre, const EntBoxFrame& frame)
{
    if (query.modes & kOsnapCenter)
        Offer(kOsnapCenter, centre, geDistance(centre, query.point));
    // Stepping by two from 0 visits the corners, and from 1 below the edge middles, as
    // entBoxFramePoints lays them out.
    if (query.modes & kOsnapEndpoint)
        for (size_t i = 0; i < frame.size(); i += 2)
            Offer(kOsnapEndpoint, frame[i], geDistance(frame[i], query.point));
    if (query.modes & kOsnapMidpoint)
        for (size_t i = 1; i < frame.size(); i += 2)
            Offer(kOsnapMidpoint, frame[i], geDistance(frame[i], query.point));
}

void EntSnapBest::OfferOutline(const ZvSnapQuery& query, const CGePolyline& outline)
{
    if ((query.modes & kOsnapNearest) && outline.Count() > 0) {
        CGePoint nearest;
        const double d = outline.NearestPoint(query.point, &nearest, nullptr);
        Offer(kOsnapNearest, nearest, d);
    }
    CGePoint foot;
    // A perpendicular needs the point the line is drawn from, so without a base nothing is
    // offered. The foot is used only when the outline reports that it found one.
    if ((query.modes & kOsnapPerpend) && query.hasBase &&
        outline.PerpendicularFoot(query.base, query.point, foot, query.aperture))
        Offer(kOsnapPerpend, foot, geDistance(foot, query.point));
}

bool EntSnapBest::Answer(ZvSnapQuery& query) const
{
    // Mode 0 means that no offer was accepted; the query's result fields are then left untouched.
    if (mode == 0)
        return false;
    query.resultMode = mode;
    query.resultPoint = point;
    query.resultDistance = bound;
    return true;
}
