// Needle machines through the interface: the drawing's plan loaded from a definition file, defined
// by numbers (also as a two-needle machine) and coloured, and a window's emulator.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/database/db_drawing.h"
#include "engine/features/emu_run.h"
#include "engine/features/ndl_nmd.h"
#include "engine/features/ndl_plan.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <cmath>

extern "C" ZVAPI int32_t ZVCALL zvDrwNdlLoad(ZVHANDLE hDrw, const ZVCHAR* szFileName)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return 0;
        drawing->ClearNeedleData();
        const std::u16string_view name = apiText(szFileName);
        return !name.empty() && ndlLoadFile(name, ndlPlanOf(*drawing)) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwNdlDefine(ZVHANDLE hDrw, int32_t nBars, int32_t nNeedles, int32_t iMasterBar,
                                              int32_t iMasterNeedle, double BarDist, double NeedleDist)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return 0;
        drawing->ClearNeedleData();
        return ndlDefinePlan(ndlPlanOf(*drawing), nBars, nNeedles, iMasterBar, iMasterNeedle, BarDist, NeedleDist) ? 1
                                                                                                                    : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwNdlDefine2M(ZVHANDLE hDrw, double NeedleDist, double MinDist, uint32_t Color)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return 0;
        drawing->ClearNeedleData();
        ZvNeedlePlan& plan = ndlPlanOf(*drawing);
        if (!ndlDefinePlan(plan, 1, 2, 0, 0, 0.0, NeedleDist))
            return 0;
        ndlSetNeedleColor(plan, 0, 1, Color);
        // A distance not above 0 keeps the plan's own; one that is no number or beyond the
        // machine is refused with the plan, so that no drawing stores it.
        if (!std::isfinite(MinDist) || MinDist > kNdlDistanceMax) {
            ndlClear(plan);
            return 0;
        }
        ndlSetMinDist(plan, MinDist);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvDrwNdlSetColor(ZVHANDLE hDrw, int32_t iBar, int32_t iNeedle, uint32_t Color)
{
    return apiGuard(0, [&] {
        ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        if (!drawing)
            return 0;
        return ndlSetNeedleColor(ndlPlanOf(*drawing), iBar, iNeedle, Color) ? 1 : 0;
    });
}

// The machine emulator of a window: CAD_EMUL_START, CAD_EMUL_STOP or CAD_EMUL_PARAMS; 1 after the
// operation, 0 and error code 1 for a bad window or another mode.
extern "C" ZVAPI int32_t ZVCALL zvWndEmulator(ZVHANDLE hZvWnd, int32_t Mode)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        switch (Mode) {
        case CAD_EMUL_START:
            emuStart(*window);
            return 1;
        case CAD_EMUL_STOP:
            emuStop(*window);
            return 1;
        case CAD_EMUL_PARAMS:
            emuDlgParamsIfNoPlan(*window);
            return 1;
        default:
            apiState().errorCode = CAD_ERR_OBJTYPE;
            return 0;
        }
    });
}
