// The one instance of the insert command's choices.
#include "engine/commands/cmd_insert_choices.h"

CmdInsertChoices& cmdInsertChoices()
{
    static CmdInsertChoices choices;
    return choices;
}
