// Without a window system the apertures dialog has no window.
#include "engine/features/gbr_dialogs.h"

intptr_t gbrShowApertures(CBaseWnd& /*window*/, GbrApersData& /*data*/) { return 0; }
