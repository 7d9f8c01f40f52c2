// Switching between a paper layout and the model space of one of its viewports (PAGEVPORT, VP_ACT,
// VP_DEACT and the double clicks), and the frames and handles of the active viewports that model
// space shows, with the preview of a handle's drag.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_actvport.h"
#include "engine/annotations/ann_vport.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/geometry/ge_rect.h"
#include "engine/window/wnd_block.h"
#include "engine/window/wnd_state.h"

#include <array>
#include <cmath>

namespace {

// Switching zooms to what it shows enlarged this much about its centre.
constexpr double kVportZoomFactor = 1.5;
constexpr int32_t kVportFrameWidth = 3;
// The handles drawn: the centre, the rotation handle and the four corners.
constexpr size_t kVportHandlesDrawn = 6;
// In a handle array entry 0 is the centre, 1 the rotation handle and 2 to 5 the corners. Entry 6
// is only where the arm line starts: it lies past the drawn count, so it gets no square and cannot
// be dragged.
constexpr size_t kVportCornerFirst = 2;
constexpr size_t kVportArmStart = 6;

// Relies on model space being the first block of the table; null when the viewport has no drawing.
ZvDbBlock* VportModelSpace(const ZvDbViewport& viewport)
{
    ZvDbDrawing* drawing = viewport.GetDrawing();
    return drawing ? drawing->Blocks().FirstBlock() : nullptr;
}

// The rectangle comes by value, so the caller's stays unscaled: 200 by 100 is shown as 300 by 150.
bool VportZoomAround(ZvWindow& window, CGeRect rect)
{
    geRectScale(rect, kVportZoomFactor);
    return window.ZoomRect(rect, true);
}

// The edges touching counts as overlapping.
bool VportTouches(const CGeRect& a, const CGeRect& b)
{
    // Drawing units have y growing upwards, so top is the larger value and the vertical test runs
    // from bottom to top.
    return a.left <= b.right && a.right >= b.left && a.bottom <= b.top && a.top >= b.bottom;
}

// The four corner handles, closed.
std::array<WndPixel, 5> VportFramePixels(const ZvWindow& window, const ZvActVportHandles& handles)
{
    std::array<WndPixel, 5> frame{};
    for (size_t k = 0; k < 4; ++k)
        frame[k] = window.DrwToPixel(handles[kVportCornerFirst + k]);
    // The polyline is not closed by itself; repeating the first corner as the fifth point draws
    // the last side.
    frame[4] = frame[0];
    return frame;
}

} // namespace

bool ZvWindow::HasActiveViewports() const
{
    return block && block->ActiveViews().First() != nullptr;
}

bool ZvWindow::EnterViewport(ZvDbViewport& viewport)
{
    ZvDbBlock* model = VportModelSpace(viewport);
    // ShowModel runs only when the model space is not shown yet. The block is compared again
    // afterwards, so a switch that ended on another block fails before any selection or viewport
    // is changed.
    if (!model || (block != model && !ShowModel()) || block != model)
        return false;
    model->Unselect();
    annSetViewportActive(true, *model, &viewport);
    // The zoom's answer is ignored: the viewport counts as entered once it is active.
    VportZoomAround(*this, viewport.GetModelExtents());
    return true;
}

bool ZvWindow::ToggleViewportSpace()
{
    return ToggleViewportSpace(CursorPoint());
}

bool ZvWindow::ToggleViewportSpace(const CGePoint& at)
{
    if (!block)
        return false;
    if (block->IsPaperLayout()) {
        ZvDbViewport* viewport = annFindViewportAt(*block, at);
        return viewport && EnterViewport(*viewport);
    }
    ZvActVport* record = annFindActiveViewportAt(*block, at);
    if (!record)
        return false;
    // The viewport and its layout are read from the record before SetBlock switches the window;
    // the record is not used after that.
    ZvDbViewport& viewport = record->Viewport();
    ZvDbBlock* layout = viewport.Block();
    if (!layout || !SetBlock(layout, true))
        return false;
    VportZoomAround(*this, viewport.Paper());
    return true;
}

bool ZvWindow::ViewportActivateAt(bool activate)
{
    if (!block || !block->IsPaperLayout())
        return false;
    ZvDbViewport* viewport = annFindViewportAt(*block, CursorPoint());
    // A viewport already in the wanted state answers false, so VP_ACT does not enter an active one
    // again, whereas PAGEVPORT does.
    if (!viewport || viewport->IsActive() == activate)
        return false;
    if (activate)
        return EnterViewport(*viewport);
    // Deactivating does not switch blocks: the window stays on the layout.
    if (ZvDbBlock* model = VportModelSpace(*viewport))
        annSetViewportActive(false, *model, viewport);
    Cancel(false);
    return true;
}

void ZvWindow::PaintActiveViewportFrames(WndCanvas& canvas)
{
    if (!block || !block->IsModelSpace() || !HasActiveViewports())
        return;
    const WndCanvasStateScope kept(canvas);
    const std::shared_ptr<WndPen> framePen =
        canvas.MakePen({kWndPsSolid, kVportFrameWidth, block->Drawing().settings.selectionColor});
    const WndBlockState& colours = wndState().block;
    const std::shared_ptr<WndPen> handleBorder = canvas.MakePen({kWndPsSolid, 1, colours.gripColorBorder});
    const std::shared_ptr<WndBrush> fillBrush = canvas.MakeBrush({kWndBrushSolid, colours.gripColorFill});
    // Half the side of a handle's square: 4 gives a square from x - 4 to x + 4. At 0 or below each
    // handle is a single pixel.
    const int32_t h = wndState().gripSize;
    for (auto* r = static_cast<ZvActVport*>(block->ActiveViews().First()); r; r = r->NextView()) {
        if (!VportTouches(r->GetExtents(), visible))
            continue;
        const ZvActVportHandles& handles = r->Handles();
        canvas.SelectPen(framePen);
        canvas.Polyline(VportFramePixels(*this, handles));
        // The arm runs from entry 6 through the centre to the rotation handle.
        const std::array<WndPixel, 3> arm{DrwToPixel(handles[kVportArmStart]), DrwToPixel(handles[0]),
                                          DrwToPixel(handles[1])};
        canvas.Polyline(arm);
        for (size_t k = 0; k < kVportHandlesDrawn; ++k) {
            const WndPixel at = DrwToPixel(handles[k]);
            if (h > 0) {
                const std::array<WndPixel, 4> square{WndPixel{at.x - h, at.y - h}, WndPixel{at.x + h, at.y - h},
                                                     WndPixel{at.x + h, at.y + h}, WndPixel{at.x - h, at.y + h}};
                const WndPenScope borderPen(canvas, handleBorder);
                const WndBrushScope handleFill(canvas, fillBrush);
                canvas.Polygon(square);
            } else {
                canvas.SetPixel(at.x, at.y, colours.gripColorFill);
            }
        }
    }
}

void ZvWindow::DrawActiveViewportDrag(const WndPixel& cursor, WndCanvas& canvas)
{
    // Grips outside 0 to 5 draw nothing, which also keeps the index into the handles in range.
    if (!takenVport || takenVport->grip < 0 || takenVport->grip >= static_cast<int32_t>(kVportHandlesDrawn))
        return;
    ZvActVport& record = *takenVport;
    const auto grip = static_cast<size_t>(record.grip);
    const CGePoint p = PixelToDrw(cursor.x, cursor.y);
    // The drag works on a copy, because the record's own handles are still needed below as the
    // starting position.
    ZvActVportHandles preview = record.Handles();
    if (grip == 0) {
        record.MoveView(p, preview);
    } else if (grip == 1) {
        record.RotateView(p, preview);
    } else if (record.Viewport().IsFixedScale()) {
        // With a fixed scale a corner drag moves the whole view instead of resizing it. A corner
        // at (10, 5) dragged to (13, 9) shifts every handle, the centre included, by (3, 4).
        const CGePoint by = p - record.Handles()[grip];
        for (CGePoint& h : preview)
            h = h + by;
    } else {
        record.ScaleView(p, preview);
    }
    // A line ties the cursor to where the handle was taken; the previewed frame follows without
    // its arm and squares.
    const std::array<WndPixel, 2> line{cursor, DrwToPixel(record.Handles()[grip])};
    canvas.Polyline(line);
    canvas.Polyline(VportFramePixels(*this, preview));
}
