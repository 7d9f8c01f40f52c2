// Flattening glyph contours into polylines and point arrays: stroke contours point by point,
// flagged contours as chains of quadratic pieces.
#include "engine/fonts/fonts_state.h"
#include "engine/fonts/yqglyph.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_fit.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"

#include <algorithm>
#include <cmath>

namespace {

enum PathTag : int32_t { kPathSegmentStart = 1, kPathSegmentMiddle = 2, kPathSegmentEnd = 3 };

// A fixed table being filled. The last point written is pending: the next output starts on it,
// so that the point where two pieces meet appears once.
class FlatTable {
public:
    explicit FlatTable(std::span<CGePoint> newTable) : table(newTable) {}

    void Start(const CGePoint& p)
    {
        table[0] = p;
        pending = 0;
    }
    // Writes at the pending place and moves on; a full table keeps its last point pending.
    void Put(const CGePoint& p)
    {
        table[pending] = p;
        if (pending + 1 < table.size())
            ++pending;
        else
            fontState().glyphCut = true; // the next write takes this slot again
    }
    // Writes the end of a step: it becomes the pending point.
    void PutEnd(const CGePoint& p)
    {
        table[pending] = p;
    }
    const CGePoint& Pending() const { return table[pending]; }
    size_t PendingIndex() const { return pending; }
    // After a writer that filled the table up to and including index i itself.
    void SetPending(size_t i) { pending = std::min(i, table.size() - 1); }
    std::span<CGePoint> Table() const { return table; }
    // The points written, the pending one included unless it closes onto the first.
    size_t Finish() const
    {
        const CGePoint& last = table[pending];
        const bool closes = pending > 0 && std::fabs(last.x - table[0].x) <= kGlyphCloseTol &&
                            std::fabs(last.y - table[0].y) <= kGlyphCloseTol;
        return closes ? pending : pending + 1;
    }
    const CGePoint& operator[](size_t i) const { return table[i]; }

private:
    std::span<CGePoint> table;
    size_t pending = 0;
};

CGePoint Mid(const CGePoint& a, const CGePoint& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The run's start, the midpoints of its consecutive controls and its end, which becomes pending.
void MidpointPoints(std::span<const CGePoint> run, FlatTable& table)
{
    table.Put(run.front());
    for (size_t k = 1; k + 2 < run.size(); ++k)
        table.Put(Mid(run[k], run[k + 1]));
    table.PutEnd(run.back());
}

// The run P0 ... Pm-1 (on-curve ends, controls between) as the kernel's quadratic spline with n
// steps a piece, written from the table's pending place; the run's end becomes pending. A run
// that does not fit in what is left of the table is drawn with as many steps as fit, or by the
// controls' midpoints, and the contour counts as cut.
void QuadSplinePoints(std::span<const CGePoint> run, int n, FlatTable& table)
{
    const int start = static_cast<int>(table.PendingIndex());
    int position = start;
    if (geQuadSplinePoints(run, n, table.Table(), position)) {
        table.SetPending(static_cast<size_t>(position) - 1);
        return;
    }
    fontState().glyphCut = true;
    const int room = static_cast<int>(table.Table().size()) - start;
    const int pieces = static_cast<int>(run.size()) - 2;
    const int fewer = pieces > 0 ? (room - 1) / pieces : 0;
    if (fewer >= 2 && fewer < n && geQuadSplinePoints(run, fewer, table.Table(), position)) {
        table.SetPending(static_cast<size_t>(position) - 1);
        return;
    }
    MidpointPoints(run, table);
}

// Steps 1 to 3 of flattening a flagged contour into the table; returns the number of points.
size_t FlattenCurveContour(std::span<const CGePoint> p, std::span<const uint8_t> f, int segments,
                           std::span<CGePoint> out)
{
    const size_t c = std::min(p.size(), f.size());
    if (c < 2)
        return 0;
    std::array<CGePoint, kGlyphRunMax + 2>& run = fontState().glyphRun;
    FlatTable table(out);
    table.Start(p[0]);
    size_t controls = 0;
    for (size_t i = 1; i < c; ++i) {
        const bool last = i + 1 == c;
        if (f[i] == 0 && !last) {
            // A run longer than the buffer drops its further control points.
            if (controls < kGlyphRunMax)
                run[1 + controls++] = p[i];
            else
                fontState().glyphCut = true;
            continue;
        }
        if (controls == 0) {
            table.Put(table.Pending());
            table.PutEnd(p[i]);
            continue;
        }
        run[0] = table.Pending();
        run[1 + controls] = p[i];
        if (segments > 1)
            QuadSplinePoints(std::span(run.data(), controls + 2), segments, table);
        else
            MidpointPoints(std::span(run.data(), controls + 2), table);
        controls = 0;
    }
    return table.Finish();
}

// The first point index of contour n and its point count; false when there is no such contour
// or its points are not all there.
bool ContourRange(const CYqGlyph& glyph, uint32_t n, size_t& first, size_t& count)
{
    if (n >= glyph.contourCounts.size())
        return false;
    first = 0;
    for (uint32_t k = 0; k < n; ++k)
        first += glyph.contourCounts[k];
    count = glyph.contourCounts[n];
    return first + count <= glyph.points.size() && (!glyph.HasFlags() || first + count <= glyph.flags.size());
}

// The placed corners of the glyph's cell, counter-clockwise from the origin.
std::array<CGePoint, 4> CellBox(const CYqGlyph& glyph, const YqGlyphPlace& place)
{
    const double w = glyph.width == 0.0 ? kGlyphBoxMinWidth : glyph.width;
    return {place.Place({0, 0}), place.Place({0, 1}), place.Place({w, 1}), place.Place({w, 0})};
}

void CollectPathSegment(const CGePoint& start, const CGePoint& end)
{
    CYqList* collector = fontState().glyphPathPoints;
    if (!collector)
        return;
    geAddItemPoint(start, *collector, kPathSegmentStart);
    geAddItemPoint({(start.x + end.x) / 2, (start.y + end.y) / 2}, *collector, kPathSegmentMiddle)->parameter =
        geAngle(start, end);
    geAddItemPoint(end, *collector, kPathSegmentEnd);
}

} // namespace

void CYqGlyph::CurveContourToPolyline(const YqGlyphPlace& place, std::span<const CGePoint> contour,
                                      std::span<const uint8_t> contourFlags, int segments, CGePolyline& polyline)
{
    polyline.Clear();
    std::span<CGePoint> table = fontState().glyphPolylineTable;
    const size_t n = FlattenCurveContour(contour, contourFlags, segments, table);
    for (size_t i = 0; i < n; ++i)
        polyline.AddVertex(place.Place(table[i]), 0, 0.0, 0.0);
    if (n > 2)
        polyline.SetClosed(true);
}

void CYqGlyph::CurveContourToPoints(const YqGlyphPlace& place, std::span<const CGePoint> contour,
                                    std::span<const uint8_t> contourFlags, int segments, std::span<CGePoint> out,
                                    uint32_t& count)
{
    count = 0;
    std::span<CGePoint> table = fontState().glyphPointsTable;
    const size_t all = FlattenCurveContour(contour, contourFlags, segments, table);
    const size_t n = std::min(all, out.size());
    if (n < all)
        fontState().glyphCut = true;
    for (size_t i = 0; i < n; ++i)
        out[i] = place.Place(table[i]);
    count = static_cast<uint32_t>(n);
}

bool CYqGlyph::ContourToPolyline(const YqGlyphPlace& place, uint32_t n, CGePolyline& polyline, int segments) const
{
    if (segments == 0) {
        if (n != 0)
            return false;
        polyline.Clear();
        for (const CGePoint& corner : CellBox(*this, place))
            polyline.AddVertex(corner, 0, 0.0, 0.0);
        polyline.CloseByFirstPoint();
        return true;
    }
    size_t first = 0;
    size_t count = 0;
    if (!ContourRange(*this, n, first, count))
        return false;
    const std::span<const CGePoint> contour(points.data() + first, count);
    if (HasFlags()) {
        CurveContourToPolyline(place, contour, std::span(flags.data() + first, count), segments, polyline);
        return true;
    }
    polyline.Clear();
    CGePoint previous;
    for (size_t i = 0; i < count; ++i) {
        const CGePoint placed = place.Place(contour[i]);
        polyline.AddVertex(placed, 0, 0.0, 0.0);
        if (i > 0)
            CollectPathSegment(previous, placed);
        previous = placed;
    }
    return true;
}

bool CYqGlyph::ContourToRawPolyline(CGePolyline& polyline, const YqGlyphPlace& place, uint32_t n) const
{
    size_t first = 0;
    size_t count = 0;
    if (!ContourRange(*this, n, first, count))
        return false;
    polyline.Clear();
    for (size_t i = first; i < first + count; ++i)
        polyline.AddVertex(place.Place(points[i]), HasFlags() ? flags[i] : 1, 0.0, 0.0);
    polyline.SetClosed(true);
    return true;
}

bool CYqGlyph::ContourToPoints(const YqGlyphPlace& place, uint32_t n, std::span<CGePoint> out, uint32_t& count,
                               int segments) const
{
    count = 0;
    if (segments == 0) {
        if (n != 0)
            return false;
        const std::array<CGePoint, 4> box = CellBox(*this, place);
        const size_t k = std::min(box.size(), out.size());
        if (k < box.size())
            fontState().glyphCut = true;
        std::copy_n(box.begin(), k, out.begin());
        count = static_cast<uint32_t>(k);
        return true;
    }
    size_t first = 0;
    size_t total = 0;
    if (!ContourRange(*this, n, first, total))
        return false;
    const std::span<const CGePoint> contour(points.data() + first, total);
    if (HasFlags()) {
        CurveContourToPoints(place, contour, std::span(flags.data() + first, total), segments, out, count);
        return true;
    }
    const size_t k = std::min(total, out.size());
    if (k < total)
        fontState().glyphCut = true;
    for (size_t i = 0; i < k; ++i)
        out[i] = place.Place(contour[i]);
    count = static_cast<uint32_t>(k);
    return true;
}
