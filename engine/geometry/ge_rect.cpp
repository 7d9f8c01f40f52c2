// Small helpers on points and rectangles.
#include "engine/geometry/ge_rect.h"

#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Builds, tests and reshapes axis-aligned rectangles, keeping no state between calls. Some helpers
// put the sides in order through minimum and maximum, while others use left, bottom, right and top
// as given, so an inverted rectangle should go through geNormRect before a test that compares
// sides. Mapping and turning go through the four corners as points and then box them again with
// ExtentsOf, which starts from the first point and therefore needs at least one.
CGeRect ExtentsOf(std::span<const CGePoint> points)
{
    CGeRect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const CGePoint& p : points.subspan(1)) {
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.bottom = std::min(r.bottom, p.y);
        r.top = std::max(r.top, p.y);
    }
    return r;
}

} // namespace

void yqPointZero(CGePoint& point)
{
    point = {0.0, 0.0};
}

CGeRect yqRectFromCorners(const CGePoint& a, const CGePoint& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool yqRectIsZero(const CGeRect& rect)
{
    // An exact comparison, and yqRectIsSet is its opposite, so a rectangle collapsed onto the
    // origin counts as not set.
    return rect.left == 0.0 && rect.bottom == 0.0 && rect.right == 0.0 && rect.top == 0.0;
}

bool yqRectIsSet(const CGeRect& rect)
{
    return !yqRectIsZero(rect);
}

bool yqPointInRect(const CGePoint& point, const CGeRect& rect)
{
    return rect.left < point.x && point.x < rect.right && rect.bottom < point.y && point.y < rect.top;
}

CGeRect geRectFromCentre(const CGePoint& centre, double width, double height)
{
    return {centre.x - width / 2.0, centre.y - height / 2.0, centre.x + width / 2.0, centre.y + height / 2.0};
}

void geRectUnion(const CGeRect& a, CGeRect& b)
{
    // A zero rectangle gets no special treatment: as either argument it pulls the origin into the
    // result.
    b.left = std::min(a.left, b.left);
    b.bottom = std::min(a.bottom, b.bottom);
    b.right = std::max(a.right, b.right);
    b.top = std::max(a.top, b.top);
}

void geRectExtend(const CGePoint& point, CGeRect& rect)
{
    // The sides are tested independently, without else, so a rectangle started inverted (left very
    // large, right very small) takes both sides from its first point.
    if (point.x < rect.left)
        rect.left = point.x;
    if (point.x > rect.right)
        rect.right = point.x;
    if (point.y < rect.bottom)
        rect.bottom = point.y;
    if (point.y > rect.top)
        rect.top = point.y;
}

CGeRect geRectAroundPoint(const CGePoint& point, double halfSize)
{
    return {point.x - halfSize, point.y - halfSize, point.x + halfSize, point.y + halfSize};
}

double geRectDiagonal(const CGeRect& rect)
{
    return std::hypot(rect.right - rect.left, rect.top - rect.bottom);
}

void geRectHandlePoints(const CGeRect& rect, std::span<CGePoint, 8> points)
{
    const double midX = (rect.left + rect.right) / 2.0;
    const double midY = (rect.bottom + rect.top) / 2.0;
    // Even indexes are corners and odd ones side middles, going round the outline, so the handle
    // opposite i is (i + 4) % 8.
    points[0] = {rect.left, rect.bottom};
    points[1] = {rect.left, midY};
    points[2] = {rect.left, rect.top};
    points[3] = {midX, rect.top};
    points[4] = {rect.right, rect.top};
    points[5] = {rect.right, midY};
    points[6] = {rect.right, rect.bottom};
    points[7] = {midX, rect.bottom};
}

void geNormRect(const CGeRect& in, CGeRect& out)
{
    // The result is complete before it is assigned, so in and out may be the same rectangle.
    out = yqRectFromCorners({in.left, in.bottom}, {in.right, in.top});
}

bool geRectIntersect(const CGeRect& a, const CGeRect& b, CGeRect& out)
{
    if (!(b.left <= a.right && b.right >= a.left && b.top >= a.bottom && b.bottom <= a.top))
        return false;
    // Sides 0 to 10 and 5 to 20 share 5 to 10; rectangles that only touch give a common part of
    // zero width or height. When they are disjoint, out keeps its old value.
    const CGeRect common{std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
                         std::min(a.top, b.top)};
    geNormRect(common, out);
    return true;
}

bool geRectInsideRect(const CGeRect& outer, const CGeRect& inner)
{
    const auto insideX = [&](double x) { return outer.left < x && x < outer.right; };
    const auto insideY = [&](double y) { return outer.bottom < y && y < outer.top; };
    return insideX(inner.left) && insideY(inner.bottom) && insideX(inner.right) && insideY(inner.top);
}

void geRectTransformExtents(const CGeRect& rect, const CGeXform* link, CGeRect& out)
{
    std::array<CGePoint, 4> corners{{{rect.left, rect.bottom},
                                     {rect.left, rect.top},
                                     {rect.right, rect.top},
                                     {rect.right, rect.bottom}}};
    // Once mapped, a different corner may be the extreme on each side, so all four go through the
    // chain.
    for (CGePoint& p : corners)
        geXformPoint(p, link);
    out = ExtentsOf(corners);
}

void geRectScale(CGeRect& rect, double factor)
{
    // The negated test also leaves the rectangle alone for a NaN factor.
    if (!(factor > 0.0))
        return;
    const double cx = (rect.left + rect.right) / 2.0;
    const double cy = (rect.bottom + rect.top) / 2.0;
    // The absolute half sizes mean that an inverted rectangle comes out ordered. {0, 0, 10, 4}
    // scaled by 2 has centre (5, 2) and half sizes 10 and 4, giving {-5, -2, 15, 6}.
    const double hw = std::abs(rect.right - rect.left) / 2.0 * factor;
    const double hh = std::abs(rect.top - rect.bottom) / 2.0 * factor;
    rect = {cx - hw, cy - hh, cx + hw, cy + hh};
}

void geRectRotate(CGeRect& rect, double angle)
{
    const CGePoint centre{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
    std::array<CGePoint, 4> corners{{{rect.left, rect.bottom},
                                     {rect.left, rect.top},
                                     {rect.right, rect.top},
                                     {rect.right, rect.bottom}}};
    for (CGePoint& p : corners)
        geRotatePoint(p, centre, angle);
    // The box of the turned corners can outgrow the rectangle, and turning back does not undo
    // that: a square of side 2 turned by an eighth of a turn becomes about 2.83 wide, and 4 after
    // the turn back.
    rect = ExtentsOf(corners);
}
