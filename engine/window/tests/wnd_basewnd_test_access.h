// What tests set in the base window that no operation lets through, to show how the window
// copes with it.
#pragma once

#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_cmd.h"

#include <array>
#include <cstdint>
#include <memory>

struct CBaseWndTestAccess {
    // A crosshair size outside the range the settings accept (0: no crosshair).
    static void StoreCursorSize(CBaseWnd& window, int32_t size) { window.cursorSize = size; }
    // The print preview without its blink timer, for a picture the blink must not change.
    static void StorePrintPreview(CBaseWnd& window, bool on) { window.printPreview = on; }
    // The cursor's point and pixel apart from each other, or the pixel alone, as no mouse
    // message leaves them.
    static void PlaceCursor(CBaseWnd& window, const CGePoint& point, const WndPixel& pixel)
    {
        window.cursorPoint = point;
        window.mousePos = pixel;
    }
    static void StoreMousePos(CBaseWnd& window, const WndPixel& pixel) { window.mousePos = pixel; }
    // A paint while a pan runs, without the mouse captured.
    static void StorePanning(CBaseWnd& window, bool on) { window.panning = on; }
    static void StoreFocus(CBaseWnd& window, bool focused) { window.hasFocus = focused; }
    // Any selection state and grip drag together, whatever the operations allow.
    static void StoreSelection(CBaseWnd& window, int32_t state, bool gripDrag)
    {
        window.selectState = state;
        window.gripDrag = gripDrag;
    }
    static void StoreLastPick(CBaseWnd& window, const CGePoint& point, const WndPixel& pixel)
    {
        window.lastPick = point;
        window.lastPickPixel = pixel;
    }
    static void StoreIgnoreNextClick(CBaseWnd& window, bool ignore) { window.ignoreNextClick = ignore; }
    // A command taken as running without the run loop, so a test calls the window's handlers
    // itself; null: none runs.
    static void StoreCurrentCmd(CBaseWnd& window, CBaseCmd* command) { window.currentCmd = command; }
    // Stand-ins for the distance and area commands painted while no command runs.
    static void StoreMeasureCmds(CBaseWnd& window, CBaseCmd* dist, CBaseCmd* area)
    {
        window.distCmd = dist;
        window.areaCmd = area;
    }
    // A recent-command list no run of commands leaves (gaps, identifiers of no command).
    static void StoreRecentCommands(CBaseWnd& window, const std::array<int32_t, kWndRecentCmds>& ids)
    {
        window.recentCmds = ids;
    }
    // Deletes one of the window's commands, so a test's own may take its identifier.
    static void RemoveCommand(CBaseWnd& window, const CBaseCmd* command)
    {
        if (window.distCmd == command)
            window.distCmd = nullptr;
        if (window.areaCmd == command)
            window.areaCmd = nullptr;
        for (std::unique_ptr<CYqObject>& item : window.commands.DetachAll())
            if (item.get() != command)
                static_cast<void>(window.commands.Append(std::move(item)));
    }
};
