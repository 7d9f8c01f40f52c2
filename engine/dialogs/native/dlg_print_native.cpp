// Without a display the print dialogs cannot show: they count as cancelled.
#include "engine/dialogs/dlg_print.h"

intptr_t dlgShowPrint(CBaseWnd& /*window*/, ZvPrintParams& /*params*/)
{
    return 0;
}

intptr_t dlgShowPrintRaster(CBaseWnd& /*window*/, DlgPrintRasterRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowRasterExport(CBaseWnd& /*window*/, ZvRasterParams& /*params*/)
{
    return 0;
}
