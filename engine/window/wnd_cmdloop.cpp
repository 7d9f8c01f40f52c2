// The run loop: one command at a time in a window, inside a nested message loop.
#include "engine/window/wnd_basewnd.h"

#include "engine/window/wnd_cmd.h"

bool CBaseWnd::ExeCommand(int32_t /*id*/, int32_t /*param*/)
{
    return false;
}

void CBaseWnd::AddRecentCommand(int32_t /*id*/) {}
