// The command registry of a window: one object of every command, found by identifier or name.
#include "engine/window/wnd_basewnd.h"

#include "engine/database/db_names.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_cmdmaker.h"

#include <utility>

CBaseCmd* CBaseWnd::RegisterCommand(std::unique_ptr<CBaseCmd> command)
{
    // A second object of a taken identifier dies here; a host command tells its host from its
    // destructor.
    if (!command || FindCommand(command->cmdId))
        return nullptr;
    return commands.Append(std::move(command));
}

void CBaseWnd::AddOneShotCommand(int32_t id, std::u16string_view name, std::u16string_view promptKey)
{
    if (!FindCommand(id))
        RegisterCommand(std::make_unique<CCmd_CMD1>(id, this, name, promptKey));
}

CBaseCmd* CBaseWnd::FindCommand(int32_t id) const
{
    for (CYqObject* item = commands.First(); item; item = item->Next())
        if (static_cast<CBaseCmd*>(item)->cmdId == id)
            return static_cast<CBaseCmd*>(item);
    return nullptr;
}

CBaseCmd* CBaseWnd::FindCommandByName(std::u16string_view text) const
{
    for (CYqObject* item = commands.First(); item; item = item->Next())
        if (dbNameEqual(static_cast<CBaseCmd*>(item)->name, text))
            return static_cast<CBaseCmd*>(item);
    return nullptr;
}

void CBaseWnd::RegisterBaseCommands()
{
    // The window paints the last distance and area measured while no command runs.
    wndRegisterCommands(*this, kWndBaseCommands);
    distCmd = FindCommand(kWndBaseCommands[0].id);
    areaCmd = FindCommand(kWndBaseCommands[1].id);
}

void CBaseWnd::ClearCommands()
{
    currentCmd = nullptr;
    distCmd = nullptr;
    areaCmd = nullptr;
    commands.DetachAll().clear();
}
