// Point buffers: the process-wide lists, creation and deletion, single points and lines, the
// append rule, the two walks (a cursor of each walk per buffer), copies, transforms and curve
// fitting. None of these exports touches the error code.
#include "engine/api/api_ptbuf.h"

#include "engine/api/api_engine.h"
#include "engine/api/api_guard.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>
#include <memory>

namespace {

// The count is one for the engine, not one per buffer, so an adding call on any buffer overwrites
// what the call before it left. The reference lets callers assign to it directly.
int32_t& Added()
{
    return apiEngine().globals.pointBufferAdded;
}

// Appends one point with its values; false when the vertex rule merged it into the last one.
bool AppendVertex(CPtsBuffer& buffer, const CGePoint& p, int32_t value, double prm1, double prm2)
{
    // Edit runs before the vertex rule decides, so both walks start again even when the point is
    // merged and false comes back.
    CGePolyline& points = buffer.Edit();
    // A merge is read from the count: 3 before and 3 after means p went into the last point, 3 and
    // 4 means it became a new one.
    const int32_t before = points.Count();
    points.AddVertex(p, value, prm1, prm2);
    return points.Count() > before;
}

// False for an empty buffer, so a first point is not held back. Reading through Points leaves the
// walks alone, and the test is the == of CGePoint, not the kPtbufCoincide tolerance.
bool LastPointIs(const CPtsBuffer& buffer, const CGePoint& p)
{
    const CGeVertex* last = buffer.Points().LastVertex();
    return last && last->point == p;
}

// The fit generators by fit kind; null for a kind that has none.
using PtbufFit = bool (CGePolyline::*)(CGePolyline&, bool, int) const;
PtbufFit FitOf(int32_t mode)
{
    switch (mode) {
    // This kind has a generator too, so it does not fail the way an unknown mode does.
    case CAD_PLFIT_NONE: return &CGePolyline::FitBulges;
    case CAD_PLFIT_QUAD: return &CGePolyline::FitQuadCorners;
    case CAD_PLFIT_CUBIC: return &CGePolyline::FitSpline4;
    case CAD_PLFIT_BEZIER: return &CGePolyline::FitWeighted;
    case CAD_PLFIT_SPLINE: return &CGePolyline::FitNatural;
    case CAD_PLFIT_ROUND: return &CGePolyline::FitFillets;
    case CAD_PLFIT_LINQUAD: return &CGePolyline::FitQuadSharp;
    // The null must be tested before the pointer is called through; zvPaint_PtbufInterpolate
    // returns 0 for it.
    default: return nullptr;
    }
}

// One step of a walk: mode 0 first, 1 next, 2 last, 3 previous.
const CGeVertex* WalkStep(CPtsBuffer& buffer, size_t walk, int32_t mode)
{
    const CGeVertex* at = buffer.walks[walk];
    const CGeVertex* next = nullptr;
    switch (mode) {
    case 0: next = buffer.Points().FirstVertex(); break;
    // Without a current point there is nothing to step from, so a walk has to begin with mode 0 or
    // 2.
    case 1: next = at ? at->NextVertex() : nullptr; break;
    case 2: next = buffer.Points().LastVertex(); break;
    case 3: next = at ? at->PreviousVertex() : nullptr; break;
    default: break;
    }
    // The result is stored even when null, so running off either end drops the position. With
    // points A and B, modes 0, 1, 1 give A, B, null, and mode 3 then gives null, not B. An unknown
    // mode drops the position in the same way.
    buffer.walks[walk] = next;
    return next;
}

} // namespace

ApiPaintObjects& apiPaintObjects()
{
    // Built on the first call and shared by every later one, so the lists do not depend on the
    // order in which global objects are constructed.
    static ApiPaintObjects objects;
    return objects;
}

CPtsBuffer* apiPtbuf(ZVHANDLE handle)
{
    return apiHandleGet<CPtsBuffer>(handle);
}

CMpgon* apiMpgon(ZVHANDLE handle)
{
    return apiHandleGet<CMpgon>(handle);
}

CPtsBuffer* apiPtbufNew()
{
    // Ownership goes into the list with the unique_ptr. The returned pointer is borrowed: callers
    // must not delete it, and the buffer is removed through the Delete of the same list.
    return apiPaintObjects().pointBuffers.Append(std::make_unique<CPtsBuffer>());
}

void apiPtbufSetAdded(int32_t count)
{
    Added() = count;
}

bool apiPtbufCoincide(const CGePoint& a, const CGePoint& b)
{
    // Each axis is tested alone, so the tolerance is a square: points 1e-7 apart in both x and y,
    // about 1.41e-7 in a straight line, still coincide. A NaN coordinate coincides with nothing.
    return std::abs(a.x - b.x) <= kPtbufCoincide && std::abs(a.y - b.y) <= kPtbufCoincide;
}

int32_t apiPtbufAppend(CPtsBuffer& target, const CGePolyline& source)
{
    const CGeVertex* v = source.FirstVertex();
    const CGeVertex* last = target.Points().LastVertex();
    if (v && last && apiPtbufCoincide(v->point, last->point))
        v = v->NextVertex();
    // Counts the points offered to AddVertex, not the growth of the target, so a point that the
    // vertex rule merges is still counted here.
    int32_t handed = 0;
    CGePolyline& points = target.Edit();
    // The source must not be the target's own polyline, since the loop could then go on to the
    // vertices it has just added; zvPaint_PtbufAddPtbuf makes a copy for that case.
    for (; v; v = v->NextVertex(), ++handed)
        points.AddVertex(v->point, v->value, v->real1, v->real2);
    Added() = handed;
    return handed;
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPaint_CreatePtbuf()
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const CPtsBuffer* buffer = apiPtbufNew();
        return buffer ? buffer->Handle() : ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DeletePtbuf(ZVHANDLE hPtbuf)
{
    return apiGuard(0, [&] {
        CPtsBuffer* buffer = apiPtbuf(hPtbuf);
        // The && binds tighter than the ?:, so 1 needs both a handle that resolves and a list that
        // deleted the buffer.
        return buffer && apiPaintObjects().pointBuffers.Delete(buffer) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufClear(ZVHANDLE hPtbuf)
{
    return apiGuard(0, [&] {
        CPtsBuffer* buffer = apiPtbuf(hPtbuf);
        if (!buffer)
            return 0;
        buffer->Edit().Clear();
        // Reached only with a valid buffer: a bad handle leaves the last count as it was, while
        // the adding calls set it to 0 first.
        Added() = 0;
        return 1;
    });
}

namespace {

int32_t AddOnePoint(ZVHANDLE hPtbuf, const CGePoint& p, double prm1, double prm2, int32_t value)
{
    Added() = 0;
    CPtsBuffer* buffer = apiPtbuf(hPtbuf);
    // The order matters: the null test guards the other two, and a point equal to the last one is
    // refused before AppendVertex calls Edit, so the walks and the last point's values stay as
    // they are.
    if (!buffer || LastPointIs(*buffer, p) || !AppendVertex(*buffer, p, value, prm1, prm2))
        return 0;
    Added() = 1;
    return 1;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddPoint(ZVHANDLE hPtbuf, double X, double Y, double Prm1, double Prm2,
                                                      int32_t IntPrm)
{
    return apiGuard(0, [&] { return AddOnePoint(hPtbuf, CGePoint{X, Y}, Prm1, Prm2, IntPrm); });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddPoint2(ZVHANDLE hPtbuf, double X, double Y)
{
    return apiGuard(0, [&] { return AddOnePoint(hPtbuf, CGePoint{X, Y}, 0.0, 0.0, 0); });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddPointP(ZVHANDLE hPtbuf, double Angle, double Dist)
{
    return apiGuard(0, [&] {
        Added() = 0;
        CPtsBuffer* buffer = apiPtbuf(hPtbuf);
        const CGeVertex* last = buffer ? buffer->Points().LastVertex() : nullptr;
        // The new point is measured from the last one, so an empty buffer has no base for it, and
        // a zero distance would only give the last point again.
        if (!last || Dist == 0.0)
            return 0;
        CGePoint p;
        gePolarPoint(last->point, Angle, Dist, p);
        if (!AppendVertex(*buffer, p, 0, 0.0, 0.0))
            return 0;
        Added() = 1;
        return 1;
    });
}

namespace {

int32_t AddSegment(ZVHANDLE hPtbuf, const CGePoint& a, const CGePoint& b)
{
    Added() = 0;
    CPtsBuffer* buffer = apiPtbuf(hPtbuf);
    if (!buffer || a == b)
        return 0;
    // When a merges into the point the chain already ends in, only b counts: the count is 1 and
    // the call still succeeds. This is how joined segments share their common point.
    int32_t count = AppendVertex(*buffer, a, 0, 0.0, 0.0) ? 1 : 0;
    count += AppendVertex(*buffer, b, 0, 0.0, 0.0) ? 1 : 0;
    Added() = count;
    return count > 0 ? 1 : 0;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddLine(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2)
{
    return apiGuard(0, [&] { return AddSegment(hPtbuf, CGePoint{X1, Y1}, CGePoint{X2, Y2}); });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddLineP(ZVHANDLE hPtbuf, double X, double Y, double Angle, double Dist)
{
    return apiGuard(0, [&] {
        if (Dist == 0.0) {
            // This return does not reach AddSegment, which otherwise resets the count.
            Added() = 0;
            return 0;
        }
        const CGePoint a{X, Y};
        CGePoint b;
        gePolarPoint(a, Angle, Dist, b);
        return AddSegment(hPtbuf, a, b);
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufAddPtbuf(ZVHANDLE hPtbuf, ZVHANDLE hPtbuf2)
{
    return apiGuard(0, [&] {
        Added() = 0;
        CPtsBuffer* target = apiPtbuf(hPtbuf);
        const CPtsBuffer* source = apiPtbuf(hPtbuf2);
        if (!target || !source)
            return 0;
        if (target == source) {
            // Appending a buffer to itself reads from a copy. A, B, C becomes A, B, C, A, B, C
            // with a count of 3; if A coincides with C, the copy's A is left out and the count is
            // 2.
            CGePolyline copy;
            copy.Assign(source->Points());
            return apiPtbufAppend(*target, copy) > 0 ? 1 : 0;
        }
        return apiPtbufAppend(*target, source->Points()) > 0 ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufGetPoint(ZVHANDLE hPtbuf, int32_t Mode, double* pX, double* pY)
{
    return apiGuard(0, [&] {
        CPtsBuffer* buffer = apiPtbuf(hPtbuf);
        const CGeVertex* v = buffer ? WalkStep(*buffer, kPtbufWalkPlain, Mode) : nullptr;
        // Past either end the call returns 0 and the caller's variables keep their old values.
        if (!v)
            return 0;
        if (pX)
            *pX = v->point.x;
        if (pY)
            *pY = v->point.y;
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufGetPoint2(ZVHANDLE hPtbuf, int32_t Mode, double* pX, double* pY,
                                                       double* pPrm1, double* pPrm2, int32_t* pIntPrm)
{
    return apiGuard(0, [&] {
        CPtsBuffer* buffer = apiPtbuf(hPtbuf);
        // Moves a different cursor from zvPaint_PtbufGetPoint, so the two can be used in turn on
        // one buffer without disturbing each other.
        const CGeVertex* v = buffer ? WalkStep(*buffer, kPtbufWalkValues, Mode) : nullptr;
        if (!v)
            return 0;
        if (pX)
            *pX = v->point.x;
        if (pY)
            *pY = v->point.y;
        if (pPrm1)
            *pPrm1 = v->real1;
        if (pPrm2)
            *pPrm2 = v->real2;
        if (pIntPrm)
            *pIntPrm = v->value;
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufInterpolate(ZVHANDLE hPtbuf, int32_t bClosed, ZVHANDLE hPtbufDest,
                                                         int32_t Mode, int32_t Resol)
{
    return apiGuard(0, [&] {
        CPtsBuffer* source = apiPtbuf(hPtbuf);
        const PtbufFit fit = FitOf(Mode);
        if (!source || !fit)
            return 0;
        // The fit is made aside: a failed one leaves both buffers as they were.
        CGePolyline fitted;
        if (!(source->Points().*fit)(fitted, bClosed != 0, Resol))
            return 0;
        // A destination handle that resolves to no buffer is not an error: the fitted curve then
        // replaces the source points.
        CPtsBuffer* dest = apiPtbuf(hPtbufDest);
        CGePolyline& target = (dest ? dest : source)->Edit();
        target.Assign(fitted);
        // Set after Assign, so the caller's choice stands whatever the assignment did to the flag.
        target.SetClosed(bClosed != 0);
        return 1;
    });
}

// Like rotating, scaling, mirroring and copying, this leaves the last added count alone but starts
// both walks again through Edit.
extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufMove(ZVHANDLE hPtbuf, double dx, double dy)
{
    return apiGuard(0, [&] {
        CPtsBuffer* buffer = apiPtbuf(hPtbuf);
        if (!buffer)
            return 0;
        buffer->Edit().Move(dx, dy);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufRotate(ZVHANDLE hPtbuf, double Xc, double Yc, double Angle)
{
    return apiGuard(0, [&] {
        CPtsBuffer* buffer = apiPtbuf(hPtbuf);
        if (!buffer)
            return 0;
        buffer->Edit().Rotate(CGePoint{Xc, Yc}, Angle);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufScale(ZVHANDLE hPtbuf, double Xc, double Yc, double ScaleX,
                                                   double ScaleY)
{
    return apiGuard(0, [&] {
        CPtsBuffer* buffer = apiPtbuf(hPtbuf);
        if (!buffer)
            return 0;
        buffer->Edit().Scale(CGePoint{Xc, Yc}, ScaleX, ScaleY);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufMirror(ZVHANDLE hPtbuf, double X1, double Y1, double X2, double Y2)
{
    return apiGuard(0, [&] {
        CPtsBuffer* buffer = apiPtbuf(hPtbuf);
        const CGeLine line{CGePoint{X1, Y1}, CGePoint{X2, Y2}};
        // An axis whose ends are equal has no direction, so it is refused before Edit and the
        // walks keep their place.
        if (!buffer || line.start == line.end)
            return 0;
        // Edit is called once, in the loop's start. The points are changed in place and their
        // three values are kept; an empty buffer still returns 1.
        for (CGeVertex* v = buffer->Edit().FirstVertex(); v; v = v->NextVertex())
            geMirrorPoint(v->point, line);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_PtbufCopy(ZVHANDLE hPtbuf, ZVHANDLE hPtbufDest)
{
    return apiGuard(0, [&] {
        const CPtsBuffer* source = apiPtbuf(hPtbuf);
        CPtsBuffer* dest = apiPtbuf(hPtbufDest);
        if (!source || !dest)
            return 0;
        // Copying a buffer onto itself succeeds without calling Edit, so its walks are not
        // restarted.
        if (dest != source)
            dest->Edit().Assign(source->Points());
        return 1;
    });
}
