// Without a display Select Color cannot show: it counts as cancelled.
#include "engine/dialogs/dlg_color.h"

intptr_t dlgShowSelectColor(CBaseWnd& /*window*/, DlgColorRecord& /*record*/)
{
    return 0;
}
