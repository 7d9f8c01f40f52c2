// JOIN over ZvDbBlock::SelJoin.
#include "engine/commands/cmd_join.h"

#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

// Runs JOIN entirely inside Start: the selection goes to the block's join, a failure is reported
// in a message box, and the window is then updated from the block.
CCmd_JOIN::CCmd_JOIN(CBaseWnd& ownerWindow, int32_t identifier, std::u16string_view commandName,
                     std::u16string_view key)
    : CBaseCmd(identifier, &ownerWindow, commandName, key)
{
    selectionBased = cmdIsSelectionBased(identifier);
    recentList = cmdGoesToRecentList(identifier);
}

bool CCmd_JOIN::Start(int32_t /*param*/)
{
    if (!HasSelection()) {
        window->Focus();
        return false;
    }
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock& block = *drawingWindow->Block();
    CUndoManager& undo = block.Drawing().UndoManager();
    // No path returns between BeginGroup and EndGroup, so the group is closed after a failed join
    // too.
    undo.BeginGroup();
    ZvDbPolyline* made = nullptr;
    // The pixel tolerance is turned into drawing units by the view's pixel size: at 0.2 units a
    // pixel it is 0.3 units, so zooming in makes the join stricter.
    result = block.SelJoin(&made, kCmdJoinPixels * window->View().pixelSize);
    if (!result)
        ShowMessage(u"JOIN_FAIL", kMbOk | kMbIconWarning);
    undo.EndGroup();
    drawingWindow->UpdateFromBlock(nullptr);
    return false;
}

void cmdRegisterJoinCommand()
{
    wndSetCmdMaker(CAD_CMD_JOIN, [](CBaseWnd& window, const WndCmdEntry& entry) -> std::unique_ptr<CBaseCmd> {
        return std::make_unique<CCmd_JOIN>(window, entry.id, entry.name, entry.promptKey);
    });
}
