// The maker table of the interactive commands and the making of a window's commands from the
// registration table.
#include "engine/window/wnd_cmdmaker.h"

#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_state.h"

namespace {

// Null never stays in a table as a value, so a null result from a lookup means the identifier has
// no entry.
template <typename Fn>
Fn SetInTable(std::map<int32_t, Fn>& table, int32_t id, Fn fn)
{
    const auto found = table.find(id);
    // Read before the table changes: the assignment would overwrite found->second, and the erase
    // would invalidate the iterator.
    const Fn before = found == table.end() ? nullptr : found->second;
    if (fn)
        table[id] = fn;
    else if (found != table.end())
        table.erase(found);
    return before;
}

template <typename Fn>
Fn FindInTable(const std::map<int32_t, Fn>& table, int32_t id)
{
    const auto found = table.find(id);
    return found == table.end() ? nullptr : found->second;
}

} // namespace

WndCmdMaker wndSetCmdMaker(int32_t id, WndCmdMaker maker)
{
    return SetInTable(wndState().cmdMakers, id, maker);
}

WndCmdMaker wndFindCmdMaker(int32_t id)
{
    return FindInTable(wndState().cmdMakers, id);
}

WndCmdHandler wndSetCmdHandler(int32_t id, WndCmdHandler handler)
{
    return SetInTable(wndState().cmdHandlers, id, handler);
}

WndCmdHandler wndFindCmdHandler(int32_t id)
{
    return FindInTable(wndState().cmdHandlers, id);
}

std::unique_ptr<CBaseCmd> wndMakeCommand(CBaseWnd& window, const WndCmdEntry& entry)
{
    // The maker table is not consulted here, so a maker set for a one-shot identifier has no
    // effect.
    if (!entry.interactive)
        return std::make_unique<CCmd_CMD1>(entry.id, &window, entry.name, entry.promptKey);
    // A null from the maker is passed on as it is; the bare command below stands in only when no
    // maker is set.
    if (const WndCmdMaker maker = wndFindCmdMaker(entry.id))
        return maker(window, entry);
    // Keeps order, names and keys while the class is not linked in.
    return std::make_unique<CBaseCmd>(entry.id, &window, entry.name, entry.promptKey);
}

void wndRegisterCommands(CBaseWnd& window, std::span<const WndCmdEntry> entries)
{
    // RegisterCommand drops a null command or a taken identifier and the loop goes on, so the
    // first entry of an identifier wins.
    for (const WndCmdEntry& entry : entries)
        window.RegisterCommand(wndMakeCommand(window, entry));
}
