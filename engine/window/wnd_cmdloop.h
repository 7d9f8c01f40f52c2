// The identifiers the command loop treats itself: the view and magnifier commands it does without
// a command object, the reset request, and the commands it handles apart.
#pragma once

#include <cstdint>

inline constexpr int32_t kWndLoopPrint = 3;
inline constexpr int32_t kWndLoopSelOpts = 104;
inline constexpr int32_t kWndLoopZoomIn = 401;
inline constexpr int32_t kWndLoopZoomOut = 402;
inline constexpr int32_t kWndLoopZoomExt = 403;
inline constexpr int32_t kWndLoopZoomPage = 404;
inline constexpr int32_t kWndLoopZoomPrev = 405;
inline constexpr int32_t kWndLoopZoomLimits = 406;
inline constexpr int32_t kWndLoopPanLeft = 407;
inline constexpr int32_t kWndLoopPanRight = 408;
inline constexpr int32_t kWndLoopPanUp = 409;
inline constexpr int32_t kWndLoopPanDown = 410;
inline constexpr int32_t kWndLoopMagnifierOn = 431;
inline constexpr int32_t kWndLoopMagnifierOff = 432;
inline constexpr int32_t kWndLoopMagnifierDialog = 433;
// 434 to 439 choose the magnifier's zoom index 0 to 5.
inline constexpr int32_t kWndLoopMagnifierZoomFirst = 434;
inline constexpr int32_t kWndLoopMagnifierZoomLast = 439;
// Ends the running command as Esc does.
inline constexpr int32_t kWndLoopReset = 1003;
