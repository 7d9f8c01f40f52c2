// Without a display the Layers dialog cannot show: it counts as cancelled.
#include "engine/dialogs/dlg_layers.h"

intptr_t dlgShowLayers(CBaseWnd& /*window*/, DlgLayersData& /*data*/)
{
    return 0;
}
