// Without a display the manager, Divide and Edit dialogs cannot show: they count as cancelled.
#include "engine/dialogs/dlg_crects.h"

intptr_t dlgShowDivide(CBaseWnd& /*window*/, DlgDivideData& /*data*/)
{
    return 0;
}

intptr_t dlgShowEditCRect(CBaseWnd& /*window*/, DlgEditCRectData& /*data*/)
{
    return 0;
}

intptr_t dlgShowClipRects(CBaseWnd& /*window*/, DlgClipRectsData& /*data*/)
{
    return 0;
}
