// Hatch line generation: scan lines across a boundary of segments, paired crossings, the clearance
// from the boundary and the trimming of every line.
#include "engine/geometry/ge_hatch.h"

#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Crossings = std::array<CGePoint, kGeHatchMaxCrossings>;

// The crossings of the scan line at y with every boundary segment, sorted by x and deduplicated;
// returns their number. Sets cut when the line met more segments than the list holds.
int ScanCrossings(const CYqList& boundary, double y, double left, double right, Crossings& out, bool& cut)
{
    const CGeLine scan{{left, y}, {right, y}};
    int n = 0;
    for (const CYqObject* item = boundary.First(); item; item = item->Next()) {
        CGePoint p;
        // The cast is unchecked: the boundary list must hold nothing but CItemLine items.
        if (geIntersectSegments(scan, *static_cast<const CItemLine*>(item), 0.0, 1.0, 0.0, 1.0, p) != kGeMeetInside)
            continue;
        // Tested only once a further crossing is found, so a line that fills the list exactly is
        // not reported as cut.
        if (n == kGeHatchMaxCrossings) {
            cut = true;
            break;
        }
        out[static_cast<size_t>(n++)] = p;
    }
    // The sort brings equal points together, as the dedup compares neighbours only. A scan line
    // through a vertex shared by two segments can meet both there.
    std::stable_sort(out.begin(), out.begin() + n, [](const CGePoint& a, const CGePoint& b) { return a.x < b.x; });
    geCrossingsDedup(std::span(out.data(), static_cast<size_t>(n)), n);
    return n;
}

// Half the gap is the length a line must exceed after trimming to be kept; without a gap, anything
// longer than zero is.
void AppendTrimmed(const CGePoint& from, const CGePoint& to, const CGeHatchFamily& family, double gap, CYqList& out)
{
    CGeLine segment{from, to};
    if (segment.TrimHorizontal(family.startTrim, family.endTrim, gap / 2))
        geAddItemLine(segment.start, segment.end, out, 0);
}

// One x where a crossing list enters or leaves the boundary.
struct CrossingRecord {
    double x = 0.0;
    // Meant for a walk from left to right; GapSegments reads it the other way round when it walks
    // back.
    bool entering = false;
};

using Records = std::array<CrossingRecord, 3 * kGeHatchMaxCrossings>;

// Crossings at even places enter and those at odd places leave. Crossings at 10 and 30 with a
// shrink of 2 become 12 entering and 28 leaving. A span narrower than twice the shrink gets its
// records in reverse order, which lowers the depth between them, so it yields no line.
void AddRecords(const Crossings& crossings, int count, double shrink, Records& records, int& n)
{
    for (int i = 0; i + 1 < count; i += 2) {
        records[static_cast<size_t>(n++)] = {crossings[static_cast<size_t>(i)].x + shrink, true};
        records[static_cast<size_t>(n++)] = {crossings[static_cast<size_t>(i) + 1].x - shrink, false};
    }
}

// The parts of the scan line at y where the centre line shrunk by the gap and both companions
// are inside. False when the crossings were too few to say anything.
bool GapSegments(const CYqList& boundary, double y, const CGeRect& r, const CGeHatchFamily& family, double gap,
                 bool descending, CYqList& out, bool& cut)
{
    Crossings centre;
    Crossings upper;
    Crossings lower;
    const int c = ScanCrossings(boundary, y, r.left - 1, r.right + 1, centre, cut);
    const int u = ScanCrossings(boundary, y + gap, r.left - 1, r.right + 1, upper, cut);
    const int l = ScanCrossings(boundary, y - gap, r.left - 1, r.right + 1, lower, cut);
    Records records;
    int n = 0;
    // Only the centre line is shrunk, which keeps the clearance sideways; the companions a gap
    // above and below keep it vertically.
    AddRecords(centre, c, gap, records, n);
    AddRecords(upper, u, 0.0, records, n);
    AddRecords(lower, l, 0.0, records, n);
    // Three lists need a pair each before all can be inside at once, so fewer than six records
    // cannot give a line. The false result also keeps the caller's direction for the next scan
    // line.
    if (n < 6)
        return false;
    const auto end = records.begin() + n;
    if (descending)
        std::stable_sort(records.begin(), end, [](const CrossingRecord& a, const CrossingRecord& b) { return a.x > b.x; });
    else
        std::stable_sort(records.begin(), end, [](const CrossingRecord& a, const CrossingRecord& b) { return a.x < b.x; });
    // The depth counts the lists that are inside at the current x. With centre 12 to 28, upper 11
    // to 29 and lower 10 to 27 it reaches 3 at 12 and drops at 27, so the piece is 12 to 27, or 27
    // to 12 when descending.
    int depth = 0;
    double start = 0.0;
    for (auto record = records.begin(); record != end; ++record) {
        // Walking right to left, a leaving record is where the walk comes in.
        if (record->entering != descending) {
            if (++depth == 3)
                start = record->x;
            continue;
        }
        // The decrement stands first so that it runs for each closing record, whatever the length
        // test says.
        if (depth-- == 3 && std::fabs(record->x - start) > gap / 2)
            AppendTrimmed({start, y}, {record->x, y}, family, gap, out);
    }
    return true;
}

bool Finite(double v)
{
    return std::isfinite(v);
}

} // namespace

// Takes a off the left end and b off the right end, whichever way the line runs: with a = 1 and b
// = 2, 0 to 10 becomes 1 to 8, and 10 to 0 becomes 8 to 1. A line with no more than e left is
// refused and stays unchanged.
bool CGeLine::TrimHorizontal(double a, double b, double e)
{
    const double x0 = start.x;
    const double x1 = end.x;
    if (x1 > x0) {
        if (x1 - x0 - (a + b) <= e)
            return false;
        start.x = x0 + a;
        end.x = x1 - b;
        return true;
    }
    if (x0 - x1 - (a + b) <= e)
        return false;
    end.x = x1 + a;
    start.x = x0 - b;
    return true;
}

// Compacts in place, which works because the write position never passes the read position.
void geCrossingsDedup(std::span<CGePoint> points, int& count)
{
    const int n = std::clamp(count, 0, static_cast<int>(points.size()));
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const CGePoint& p = points[static_cast<size_t>(i)];
        if (kept > 0 && p == points[static_cast<size_t>(kept) - 1])
            continue;
        points[static_cast<size_t>(kept++)] = p;
    }
    // An odd last point has no partner and is dropped, so callers can step through the list in
    // pairs: 3, 3, 7, 9 becomes 3, 7.
    count = kept - kept % 2;
}

// Expects the boundary already turned by minus the family's angle, as the two functions below do,
// and turns the finished lines back. The output is cleared first, so it must not be the boundary
// list itself.
int geHatchLines(const CGeHatchFamily& family, const CYqList& boundary, CYqList& out, bool* cut)
{
    out.Clear();
    bool wasCut = false;
    if (cut)
        *cut = false;
    CGeRect r;
    geLineListExtents(boundary, r);
    // A spacing of zero would put every scan line at the same y, so it is refused along with
    // values that are not finite.
    const bool usable = family.spacing > 0.0 && Finite(family.spacing) && Finite(family.angle) &&
                        Finite(family.gap) && Finite(family.offset) && Finite(family.topMargin) &&
                        Finite(family.startTrim) && Finite(family.endTrim) && Finite(r.left) && Finite(r.right) &&
                        Finite(r.bottom) && Finite(r.top) && boundary.First();
    if (!usable)
        return 0;
    const double gap = family.gap > 0.0 ? family.gap : 0.0;
    // Without an offset the gap is added, so that the lower companion of the first line, at y -
    // gap, still lies above the bottom.
    const double first = r.bottom + family.offset + kGeHatchFirstLift + (family.offset == 0.0 ? gap : 0.0);
    const double limit = r.top - family.topMargin;
    bool reversed = false;   // every second scan line runs right to left
    bool descending = true;  // with a gap: the first line that has crossings is walked right to left
    Crossings crossings;
    for (int64_t k = 0;; ++k) {
        // Computed from the line number rather than by repeated addition, so rounding errors do
        // not pile up over many lines.
        const double y = first + static_cast<double>(k) * family.spacing;
        if (!(y < limit))
            break;
        if (k == kGeHatchMaxScanLines) {
            wasCut = true;
            break;
        }
        if (gap > 0.0) {
            // The direction changes only after a line with enough crossings, whereas without a gap
            // it changes after every scan line, even an empty one.
            if (GapSegments(boundary, y, r, family, gap, descending, out, wasCut))
                descending = !descending;
            continue;
        }
        const int n = ScanCrossings(boundary, y, r.left - 1, r.right + 1, crossings, wasCut);
        // The count is even, so reversing keeps the pairs: 1, 4, 6, 9 becomes 9, 6 and 4, 1.
        if (reversed)
            std::reverse(crossings.begin(), crossings.begin() + n);
        for (int i = 0; i + 1 < n; i += 2) {
            const CGePoint& a = crossings[static_cast<size_t>(i)];
            const CGePoint& b = crossings[static_cast<size_t>(i) + 1];
            if (std::fabs(b.x - a.x) > 0.0)
                AppendTrimmed(a, b, family, 0.0, out);
        }
        reversed = !reversed;
    }
    if (out.First() && family.angle != 0.0)
        geLineListRotate(out, family.angle);
    if (cut)
        *cut = wasCut;
    int made = 0;
    for (const CYqObject* item = out.First(); item; item = item->Next())
        ++made;
    return made;
}

int geHatchPlines(const CGeHatchFamily& family, const CYqList& plines, CYqList& out, bool all, bool* cut)
{
    CYqList boundary;
    gePlineListToLines(boundary, plines, all);
    // Turning the copied boundary instead of the hatch lets every scan line be horizontal.
    geLineListRotate(boundary, -family.angle);
    return geHatchLines(family, boundary, out, cut);
}

int geHatchRegenBuffer(const CGeHatchFamily& family, const CRegenBuffer& buffer, CYqList& out, bool* cut)
{
    CYqList boundary;
    uint32_t first = 0;
    // Counts past the buffer's room are never read through.
    const uint32_t polygons = std::min(buffer.polygonCount, kGeRegenMaxPolygons);
    const uint32_t held = std::min(buffer.pointCount, kGeRegenMaxPoints);
    for (uint32_t i = 0; buffer.IsAllocated() && i < polygons; ++i) {
        const uint32_t n = buffer.polygonCounts[i];
        // first never exceeds held, so the subtraction cannot wrap. A polygon that does not fit
        // ends the loop, since the start of each later one depends on the counts before it.
        if (n > held - first)
            break;
        const CGePoint* p = buffer.points.get() + first;
        // Advanced before the test below, so that the points of a skipped polygon are passed over
        // too.
        first += n;
        if (n < 2 || !(buffer.polygonFlags[i] & kRegenClosed))
            continue;
        for (uint32_t k = 1; k < n; ++k)
            geAddItemLine(p[k - 1], p[k], boundary, 0);
        // The closing edge, from the last point back to the first; without it scan lines could
        // miss a crossing and pair wrongly.
        geAddItemLine(p[n - 1], p[0], boundary, 0);
    }
    geLineListRotate(boundary, -family.angle);
    return geHatchLines(family, boundary, out, cut);
}
