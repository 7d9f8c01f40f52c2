// The makers of the command classes, one per interactive identifier of the registration table.
#include "engine/commands/cmd_register.h"

#include "engine/commands/cmd_edge_edit.h"
#include "engine/commands/cmd_join.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/window/wnd_cmdmaker.h"

#include <span>

namespace {

void cmdRegisterEntries(std::span<const WndCmdEntry> entries)
{
    // TODO: every class is a placeholder until it is built; each then registers its own maker.
    for (const WndCmdEntry& entry : entries)
        if (entry.interactive)
            wndSetCmdMaker(entry.id, cmdMakePlaceholder);
}

} // namespace

void cmdRegisterCommands()
{
    cmdRegisterEntries(kWndBaseCommands);
    cmdRegisterEntries(kWndDrawingCommands);
    cmdRegisterEdgeEditCommands();
    cmdRegisterJoinCommand();
}
