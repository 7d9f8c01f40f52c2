// The figure helpers: start, end and centre point, radius and travel direction of an engine
// entity, whether one figure continues another, and small operations on a drawing window. Read
// through the engine's typed properties; no state.
#pragma once

#include "include/zorvik.h"

#include <cstdint>

// The travel direction of a CAM figure.
enum TEntDirection : uint8_t { edCCW = 0, edCW = 1, edNone = 2 };
// How an NC program gives the centre of an arc.
enum TArcType : uint8_t { atRelativeToStart = 0, atRelativeToEnd = 1, atAbsoluteArcCenter = 2, atRadiusValue = 3, atH33 = 4 };

// What the point and radius functions give for a figure that has none.
inline constexpr double CAD_INVALID_FLOAT_VALUE = -1e-13;

double CAD_GetFigureSP_X(ZVHANDLE AhEntity);
double CAD_GetFigureSP_Y(ZVHANDLE AhEntity);
double CAD_GetFigureEP_X(ZVHANDLE AhEntity);
double CAD_GetFigureEP_Y(ZVHANDLE AhEntity);
double CAD_GetFigureCP_X(ZVHANDLE AhEntity);
double CAD_GetFigureCP_Y(ZVHANDLE AhEntity);
double CAD_GetFigureRadius(ZVHANDLE AhEntity);
// The direction the entity gives itself; its layer is not asked.
TEntDirection CAD_GetFigureDirection(ZVHANDLE AhEntity);
// Whether the first figure's start meets the second figure's end within the tolerance, X and Y
// each; a coordinate that is no number never meets.
bool CAD_CombinedFigures(ZVHANDLE AhEntity, ZVHANDLE AhEntity2, double AMinEntityDistance);
// The same test on plain coordinates.
bool CAD_PointsMeet(double ax, double ay, double bx, double by, double tolerance);
// Whether the figure starts a contour of its block: it is the block's first entity, or it does not
// continue the entity before it (of whatever kind). The walk is the engine's, so entities the
// engine's walks pass over are no neighbours.
bool CAD_IsCounturStart(ZVHANDLE AhEntity, double AMinEntityDistance);
// Whether the figure ends a contour: it is the block's last entity, or the entity after it does
// not continue it.
bool CAD_IsCounturEnd(ZVHANDLE AhEntity, double AMinEntityDistance);

// Window operations; each returns the engine call's result.
int32_t CAD_ExecuteInteractiveCmd(ZVHANDLE hZvWnd, int32_t ACommand, int32_t AParam);
int32_t CAD_Reset(ZVHANDLE hZvWnd);
int32_t CAD_Clear(ZVHANDLE hZvWnd);
int32_t CAD_Refresh(ZVHANDLE hZvWnd);
int32_t CAD_ZoomRect(ZVHANDLE hZvWnd, double Left, double Bottom, double Right, double Top);
