// The hatch exports: a hatch added to a block, its pattern, its boundary built loop by loop, a
// custom pattern line by line, and its loops and boundary entities read back. The hatch handle
// is checked quietly; only zvHatchBoundEntity reports the check of its entity.
#include "engine/annotations/ann_hatch.h"
#include "engine/api/api_block.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/database/db_block.h"
#include "engine/runtime/api_state.h"

#include <array>

namespace {

ZvDbHatch* HatchOf(ZVHANDLE hHatch)
{
    return dynamic_cast<ZvDbHatch*>(apiFindEntity(hHatch, kEntTypeHatch));
}

// The frame of the exports on one hatch, inside their guard: 0 for a refused handle, else the
// body's answer.
template <class Body> int32_t OnHatch(ZVHANDLE hHatch, Body&& body)
{
    ZvDbHatch* hatch = HatchOf(hHatch);
    return hatch ? body(*hatch) : 0;
}

} // namespace

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddHatch(ZVHANDLE hBlock, const ZVCHAR* szFileName, const ZVCHAR* szPatName,
                                                 double Scal, double Angle)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Scal, Angle}, [&](ZvDbBlock& block) {
            return annAddHatch(block, apiText(szFileName), apiText(szPatName), Scal, Angle);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvHatchSetPattern(ZVHANDLE hHatch, const ZVCHAR* szFileName, const ZVCHAR* szPatName,
                                                  double Scal, double Angle)
{
    return apiGuard(0, [&] {
        return OnHatch(hHatch, [&](ZvDbHatch& h) {
            return h.ApplyPattern(apiText(szFileName), apiText(szPatName), Scal, Angle) ? 1 : 0;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvHatchBoundStart(ZVHANDLE hHatch)
{
    return apiGuard(0, [&] {
        return OnHatch(hHatch, [](ZvDbHatch& h) {
            h.BoundStart();
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvHatchBoundPoint(ZVHANDLE hHatch, double X, double Y)
{
    return apiGuard(0, [&] {
        return OnHatch(hHatch, [&](ZvDbHatch& h) { return h.BoundPoint({X, Y}) ? 1 : 0; });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvHatchBoundEntity(ZVHANDLE hHatch, ZVHANDLE hEnt)
{
    return apiGuard(0, [&] {
        return OnHatch(hHatch, [&](ZvDbHatch& h) {
            ZvDbEntity* entity = apiCheckEntity(hEnt);
            return entity && h.BoundEntity(*entity) ? 1 : 0;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvHatchBoundEndLoop(ZVHANDLE hHatch)
{
    return apiGuard(0, [&] {
        return OnHatch(hHatch, [](ZvDbHatch& h) { return h.BoundEndLoop() ? 1 : 0; });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvHatchBoundEnd(ZVHANDLE hHatch)
{
    return apiGuard(0, [&] {
        return OnHatch(hHatch, [](ZvDbHatch& h) {
            h.BoundEnd();
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvHatchPatStart(ZVHANDLE hHatch)
{
    return apiGuard(0, [&] {
        return OnHatch(hHatch, [](ZvDbHatch& h) {
            h.PatStart();
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvHatchPatLine(ZVHANDLE hHatch, double Angle, double x0, double y0, double dx,
                                               double dy, int32_t nDash, double L0, double L1, double L2, double L3,
                                               double L4, double L5, double L6, double L7)
{
    return apiGuard(0, [&] {
        return OnHatch(hHatch, [&](ZvDbHatch& h) {
            const std::array<double, kHatchDashSlots> dashes{L0, L1, L2, L3, L4, L5, L6, L7};
            return h.PatLine(Angle, x0, y0, dx, dy, nDash, dashes) ? 1 : 0;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvHatchPatEnd(ZVHANDLE hHatch)
{
    return apiGuard(0, [&] {
        return OnHatch(hHatch, [](ZvDbHatch& h) {
            h.PatEnd();
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvHatchGetLoopSize(ZVHANDLE hHatch, int32_t iLoop)
{
    return apiGuard(0, [&] {
        return OnHatch(hHatch, [&](ZvDbHatch& h) {
            const auto sizes = h.LoopSizes();
            return iLoop >= 0 && static_cast<size_t>(iLoop) < sizes.size() ? static_cast<int32_t>(sizes[static_cast<size_t>(iLoop)]) : 0;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvHatchGetPoint(ZVHANDLE hHatch, int32_t Index, double* pX, double* pY)
{
    return apiGuard(0, [&] {
        return OnHatch(hHatch, [&](ZvDbHatch& h) {
            const auto points = h.Points();
            if (Index < 0 || static_cast<size_t>(Index) >= points.size())
                return 0;
            const CGePoint& p = points[static_cast<size_t>(Index)];
            if (pX)
                *pX = p.x;
            if (pY)
                *pY = p.y;
            return 1;
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvHatchGetEnt(ZVHANDLE hHatch, int32_t bNext)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ApiState& s = apiState();
        ZvDbHatch* h = HatchOf(hHatch);
        if (!h || !h->IsAssociative())
            return ZVHANDLE{0};
        if (!bNext) {
            s.hatchEntHatch = hHatch;
            s.hatchEntCursor = 0;
        } else if (s.hatchEntHatch != hHatch || s.hatchEntCursor < 0) {
            return ZVHANDLE{0};
        } else {
            ++s.hatchEntCursor;
        }
        return apiEntityHandle(h->BoundaryEntity(static_cast<size_t>(s.hatchEntCursor)));
    });
}
