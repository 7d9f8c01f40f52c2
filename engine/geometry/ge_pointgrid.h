// CGePointGrid: a point list with its extents and a bucket grid, for finding the point near a
// position in large point files and for the value of the point nearest each cell's centre.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <memory>

class CGePointGridCell {
public:
    CGePointGridCell() = default;

    CYqList points; // copies of the grid's points that fall into the cell
    int32_t count = 0;
    int32_t column = 0;
    int32_t row = 0;
    CGeRect rect;
    CGePoint centre;
    double value = 0.0; // parameter of the point nearest the centre within the inner half
};

class CGePointGrid {
public:
    CGePointGrid() = default;
    ~CGePointGrid();
    CGePointGrid(const CGePointGrid&) = delete;
    CGePointGrid& operator=(const CGePointGrid&) = delete;

    // Extents of the points and the count (one less than the number of points, at least 0).
    void CalcExtents();
    // Builds cells of size d over the extents; false, and nothing changed, when the extents are
    // unset or fewer than three cells (or more than kGeGridMaxCells in all) would fit.
    bool Build(double d);
    // Whether the extents are finite and within kGeGridCoordMax (so their width and height are
    // finite too): what a grid can be built over.
    bool ExtentsUsable() const;
    // Builds a grid of about cellsAcross cells along the smaller side, with larger cells when
    // that many would not fit (a bounded number of tries); false when none was built.
    bool BuildFitted(double cellsAcross);
    // The first point within t of p on both axes (strict bounds), searched in the cell that
    // holds p strictly inside, or in the whole list when no grid is built.
    const CItemPoint* FindNear(double t, const CGePoint& p) const;
    void FreeCells();

    // The cell of column i and row j, or null outside the built grid.
    const CGePointGridCell* Cell(int32_t i, int32_t j) const;
    bool Built() const { return cells != nullptr; }

    CYqList points; // CItemPoint
    int32_t count = 0;
    CGeRect extents;
    CGeRect grid;
    double cellSize = 0.0;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cellCount = 0;
    int32_t valuedCells = 0;

private:
    std::unique_ptr<CGePointGridCell[]> cells;
};
