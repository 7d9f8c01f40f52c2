// Without a display the Layouts Manager, the Page, the Hatch Styles, the Dimension Styles and the
// External References dialogs cannot show: they count as cancelled.
#include "engine/dialogs/dlg_dimstyles.h"
#include "engine/dialogs/dlg_hatch_styles.h"
#include "engine/dialogs/dlg_layout_manager.h"
#include "engine/dialogs/dlg_page.h"
#include "engine/dialogs/dlg_xrefs.h"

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

intptr_t dlgShowDimStyles(DlgDimStyles& /*styles*/)
{
    return 0;
}

intptr_t dlgShowDimGeometry(CBaseWnd& /*window*/, DlgDimGeometryPage& /*page*/)
{
    return 0;
}

intptr_t dlgShowDimText(CBaseWnd& /*window*/, DlgDimTextPage& /*page*/, const std::vector<std::u16string>& /*styles*/)
{
    return 0;
}

intptr_t dlgShowDimUnits(CBaseWnd& /*window*/, DlgDimUnitsPage& /*page*/)
{
    return 0;
}

intptr_t dlgShowXrefs(DlgXrefs& /*state*/)
{
    return 0;
}
