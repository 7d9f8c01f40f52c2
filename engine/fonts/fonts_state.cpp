// The one instance of the font library's process-wide state.
#include "engine/fonts/fonts_state.h"

FontState& fontState()
{
    static FontState state;
    return state;
}
