// Without a window system the apertures dialog has no window.
#include "engine/features/gbr_dialogs.h"

intptr_t gbrShowApertures(CBaseWnd& /*window*/, GbrApersData& /*data*/) { return 0; }

#include "engine/features/gbr_bitmap_dialog.h"

intptr_t gbrShowBitmap(CBaseWnd& /*window*/, GbrBitmapForm& /*form*/) { return 0; }
