// ORDERSEQ over the block's list moves, the chain operations of the entity library and the
// transient ordered flag of the entities.
#include "engine/commands/cmd_orderseq.h"

#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_edge_edit.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_chain_order.h"
#include "engine/geometry/ge_regen.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <memory>
#include <vector>

namespace {

// An entity the command can still order: live, visible, on a layer that is printed.
bool OrderSeqUsable(const ZvDbEntity& e)
{
    const ZvDbLayer* layer = e.Layer();
    return !e.IsDeleted() && e.IsVisible() && !(layer && !layer->IsPrintable());
}

bool OrderSeqUnorderedLeft(const ZvDbBlock& block)
{
    for (const ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
        if (OrderSeqUsable(*e) && (e->flags & kEntFlagSequenced) == 0)
            return true;
    return false;
}

} // namespace

CCmd_ORDER_SEQ::CCmd_ORDER_SEQ(CBaseWnd& ownerWindow, int32_t identifier, std::u16string_view commandName,
                               std::u16string_view key)
    : CBaseCmd(identifier, &ownerWindow, commandName, key)
{
    wndState().orderSeqAuto = true;
}

ZvDbBlock* CCmd_ORDER_SEQ::OrderedBlock() const
{
    return cmdBlockOf(block);
}

ZvDbEntity* CCmd_ORDER_SEQ::LastEntity() const
{
    ZvDbEntity* const last = cmdLiveEntity(lastEntity);
    return last && last->Block() == OrderedBlock() ? last : nullptr;
}

bool CCmd_ORDER_SEQ::Start(int32_t)
{
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock* const current = drawingWindow ? drawingWindow->Block() : nullptr;
    if (!current)
        return false;
    current->Unselect();
    for (ZvDbEntity* e = current->FirstEntity(); e; e = e->NextEntity())
        e->flags &= ~kEntFlagSequenced;
    drawingWindow->seqMode = true;
    drawingWindow->travel.jumpLines = true;
    block = current->Handle();
    lastEntity = 0;
    history.Clear();
    step = 1;
    window->SetPrompt(nullptr);
    window->SetPrompt(promptKey.c_str());
    HideCrossCursor();
    window->Redraw();
    return true;
}

void CCmd_ORDER_SEQ::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbBlock* const ordered = OrderedBlock();
    ZvDbEntity* const hit =
        ordered ? ordered->PickEntity(cmdPickSquare(*window, point), false, kRegenStepNone) : nullptr;
    if (!hit || (hit->flags & kEntFlagSequenced) != 0 || !OrderSeqUsable(*hit))
        return;
    CYqList& list = ordered->Entities();
    ZvDbEntity* const prior = step > 1 ? LastEntity() : nullptr;
    ZvDbEntity* last = hit;
    if (prior) {
        list.MoveAfter(hit, prior);
        hit->flags |= kEntFlagSequenced;
        editChainTurn(*prior, point, step != 2, window->View().pixelSize, *hit);
    } else {
        // The first pick, or one after the last entity went away: the order starts anew.
        list.MoveToStart(hit);
        hit->flags |= kEntFlagSequenced;
    }
    // The entities connected to the pick follow it from the first pick on, so that one click
    // orders a whole closed chain.
    if (wndState().orderSeqAuto)
        last = editChainConnected(window->View().pixelSize, *hit, *ordered);
    step = prior ? 3 : 2;
    lastEntity = last->Handle();
    ordered->Drawing().modified = true;
    window->Redraw();
    static_cast<void>(history.Append(std::make_unique<ZvEntPtr>(*last)));
    if (!OrderSeqUnorderedLeft(*ordered))
        stop = true;
}

int32_t CCmd_ORDER_SEQ::OptionMenu(const WndPixel& pixel)
{
    const std::vector<YqMenuItem> items{
        wndMenuItem(kOrderSeqMenuUndo, u"ORDSEQ_UNDO", LastEntity() ? 0 : kMfGrayed),
        wndMenuItem(kOrderSeqMenuAuto, u"ORDSEQ_AUTO", wndState().orderSeqAuto ? kMfChecked : 0),
        wndMenuSeparator(),
        wndMenuItem(kOrderSeqMenuExit, u"CMD_MENU_EXIT"),
    };
    return TrackMenuItems(pixel, items);
}

void CCmd_ORDER_SEQ::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    // A chosen item goes on with the run as Resume does: the next click is a pick again.
    switch (OptionMenu(pixel)) {
    case kOrderSeqMenuExit: EndOnRButtonDown(); break;
    case kOrderSeqMenuUndo:
        window->AcceptNextClick();
        UndoLast();
        break;
    case kOrderSeqMenuAuto:
        window->AcceptNextClick();
        wndState().orderSeqAuto = !wndState().orderSeqAuto;
        break;
    default: break;
    }
}

void CCmd_ORDER_SEQ::UndoLast()
{
    ZvDbEntity* const last = LastEntity();
    if (!last)
        return;
    last->flags &= ~kEntFlagSequenced;
    static_cast<void>(history.DeleteLast());
    // The node keeps the entity's identifier: the entity is found again in the block, never
    // through a pointer that may have gone stale.
    const ZvDbBlock* const ordered = OrderedBlock();
    const CYqObject* const node = history.Last();
    ZvDbEntity* const prior = node && ordered ? ordered->FindEntityById(node->id) : nullptr;
    if (prior) {
        lastEntity = prior->Handle();
        step = node->Previous() ? 3 : 2;
    } else {
        history.Clear();
        lastEntity = 0;
        step = 1;
    }
    window->Redraw();
    window->Focus();
}

void CCmd_ORDER_SEQ::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    wndDrawRect(cmdPickSquare(*window, point), canvas, *window);
    window->SetCursorText(u"ORDER_OBJECT");
}

void CCmd_ORDER_SEQ::Finish()
{
    RestoreCrossCursor();
    if (ZvWindow* const drawingWindow = DrawingWindow())
        drawingWindow->seqMode = false;
    block = 0;
    lastEntity = 0;
    history.Clear();
    CBaseCmd::Finish();
}

namespace {

std::unique_ptr<CBaseCmd> cmdMakeOrderSeq(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_ORDER_SEQ>(window, entry.id, entry.name, entry.promptKey);
}

} // namespace

void cmdRegisterOrderSeq()
{
    wndSetCmdMaker(CAD_CMD_ORDER_SEQ, cmdMakeOrderSeq);
}
