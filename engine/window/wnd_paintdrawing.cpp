// ZvWindow::PaintDrawing: one paint of the window or of the magnifier's copy, its layers laid
// down in a fixed order around the block, with the host's paint event before and after it.
#include "engine/window/wnd_window.h"

#include "engine/base/yqkeep.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_paintcaption.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_util.h"

namespace {

constexpr YqColour kPaintCaptionRed = yqRgb(255, 0, 0);
constexpr WndPixel kPaintCaptionAt{4, 2};
// The needle-plan caption hangs below this point left of the client's middle.
constexpr int32_t kPaintNeedleCaptionLeft = 30;
constexpr int32_t kPaintNeedleCaptionTop = 3;
// The paint event's mode before and after the block.
constexpr int32_t kPaintEventBefore = 0;
constexpr int32_t kPaintEventAfter = 1;

// What one paint sets up and lets go of however it ends: the default pen and brush selected, the
// foreground colour of the paint and the caches; what an outer paint had comes back.
class PaintDrawingScope {
public:
    PaintDrawingScope(ZvWindow& owner, WndCanvas& target)
        : window(owner), canvas(target), keptFore(owner.colorFore), outerCanvas(owner.paint.canvas),
          outerPen(owner.pen.defaultPen), outerBrush(owner.pen.defaultBrush), outerPaperDrawn(owner.paint.paperDrawn),
          outerPainted(owner.paint.painted)
    {
        ++window.paint.paints;
        window.paint.painted = 0;
        window.ResetPenCache();
        window.ResetFillCache();
        if (window.printing)
            window.colorFore = 0;
        window.pen.defaultPen = canvas.MakePen({kWndPsSolid, 1, window.colorFore});
        window.pen.defaultBrush = canvas.MakeBrush({kWndBrushSolid, window.colorFore});
        keptPen = canvas.SelectPen(window.pen.defaultPen);
        keptBrush = canvas.SelectBrush(window.pen.defaultBrush);
        canvas.SetBkTransparent(true);
        window.paint.paperDrawn = false;
    }
    ~PaintDrawingScope()
    {
        canvas.SelectPen(keptPen);
        canvas.SelectBrush(keptBrush);
        window.colorFore = keptFore;
        window.ResetPenCache();
        window.ResetFillCache();
        // A paint inside a paint (the magnifier's copy among the overlays) gives the outer one
        // its context back.
        window.pen.defaultPen = outerPen;
        window.pen.defaultBrush = outerBrush;
        window.paint.canvas = outerCanvas;
        window.paint.paperDrawn = outerPaperDrawn;
        window.lastPaintTick = wndPlatform().TickCount();
        --window.paint.paints;
        window.paint.painted = outerPainted;
    }
    PaintDrawingScope(const PaintDrawingScope&) = delete;
    PaintDrawingScope& operator=(const PaintDrawingScope&) = delete;

private:
    ZvWindow& window;
    WndCanvas& canvas;
    YqColour keptFore;
    WndCanvas* outerCanvas;
    std::shared_ptr<WndPen> outerPen;
    std::shared_ptr<WndBrush> outerBrush;
    bool outerPaperDrawn;
    int64_t outerPainted;
    std::shared_ptr<WndPen> keptPen;
    std::shared_ptr<WndBrush> keptBrush;
};

// A GDI device context as the 32-bit handle register carries it: its value lies in the low bits.
ApiHandle PaintDcHandle(const WndCanvas& canvas)
{
    return static_cast<ApiHandle>(reinterpret_cast<uintptr_t>(canvas.NativeDc()));
}

// The host's paint event (CAD_EVENT_PAINT); its return code.
int32_t PaintFireEvent(ZvWindow& window, WndCanvas& canvas, int32_t mode)
{
    ZvEventFiring firing(kEventPaint);
    if (firing.Active()) {
        ZvEventPayload& p = firing.Payload();
        p.window = window.Handle();
        if (window.block) {
            p.block = window.block->Handle();
            p.drawing = window.block->Drawing().Handle();
        }
        p.deviceContext = PaintDcHandle(canvas);
        p.mode = mode;
    }
    return firing.Fire();
}

// Red text left-aligned at the pixel over a transparent background, in the font the canvas holds.
void PaintRedCaption(WndCanvas& canvas, const WndPixel& at, std::u16string_view text)
{
    const WndCanvasStateScope kept(canvas);
    canvas.SetTextColor(kPaintCaptionRed);
    canvas.SetBkTransparent(true);
    canvas.PutText(at.x, at.y, text);
}

void PaintLayer(const WndPaintLayer& layer, ZvWindow& window, WndCanvas& canvas)
{
    if (layer)
        layer(window, canvas);
}

bool PaintPaperLayer(ZvWindow& window, WndCanvas& canvas)
{
    const auto& paper = wndHooks().paint.paper;
    return paper && paper(window, canvas);
}

void PaintCaptions(ZvWindow& window, WndCanvas& canvas)
{
    if (!window.block)
        return;
    const WndPaintLayers& layers = wndHooks().paint;
    if (layers.hasNeedlePlan && layers.hasNeedlePlan(window.block->Drawing()) && layers.captionBox) {
        const WndPixel at{static_cast<int32_t>(window.View().viewWidth / 2) - kPaintNeedleCaptionLeft,
                          kPaintNeedleCaptionTop};
        layers.captionBox(window, canvas, kWndNeedlePlanCaption, at);
    }
    if (!layers.sliceCaption)
        return;
    const std::u16string slice = layers.sliceCaption(window);
    if (slice.empty())
        return;
    // The system font, whatever the host selected.
    const WndCanvasStateScope kept(canvas);
    canvas.SelectFont(nullptr);
    PaintRedCaption(canvas, kPaintCaptionAt, slice);
}

} // namespace

void ZvWindow::PaintDrawing(WndCanvas& canvas, int32_t mode)
{
    const PaintDrawingScope scope(*this, canvas);
    const WndPaintLayers& layers = wndHooks().paint;

    if (mode == kWndPaintModeMagnifier) {
        paint.paperDrawn = PaintPaperLayer(*this, canvas);
    } else if (emulatorMode) {
        PaintLayer(layers.emulatorScene, *this, canvas);
        PaintRedCaption(canvas, kPaintCaptionAt, wndEmulatorCaption(yqLangText(kWndEmulatorCaptionKey), emuSpeed));
        return;
    } else if (rasterMode != 2) {
        if (!printing)
            paint.paperDrawn = PaintPaperLayer(*this, canvas);
        if (activeGrid && activeGrid->shown)
            PaintLayer(layers.gridLines, *this, canvas);
        if (activeRectSnap && activeRectSnap->on)
            PaintLayer(layers.snapArea, *this, canvas);
    }

    // From here to the end the host may paint, with pens and brushes that live for this paint.
    const WndHostPaintScope hostPaint(*this, canvas);
    if (PaintFireEvent(*this, canvas, kPaintEventBefore) == 0) {
        if (nodeGrid && nodeGridMode > 0)
            PaintLayer(layers.nodeGrid, *this, canvas);
        if (mode == kWndPaintModeMagnifier) {
            const YqKeep keptFrame(stdBlockFrame, false);
            const YqKeep keptMarker(basePtMarker, false);
            PaintBlock(canvas);
        } else {
            PaintBlock(canvas);
        }
    }
    PaintFireEvent(*this, canvas, kPaintEventAfter);

    PaintCaptions(*this, canvas);
    PaintLayer(layers.hostGrips, *this, canvas);
    PaintLayer(layers.vportFrames, *this, canvas);
    if (activeGrid && activeGrid->shown)
        PaintLayer(layers.gridDots, *this, canvas);
    PaintLayer(layers.hoverText, *this, canvas);
}
