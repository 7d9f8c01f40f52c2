// Without a display the Image Manager cannot show: it counts as closed.
#include "engine/dialogs/dlg_image_manager.h"

intptr_t dlgShowImages(CBaseWnd& /*window*/, DlgImagesData& /*data*/)
{
    return 0;
}
