// The terrain exports zvTIN_: points, triangles and crossings of the one model, its files, its
// boundary and its queries. Point and triangle handles are looked up by kind and generation and
// must belong to the model; a stale, forged or wrong-kind handle fails like 0. Only the five
// exports that take a window store the error code: 0 with a valid window, 1 without (the work is
// then done on the model alone).
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/features/tin_commands.h"
#include "engine/features/tin_file.h"
#include "engine/features/tin_model.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

namespace {

// Zero is turned away before the lookup, and OwnsPoint refuses a point that is not in the model,
// so callers need to test only for null.
CTinPoint* Point(ZVHANDLE h)
{
    CTinPoint* p = h ? apiHandleGet<CTinPoint>(h) : nullptr;
    return p && tinModel().OwnsPoint(p) ? p : nullptr;
}

CTinTrian* Trian(ZVHANDLE h)
{
    CTinTrian* t = h ? apiHandleGet<CTinTrian>(h) : nullptr;
    return t && tinModel().OwnsTrian(t) ? t : nullptr;
}

// A null from the model becomes handle 0, so a failed add and the end of a walk look alike to the
// host.
ZVHANDLE HandleOf(CTinPoint* p)
{
    return p ? p->Handle() : 0;
}

ZVHANDLE HandleOf(CTinTrian* t)
{
    return t ? t->Handle() : 0;
}

// The window, or null with error code 1; error code 0 for a valid one.
ZvWindow* Window(ZVHANDLE hZvWnd)
{
    return apiCheckWindow(hZvWnd);
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvTIN_Clear(void)
{
    return apiGuard(0, [&] {
        tinModel().Clear();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_FileLoad(const ZVCHAR* szFileName, ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        const std::u16string_view name = apiText(szFileName);
        // Window() stores the error code as a side effect, apart from the result: a windowless
        // load that succeeds returns 1 although the code was set to 1.
        if (ZvWindow* window = Window(hZvWnd))
            return tinCmdLoad(name, *window) ? 1 : 0;
        return tinLoadFile(name, tinModel()) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_FileSave(const ZVCHAR* szFileName, ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        const std::u16string_view name = apiText(szFileName);
        if (ZvWindow* window = Window(hZvWnd))
            return tinCmdSave(name, *window, false) ? 1 : 0;
        return tinSaveFile(tinModel(), name, false) ? 1 : 0;
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvTIN_AddPoint(double X, double Y, double Z)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // NaN and infinities are stopped here, before they can enter the model's coordinates.
        if (!apiAllFinite({X, Y, Z}))
            return ZVHANDLE{0};
        return HandleOf(tinModel().AddPoint(X, Y, Z));
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvTIN_AddPoint2(double X, double Y, double Z, const ZVCHAR* szName,
                                                 const ZVCHAR* szDescr, int32_t iColor)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        if (!apiAllFinite({X, Y, Z}))
            return ZVHANDLE{0};
        // Only the low eight bits of the colour are kept: 257 becomes 1 and -1 becomes 255.
        return HandleOf(tinModel().AddPointEx(apiText(szName), static_cast<uint8_t>(iColor & 0xFF), apiText(szDescr),
                                              X, Y, Z));
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_LoadPoints(const ZVCHAR* szFileName, ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        const std::u16string_view name = apiText(szFileName);
        if (ZvWindow* window = Window(hZvWnd))
            return tinCmdLoadPoints(name, *window);
        CTinModel& model = tinModel();
        const size_t before = model.PointCount();
        if (!tinLoadPointsText(model, name))
            return 0;
        model.UpdateExtents();
        // The result is the growth of the point count: 100 points before and 140 after gives 40. A
        // file that loads but adds nothing gives 0, the same as a failed load.
        return static_cast<int32_t>(model.PointCount() - before);
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_DelDupPoints(double Delta)
{
    // A non-finite Delta gives 0 without calling the model, which the host cannot tell from a run
    // that returned 0.
    return apiGuard(0, [&] { return apiAllFinite({Delta}) ? tinModel().DeleteDupPoints(Delta) : 0; });
}

// A host that deletes while walking must fetch the next point first, because the deleted point's
// handle no longer leads zvTIN_GetNextPoint anywhere.
extern "C" ZVAPI int32_t ZVCALL zvTIN_DelPoint(ZVHANDLE hPnt)
{
    return apiGuard(0, [&] {
        CTinPoint* p = Point(hPnt);
        return p && tinModel().DeletePoint(p) ? 1 : 0;
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvTIN_GetFirstPoint(void)
{
    return apiGuard(ZVHANDLE{0}, [&] { return HandleOf(tinModel().FirstPoint()); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvTIN_GetNextPoint(ZVHANDLE hPnt)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const CTinPoint* p = Point(hPnt);
        // Both the last point and a handle that does not resolve give 0, so a walk also ends when
        // its current point has been deleted meanwhile.
        return p ? HandleOf(p->NextPoint()) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvTIN_AddTrian(ZVHANDLE hPnt1, ZVHANDLE hPnt2, ZVHANDLE hPnt3)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        CTinPoint* p1 = Point(hPnt1);
        CTinPoint* p2 = Point(hPnt2);
        CTinPoint* p3 = Point(hPnt3);
        // All three corners must resolve before the model is touched. Whether they are distinct is
        // not checked here; the same handle passed twice goes on to AddTriangle.
        if (!p1 || !p2 || !p3)
            return ZVHANDLE{0};
        return HandleOf(tinModel().AddTriangle(p1, p2, p3, true));
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_DelTrian(ZVHANDLE hTrian)
{
    return apiGuard(0, [&] {
        CTinTrian* t = Trian(hTrian);
        return t && tinModel().DeleteTriangle(t) ? 1 : 0;
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvTIN_GetFirstTrian(void)
{
    return apiGuard(ZVHANDLE{0}, [&] { return HandleOf(tinModel().FirstTrian()); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvTIN_GetNextTrian(ZVHANDLE hTrian)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const CTinTrian* t = Trian(hTrian);
        return t ? HandleOf(t->NextTrian()) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_NormTrians(void)
{
    return apiGuard(0, [&] {
        tinModel().NormTriangles();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_Update(void)
{
    return apiGuard(0, [&] {
        tinModel().UpdateAll();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_Triangulate(void)
{
    return apiGuard(0, [&] { return tinModel().Triangulate(nullptr, nullptr) ? 1 : 0; });
}

// A boundary given by hand is built in order: zvTIN_BndClear, zvTIN_BndAddPoint for each corner,
// then zvTIN_BndUpdate. The first two go through the tinBnd functions, not the model.
extern "C" ZVAPI int32_t ZVCALL zvTIN_BndClear(void)
{
    return apiGuard(0, [&] {
        tinBndClear();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_BndAuto(double MaxDist, ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        if (!apiAllFinite({MaxDist}))
            return 0;
        if (ZvWindow* window = Window(hZvWnd))
            return tinCmdBndAuto(*window, MaxDist) ? 1 : 0;
        // Without a window the model builds its boundary directly; the path used by
        // zvTIN_BndUpdate is not passed in.
        return tinModel().BndAuto(MaxDist) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_BndAddPoint(ZVHANDLE hPnt)
{
    return apiGuard(0, [&] {
        const CTinPoint* p = Point(hPnt);
        return p && tinBndAddPoint(*p) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_BndUpdate(void)
{
    // This is the step that hands the collected path to the model. zvTIN_BndGetPoint reads the
    // model's own ring, so added points are not passed on to it before this call.
    return apiGuard(0, [&] { return tinModel().BndFromPath(tinBoundaryPath()) ? 1 : 0; });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvTIN_BndGetPoint(int32_t iPnt)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const std::vector<CTinPoint*>& ring = tinModel().Boundary();
        // The empty ring must be ruled out first, since back() on an empty vector is undefined.
        if (ring.empty())
            return ZVHANDLE{0};
        // Each negative index means the last point, so -1 and -5 give the same handle. With four
        // points, 0 to 3 are valid and 4 gives 0.
        if (iPnt < 0)
            return HandleOf(ring.back());
        return static_cast<size_t>(iPnt) < ring.size() ? HandleOf(ring[static_cast<size_t>(iPnt)]) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_BndFileSave(const ZVCHAR* szFileName, ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        const std::u16string_view name = apiText(szFileName);
        // The save routines are the ones zvTIN_FileSave uses; the final true instead of false is
        // the only difference between the two exports.
        if (ZvWindow* window = Window(hZvWnd))
            return tinCmdSave(name, *window, true) ? 1 : 0;
        return tinSaveFile(tinModel(), name, true) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_GetZ(double X, double Y, double* pZ)
{
    return apiGuard(0, [&] {
        if (!apiAllFinite({X, Y}))
            return 0;
        double z = 0.0;
        // The height goes into a local first, so the host's variable keeps its old value when no
        // height is found. With a null pZ the call still tells whether the model has a height
        // there.
        if (!tinModel().GetZ(X, Y, &z, nullptr))
            return 0;
        if (pZ)
            *pZ = z;
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_InterLine(double X0, double Y0, double X1, double Y1)
{
    // The crossings are kept in the model and read back with zvTIN_InterGetPoint. Non-finite input
    // returns 0 without calling InterLine, so the list of an earlier call stays as it was.
    return apiGuard(0, [&] { return apiAllFinite({X0, Y0, X1, Y1}) ? tinModel().InterLine(X0, Y0, X1, Y1) : 0; });
}

extern "C" ZVAPI int32_t ZVCALL zvTIN_InterGetPoint(int32_t Index, double* pX, double* pY, double* pZ)
{
    return apiGuard(0, [&] {
        const CTinModel& model = tinModel();
        const CInterPnt* found = nullptr;
        // Valid indexes run from 0 to InterCount() - 1, and index 0 takes the first node without a
        // step.
        if (Index >= 0 && Index < model.InterCount()) {
            const CYqObject* o = model.InterList().First();
            // The crossings form a linked list and each call walks it from the start, so reading
            // many of them costs steps that grow with the square of their number. The test on o
            // ends the walk if the list runs out early.
            for (int32_t i = 0; o && i < Index; ++i)
                o = o->Next();
            found = static_cast<const CInterPnt*>(o);
        }
        // Unlike zvTIN_GetZ, a miss still writes the outputs, as zeros. A crossing may really lie
        // at 0, 0, 0, so the host must go by the return value. Each pointer may be null on its
        // own.
        if (pX)
            *pX = found ? found->x : 0.0;
        if (pY)
            *pY = found ? found->y : 0.0;
        if (pZ)
            *pZ = found ? found->z : 0.0;
        return found ? 1 : 0;
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvTIN_GetNearPoint(double X, double Y)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // Coordinates that are not finite have no meaningful nearest point, so the search is
        // skipped and the host gets 0.
        if (!apiAllFinite({X, Y}))
            return ZVHANDLE{0};
        return HandleOf(tinModel().NearestPoint(X, Y));
    });
}
