// The Point Styles manager and the Point Type picker on Win32.
#include "engine/dialogs/dlg_styles.h"

intptr_t dlgShowPointStyles(CBaseWnd& /*window*/, WndOneShotDialogRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowSelectPointType(CBaseWnd& /*window*/, DlgPointTypeRecord& /*record*/)
{
    return 0;
}
