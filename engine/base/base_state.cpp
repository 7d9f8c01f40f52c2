// The one instance of the base library's process-wide state.
#include "engine/base/base_state.h"

BaseState& baseState()
{
    static BaseState state;
    return state;
}
