// Polylines through the interface: the scratch polyline that collects vertices given with
// polyline handle 0, polylines, regular polygons and splines added from it, vertices added one by
// one and the pending report a polyline built that way makes when it is finished.
#include "engine/api/api_block.h"

#include "engine/api/api_guard.h"
#include "engine/entities/ent_pline.h"

namespace {

// Fit kinds of the interface (CAD_PLFIT_*).
constexpr int32_t kApiFitNone = 0;
constexpr int32_t kApiFitSpline = 99;

// zvPlineAddVer's request to empty the scratch polyline: vertex argument 1 at (0, 0).
constexpr ZVHANDLE kApiClearScratchVertex = 1;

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
            block, [&] { return block.AddPolyline(fit, closed, source); },
            [&](ZvDbPolyline& pline) {
                if (filled)
                    apiApplyFilling(pline);
            },
            false);
    }
    ZvDbPolyline* pending = block.AddPolyline(fit, closed, nullptr);
    if (pending && filled)
        FillPending(*pending);
    return pending;
}

// The polyline of a handle, 0 being the scratch polyline.
ZvDbPolyline* PolylineArg(ZVHANDLE hPline)
{
    if (hPline == 0)
        return &apiScratchPolyline();
    return dynamic_cast<ZvDbPolyline*>(apiFindEntity(hPline, kEntTypePolyline));
}

ZVHANDLE AddVertex(ZVHANDLE hPline, ZVHANDLE hVer, const CGePoint& point, double param, double w0, double w1)
{
    ZvDbPolyline* pline = PolylineArg(hPline);
    if (!pline)
        return 0;
    if (hVer == 0)
        return pline->AddVertex(point, param, w0, w1)->Handle();
    ZvVertex* before = apiHandleGet<ZvVertex>(hVer);
    if (!before || !pline->Owns(before))
        return 0;
    ZvVertex* made = pline->InsertVertex(before, point, param, w0, w1);
    return made ? made->Handle() : ZVHANDLE{0};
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
        return PlineTo(hBlock, [&](ZvDbBlock& block) {
            const ScratchUse scratch;
            ZvDbPolyline* pline = block.AddPolyline(kApiFitNone, true, nullptr);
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

extern "C" ZVAPI ZVHANDLE ZVCALL zvPlineAddVer(ZVHANDLE hPline, ZVHANDLE hVer, double X, double Y)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        if (hPline == 0 && hVer == kApiClearScratchVertex && X == 0.0 && Y == 0.0) {
            apiClearScratch();
            return ZVHANDLE{0};
        }
        return AddVertex(hPline, hVer, {X, Y}, 0.0, 0.0, 0.0);
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPlineAddVer2(ZVHANDLE hPline, ZVHANDLE hVer, double X, double Y, double Param,
                                                double W0, double W1)
{
    return apiGuard(ZVHANDLE{0}, [&] { return AddVertex(hPline, hVer, {X, Y}, Param, W0, W1); });
}

extern "C" ZVAPI int32_t ZVCALL zvPlineEnd(ZVHANDLE hPline)
{
    return apiGuard(0, [&] {
        auto* pline = dynamic_cast<ZvDbPolyline*>(apiFindEntity(hPline, kEntTypePolyline));
        if (!pline)
            return 0;
        pline->EndConstruction();
        return 1;
    });
}
