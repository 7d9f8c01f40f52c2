// The drawing window's frames: painting its rulers into their frame windows, the switch that
// shows or hides them, and the host's notices of the magnifier, the ortho switch and the
// navigator.
#include "engine/window/wnd_window.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/window/wnd_navigator.h"
#include "engine/window/wnd_rulers.h"
#include "engine/window/wnd_state.h"

namespace {

// Paints one ruler into a bitmap of its own and copies it to its frame in one transfer; the
// bitmap is made anew for every paint.
void FramesPaintRuler(CBaseWnd& window, bool vertical)
{
    const YqWindowHandle frame = window.frames[vertical ? kWndFrameLeft : kWndFrameTop];
    const WndRulerSpec spec = wndRulerSpecOf(window, vertical);
    WndPlatform& platform = wndPlatform();
    if (!platform.IsWindow(frame) || spec.width <= 0 || spec.height <= 0)
        return;
    WndOwnedBitmap bitmap;
    bitmap.Reset(platform.CreateScreenBitmap(spec.width, spec.height));
    if (!bitmap)
        return;
    if (std::unique_ptr<WndCanvas> canvas = platform.BitmapCanvas(bitmap.Get(), spec.width, spec.height))
        wndPaintRuler(*canvas, spec);
    else
        return;
    platform.CopyBackBuffer(frame, bitmap.Get(), spec.width, spec.height);
}

void FramesFillWindow(ZvEventPayload& p, const ZvWindow& window)
{
    p.window = window.Handle();
    if (window.Block()) {
        p.block = window.Block()->Handle();
        p.drawing = window.Block()->Drawing().Handle();
    }
}

} // namespace

void CBaseWnd::InvalidateFrames()
{
    WndPlatform& platform = wndPlatform();
    for (const YqWindowHandle frame : frames)
        if (frame)
            platform.Invalidate(frame);
}

void ZvWindow::PaintRulerV()
{
    FramesPaintRuler(*this, true);
}

void ZvWindow::PaintRulerH()
{
    FramesPaintRuler(*this, false);
}

void ZvWindow::SetRulers(bool on)
{
    if (on == rulers)
        return;
    const bool before = rulers;
    rulers = on;
    // A window made without rulers or tab strip has no frames yet: the rulers bring theirs.
    if (on && HasView()) {
        WndViewCreate create;
        create.parent = parentWindow;
        create.module = module;
        create.owner = this;
        for (const int32_t side : {kWndFrameLeft, kWndFrameTop})
            if (!frames[static_cast<size_t>(side)])
                frames[static_cast<size_t>(side)] = wndPlatform().CreateFrame(create, side);
    }
    Resize(outerX, outerY, outerWidth, outerHeight);
    wndPlatform().RedrawNonClient(view);
    if (const auto refresh = wndHooks().refreshPropValues)
        refresh(*this);
    FireRulersChanged(before ? 1 : 0, on ? 1 : 0);
}

void ZvWindow::FireMagnifierEvent()
{
    ZvEventFiring firing(CAD_EVENT_MAGNIFIER);
    if (!firing.Active())
        return;
    ZvEventPayload& p = firing.Payload();
    FramesFillWindow(p, *this);
    p.ints[0] = magnifier.shown ? 1 : 0;
    p.ints[1] = magnifier.width;
    p.ints[2] = magnifier.height;
    p.ints[3] = magnifier.zoomIndex;
    p.ints[4] = magnifier.flags;
    firing.Fire();
}

void ZvWindow::FireOrthoEvent()
{
    ZvEventFiring firing(kEventOrtho);
    if (!firing.Active())
        return;
    ZvEventPayload& p = firing.Payload();
    FramesFillWindow(p, *this);
    p.ints[0] = ortho ? 1 : 0;
    firing.Fire();
}

void ZvWindow::FireNavigatorEvent()
{
    ZvEventFiring firing(CAD_EVENT_NAVIGATOR);
    if (!firing.Active())
        return;
    ZvEventPayload& p = firing.Payload();
    FramesFillWindow(p, *this);
    const WndNavPlacement& at = wndNavPlacement();
    p.ints[0] = navigator ? 1 : 0;
    p.ints[1] = at.left;
    p.ints[2] = at.top;
    p.ints[3] = at.width;
    p.ints[4] = at.height;
    firing.Fire();
}
