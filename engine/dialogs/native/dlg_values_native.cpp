// Without a display the dialogs cannot show: they count as cancelled.
#include "engine/dialogs/dlg_polygon.h"
#include "engine/dialogs/dlg_values.h"

intptr_t dlgShowInputValue(CBaseWnd& /*window*/, DlgInputValueData& /*data*/)
{
    return 0;
}

intptr_t dlgShowTypedValue(CBaseWnd& /*window*/, DlgTypedValueData& /*data*/)
{
    return 0;
}

intptr_t dlgShowMagnifier(CBaseWnd& /*window*/, DlgMagnifierData& /*data*/)
{
    return 0;
}

intptr_t dlgShowPolygon(CBaseWnd& /*window*/, CmdPolygonParams& /*params*/)
{
    return 0;
}
