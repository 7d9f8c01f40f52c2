// The one instance of the drawing database's process-wide state.
#include "engine/database/db_state.h"

DbState& dbState()
{
    static DbState state;
    return state;
}
