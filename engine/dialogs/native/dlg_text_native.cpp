// Without a display the text dialogs cannot show: they count as cancelled.
#include "engine/dialogs/dlg_text.h"

intptr_t dlgShowText(CBaseWnd& /*window*/, CmdTextDialogRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowTextWin(CBaseWnd& /*window*/, CmdTextWinDialogRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowArcText(CBaseWnd& /*window*/, CmdArcTextDialogRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowTextEntry(CBaseWnd& /*window*/, CmdTextEntryRecord& /*record*/)
{
    return 0;
}

intptr_t dlgShowInputCoords(CBaseWnd& /*window*/, CmdInputCoordsRecord& /*record*/)
{
    return 0;
}
