// Without a display the drawing aids' settings and the drawing-parameter dialogs cannot show: they
// count as cancelled.
#include "engine/dialogs/dlg_aids.h"
#include "engine/dialogs/dlg_drawing_params.h"
#include "engine/dialogs/dlg_marker.h"
#include "engine/dialogs/dlg_options.h"
#include "engine/dialogs/dlg_spiral.h"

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

intptr_t dlgShowSpiral(CBaseWnd& /*window*/, CmdSpiralParams& /*params*/)
{
    return 0;
}

intptr_t dlgShowMarker(CBaseWnd& /*window*/, DlgMarkerData& /*data*/)
{
    return 0;
}

intptr_t dlgShowMesh(CBaseWnd& /*window*/)
{
    return 0;
}

intptr_t dlgShowDrawingInfo(ZvWindow& /*window*/, DlgDrawingParams& /*params*/)
{
    return 0;
}

intptr_t dlgShowOptions(ZvWindow& /*window*/)
{
    return 0;
}
