// The one instance of the drawing database's process-wide state.
#include "engine/database/db_state.h"

#include "engine/database/db_blockref.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_xref.h"

DbState& dbState()
{
    static DbState state;
    // The classes the database itself holds are in the registry from the start.
    static const bool builtIn = state.entityClasses.emplace(kEntTypeBlockRef, dbBlockRefClass()).second &&
                                state.entityClasses.emplace(kEntTypeXref, dbXrefClass()).second;
    (void)builtIn;
    return state;
}
