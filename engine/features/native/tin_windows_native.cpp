// Without a display the terrain dialogs count as cancelled and a triangulation runs without a
// progress window.
#include "engine/features/tin_dialogs.h"
#include "engine/features/tin_progress.h"

intptr_t tinShowPointDialog(CBaseWnd& /*owner*/, TinPointRecord& /*record*/)
{
    return 0;
}

intptr_t tinShowPointFieldsDialog(CBaseWnd& /*owner*/, TinPointFieldsRecord& /*record*/)
{
    return 0;
}

intptr_t tinShowPropsDialog(CBaseWnd& /*owner*/, TinPropsRecord& /*record*/)
{
    return 0;
}

std::unique_ptr<TinProgressView> tinPlatformProgressView()
{
    return nullptr;
}
