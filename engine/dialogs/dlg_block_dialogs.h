// The block dialogs' entries beyond those the commands open (dlg_blocks.h): Select Block, the
// import of blocks from a drawing file, and the windows every block dialog shows when the answer
// seam lets it show (win32/; without a display each counts as cancelled).
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/database/db_block_ask.h"
#include "engine/dialogs/dlg_block_state.h"
#include "engine/window/wnd_basewnd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ZvDbBlock;
class ZvDbBlockRef;
class ZvDbDrawing;

// Select Block: what the answer seam is asked with (the serial number of the block chosen, 0 for
// none).
struct DlgSelectBlockRecord {
    ZvDbDrawing* drawing = nullptr;
    int32_t serial = 0;
};
inline constexpr std::u16string_view kDlgSelectBlockName = u"dlgSelectBlock";
// Picks one block of the window's drawing or none (the blank first row); true on OK, the block
// then in block. owner: the calling dialog (none: the drawing window).
bool dlgSelectBlock(CBaseWnd& window, YqWindowRef owner, ZvDbBlock*& block);

// The file import of the Blocks manager: a drawing file chosen, loaded into a drawing of its own,
// its model space and blocks listed with a check each; on OK the checked ones copied in. The
// answer seam is asked with the rows under this name; the block imported last goes into chosen.
inline constexpr std::u16string_view kDlgAddBlocksFromFileName = u"dlgAddBlocksFromFile";
void dlgAddBlocksFromFile(CBaseWnd& window, YqWindowRef owner, ZvDbBlock*& chosen);
// The Select blocks dialog ends with these; only OK imports.
inline constexpr intptr_t kDlgBlockFileOk = 1;
inline constexpr intptr_t kDlgBlockFileCancel = 2;

// The Blocks manager as one change of the drawing (dlgBlocks and Insert Block's "Blocks..."): show
// runs it with events off; its renames, comments and deletion marks, with the chosen block made
// current, are one step of undo unless it ended with kDlgIdCancel, which puts them back.
intptr_t dlgBlocksChange(ZvDbDrawing& drawing, ZvDbBlock*& chosen, const std::function<intptr_t()>& show);

// The reload question through the question dialog, centred on its owner; installed into the
// database by dlgInstallBlockDialogs.
intptr_t dlgAskBlockReloadWindow(YqWindowRef owner, const DlgAskBlockReloadData& data);

// The windows.
intptr_t dlgShowCreateBlock(CBaseWnd& window, ZvBlockParams& params, ZvDbBlock& preview, int32_t selectionCount);
intptr_t dlgShowInsertBlock(CBaseWnd& window, ZvDbBlockRef& reference);
// The Blocks manager: chosen in and out; owner: the dialog it was opened from, or none. It ends
// with 0 (Close), kIdOk (Edit), kCmdBlocksInsert or kDlgIdCancel (Cancel, the close box).
intptr_t dlgShowBlocks(CBaseWnd& window, YqWindowRef owner, ZvDbDrawing& drawing, ZvDbBlock*& chosen);
// Delete Block over the manager: 1 Delete (the chosen block, or with its choice every unused
// block, marked deleted; chosen none then), 2 Cancel, 16 the close box.
intptr_t dlgDeleteBlock(YqWindowRef manager, ZvDbDrawing& drawing, ZvDbBlock*& chosen);
bool dlgShowSelectBlock(CBaseWnd& window, YqWindowRef owner, ZvDbDrawing& drawing, ZvDbBlock*& block);
intptr_t dlgShowBlockFile(YqWindowRef owner, std::u16string_view fileName, DlgBlockFileRows& rows);
