// ZvDbRect's point sequences: the outline in the order of its start corner and direction, its
// polyline and vertex-list forms, the inside test and the nodes of the cell grid.
#include "engine/entities/ent_rect.h"

#include "engine/database/db_drawing.h"
#include "engine/geometry/ge_pointgrid.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"

#include <algorithm>
#include <cmath>

namespace {

// The points of one quarter arc at the finest tabulation.
inline constexpr size_t kRectArcPointsMax = kRectOutlineMax / 4;
// The corners' signs in the rectangle's frame: corner 0 lower left, then clockwise.
inline constexpr std::array<double, 4> kRectCornerSx{-1.0, -1.0, 1.0, 1.0};
inline constexpr std::array<double, 4> kRectCornerSy{-1.0, 1.0, 1.0, -1.0};

// The unit step from corner c towards its neighbour n along their common side.
CGePoint RectSideStep(size_t c, size_t n)
{
    if (kRectCornerSx[c] != kRectCornerSx[n])
        return {-kRectCornerSx[c], 0.0};
    return {0.0, -kRectCornerSy[c]};
}

// The arc point (x, y) of corner 0's rounding, with that corner at the origin, moved to corner c.
CGePoint RectArcAtCorner(size_t c, const CGePoint& p, double w2, double h2)
{
    switch (c) {
    case 0:
        return {p.x - w2, p.y - h2};
    case 1:
        return {p.y - w2, h2 - p.x};
    case 2:
        return {w2 - p.x, h2 - p.y};
    default:
        return {w2 - p.y, p.x - h2};
    }
}

} // namespace

int32_t ZvDbRect::MakeOutline(std::span<CGePoint> points, bool cornerPoints, int32_t resolution) const
{
    const double w2 = width / 2.0;
    const double h2 = height / 2.0;
    const double r = radius;
    // A start corner that no setter gives (only a damaged record could) starts at corner 0.
    const size_t k = startCorner > 3 ? 0 : startCorner;
    std::array<size_t, 4> order{};
    for (size_t i = 0; i < 4; ++i)
        order[i] = clockwise ? (k + i) % 4 : (k + 4 - i) % 4;
    size_t count = 0;
    // One cosine and one sine for the whole outline.
    const bool turned = angle != 0.0;
    const double cosA = turned ? std::cos(angle) : 1.0;
    const double sinA = turned ? std::sin(angle) : 0.0;
    const auto put = [&](const CGePoint& p) {
        points[count++] = turned ? CGePoint{p.x * cosA - p.y * sinA + centre.x, p.x * sinA + p.y * cosA + centre.y}
                                 : CGePoint{p.x + centre.x, p.y + centre.y};
    };

    if (!(r > 0.0)) {
        if (points.size() < 4)
            return 0;
        for (const size_t c : order)
            put({kRectCornerSx[c] * w2, kRectCornerSy[c] * h2});
        return static_cast<int32_t>(count);
    }
    if (chamfer || cornerPoints || resolution < 2) {
        if (points.size() < 8)
            return 0;
        for (size_t i = 0; i < 4; ++i) {
            const size_t c = order[i];
            const size_t from = order[(i + 3) % 4];
            const size_t to = order[(i + 1) % 4];
            const CGePoint corner{kRectCornerSx[c] * w2, kRectCornerSy[c] * h2};
            const CGePoint in = RectSideStep(c, from);
            const CGePoint out = RectSideStep(c, to);
            put({corner.x + r * in.x, corner.y + r * in.y});
            put({corner.x + r * out.x, corner.y + r * out.y});
        }
        return static_cast<int32_t>(count);
    }
    CGeArc arc;
    const bool made = clockwise ? arc.SetSEB({r, 0.0}, {0.0, r}, -kRectQuarterBulge)
                                : arc.SetSEB({0.0, r}, {r, 0.0}, kRectQuarterBulge);
    if (!made)
        return 0;
    std::array<CGePoint, kRectArcPointsMax> quarter{};
    const int n = arc.GetPoints(std::min(resolution, kRectMaxResolution), quarter, false);
    if (n <= 0 || points.size() < 4 * static_cast<size_t>(n))
        return 0;
    for (const size_t c : order)
        for (int i = 0; i < n; ++i)
            put(RectArcAtCorner(c, quarter[static_cast<size_t>(i)], w2, h2));
    return static_cast<int32_t>(count);
}

void ZvDbRect::OutlineToPolyline(CGePolyline& polyline, bool closed, int32_t resolution) const
{
    std::array<CGePoint, kRectOutlineMax + 1> points{};
    const int32_t n = MakeOutline(std::span<CGePoint>(points).first(kRectOutlineMax), false, resolution);
    if (n == 0)
        return;
    const auto count = static_cast<size_t>(n);
    if (closed) {
        polyline.SetPoints(std::span<const CGePoint>(points).first(count), true);
        return;
    }
    points[count] = points[0];
    polyline.SetPoints(std::span<const CGePoint>(points).first(count + 1), false);
}

void ZvDbRect::AddOutlineTo(CGePolyline& polyline) const
{
    int32_t resolution = 0;
    if (radius > 0.0 && !chamfer) {
        resolution = CurveResolution();
        if (resolution < 0) {
            resolution = kRectFinestResolution;
        } else if (resolution == 0) {
            const ZvDbDrawing* drw = GetDrawing();
            resolution = drw ? drw->settings.arcResolution : 0;
        }
    }
    OutlineToPolyline(polyline, true, resolution);
    polyline.CloseByFirstPoint();
}

bool ZvDbRect::ContainsPoint(const CGePoint& p) const
{
    ZvRectOutline points{};
    const int32_t n = MakeOutline(points, false, kRectInsideResolution);
    return n != 0 && gePointInPolygon(p, std::span<const CGePoint>(points).first(static_cast<size_t>(n))) == kGeInside;
}

int32_t ZvDbRect::MakeGridLines(CGePointGrid& nodes) const
{
    nodes.points.Clear();
    nodes.FreeCells();
    nodes.count = 0;
    nodes.extents = {};
    if (!grid)
        return 0;
    // Counts that no setter gives (only a damaged record could) make the default grid.
    const bool columnsValid = gridColumns >= kRectGridMin && gridColumns <= kRectGridMax;
    const bool rowsValid = gridRows >= kRectGridMin && gridRows <= kRectGridMax;
    const int32_t columns = columnsValid ? gridColumns : kRectGridDefault;
    const int32_t rows = rowsValid ? gridRows : kRectGridDefault;
    const double cw = width / columns;
    const double ch = height / rows;
    double y = -height / 2.0;
    for (int32_t i = 0; i <= rows; ++i, y += ch) {
        double x = -width / 2.0;
        for (int32_t j = 0; j <= columns; ++j, x += cw)
            geAddItemPointXY(nodes.points, x, y, 0.0);
    }
    if (angle != 0.0)
        gePointListRotate(nodes.points, angle);
    for (CYqObject* o = nodes.points.First(); o; o = o->Next()) {
        auto* p = static_cast<CItemPoint*>(o);
        p->x += centre.x;
        p->y += centre.y;
    }
    return (columns + 1) * (rows + 1);
}
