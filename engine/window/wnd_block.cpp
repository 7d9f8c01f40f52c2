// The block a drawing window shows: switching it, taking over what the block and its drawing
// hold (colours, drawing aids, limits, print parameters), the window's extents, editing a block
// or a shape in place, the page commands and zooming to the selection.
#include "engine/window/wnd_window.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_passes.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_event.h"
#include "engine/entities/ent_shape.h"
#include "engine/geometry/ge_rect.h"
#include "engine/window/wnd_block.h"
#include "engine/window/wnd_measure.h"
#include "engine/window/wnd_state.h"

#include <cmath>

namespace {

// Switches the block a window shows and carries the window's state along with it. SetBlock is the
// centre: it stores the view of the block left, lets UpdateFromBlock take over colours, drawing
// aids, limits and print parameters, then zooms to the view the new block had stored and raises
// the events. The page commands pick a block and return SetBlock's answer. In-place editing is a
// pair: EditBlockInPlace keeps the former block in prevBlock and the base point in editBase, and
// CloseBlockEditor needs both to go back and bring the references up to date.
CGeRect blockShownExtents(const ZvDbBlock& block)
{
    return yqRectIsSet(block.extents) ? block.extents : kWndEmptyBlockExtents;
}

// The extents of the loaded Gerber layers, when there are any.
const CGeRect* blockGerberExtents(const ZvWindow& window)
{
    const WndGerberViewer* viewer = window.gerber.get();
    if (!viewer || viewer->layerCount <= 0 || !yqRectIsSet(viewer->extents))
        return nullptr;
    // Points into the viewer itself, so the result is good only while the window keeps this viewer
    // and its extents.
    return &viewer->extents;
}

// True also promises that the terrain can be used: SetExtents and RecalcExtents dereference it on
// this answer alone.
bool blockTerrainInExtents(const ZvWindow& window)
{
    return window.tinInExtents && wndTerrainValid(window.terrain);
}

void blockRefreshPropWindow(ZvWindow& window)
{
    if (const auto refresh = wndHooks().refreshPropWindow)
        refresh(window, window.Block() != nullptr);
}

void blockFireWndView(ZvWindow& window)
{
    ZvEventFiring firing(kEventWndView);
    // The payload is filled only when the firing is active, while Fire is called either way.
    if (firing.Active())
        firing.Payload().window = window.Handle();
    firing.Fire();
}

void blockFireViewBlock(ZvWindow& window, const ZvDbBlock& shown)
{
    ZvEventFiring firing(kEventViewBlock);
    if (firing.Active()) {
        ZvEventPayload& p = firing.Payload();
        p.window = window.Handle();
        p.block = shown.Handle();
        p.drawing = shown.Drawing().Handle();
    }
    firing.Fire();
}

// The timer that watches changed external references runs while a block is shown and the watch
// is on.
void blockUpdateXrefTimer(ZvWindow& window)
{
    // The timer belongs to the view, so a window without one has nothing to start or stop.
    if (!window.view)
        return;
    WndPlatform& platform = wndPlatform();
    const WndBlockState& state = wndState().block;
    if (window.Block() && state.xrefCheck)
        platform.StartTimer(window.view, kWndTimerXrefs, state.xrefCheckPeriodMs);
    else
        platform.StopTimer(window.view, kWndTimerXrefs);
}

// Moves every live reference of the block, in every block of the drawing, so that what it draws
// stays in place after the block's base point moved by the shift: by the shift as the reference
// scales and turns the block's content.
void blockKeepRefsInPlace(ZvDbDrawing& drawing, const ZvDbBlock& edited, const CGePoint& shift)
{
    dbForEachLiveEntity(drawing, [&](ZvDbEntity& e) {
        if (e.TypeCode() != kEntTypeBlockRef)
            return;
        auto& ref = static_cast<ZvDbBlockRef&>(e);
        if (ref.RefBlock() != &edited)
            return;
        // The shift is in the block's own coordinates, so it is scaled first and turned second, as
        // the content is. A shift of (2, 1) in a reference scaled by 2 and turned by 90 degrees
        // gives u = 4, v = 2 and a move of (-2, 4).
        const double u = shift.x * ref.ScaleX();
        const double v = shift.y * ref.ScaleY();
        const double c = std::cos(ref.Angle());
        const double s = std::sin(ref.Angle());
        ref.Move({u * c - v * s, u * s + v * c});
    });
}

// The next live model space or layout after (or before) the block.
ZvDbBlock* blockNextLayout(const ZvDbBlock& from, bool forward)
{
    // Deleted neighbours are skipped. There is no wrapping round: past the last or first layout
    // the result is null, and NextLayout and PrevLayout then return false.
    ZvDbBlock* b = forward ? from.NextLayout() : from.PrevLayout();
    while (b && b->IsDeleted())
        b = forward ? b->NextLayout() : b->PrevLayout();
    return b;
}

} // namespace

void wndFireWndView(ZvWindow& window)
{
    blockFireWndView(window);
}

bool ZvWindow::SetBlock(ZvDbBlock* newBlock, bool rebuildTabs)
{
    // Clearing the block ends clip editing first, so the test below cannot refuse it for that
    // reason; emulator mode still refuses.
    if (!newBlock)
        clipEditMode = false;
    if (clipEditMode || EmulatorMode())
        return false;
    // The way back out of the block editor is forgotten once a layout or nothing is shown.
    // CloseBlockEditor therefore copies prevBlock before it calls this.
    if (!newBlock || newBlock->IsLayout())
        prevBlock = nullptr;
    // Setting the block already shown only takes its settings over again: the stored view is not
    // restored and no view event is raised.
    if (newBlock == block) {
        if (newBlock)
            UpdateFromBlock(newBlock);
    } else {
        stl.model.reset();
        // The block left keeps the view it showed, to show it again when it comes back.
        if (block)
            block->view = visible;
        // Everything below relies on the new value: UpdateFromBlock reads the page from this
        // field, and the extents event reports its block and drawing.
        block = newBlock;
        // A busy window holds the drawing it shows now too.
        if (Busy() > 0)
            HoldShownDrawing();
        if (!newBlock) {
            UpdateFromBlock(nullptr);
            blockFireWndView(*this);
        } else {
            // Taking the limits may recompute the view, which would overwrite the stored one.
            const CGeRect storedView = newBlock->view;
            UpdateFromBlock(newBlock);
            SetExtents(blockShownExtents(*newBlock), true);
            ZoomRect(storedView, true);
            wndMeasureTtfStyles(newBlock->Drawing());
            blockFireViewBlock(*this, *newBlock);
            newBlock->Drawing().OnLayersChanged(0);
            if (navigator)
                if (const auto refresh = wndHooks().refreshNavigator)
                    refresh(*this);
        }
        blockRefreshPropWindow(*this);
        if (rebuildTabs)
            if (const auto rebuild = wndHooks().rebuildLayoutTabs)
                rebuild(*this);
    }
    // Runs for an unchanged block too, so calling SetBlock again also brings the timer in line
    // with the current watch setting.
    blockUpdateXrefTimer(*this);
    return true;
}

ZvDbDrawing* ZvWindow::ShownDrawing() const
{
    return block ? &block->Drawing() : nullptr;
}

// Returns a copy of the stored view together with its block, for PutBlockView to write back later.
ZvWindow::KeptBlockView ZvWindow::KeepBlockView() const
{
    return {block, block ? block->view : CGeRect{}};
}

void ZvWindow::PutBlockView(const KeptBlockView& kept)
{
    // The view goes back only if the same block is still shown; after a switch it would belong to
    // another block.
    if (kept.block && block == kept.block)
        block->view = kept.view;
}

void ZvWindow::UpdateFromBlock(ZvDbBlock* from)
{
    ZvDbBlock* source = from ? from : block;
    const CGeRect* gerberExtents = blockGerberExtents(*this);
    // With neither an argument nor a shown block there is no drawing to read from, so the window
    // falls back on its own aids, and only loaded Gerber layers can still set the extents.
    if (!source) {
        UseOwnAids();
        if (gerberExtents)
            SetExtents(*gerberExtents, true);
        return;
    }
    ZvDbDrawing& drawing = source->Drawing();
    const ZvDrwSettings& s = drawing.settings;

    CGeRect shown = blockShownExtents(*source);
    if (gerberExtents)
        geRectUnion(*gerberExtents, shown);
    SetExtents(shown, true);

    // A paper layout without a page is coloured like the model and gets an empty page rectangle.
    // The two paper colours are set only here and otherwise keep their last values.
    if (source->IsPaperLayout() && source->Page()) {
        pageRect = source->Page()->GetPaperRect();
        SetColorBg(s.backColorPaper);
        SetCursorColour(s.cursorColorPaper);
        SetColorFore(s.foreColorPaper);
        SetPaperColor1(s.paperColor);
        SetPaperColor2(s.paperColor);
    } else {
        pageRect = {};
        SetColorBg(s.backColorModel);
        SetCursorColour(s.cursorColorModel);
        SetColorFore(s.foreColorModel);
    }

    // This state is shared by the process, so the grip colours of the drawing taken over last
    // apply to every window.
    WndBlockState& state = wndState().block;
    state.gripColorFill = s.gripFillColor;
    state.gripColorBorder = s.gripBorderColor;
    if (!source->IsModelSpace())
        clipEditMode = false;

    // A line weight mode out of range, or a scale that is not positive, leaves the window's former
    // value in place.
    if (drawing.LwMode() >= 0 && drawing.LwMode() <= kLwModePixels)
        lwMode = drawing.LwMode();
    if (drawing.LwScale() > 0.0)
        lwScale = drawing.LwScale();

    // These four are pointers into the drawing, not copies: a change made there shows here at
    // once, and they must be set anew before the drawing goes away.
    activeOsnap = &drawing.osnap;
    activeGrid = &drawing.grid;
    activeRectSnap = &drawing.limits;
    activePtrack = &drawing.ptrack;
    alphaBlend = source->alphaSwitch;

    // Without a page only the present flag is cleared; the old parameters stay in place, so the
    // flag has to be tested before they are read.
    if (block && block->Page()) {
        printParams.params = block->Page()->PrintParams();
        printParams.present = true;
    } else {
        printParams.present = false;
    }

    if (drawing.minPixelSize >= kDrwMinPixelSizeFloor)
        minPixelSize = drawing.minPixelSize;
    // The limits are dropped first, so those of the drawing shown before cannot stay in force when
    // this one has none switched on or a layout is shown.
    SetLimits(nullptr);
    if (source->IsModelSpace() && drawing.maxViewOn) {
        const CGeRect limitsRect{drawing.maxView[0], drawing.maxView[1], drawing.maxView[2], drawing.maxView[3]};
        SetLimits(&limitsRect);
    }

    emuSpeed = drawing.emulatorSpeed;
    travel.base = drawing.jumpLineUseBase;
    travel.basePoint = {drawing.jumpLineBaseX, drawing.jumpLineBaseY};
}

void ZvWindow::SetExtents(const CGeRect& rect, bool notify)
{
    CGeRect joined = rect;
    if (blockTerrainInExtents(*this))
        geRectUnion(terrain->Extents(), joined);
    // Stored before the event is raised, so a handler that asks the window for its extents gets
    // the new ones.
    extents = joined;
    if (!notify)
        return;
    ZvEventFiring firing(kEventExtents);
    if (firing.Active()) {
        ZvEventPayload& p = firing.Payload();
        p.window = Handle();
        if (block) {
            p.block = block->Handle();
            p.drawing = block->Drawing().Handle();
        }
        p.reals = {joined.left, joined.bottom, joined.right, joined.top, 0.0, 0.0};
    }
    firing.Fire();
}

// With no live entity and no terrain counted in, the window keeps the extents it has.
void ZvWindow::RecalcExtents()
{
    if (!block)
        return;
    const bool withTerrain = blockTerrainInExtents(*this);
    if (block->CountLiveEntities() > 0)
        SetExtents(withTerrain ? extents : block->extents, true);
    else if (withTerrain)
        SetExtents(terrain->Extents(), true);
}

ZvDbDrawing* ZvWindow::GetDrawing() const
{
    return block ? &block->Drawing() : nullptr;
}

bool ZvWindow::IsBlockShown() const
{
    return block && block->IsOrdinary();
}

bool ZvWindow::EditBlockInPlace(ZvDbBlock* edited)
{
    if (!edited)
        return false;
    ZvDbBlock* const remembered = prevBlock;
    // Editing a block from inside the editor keeps the block shown before the first one.
    if (!prevBlock)
        prevBlock = block;
    // CloseBlockEditor subtracts this from the base point it finds at the end to learn how far the
    // editing moved it.
    editBase = edited->BasePoint();
    if (!SetBlock(edited, true)) {
        // SetBlock refuses during clip editing and in emulator mode. The former value is put back,
        // so an outer edit can still find its way home.
        prevBlock = remembered;
        return false;
    }
    // SetBlock has just restored the block's stored view; editing starts with the whole block in
    // sight instead, and without zoom steps from the block left.
    ZoomExtents();
    ClearZoomHistory();
    blockRefreshPropWindow(*this);
    return true;
}

bool ZvWindow::EditShapeInPlace(ZvDbShape* shape)
{
    ZvDbDrawing* drawing = shape ? shape->GetDrawing() : nullptr;
    if (!drawing)
        return false;
    bool existed = false;
    ZvDbBlock* holder = drawing->Blocks().AddBlock(kWndShapeEditBlock, &existed);
    if (!holder)
        return false;
    // Entities left from an earlier edit (a drawing saved during it) are no part of this shape.
    holder->ClearEntities();
    holder->ForgetShapeSource();
    if (!holder->FillFromShape(*shape)) {
        // Only a record made by this call is removed again; one that was there before stays.
        if (!existed)
            drawing->Blocks().DeleteRecord(holder);
        return false;
    }
    return EditBlockInPlace(holder);
}

bool ZvWindow::CloseBlockEditor()
{
    if (!IsBlockShown())
        return false;
    ZvDbBlock* const edited = block;
    ZvDbDrawing& drawing = edited->Drawing();
    if (prevBlock) {
        const CGePoint shift = edited->BasePoint() - editBase;
        bool moveRefs = false;
        if (shift.x != 0.0 || shift.y != 0.0) {
            // Answering No moves the references so that the drawing looks as before. Any other
            // answer leaves them where they are, and their content shifts with the new base point.
            const int32_t answer = AskMessageBox(yqLangText(u"BASEPOINT_CHANGED"), u"", kMbYesNo | kMbIconQuestion);
            if (HasView())
                wndPlatform().Focus(view);
            moveRefs = answer == kIdNo;
        }
        ZvDbBlock* const back = prevBlock;
        // The window leaves the edited block before it is purged or deleted below, so it does not
        // show a record that is going away.
        SetBlock(back, true);
        prevBlock = nullptr;
        if (ZvDbEntity* source = edited->ShapeSource()) {
            // What was deleted in the editor stays out of the shape.
            edited->Purge();
            static_cast<ZvDbShape*>(source)->SetFromBlock(*edited);
            drawing.Blocks().DeleteRecord(edited);
        } else {
            // The references are moved before they are updated, so the update already meets them
            // at their final places.
            if (moveRefs)
                blockKeepRefsInPlace(drawing, *edited, shift);
            drawing.UpdateBlockRefs(edited);
        }
        if (block) {
            // The edit may have changed the size of what this block draws through its references
            // or the shape, so its extents are computed again before the window takes them.
            block->UpdateExtents();
            UpdateFromBlock(block);
        }
        Cancel();
    } else {
        // Without a remembered block the editor closes to the first block of the table, the one
        // ShowModel goes to as well.
        SetBlock(drawing.Blocks().FirstBlock(), true);
    }
    ClearZoomHistory();
    blockRefreshPropWindow(*this);
    return true;
}

bool ZvWindow::NextLayout()
{
    if (!block || !block->IsLayout())
        return false;
    ZvDbBlock* next = blockNextLayout(*block, true);
    return next && SetBlock(next, true);
}

bool ZvWindow::PrevLayout()
{
    if (!block || !block->IsLayout())
        return false;
    ZvDbBlock* previous = blockNextLayout(*block, false);
    return previous && SetBlock(previous, true);
}

bool ZvWindow::ShowModel()
{
    if (!block || !block->IsLayout())
        return false;
    ZvDbBlock* model = block->Drawing().Blocks().FirstBlock();
    return model && model != block && SetBlock(model, true);
}

bool ZvWindow::ZoomSelection()
{
    CGeRect selected;
    if (!block || !block->GetSelExtents(selected))
        return false;
    // The selection is widened about its centre to leave a margin: a width of 100 becomes 150, so
    // the selection takes up two thirds of it.
    geRectScale(selected, kWndZoomSelectionFactor);
    return ZoomRect(selected, true);
}
