// Point and line items and the functions on whole point and line lists.
#include "engine/geometry/ge_pointlist.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

void Rotate(CGePoint& p, double c, double s)
{
    const double x = p.x;
    p.x = c * x - s * p.y;
    p.y = s * x + c * p.y;
}

// Grows the extents by a point; the first point sets them.
void Extend(CGeRect& r, bool& any, const CGePoint& p)
{
    if (!any) {
        r = {p.x, p.y, p.x, p.y};
        any = true;
        return;
    }
    r.left = std::min(r.left, p.x);
    r.bottom = std::min(r.bottom, p.y);
    r.right = std::max(r.right, p.x);
    r.top = std::max(r.top, p.y);
}

// Ascending parameters; a parameter that is no number sorts last, so the order stays strict.
bool ParameterBefore(const std::unique_ptr<CYqObject>& a, const std::unique_ptr<CYqObject>& b)
{
    const double pa = static_cast<const CItemPoint&>(*a).parameter;
    const double pb = static_cast<const CItemPoint&>(*b).parameter;
    return !std::isnan(pa) && (std::isnan(pb) || pa < pb);
}

CGeRect NormalisedRect(const CGeLine& line)
{
    return {std::min(line.start.x, line.end.x), std::min(line.start.y, line.end.y), std::max(line.start.x, line.end.x),
            std::max(line.start.y, line.end.y)};
}

// Touching counts as overlapping.
bool RectsOverlap(const CGeRect& a, const CGeRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// A successor that starts where the segment ends and goes on without folding back.
bool ContinuesFrom(const CItemLine& s, const CItemLine& n, double t)
{
    return std::abs(n.start.x - s.end.x) <= t && std::abs(n.start.y - s.end.y) <= t &&
           std::abs(geDeflectionAngle(s.start, n.start, n.end)) < kGeOverlapFoldBack;
}

// The stretch of s along which l runs within t of it, into out; false when their bands do not
// meet.
bool OverlapStretch(const CGeLine& s, const CGeLine& l, double t, CGeLine& out)
{
    const double direction = geAngle(s.start, s.end);
    CGeLine a = s;
    CGeLine b = l;
    a.Rotate(s.start, -direction);
    b.Rotate(s.start, -direction);
    CGePolyline bandA;
    CGePolyline bandB;
    a.WidthOutline(t, bandA);
    b.WidthOutline(t, bandB);
    const int count = std::min(geIntersectPolys(bandA, bandB, 0), kGeOverlapPoints);
    if (count == 0)
        return false;
    double low = 0.0;
    double high = 0.0;
    for (int i = 0; i < count; ++i) {
        CGePoint p;
        geInterGetPoint(i, p);
        low = i == 0 ? p.x : std::min(low, p.x);
        high = i == 0 ? p.x : std::max(high, p.x);
    }
    out = {{low, s.start.y}, {high, s.start.y}};
    out.Rotate(s.start, direction);
    return true;
}

} // namespace

CItemPoint* geAddItemPoint(const CGePoint& point, CYqList& list, int32_t tag)
{
    return list.Append(std::make_unique<CItemPoint>(point, tag, 0.0));
}

CItemPoint* geAddItemPointXY(CYqList& list, double x, double y, double parameter)
{
    return list.Append(std::make_unique<CItemPoint>(CGePoint{x, y}, 0, parameter));
}

void gePointListRotate(CYqList& list, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (CYqObject* item = list.First(); item; item = item->Next())
        Rotate(static_cast<CItemPoint&>(*item), c, s);
}

bool gePointListSortUnique(CYqList& list)
{
    if (list.Count() <= 2)
        return false;
    // Sorting the detached items keeps long lists at n log n; the list's own sort swaps
    // neighbours.
    std::vector<std::unique_ptr<CYqObject>> items = list.DetachAll();
    std::stable_sort(items.begin(), items.end(), ParameterBefore);
    const CItemPoint* kept = nullptr;
    size_t remaining = 0;
    for (auto& item : items) {
        const auto* point = static_cast<const CItemPoint*>(item.get());
        if (kept && point->parameter == kept->parameter)
            continue; // deleted with the vector
        kept = list.Append(std::unique_ptr<CItemPoint>(static_cast<CItemPoint*>(item.release())));
        ++remaining;
    }
    return remaining > 2;
}

void gePointListExtents(const CYqList& list, CGeRect& out)
{
    out = {};
    bool any = false;
    for (const CYqObject* item = list.First(); item; item = item->Next()) {
        if (const auto* vertex = dynamic_cast<const CGeVertex*>(item))
            Extend(out, any, vertex->point);
        else if (const auto* point = dynamic_cast<const CItemPoint*>(item))
            Extend(out, any, *point);
    }
}

CItemLine* geAddItemLine(const CGePoint& start, const CGePoint& end, CYqList& list, int32_t tag)
{
    return list.Append(std::make_unique<CItemLine>(CGeLine{start, end}, tag));
}

int geLineListCopy(const CYqList& source, CYqList& target)
{
    // The target may be the source: only the items there at the start are copied.
    const CYqObject* end = source.Last();
    int copied = 0;
    for (const CYqObject* item = source.First(); item; item = item->Next()) {
        const auto& line = static_cast<const CItemLine&>(*item);
        if (target.Append(std::make_unique<CItemLine>(line, line.tag)))
            ++copied;
        if (item == end)
            break;
    }
    return copied;
}

void geLineListRotate(CYqList& list, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (CYqObject* item = list.First(); item; item = item->Next()) {
        auto& line = static_cast<CItemLine&>(*item);
        Rotate(line.start, c, s);
        Rotate(line.end, c, s);
    }
}

void geLineListExtents(const CYqList& list, CGeRect& out)
{
    out = {};
    bool any = false;
    for (const CYqObject* item = list.First(); item; item = item->Next()) {
        const auto& line = static_cast<const CItemLine&>(*item);
        Extend(out, any, line.start);
        Extend(out, any, line.end);
    }
}

int geLineListOverlaps(const CYqList& list, double t, CYqList& out)
{
    // The output may be the list itself: only the items there at the start are searched.
    const CYqObject* last = list.Last();
    int added = 0;
    for (const CYqObject* item = list.First(); item; item = item->Next()) {
        const auto& s = static_cast<const CItemLine&>(*item);
        if (item == last)
            break;
        // Grown by t, so that a segment alongside a level or upright one, within t of it, is
        // compared as well.
        CGeRect rect = NormalisedRect(s);
        rect = {rect.left - t, rect.bottom - t, rect.right + t, rect.top + t};
        const CYqObject* other = item->Next();
        if (ContinuesFrom(s, static_cast<const CItemLine&>(*other), t))
            other = other == last ? nullptr : other->Next();
        for (; other; other = other == last ? nullptr : other->Next()) {
            const auto& l = static_cast<const CItemLine&>(*other);
            CGeLine stretch;
            if (RectsOverlap(rect, NormalisedRect(l)) && OverlapStretch(s, l, t, stretch)) {
                static_cast<void>(out.Append(std::make_unique<CItemLine>(stretch, 0)));
                ++added;
            }
        }
    }
    return added;
}
