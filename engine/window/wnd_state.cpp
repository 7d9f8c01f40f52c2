// The window library's one state object.
#include "engine/window/wnd_state.h"

WndState& wndState()
{
    static WndState state;
    return state;
}
