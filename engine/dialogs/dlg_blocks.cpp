// The block, image, hatch and clipping-rectangle dialogs in the window's dialog registry.
#include "engine/dialogs/dlg_blocks.h"

#include "engine/database/db_block.h"
#include "engine/dialogs/dlg_block_dialogs.h"
#include "engine/dialogs/dlg_crects.h"
#include "engine/dialogs/dlg_hatch.h"
#include "engine/dialogs/dlg_image_dialogs.h"
#include "engine/dialogs/dlg_image_manager.h"
#include "engine/window/wnd_hooks.h"

// Connects commands to dialogs: each registration pairs a dialog identifier and its record type
// with the function that handles it, so the type must match what that function takes. The
// database's reload question is set through a replaceable function, which lets database code ask
// without calling a dialog by name.
void dlgInstallBlockDialogs()
{
    dbBlockReloadAsker() = dlgAskBlockReloadWindow;
    WndDialogRegistry& dialogs = wndDialogs();
    dialogs.Register<ZvBlockParams>(kCmdCreateBlockDialog, dlgCreateBlock);
    dialogs.Register<CmdBlocksRecord>(kCmdBlocksDialog, dlgBlocks);
    dialogs.Register<CmdInsertBlockRecord>(kCmdInsertBlockDialog, dlgInsertBlock);
    dialogs.Register<CmdImagesRecord>(kCmdImagesDialog, dlgImages);
    dialogs.Register<ZvHatchParams>(kCmdHatchDialog, dlgHatch);
    dialogs.Register<CmdClipRectsRecord>(kCmdClipRectsDialog, dlgClipRects);
    dlgInstallImageDialogs();
}
