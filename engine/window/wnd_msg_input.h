// The numbers the base window's input handlers decide by: key codes and mouse key flags as
// Windows gives them, the window's own timers, the identifiers the keys run and the pixel
// thresholds of picking and dragging.
#pragma once

#include "engine/database/db_event.h"
#include "engine/window/wnd_timers.h"

#include <cstdint>

// Mouse key flags of the mouse messages (MK_SHIFT, MK_CONTROL).
inline constexpr uint32_t kWndMkShift = 0x4;
inline constexpr uint32_t kWndMkControl = 0x8;

// Virtual keys.
inline constexpr uint32_t kWndVkTab = 0x09;
inline constexpr uint32_t kWndVkReturn = 0x0D;
inline constexpr uint32_t kWndVkShift = 0x10;
inline constexpr uint32_t kWndVkControl = 0x11;
inline constexpr uint32_t kWndVkEscape = 0x1B;
inline constexpr uint32_t kWndVkSpace = 0x20;
inline constexpr uint32_t kWndVkLeft = 0x25;
inline constexpr uint32_t kWndVkUp = 0x26;
inline constexpr uint32_t kWndVkRight = 0x27;
inline constexpr uint32_t kWndVkDown = 0x28;
inline constexpr uint32_t kWndVkV = 0x56;
inline constexpr uint32_t kWndVkAdd = 0x6B;
inline constexpr uint32_t kWndVkSubtract = 0x6D;


// Scroll-bar codes of the thumb, whose position is absolute.
inline constexpr int32_t kWndScrollThumbPosition = 4;
inline constexpr int32_t kWndScrollThumbTrack = 5;

// A click counts only farther than this many pixels from the last pick while a command runs.
inline constexpr double kWndPickRepeatPixels = 1.99;
// A command's rubber band and a grip drag are drawn only this far from the last pick.
inline constexpr double kWndRubberBandPixels = 1.0;
inline constexpr double kWndGripDragPixels = 1.9;
// A dragged selection box must be wider than this many pixels to select.
inline constexpr int32_t kWndDragBoxMinPixels = 2;
// Ctrl + Shift with the button released in this square at the top left shows the version box.
inline constexpr int32_t kWndVersionCorner = 7;
// The typed-value dialog opens this far right of and below the cursor.
inline constexpr int32_t kWndTypedValueOffset = 10;
// A double click with selection off magnifies the view this many times.
inline constexpr double kWndDblClkMagnifier = 10.0;
