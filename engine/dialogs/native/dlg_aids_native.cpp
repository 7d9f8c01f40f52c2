// Without a display the drawing aids' settings dialogs cannot show: they count as cancelled.
#include "engine/dialogs/dlg_aids.h"

intptr_t dlgShowGrid(CBaseWnd& /*window*/, ZvGrid& /*grid*/)
{
    return 0;
}

intptr_t dlgShowOsnap(CBaseWnd& /*window*/, ZvOsnap& /*osnap*/)
{
    return 0;
}

intptr_t dlgShowPolarTracking(CBaseWnd& /*window*/, ZvPtrack& /*ptrack*/)
{
    return 0;
}

intptr_t dlgShowSelectionOptions(CBaseWnd& /*window*/, WndSelOptionsRecord& /*record*/)
{
    return 0;
}
