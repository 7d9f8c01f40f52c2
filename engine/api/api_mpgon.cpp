// Multipolygons: creation and deletion, polygons from point buffers, transforms, copies, hatch
// lines over their area and the read-only bounding-box properties. None of these exports touches
// the error code.
#include "engine/api/api_engine.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_props.h"
#include "engine/api/api_ptbuf.h"
#include "engine/geometry/ge_hatch.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <memory>

namespace {

// The multipolygon properties 631 to 638.
constexpr int32_t kMpgonXMin = 631;
constexpr int32_t kMpgonYMin = 632;
constexpr int32_t kMpgonXMax = 633;
constexpr int32_t kMpgonYMax = 634;
constexpr int32_t kMpgonXCen = 635;
constexpr int32_t kMpgonYCen = 636;
constexpr int32_t kMpgonW = 637;
constexpr int32_t kMpgonH = 638;

// Whether the hatch of the area would lay more scan lines than the generator draws: such a
// request is refused before any line is laid.
bool HatchTooDense(const CGeRect& box, double spacing)
{
    // The diagonal is the widest the box can appear from any direction, so the test needs no hatch
    // angle. A box of 30 by 40 has a span of 50, and a spacing of 0.5 makes that 100 lines. The
    // spacing must already be known to be positive; a box with infinite or NaN sides counts as too
    // dense.
    const double span = std::hypot(box.right - box.left, box.top - box.bottom);
    return !std::isfinite(span) || span / spacing >= static_cast<double>(kGeHatchMaxScanLines);
}

} // namespace

// The extents are worked out on the first request and reused while boxValid stays set. Code that
// changes the polygons must see to it that the flag is cleared, or the bounding-box properties and
// the density test of the hatch go on using the old box.
const CGeRect& CMpgon::Box()
{
    if (!boxValid) {
        gePlineListExtents(polygons, box);
        boxValid = true;
    }
    return box;
}

// Handles reads of the eight bounding-box values. The result is left in the real register and the
// return value tells whether the id was served; an unknown handle, an attempt to write or a
// foreign id gives false and leaves the register as it was.
bool apiMpgonProp(ApiHandle handle, int32_t id, int32_t, bool put)
{
    CMpgon* mpgon = apiMpgon(handle);
    if (!mpgon || put)
        return false;
    const CGeRect& box = mpgon->Box();
    double value = 0.0;
    switch (id) {
    case kMpgonXMin: value = box.left; break;
    case kMpgonYMin: value = box.bottom; break;
    case kMpgonXMax: value = box.right; break;
    case kMpgonYMax: value = box.top; break;
    // The centre is that of the bounding box, not the centroid of the area: extents from 2 to 10
    // give 6 wherever the polygons are heaviest.
    case kMpgonXCen: value = (box.left + box.right) / 2.0; break;
    case kMpgonYCen: value = (box.bottom + box.top) / 2.0; break;
    case kMpgonW: value = box.right - box.left; break;
    case kMpgonH: value = box.top - box.bottom; break;
    default: return false;
    }
    apiRegisters().real = value;
    return true;
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPaint_CreateMpgon()
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // The list of paint objects takes over the new multipolygon; the caller gets just its
        // handle, or 0 when the append yields nothing.
        const CMpgon* mpgon = apiPaintObjects().multipolygons.Append(std::make_unique<CMpgon>());
        return mpgon ? mpgon->Handle() : ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_DeleteMpgon(ZVHANDLE hMpgon)
{
    return apiGuard(0, [&] {
        CMpgon* mpgon = apiMpgon(hMpgon);
        return mpgon && apiPaintObjects().multipolygons.Delete(mpgon) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_MpgonClear(ZVHANDLE hMpgon)
{
    return apiGuard(0, [&] {
        CMpgon* mpgon = apiMpgon(hMpgon);
        if (!mpgon)
            return 0;
        mpgon->Edit().Clear();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_MpgonAddPgon(ZVHANDLE hMpgon, ZVHANDLE hPtbuf)
{
    return apiGuard(0, [&] {
        CMpgon* mpgon = apiMpgon(hMpgon);
        CPtsBuffer* buffer = apiPtbuf(hPtbuf);
        if (!mpgon || !buffer)
            return 0;
        // The points are added before the buffer is touched, so a refused polygon returns 0 with
        // the buffer still filled and the caller can correct it and try again.
        if (!gePlineListAdd(mpgon->Edit(), buffer->Points(), 0))
            return 0;
        // With this global setting on, a successful add empties the buffer, ready for the next
        // outline. With it off, the same points can be added to several multipolygons.
        if (apiEngine().globals.pointBufferClear)
            buffer->Edit().Clear();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_MpgonAddText(ZVHANDLE hMpgon, ZVHANDLE hFont, double X, double Y,
                                                     const ZVCHAR* szText, int32_t Resol)
{
    return apiGuard(0, [&] {
        CMpgon* mpgon = apiMpgon(hMpgon);
        return mpgon ? apiMpgonAddText(*mpgon, hFont, CGePoint{X, Y}, szText, Resol) : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_MpgonAddBarcode(ZVHANDLE hMpgon, int32_t BarType, double Xc, double Yc,
                                                        double Width, double Height, const ZVCHAR* szText)
{
    return apiGuard(0, [&] {
        CMpgon* mpgon = apiMpgon(hMpgon);
        return mpgon ? apiMpgonAddBarcode(*mpgon, BarType, CGePoint{Xc, Yc}, Width, Height, szText) : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_MpgonMove(ZVHANDLE hMpgon, double dx, double dy)
{
    return apiGuard(0, [&] {
        CMpgon* mpgon = apiMpgon(hMpgon);
        if (!mpgon)
            return 0;
        // The result reports that the handle was valid, not that something moved: an empty
        // multipolygon also gives 1. Rotating and scaling follow the same rule.
        gePlineListMove(mpgon->Edit(), dx, dy);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_MpgonRotate(ZVHANDLE hMpgon, double Xc, double Yc, double Angle)
{
    return apiGuard(0, [&] {
        CMpgon* mpgon = apiMpgon(hMpgon);
        if (!mpgon)
            return 0;
        gePlineListRotate(mpgon->Edit(), CGePoint{Xc, Yc}, Angle);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_MpgonScale(ZVHANDLE hMpgon, double Xc, double Yc, double ScaleX, double ScaleY)
{
    return apiGuard(0, [&] {
        CMpgon* mpgon = apiMpgon(hMpgon);
        if (!mpgon)
            return 0;
        gePlineListScale(mpgon->Edit(), CGePoint{Xc, Yc}, ScaleX, ScaleY);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_MpgonMirror(ZVHANDLE hMpgon, double X1, double Y1, double X2, double Y2)
{
    return apiGuard(0, [&] {
        CMpgon* mpgon = apiMpgon(hMpgon);
        const CGeLine line{CGePoint{X1, Y1}, CGePoint{X2, Y2}};
        // Two equal points give no direction to mirror across, so the call is refused before a
        // vertex is changed.
        if (!mpgon || line.start == line.end)
            return 0;
        // Mirrors each vertex in place; across the line from (0,0) to (0,1) the point (3,2)
        // becomes (-3,2). The cast relies on the list holding nothing but CItemPline objects.
        for (CYqObject* o = mpgon->Edit().First(); o; o = o->Next()) {
            for (CGeVertex* v = static_cast<CItemPline*>(o)->FirstVertex(); v; v = v->NextVertex())
                geMirrorPoint(v->point, line);
        }
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_MpgonCopy(ZVHANDLE hMpgon, ZVHANDLE hMpgonDest)
{
    return apiGuard(0, [&] {
        CMpgon* source = apiMpgon(hMpgon);
        CMpgon* dest = apiMpgon(hMpgonDest);
        if (!source || !dest)
            return 0;
        // A copy onto itself is answered before the list is opened for editing, since source and
        // destination would be the same list. The answer follows the rule of a real copy: 1 when
        // there are polygons, 0 when there are none.
        if (source == dest)
            return source->Polygons().Empty() ? 0 : 1;
        gePlineListCopy(dest->Edit(), source->Polygons(), true, 0);
        return dest->Polygons().Empty() ? 0 : 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_HatchGen(ZVHANDLE hMpgon, ZVHANDLE hHatch, double Dist, double Angle,
                                                 double Gap)
{
    return apiGuard(0, [&] {
        CMpgon* area = apiMpgon(hMpgon);
        CMpgon* hatch = apiMpgon(hHatch);
        // Written as !(Dist > 0.0), the test also refuses NaN, which a plain Dist <= 0.0 would let
        // through. The density test has to come last because it needs valid handles and divides by
        // Dist.
        if (!area || !hatch || !(Dist > 0.0) || !std::isfinite(Dist) || !std::isfinite(Angle) || !std::isfinite(Gap) ||
            HatchTooDense(area->Box(), Dist))
            return 0;
        CGeHatchFamily family;
        family.spacing = Dist;
        family.angle = Angle;
        family.gap = Gap;
        // The segments are gathered in a list of their own. If the generator reports a cut, the
        // call ends with nothing added to the target, and the area is not changed while it is
        // being read, even when both handles name the same multipolygon.
        CYqList segments;
        bool cut = false;
        geHatchPlines(family, area->Polygons(), segments, true, &cut);
        if (cut)
            return 0;
        CYqList& out = hatch->Edit();
        // Every segment is added as a separate two-point polyline behind what the target already
        // holds, so several calls with different angles can build up a cross hatch.
        for (const CYqObject* o = segments.First(); o; o = o->Next()) {
            const auto* line = static_cast<const CItemLine*>(o);
            gePlineListAddPoints(out, std::array<CGePoint, 2>{line->start, line->end}, false, 0);
        }
        return 1;
    });
}
