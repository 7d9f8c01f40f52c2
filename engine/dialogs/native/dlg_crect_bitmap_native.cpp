// Without a display the clip rectangle's bitmap dialog cannot show: it counts as cancelled.
#include "engine/dialogs/dlg_crect_bitmap.h"

intptr_t dlgShowCRectBitmap(CBaseWnd& /*window*/, DlgCRectBitmapData& /*data*/)
{
    return 0;
}
