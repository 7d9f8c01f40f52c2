// The maker table of the interactive commands and the making of a window's commands from the
// registration table.
#include "engine/window/wnd_cmdmaker.h"

#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_state.h"

WndCmdMaker wndSetCmdMaker(int32_t id, WndCmdMaker maker)
{
    auto& makers = wndState().cmdMakers;
    const auto found = makers.find(id);
    const WndCmdMaker before = found == makers.end() ? nullptr : found->second;
    if (maker)
        makers[id] = maker;
    else if (found != makers.end())
        makers.erase(found);
    return before;
}

WndCmdMaker wndFindCmdMaker(int32_t id)
{
    const auto& makers = wndState().cmdMakers;
    const auto found = makers.find(id);
    return found == makers.end() ? nullptr : found->second;
}

std::unique_ptr<CBaseCmd> wndMakeCommand(CBaseWnd& window, const WndCmdEntry& entry)
{
    if (!entry.interactive)
        return std::make_unique<CCmd_CMD1>(entry.id, &window, entry.name, entry.promptKey);
    if (const WndCmdMaker maker = wndFindCmdMaker(entry.id))
        return maker(window, entry);
    // Keeps order, names and keys while the class is not linked in.
    return std::make_unique<CBaseCmd>(entry.id, &window, entry.name, entry.promptKey);
}

void wndRegisterCommands(CBaseWnd& window, std::span<const WndCmdEntry> entries)
{
    for (const WndCmdEntry& entry : entries)
        window.RegisterCommand(wndMakeCommand(window, entry));
}
