// The module matrix of a two-dimensional symbol and its conversion into closed outlines: unit
// edges of the dark cells chained into loops, straight runs merged, scaled by the module width.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/geometry/ge_values.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CGeBarcode;

// Module bits: dark, and reserved for a function pattern (skipped by data placement and masks).
inline constexpr uint8_t kBcModuleDark = 0x01;
inline constexpr uint8_t kBcModuleFunction = 0x80;

struct BcMatrix {
    BcMatrix(int32_t rowCount, int32_t columnCount)
        : rows(rowCount), columns(columnCount), cells(static_cast<size_t>(rowCount) * static_cast<size_t>(columnCount), 0)
    {
    }
    uint8_t& At(int32_t row, int32_t column) { return cells[Index(row, column)]; }
    uint8_t At(int32_t row, int32_t column) const { return cells[Index(row, column)]; }
    bool Dark(int32_t row, int32_t column) const { return (At(row, column) & kBcModuleDark) != 0; }
    size_t Index(int32_t row, int32_t column) const
    {
        return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
    }

    int32_t rows;
    int32_t columns;
    std::vector<uint8_t> cells;
};

// A unit edge between a dark cell and a light one (or the outside), in module units: column j
// and row i span (j, -i) to (j + 1, -i - 1). Runs clockwise around its cell.
struct BcEdge {
    int32_t x0, y0, x1, y1;
    int32_t cell;
};

// Appends the edges of the dark cell at (row, column) whose neighbour is light or outside: top
// from left to right, right side down, bottom from right to left, left side up.
void bcAddCellEdges(const BcMatrix& matrix, int32_t row, int32_t column, std::vector<BcEdge>& edges);

// Appends one closed polygon per loop of the matrix's dark area (the light area and a frame
// one module wide around it when inverted, the frame's outer outline first), in module units.
// Outlines run clockwise around dark areas, holes the other way. Returns the status: done, or
// kBcStatusOpenOutline when a loop does not close.
int32_t bcMatrixToOutlines(const BcMatrix& matrix, bool invert, CYqList& out);

// Removes the vertices at which a closed outline runs straight on.
void bcDropCollinear(std::vector<CGePoint>& points);

// The last steps of every matrix encoder: outlines of the matrix into the list, at least
// minPolygons of them, scaled by the value's module width. Sets the status; false on failure.
bool bcMatrixSymbol(CGeBarcode& value, const BcMatrix& matrix, size_t minPolygons, CYqList& out);
