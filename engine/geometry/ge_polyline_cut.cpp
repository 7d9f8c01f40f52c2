// CGePolyline operations along the stored distances: inserting a vertex, starting elsewhere,
// trimming the ends, copying a range and splitting into pieces of equal length.
#include "engine/geometry/ge_polyline.h"

#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <memory>

namespace {

// The point at distance s between a at distance da and b at distance db.
CGePoint Interpolate(const CGePoint& a, double da, const CGePoint& b, double db, double s)
{
    return a + ((s - da) / (db - da)) * (b - a);
}

} // namespace

CGeVertex* CGePolyline::InsertAtDistance(double s)
{
    CGeVertex* v = FirstVertex();
    if (!v)
        return nullptr;
    for (; v->NextVertex(); v = v->NextVertex()) {
        CGeVertex* next = v->NextVertex();
        if (v->distance == s)
            return v;
        if (next->distance == s)
            return next;
        if (v->distance < s && s < next->distance) {
            auto made = std::make_unique<CGeVertex>(
                Interpolate(v->point, v->distance, next->point, next->distance, s), 0, 0.0, 0.0);
            made->distance = s;
            CGeVertex* inserted = vertices.InsertAfter(v, std::move(made));
            ++count;
            return inserted;
        }
    }
    if (!closed)
        return nullptr;
    CGeVertex* first = FirstVertex();
    const double total = v->distance + geDistance(v->point, first->point);
    first->distance = total;
    if (s == v->distance)
        return v;
    if (s == total)
        return first;
    if (!(v->distance < s && s < total))
        return nullptr;
    auto* inserted = new CGeVertex(Interpolate(v->point, v->distance, first->point, total, s), 0, 0.0, 0.0);
    inserted->distance = s;
    Append(inserted);
    return inserted;
}

bool CGePolyline::StartAt(CGeVertex* v)
{
    if (!v || !vertices.Contains(v) || v == FirstVertex())
        return false;
    // Each vertex before v moves behind the last; under the merge rule one that coincides with
    // the last goes instead (the repeated first point of an explicitly closed outline).
    const bool merge = geState().geMergeVertices;
    while (FirstVertex() != v) {
        CGeVertex* moving = FirstVertex();
        if (merge && geCoincide(moving->point, LastVertex()->point))
            DeleteVertex(moving);
        else
            vertices.MoveToEnd(moving);
    }
    return true;
}

bool CGePolyline::CutStart(double s, const CGePoint& point)
{
    CGeVertex* first = FirstVertex();
    if (!first || !(first->distance < s))
        return false;
    // The vertex that stays first is the one before the first vertex lying beyond s.
    CGeVertex* beyond = first->NextVertex();
    while (beyond && s >= beyond->distance)
        beyond = beyond->NextVertex();
    if (!beyond)
        return false;
    CGeVertex* keep = beyond->PreviousVertex();
    while (FirstVertex() != keep)
        DeleteVertex(FirstVertex());
    keep->point = point;
    return true;
}

bool CGePolyline::CutEnd(double s, const CGePoint& point)
{
    CGeVertex* last = LastVertex();
    if (!last || !(s < last->distance))
        return false;
    CGeVertex* before = last->PreviousVertex();
    while (before && s <= before->distance)
        before = before->PreviousVertex();
    if (!before)
        return false;
    CGeVertex* keep = before->NextVertex();
    while (LastVertex() != keep)
        DeleteVertex(LastVertex());
    keep->point = point;
    return true;
}

bool CGePolyline::CopyRange(const CGePolyline& source, double s1, double s2)
{
    if (&source == this)
        return false;
    Clear();
    bool started = false;
    for (const CGeVertex* v = source.FirstVertex(); v && v->NextVertex(); v = v->NextVertex()) {
        const CGeVertex* next = v->NextVertex();
        if (!started) {
            if (s1 == v->distance)
                AddVertex(v->point, 0, 0.0, 0.0);
            else if (v->distance < s1 && s1 < next->distance)
                AddVertex(Interpolate(v->point, v->distance, next->point, next->distance, s1), 0, 0.0, 0.0);
            else
                continue;
            started = true;
        }
        if (s2 == next->distance) {
            AddVertex(next->point, 0, 0.0, 0.0);
            return true;
        }
        if (v->distance < s2 && s2 < next->distance) {
            AddVertex(Interpolate(v->point, v->distance, next->point, next->distance, s2), 0, 0.0, 0.0);
            return true;
        }
        AddVertex(next->point, 0, 0.0, 0.0);
    }
    return false;
}

int CGePolyline::SplitEqual(int n, CYqList& list) const
{
    if (n < 2 || n > kGeSplitMaxParts)
        return 0;
    const double total = Length();
    if (!(total > 0.0))
        return 0;
    const double piece = total / n;
    const CGeVertex* first = FirstVertex();

    int made = 0;
    auto work = std::make_unique<CItemPline>(0);
    const auto finishPiece = [&] {
        if (work->Count() > 1 && list.Append(std::move(work)))
            ++made;
        work = std::make_unique<CItemPline>(0);
    };
    work->AddVertex(first->point, 0, 0.0, 0.0);
    // Cuts go at whole multiples of the piece length, never at the end: whatever rounding leaves
    // over belongs to the last piece, so there are always n of them. A closed polyline is walked
    // round its closing segment as well.
    int cuts = 0;
    double walked = 0.0;
    for (const CGeVertex* v = first; v; v = v->NextVertex()) {
        const CGeVertex* next = v->NextVertex();
        if (!next && !closed)
            break;
        const CGePoint& a = v->point;
        const CGePoint& b = next ? next->point : first->point;
        const double length = geDistance(a, b);
        bool cutAtEnd = false;
        while (length > 0.0 && cuts < n - 1) {
            const double target = (cuts + 1) * piece;
            if (target > walked + length)
                break;
            const double t = (target - walked) / length;
            const CGePoint cut = t >= 1.0 ? b : a + t * (b - a);
            work->AddVertex(cut, 0, 0.0, 0.0);
            finishPiece();
            work->AddVertex(cut, 0, 0.0, 0.0);
            ++cuts;
            cutAtEnd = t >= 1.0;
        }
        walked += length;
        if (!cutAtEnd)
            work->AddVertex(b, 0, 0.0, 0.0);
    }
    finishPiece();
    return made;
}
