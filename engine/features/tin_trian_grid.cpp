// The grid of the terrain triangles: cells about as many as a quarter of the triangles, each
// triangle entered in every cell its box touches, in list order.
#include "engine/features/tin_trian_grid.h"

#include "engine/features/tin_model.h"

#include <algorithm>
#include <cmath>

namespace {

// A triangle whose box spans more cells than this is tried for every position instead.
constexpr size_t kTinGridSpanMax = 64;
// The columns and rows are both clamped so that their product stays within this, however many
// triangles there are.
constexpr size_t kTinGridCellsMax = size_t{1} << 22;

} // namespace

// The grid keeps the pointers without owning the triangles and sorts them by the boxes they have
// now. It holds only while the triangles live and stay unmoved, which is why CTinModel::Grid makes
// a new one when the edit count differs.
TinTrianGrid::TinTrianGrid(const std::vector<CTinTrian*>& list) : trians(list)
{
    std::vector<TinTrianBox> boxes(trians.size());
    std::vector<bool> finite(trians.size());
    double x1 = 0, y1 = 0;
    bool any = false;
    for (size_t i = 0; i < trians.size(); ++i) {
        const TinTrianBox& b = boxes[i] = trians[i]->Box();
        // One NaN or infinite corner would spoil the extent and the step for all the others, so
        // such triangles stay out of both.
        finite[i] = std::isfinite(b.xmin) && std::isfinite(b.xmax) && std::isfinite(b.ymin) && std::isfinite(b.ymax);
        if (!finite[i])
            continue;
        if (!any) {
            // The first finite box sets the extent; starting from the zeros would stretch the grid
            // to the origin.
            x0 = b.xmin, y0 = b.ymin, x1 = b.xmax, y1 = b.ymax;
            any = true;
        }
        x0 = std::min(x0, b.xmin);
        y0 = std::min(y0, b.ymin);
        x1 = std::max(x1, b.xmax);
        y1 = std::max(y1, b.ymax);
    }
    const double width = x1 - x0, height = y1 - y0;
    if (any && std::isfinite(width) && std::isfinite(height)) {
        // With 400 triangles over 200 by 50 this asks for 100 cells: the step is sqrt(10000 / 100)
        // = 10, which gives 21 columns and 6 rows. The extra one of each takes positions on the
        // far border.
        const double cells = std::clamp(static_cast<double>(trians.size()) / 4.0, 1.0, static_cast<double>(kTinGridCellsMax));
        step = std::sqrt(std::max(width * height, 0.0) / cells);
        // Boxes all on one level or upright line have no area and give a step of 0, which CellOf
        // could not divide by.
        if (!(step > 0.0) || !std::isfinite(step))
            step = std::max({width, height, 1.0});
        columns = static_cast<size_t>(std::clamp(std::floor(width / step) + 1.0, 1.0, static_cast<double>(kTinGridCellsMax)));
        rows = static_cast<size_t>(std::clamp(std::floor(height / step) + 1.0, 1.0, static_cast<double>(kTinGridCellsMax / columns)));
    }
    // Two passes: the cells' sizes, then their items.
    start.assign(columns * rows + 1, 0);
    std::vector<uint8_t> wide(trians.size());
    const auto span = [&](size_t i, size_t& c0, size_t& r0, size_t& c1, size_t& r1) {
        size_t a = 0, b = 0;
        CellOf(boxes[i].xmin, boxes[i].ymin, a);
        CellOf(boxes[i].xmax, boxes[i].ymax, b);
        c0 = a % columns, r0 = a / columns, c1 = b % columns, r1 = b / columns;
        return (c1 - c0 + 1) * (r1 - r0 + 1);
    };
    for (size_t i = 0; i < trians.size(); ++i) {
        size_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        // The order of the tests matters: span divides by columns, which stays 0 when no box is
        // finite or the extent overflows. Every triangle then goes to anywhere.
        if (!finite[i] || columns == 0 || span(i, c0, r0, c1, r1) > kTinGridSpanMax) {
            wide[i] = 1;
            anywhere.push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c)
                ++start[r * columns + c + 1];
    }
    // Each count was entered one place late, so the running sum turns sizes 2, 0, 3 into starts 0,
    // 2, 2, 5.
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    items.resize(start.back());
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < trians.size(); ++i) {
        size_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        // span is called for the ranges it sets. The triangles skipped must be those the counting
        // pass skipped, or the cells would not match their slots.
        if (wide[i] || span(i, c0, r0, c1, r1) == 0)
            continue;
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c)
                items[fill[r * columns + c]++] = static_cast<uint32_t>(i);
    }
}

bool TinTrianGrid::CellOf(double px, double py, size_t& cell) const
{
    // Nothing lies before the grid; beyond it, the last cells take every position (the mapping
    // only has to keep the order of positions, so that a box's corner cells enclose its own).
    if (columns == 0 || !(px >= x0) || !(py >= y0))
        return false;
    // The limit is applied before the cast, since a far or infinite position would not fit a
    // size_t.
    const double c = std::min(std::floor((px - x0) / step), static_cast<double>(columns - 1));
    const double r = std::min(std::floor((py - y0) / step), static_cast<double>(rows - 1));
    cell = static_cast<size_t>(r) * columns + static_cast<size_t>(c);
    return true;
}

CTinTrian* TinTrianGrid::Find(double px, double py) const
{
    const auto holds = [&](uint32_t i) {
        const CTinTrian* t = trians[i];
        const TinTrianBox b = t->Box();
        return px >= b.xmin && px <= b.xmax && py >= b.ymin && py <= b.ymax && t->Contains(px, py);
    };
    size_t cell = 0;
    const bool inGrid = CellOf(px, py, cell);
    const uint32_t* a = inGrid ? items.data() + start[cell] : nullptr;
    const uint32_t* aEnd = inGrid ? items.data() + start[cell + 1] : nullptr;
    const uint32_t* w = anywhere.data();
    const uint32_t* wEnd = w + anywhere.size();
    // The two lists merged in list order: the first that holds the position is the answer.
    while (a != aEnd || w != wEnd) {
        // Both lists rise and share no triangle, so taking the smaller head keeps list order: cell
        // 2, 7 and anywhere 5 are tried as 2, 5, 7.
        const bool fromCell = w == wEnd || (a != aEnd && *a < *w);
        const uint32_t i = fromCell ? *a++ : *w++;
        if (holds(i))
            return trians[i];
    }
    return nullptr;
}

// The anywhere triangles are asked first, so unlike Find the answer need not be the first in list
// order.
CTinTrian* TinTrianGrid::FindNear(double px, double py, double reach,
                                  const std::function<bool(const CTinTrian&)>& take) const
{
    const auto near = [&](uint32_t i) {
        const TinTrianBox b = trians[i]->Box();
        return px >= b.xmin - reach && px <= b.xmax + reach && py >= b.ymin - reach && py <= b.ymax + reach &&
               take(*trians[i]);
    };
    for (const uint32_t i : anywhere)
        if (near(i))
            return trians[i];
    size_t low = 0, high = 0;
    // The low corner is pulled onto the grid so that a position just before it still reaches the
    // border cells. If the high corner also lies before the grid, no triangle in the cells is
    // within reach.
    if (!CellOf(std::max(px - reach, x0), std::max(py - reach, y0), low) || !CellOf(px + reach, py + reach, high))
        return nullptr;
    for (size_t r = low / columns; r <= high / columns; ++r)
        for (size_t c = low % columns; c <= high % columns; ++c)
            for (uint32_t k = start[r * columns + c]; k < start[r * columns + c + 1]; ++k)
                if (near(items[k]))
                    return trians[items[k]];
    return nullptr;
}
