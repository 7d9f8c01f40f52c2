// The Text Styles manager and the Select Text Style picker on Win32.
#include "engine/dialogs/dlg_styles.h"

intptr_t dlgShowTextStyles(CBaseWnd& /*window*/, WndOneShotDialogRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowSelectTextStyle(CBaseWnd& /*window*/, DlgSelectTextStyleRecord& /*record*/)
{
    return 0;
}
