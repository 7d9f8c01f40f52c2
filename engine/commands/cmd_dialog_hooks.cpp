// The process-wide hooks of the commands' dialogs.
#include "engine/commands/cmd_dialog_hooks.h"

CmdDialogHooks& cmdDialogHooks()
{
    static CmdDialogHooks hooks;
    return hooks;
}
