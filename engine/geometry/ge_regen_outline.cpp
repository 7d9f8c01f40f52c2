// Wide and tapered outlines of fitted polylines: one filled quadrilateral per segment between the
// left and right offsets of its ends, or the centre line when the width is below two pixels.
#include "engine/geometry/ge_corner.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The two sides of a fitted point at one half-width; a single point when the width collapses.
struct Side {
    CGePoint left;
    CGePoint right;
    bool single = true;
};

Side SideAt(std::span<const CGePoint> points, size_t i, bool closed, double half, bool collapsed)
{
    const CGePoint& p = points[i];
    if (collapsed || !(half > 0.0))
        return {p, p, true};
    const size_t n = points.size();
    const CGePoint* previous = i > 0 ? &points[i - 1] : closed ? &points[n - 1] : nullptr;
    const CGePoint* next = i + 1 < n ? &points[i + 1] : closed ? &points[0] : nullptr;
    Side side;
    side.single = false;
    geOffsetCornerBoth(previous, next, p, half, &side.left, &side.right);
    return side;
}

// True when the half-width comes to fewer than two device pixels of the step.
bool BelowTwoPixels(double step, double half, const CGeXform* chain)
{
    return step > 0.0 && geStepCount(half, step, chain) < kGeWideMinPixels;
}

// The fitted points that the polyline's curve builder left, or an empty span for a count that
// the fit buffer does not hold.
std::span<const CGePoint> FittedPoints(int64_t count)
{
    if (count < 0 || count > kGeFitBufferPoints)
        return {};
    return std::span<const CGePoint>(geState().geFitBuffer.points).first(static_cast<size_t>(count));
}

void AppendQuad(CRegenBuffer& target, const Side& start, const Side& end)
{
    const std::array<CGePoint, 4> quad{start.right, start.left, end.left, end.right};
    target.AppendPolygon(quad, kRegenFilledAlone);
}

} // namespace

bool CRegenBuffer::AddWideOutline(const CRegenContext& context, const CGeXform* chain, bool closed, double width,
                                  int count)
{
    const std::span<const CGePoint> points = FittedPoints(count);
    if (count < 0 || points.size() != static_cast<size_t>(count))
        return false;
    return AddWideOutline(context, points, chain, closed, width);
}

bool CRegenBuffer::AddWideOutline(const CRegenContext& context, std::span<const CGePoint> points,
                                  const CGeXform* chain, bool closed, double width)
{
    CRegenBuffer* target = context.target;
    if (!target)
        return false;
    const double half = width / 2;
    if (!(half > 0.0) || BelowTwoPixels(context.step, half, chain))
        return target->AppendPolygon(points, closed ? kRegenClosed : 0);
    const size_t n = points.size();
    const size_t segments = n < 2 ? 0 : closed ? n : n - 1;
    // The outline goes in whole or not at all.
    if (segments * 4 > target->PointsLeft() || segments > target->PolygonsLeft()) {
        target->cut = true;
        return false;
    }
    if (segments == 0)
        return true;
    const Side first = SideAt(points, 0, closed, half, false);
    Side previous = first;
    for (size_t k = 1; k < n; ++k) {
        const Side current = SideAt(points, k, closed, half, false);
        AppendQuad(*target, previous, current);
        previous = current;
    }
    if (closed)
        AppendQuad(*target, previous, first);
    return true;
}

bool CRegenBuffer::AddTaperedOutline(const CRegenContext& context, std::span<const CGeWidthPair> widths, bool closed,
                                     const CGeXform* chain)
{
    const std::span<const CGePoint> points = FittedPoints(static_cast<int64_t>(widths.size()));
    if (points.size() != widths.size())
        return false;
    return AddTaperedOutline(context, points, widths, closed, chain);
}

bool CRegenBuffer::AddTaperedOutline(const CRegenContext& context, std::span<const CGePoint> points,
                                     std::span<const CGeWidthPair> widths, bool closed, const CGeXform* chain)
{
    CRegenBuffer* target = context.target;
    if (!target || points.size() != widths.size())
        return false;
    const size_t n = points.size();
    const size_t segments = n < 2 ? 0 : closed ? n : n - 1;
    // Arriving (index 0) and leaving (1) sides of point i.
    const auto sidesOf = [&](size_t i) {
        const double arriving = widths[i][0] / 2;
        const double leaving = widths[i][1] / 2;
        const bool collapsed = BelowTwoPixels(context.step, arriving, chain) && BelowTwoPixels(context.step, leaving, chain);
        std::array<Side, 2> sides;
        sides[0] = SideAt(points, i, closed, arriving, collapsed);
        sides[1] = leaving == arriving ? sides[0] : SideAt(points, i, closed, leaving, collapsed);
        return sides;
    };
    // Whole or not at all: count the points first. A segment whose ends both collapse is a line.
    uint64_t needed = 0;
    for (size_t k = 1; k <= segments; ++k) {
        const size_t from = k - 1;
        const size_t to = k % n;
        const bool line = sidesOf(from)[1].single && sidesOf(to)[0].single;
        needed += line ? 2 : 4;
    }
    if (needed > target->PointsLeft() || segments > target->PolygonsLeft()) {
        target->cut = true;
        return false;
    }
    for (size_t k = 1; k <= segments; ++k) {
        const Side start = sidesOf(k - 1)[1];
        const Side end = sidesOf(k % n)[0];
        if (start.single && end.single) {
            const std::array<CGePoint, 2> line{start.left, end.left};
            target->AppendPolygon(line, 0);
        } else {
            AppendQuad(*target, start, end);
        }
    }
    return true;
}
