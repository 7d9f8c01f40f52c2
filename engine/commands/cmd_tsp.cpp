// TSP2: the path-ordering dialog at start, the pattern rectangles, the picks of steps 1 to 3 and
// the repeat of the pattern order at the end.
#include "engine/commands/cmd_tsp.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/database/db_block_edit.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_layer.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/geometry/ge_regen.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

namespace {

// Orders a layer's entities into a travel path by picks, either directly in the drawing's block or
// on a scratch pattern copy that the window shows meanwhile. Start opens the dialog, gathers the
// pattern rectangles and swaps the copy in; the clicks then sort from a picked start at step 1 and
// link pairs at steps 2 and 3. Finish puts the real block back and repeats the copy's order in the
// rectangles. Layers, the real block and the first picked entity are held as handles and looked up
// at each use, so a lookup may give null.
template <class T>
T* Record(ApiHandle handle, uint16_t kind)
{
    return handle ? static_cast<T*>(apiHandles().Get<ZvDbTableRecord>(handle, ZvDbTableRecord::kHandleKind, kind))
                  : nullptr;
}

} // namespace

CCmd_TSP2::CCmd_TSP2(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
    selectionBased = cmdIsSelectionBased(entry.id);
    recentList = cmdGoesToRecentList(entry.id);
}

ZvDbLayer* CCmd_TSP2::SourceLayer() const
{
    return Record<ZvDbLayer>(sourceLayer, kDbKindLayer);
}

// In a pattern run this is the scratch copy, not the drawing's own block, so picks and sorts land
// on the copy without a special case.
ZvDbBlock* CCmd_TSP2::Shown() const
{
    ZvWindow* const drawingWindow = DrawingWindow();
    return drawingWindow ? drawingWindow->Block() : nullptr;
}

CGeRect CCmd_TSP2::PickBox(const CGePoint& point) const
{
    // The size is applied to each side of the point: a size of 5 with pixels of 0.1 units gives a
    // half of 0.5 and a square 1 unit wide.
    const double half = wndState().pickBoxSize * window->View().pixelSize;
    return {point.x - half, point.y - half, point.x + half, point.y + half};
}

const char16_t* CCmd_TSP2::TakeRects(const ZvDbBlock& block, const ZvDbLayer& layer)
{
    for (const ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity()) {
        // Compared by layer pointer, so deleted entities and those of other layers neither count
        // nor cause a failure.
        if (e->IsDeleted() || e->Layer() != &layer)
            continue;
        if (e->TypeCode() != kEntTypeRect)
            return u"TSP_ONLYRECTS";
        // Tested before the push: with 498 stored, 499 is below 500 and one more goes in; with 499
        // stored the next is refused.
        if (rects.size() + 1 >= kTspRectsMax)
            return u"TSP_MANYRECTS";
        rects.push_back(e->Extents());
    }
    // One rectangle serves as the pattern, so at least a second is needed to repeat it in.
    return rects.size() < 2 ? u"TSP_NORECTS" : nullptr;
}

bool CCmd_TSP2::Start(int32_t)
{
    rects.clear();
    patternBlock.reset();
    previousBlock = 0;
    firstEntity = 0;
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock* const block = Shown();
    if (!drawingWindow || !block)
        return false;
    // Saved before anything can change it, because Finish writes it back to the window.
    savedBase = drawingWindow->travel.base;
    CmdPathOrderRecord chosen;
    if (wndDialogs().Open(kCmdPathOrderDialog, *window, chosen, 0) != kIdOk || !chosen.layer) {
        window->Redraw();
        return false;
    }
    ZvDbLayer* const source = chosen.layer;
    ZvDbLayer* const pattern = chosen.pattern;
    // The handle outlives the pointer: the layer may be freed while the command waits for clicks.
    sourceLayer = source->Handle();
    if (pattern) {
        const char16_t* failure = TakeRects(*block, *pattern);
        // Each check runs only if those before it passed, so the message names the first failure.
        // The sort call also fills patternBlock.
        if (!failure && !block->SortTSPInRects(nullptr, source, rects, &patternBlock))
            failure = u"TSP_CANTSORT";
        if (!failure && !patternBlock)
            failure = u"TSP_NOPATBLOCK";
        if (failure) {
            patternBlock.reset();
            ShowMessage(failure, kMbOk | kMbIconError);
            return false;
        }
        // A window that may not change its block (clip-rectangle edit, emulator) runs no pattern.
        if (!drawingWindow->SetBlock(patternBlock.get(), false)) {
            patternBlock.reset();
            window->Redraw();
            return false;
        }
        // Recorded only once the window shows the copy; Finish finds the block to restore through
        // this handle.
        previousBlock = block->Handle();
        drawingWindow->travel.base = false;
    }
    step = 1;
    drawingWindow->travel.jumpLines = true;
    window->SetPrompt(nullptr);
    window->SetPrompt(u"CMD_TSP2");
    HideCrossCursor();
    window->Redraw();
    return true;
}

bool CCmd_TSP2::Sort(const ZvDbEntity* first, const ZvDbEntity* last, double* before, double* after, double threshold)
{
    ZvDbBlock* const block = Shown();
    if (!block)
        return false;
    // The pattern copy is scratch: its orders are no steps of the drawing's undo.
    const bool recorded = block != patternBlock.get();
    CUndoManager& undo = block->Drawing().UndoManager();
    if (recorded)
        undo.BeginGroup();
    const bool applied = block->SortTSP(SourceLayer(), first, last, nullptr, before, after, threshold);
    if (recorded)
        undo.EndGroup();
    return applied;
}

void CCmd_TSP2::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbBlock* const block = Shown();
    ZvDbLayer* const layer = SourceLayer();
    if (!block || !layer)
        return;
    ZvDbEntity* const hit = block->PickEntity(PickBox(point), false, kRegenStepNone);
    // A miss or an entity of another layer is ignored and the step stays.
    if (!hit || hit->Layer() != layer)
        return;
    switch (step) {
    case 1: {
        double before = 0.0;
        double after = 0.0;
        // The picked entity becomes the start of the path. The threshold lets the sort decline
        // when the gain is too small, which leads to the question below.
        const bool applied = Sort(hit, nullptr, &before, &after, kTspFirstThreshold);
        window->Redraw();
        if (!applied) {
            // Any answer but yes ends the command; yes goes on to pair linking.
            if (ShowMessage(u"TSP_NONEED", kMbYesNo | kMbIconQuestion) != kIdYes) {
                EndOnRButtonDown();
                return;
            }
            // With threshold 0.0 the order is made to begin at the picked entity even without the
            // gain asked for above. If it already comes first there is nothing to do.
            if (hit != block->FirstEntity())
                Sort(hit, nullptr, nullptr, nullptr, 0.0);
            window->Redraw();
        }
        step = 2;
        return;
    }
    case 2: {
        CGePoint start;
        // firstEnd is only where the rubber band of step 3 starts; an entity without path ends
        // uses the clicked point instead.
        if (!dbPathEnds(*hit, start, firstEnd))
            firstEnd = point;
        firstEntity = hit->Handle();
        step = 3;
        return;
    }
    default: {
        const ZvDbEntity* first = firstEntity ? apiHandleGet<ZvDbEntity>(firstEntity) : nullptr;
        // The first entity may be gone since it was picked; the run falls back to step 2 and this
        // click is not used as a new first pick.
        if (!first) {
            step = 2;
            return;
        }
        if (hit == first)
            return;
        // On success the next pair starts afresh. On failure step 3 stays, so another second
        // entity can be picked for the same first one.
        if (Sort(first, hit, nullptr, nullptr, 0.0)) {
            firstEntity = 0;
            step = 2;
            window->Redraw();
        }
        return;
    }
    }
}

void CCmd_TSP2::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    wndDrawRect(PickBox(point), canvas, *window);
    if (step == 3)
        wndDrawLine(*window, canvas, firstEnd, point);
    const char16_t* key = step == 1 ? u"TSP_START" : step == 2 ? u"TSP_ENT1" : u"TSP_ENT2";
    window->SetCursorText(std::u16string(yqLangText(key)).c_str());
}

void CCmd_TSP2::Finish()
{
    FinishRun();
    ZvWindow* const drawingWindow = DrawingWindow();
    if (drawingWindow)
        drawingWindow->travel.base = savedBase;
    RestoreCrossCursor();
    if (patternBlock) {
        ZvDbBlock* const real = Record<ZvDbBlock>(previousBlock, kDbKindBlock);
        // The real block goes back into the window before its order is changed, and the whole
        // repeat over the rectangles is one undo group.
        if (drawingWindow && real) {
            drawingWindow->SetBlock(real, false);
            CUndoManager& undo = real->Drawing().UndoManager();
            undo.BeginGroup();
            real->SortTSPInRects(patternBlock.get(), SourceLayer(), rects, nullptr);
            undo.EndGroup();
            drawingWindow->UpdateFromBlock(real);
        } else if (drawingWindow && drawingWindow->Block() == patternBlock.get()) {
            // The real block is gone, so the window is emptied rather than left pointing at the
            // copy.
            drawingWindow->SetBlock(nullptr, false);
        }
        // Freed last: the repeat above reads its order, and the window must have let go of it
        // first.
        patternBlock.reset();
    }
    previousBlock = 0;
    firstEntity = 0;
}

std::unique_ptr<CBaseCmd> cmdMakeTsp2(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_TSP2>(window, entry);
}
