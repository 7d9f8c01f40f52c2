// The road-plan family of the interface: vertices added, curved, moved, deleted and walked, the
// point at a station and the station of a point, and the read-only vertex properties. A failed
// handle test answers 0 and leaves the error code alone.
#include "engine/annotations/ann_rplan.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_props.h"
#include "engine/database/db_factory_codes.h"

namespace {

// Turns road-plan and vertex handles from a host into objects and runs one operation of the plan
// on them. Calls that name a plan go through OnRPlan, which resolves the handle and hands the plan
// to a body; calls that name only a vertex go through RPlanVertex, which finds the plan from the
// vertex. Vertex results go back through VertexHandle, where null becomes 0. Nothing is kept here
// between calls: a host walks the vertices by passing back the handle it last received.
ZvDbRPlan* RPlanOf(ZVHANDLE hRPlan)
{
    return annAsRPlan(apiFindEntity(hRPlan, kEntTypeRPlan));
}

// A vertex handle whose owner is a road plan that holds it.
ZvRPlanRec* RPlanVertex(ZVHANDLE hVer)
{
    ZvRPlanRec* vertex = hVer ? apiHandleGet<ZvRPlanRec>(hVer) : nullptr;
    // Naming a plan is not enough: that plan must also hold the vertex, or the handle counts as
    // failed. Callers can therefore use the result's Plan() without a null test.
    const ZvDbRPlan* plan = vertex ? annAsRPlan(vertex->Plan()) : nullptr;
    return plan && plan->Holds(vertex) ? vertex : nullptr;
}

// A vertex of that plan, else null.
ZvRPlanRec* VertexOf(const ZvDbRPlan& plan, ZVHANDLE hVer)
{
    ZvRPlanRec* vertex = hVer ? apiHandleGet<ZvRPlanRec>(hVer) : nullptr;
    return vertex && plan.Holds(vertex) ? vertex : nullptr;
}

ZVHANDLE VertexHandle(const ZvRPlanRec* vertex)
{
    return vertex ? vertex->Handle() : ZVHANDLE{0};
}

// The type of fail sets the return type, so calls that answer a handle pass ZVHANDLE{0} and calls
// that answer success pass 0. The body is never run without a plan.
template <class R, class Body> R OnRPlan(ZVHANDLE hRPlan, R fail, Body&& body)
{
    ZvDbRPlan* plan = RPlanOf(hRPlan);
    return plan ? body(*plan) : fail;
}

// Answers 0 both when the handle is no road plan and when the body returns null, so a host cannot
// tell the two apart.
template <class Body> ZVHANDLE PlanVertexQuery(ZVHANDLE hRPlan, Body&& body)
{
    return OnRPlan(hRPlan, ZVHANDLE{0}, [&](ZvDbRPlan& plan) { return VertexHandle(body(plan)); });
}

// The walk step from a vertex of the plan.
template <class Step> ZVHANDLE PlanVertexStep(ZVHANDLE hRPlan, ZVHANDLE hVer, Step&& step)
{
    return PlanVertexQuery(hRPlan, [&](ZvDbRPlan& plan) -> ZvRPlanRec* {
        // A vertex of another plan ends the walk with 0, as the last step does, instead of
        // carrying on along that other plan.
        const ZvRPlanRec* vertex = VertexOf(plan, hVer);
        return vertex ? step(*vertex) : nullptr;
    });
}

template <class T> void StoreOut(T* out, T value)
{
    if (out)
        *out = value;
}

} // namespace

// A put is refused before the property is looked up, whatever its id.
bool apiRPlanVertexProp(ApiHandle handle, int32_t id, int32_t, bool put)
{
    const ZvRPlanRec* vertex = RPlanVertex(handle);
    return vertex && !put && vertex->GetProp(id);
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvRPlanAddVer(ZVHANDLE hRPlan, double X, double Y)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // Only the position comes from the host here; radius and the two lengths are set
        // afterwards through zvRPlanSetCurve.
        return PlanVertexQuery(hRPlan, [&](ZvDbRPlan& plan) { return plan.AddVertex({X, Y}, 0.0, 0.0, 0.0); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvRPlanSetCurve(ZVHANDLE hVer, double Radius, double LenClot1, double LenClot2)
{
    return apiGuard(0, [&] {
        ZvRPlanRec* vertex = RPlanVertex(hVer);
        return vertex && vertex->Plan()->SetCurve(vertex, Radius, LenClot1, LenClot2) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvRPlanSetPos(ZVHANDLE hVer, double X, double Y)
{
    return apiGuard(0, [&] {
        ZvRPlanRec* vertex = RPlanVertex(hVer);
        return vertex && vertex->Plan()->SetVertexPos(vertex, {X, Y}) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvRPlanDeleteVer(ZVHANDLE hRPlan, ZVHANDLE hVer)
{
    return apiGuard(0, [&] {
        return OnRPlan(hRPlan, 0, [&](ZvDbRPlan& plan) -> int32_t {
            // Handle 0 stands for all vertices and must be tested first, because VertexOf turns 0
            // into the same null as a vertex of another plan. Clearing answers 1 even if the plan
            // had no vertices.
            if (hVer == 0) {
                plan.ClearVertices();
                return 1;
            }
            return plan.DeleteVertex(VertexOf(plan, hVer)) ? 1 : 0;
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvRPlanGetFirstVer(ZVHANDLE hRPlan)
{
    return apiGuard(ZVHANDLE{0}, [&] { return PlanVertexQuery(hRPlan, [](ZvDbRPlan& p) { return p.FirstVertex(); }); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvRPlanGetNextVer(ZVHANDLE hRPlan, ZVHANDLE hVer)
{
    return apiGuard(ZVHANDLE{0},
                    [&] { return PlanVertexStep(hRPlan, hVer, [](const ZvRPlanRec& v) { return v.NextRec(); }); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvRPlanGetLastVer(ZVHANDLE hRPlan)
{
    return apiGuard(ZVHANDLE{0}, [&] { return PlanVertexQuery(hRPlan, [](ZvDbRPlan& p) { return p.LastVertex(); }); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvRPlanGetPrevVer(ZVHANDLE hRPlan, ZVHANDLE hVer)
{
    return apiGuard(ZVHANDLE{0},
                    [&] { return PlanVertexStep(hRPlan, hVer, [](const ZvRPlanRec& v) { return v.PrevRec(); }); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvRPlanGetVer(ZVHANDLE hRPlan, int32_t Index)
{
    return apiGuard(ZVHANDLE{0},
                    [&] { return PlanVertexQuery(hRPlan, [&](ZvDbRPlan& p) { return p.GetVertexAt(Index); }); });
}

extern "C" ZVAPI int32_t ZVCALL zvRPlanGetPoint(ZVHANDLE hRPlan, double Dist, double* pX, double* pY, double* pAngle,
                                                int32_t* pElement)
{
    return apiGuard(0, [&] {
        return OnRPlan(hRPlan, 0, [&](const ZvDbRPlan& plan) {
            CGePoint point;
            double direction = 0.0;
            int32_t element = 0;
            // The results go to locals first, so a station the plan cannot answer leaves the
            // caller's variables untouched.
            if (!plan.GetPointAt(Dist, point, direction, element))
                return 0;
            StoreOut(pX, point.x);
            StoreOut(pY, point.y);
            StoreOut(pAngle, direction);
            StoreOut(pElement, element);
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zvRPlanGetDist(ZVHANDLE hRPlan, double X, double Y, double* pFootX, double* pFootY,
                                               double* pDist, double* pOffset)
{
    return apiGuard(0, [&] {
        return OnRPlan(hRPlan, 0, [&](const ZvDbRPlan& plan) {
            CGePoint foot;
            double station = 0.0;
            double offset = 0.0;
            // A failure writes nothing here either; on success a null pointer simply skips its
            // value.
            if (!plan.GetDistance({X, Y}, foot, station, offset))
                return 0;
            StoreOut(pFootX, foot.x);
            StoreOut(pFootY, foot.y);
            StoreOut(pDist, station);
            StoreOut(pOffset, offset);
            return 1;
        });
    });
}
