// Without a display the dialogs cannot show: they count as cancelled.
#include "engine/dialogs/dlg_polygon.h"
#include "engine/dialogs/dlg_kbmove.h"
#include "engine/dialogs/dlg_menu_values.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/dialogs/dlg_yesnoall.h"

intptr_t dlgShowInputValue(CBaseWnd& /*window*/, DlgInputValueData& /*data*/)
{
    return 0;
}

intptr_t dlgShowInputValueOver(YqWindowRef /*owner*/, DlgInputValueData& /*data*/)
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

intptr_t dlgShowKbMove(CBaseWnd& /*window*/, WndKbMove& /*settings*/)
{
    return 0;
}

intptr_t dlgShowYesNoAll(YqWindowRef /*owner*/, DlgYesNoAllData& /*data*/)
{
    return kIdCancel;
}

intptr_t dlgShowRPlanVertex(CBaseWnd& /*window*/, DlgRPlanVertexData& /*data*/)
{
    return 0;
}

DlgRect dlgQuestionArea(YqWindowRef /*owner*/)
{
    return {};
}
