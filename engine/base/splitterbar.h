// The arithmetic of the splitter bar that needs no window: its size along the pane edge, the drag
// distance, the feedback rectangle and the change a finished drag makes to its pane size.
#pragma once

#include "engine/base/yqpixel.h"

#include <cstdint>

inline constexpr int32_t kSplitterThickness = 3;
inline constexpr int32_t kSplitterCreateSize = 100;
// Last x and y of a drag that has drawn no feedback yet.
inline constexpr int32_t kSplitterNoFeedback = -111;
// First parameter of the WM_USER message posted to the parent when a drag ends.
inline constexpr uint32_t kSplitterDoneMessage = 15097;
// The smallest pane size a drag leaves.
inline constexpr int32_t kSplitterMinTarget = 1;

// The bar's size for a pane edge of this length: 3 wide when vertical, else 3 high.
YqPixelRect yqSplitterPlace(bool vertical, int32_t length, int32_t x, int32_t y);

// How far the mouse moved along the bar's axis since the press, as a signed 16-bit distance
// (mouse coordinates reach the window as 16-bit values).
int32_t yqSplitterDistance(bool vertical, int32_t pressX, int32_t pressY, int32_t x, int32_t y);

// The bar's place moved by the distance along its axis.
YqPixelRect yqSplitterFeedback(bool vertical, const YqPixelRect& place, int32_t distance);

// Adds (grow) or subtracts the distance from a positive pane size and keeps the result positive;
// a size of 0 or less is left alone. True when the size changed.
bool yqSplitterApplyDrag(int32_t& target, int32_t distance, bool grow);
