// Without Win32 there is no message queue: the command loop runs on an empty script, which ends
// it at once.
#include "engine/window/wnd_pump.h"

std::unique_ptr<WndPump> wndMakePump()
{
    return std::make_unique<WndScriptPump>();
}
