// The drawing window's mouse slots: each reports the mouse to the host through its event, and a
// handler that sets a return code takes the button over.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_actvport.h"
#include "engine/annotations/ann_vport.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_menu.h"
#include "engine/window/wnd_platform.h"

namespace {

// Window, drawing, block, the point in the first two reals, the pixel and Shift and Ctrl in the
// first four integers; the handler's return code.
int32_t MouseFire(const ZvWindow& window, int32_t eventId, const CGePoint& point, const WndPixel& pixel, bool shift,
                  bool ctrl)
{
    ZvEventFiring firing(eventId);
    if (!firing.Active())
        return 0;
    ZvEventPayload& p = firing.Payload();
    p.window = window.Handle();
    if (window.Block()) {
        p.block = window.Block()->Handle();
        p.drawing = window.Block()->Drawing().Handle();
    }
    p.reals[0] = point.x;
    p.reals[1] = point.y;
    if (eventId == kEventMouseMove)
        p.reals[2] = window.View().pixelSize;
    p.ints[0] = pixel.x;
    p.ints[1] = pixel.y;
    p.ints[2] = shift ? 1 : 0;
    p.ints[3] = ctrl ? 1 : 0;
    return firing.Fire();
}

} // namespace

bool ZvWindow::OnMouseMove(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl)
{
    return MouseFire(*this, kEventMouseMove, point, pixel, shift, ctrl) != 0;
}

bool ZvWindow::OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl)
{
    // The needle-entity mode takes a press on a needle of the selection. In model space with
    // entered viewports the press drops a taken handle or takes the one snapping picked; no
    // selection happens there.
    if (block && needle.mode && wndHooks().needlePress && wndHooks().needlePress(*this, shift))
        return true;
    if (block && HasActiveViewports()) {
        if (ZvActVport* taken = takenVport) {
            takenVport = nullptr;
            if (taken->DragGrip(point))
                Cancel(false);
            taken->grip = -1;
        } else if (ZvActVport* gripped = annGetGrippedActiveViewport(*block)) {
            takenVport = gripped;
            StopSelecting();
            RestoreBackBuffer();
        }
        return true;
    }
    if (CurrentCmd())
        activeOsnap->oneShot = 0;
    return MouseFire(*this, kEventLButtonDown, point, pixel, shift, ctrl) != 0;
}

bool ZvWindow::OnLButtonUp(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl)
{
    if (block && needle.dragging && wndHooks().needleRelease && wndHooks().needleRelease(*this, point))
        return true;
    if (CurrentCmd())
        activeOsnap->oneShot = 0;
    return MouseFire(*this, kEventLButtonUp, point, pixel, shift, ctrl) != 0;
}

bool ZvWindow::OnLButtonDblClk(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl)
{
    // A double click in a layout's viewport enters it; in model space, inside an active frame, it
    // shows that viewport's layout again.
    if (block && block->IsPaperLayout()) {
        if (ZvDbViewport* viewport = annFindViewportAt(*block, point)) {
            Cancel(false);
            if (ZvDbDrawing* drawing = viewport->GetDrawing())
                if (ZvDbBlock* model = drawing->Blocks().FirstBlock())
                    annSetViewportActive(false, *model, viewport);
            EnterViewport(*viewport);
        }
    } else if (block && block->IsModelSpace() && annFindActiveViewportAt(*block, point)) {
        ToggleViewportSpace(point);
    }
    return MouseFire(*this, kEventLButtonDblClk, point, pixel, shift, ctrl) != 0;
}

void ZvWindow::OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl)
{
    if (MouseFire(*this, kEventRButtonDown, point, pixel, shift, ctrl) != 0)
        return;
    // The context menu for the point; its choice comes back as a command message.
    WndMenu menu;
    BuildContextMenu(point, menu, view);
    IgnoreNextClick();
    // The menu holds the window busy while it is up: the window cannot go under it, and neither
    // can its drawing; the row chosen then runs with nothing held.
    const int32_t chosen = menu.Track(*this, pixel);
    Redraw();
    if (chosen > 0)
        RunMenuChoice(chosen);
}

bool ZvWindow::OnRButtonUp(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl)
{
    return MouseFire(*this, kEventRButtonUp, point, pixel, shift, ctrl) != 0;
}
