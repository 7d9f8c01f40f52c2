// Intersections of two entities through the kernel's shared buffer, and the exports bound to one
// entity class: construction lines, rectangles, image references, block references' attributes
// and shapes. The class-bound exports find their handle quietly by kind and type code and leave the
// error code; the image reference's report their entity test.
#include "engine/api/api_block.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/annotations/ann_imageref.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_intersect.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_shape.h"
#include "engine/entities/ent_xline.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_state.h"

#include <array>

namespace {

template <class T> T* Find(ZVHANDLE h, uint16_t typeCode)
{
    return static_cast<T*>(apiFindEntity(h, typeCode));
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvIntersection(ZVHANDLE hEnt1, ZVHANDLE hEnt2)
{
    return apiGuard(0, [&] {
        // The buffer holds only this call's points, also when a handle or a type takes no part.
        geState().geInterPoints.Clear();
        const ZvDbEntity* first = apiCheckEntity(hEnt1);
        const ZvDbEntity* second = apiCheckEntity(hEnt2);
        if (!first || !second)
            return 0;
        const int found = geEntIntersect(first, 0, second);
        if (found <= 0) {
            geState().geInterPoints.Clear();
            return 0;
        }
        return geState().geInterPoints.count;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvInterGetPoint(int32_t index, double* pX, double* pY)
{
    return apiGuard(0, [&] {
        CGePoint point;
        const bool found = geInterGetPoint(index, point);
        if (pX)
            *pX = found ? point.x : 0.0;
        if (pY)
            *pY = found ? point.y : 0.0;
        return found ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvXlinePutDir(ZVHANDLE hXline, double X, double Y)
{
    return apiGuard(0, [&] {
        ZvDbXline* xline = Find<ZvDbXline>(hXline, kEntTypeXline);
        if (!xline)
            return 0;
        xline->SetDirection({X, Y});
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvRectGetPolyline(ZVHANDLE hRect, double* pX, double* pY, double* pBulge)
{
    return apiGuard(0, [&] {
        const ZvDbRect* rect = Find<ZvDbRect>(hRect, kEntTypeRect);
        if (!rect)
            return 0;
        std::array<CGePoint, kRectOutlineMax> points{};
        const int32_t n = rect->MakeOutline(points, true, 0);
        // A rounded corner runs from an even point to the next one, a quarter circle turning
        // the way the outline turns.
        const bool rounded = rect->Radius() > 0.0 && !rect->IsChamfered();
        const double corner = rect->IsClockwise() ? -kRectQuarterBulge : kRectQuarterBulge;
        for (int32_t i = 0; i < n; ++i) {
            const auto k = static_cast<size_t>(i);
            if (pX)
                pX[k] = points[k].x;
            if (pY)
                pY[k] = points[k].y;
            if (pBulge)
                pBulge[k] = rounded && i % 2 == 0 ? corner : 0.0;
        }
        return n;
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlkRefAddAtt(ZVHANDLE hBlkRef, const ZVCHAR* szTag, const ZVCHAR* szValue)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbBlockRef* ref = Find<ZvDbBlockRef>(hBlkRef, kEntTypeBlockRef);
        if (!ref)
            return ZVHANDLE{0};
        return apiEntityHandle(ref->AddAttrib(apiText(szTag), apiText(szValue)));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlkRefGetFirstAtt(ZVHANDLE hBlkRef)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbBlockRef* ref = Find<ZvDbBlockRef>(hBlkRef, kEntTypeBlockRef);
        return ref && ref->AttribCount() > 0 ? apiEntityHandle(ref->Attrib(0)) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlkRefGetNextAtt(ZVHANDLE hBlkRef, ZVHANDLE hAtt)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbBlockRef* ref = Find<ZvDbBlockRef>(hBlkRef, kEntTypeBlockRef);
        const ZvDbEntity* att = apiFindEntity(hAtt, kEntTypeAttrib);
        if (!ref || !att)
            return ZVHANDLE{0};
        for (int32_t k = 0; k + 1 < ref->AttribCount(); ++k)
            if (ref->Attrib(k) == att)
                return apiEntityHandle(ref->Attrib(k + 1));
        return ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlkRefGetAtt(ZVHANDLE hBlkRef, const ZVCHAR* szTag)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbBlockRef* ref = Find<ZvDbBlockRef>(hBlkRef, kEntTypeBlockRef);
        return ref ? apiEntityHandle(ref->FindAttrib(apiText(szTag))) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvShapeAddEnt(ZVHANDLE hShape, ZVHANDLE hEnt, int32_t bErase)
{
    return apiGuard(0, [&] {
        ZvDbShape* shape = Find<ZvDbShape>(hShape, kEntTypeShape);
        ZvDbEntity* entity = apiFindEntity(hEnt);
        // A member keeps its source's layer and linetype, which must be records of this drawing.
        if (!shape || !entity || entity->GetDrawing() != shape->GetDrawing())
            return 0;
        if (shape->AddEntity(*entity) && bErase)
            entity->SetDeleted(true);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvShapeEnd(ZVHANDLE hShape)
{
    return apiGuard(0, [&] {
        ZvDbShape* shape = Find<ZvDbShape>(hShape, kEntTypeShape);
        if (!shape)
            return 0;
        shape->Update();
        shape->SetBaseFromExtents();
        return 1;
    });
}

// The pixel's point in drawing units and its colour (or grey with the grey-query flag), kept as
// the reference's last pixel; 0 with the outputs and the last pixel 0 when it has none.
extern "C" ZVAPI int32_t ZVCALL zvImgRefGetPixel(ZVHANDLE hImgRef, int32_t Column, int32_t Row, double* pX, double* pY,
                                                int32_t* pColor)
{
    return apiGuard(0, [&] {
        const auto out = [&](double x, double y, uint32_t value) {
            if (pX)
                *pX = x;
            if (pY)
                *pY = y;
            if (pColor)
                *pColor = static_cast<int32_t>(value);
        };
        out(0.0, 0.0, 0);
        ZvDbEntity* entity = apiCheckEntity(hImgRef);
        auto* reference = entity && entity->TypeCode() == kEntTypeImageRef ? static_cast<ZvDbImageRef*>(entity)
                                                                            : nullptr;
        if (!reference)
            return 0;
        double x = 0.0;
        double y = 0.0;
        uint32_t value = 0;
        bool found = reference->GreyQuery() ? reference->GetPixelGrey(Column, Row, x, y, value)
                                            : reference->GetPixelColor(Column, Row, x, y, value);
        // With an active clipping rectangle only a pixel within its extents is answered.
        const ZvDbDrawing* drawing = reference->GetDrawing();
        if (const ZvDbEntity* clip = found && drawing ? drawing->ActiveClipRect() : nullptr) {
            const CGeRect& box = clip->Extents();
            found = box.left <= x && x <= box.right && box.bottom <= y && y <= box.top;
        }
        if (!found) {
            reference->ClearLastPixel();
            return 0;
        }
        out(x, y, value);
        return 1;
    });
}

// Resamples the reference's image (both sizes at least 5, else the image's own with method 3);
// one undo step, the display prepared again.
extern "C" ZVAPI int32_t ZVCALL zvImgRefResize(ZVHANDLE hImgRef, int32_t NewWidth, int32_t NewHeight, int32_t Method)
{
    return apiGuard(0, [&] {
        ZvDbEntity* entity = apiCheckEntity(hImgRef);
        auto* reference = entity && entity->TypeCode() == kEntTypeImageRef ? static_cast<ZvDbImageRef*>(entity)
                                                                            : nullptr;
        if (!reference || !reference->Resize(NewHeight, 0.0, 0.0, Method, NewWidth))
            return 0;
        reference->Update();
        return 1;
    });
}
