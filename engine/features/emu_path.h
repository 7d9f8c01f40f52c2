// The machine emulator's path of a drawing window: the dots and strokes that a linetype walk
// without a canvas lays, appended in order for the emulator to run.
#pragma once

#include "engine/window/wnd_records.h"

#include <cstdint>

// Kinds of the path's items: a dot at the point, a raised move to the point, a drawn move to it.
inline constexpr int32_t kEmuPathDot = 0;
inline constexpr int32_t kEmuPathMove = 1;
inline constexpr int32_t kEmuPathDraw = 2;

// A dot.
void emuAddPoint(const CGePoint& point, WndEmulatorPath& path);
// A stroke from point to second: a raised move to point, then a drawn move to second.
void emuAddSegment(const CGePoint& point, WndEmulatorPath& path, const CGePoint& second);

// Puts the two into the drawing window's emulator hooks; the engine's start runs it.
void emuInstallWindowHooks();
