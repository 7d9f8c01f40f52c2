// Without a display the array dialogs cannot show: they count as closed.
#include "engine/dialogs/dlg_array.h"

intptr_t dlgShowArray(CBaseWnd& /*window*/, DlgArrayData& /*data*/, const DlgArrayAccept& /*accept*/)
{
    return 0;
}

intptr_t dlgShowPolarArray(CBaseWnd& /*window*/, DlgPolarArrayData& /*data*/, const DlgPolarArrayAccept& /*accept*/)
{
    return 0;
}
