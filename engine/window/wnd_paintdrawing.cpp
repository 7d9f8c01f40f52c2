// ZvWindow::PaintDrawing: one paint of the window or of the magnifier's copy, its layers laid
// down in a fixed order around the block, with the host's paint event before and after it.
#include "engine/window/wnd_window.h"

#include "engine/base/yqkeep.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_paintcaption.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_util.h"

#include <memory>
#include <optional>

namespace {

constexpr YqColour kPaintCaptionRed = yqRgb(255, 0, 0);
constexpr WndPixel kPaintCaptionAt{4, 2};
// The needle-plan caption hangs below this point left of the client's middle.
constexpr int32_t kPaintNeedleCaptionLeft = 30;
constexpr int32_t kPaintNeedleCaptionTop = 3;
// The paint event's mode before and after the block.
constexpr int32_t kPaintEventBefore = 0;
constexpr int32_t kPaintEventAfter = 1;

// The entity pen and fill caches of the window, emptied at the start and the end of a paint.
class PaintCachesReset {
public:
    explicit PaintCachesReset(ZvWindow& owner) : window(owner) { Reset(); }
    ~PaintCachesReset() { Reset(); }
    PaintCachesReset(const PaintCachesReset&) = delete;
    PaintCachesReset& operator=(const PaintCachesReset&) = delete;

private:
    void Reset()
    {
        window.ResetPenCache();
        window.ResetFillCache();
    }
    ZvWindow& window;
};

// The window's foreground colour, put back as it was when the scope ends.
class KeptForeColour {
public:
    explicit KeptForeColour(ZvWindow& owner) : window(owner), kept(owner.ColorFore()) {}
    ~KeptForeColour() { window.SetColorFore(kept); }
    KeptForeColour(const KeptForeColour&) = delete;
    KeptForeColour& operator=(const KeptForeColour&) = delete;

private:
    ZvWindow& window;
    const YqColour kept;
};

// What one paint sets up and lets go of however it ends: the default pen and brush selected, the
// foreground colour of the paint and the caches; what an outer paint had comes back (a paint
// inside a paint: the magnifier's copy among the overlays). The members are put back in the
// reverse of their order here: the canvas's selection first, then the foreground colour, which
// the caches take up when they are emptied again.
class PaintDrawingScope {
public:
    PaintDrawingScope(ZvWindow& owner, WndCanvas& canvas)
        : window(owner), keptPaints(owner.paint.paints, owner.paint.paints + 1), keptPainted(owner.paint.painted, 0),
          keptPaperDrawn(owner.paint.paperDrawn, false), keptCanvas(owner.paint.canvas),
          keptDefaultPen(owner.pen.defaultPen), keptDefaultBrush(owner.pen.defaultBrush), caches(owner),
          keptFore(owner)
    {
        if (window.Printing())
            window.SetColorFore(0);
        window.pen.defaultPen = canvas.MakePen({kWndPsSolid, 1, window.ColorFore()});
        window.pen.defaultBrush = canvas.MakeBrush({kWndBrushSolid, window.ColorFore()});
        selectedPen.emplace(canvas, window.pen.defaultPen);
        selectedBrush.emplace(canvas, window.pen.defaultBrush);
        canvas.SetBkTransparent(true);
    }
    ~PaintDrawingScope() { window.lastPaintTick = wndPlatform().TickCount(); }
    PaintDrawingScope(const PaintDrawingScope&) = delete;
    PaintDrawingScope& operator=(const PaintDrawingScope&) = delete;

private:
    ZvWindow& window;
    // The references that regenerate during the paint share one walk budget.
    const DbRegenBudget regenBudget;
    const YqKeep<int32_t> keptPaints;
    const YqKeep<int64_t> keptPainted;
    const YqKeep<bool> keptPaperDrawn;
    const YqKeep<WndCanvas*> keptCanvas;
    const YqKeep<std::shared_ptr<WndPen>> keptDefaultPen;
    const YqKeep<std::shared_ptr<WndBrush>> keptDefaultBrush;
    const PaintCachesReset caches;
    const KeptForeColour keptFore;
    std::optional<WndPenScope> selectedPen;
    std::optional<WndBrushScope> selectedBrush;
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
        if (window.Block()) {
            p.block = window.Block()->Handle();
            p.drawing = window.Block()->Drawing().Handle();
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
    if (!window.Block())
        return;
    const WndPaintLayers& layers = wndHooks().paint;
    if (layers.hasNeedlePlan && layers.hasNeedlePlan(window.Block()->Drawing()) && layers.captionBox) {
        const WndPixel at{static_cast<int32_t>(window.View().viewWidth / 2) - kPaintNeedleCaptionLeft,
                          kPaintNeedleCaptionTop};
        layers.captionBox(window, canvas, yqLangText(kWndNeedlePlanCaption), at);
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
    } else if (EmulatorMode()) {
        PaintLayer(layers.emulatorScene, *this, canvas);
        PaintRedCaption(canvas, kPaintCaptionAt, wndEmulatorCaption(yqLangText(kWndEmulatorCaptionKey), emuSpeed));
        return;
    } else if (RasterMode() != kWndRasterMono) {
        if (!Printing())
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
