// Without a display the font, text style and point style dialogs cannot show: they count as
// cancelled.
#include "engine/dialogs/dlg_fontlist.h"
#include "engine/dialogs/dlg_styles.h"

intptr_t dlgShowSelectFont(CBaseWnd& /*window*/, DlgSelectFontRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowTextStyles(CBaseWnd& /*window*/, WndOneShotDialogRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowPointStyles(CBaseWnd& /*window*/, WndOneShotDialogRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowSelectTextStyle(CBaseWnd& /*window*/, DlgSelectTextStyleRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowSelectPointType(CBaseWnd& /*window*/, DlgPointTypeRecord& /*record*/)
{
    return 0;
}
