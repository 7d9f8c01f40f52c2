// Without a display the Layouts Manager and the Page dialog cannot show: they count as cancelled.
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
