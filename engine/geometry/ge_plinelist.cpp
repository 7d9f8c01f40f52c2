// Building, measuring and transforming polyline lists.
#include "engine/geometry/ge_plinelist.h"

#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_state.h"

#include <cmath>
#include <memory>

namespace {

// Builds, measures and transforms lists by walking them from First through Next and casting each
// item to CItemPline. The cast is unchecked, so a list holding another item type must not be
// passed in. The builders fill a new item completely before appending it, and the whole-list
// functions leave the vertex work to the item's own methods, except for rotation, which rewrites
// the vertices here. An empty list is valid throughout and yields zero, false or no change.
CItemPline* AsPline(CYqObject* item) { return static_cast<CItemPline*>(item); }
const CItemPline* AsPline(const CYqObject* item) { return static_cast<const CItemPline*>(item); }

// Ownership moves to the list; the returned pointer is only borrowed and ends with the item.
CItemPline* AppendItem(CYqList& list, std::unique_ptr<CItemPline> item) { return list.Append(std::move(item)); }

// Every vertex p becomes base + offset + R (p - base), R given by its cosine and sine.
void RotateMoveAll(CYqList& list, const CGePoint& base, const CGePoint& offset, double c, double s)
{
    for (CYqObject* item = list.First(); item; item = item->Next())
        for (CGeVertex* v = AsPline(item)->FirstVertex(); v; v = v->NextVertex()) {
            // Both differences are taken before either coordinate is written, since each new
            // coordinate needs both old ones. With base (1,0), no offset and a quarter turn (c =
            // 0, s = 1), the point (2,0) has dx = 1, dy = 0 and becomes (1,1).
            const double dx = v->point.x - base.x;
            const double dy = v->point.y - base.y;
            v->point.x = base.x + offset.x + c * dx - s * dy;
            v->point.y = base.y + offset.y + s * dx + c * dy;
        }
}

} // namespace

CItemPline* gePlineListAddEmpty(CYqList& list, int32_t tag)
{
    return AppendItem(list, std::make_unique<CItemPline>(tag));
}

CItemPline* gePlineListAdd(CYqList& list, const CGePolyline& polyline, int32_t tag)
{
    auto item = std::make_unique<CItemPline>();
    item->InitCopy(polyline, tag);
    return AppendItem(list, std::move(item));
}

CItemPline* gePlineListAddPoints(CYqList& list, std::span<const CGePoint> points, bool closed, int32_t tag)
{
    auto item = std::make_unique<CItemPline>();
    item->InitPoints(points, closed, tag);
    return AppendItem(list, std::move(item));
}

CItemPline* gePlineListAddCopy(CYqList& list, const CItemPline& item)
{
    // gePlineListAdd sees just the CGePolyline part of the item, so the tag has to be passed
    // beside it. The mark is not carried over.
    return gePlineListAdd(list, item, item.tag);
}

CItemPline* gePlineListAddSegment(CYqList& list, const CGePoint& p1, const CGePoint& p2)
{
    auto item = std::make_unique<CItemPline>();
    item->InitSegment(p1, p2);
    return AppendItem(list, std::move(item));
}

CItemPline* gePlineListAddPoint(CYqList& list, const CGePoint& point)
{
    auto item = std::make_unique<CItemPline>(0);
    item->AddVertex(point, 0, 0.0, 0.0);
    return AppendItem(list, std::move(item));
}

CItemPline* gePlineListAddBand(CYqList& list, const CGePoint& p1, const CGePoint& p2, double width)
{
    auto item = std::make_unique<CItemPline>();
    // A width that is not above 0 still appends an item, one without vertices.
    item->InitBand(p1, p2, width);
    return AppendItem(list, std::move(item));
}

int gePlineListCopy(CYqList& target, const CYqList& source, bool clear, int32_t tag)
{
    // If target and source are the same list, clearing empties the source as well and the result
    // is 0.
    if (clear)
        target.Clear();
    // A list copied onto itself must not walk into its own copies: the walk ends at the item
    // that was last when it began.
    const CYqObject* end = source.Last();
    int copied = 0;
    for (const CYqObject* item = source.First(); item; item = item->Next()) {
        if (gePlineListAdd(target, *AsPline(item), tag))
            ++copied;
        // With items A and B copied onto their own list, end is B: the walk appends copies of A
        // and B, stops at B and returns 2.
        if (item == end)
            break;
    }
    return copied;
}

void gePlineListCloseExplicit(CYqList& list)
{
    for (CYqObject* item = list.First(); item; item = item->Next()) {
        CItemPline& pline = *AsPline(item);
        if (!pline.IsClosed())
            continue;
        // The repeated first vertex takes over the closing segment from the flag: a closed A, B, C
        // becomes an open A, B, C, A. A closed item without vertices just loses its flag.
        pline.SetClosed(false);
        if (const CGeVertex* first = pline.FirstVertex())
            pline.AddVertex(first->point, first->value, first->real1, first->real2);
    }
}

int gePlineListToLines(CYqList& target, const CYqList& source, bool all)
{
    // The target is emptied before the source is read, so the two must be different lists.
    target.Clear();
    int made = 0;
    const auto addSegment = [&](const CGePoint& a, const CGePoint& b) {
        if (!geCoincide(a, b) && geAddItemLine(a, b, target, 0))
            ++made;
    };
    for (const CYqObject* item = source.First(); item; item = item->Next()) {
        const CItemPline& pline = *AsPline(item);
        const CGeVertex* first = pline.FirstVertex();
        if (!first || !(all || pline.IsClosed()))
            continue;
        for (const CGeVertex* v = first; v->NextVertex(); v = v->NextVertex())
            addSegment(v->point, v->NextVertex()->point);
        // Added for open items too when all is set. A triangle gives three segments, two vertices
        // give the segment there and the one back, and a single vertex pairs with itself and is
        // left out.
        addSegment(pline.LastVertex()->point, first->point);
    }
    return made;
}

void gePlineListExtents(const CYqList& list, CGeRect& out)
{
    out = {};
    // Marks whether out already holds a real extent. Joining the first item to the zero rectangle
    // would pull in the origin: an item spanning x from 5 to 8 would come out as 0 to 8.
    bool any = false;
    for (const CYqObject* item = list.First(); item; item = item->Next()) {
        const CItemPline& pline = *AsPline(item);
        if (!pline.FirstVertex())
            continue;
        CGeRect r;
        gePointListExtents(pline.Vertices(), r);
        if (any)
            geRectUnion(r, out);
        else
            out = r;
        any = true;
    }
}

double gePlineListLength(const CYqList& list)
{
    double sum = 0.0;
    for (const CYqObject* item = list.First(); item; item = item->Next())
        sum += AsPline(item)->Length();
    return sum;
}

double gePlineListArea(const CYqList& list)
{
    double sum = 0.0;
    // Areas add up whatever their direction or nesting: an outline of 100 around one of 20 gives
    // 120, not 80.
    for (const CYqObject* item = list.First(); item; item = item->Next())
        if (AsPline(item)->Count() > 2)
            sum += AsPline(item)->Area(true);
    return sum;
}

bool gePlineListCrossesRect(const CYqList& list, const CGeRect& rect)
{
    for (const CYqObject* item = list.First(); item; item = item->Next())
        if (AsPline(item)->CrossesRect(rect))
            return true;
    return false;
}

bool gePlineListFirstPoint(const CYqList& list, CGePoint& out)
{
    for (const CYqObject* item = list.First(); item; item = item->Next())
        if (const CGeVertex* first = AsPline(item)->FirstVertex()) {
            out = first->point;
            return true;
        }
    return false;
}

int64_t gePlineListVertexCount(const CYqList& list)
{
    // Summed in 64 bits, as the total over many items can exceed what an int holds.
    int64_t sum = 0;
    for (const CYqObject* item = list.First(); item; item = item->Next())
        sum += AsPline(item)->Count();
    return sum;
}

void gePlineListMove(CYqList& list, double dx, double dy)
{
    for (CYqObject* item = list.First(); item; item = item->Next())
        AsPline(item)->Move(dx, dy);
}

void gePlineListScale(CYqList& list, const CGePoint& base, double fx, double fy)
{
    // A negative factor mirrors the items about the base on that axis, and a factor of 0 flattens
    // them onto it.
    for (CYqObject* item = list.First(); item; item = item->Next())
        AsPline(item)->Scale(base, fx, fy);
}

void gePlineListRotate(CYqList& list, const CGePoint& base, double angle)
{
    // The cosine and sine are computed once and shared by all vertices; the empty braces are a
    // zero offset.
    RotateMoveAll(list, base, {}, std::cos(angle), std::sin(angle));
}

void gePlineListRotateMove(CYqList& list, const CGePoint& base, const CGePoint& offset, double angle)
{
    RotateMoveAll(list, base, offset, std::cos(angle), std::sin(angle));
}

void gePlineListDestroy(CYqList& list)
{
    // The pointers the builders returned for these items are invalid afterwards.
    list.Clear();
}
