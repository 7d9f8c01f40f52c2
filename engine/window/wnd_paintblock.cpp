// ZvWindow::PaintBlock: the current block's layers (Gerber, terrain, the entities in their two
// passes, the highlight, grips, travel paths and needle overlays) and the captions over it: the
// frame of an edited block, its base-point marker and the clip-rectangle caption.
#include "engine/window/wnd_window.h"

#include "engine/base/yqkeep.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_selection.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_paintcaption.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <array>

namespace {

// CAD_SELPEN_COLOR and CAD_SELPEN_BYENT.
constexpr int32_t kBlockSelPenColour = 0;
// With any mode other than these two no highlight pass is painted, though grips and numbers still
// are.
constexpr int32_t kBlockSelPenByEntity = 1;
// The types whose vertices are numbered when one of them is the whole selection.
constexpr std::array<uint16_t, 4> kBlockNumberedTypes{kEntTypeLine, kEntTypePolyline, kEntTypeFace, kEntTypeRPlan};
// The shape-fitting command paints its own frame.
constexpr int32_t kBlockCmdTsp2 = 116;

// Shared by the edit frame, the base-point cross and the clip-rectangle caption; the block name
// has the darker red below.
constexpr YqColour kBlockFrameRed = yqRgb(255, 0, 0);
constexpr int32_t kBlockFrameWidth = 3;
constexpr YqColour kBlockCaptionRed = yqRgb(128, 0, 0);
constexpr YqColour kBlockCaptionBg = yqRgb(255, 255, 255);
constexpr WndPixel kBlockCaptionAt{4, 3};
// Both marker sizes are half sizes, in pixels measured from the base point.
constexpr int32_t kBlockMarkerCross = 10;
constexpr int32_t kBlockMarkerSquare = 3;

// Layers are optional hooks; one that is not set is skipped.
void BlockLayer(const WndPaintLayer& layer, ZvWindow& window, WndCanvas& canvas)
{
    if (layer)
        layer(window, canvas);
}

// Text in the default GUI font, left-aligned, over an opaque background; the canvas's font and
// colours put back.
void BlockCaption(WndCanvas& canvas, std::u16string_view text, YqColour colour)
{
    const WndCanvasStateScope kept(canvas);
    canvas.SelectFont(canvas.MakeFont({}));
    canvas.SetTextColor(colour);
    canvas.SetBkColor(kBlockCaptionBg);
    canvas.SetBkTransparent(false);
    canvas.PutText(kBlockCaptionAt.x, kBlockCaptionAt.y, text);
}

// The one selected entity, when the selection holds exactly one.
ZvDbEntity* BlockSoleSelected(const ZvDbBlock& block)
{
    // Two looks at the list settle it without counting: no first node means an empty selection,
    // and a next node means more than one entity.
    const ZvEntPtr* first = block.Selection().FirstNode();
    if (!first || first->NextNode())
        return nullptr;
    return first->entity;
}

} // namespace

// Paints from the bottom up, so the order of the steps decides what covers what. Gerber and
// terrain are painted even without a block; everything after them needs one.
void ZvWindow::PaintBlock(WndCanvas& canvas)
{
    const WndPaintLayers& layers = wndHooks().paint;
    // With a block present, the Gerber layer needs model space and the screen raster mode.
    if (!block || (block->IsModelSpace() && RasterMode() == kWndRasterScreen))
        BlockLayer(layers.gerber, *this, canvas);
    BlockLayer(layers.terrain, *this, canvas);
    if (!block)
        return;

    const bool clipRects =
        block->IsModelSpace() && RasterMode() == kWndRasterScreen && (clipEditMode || clipRectsVisible);
    // Clearing does not depend on the conditions for building, so old paths go even when the
    // window is frozen or jump lines are off.
    if (layers.clearTravelPaths)
        layers.clearTravelPaths(*this);
    if (!Frozen() && travel.jumpLines && layers.buildTravelPaths)
        layers.buildTravelPaths(*this);

    ZvDbDrawing& drawing = block->Drawing();
    // Paired with the call with 0 at the end of the method. An early return added in between would
    // skip that second call.
    PrepareLinetypes(&drawing, 1);

    int32_t selected = 0;
    // The first pass also counts selected entities, but only when highlighting is on. Otherwise
    // the count stays 0 and the highlight, grips and numbers below are all skipped.
    PaintEntities(canvas, 0, HighlightSel() ? &selected : nullptr);
    // While clip rectangles are edited, the entity count is dropped and the number of selected
    // rectangles takes its place.
    if (clipEditMode)
        selected = 0;
    if (clipRects && layers.clipRects) {
        const int32_t selectedRects = layers.clipRects(*this, canvas);
        if (clipEditMode)
            selected = selectedRects;
    }

    const ZvDrwSettings& settings = drawing.settings;
    if (selected != 0) {
        if (settings.selectionPenMode == kBlockSelPenColour) {
            // Declared before the state scope, so the canvas is restored before this pointer is
            // released.
            const std::shared_ptr<WndPen> dotted = canvas.MakePen({kWndPsDot, 1, settings.selectionColor});
            const WndCanvasStateScope kept(canvas);
            canvas.SelectPen(dotted);
            canvas.SetBkColor(settings.selectionColor2);
            canvas.SetBkTransparent(false);
            // Set for the length of the pass and then returned to the unset value, not to whatever
            // it held before.
            pen.colour = settings.selectionColor;
            PaintHighlightPass(canvas, settings.selectionColor);
            pen.colour = kWndColourUnset;
        } else if (settings.selectionPenMode == kBlockSelPenByEntity) {
            // Tells painters to keep the entity's own pen; PaintXline, for one, then skips its
            // dotted pen. It must be cleared again, or later painting would still see it.
            pen.highlight = true;
            PaintHighlightPass(canvas, settings.selectionColor);
            pen.highlight = false;
        }
        // Vertex numbers depend on the grips setting as well, and need a single selected entity of
        // a numbered type.
        if (settings.gripsEnabled) {
            BlockLayer(layers.grips, *this, canvas);
            ZvDbEntity* sole = BlockSoleSelected(*block);
            if (sole && layers.vertexNumbers &&
                std::find(kBlockNumberedTypes.begin(), kBlockNumberedTypes.end(), sole->TypeCode()) !=
                    kBlockNumberedTypes.end())
                layers.vertexNumbers(*this, canvas, *sole);
        }
        if (needle.mode)
            BlockLayer(layers.needleNumbers, *this, canvas);
    }

    if (travel.jumpLines)
        BlockLayer(layers.travelPaths, *this, canvas);
    BlockLayer(layers.needleOverlay, *this, canvas);

    // The clip-rectangle caption belongs to the other branch, so an ordinary block does not show
    // it even in clip edit mode.
    if (block->IsOrdinary()) {
        if (stdBlockFrame && !Frozen())
            DrawEditFrame(canvas);
        if (basePtMarker)
            DrawBaseMarker(canvas);
    } else if (clipEditMode) {
        DrawClipRectsCaption(canvas);
    }
    PrepareLinetypes(&drawing, 0);
}

void ZvWindow::PaintHighlightPass(WndCanvas& canvas, YqColour selectionColour)
{
    // The filled areas of selected entities are hatched in the selection colour: the highlight
    // brush stands in for the fill brush while the pass runs.
    pen.highlightBrush = canvas.MakeBrush({kWndHsDiagCross, selectionColour});
    {
        // The inner braces end this scope before the highlight brush is reset, so the usual fill
        // brush is back by then.
        const YqKeep keptFill(fill.current, pen.highlightBrush);
        PaintEntities(canvas, 1, nullptr);
    }
    pen.highlightBrush.reset();
}

void ZvWindow::DrawEditFrame(WndCanvas& canvas)
{
    // While the shape-fitting command runs, both the frame and the caption are left out.
    if (!block || (CurrentCmd() && CurrentCmd()->cmdId == kBlockCmdTsp2))
        return;
    const auto width = static_cast<int32_t>(viewWidth);
    const auto height = static_cast<int32_t>(viewHeight);
    // Set in by one pixel to leave room for the 3-pixel pen. In a view of 800 by 600 the corners
    // are (1, 1) and (798, 598), so the stroke covers pixels 0 to 2 and 797 to 799 across.
    const std::array<WndPixel, 5> frame{WndPixel{1, 1}, WndPixel{width - 2, 1}, WndPixel{width - 2, height - 2},
                                        WndPixel{1, height - 2}, WndPixel{1, 1}};
    const std::shared_ptr<WndPen> framePen = canvas.MakePen({kWndPsSolid, kBlockFrameWidth, kBlockFrameRed});
    {
        const WndCanvasStateScope kept(canvas);
        canvas.SelectPen(framePen);
        canvas.Polyline(frame);
    }

    // A block that has a shape source is captioned with the language text instead of its name.
    const std::u16string_view name = block->ShapeSource() ? yqLangText(kWndShapeEditCaption) : std::u16string_view(block->Name());
    BlockCaption(canvas, u" " + std::u16string(name) + u"  ", kBlockCaptionRed);
}

void ZvWindow::DrawBaseMarker(WndCanvas& canvas)
{
    if (!block)
        return;
    const WndPixel c = DrwToPixel(block->BasePoint());
    constexpr int32_t h = kBlockMarkerCross;
    constexpr int32_t s = kBlockMarkerSquare;
    const WndCanvasStateScope kept(canvas);
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, kBlockFrameRed}));
    // The far end is one pixel further out than the near one: with c.x = 100 the line goes from 90
    // to 111. If the end point is not painted, that leaves 90 to 110, even on both sides.
    const std::array<WndPixel, 2> across{WndPixel{c.x - h, c.y}, WndPixel{c.x + h + 1, c.y}};
    const std::array<WndPixel, 2> down{WndPixel{c.x, c.y - h}, WndPixel{c.x, c.y + h + 1}};
    canvas.Polyline(across);
    canvas.Polyline(down);
    // Switches to the foreground colour, so the square and centre dot stand out from the red cross
    // beneath.
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, ColorFore()}));
    const std::array<WndPixel, 5> square{WndPixel{c.x - s, c.y - s}, WndPixel{c.x + s, c.y - s},
                                         WndPixel{c.x + s, c.y + s}, WndPixel{c.x - s, c.y + s},
                                         WndPixel{c.x - s, c.y - s}};
    canvas.Polyline(square);
    // A line of one diagonal step, used to mark the base point itself.
    const std::array<WndPixel, 2> dot{c, WndPixel{c.x + 1, c.y + 1}};
    canvas.Polyline(dot);
}

void ZvWindow::DrawClipRectsCaption(WndCanvas& canvas)
{
    // The caption gives way to any running command.
    if (CurrentCmd())
        return;
    BlockCaption(canvas, u" " + std::u16string(yqLangText(kWndClipRectsCaptionKey)) + u"  ", kBlockFrameRed);
}
