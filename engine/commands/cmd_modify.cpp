// ERASE, EXPLODE and SPLIT over the block's selection edits; BASEPT over the block's reported
// base point.
#include "engine/commands/cmd_modify.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/commands/cmd_modify_values.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

// Applies ERASE, EXPLODE and SPLIT to the current selection and sets a block's base point from a
// pick. CCmdSelEdit::Start holds the shared sequence: check the selection, let Ask gather values,
// call the derived Edit inside an undo group, then refresh the window. It finishes its work before
// returning, while CCmd_BASEPOINT::Start returns true and leaves the change to OnLButtonDown.
// cmdRegisterModifyCommands links the command ids to their makers.
CCmdSelEdit::CCmdSelEdit(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
    selectionBased = cmdIsSelectionBased(entry.id);
    recentList = cmdGoesToRecentList(entry.id);
}

bool CCmdSelEdit::Start(int32_t /*param*/)
{
    if (!HasSelection()) {
        window->Focus();
        return false;
    }
    // Asked before the undo group opens, so a cancelled dialog leaves no empty undo step.
    if (!Ask())
        return false;
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock* const block = drawingWindow ? drawingWindow->Block() : nullptr;
    if (!block)
        return false;
    CUndoManager& undo = block->Drawing().UndoManager();
    undo.BeginGroup();
    Edit(*block);
    undo.EndGroup();
    drawingWindow->UpdateFromBlock(nullptr);
    window->Redraw();
    // False after a successful edit as well: nothing is left to wait for.
    return false;
}

void CCmd_ERASE::Edit(ZvDbBlock& block)
{
    block.SelErase();
}

void CCmd_EXPLODE::Edit(ZvDbBlock& block)
{
    block.SelExplode();
}

bool CCmd_SPLIT::AskParts()
{
    std::u16string text = yqFormatPrintf(u"%d", {static_cast<int64_t>(parts)});
    if (!AskValue(yqLangText(u"CMD_SPLIT"), yqLangText(u"SPLIT_INPUT_NUM"), text, false))
        return false;
    // cmdReadSplitParts writes to parts only when it accepts the text, so a refused entry keeps
    // the last number, which the next dialog offers again.
    return cmdReadSplitParts(text, parts);
}

void CCmd_SPLIT::Edit(ZvDbBlock& block)
{
    block.SelSplit(parts);
}

CCmd_BASEPOINT::CCmd_BASEPOINT(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
    recentList = cmdGoesToRecentList(entry.id);
}

bool CCmd_BASEPOINT::Start(int32_t /*param*/)
{
    window->SetPrompt(nullptr);
    window->SetPrompt(GetCaption());
    step = 1;
    return true;
}

void CCmd_BASEPOINT::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvWindow* const drawingWindow = DrawingWindow();
    if (drawingWindow && drawingWindow->Block())
        drawingWindow->Block()->ChangeBasePoint(point);
    window->Redraw();
    // One pick completes the command, through the same ending as a right click, even when there
    // was no block to change.
    EndOnRButtonDown();
}

namespace {

// Fits any command whose constructor takes the window and the table entry.
template <class Command> std::unique_ptr<CBaseCmd> cmdMakeModify(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<Command>(window, entry);
}

} // namespace

void cmdRegisterModifyCommands()
{
    wndSetCmdMaker(CAD_CMD_ERASE, cmdMakeModify<CCmd_ERASE>);
    wndSetCmdMaker(CAD_CMD_EXPLODE, cmdMakeModify<CCmd_EXPLODE>);
    wndSetCmdMaker(CAD_CMD_SPLIT, cmdMakeModify<CCmd_SPLIT>);
    wndSetCmdMaker(CAD_CMD_BASEPOINT, cmdMakeModify<CCmd_BASEPOINT>);
}
