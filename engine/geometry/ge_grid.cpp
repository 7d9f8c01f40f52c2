// The correction grid: layout, destination nodes, cells and the mapping through them.
#include "engine/geometry/ge_grid.h"

#include "engine/base/yqtextin.h"
#include "engine/geometry/ge_textnum.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <string>

// The rectangle is cleared before the arguments are checked, so a refused call leaves IsSet false
// even when an earlier grid was in place.
bool CGeGrid::Set(uint32_t nc, double x0, double y0, double w, double h, uint32_t nr)
{
    rect = {};
    // The negated comparisons also refuse NaN sizes. The limit on divisions keeps the node count
    // at 257 * 257 = 66049 or less, so the 32-bit product below cannot overflow.
    if (!(w > 0.0) || !(h > 0.0) || nc == 0 || nr == 0 || nc > kGeGridMaxDivisions || nr > kGeGridMaxDivisions)
        return false;
    rect = {x0, y0, x0 + w, y0 + h};
    columns = nc;
    rows = nr;
    nodeCount = (nc + 1) * (nr + 1);
    source.assign(nodeCount, {});
    for (uint32_t r = 0; r <= nr; ++r)
        for (uint32_t c = 0; c <= nc; ++c)
            source[c + r * (nc + 1)] = {x0 + c * w / nc, y0 + r * h / nr};
    // Every node starts unmoved, and the later setters change single destinations from there.
    destination = source;
    cells.clear();
    cellValid.clear();
    return Update();
}

// Leaves index alone on failure. The signs are tested before the casts, as a negative number would
// turn into a huge unsigned one. c may equal columns, since a row has one node more than it has
// cells.
bool CGeGrid::NodeIndex(int32_t c, int32_t r, size_t& index) const
{
    if (!IsSet() || c < 0 || r < 0 || uint32_t(c) > columns || uint32_t(r) > rows)
        return false;
    // With 4 columns a row holds 5 nodes, so node (2, 1) is at 2 + 1 * 5 = 7.
    index = size_t(c) + size_t(r) * (columns + 1);
    return true;
}

bool CGeGrid::SetDestNode(double x, double y, int32_t c, int32_t r)
{
    size_t i = 0;
    if (!NodeIndex(c, r, i))
        return false;
    destination[i] = {x, y};
    return true;
}

bool CGeGrid::SetDestX(double x, int32_t c, int32_t r)
{
    size_t i = 0;
    if (!NodeIndex(c, r, i))
        return false;
    destination[i].x = x;
    return true;
}

bool CGeGrid::SetDestY(double y, int32_t c, int32_t r)
{
    size_t i = 0;
    if (!NodeIndex(c, r, i))
        return false;
    destination[i].y = y;
    return true;
}

bool CGeGrid::GetNode(int32_t c, int32_t r, bool dest, double& x, double& y) const
{
    size_t i = 0;
    if (!NodeIndex(c, r, i))
        return false;
    const CGePoint& p = dest ? destination[i] : source[i];
    x = p.x;
    y = p.y;
    return true;
}

// Works on the source rectangle alone, so it also finds a cell whose destination quad is invalid.
// A NaN coordinate fails the comparisons and gives false.
bool CGeGrid::GetCell(double x, double y, uint32_t& column, uint32_t& row) const
{
    if (!IsSet() || !(x > rect.left && x < rect.right && y > rect.bottom && y < rect.top))
        return false;
    const double cw = (rect.right - rect.left) / columns;
    const double ch = (rect.top - rect.bottom) / rows;
    // Rounding can put a point just inside the far border on the count itself.
    column = std::min(uint32_t(std::floor((x - rect.left) / cw)), columns - 1);
    row = std::min(uint32_t(std::floor((y - rect.bottom) / ch)), rows - 1);
    return true;
}

// True means only that the grid is set: a cell whose nodes form no quad is marked in cellValid,
// and Trans refuses just the points in it.
bool CGeGrid::Update()
{
    if (!IsSet())
        return false;
    cells.assign(size_t(columns) * rows, CGeQuad());
    cellValid.assign(cells.size(), false);
    const uint32_t stride = columns + 1;
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c) {
            // Nodes and cells have different row lengths. With 4 columns, cell (1, 2) is k = 1 + 2
            // * 4 = 9 and its corners are nodes 11, 12, 17 and 16, taken round the cell.
            const size_t n = c + r * stride;
            const size_t k = c + size_t(r) * columns;
            cellValid[k] = cells[k].Set(destination[n], destination[n + 1], destination[n + 1 + stride],
                                        destination[n + stride]);
        }
    return true;
}

bool CGeGrid::Trans(double& x, double& y) const
{
    if (!IsSet() || cells.empty() || !(x >= rect.left && x <= rect.right && y >= rect.bottom && y <= rect.top))
        return false;
    const double cw = (rect.right - rect.left) / columns;
    const double ch = (rect.top - rect.bottom) / rows;
    // A point on the right border divides to the column count itself and is put in the last
    // column. With left 0, width 100 and 4 columns, x = 100 gives 4, cut to 3, and u below becomes
    // (100 - 75) / 25 = 1.
    const uint32_t c = std::min(uint32_t(std::floor((x - rect.left) / cw)), columns - 1);
    const uint32_t r = std::min(uint32_t(std::floor((y - rect.bottom) / ch)), rows - 1);
    const size_t k = c + size_t(r) * columns;
    if (!cellValid[k])
        return false;
    const double u = (x - rect.left - c * cw) / cw;
    const double v = (y - rect.bottom - r * ch) / ch;
    return cells[k].UVtoXY(u, v, x, y);
}

// Starts again from the source nodes, so destinations set before are lost.
bool CGeGrid::SetDestRadial()
{
    if (!IsSet())
        return false;
    destination = source;
    const CGePoint m{0.5 * (rect.left + rect.right), 0.5 * (rect.bottom + rect.top)};
    // The reach is a little more than the distance of the farthest nodes, the corners, so d /
    // reach stays below 1 and the sine keeps rising: a node farther out stays farther out.
    const double reach = kGeGridRadialReach * std::hypot(source[0].x - m.x, source[0].y - m.y);
    for (CGePoint& p : destination) {
        const double d = std::hypot(p.x - m.x, p.y - m.y);
        if (d == 0.0)
            continue;
        // A node at half the reach moves to about 0.707 of it, while a corner moves out by only
        // about one percent.
        const double moved = reach * std::sin(d / reach * kGeHalfPi);
        p = {m.x + (p.x - m.x) * moved / d, m.y + (p.y - m.y) * moved / d};
    }
    return Update();
}

bool CGeGrid::LoadDestFile(std::u16string_view fileName)
{
    if (!IsSet())
        return false;
    YqTextIn in;
    if (!in.Open(fileName))
        return false;
    std::vector<double> numbers;
    const size_t wanted = size_t(nodeCount) * 2;
    std::string line;
    for (int b = in.GetByte();; b = in.GetByte()) {
        if (b != YqTextIn::kEnd)
            line.push_back(static_cast<char>(b));
        // A line longer than 249 characters is cut here and yields more than one number. A blank
        // line still holds its line feed, so it counts as a number too.
        if (b == YqTextIn::kEnd || b == '\n' || line.size() == kGeGridFileLine - 1) {
            // Only the end of the file can find the line empty, so a final line feed adds no extra
            // number.
            if (line.empty())
                break;
            if (numbers.size() == wanted)
                return false; // more numbers than nodes
            numbers.push_back(geLeadingReal(line));
            line.clear();
            if (b == YqTextIn::kEnd)
                break;
        }
    }
    if (numbers.size() != wanted || in.Failed())
        return false;
    size_t next = 0;
    // With 2 columns and 1 row the 12 numbers begin with x of nodes (2, 1), (2, 0) and (1, 1), and
    // the seventh is y of node (2, 1).
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t c = columns + 1; c-- > 0;)
            for (uint32_t r = rows + 1; r-- > 0;) {
                CGePoint& p = destination[c + r * (columns + 1)];
                (pass == 0 ? p.x : p.y) = numbers[next++];
            }
    return Update();
}
