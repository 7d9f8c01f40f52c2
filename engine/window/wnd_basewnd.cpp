// The base window: building the view window from the style flags, the base window's defaults,
// and taking it apart again.
#include "engine/window/wnd_basewnd.h"

#include "engine/window/wnd_state.h"

CBaseWnd::CBaseWnd(WndNativeHandle moduleInstance, int32_t x, int32_t y, int32_t width, int32_t height,
                   uint32_t styleFlags, YqWindowHandle parent)
{
    WndPlatform& platform = wndPlatform();
    module = moduleInstance ? moduleInstance : platform.EngineModule();

    const WndViewStyle style = wndViewStyle(styleFlags);
    border = (styleFlags & kWndStyleBorder) != 0;
    rulers = (styleFlags & kWndStyleRulers) != 0;

    outerX = x;
    outerY = y;
    outerWidth = width;
    outerHeight = height;
    mouseOutside = true;

    WndViewCreate create;
    create.parent = parent;
    create.module = module;
    create.x = x;
    create.y = y;
    create.width = width;
    create.height = height;
    create.style = style;
    create.owner = this;
    view = platform.CreateView(create);
    if (view) {
        if (width >= 10)
            SetWindowRect(0, 0, width, height, false);
        created = true;
        windowStyle = style.style;
    } else {
        windowStyle = 0;
    }

    hasFocus = false;
    panning = false;
    frozen = kWndFrozen;
    printPreview = false;
    prompt.fill(0);
    cursorText.fill(0);
    currentCmd = nullptr;
    recentCmds.fill(0);
    lastPick = {kWndNoPick, kWndNoPick};
    lastPickPixel = {kWndNoPickPixel, kWndNoPickPixel};
}

CBaseWnd::~CBaseWnd()
{
    // A start request still waiting for this window's command dies with the window.
    if (wndState().pendingCmd.window == this)
        wndState().pendingCmd = {};
    currentCmd = nullptr;
    distCmd = nullptr;
    areaCmd = nullptr;
    commands.Clear();
    bitsCopy.clear();
    tabs.reset();
    if (view) {
        wndPlatform().DestroyView(view);
        view = nullptr;
    }
    // Kept in memory the compiler may not drop: a stale pointer is judged by it.
    *static_cast<volatile uint32_t*>(&validity) = 0;
}
