// CGePointGrid: extents, the bucket grid of cells with copies of the points, cell values and
// the search for a point near a position.
#include "engine/geometry/ge_pointgrid.h"

#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <cmath>

namespace {

// The number of cells along a side: a fraction of a cell up to the slack gets none.
double CellsAlong(double size, double d)
{
    const double u = size / d;
    return u - std::floor(u) > kGeGridCellSlack ? std::floor(u + 1.0) : std::floor(u);
}

// The index of the cell that holds the coordinate, the far border belonging to the last cell;
// -1 for a coordinate outside the grid.
int32_t IndexAlong(double offset, double d, int32_t cells)
{
    const double u = offset / d;
    if (!(u >= -1.0 && u <= cells + 1.0))
        return -1;
    const auto i = static_cast<int32_t>(u);
    if (i < 0 || i > cells)
        return -1;
    return std::min(i, cells - 1);
}

bool StrictlyInBox(const CGePoint& q, const CGePoint& p, double t)
{
    return p.x - t < q.x && q.x < p.x + t && p.y - t < q.y && q.y < p.y + t;
}

const CItemPoint* FirstNear(const CYqList& list, double t, const CGePoint& p)
{
    for (const CYqObject* item = list.First(); item; item = item->Next()) {
        const auto* point = static_cast<const CItemPoint*>(item);
        if (StrictlyInBox(*point, p, t))
            return point;
    }
    return nullptr;
}

} // namespace

CGePointGrid::~CGePointGrid()
{
    if (cells)
        FreeCells();
    points.Clear();
}

void CGePointGrid::CalcExtents()
{
    gePointListExtents(points, extents);
    const size_t n = points.Count();
    count = n > 1 ? static_cast<int32_t>(std::min<size_t>(n - 1, INT32_MAX)) : 0;
}

bool CGePointGrid::ExtentsUsable() const
{
    const CGeRect& e = extents;
    for (const double v : {e.left, e.bottom, e.right, e.top})
        if (!(std::fabs(v) <= kGeGridCoordMax))
            return false;
    return e.right >= e.left && e.top >= e.bottom;
}

bool CGePointGrid::BuildFitted(double cellsAcross)
{
    if (!ExtentsUsable() || !(cellsAcross >= 1.0) || !std::isfinite(cellsAcross))
        return false;
    const double side = std::min(extents.right - extents.left, extents.top - extents.bottom);
    if (!(side > 0.0))
        return false;
    // Long thin sets: the cells grow until the grid keeps within the cell limit.
    double d = side / cellsAcross * kGeGridCellMargin;
    for (int32_t tries = 0; tries < kGeGridFitTries && d * kGeGridMinCells <= side; ++tries, d *= kGeGridCellGrowth)
        if (Build(d))
            return true;
    return false;
}

bool CGePointGrid::Build(double d)
{
    if (yqRectIsZero(extents) || !(d > 0.0))
        return false;
    const double width = extents.right - extents.left;
    const double height = extents.top - extents.bottom;
    if (!(width / d >= kGeGridMinCells) || !(height / d >= kGeGridMinCells))
        return false;
    const double columnsWanted = CellsAlong(width, d);
    const double rowsWanted = CellsAlong(height, d);
    if (!(columnsWanted * rowsWanted <= kGeGridMaxCells))
        return false;

    cellSize = d;
    columns = static_cast<int32_t>(columnsWanted);
    rows = static_cast<int32_t>(rowsWanted);
    grid.left = extents.left - (columns * d - width) / 2.0;
    grid.bottom = extents.bottom - (rows * d - height) / 2.0;
    grid.right = grid.left + columns * d;
    grid.top = grid.bottom + rows * d;

    FreeCells();
    cellCount = columns * rows;
    cells = std::make_unique<CGePointGridCell[]>(static_cast<size_t>(cellCount));
    for (int32_t j = 0; j < rows; ++j) {
        for (int32_t i = 0; i < columns; ++i) {
            CGePointGridCell& cell = cells[static_cast<size_t>(i + columns * j)];
            cell.column = i;
            cell.row = j;
            cell.rect = {grid.left + i * d, grid.bottom + j * d, grid.left + (i + 1) * d, grid.bottom + (j + 1) * d};
            cell.centre = {(cell.rect.left + cell.rect.right) / 2.0, (cell.rect.bottom + cell.rect.top) / 2.0};
        }
    }

    for (const CYqObject* item = points.First(); item; item = item->Next()) {
        const auto& point = static_cast<const CItemPoint&>(*item);
        const int32_t i = IndexAlong(point.x - grid.left, d, columns);
        const int32_t j = IndexAlong(point.y - grid.bottom, d, rows);
        // A point added after the extents were taken may lie outside; it has no cell.
        if (i < 0 || j < 0)
            continue;
        CGePointGridCell& cell = cells[static_cast<size_t>(i + columns * j)];
        static_cast<void>(cell.points.Append(std::make_unique<CItemPoint>(point, point.tag, point.parameter)));
        ++cell.count;
    }

    valuedCells = 0;
    for (int32_t k = 0; k < cellCount; ++k) {
        CGePointGridCell& cell = cells[static_cast<size_t>(k)];
        if (cell.count == 0)
            continue;
        CGeRect inner = cell.rect;
        geRectScale(inner, 0.5);
        double best = d;
        for (const CYqObject* item = cell.points.First(); item; item = item->Next()) {
            const auto& point = static_cast<const CItemPoint&>(*item);
            if (!yqPointInRect(point, inner))
                continue;
            const double distance = std::hypot(point.x - cell.centre.x, point.y - cell.centre.y);
            if (distance < best) {
                best = distance;
                cell.value = point.parameter;
            }
        }
        if (cell.value > 0.0)
            ++valuedCells;
    }
    return true;
}

const CGePointGridCell* CGePointGrid::Cell(int32_t i, int32_t j) const
{
    if (!cells || i < 0 || j < 0 || i >= columns || j >= rows)
        return nullptr;
    return &cells[static_cast<size_t>(i + columns * j)];
}

const CItemPoint* CGePointGrid::FindNear(double t, const CGePoint& p) const
{
    if (!cells)
        return FirstNear(points, t, p);
    // The cells do not overlap, so at most one holds p strictly inside: it is the computed cell
    // or, through rounding, one of its neighbours. Taken in array order.
    const double u = std::floor((p.x - grid.left) / cellSize);
    const double v = std::floor((p.y - grid.bottom) / cellSize);
    if (!(u >= -1.0 && u <= columns && v >= -1.0 && v <= rows))
        return nullptr;
    const auto i = static_cast<int32_t>(u);
    const auto j = static_cast<int32_t>(v);
    for (int32_t row = j - 1; row <= j + 1; ++row) {
        for (int32_t column = i - 1; column <= i + 1; ++column) {
            const CGePointGridCell* cell = Cell(column, row);
            if (cell && yqPointInRect(p, cell->rect))
                return FirstNear(cell->points, t, p);
        }
    }
    return nullptr;
}

void CGePointGrid::FreeCells()
{
    if (cells) {
        for (int32_t k = 0; k < cellCount; ++k)
            cells[static_cast<size_t>(k)].points.Clear();
        cells.reset();
    }
    cellCount = 0;
    valuedCells = 0;
}
