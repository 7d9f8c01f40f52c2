// The host's own grips of a drawing window: emptied, added and moved by the host; the window
// draws them, makes them hot and reports their drag through the grip events.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/database/db_grip.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

static_assert(CAD_GRIP_POINT == kGripPoint && CAD_GRIP_CENROT == kGripCenRot && CAD_GRIP_ANGLE == kGripAngle &&
              CAD_GRIP_ANGLE2 == kGripAngle2 && CAD_GRIP_BEZIER == kGripBezier && CAD_GRIP_BEZIER0 == kGripBezier0 &&
              CAD_GRIP_ARCRAD == kGripArcRad);

extern "C" ZVAPI int32_t ZVCALL zvGripClear(ZVHANDLE hZvWnd)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        window->HostGripClear();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGripAdd(ZVHANDLE hZvWnd, ZVHANDLE hObj, int32_t iGrip, int32_t Typ, double X, double Y,
                                          double Ang, double X0, double Y0)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        return window->HostGripAdd(hObj, iGrip, Typ, {X, Y}, Ang, {X0, Y0}) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGripSet(ZVHANDLE hZvWnd, ZVHANDLE hObj, int32_t iGrip, double X, double Y, double Ang,
                                          double X0, double Y0)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        return window->HostGripSet(hObj, iGrip, {X, Y}, Ang, {X0, Y0}) ? 1 : 0;
    });
}
