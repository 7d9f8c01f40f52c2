// Without a display the hatch dialogs cannot show: they count as cancelled.
#include "engine/dialogs/dlg_hatch.h"

intptr_t dlgShowHatch(CBaseWnd& /*window*/, ZvHatchParams& /*params*/)
{
    return 0;
}

intptr_t dlgShowSelectHatchPattern(CBaseWnd& /*window*/, YqWindowRef /*owner*/, DlgSelectPatternRecord& /*record*/)
{
    return 0;
}
