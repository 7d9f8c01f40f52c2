// Without a display the Layouts Manager, the Page and the Hatch Styles dialogs cannot show: they
// count as cancelled.
#include "engine/dialogs/dlg_hatch_styles.h"
#include "engine/dialogs/dlg_layout_manager.h"
#include "engine/dialogs/dlg_page.h"

intptr_t dlgShowLayouts(DlgLayoutsManager& /*manager*/)
{
    return 0;
}

intptr_t dlgShowPage(CBaseWnd& /*window*/, DlgPageRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowHatchStyles(DlgHatchStyles& /*styles*/)
{
    return 0;
}
