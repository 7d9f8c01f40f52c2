#include "engine/window/wnd_window.h"

bool ZvWindow::RunMenuCommand(int32_t /*id*/)
{
    return false;
}
