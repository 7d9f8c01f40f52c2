// The figure and window helpers.
#include "app/cam/cad_figures.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"

#include <cmath>

namespace {

// Answers questions about a drawing entity by reading its type and then the properties that belong
// to that type. KsStart, KsEnd and KsCentre gather a coordinate pair, and the public getters hand
// out one half of it. The contour tests use the same pairs: they fetch a neighbour in the entity's
// block and compare the earlier figure's end with the later one's start. A kind without a case
// keeps the invalid value set here in both coordinates.
struct KsFigurePoint {
    double x = CAD_INVALID_FLOAT_VALUE;
    double y = CAD_INVALID_FLOAT_VALUE;
};

bool KsTrue(ZVHANDLE entity, int32_t property)
{
    // A result below zero counts as false, the same as zero.
    return zvPropGetBool(entity, property) > 0;
}

KsFigurePoint KsRead(ZVHANDLE entity, int32_t xProperty, int32_t yProperty)
{
    return {zvPropGetFloat(entity, xProperty), zvPropGetFloat(entity, yProperty)};
}

// A circle's outline starts and ends at its start angle.
KsFigurePoint KsCircleStart(ZVHANDLE entity)
{
    // The angle goes to cos and sin as radians: centre (20, 20), radius 6 and angle 0 give (26,
    // 20).
    const double radius = zvPropGetFloat(entity, CAD_PROP_CIRCLE_R);
    const double angle = zvPropGetFloat(entity, CAD_PROP_CIRCLE_ANG0);
    return {zvPropGetFloat(entity, CAD_PROP_CIRCLE_X) + radius * std::cos(angle),
            zvPropGetFloat(entity, CAD_PROP_CIRCLE_Y) + radius * std::sin(angle)};
}

KsFigurePoint KsStart(ZVHANDLE entity)
{
    switch (zvPropGetInt(entity, CAD_PROP_ENT_TYPE)) {
    case CAD_ENT_LINE:
        return KsRead(entity, CAD_PROP_LINE_X0, CAD_PROP_LINE_Y0);
    case CAD_ENT_CIRCLE:
        return KsCircleStart(entity);
    case CAD_ENT_ARC:
        return KsRead(entity, CAD_PROP_ARC_X0, CAD_PROP_ARC_Y0);
    default:
        return {};
    }
}

KsFigurePoint KsEnd(ZVHANDLE entity)
{
    switch (zvPropGetInt(entity, CAD_PROP_ENT_TYPE)) {
    case CAD_ENT_LINE:
        return KsRead(entity, CAD_PROP_LINE_X1, CAD_PROP_LINE_Y1);
    case CAD_ENT_CIRCLE:
        // A circle ends where it starts, so the next figure is tested against that point on the
        // outline, not against the centre.
        return KsCircleStart(entity);
    case CAD_ENT_ARC:
        return KsRead(entity, CAD_PROP_ARC_XEND, CAD_PROP_ARC_YEND);
    default:
        return {};
    }
}

KsFigurePoint KsCentre(ZVHANDLE entity)
{
    switch (zvPropGetInt(entity, CAD_PROP_ENT_TYPE)) {
    case CAD_ENT_CIRCLE:
        return KsRead(entity, CAD_PROP_CIRCLE_X, CAD_PROP_CIRCLE_Y);
    case CAD_ENT_ARC:
        return KsRead(entity, CAD_PROP_ARC_X, CAD_PROP_ARC_Y);
    default:
        return {};
    }
}

} // namespace

double CAD_GetFigureSP_X(ZVHANDLE AhEntity)
{
    return KsStart(AhEntity).x;
}

double CAD_GetFigureSP_Y(ZVHANDLE AhEntity)
{
    return KsStart(AhEntity).y;
}

double CAD_GetFigureEP_X(ZVHANDLE AhEntity)
{
    return KsEnd(AhEntity).x;
}

double CAD_GetFigureEP_Y(ZVHANDLE AhEntity)
{
    return KsEnd(AhEntity).y;
}

double CAD_GetFigureCP_X(ZVHANDLE AhEntity)
{
    return KsCentre(AhEntity).x;
}

double CAD_GetFigureCP_Y(ZVHANDLE AhEntity)
{
    return KsCentre(AhEntity).y;
}

double CAD_GetFigureRadius(ZVHANDLE AhEntity)
{
    switch (zvPropGetInt(AhEntity, CAD_PROP_ENT_TYPE)) {
    case CAD_ENT_CIRCLE:
        return zvPropGetFloat(AhEntity, CAD_PROP_CIRCLE_R);
    case CAD_ENT_ARC:
        return zvPropGetFloat(AhEntity, CAD_PROP_ARC_R);
    default:
        return CAD_INVALID_FLOAT_VALUE;
    }
}

TEntDirection CAD_GetFigureDirection(ZVHANDLE AhEntity)
{
    // The flags run opposite ways: circle and rectangle store clockwise, arc and ellipse
    // counter-clockwise. With its flag unset a circle is therefore edCCW and an arc edCW.
    switch (zvPropGetInt(AhEntity, CAD_PROP_ENT_TYPE)) {
    case CAD_ENT_CIRCLE:
        return KsTrue(AhEntity, CAD_PROP_CIRCLE_DIRCW) ? edCW : edCCW;
    case CAD_ENT_ARC:
        return KsTrue(AhEntity, CAD_PROP_ARC_CCW) ? edCCW : edCW;
    case CAD_ENT_ELLIPSE:
        return KsTrue(AhEntity, CAD_PROP_ELL_CCW) ? edCCW : edCW;
    case CAD_ENT_RECT:
        return KsTrue(AhEntity, CAD_PROP_RECT_DIRCW) ? edCW : edCCW;
    default:
        return edNone;
    }
}

// The bound is inclusive and holds per axis: at tolerance 0.1 an offset of 0.09 in both X and Y
// meets, though the points lie about 0.127 apart.
bool CAD_PointsMeet(double ax, double ay, double bx, double by, double tolerance)
{
    // Written so that a difference that is no number compares false.
    return std::fabs(ax - bx) <= tolerance && std::fabs(ay - by) <= tolerance;
}

bool CAD_CombinedFigures(ZVHANDLE AhEntity, ZVHANDLE AhEntity2, double AMinEntityDistance)
{
    // The later figure is the first argument. For a line (0, 0) to (10, 0) followed by one from
    // (10, 0) to (10, 5), the second line is AhEntity; swapped, (0, 0) would be compared with (10,
    // 5).
    const KsFigurePoint start = KsStart(AhEntity);
    const KsFigurePoint end = KsEnd(AhEntity2);
    return CAD_PointsMeet(start.x, start.y, end.x, end.y, AMinEntityDistance);
}

bool CAD_IsCounturStart(ZVHANDLE AhEntity, double AMinEntityDistance)
{
    const ZVHANDLE block = zvPropGetHandle(AhEntity, CAD_PROP_ENT_BLOCK);
    if (AhEntity == zvBlockGetFirstEnt(block))
        return true;
    return !CAD_CombinedFigures(AhEntity, zvBlockGetPrevEnt(block, AhEntity), AMinEntityDistance);
}

bool CAD_IsCounturEnd(ZVHANDLE AhEntity, double AMinEntityDistance)
{
    const ZVHANDLE block = zvPropGetHandle(AhEntity, CAD_PROP_ENT_BLOCK);
    if (AhEntity == zvBlockGetLastEnt(block))
        return true;
    // The next entity goes in first, because its start has to meet this one's end.
    return !CAD_CombinedFigures(zvBlockGetNextEnt(block, AhEntity), AhEntity, AMinEntityDistance);
}

int32_t CAD_ExecuteInteractiveCmd(ZVHANDLE hZvWnd, int32_t ACommand, int32_t AParam)
{
    // Runs before the new command, and its result is dropped; the caller gets the command's result
    // alone.
    zvWndOnClose(hZvWnd);
    return zvWndExeCommand(hZvWnd, ACommand, AParam);
}

int32_t CAD_Reset(ZVHANDLE hZvWnd)
{
    return zvWndOnClose(hZvWnd);
}

int32_t CAD_Clear(ZVHANDLE hZvWnd)
{
    return zvDrwNew(zvPropGetHandle(hZvWnd, CAD_PROP_WND_DRW), cuStrToWChar(u"").get(), hZvWnd);
}

int32_t CAD_Refresh(ZVHANDLE hZvWnd)
{
    return zvWndRedraw(hZvWnd);
}

int32_t CAD_ZoomRect(ZVHANDLE hZvWnd, double Left, double Bottom, double Right, double Top)
{
    return zvWndZoomRect(hZvWnd, Left, Bottom, Right, Top);
}
