// The regeneration buffer's storage and the adders that write polygons into a target buffer.
#include "engine/geometry/ge_regen.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"

#include <algorithm>
#include <cmath>

namespace {

// True when n more points in p more polygons fit; otherwise the buffer is marked cut.
bool Room(CRegenBuffer& buffer, uint64_t n, uint64_t p)
{
    // The request is compared with the room left instead of being added to the count, and in 64
    // bits, so a huge request cannot wrap round and seem to fit.
    if (buffer.IsAllocated() && n <= buffer.PointsLeft() && p <= buffer.PolygonsLeft())
        return true;
    buffer.cut = true;
    return false;
}

} // namespace

void CRegenBuffer::Alloc()
{
    points = std::make_unique<CGePoint[]>(kGeRegenMaxPoints);
    polygonCounts = std::make_unique<uint32_t[]>(kGeRegenMaxPolygons);
    polygonFlags = std::make_unique<uint8_t[]>(kGeRegenFlagSlots);
    devicePoints = std::make_unique<CGeDevicePoint[]>(kGeRegenMaxDevicePoints);
    Reset();
    // These two are set here but not in Reset, so they survive from one regeneration to the next.
    mode = 0;
    painterValue = 0;
}

void CRegenBuffer::Reset()
{
    // The arrays are kept and their old contents stay in place; the counts alone decide what is
    // valid.
    pointCount = 0;
    polygonCount = 0;
    devicePointCount = 0;
    cut = false;
    plainOutline = false;
}

uint32_t CRegenBuffer::PointsLeft() const
{
    return IsAllocated() ? kGeRegenMaxPoints - pointCount : 0;
}

uint32_t CRegenBuffer::PolygonsLeft() const
{
    return IsAllocated() ? kGeRegenMaxPolygons - polygonCount : 0;
}

std::span<const CGePoint> CRegenBuffer::PolygonPoints(uint32_t i) const
{
    if (i >= polygonCount)
        return {};
    // Polygons lie end to end in one point array with no stored offsets. With counts 4, 3 and 5,
    // polygon 2 starts at point 7. This works only while the counts add up to pointCount, which
    // each adder must preserve. The span points into the buffer, so Alloc invalidates it.
    uint32_t first = 0;
    for (uint32_t k = 0; k < i; ++k)
        first += polygonCounts[k];
    return {points.get() + first, polygonCounts[i]};
}

bool CRegenBuffer::AppendPolygon(std::span<const CGePoint> polygon, uint8_t flags)
{
    if (!Room(*this, polygon.size(), 1))
        return false;
    std::copy(polygon.begin(), polygon.end(), points.get() + pointCount);
    pointCount += static_cast<uint32_t>(polygon.size());
    // An empty polygon still takes a slot, with a count of 0.
    polygonCounts[polygonCount] = static_cast<uint32_t>(polygon.size());
    polygonFlags[polygonCount] = flags;
    ++polygonCount;
    return true;
}

bool CRegenBuffer::AddPoint(CRegenBuffer* target, const CGePoint& p)
{
    return target && target->AppendPolygon(std::span(&p, 1), 0);
}

bool CRegenBuffer::AddSegment(CRegenBuffer* target, const CGePoint& p1, const CGePoint& p2)
{
    const std::array<CGePoint, 2> segment{p1, p2};
    return target && target->AppendPolygon(segment, 0);
}

bool CRegenBuffer::AddWideSegment(CRegenBuffer* target, const CGePoint& p1, const CGePoint& p2, double w)
{
    if (!target)
        return false;
    if (!(w > 0.0))
        return true;
    // A quarter turn from the segment's direction gives the side offset of half the width. For
    // (0,0) to (10,0) with w = 2 it is (0,1), and the band runs (0,-1), (0,1), (10,1), (10,-1), in
    // order round the outline so that its edges do not cross.
    const double normal = geAngle(p1, p2) + kGeHalfPi;
    const CGePoint side{w / 2 * std::cos(normal), w / 2 * std::sin(normal)};
    const std::array<CGePoint, 4> band{p1 - side, p1 + side, p2 + side, p2 - side};
    return target->AppendPolygon(band, kRegenFilledAlone);
}

bool CRegenBuffer::AddPolyline(const CGePolyline& polyline, CRegenBuffer& buffer, uint8_t flags)
{
    const uint32_t n = static_cast<uint32_t>(std::max(polyline.Count(), 0));
    if (!Room(buffer, n, 1))
        return false;
    CGePoint* out = buffer.points.get() + buffer.pointCount;
    uint32_t written = 0;
    for (const CGeVertex* v = polyline.FirstVertex(); v && written < n; v = v->NextVertex())
        out[written++] = v->point;
    // The number actually written is recorded, not n, so the counts still match the points if the
    // vertex chain ends early.
    buffer.pointCount += written;
    buffer.polygonCounts[buffer.polygonCount] = written;
    buffer.polygonFlags[buffer.polygonCount] = flags;
    ++buffer.polygonCount;
    return true;
}

bool CRegenBuffer::AddPlines(CRegenBuffer* target, uint8_t flags, const CYqList& list)
{
    if (!target)
        return false;
    uint64_t n = 0;
    uint64_t items = 0;
    // A first pass only counts, so that room for the whole list is settled before anything is
    // written. The casts are unchecked: the list must hold nothing but CItemPline items.
    for (const CYqObject* item = list.First(); item; item = item->Next()) {
        n += static_cast<uint64_t>(std::max(static_cast<const CItemPline*>(item)->Count(), 0));
        ++items;
    }
    // A fill group cut short would lose its last mark, so the list goes in whole or not at all.
    if (!Room(*target, n, items))
        return false;
    // Filling implies closing. The group marks are left out here because they belong only to the
    // ends of the group, which are known after the loop.
    const uint8_t each = (flags & kRegenFilled) ? kRegenFilled | kRegenClosed : (flags & kRegenClosed) ? kRegenClosed : 0;
    const uint32_t first = target->polygonCount;
    for (const CYqObject* item = list.First(); item; item = item->Next())
        AddPolyline(*static_cast<const CItemPline*>(item), *target, each);
    // An empty list adds nothing, and without this test the marks would land on a polygon from an
    // earlier call. A list of one polyline gets both marks, which makes its flags equal to
    // kRegenFilledAlone.
    if ((flags & kRegenFilled) && target->polygonCount > first) {
        target->polygonFlags[first] |= kRegenFirst;
        target->polygonFlags[target->polygonCount - 1] |= kRegenLast;
    }
    return true;
}

bool CRegenBuffer::AppendCurrent(const CRegenBuffer* target, CRegenBuffer& b)
{
    if (!target || !target->IsAllocated())
        return false;
    // Counts taken first: the target may be b itself.
    const uint32_t n = target->pointCount;
    const uint32_t p = target->polygonCount;
    const int32_t d = target->devicePointCount;
    // Room knows nothing of device points, so their capacity is tested here and the cut flag set
    // for them too. The subtraction keeps the comparison from overflowing.
    if (!Room(b, n, p) || d > kGeRegenMaxDevicePoints - b.devicePointCount) {
        b.cut = true;
        return false;
    }
    std::copy_n(target->points.get(), n, b.points.get() + b.pointCount);
    std::copy_n(target->polygonCounts.get(), p, b.polygonCounts.get() + b.polygonCount);
    std::copy_n(target->polygonFlags.get(), p, b.polygonFlags.get() + b.polygonCount);
    std::copy_n(target->devicePoints.get(), d, b.devicePoints.get() + b.devicePointCount);
    // The counts move only after the four copies, since they give the place where each copy
    // starts.
    b.pointCount += n;
    b.polygonCount += p;
    b.devicePointCount += d;
    return true;
}

int CGePolyline::AppendRegenPoints(const CRegenBuffer* target, double t)
{
    if (!target || target->polygonCount == 0)
        return 0;
    // AddVertex takes no tolerance argument, so t is lent to it through the shared geometry state.
    // The old value has to be put back on every way out, or later geometry would run with t; a
    // negative t keeps the current tolerance.
    double& tolerance = geState().gePointTol;
    const double saved = tolerance;
    if (t >= 0.0)
        tolerance = t;
    const int before = Count();
    // Only the first polygon is taken; later ones are ignored.
    for (const CGePoint& p : target->PolygonPoints(0))
        AddVertex(p, 0, 0.0, 0.0);
    tolerance = saved;
    // Measured from the vertex count, so it tells what was really added, not how many points were
    // offered.
    return Count() - before;
}
