// Without a display the linetype dialogs cannot show: each counts as cancelled.
#include "engine/dialogs/dlg_linetypes.h"

intptr_t dlgShowLinetypes(CBaseWnd& /*window*/, DlgLinetypesData& /*data*/)
{
    return 0;
}

intptr_t dlgShowLoadLinetypes(CBaseWnd* /*window*/, DlgLoadLtData& /*data*/)
{
    return 0;
}

intptr_t dlgShowSelectLinetype(CBaseWnd& /*window*/, YqWindowRef /*owner*/, DlgSelLtData& /*data*/)
{
    return 0;
}
