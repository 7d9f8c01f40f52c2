// CGePolyline offset and chord reduction.
#include "engine/geometry/ge_polyline.h"

#include "engine/geometry/ge_corner.h"

// Builds new polylines from the vertices of an existing one. Offset shifts each corner by looking
// at its neighbours, so it collects the results in a separate polyline and assigns them at the
// end; moving vertices in place would feed already shifted neighbours into the next corner. Reduce
// leaves its source alone and appends to the target the vertices that chords within the tolerance
// need.
bool CGePolyline::Offset(double d)
{
    if (count < 2)
        return false;
    CGePolyline moved;
    const CGeVertex* first = FirstVertex();
    const CGeVertex* last = LastVertex();
    for (const CGeVertex* v = first; v; v = v->NextVertex()) {
        const CGeVertex* previous = v->PreviousVertex() ? v->PreviousVertex() : (closed ? last : nullptr);
        const CGeVertex* next = v->NextVertex() ? v->NextVertex() : (closed ? first : nullptr);
        CGePoint out;
        geOffsetCorner(previous ? &previous->point : nullptr, next ? &next->point : nullptr, v->point, d, out);
        moved.AddVertex(out, 0, 0.0, 0.0);
    }
    moved.closed = closed;
    Assign(moved);
    return true;
}

int CGePolyline::Reduce(CGePolyline& target, double t) const
{
    if (count < 2 || &target == this)
        return 0;
    const CGeVertex* anchor = FirstVertex();
    target.AddVertex(anchor->point, 0, 0.0, 0.0);
    int appended = 1;
    // The chord to the next vertex always fits, so a failing chord always has a fitting one
    // before it.
    const CGeVertex* fitting = nullptr;
    const CGeVertex* b = anchor->NextVertex();
    for (;;) {
        if (ChordFits(anchor, b, t)) {
            if (!b->NextVertex()) {
                target.AddVertex(b->point, 0, 0.0, 0.0);
                return appended + 1;
            }
            fitting = b;
            b = b->NextVertex();
        } else {
            target.AddVertex(fitting->point, 0, 0.0, 0.0);
            ++appended;
            anchor = fitting;
            // This is the vertex whose chord just failed, now tried from the nearer anchor, so
            // each failure still moves the walk forward.
            b = anchor->NextVertex();
        }
    }
}
