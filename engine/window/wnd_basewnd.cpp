// The base window: building the view window from the style flags, the base window's defaults,
// and taking it apart again.
#include "engine/window/wnd_basewnd.h"

#include "engine/window/wnd_layout.h"
#include "engine/database/db_drawing.h"
#include "engine/runtime/api_handles.h"
#include "engine/window/wnd_state.h"

#include <algorithm>

CBaseWnd::CBaseWnd(WndNativeHandle moduleInstance, int32_t x, int32_t y, int32_t width, int32_t height,
                   uint32_t styleFlags, YqWindowHandle parent)
{
    WndPlatform& platform = wndPlatform();
    parentWindow = parent;
    module = moduleInstance ? moduleInstance : platform.EngineModule();

    const WndViewStyle style = wndViewStyle(styleFlags);
    border = (styleFlags & kWndStyleBorder) != 0;
    rulers = (styleFlags & kWndStyleRulers) != 0;
    if (styleFlags & kWndStyleTabs)
        tabs = std::make_unique<CWndTabs>(*this, platform.CreateTabBarView(module));

    outerX = x;
    outerY = y;
    outerWidth = width;
    outerHeight = height;
    mouseOutside = true;
    // The system's hand shows while panning, and the arrow is the window's cursor (kind 8).
    handCursor = platform.HandCursor();
    arrowCursor = platform.ArrowCursor();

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
        // Rulers take the left and top frames; a tab strip takes all three as margins.
        const int32_t frameCount = (styleFlags & kWndStyleTabs) ? 3 : rulers ? 2 : 0;
        for (int32_t side = 0; side < frameCount; ++side)
            frames[static_cast<size_t>(side)] = platform.CreateFrame(create, side);
        // The strip lies along the bottom of the area, its buttons at its right end.
        if (tabs && tabs->Create(parent, x, y + height - kWndTabStripHeight, width))
            tabs->Resize(width, x, y + height - kWndTabStripHeight);
    } else {
        windowStyle = 0;
    }

    hasFocus = false;
    panning = false;
    printPreview = false;
    cursorText.fill(0);

    RegisterBaseCommands();

    lastPick = {kWndNoPick, kWndNoPick};
    lastPickPixel = {kWndNoPickPixel, kWndNoPickPixel};
}

void CBaseWnd::HoldShownDrawing()
{
    ZvDbDrawing* drawing = ShownDrawing();
    if (!drawing)
        return;
    const ApiHandle handle = drawing->Handle();
    if (std::find(heldDrawings.begin(), heldDrawings.end(), handle) != heldDrawings.end())
        return;
    heldDrawings.push_back(handle);
    drawing->HoldByWindow(true);
}

void CBaseWnd::ReleaseDrawings()
{
    // A drawing that went all the same (the engine shut down) is not found by its handle.
    for (const ApiHandle handle : heldDrawings)
        if (ZvDbDrawing* drawing = apiHandleGet<ZvDbDrawing>(handle))
            drawing->HoldByWindow(false);
    heldDrawings.clear();
}

WndDrawingsHold::WndDrawingsHold(std::initializer_list<ZvDbDrawing*> drawings)
{
    for (ZvDbDrawing* drawing : drawings)
        if (drawing) {
            drawing->HoldByWindow(true);
            held.push_back(drawing->Handle());
        }
}

WndDrawingsHold::~WndDrawingsHold()
{
    for (const ApiHandle handle : held)
        if (ZvDbDrawing* drawing = apiHandleGet<ZvDbDrawing>(handle))
            drawing->HoldByWindow(false);
}

CBaseWnd::~CBaseWnd()
{
    ReleaseDrawings();
    // A start request still waiting for this window's command dies with the window.
    if (wndState().pendingCmd.window == this)
        wndState().pendingCmd = {};
    ClearCommands();
    WndPlatform& platform = wndPlatform();
    bitsCopy.clear();
    for (YqWindowHandle& frame : frames) {
        platform.DestroyView(frame);
        frame = nullptr;
    }
    if (tabs)
        tabs->RemoveAll();
    tabs.reset();
    if (view) {
        platform.DestroyView(view);
        view = nullptr;
    }
    // Kept in memory the compiler may not drop: a stale pointer is judged by it.
    *static_cast<volatile uint32_t*>(&validity) = 0;
}
