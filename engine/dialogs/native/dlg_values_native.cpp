// Without a display the Value dialog cannot show: it counts as cancelled.
#include "engine/dialogs/dlg_values.h"

intptr_t dlgShowTypedValue(CBaseWnd& /*window*/, DlgTypedValueData& /*data*/)
{
    return 0;
}
