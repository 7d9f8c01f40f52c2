// The polyline family of the interface: vertices added (polyline handle 0 being the scratch
// polyline), the pending report ended, the vertex list replaced from a points file, walked,
// searched, deleted, reversed, rotated and turned into an arrow, and the point and rounding tests.
#include "engine/api/api_block.h"

#include "engine/api/api_guard.h"
#include "engine/api/api_props.h"
#include "engine/api/api_ptbuf.h"
#include "engine/api/api_text.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_pointgrid.h"
#include "engine/geometry/ge_pointsfile.h"
#include "engine/geometry/ge_regen.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// zvPlineAddVer's request to empty the scratch polyline: vertex argument 1 at (0, 0).
constexpr ZVHANDLE kApiClearScratchVertex = 1;

ZvDbPolyline* PolylineOf(ZVHANDLE hPline)
{
    return dynamic_cast<ZvDbPolyline*>(apiFindEntity(hPline, kEntTypePolyline));
}

// The polyline of a handle, 0 being the scratch polyline.
ZvDbPolyline* PolylineOrScratch(ZVHANDLE hPline)
{
    return hPline == 0 ? &apiScratchPolyline() : PolylineOf(hPline);
}

// A vertex of that polyline, else null.
ZvVertex* VertexOf(const ZvDbPolyline& pline, ZVHANDLE hVer)
{
    ZvVertex* vertex = apiHandleGet<ZvVertex>(hVer);
    return pline.Owns(vertex) ? vertex : nullptr;
}

ZVHANDLE VertexHandle(const ZvVertex* vertex)
{
    return vertex ? vertex->Handle() : ZVHANDLE{0};
}

ZVHANDLE AddVertex(ZVHANDLE hPline, ZVHANDLE hVer, const CGePoint& point, double param, double w0, double w1)
{
    ZvDbPolyline* pline = PolylineOrScratch(hPline);
    // The rule of the file reader: a vertex that is not finite would make the drawing unreadable.
    if (!pline || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(param) ||
        !std::isfinite(w0) || !std::isfinite(w1))
        return 0;
    if (hVer == 0)
        return pline->AddVertex(point, param, w0, w1)->Handle();
    ZvVertex* before = VertexOf(*pline, hVer);
    return before ? VertexHandle(pline->InsertVertex(before, point, param, w0, w1)) : ZVHANDLE{0};
}

// Replaces the whole vertex list through change(). While the host holds an undo group open the
// replacement is one record that gives back the old vertices and flags: the list's own records
// (vertex added at a number) would not bring back what the replacement threw away.
template <class Change> bool ReplaceVertices(ZvDbPolyline& pline, Change&& change)
{
    ZvDbDrawing* drw = pline.GetDrawing();
    if (!drw || pline.IsUnderConstruction() || !drw->UndoManager().IsRecording())
        return change();
    const ZvUndoPlineValues oldValues = pline.GetUndoValues();
    std::vector<ZvUndoVertex> oldVertices = pline.GetUndoVertices();
    bool done = false;
    {
        DbUndoOff undoOff(*drw);
        done = change();
    }
    if (done)
        drw->UndoManager().AddPlineValues(pline, oldValues, std::move(oldVertices));
    return done;
}

// The frame of the exports on one polyline, inside their guard: a handle that is no polyline
// gives fail, leaving the error code alone.
template <class R, class Body> R OnPolyline(ZVHANDLE hPline, R fail, Body&& body)
{
    ZvDbPolyline* pline = PolylineOf(hPline);
    return pline ? body(*pline) : fail;
}

template <class Body> ZVHANDLE VertexQuery(ZVHANDLE hPline, Body&& body)
{
    return OnPolyline(hPline, ZVHANDLE{0}, [&](ZvDbPolyline& pline) { return VertexHandle(body(pline)); });
}

// The walk step from a vertex of the polyline.
template <class Step> ZVHANDLE VertexStep(ZVHANDLE hPline, ZVHANDLE hVer, Step&& step)
{
    return VertexQuery(hPline, [&](ZvDbPolyline& pline) -> ZvVertex* {
        ZvVertex* vertex = VertexOf(pline, hVer);
        return vertex ? step(*vertex) : nullptr;
    });
}

void Store(double* out, double value)
{
    if (out)
        *out = value;
}

} // namespace

bool apiVertexProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    ZvVertex* vertex = apiHandleGet<ZvVertex>(handle);
    if (!vertex)
        return false;
    return put ? vertex->PutProp(id, valueType) : vertex->GetProp(id);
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

// The base is any live vertex (the polyline's last one for 0); the new vertex is appended.
extern "C" ZVAPI ZVHANDLE ZVCALL zvPlineAddVerDir(ZVHANDLE hPline, ZVHANDLE hVer, double Ang, double Length)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        ZvDbPolyline* pline = PolylineOrScratch(hPline);
        if (!pline)
            return ZVHANDLE{0};
        const ZvVertex* base = hVer == 0 ? pline->LastVertex() : apiHandleGet<ZvVertex>(hVer);
        if (!base)
            return ZVHANDLE{0};
        const CGePoint to{base->point.x + Length * std::cos(Ang), base->point.y + Length * std::sin(Ang)};
        if (!std::isfinite(to.x) || !std::isfinite(to.y))
            return ZVHANDLE{0};
        return pline->AddVertex(to, 0.0, 0.0, 0.0)->Handle();
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPlineEnd(ZVHANDLE hPline)
{
    return apiGuard(0, [&] {
        return OnPolyline(hPline, 0, [](ZvDbPolyline& pline) {
            pline.EndConstruction();
            return 1;
        });
    });
}

// Polygon points this close to the first point in x and y close a closed target's polygon.
constexpr double kApiMpgonCloseTol = 0.00001;

// The points of a point buffer; the polyline's closed flag stays.
extern "C" ZVAPI int32_t ZVCALL zvPlineFromPtbuf(ZVHANDLE hPline, ZVHANDLE hPtbuf)
{
    return apiGuard(0, [&] {
        return OnPolyline(hPline, 0, [&](ZvDbPolyline& pline) {
            const CPtsBuffer* buffer = apiPtbuf(hPtbuf);
            if (!buffer || buffer->Points().Count() == 0)
                return 0;
            ReplaceVertices(pline, [&] {
                pline.ClearVertices();
                for (const CGeVertex* v = buffer->Points().FirstVertex(); v; v = v->NextVertex())
                    pline.AddVertex(v->point, 0.0, 0.0, 0.0);
                return true;
            });
            pline.Update();
            return 1;
        });
    });
}

// The points of every polygon one after the other. An open target takes every point; a closed one
// leaves out a last point that repeats the polygon's first, as its closing segment draws it.
extern "C" ZVAPI int32_t ZVCALL zvPlineFromMpgon(ZVHANDLE hPline, ZVHANDLE hMpgon)
{
    return apiGuard(0, [&] {
        return OnPolyline(hPline, 0, [&](ZvDbPolyline& pline) {
            const CMpgon* mpgon = apiMpgon(hMpgon);
            if (!mpgon)
                return 0;
            const bool closed = pline.IsPlineClosed();
            ReplaceVertices(pline, [&] {
                pline.ClearVertices();
                for (const CYqObject* o = mpgon->Polygons().First(); o; o = o->Next()) {
                    const auto* polygon = static_cast<const CItemPline*>(o);
                    if (polygon->Count() < (closed ? 3 : 2))
                        continue;
                    const CGePoint first = polygon->FirstVertex()->point;
                    for (const CGeVertex* v = polygon->FirstVertex(); v; v = v->NextVertex()) {
                        const bool repeatsFirst = std::abs(v->point.x - first.x) <= kApiMpgonCloseTol &&
                                                  std::abs(v->point.y - first.y) <= kApiMpgonCloseTol;
                        if (closed && v != polygon->FirstVertex() && !v->NextVertex() && repeatsFirst)
                            continue;
                        pline.AddVertex(v->point, 0.0, 0.0, 0.0);
                    }
                }
                return true;
            });
            pline.Update();
            return 1;
        });
    });
}

// Points and their z from the points file; the closed flag stays.
extern "C" ZVAPI int32_t ZVCALL zvPlineFromFile(ZVHANDLE hPline, const ZVCHAR* szFileName)
{
    return apiGuard(0, [&] {
        return OnPolyline(hPline, 0, [&](ZvDbPolyline& pline) {
            CGePointGrid file;
            if (apiText(szFileName).empty() || yqLoadPointsFile(apiText(szFileName), file) < 2)
                return 0;
            ReplaceVertices(pline, [&] {
                pline.ClearVertices();
                for (const CItemPoint* p = static_cast<const CItemPoint*>(file.points.First()); p; p = p->NextPoint())
                    pline.AddVertex(*p, 0.0, 0.0, 0.0)->z = p->parameter;
                return true;
            });
            pline.Update();
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPlineDeleteVer(ZVHANDLE hPline, ZVHANDLE hVer)
{
    return apiGuard(0, [&] {
        return OnPolyline(hPline, 0, [&](ZvDbPolyline& pline) -> int32_t {
            if (hVer == 0) {
                ReplaceVertices(pline, [&] {
                    pline.ClearVertices();
                    return true;
                });
                return 1;
            }
            return pline.DeleteVertex(VertexOf(pline, hVer)) ? 1 : 0;
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPlineGetFirstVer(ZVHANDLE hPline)
{
    return apiGuard(ZVHANDLE{0}, [&] { return VertexQuery(hPline, [](ZvDbPolyline& p) { return p.FirstVertex(); }); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPlineGetNextVer(ZVHANDLE hPline, ZVHANDLE hVer)
{
    return apiGuard(ZVHANDLE{0}, [&] { return VertexStep(hPline, hVer, [](ZvVertex& v) { return v.Next(); }); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPlineGetLastVer(ZVHANDLE hPline)
{
    return apiGuard(ZVHANDLE{0}, [&] { return VertexQuery(hPline, [](ZvDbPolyline& p) { return p.LastVertex(); }); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPlineGetPrevVer(ZVHANDLE hPline, ZVHANDLE hVer)
{
    return apiGuard(ZVHANDLE{0}, [&] { return VertexStep(hPline, hVer, [](ZvVertex& v) { return v.Prev(); }); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPlineGetVer(ZVHANDLE hPline, int32_t Index)
{
    return apiGuard(ZVHANDLE{0}, [&] { return VertexQuery(hPline, [&](ZvDbPolyline& p) { return p.Vertex(Index); }); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPlineGetVerPt(ZVHANDLE hPline, double X, double Y, double Delta)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return VertexQuery(hPline, [&](ZvDbPolyline& p) {
            ZvVertex* found = nullptr;
            return p.FindVertexAt({X, Y}, &found, Delta) ? found : nullptr;
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPlineGetSeg(ZVHANDLE hPline, double X, double Y, double Delta)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return VertexQuery(hPline, [&](ZvDbPolyline& p) {
            ZvVertex* found = nullptr;
            return p.GetSegmentAt({X, Y}, &found, Delta) ? found : nullptr;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPlineReverse(ZVHANDLE hPline)
{
    return apiGuard(0, [&] {
        return OnPolyline(hPline, 0, [](ZvDbPolyline& pline) {
            pline.Reverse();
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPlineSetStartVer(ZVHANDLE hPline, ZVHANDLE hVer)
{
    return apiGuard(0, [&] {
        return OnPolyline(hPline, 0, [&](ZvDbPolyline& pline) -> int32_t {
            ZvVertex* vertex = VertexOf(pline, hVer);
            return vertex && pline.SetStartVertex(*vertex) ? 1 : 0;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPlineContainPoint(ZVHANDLE hPline, double X, double Y)
{
    return apiGuard(0, [&] {
        return OnPolyline(hPline, 0, [&](ZvDbPolyline& pline) { return pline.ContainsPoint({X, Y}, kRegenStepNone); });
    });
}

// A refused handle leaves the outputs alone.
extern "C" ZVAPI int32_t ZVCALL zvPlineGetRoundPrm(ZVHANDLE hPline, ZVHANDLE hVer, double* pX1, double* pY1,
                                                   double* pBulge, double* pX2, double* pY2)
{
    return apiGuard(0, [&] {
        return OnPolyline(hPline, 0, [&](ZvDbPolyline& pline) -> int32_t {
            const ZvVertex* vertex = VertexOf(pline, hVer);
            if (!vertex)
                return 0;
            CGePoint p1;
            CGePoint p2;
            double bulge = 0.0;
            const bool arc = pline.GetRoundParams(*vertex, p1, bulge, p2);
            Store(pX1, p1.x);
            Store(pY1, p1.y);
            Store(pBulge, bulge);
            Store(pX2, p2.x);
            Store(pY2, p2.y);
            return arc ? 1 : 0;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPlineMakeArrow(ZVHANDLE hPline, double Hline, double Harr)
{
    return apiGuard(0, [&] {
        return OnPolyline(hPline, 0, [&](ZvDbPolyline& pline) -> int32_t {
            return ReplaceVertices(pline, [&] { return pline.MakeArrow(Hline, Harr); }) ? 1 : 0;
        });
    });
}
