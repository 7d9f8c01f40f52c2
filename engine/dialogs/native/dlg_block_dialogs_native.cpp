// Without a display the block dialogs cannot show: each counts as cancelled (closed, for the
// managers).
#include "engine/dialogs/dlg_block_dialogs.h"

intptr_t dlgShowCreateBlock(CBaseWnd& /*window*/, ZvBlockParams& /*params*/, ZvDbBlock& /*preview*/,
                            int32_t /*selectionCount*/)
{
    return 0;
}

intptr_t dlgShowInsertBlock(CBaseWnd& /*window*/, ZvDbBlockRef& /*reference*/)
{
    return 0;
}

intptr_t dlgShowBlocks(CBaseWnd& /*window*/, YqWindowRef /*owner*/, ZvDbDrawing& /*drawing*/, ZvDbBlock*& /*chosen*/)
{
    return 0;
}

bool dlgShowSelectBlock(CBaseWnd& /*window*/, YqWindowRef /*owner*/, ZvDbDrawing& /*drawing*/, ZvDbBlock*& /*block*/)
{
    return false;
}

intptr_t dlgShowBlockFile(YqWindowRef /*owner*/, std::u16string_view /*fileName*/, DlgBlockFileRows& /*rows*/)
{
    return kDlgBlockFileCancel;
}

intptr_t dlgDeleteBlock(YqWindowRef /*manager*/, ZvDbDrawing& /*drawing*/, ZvDbBlock*& /*chosen*/)
{
    return 2;
}
