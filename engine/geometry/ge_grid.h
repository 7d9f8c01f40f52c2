// The correction grid: source nodes on a rectangle, a moved destination for every node, and the
// mapping of a point through the quad of its cell.
#pragma once

#include "engine/geometry/ge_quad.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr uint32_t kGeGridHandleValue = 11003535;
inline constexpr uint32_t kGeGridMaxDivisions = 256; // columns and rows each
// The radial test distortion reaches this far past the corner nodes.
inline constexpr double kGeGridRadialReach = 1.01;
// Lines of a destination file are read in pieces of at most this many characters.
inline constexpr size_t kGeGridFileLine = 250;

class CGeGrid {
public:
    // False, with the grid unset, unless w and h are above 0 and columns and rows 1 to 256.
    bool Set(uint32_t columns, double left, double bottom, double w, double h, uint32_t rows);
    bool IsSet() const { return rect.left != 0.0 || rect.bottom != 0.0 || rect.right != 0.0 || rect.top != 0.0; }

    // Node (c, r), c from 0 to columns, r from 0 to rows; false for another node or an unset
    // grid. Destination changes reach Trans after Update.
    bool SetDestNode(double x, double y, int32_t c, int32_t r);
    bool SetDestX(double x, int32_t c, int32_t r);
    bool SetDestY(double y, int32_t c, int32_t r);
    bool GetNode(int32_t c, int32_t r, bool destination, double& x, double& y) const;
    // The cell of a point strictly inside the rectangle.
    bool GetCell(double x, double y, uint32_t& column, uint32_t& row) const;
    // Rebuilds the cell quads from the destination nodes; false for an unset grid.
    bool Update();
    // Maps a point of the rectangle (borders included) through its cell; false for a point
    // outside, and for one whose cell's destination nodes form no valid quadrilateral.
    bool Trans(double& x, double& y) const;
    // A radial test distortion of the destination nodes, then Update.
    bool SetDestRadial();
    // Reads every destination node from a text file of one number a line: all x values, then
    // all y values, each pass from the last column to the first and in a column from the last
    // row to the first. The nodes change, and Update runs, only when the file held exactly the
    // two passes; otherwise false with the nodes as they were.
    bool LoadDestFile(std::u16string_view fileName);

    uint32_t handleValue = kGeGridHandleValue;
    CGeRect rect;
    uint32_t columns = 0;
    uint32_t rows = 0;
    uint32_t nodeCount = 0;
    std::vector<CGePoint> source;      // node (c, r) at c + r (columns + 1)
    std::vector<CGePoint> destination; // likewise
    std::vector<CGeQuad> cells;        // cell (c, r) at c + r columns
    std::vector<bool> cellValid;       // whether the cell's destination nodes formed its quad

private:
    bool NodeIndex(int32_t c, int32_t r, size_t& index) const;
};
