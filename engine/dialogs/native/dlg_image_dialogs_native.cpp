// Without a display the image dialogs cannot show: they count as cancelled.
#include "engine/dialogs/dlg_image_dialogs.h"

intptr_t dlgShowInsertImage(CBaseWnd& /*window*/, DlgInsertImageData& /*data*/)
{
    return 0;
}

intptr_t dlgShowImagePos(CBaseWnd& /*window*/, CmdImagePosRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowImageRes(CBaseWnd& /*window*/, DlgImageResState& /*state*/)
{
    return 0;
}
