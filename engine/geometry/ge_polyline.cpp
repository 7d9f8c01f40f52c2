// CGePolyline: appending under the merge rule, editing of the vertex list and transforms.
#include "engine/geometry/ge_polyline.h"

#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>
#include <memory>

void CGePolyline::Clear()
{
    vertices.Clear();
    count = 0;
    closed = false;
}

// Appends without the merge test. The count rises only when the list accepts the vertex, which
// keeps the two in step.
CGeVertex* CGePolyline::Append(CGeVertex* vertex)
{
    if (!vertices.Append(vertex))
        return nullptr;
    ++count;
    return vertex;
}

void CGePolyline::DeleteVertex(CGeVertex* vertex)
{
    if (vertices.Delete(vertex))
        --count;
}

// On a merge the existing last vertex is returned unchanged and the value and reals passed in are
// dropped. A caller that must know whether a vertex was added compares count before and after, as
// Assign does.
CGeVertex* CGePolyline::AddVertex(const CGePoint& point, int32_t value, double real1, double real2)
{
    CGeVertex* last = LastVertex();
    if (last && geState().geMergeVertices && geCoincide(point, last->point))
        return last;
    return Append(new CGeVertex(point, value, real1, real2));
}

CGeVertex* CGePolyline::AddPoint(double x, double y, double real1)
{
    return AddVertex({x, y}, 0, real1, 0.0);
}

// The merge rule is not applied at this end, so the new vertex may coincide with the old first
// one.
CGeVertex* CGePolyline::PrependVertex(const CGePoint& point, double real1, double real2)
{
    CGeVertex* vertex = vertices.Prepend(std::make_unique<CGeVertex>(point, 0, real1, real2));
    ++count;
    return vertex;
}

void CGePolyline::CloseByFirstPoint()
{
    const CGeVertex* first = FirstVertex();
    if (!first || geCoincide(LastVertex()->point, first->point))
        return;
    // Goes past AddVertex to add the repeated vertex whatever the merge setting. A closed square
    // of 4 vertices becomes 5 with the flag off, since the closing side is now drawn by the
    // vertices themselves.
    Append(new CGeVertex(first->point, 0, 0.0, 0.0));
    closed = false;
}

CGeVertex* CGePolyline::RemoveLast()
{
    // The only vertex left is never removed. Going from 3 to 2 keeps the closed flag, going from 2
    // to 1 clears it.
    if (count < 2)
        return nullptr;
    DeleteVertex(LastVertex());
    if (count < 2)
        closed = false;
    return LastVertex();
}

void CGePolyline::SetPoints(std::span<const CGePoint> points, bool isClosed)
{
    Clear();
    if (points.size() < 2)
        return;
    for (const CGePoint& p : points)
        AddVertex(p, 0, 0.0, 0.0);
    closed = isClosed && points.size() > 2;
}

// The corners run clockwise from the lower left when y points up. With merging on, a rectangle of
// no width or height ends with fewer than four vertices.
void CGePolyline::SetRect(const CGeRect& rect)
{
    Clear();
    AddPoint(rect.left, rect.bottom, 0.0);
    AddPoint(rect.left, rect.top, 0.0);
    AddPoint(rect.right, rect.top, 0.0);
    AddPoint(rect.right, rect.bottom, 0.0);
    closed = true;
}

void CGePolyline::Assign(const CGePolyline& other)
{
    // Without this test, Clear would empty the source before it is copied.
    if (&other == this)
        return;
    Clear();
    for (const CGeVertex* v = other.FirstVertex(); v; v = v->NextVertex()) {
        const int32_t before = count;
        CGeVertex* added = AddVertex(v->point, v->value, v->real1, v->real2);
        // AddVertex takes no distance, so it is set here, but only on a new vertex. After a merge,
        // added is the earlier vertex, which keeps its own.
        if (count != before)
            added->distance = v->distance;
    }
    closed = other.closed;
}

int CGePolyline::AppendPoints(const CGePolyline& other)
{
    // The other may be this polyline: only the vertices that were there at the start are read.
    const CGeVertex* end = other.LastVertex();
    int appended = 0;
    for (const CGeVertex* v = other.FirstVertex(); v; v = v->NextVertex()) {
        const int32_t before = count;
        AddVertex(v->point, 0, 0.0, 0.0);
        // Adds 0 for a merged vertex, so with merging on, a joint shared by both polylines is kept
        // once and not counted.
        appended += count - before;
        if (v == end)
            break;
    }
    return appended;
}

void CGePolyline::Move(double dx, double dy)
{
    for (CGeVertex* v = FirstVertex(); v; v = v->NextVertex()) {
        v->point.x += dx;
        v->point.y += dy;
    }
}

void CGePolyline::Rotate(const CGePoint& centre, double angle)
{
    RotateMove(centre, {}, angle);
}

void CGePolyline::RotateMove(const CGePoint& base, const CGePoint& offset, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (CGeVertex* v = FirstVertex(); v; v = v->NextVertex()) {
        // Both differences are taken before the point is written, as each new coordinate needs
        // both old ones. With base (1, 1), no offset and a quarter turn, (3, 1) gives dx 2, dy 0
        // and lands on (1, 3).
        const double dx = v->point.x - base.x;
        const double dy = v->point.y - base.y;
        v->point.x = base.x + offset.x + c * dx - s * dy;
        v->point.y = base.y + offset.y + s * dx + c * dy;
    }
}

// A negative factor mirrors about the base and 1 leaves that axis alone: with base x 10 and fx 2,
// x 13 becomes 16.
void CGePolyline::Scale(const CGePoint& base, double fx, double fy)
{
    for (CGeVertex* v = FirstVertex(); v; v = v->NextVertex()) {
        v->point.x = base.x + fx * (v->point.x - base.x);
        v->point.y = base.y + fy * (v->point.y - base.y);
    }
}

void CGePolyline::Transform(const CGeXform* chain)
{
    for (CGeVertex* v = FirstVertex(); v; v = v->NextVertex())
        geXformPoint(v->point, chain);
}
