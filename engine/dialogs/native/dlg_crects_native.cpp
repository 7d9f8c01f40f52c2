// Without a display the Divide dialog cannot show: it counts as cancelled.
#include "engine/dialogs/dlg_crects.h"

intptr_t dlgShowDivide(CBaseWnd& /*window*/, DlgDivideData& /*data*/)
{
    return 0;
}
