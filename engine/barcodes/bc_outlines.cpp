// The module matrix to outlines: edges of the dark cells, chained into loops through an index of
// edge starts (linear in the number of edges), straight runs merged, scaled by the module width.
#include "engine/barcodes/bc_outlines.h"

#include "engine/barcodes/bc_barcode.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"

#include <array>
#include <cmath>

namespace {

// A vertex at which the cross product of the adjacent segments is this close to 0 lies on a
// straight run.
inline constexpr double kBcCollinear = 0.0001;
inline constexpr int32_t kBcNoEdge = -1;

// The edges that start at each lattice point, in list order. A point has at most two: four
// cells meet there, and only two diagonal dark cells give it two boundary passes.
class BcEdgeStarts {
public:
    BcEdgeStarts(const std::vector<BcEdge>& edgeList, int32_t columns, int32_t rows)
        : edges(edgeList), width(columns + 1), starts(static_cast<size_t>(columns + 1) * static_cast<size_t>(rows + 1))
    {
        for (auto& s : starts)
            s = {kBcNoEdge, kBcNoEdge};
        for (size_t i = 0; i < edges.size(); ++i) {
            auto& s = starts[Point(edges[i].x0, edges[i].y0)];
            s[s[0] == kBcNoEdge ? 0 : 1] = static_cast<int32_t>(i);
        }
    }

    // The edge that follows the current one: the next edge of the list when it goes on from the
    // same cell, else the first unvisited edge (in list order) that starts where it ends.
    int32_t Next(int32_t current, const std::vector<bool>& visited) const
    {
        const BcEdge& e = edges[static_cast<size_t>(current)];
        const size_t following = static_cast<size_t>(current) + 1;
        if (following < edges.size() && !visited[following]) {
            const BcEdge& f = edges[following];
            if (f.cell == e.cell && f.x0 == e.x1 && f.y0 == e.y1)
                return static_cast<int32_t>(following);
        }
        for (const int32_t candidate : starts[Point(e.x1, e.y1)])
            if (candidate != kBcNoEdge && !visited[static_cast<size_t>(candidate)])
                return candidate;
        return kBcNoEdge;
    }

private:
    size_t Point(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(-y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    }

    const std::vector<BcEdge>& edges;
    int32_t width;
    std::vector<std::array<int32_t, 2>> starts;
};

double BcCross(const CGePoint& a, const CGePoint& b, const CGePoint& c)
{
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

} // namespace

void bcAddCellEdges(const BcMatrix& matrix, int32_t row, int32_t column, std::vector<BcEdge>& edges)
{
    const auto light = [&matrix](int32_t r, int32_t c) {
        return r < 0 || c < 0 || r >= matrix.rows || c >= matrix.columns || !matrix.Dark(r, c);
    };
    const int32_t cell = static_cast<int32_t>(matrix.Index(row, column));
    const int32_t x = column;
    const int32_t y = -row;
    if (light(row - 1, column))
        edges.push_back({x, y, x + 1, y, cell});
    if (light(row, column + 1))
        edges.push_back({x + 1, y, x + 1, y - 1, cell});
    if (light(row + 1, column))
        edges.push_back({x + 1, y - 1, x, y - 1, cell});
    if (light(row, column - 1))
        edges.push_back({x, y - 1, x, y, cell});
}

void bcDropCollinear(std::vector<CGePoint>& points)
{
    const size_t n = points.size();
    if (n < 3)
        return;
    std::vector<CGePoint> kept;
    kept.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& before = points[(i + n - 1) % n];
        const CGePoint& after = points[(i + 1) % n];
        if (std::fabs(BcCross(before, points[i], after)) > kBcCollinear)
            kept.push_back(points[i]);
    }
    points.swap(kept);
}

int32_t bcMatrixToOutlines(const BcMatrix& matrix, bool invert, CYqList& out)
{
    // Inverted, the light modules and a frame of one module around the symbol are dark: the
    // cells of a matrix two larger, shifted back by one module left and up.
    BcMatrix framed(invert ? matrix.rows + 2 : 0, invert ? matrix.columns + 2 : 0);
    if (invert) {
        for (int32_t r = 0; r < framed.rows; ++r)
            for (int32_t c = 0; c < framed.columns; ++c) {
                const bool inside = r >= 1 && c >= 1 && r <= matrix.rows && c <= matrix.columns;
                framed.At(r, c) = inside && matrix.Dark(r - 1, c - 1) ? 0 : kBcModuleDark;
            }
    }
    const BcMatrix& source = invert ? framed : matrix;
    std::vector<BcEdge> edges;
    edges.reserve(source.cells.size());
    for (int32_t r = 0; r < source.rows; ++r)
        for (int32_t c = 0; c < source.columns; ++c)
            if (source.Dark(r, c))
                bcAddCellEdges(source, r, c, edges);

    const BcEdgeStarts starts(edges, source.columns, source.rows);
    const double shift = invert ? 1.0 : 0.0;
    std::vector<bool> visited(edges.size(), false);
    std::vector<CGePoint> loop;
    size_t firstOpen = 0;
    for (;;) {
        while (firstOpen < edges.size() && visited[firstOpen])
            ++firstOpen;
        if (firstOpen == edges.size())
            break;
        const BcEdge& start = edges[firstOpen];
        loop.clear();
        int32_t current = static_cast<int32_t>(firstOpen);
        for (;;) {
            const BcEdge& e = edges[static_cast<size_t>(current)];
            visited[static_cast<size_t>(current)] = true;
            loop.push_back({e.x0 - shift, e.y0 + shift});
            if (e.x1 == start.x0 && e.y1 == start.y0)
                break;
            current = starts.Next(current, visited);
            if (current == kBcNoEdge)
                return kBcStatusOpenOutline;
        }
        bcDropCollinear(loop);
        gePlineListAddPoints(out, loop, true, 0);
    }
    return kBcStatusDone;
}

bool bcMatrixSymbol(CGeBarcode& value, const BcMatrix& matrix, size_t minPolygons, CYqList& out)
{
    CYqList made;
    int32_t status = bcMatrixToOutlines(matrix, value.invert, made);
    if (status == kBcStatusDone && made.Count() < minPolygons)
        status = kBcStatusFewPolygons;
    value.SetStatus(status);
    if (status != kBcStatusDone)
        return false;
    value.ScaleModules(made);
    for (auto& item : made.DetachAll())
        (void)out.Append(std::move(item));
    return true;
}
