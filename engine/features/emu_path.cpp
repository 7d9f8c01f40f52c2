// Appending to the machine emulator's path.
#include "engine/features/emu_path.h"

#include "engine/window/wnd_state.h"

// Appends dots and strokes to a window's emulator path as points with a kind, a stroke becoming a
// move followed by a draw. The window reaches both functions through hooks whose lambdas only
// reorder the arguments.
void emuAddPoint(const CGePoint& point, WndEmulatorPath& path)
{
    path.items.push_back({point, kEmuPathDot});
}

void emuAddSegment(const CGePoint& point, WndEmulatorPath& path, const CGePoint& second)
{
    path.items.push_back({point, kEmuPathMove});
    path.items.push_back({second, kEmuPathDraw});
}

void emuInstallWindowHooks()
{
    WndHooks& hooks = wndHooks();
    hooks.emulatorPoint = [](WndEmulatorPath& path, const CGePoint& point) { emuAddPoint(point, path); };
    hooks.emulatorSegment = [](WndEmulatorPath& path, const CGePoint& from, const CGePoint& to) {
        emuAddSegment(from, path, to);
    };
}
