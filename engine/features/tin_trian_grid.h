// The terrain triangles by place: a grid over their boxes that answers which triangle holds a
// position by looking at the few triangles of one cell, made again after any change.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CTinTrian;

class TinTrianGrid {
public:
    // The triangles in list order.
    explicit TinTrianGrid(const std::vector<CTinTrian*>& list);

    // The first triangle in list order whose box holds the position and which holds it strictly
    // inside, or null: what a walk over the whole list answers.
    CTinTrian* Find(double px, double py) const;

    // Asks `take` of the triangles whose box comes within reach of the position (some more than
    // once) until it says yes; that triangle, or null.
    CTinTrian* FindNear(double px, double py, double reach, const std::function<bool(const CTinTrian&)>& take) const;

private:
    bool CellOf(double px, double py, size_t& cell) const;

    std::vector<CTinTrian*> trians;
    std::vector<uint32_t> start;   // for each cell, where its triangles begin in items
    std::vector<uint32_t> items;   // positions in the list, rising within a cell
    std::vector<uint32_t> anywhere; // triangles too large or not finite, tried wherever asked
    double x0 = 0, y0 = 0, step = 1;
    size_t columns = 0, rows = 0;
};
