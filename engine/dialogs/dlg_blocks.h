// The block, image and hatch dialogs of the commands: Block Definition, the Blocks manager,
// Insert Block and Hatch (the Clipping Rectangles
// manager is in dlg_crects.h, registered here with them). Each asks the answer seam first under
// its name with a copy of its record; an answer whose values the dialog's own fields would refuse
// counts as cancelled, the record unchanged. A dialog the seam does not answer shows its window;
// where the system has no dialogs it counts as cancelled (closed, for the managers).
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/window/wnd_basewnd.h"

#include <cstdint>

// kIdOk when confirmed with a name and a finite base point, kCmdCreateBlockPick for "Pick point",
// 0 when cancelled.
intptr_t dlgCreateBlock(CBaseWnd& window, ZvBlockParams& params);
// kCmdBlocksInsert, kIdOk for Edit, 0 when closed.
intptr_t dlgBlocks(CBaseWnd& window, CmdBlocksRecord& record);
// kIdOk when confirmed.
intptr_t dlgInsertBlock(CBaseWnd& window, CmdInsertBlockRecord& record);

// Registers the dialogs above (and the image dialogs of dlg_image_dialogs.h and dlg_image_manager.h) by name in the window's dialog registry.
void dlgInstallBlockDialogs();
