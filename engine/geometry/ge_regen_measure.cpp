// Transforms and measures of regeneration buffers: reversal, the transform chain, extents, length,
// area, the rectangle crossing test and the even-odd containment test.
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Calls f(points, flags) for every polygon whose points all lie within the point count.
template <typename F>
void ForEachPolygon(const CRegenBuffer& buffer, F&& f)
{
    if (!buffer.IsAllocated())
        return;
    uint32_t first = 0;
    for (uint32_t i = 0; i < buffer.polygonCount; ++i) {
        const uint32_t n = buffer.polygonCounts[i];
        // Since first never passes pointCount, the unsigned subtraction cannot wrap, whereas a
        // test on first + n could overflow. With 10 points, first at 8 and a count of 3, 3 > 2
        // ends the walk; polygons before that one have already been handed to f.
        if (n > buffer.pointCount - first)
            return;
        f(std::span<const CGePoint>(buffer.points.get() + first, n), buffer.polygonFlags[i]);
        first += n;
    }
}

} // namespace

void CRegenBuffer::Reverse(CRegenBuffer* target)
{
    if (!target || !target->IsAllocated())
        return;
    std::reverse(target->points.get(), target->points.get() + target->pointCount);
    // Reversing the whole point run also reverses the order of the polygons, so counts and flags
    // must turn with it. Counts 3, 2 over a b c d e become 2, 3 over e d c b a, and each flag
    // stays with its own points.
    if (target->polygonCount > 1) {
        std::reverse(target->polygonCounts.get(), target->polygonCounts.get() + target->polygonCount);
        std::reverse(target->polygonFlags.get(), target->polygonFlags.get() + target->polygonCount);
    }
}

void CRegenBuffer::Transform(CRegenBuffer* target, const CGeXform* chain)
{
    if (!target || !target->IsAllocated())
        return;
    for (uint32_t i = 0; i < target->pointCount; ++i)
        geXformPoint(target->points[i], chain);
}

void CRegenBuffer::GetExtents(const CRegenBuffer& buffer, CGeRect& out)
{
    out = {};
    if (!buffer.IsAllocated() || buffer.pointCount == 0)
        return;
    const CGePoint& first = buffer.points[0];
    // Seeding from the first point rather than from zeros keeps the origin out of the extents when
    // no point lies near it.
    out = {first.x, first.y, first.x, first.y};
    for (uint32_t i = 1; i < buffer.pointCount; ++i) {
        const CGePoint& p = buffer.points[i];
        out.left = std::min(out.left, p.x);
        out.bottom = std::min(out.bottom, p.y);
        out.right = std::max(out.right, p.x);
        out.top = std::max(out.top, p.y);
    }
}

bool CRegenBuffer::GetLastPoint(const CRegenBuffer* target, CGePoint& out)
{
    if (!target || !target->IsAllocated() || target->pointCount == 0)
        return false;
    out = target->points[target->pointCount - 1];
    return true;
}

double CRegenBuffer::Length(const CRegenBuffer* target)
{
    if (!target)
        return 0.0;
    double length = 0.0;
    ForEachPolygon(*target, [&](std::span<const CGePoint> polygon, uint8_t flags) {
        for (size_t k = 1; k < polygon.size(); ++k)
            length += geDistance(polygon[k - 1], polygon[k]);
        // The closing edge is not stored as a repeated point, so it is added here. A closed
        // polygon of two points therefore counts its segment twice: (0,0), (3,0) gives 6.
        if (polygon.size() > 1 && (flags & kRegenClosed))
            length += geDistance(polygon.back(), polygon.front());
    });
    return length;
}

double CRegenBuffer::Area(const CRegenBuffer* target)
{
    if (!target)
        return 0.0;
    double sum = 0.0;
    // Shoelace sum over every polygon, taken as closed whatever its flags say. The sum is shared
    // and signed until the end, so a polygon wound the other way, such as a hole, subtracts its
    // area. The unit square (0,0), (1,0), (1,1), (0,1) sums to -2 and gives 1. Adding n before
    // subtracting 1 keeps the unsigned index from wrapping at k = 0.
    ForEachPolygon(*target, [&](std::span<const CGePoint> polygon, uint8_t) {
        const size_t n = polygon.size();
        if (n < 3)
            return;
        for (size_t k = 0; k < n; ++k)
            sum += polygon[k].x * (polygon[(k + n - 1) % n].y - polygon[(k + 1) % n].y);
    });
    return std::fabs(sum) / 2;
}

bool CRegenBuffer::CrossesRect(const CRegenBuffer& buffer, const CGeRect& rect)
{
    bool crosses = false;
    ForEachPolygon(buffer, [&](std::span<const CGePoint> polygon, uint8_t flags) {
        // ForEachPolygon cannot be stopped from inside the callback, so the captured result turns
        // the remaining calls into immediate returns.
        if (crosses || polygon.size() < 2)
            return;
        for (size_t k = 1; k < polygon.size() && !crosses; ++k)
            crosses = geSegmentCrossesRect({polygon[k - 1], polygon[k]}, rect);
        if (!crosses && (flags & kRegenClosed))
            crosses = geSegmentCrossesRect({polygon.back(), polygon.front()}, rect);
    });
    return crosses;
}

int CRegenBuffer::ContainsPoint(const CRegenBuffer& buffer, const CGePoint& p, bool boundary)
{
    bool inside = false;
    bool onOutline = false;
    ForEachPolygon(buffer, [&](std::span<const CGePoint> polygon, uint8_t) {
        if (onOutline || polygon.size() <= 2)
            return;
        const int position = gePointInPolygon(p, polygon);
        // Each polygon that holds the point flips the answer, so a point inside an outline and
        // also inside its hole ends up outside. A border hit flips nothing; it decides the result
        // only when boundary is set, and then outranks all other polygons.
        if (position == kGeInside)
            inside = !inside;
        else if (position == kGeOnBorder && boundary)
            onOutline = true;
    });
    if (onOutline)
        return kGeOnBorder;
    return inside ? kGeInside : kGeOutside;
}
