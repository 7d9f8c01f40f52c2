// Polylines added to a block: from the scratch polyline that collects the vertices given with
// polyline handle 0, regular polygons and splines; without scratch vertices a polyline whose
// report waits for zvPlineEnd (api_pline.cpp).
#include "engine/api/api_block.h"

#include "engine/api/api_guard.h"
#include "engine/entities/ent_pline.h"

namespace {

// Fit kinds of the interface (CAD_PLFIT_*).
constexpr int32_t kApiFitNone = 0;
constexpr int32_t kApiFitSpline = 99;

// Empties the scratch polyline when it goes out of scope, whatever the export's outcome.
class ScratchUse {
public:
    ScratchUse() = default;
    ~ScratchUse() { apiClearScratch(); }
    ScratchUse(const ScratchUse&) = delete;
    ScratchUse& operator=(const ScratchUse&) = delete;

    const ZvDbPolyline* Source() const
    {
        const ZvDbPolyline& scratch = apiScratchPolyline();
        return scratch.VertexCount() >= 2 ? &scratch : nullptr;
    }
};

// Stores the filling of a polyline that is not reported yet, silently.
void FillPending(ZvDbPolyline& pline)
{
    DbEventsOff events;
    DbUndoOff undo(pline.Block()->Drawing());
    apiApplyFilling(pline);
}

// A polyline from the scratch vertices, reported at once; without them an empty one whose report
// waits for zvPlineEnd.
ZvDbPolyline* AddFromScratch(ZvDbBlock& block, int32_t fit, bool closed, bool filled)
{
    const ScratchUse scratch;
    if (const ZvDbPolyline* source = scratch.Source()) {
        return apiAddEntity<ZvDbPolyline>(
            block, [&] { return entAddPolyline(block, fit, closed, source); },
            [&](ZvDbPolyline& pline) {
                if (filled)
                    apiApplyFilling(pline);
            },
            false);
    }
    ZvDbPolyline* pending = entAddPolyline(block, fit, closed, nullptr);
    if (pending && filled)
        FillPending(*pending);
    return pending;
}

// The frame of the scratch polyline's users, inside their guard: a failed block check empties the
// scratch polyline as every other outcome does.
template <class Body> ZVHANDLE PlineTo(ZVHANDLE hBlock, Body&& body)
{
    ZvDbBlock* block = apiCheckBlock(hBlock);
    if (!block) {
        apiClearScratch();
        return ZVHANDLE{0};
    }
    return apiEntityHandle(body(*block));
}

} // namespace

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddPolyline(ZVHANDLE hBlock, int32_t FitType, int32_t bClosed, int32_t bFilled)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return PlineTo(hBlock, [&](ZvDbBlock& block) {
            return AddFromScratch(block, FitType, bClosed != 0, bFilled != 0 && bClosed != 0);
        });
    });
}

// A count outside 3 to 100 or a radius not above 0 leaves the polygon without vertices.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddRPolygon(ZVHANDLE hBlock, int32_t nVers, double Xc, double Yc, double Rad,
                                                    double Angle, int32_t bInscribed, int32_t bFilled)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return PlineTo(hBlock, [&](ZvDbBlock& block) -> ZvDbPolyline* {
            const ScratchUse scratch;
            if (!apiAllFinite({Xc, Yc, Rad, Angle}))
                return nullptr;
            ZvDbPolyline* pline = entAddPolyline(block, kApiFitNone, true, nullptr);
            if (!pline)
                return pline;
            pline->MakeRegularPolygon({Xc, Yc}, bInscribed != 0, Rad, Angle, nVers);
            pline->SetClosed(true);
            if (bFilled)
                FillPending(*pline);
            return pline;
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddSpline(ZVHANDLE hBlock, int32_t bClosed, int32_t bFilled)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return PlineTo(hBlock, [&](ZvDbBlock& block) -> ZvDbPolyline* {
            if (apiScratchPolyline().VertexCount() < 2) {
                apiClearScratch();
                return nullptr;
            }
            return AddFromScratch(block, kApiFitSpline, bClosed != 0, bFilled != 0 && bClosed != 0);
        });
    });
}
